#pragma once

#include <chrono>

namespace orvek::network {

// The time source of the network layer: the 32-bit millisecond tick count of
// the frame budget and the ping delays, and the clock of every timer of the
// TCP layer (connect and receive time-outs, the ping, the reconnect pause).
// Both follow the engine clock; tests move them forward or set the tick count
// to reach a time-out or a wrap without waiting. Once a test has shifted the
// clock, timers check their expiry at least every few milliseconds, so a
// shift takes effect at once.
class NetworkClock {
public:
    // The interface of a standard clock, for the I/O library's waitable timers.
    using duration = std::chrono::steady_clock::duration;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<NetworkClock, duration>;
    static constexpr bool is_steady = true;

    NetworkClock() = delete;

    static time_point now();
    // The current tick count (wraps from 4294967295 to 0).
    static unsigned int getTicks();

    // Test hooks. Each turns on short timer checks for the rest of the process.
    // Moves the tick count and the timers' time forward.
    static void advance(std::chrono::milliseconds amount);
    // Holds the tick count at `ticks` (advance moves it on); timer time is
    // unchanged.
    static void setTicks(unsigned int ticks);
    // Holds the timers' time where it stands (advance moves it on), so that a
    // time-out comes only when a test moves the clock past it, however slowly
    // the test runs; the tick count is unchanged.
    static void holdTime();
    // Back to the engine clock's values, neither held (short timer checks
    // stay on).
    static void reset();

    // How long a timer may sleep before it looks at this clock again.
    struct WaitTraits {
        static duration to_wait_duration(const duration& d);
        static duration to_wait_duration(const time_point& t);
    };
};

} // namespace orvek::network
