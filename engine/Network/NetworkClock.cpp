/*
 * Adds movable offsets to the steady clock and to the engine tick count, and can freeze either of
 * them at a stored value. now and getTicks look at their own held flag first and then return the
 * held value or the real one plus its offset. advance moves whichever of the two is in force,
 * separately for time and ticks. The state is process-wide and made of atomics, so threads read it
 * without a lock.
 */
#include "engine/Network/NetworkClock.h"

#include "engine/Core/Clock.h"

#include <atomic>
#include <cstdint>

namespace orvek::network {

namespace {

std::atomic<std::int64_t> timeOffset{0};     // nanoseconds added to the steady clock
std::atomic<unsigned int> tickOffset{0};     // added to the engine tick count, modulo 2^32
std::atomic<bool> shifted{false};
std::atomic<bool> held{false};                // the tick count stands at heldTicks
std::atomic<unsigned int> heldTicks{0};
std::atomic<bool> timeHeld{false};            // the timers' time stands at heldTime
std::atomic<std::int64_t> heldTime{0};        // nanoseconds of the steady clock's epoch

// The longest sleep of a timer once a test has shifted the clock.
constexpr std::chrono::milliseconds SHIFTED_WAIT_MAX(5);

} // namespace

NetworkClock::time_point NetworkClock::now() {
    if (timeHeld.load()) {
        return time_point(std::chrono::nanoseconds(heldTime.load()));
    }
    const auto real = std::chrono::steady_clock::now().time_since_epoch();
    return time_point(real + std::chrono::nanoseconds(timeOffset.load(std::memory_order_relaxed)));
}

unsigned int NetworkClock::getTicks() {
    if (held.load()) {
        return heldTicks.load();
    }
    return core::Clock::getTicks() + tickOffset.load(std::memory_order_relaxed);
}

void NetworkClock::advance(std::chrono::milliseconds amount) {
    shifted.store(true);
    const std::int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(amount).count();
    if (timeHeld.load()) {
        heldTime.fetch_add(nanoseconds);
    } else {
        timeOffset.fetch_add(nanoseconds);
    }
    if (held.load()) {
        // The cast and the addition both work modulo 2^32: ticks held at 4294967290 and advanced
        // by 10 ms stand at 4.
        heldTicks.fetch_add(static_cast<unsigned int>(amount.count()));
    } else {
        tickOffset.fetch_add(static_cast<unsigned int>(amount.count()));
    }
}

void NetworkClock::setTicks(unsigned int ticks) {
    shifted.store(true);
    // The value is stored before the flag, so that a thread that sees held set also finds this
    // tick count and not an older one.
    heldTicks.store(ticks);
    held.store(true);
}

void NetworkClock::holdTime() {
    shifted.store(true);
    // now is read before timeHeld is set. When the time is held already, now returns the held
    // value, so a second call leaves the time where it is.
    heldTime.store(std::chrono::duration_cast<std::chrono::nanoseconds>(now().time_since_epoch()).count());
    timeHeld.store(true);
}

void NetworkClock::reset() {
    shifted.store(true);
    held.store(false);
    timeHeld.store(false);
    timeOffset.store(0);
    tickOffset.store(0);
}

NetworkClock::duration NetworkClock::WaitTraits::to_wait_duration(const duration& d) {
    // A real sleep cannot follow a clock that is moved by hand. A timer due in 3000 ms sleeps 5
    // ms, compares its expiry with now again and goes on like that until it is due; shorter waits
    // pass unchanged.
    if (shifted.load(std::memory_order_relaxed) && d > SHIFTED_WAIT_MAX) {
        return SHIFTED_WAIT_MAX;
    }
    return d;
}

NetworkClock::duration NetworkClock::WaitTraits::to_wait_duration(const time_point& t) {
    return to_wait_duration(t - now());
}

} // namespace orvek::network
