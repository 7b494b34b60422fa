#include "engine/Core/TickrateManager.h"

#include "engine/Core/Clock.h"
#include "engine/Core/Math.h"

#include <utility>

namespace orvek::core {

namespace {

// The length of the tick line: a due time beyond the last tick lies this far
// ahead of the same tick after the wrap.
constexpr double TICK_RANGE = 4294967296.0;
constexpr double LAST_TICK = 4294967295.0;

} // namespace

TickrateManager::TickrateManager() : TickrateManager(&Clock::getTicks, &Clock::delay) {}

TickrateManager::TickrateManager(TickSource ticks, Sleeper sleeper)
    : ticks(std::move(ticks)), sleeper(std::move(sleeper)), lastElapsedTicks(this->ticks()) {}

void TickrateManager::setMaxTickrate(unsigned int maxTickrate) { this->maxTickrate = maxTickrate; }

void TickrateManager::delay() {
    if (maxTickrate != MAXTICKRATE_UNLIMITED) {
        nextTime += 1000.0 / static_cast<double>(maxTickrate);
    }
    const unsigned int now = ticks();
    const double current = static_cast<double>(now);
    if (now < lastTicks) {
        // The tick count wrapped since the previous frame: a due time past the
        // last tick moves onto the new lap, an earlier one is already late.
        if (Math::round(nextTime) > LAST_TICK) {
            nextTime -= TICK_RANGE;
        } else {
            nextTime = current;
        }
    } else if (nextTime < current) {
        // No catch-up: the next interval counts from now.
        nextTime = current;
    }
    if (Math::round(nextTime) > current) {
        sleeper(static_cast<unsigned int>(Math::round(nextTime - current)));
    }
    lastTicks = now;
}

unsigned int TickrateManager::getElapsedTime() {
    const unsigned int now = ticks();
    const unsigned int elapsed = now - lastElapsedTicks;
    lastElapsedTicks = now;
    return elapsed;
}

} // namespace orvek::core
