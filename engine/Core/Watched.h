#pragma once

#include <cstddef>
#include <vector>

namespace orvek::core {

class Watcher;

// The target side of a non-owning link (see Watcher). It remembers who holds
// a link to it, once per link, and tells each of them when it is destroyed.
// A copy starts without watchers. Main thread only.
class Watched {
public:
    Watched() = default;
    Watched(const Watched&) {}
    Watched& operator=(const Watched&) { return *this; }
    virtual ~Watched();

    // One more link held by the watcher.
    void addWatcher(Watcher& watcher);
    // One link fewer; nothing when the watcher holds none.
    void removeWatcher(Watcher& watcher);
    bool isWatchedBy(const Watcher& watcher) const;
    std::size_t getWatcherCount() const { return watchers.size(); }

protected:
    // Tells every watcher that this object goes, and forgets them. Derived
    // classes call it first in their destructors, while the whole object is
    // still there; the base destructor calls it again for the rest.
    void releaseWatchers();

private:
    std::vector<Watcher*> watchers;
};

} // namespace orvek::core
