#include "engine/Core/Watched.h"

#include <algorithm>

#include "engine/Core/Watcher.h"

namespace orvek::core {

Watched::~Watched() {
    releaseWatchers();
}

void Watched::addWatcher(Watcher& watcher) {
    watchers.push_back(&watcher);
}

void Watched::removeWatcher(Watcher& watcher) {
    const auto found = std::find(watchers.begin(), watchers.end(), &watcher);
    if (found != watchers.end()) {
        watchers.erase(found);
    }
}

bool Watched::isWatchedBy(const Watcher& watcher) const {
    return std::find(watchers.begin(), watchers.end(), &watcher) != watchers.end();
}

void Watched::releaseWatchers() {
    // A watcher may add or remove links while it forgets this one; it is
    // told from a copy, once.
    while (!watchers.empty()) {
        std::vector<Watcher*> told;
        told.swap(watchers);
        std::sort(told.begin(), told.end());
        told.erase(std::unique(told.begin(), told.end()), told.end());
        for (Watcher* watcher : told) {
            watcher->forgetWatched(*this);
        }
    }
}

} // namespace orvek::core
