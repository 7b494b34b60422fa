/*
 * Supplies the screenshot folder as a path ending in a slash, so a file name can follow directly.
 */
#include "game/Core/ScreenShots.h"

#include "engine/Core/Project.h"

namespace tarsune::core {

const std::string ScreenShots::CLIENTBASE = "Tarsune";
const std::string ScreenShots::UPDATERBASE = "TarsuneUpdater";

std::string ScreenShots::getDirectory() { return orvek::core::Project::getUserDataPath() + "ScreenShots/"; }

} // namespace tarsune::core
