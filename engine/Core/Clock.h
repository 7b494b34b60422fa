#pragma once

namespace orvek::core {

// The engine's millisecond time source and a plain sleep. Ticks are unsigned
// 32-bit milliseconds of the monotonic clock; they wrap from 4294967295 to 0,
// so the time between two readings is their difference in unsigned
// arithmetic (later - earlier), which stays right across a wrap.
class Clock {
public:
    Clock() = delete;

    // The current tick count. Throws orvek::core::Exception when the system
    // cannot read its monotonic clock.
    static unsigned int getTicks();
    // Suspends the calling thread for the given number of milliseconds.
    static void delay(unsigned int milliseconds);
};

} // namespace orvek::core
