#include "game/Server/Data.h"

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "game/World/World.h"

namespace tarsune::server {

Data::Data(orvek::core::LanguageManager& languageManager, tarsune::world::World& world)
    : languageManager(languageManager), world(world) {}

Data::~Data() {
    stopLoading();
}

void Data::loadThreadMain(const std::string& directory) {
    orvek::core::logger.logInfo("Loading language ...");
    languageManager.setFromDirectory(directory + "Core/Languages/English/");
    world.setFromDirectory(*this, directory);
    setLoadingComplete();
}

} // namespace tarsune::server
