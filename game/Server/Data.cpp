/*
 * Fills the language table and then the world's content in one run of loadThreadMain, and marks
 * loading complete as the last step.
 */
#include "game/Server/Data.h"

#include <filesystem>
#include <system_error>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/RegEx.h"
#include "game/Core/DefaultConfig.h"
#include "game/World/World.h"

namespace tarsune::server {

namespace {

const char* const ENGLISH = "English";

} // namespace

Data::Data(orvek::core::LanguageManager& languageManager, tarsune::world::World& world)
    : languageManager(languageManager), world(world) {}

// Loading is stopped in this body, while the language and the override of loadThreadMain still
// exist; in the base's destructor both would be gone.
Data::~Data() {
    stopLoading();
}

void Data::loadThreadMain(const std::string& directory) {
    const std::string languages = directory + "Core/Languages/";
    if (language != ENGLISH) {
        std::error_code error;
        // The pattern is checked before the name becomes part of a path. With the error code, a
        // folder that cannot be examined counts as missing and does not throw.
        if (!orvek::core::RegEx::match(language, tarsune::core::DefaultConfig::LANGUAGE)) {
            ORVEK_WARNING("\"" + language + "\" is not a language name; the server's texts are English.");
        } else if (!std::filesystem::is_directory(languages + language, error)) {
            ORVEK_WARNING("The language \"" + language + "\" has no texts; the server's texts are English.");
        } else {
            orvek::core::logger.logInfo("Loading language " + language + " ...");
            // The first text read for a key is kept: English fills only the gaps.
            languageManager.setFromDirectory(languages + language + "/");
        }
    }
    orvek::core::logger.logInfo("Loading language ...");
    languageManager.setFromDirectory(languages + ENGLISH + "/");
    world.setFromDirectory(*this, directory);
    setLoadingComplete();
}

} // namespace tarsune::server
