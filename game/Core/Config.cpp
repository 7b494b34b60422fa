#include "game/Core/Config.h"

namespace tarsune::core {

// Defined in this order: every name below is built from DIRECTORY.
const std::string Config::DIRECTORY = "Config/";
const std::string Config::DIRECTORY_UNIT_DESIGNS = Config::DIRECTORY + "UnitDesigns/";
const std::string Config::CLIENT = Config::DIRECTORY + "Tarsune.xml";
const std::string Config::EDITOR = Config::DIRECTORY + "TarsuneEditor.xml";
const std::string Config::MASTER_SERVER = Config::DIRECTORY + "TarsuneMasterServer.xml";
const std::string Config::SERVER = Config::DIRECTORY + "TarsuneServer.xml";
const std::string Config::UPDATER = Config::DIRECTORY + "TarsuneUpdater.xml";

} // namespace tarsune::core
