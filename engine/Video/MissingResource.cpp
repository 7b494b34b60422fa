/*
 * Reports each missing kind and name pair once through a shared, mutex-guarded set.
 */
#include "engine/Video/MissingResource.h"

#include <mutex>
#include <set>
#include <utility>

#include "engine/Core/Logger.h"

namespace orvek::video {

bool MissingResource::warn(const std::string& kind, const std::string& name, const std::string& outcome) {
    static std::mutex mutex;
    static std::set<std::pair<std::string, std::string>> reported;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The size test runs first, so a full set takes no new pair; the lock ends before the
        // logging.
        if (reported.size() >= LIMIT || !reported.emplace(kind, name).second) {
            return false;
        }
    }
    ORVEK_WARNING("The " + kind + " \"" + name + "\" does not exist; " + outcome);
    return true;
}

} // namespace orvek::video
