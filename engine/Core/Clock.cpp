#include "engine/Core/Clock.h"

#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <time.h>

namespace orvek::core {

unsigned int Clock::getTicks() {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
        ORVEK_THROW(ErrorInterpreter::getLastSystemError());
    }
    // Whole seconds and the remainder apart, so the product never overflows;
    // the tick count is the low 32 bits of the true milliseconds.
    const std::uint64_t milliseconds =
        static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<unsigned int>(milliseconds & 0xFFFFFFFFu);
}

void Clock::delay(unsigned int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace orvek::core
