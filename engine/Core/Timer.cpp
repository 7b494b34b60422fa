/*
 * Counts a running timer down.
 */
#include "engine/Core/Timer.h"

namespace orvek::core {

Timer::Timer(unsigned int interval) : interval(interval), remainingTime(interval) {}

void Timer::update(unsigned int elapsed) {
    if (!running) {
        return;
    }
    // Unsigned 5 - 8 would wrap to a huge value, so the countdown ends at 0.
    remainingTime = elapsed >= remainingTime ? 0 : remainingTime - elapsed;
}

} // namespace orvek::core
