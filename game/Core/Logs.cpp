#include "game/Core/Logs.h"

#include "engine/Core/Project.h"

namespace tarsune::core {

std::string Logs::getDirectory() { return orvek::core::Project::getUserDataPath() + "Logs/"; }

std::string Logs::getClienFile() { return getDirectory() + "Tarsune.log"; }

std::string Logs::getMasterServerFile() { return getDirectory() + "TarsuneMasterServer.log"; }

std::string Logs::getServerFile() { return getDirectory() + "TarsuneServer.log"; }

std::string Logs::getUpdaterFile() { return getDirectory() + "TarsuneUpdater.log"; }

} // namespace tarsune::core
