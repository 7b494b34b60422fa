#pragma once

#include <string>

namespace orvek::core {

// The warnings for a user's own copy of the game's data, which never stops
// the game's own files from loading: a file of the copy that cannot be
// loaded, and a copy that cannot be listed, are named with the reason, and
// the game's own files take their place.
void warnUserFileUnreadable(const std::string& path, const std::string& reason);
void warnUserFolderUnreadable(const std::string& directory, const std::string& reason);

} // namespace orvek::core
