#include "game/Core/Binaries.h"

namespace tarsune::core {

// Defined in this order: the executables are built from DIRECTORY.
const std::string Binaries::DIRECTORY = "../Binaries/";
const std::string Binaries::CLIENT = Binaries::DIRECTORY + "Tarsune";
const std::string Binaries::SERVER = Binaries::DIRECTORY + "TarsuneServer";
const std::string Binaries::UPDATER = Binaries::DIRECTORY + "TarsuneUpdater";

} // namespace tarsune::core
