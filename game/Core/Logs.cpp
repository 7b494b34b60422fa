/*
 * Builds each log path by appending a fixed file name to the folder that getDirectory derives from
 * the user data path.
 */
#include "game/Core/Logs.h"

#include <filesystem>

#include "engine/Core/Project.h"

namespace tarsune::core {

std::string Logs::getDirectory() { return orvek::core::Project::getUserDataPath() + "Logs/"; }

std::string Logs::getClienFile() { return getDirectory() + "Tarsune.log"; }

std::string Logs::getMasterServerFile() { return getDirectory() + "TarsuneMasterServer.log"; }

std::string Logs::getServerFile() { return getDirectory() + "TarsuneServer.log"; }

std::string Logs::getUpdaterFile() { return getDirectory() + "TarsuneUpdater.log"; }

std::string Logs::getErrorFile(const std::string& logFile) {
    // stem drops the folders and the last extension, so a path ending in Tarsune.log gives
    // Tarsune.error.log.
    return getDirectory() + std::filesystem::path(logFile).stem().string() + ".error.log";
}

} // namespace tarsune::core
