#pragma once

#include <string>

namespace tarsune::world {

// Where saved games live: folders below the per-user data directory, joined at
// each call, and the extension of a saved-game file.
class SavedGames {
public:
    SavedGames() = delete;

    static const std::string EXTENSION;

    // The per-user data directory followed by "SavedGames/".
    static std::string getDirectory();
    static std::string getSinglePlayerDirectory();
    static std::string getMultiplayerDirectory();
};

} // namespace tarsune::world
