#pragma once

// For a helper that looks something up and returns it by reference: where
// EXPECT_NE(pointer, nullptr) would let the helper go on to the dereference,
// and so end the whole test program on a failed check, found() stops the case
// as an ASSERT in its body would.

#include <gtest/gtest.h>

#include <source_location>
#include <string>

namespace testsupport {

// What found() throws to leave the case; deliberately no std::exception, so
// that the code under test's own handlers let it pass.
struct CaseStopped {};

// *pointer; when the pointer is null, a fatal failure at the caller's line
// naming what was looked for, and the case stops.
template <typename T>
T& found(T* pointer, const std::string& what,
         const std::source_location where = std::source_location::current()) {
    if (pointer == nullptr) {
        GTEST_MESSAGE_AT_(where.file_name(), static_cast<int>(where.line()), ("Not found: " + what).c_str(),
                          ::testing::TestPartResult::kFatalFailure);
        throw CaseStopped{};
    }
    return *pointer;
}

} // namespace testsupport
