#include "game/Client/Core/Data.h"

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/RegEx.h"
#include "game/Core/DefaultConfig.h"
#include "game/World/World.h"

namespace tarsune::client::core {

namespace {

const char* const LANGUAGES = "Core/Languages/";
const char* const ENGLISH = "English";

} // namespace

Data::Data(orvek::core::Core& core, tarsune::world::World& world) : core(core), world(world) {}

Data::~Data() {
    stopLoading();
}

void Data::loadThreadMain(const std::string& directory) {
    if (isStopRequested()) {
        return;
    }
    setLoadingManager(nullptr);

    const std::string chosenDirectory = directory + LANGUAGES + getWrittenLanguage() + "/";
    const std::string englishDirectory = directory + LANGUAGES + ENGLISH + "/";
    orvek::core::LanguageManager& language = *core.getLanguageManager();

    const std::string userDirectory = getUserDirectory(chosenDirectory);
    if (hasUserEntries(userDirectory)) {
        orvek::core::logger.logInfo("Loading user language ...");
        language.setFromUserDirectory(userDirectory);
    }
    orvek::core::logger.logInfo("Loading language ...");
    language.setFromDirectory(chosenDirectory);
    language.setFromDirectory(englishDirectory);

    world.setFromDirectory(*this, directory);
}

std::string Data::getWrittenLanguage() const {
    const std::string& language = core.getConfigManager()->get("WrittenLanguage");
    if (!orvek::core::RegEx::match(language, tarsune::core::DefaultConfig::LANGUAGE)) {
        ORVEK_WARNING("WrittenLanguage \"" + language + "\" is not a language name. Using \"" + ENGLISH + "\".");
        return ENGLISH;
    }
    return language;
}

} // namespace tarsune::client::core
