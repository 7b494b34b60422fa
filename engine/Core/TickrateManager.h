#pragma once

#include <functional>

namespace orvek::core {

// The frame-rate limiter of a main loop: delay(), called once at the end of
// every frame, sleeps just long enough that frames start no more often than
// the maximum per second. Late frames are never made up for.
class TickrateManager {
public:
    static constexpr unsigned int MAXTICKRATE_UNLIMITED = 0;

    // Where the limiter reads its ticks and how it sleeps.
    using TickSource = std::function<unsigned int()>;
    using Sleeper = std::function<void(unsigned int)>;

    // Uses Clock::getTicks and Clock::delay.
    TickrateManager();
    TickrateManager(TickSource ticks, Sleeper sleeper);

    // 0 (MAXTICKRATE_UNLIMITED) removes the limit.
    void setMaxTickrate(unsigned int maxTickrate);
    unsigned int getMaxTickrate() const { return maxTickrate; }
    // Waits until the next frame is due.
    void delay();
    // The milliseconds since the previous call (the first call: since
    // construction); each call restarts the measurement.
    unsigned int getElapsedTime();
    // The tick time, with its fraction, at which the next frame is due.
    double getNextTime() const { return nextTime; }

private:
    TickSource ticks;
    Sleeper sleeper;
    unsigned int lastTicks = 0;
    unsigned int lastElapsedTicks;
    double nextTime = 0.0;
    unsigned int maxTickrate = MAXTICKRATE_UNLIMITED;
};

} // namespace orvek::core
