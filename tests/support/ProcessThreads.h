#pragma once

// The threads of the test's own process, as the kernel lists them, for the
// cases that check that threads start and end when they should. A case takes
// the list first and then counts the threads started since: a thread joined
// before the list was taken may still be on it for a moment, and is not
// counted once it leaves.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/Wait.h"

namespace testsupport {

using ThreadIds = std::set<std::string>;

// The ids of the process's threads now.
inline ThreadIds processThreadIds() {
    ThreadIds ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ids.insert(entry.path().filename().string());
    }
    return ids;
}

// How many of the process's threads now are not among the given ones.
inline std::size_t threadsStartedSince(const ThreadIds& before) {
    std::size_t count = 0;
    for (const auto& id : processThreadIds()) {
        count += before.count(id) == 0 ? 1 : 0;
    }
    return count;
}

// Whether every thread started since the given ones has ended within the
// limit. A thread whose join has returned can still be listed for a moment:
// the kernel wakes the joiner as the thread exits, and takes the thread off
// the list only after.
inline bool threadsEndedSince(const ThreadIds& before, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return waitUntil([&before] { return threadsStartedSince(before) == 0; }, limit);
}

} // namespace testsupport
