/*
 * Collects language names by scanning the user's folder, if there is one, and then the game's
 * folder into one sorted set. The two public methods differ only in the sub-folder they pass.
 */
#include "game/Client/Core/Localization.h"

#include <filesystem>

#include "engine/Core/RegEx.h"
#include "game/Core/Data.h"
#include "game/Core/DefaultConfig.h"

namespace tarsune::client::core {

namespace {

void addLanguages(const std::filesystem::path& folder, std::set<std::string>& languages) {
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_directory()) {
            continue;
        }
        const std::string name = entry.path().filename().stem().string();
        if (orvek::core::RegEx::match(name, tarsune::core::DefaultConfig::LANGUAGE)) {
            // The set merges repeats, so a language found in both folders, or as "German" and
            // "German.old", is listed once.
            languages.insert(name);
        }
    }
}

} // namespace

std::set<std::string> Localization::getAvailableWrittenLanguages() {
    return getAvailableLanguages("Core/Languages/");
}

std::set<std::string> Localization::getAvailableSpokenLanguages() {
    return getAvailableLanguages("Audio/Sounds/Languages/");
}

std::set<std::string> Localization::getAvailableLanguages(const std::string& folder) {
    const std::string gameFolder = tarsune::core::Data::DIRECTORY + folder;
    const std::filesystem::path userFolder = tarsune::core::Data::getUserDirectory(gameFolder);
    std::set<std::string> languages;
    // Listing a folder that does not exist throws, so the optional one is tested first.
    if (std::filesystem::is_directory(userFolder)) {
        addLanguages(userFolder, languages);
    }
    addLanguages(gameFolder, languages);
    return languages;
}

} // namespace tarsune::client::core
