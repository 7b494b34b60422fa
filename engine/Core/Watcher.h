#pragma once

namespace orvek::core {

class Watched;

// The holder side of a non-owning link: whatever keeps a pointer to a Watched
// object it does not own registers itself with addWatcher and is told by
// forgetWatched when that object is destroyed, so it never follows the pointer
// afterwards. A watcher that goes first unregisters with removeWatcher for
// every link it still holds. Main thread only.
class Watcher {
public:
    Watcher() = default;
    Watcher(const Watcher&) = default;
    Watcher& operator=(const Watcher&) = default;
    virtual ~Watcher() = default;

    // The watched object is being destroyed: drop every link to it. Called
    // once per watcher, however many links it held; the watcher's links to
    // that object are already undone, so it calls no removeWatcher for it.
    virtual void forgetWatched(const Watched& watched) = 0;
};

} // namespace orvek::core
