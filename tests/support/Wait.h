#pragma once

// Bounded waiting for tests: a regression that stops a condition from coming
// true fails the test in seconds instead of hanging it until CTest gives up.

#include <chrono>
#include <thread>

namespace testsupport {

// Polls the condition every millisecond until it holds or the time is up;
// whether it held at last.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testsupport
