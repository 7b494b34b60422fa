#pragma once

namespace orvek::core {

// The processor facts the program sizes its parallel work by.
class CPU {
public:
    CPU() = delete;

    // The number of hardware threads the process may run on, at least 1
    // (also when the system cannot tell). Read once per process, from the
    // thread that asks first.
    static unsigned int getHardwareConcurrency();
    // The same, read anew: the processors in the calling thread's affinity
    // mask where the system keeps one, else every hardware thread.
    static unsigned int getUsableProcessors();
};

} // namespace orvek::core
