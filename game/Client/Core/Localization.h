#pragma once

#include <set>
#include <string>

namespace tarsune::client::core {

// The languages the player can choose: the sub-folders of a language folder
// in the game data and in the user's copy of it, each named by its folder's
// stem ("German.old" gives "German"). Read afresh on every call, sorted byte
// by byte. Stems that are not plain language names (the settings would refuse
// them) are left out.
class Localization {
public:
    Localization() = delete;

    // The sub-folders of "Core/Languages/".
    static std::set<std::string> getAvailableWrittenLanguages();
    // The sub-folders of "Audio/Sounds/Languages/".
    static std::set<std::string> getAvailableSpokenLanguages();

private:
    // The user's copy is optional; a game folder that cannot be listed throws
    // std::filesystem::filesystem_error.
    static std::set<std::string> getAvailableLanguages(const std::string& folder);
};

} // namespace tarsune::client::core
