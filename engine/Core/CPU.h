#pragma once

namespace orvek::core {

// The processor facts the program sizes its parallel work by.
class CPU {
public:
    CPU() = delete;

    // The number of hardware threads, at least 1 (also when the system cannot
    // tell). Read once per process.
    static unsigned int getHardwareConcurrency();
};

} // namespace orvek::core
