/*
 * Only builds and logs the two warning texts; nothing is loaded here, so turning to the game's own
 * files is up to the caller.
 */
#include "engine/Core/UserCopy.h"

#include "engine/Core/Logger.h"

namespace orvek::core {

void warnUserFileUnreadable(const std::string& path, const std::string& reason) {
    ORVEK_WARNING("The user's copy \"" + path + "\" cannot be loaded (" + reason + "); the game's own file is used.");
}

void warnUserFolderUnreadable(const std::string& directory, const std::string& reason) {
    ORVEK_WARNING("The user's copy \"" + directory + "\" cannot be read (" + reason +
                  "); the game's own files are used.");
}

} // namespace orvek::core
