#include "game/World/SavedGames.h"

#include "engine/Core/Project.h"

namespace tarsune::world {

const std::string SavedGames::EXTENSION = ".TarsuneSave";

std::string SavedGames::getDirectory() {
    return orvek::core::Project::getUserDataPath() + "SavedGames/";
}

std::string SavedGames::getSinglePlayerDirectory() {
    return getDirectory() + "SinglePlayer/";
}

std::string SavedGames::getMultiplayerDirectory() {
    return getDirectory() + "Multiplayer/";
}

} // namespace tarsune::world
