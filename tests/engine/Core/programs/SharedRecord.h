#pragma once

#include <cstdint>

// The record that the shared-memory tests and their helper program share.
struct SharedRecord {
    std::int32_t fromParent = 0;
    std::int32_t fromChild = 0;
    std::int32_t marker = 7;
    char text[20] = {};
};
