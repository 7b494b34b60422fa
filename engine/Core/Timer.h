#pragma once

namespace orvek::core {

// A countdown in milliseconds, advanced by update and polled with isTriggered.
// It never reloads itself: a caller that wants a repeating event resets it.
class Timer {
public:
    // Starts running with the full interval left.
    explicit Timer(unsigned int interval);

    unsigned int getInterval() const { return interval; }
    unsigned int getRemainingTime() const { return remainingTime; }
    bool isRunning() const { return running; }
    // Running and run out. A stopped timer is never triggered.
    bool isTriggered() const { return running && remainingTime == 0; }

    void update(unsigned int elapsed);
    void reset() { remainingTime = interval; }
    void start() { running = true; }
    void stop() { running = false; }
    void setInterval(unsigned int value) { interval = value; }
    void setRemainingTime(unsigned int time) { remainingTime = time; }

private:
    unsigned int interval;
    unsigned int remainingTime;
    bool running = true;
};

} // namespace orvek::core
