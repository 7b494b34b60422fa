// Every text the saved-games, settings and account dialogs look up is written
// in English and in German.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Client/GUI/SettingsPanel.h"

#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The tables are read from the source tree, whose path comes in as a build definition.
const fs::path LANGUAGES = fs::path(TARSUNE_SOURCE_DIR) / "Data" / "Core" / "Languages";

using testsupport::readFile;

// Collects pairs of table file and entry name first, then looks for each pair in both languages. A
// text added to one of these dialogs needs its key here too, unless it comes from the panel's own
// lists used below.
TEST(DialogTexts, EveryKeyOfTheDialogsIsWrittenInBothLanguages) {
    std::vector<std::pair<std::string, std::string>> keys = {
        {"GUI", "LoadGame"}, {"GUI", "SaveGame"}, {"GUI", "Load"}, {"GUI", "Enter"}, {"GUI", "Delete"},
        {"GUI", "New"}, {"GUI", "Overwrite"}, {"GUI", "Save"}, {"GUI", "NewSaveGame"},
        {"GUI", "OverwriteSavedGameTitle"}, {"GUI", "OverwriteSavedGameMessage"}, {"GUI", "Settings"},
        {"GUI", "Login"}, {"GUI", "LoginPrompt"}, {"GUI", "Name"}, {"GUI", "Password"}, {"GUI", "CreateAccount"},
        {"GUI", "ResetPassword"}, {"GUI", "OpenWebsite"}, {"GUI", "DirectConnect"}, {"GUI", "ConfirmPassword"},
        {"GUI", "Email"}, {"GUI", "CreateAccountPrompt"},
        {"Messages", "GameSaved"}, {"Messages", "GameSaveError"}, {"Messages", "Info"},
        {"Messages", "RestartRequired"}, {"Messages", "SettingsNotSaved"}, {"Messages", "Authenticating"},
        {"Messages", "CreatingAccount"}, {"Messages", "AccountCreated"}, {"Messages", "NameTooShort"},
        {"Messages", "PasswordTooShort"}, {"Messages", "PasswordsDoNotMatch"}, {"Messages", "InvalidEmail"},
        {"Messages", "EverythingOK"}, {"Messages", "ServerLogFailed"},
    };
    // The keys are composed from numbers, OnlineError1 to OnlineError5, so another code needs a
    // higher bound here.
    for (int code = 1; code <= 5; ++code) {
        keys.emplace_back("Messages", "OnlineError" + std::to_string(code));
    }
    // The research tree's legend, one caption per node style.
    for (int style = 0; style < 4; ++style) {
        keys.emplace_back("GUI", "ResearchLegend" + std::to_string(style));
    }
    // The settings dialog: categories, every row's caption and hint.
    for (const char* category : {"General", "Automation", "Video", "Audio", "Network", "Language"}) {
        keys.emplace_back("Settings", category);
    }
    // Each of these names stands for two entries, the caption and the hint: AutoSave also requires
    // AutoSaveHint.
    std::vector<std::string> hinted = {"MouseScrollSpeed", "KeyboardScrollSpeed", "AlwaysShowHealthBars",
                                       "AutoCycleUnits", "AutoSave", "DiscoveryHelp", "PlayCutscenes", "ShowGrid",
                                       "ShowTips", "ResetTips", "DisplayMode", "Resolution", "FontStyle",
                                       "TextureQuality", "ShadowQuality", "VerticalSynchronization", "AntiAliasing",
                                       "ServerPort", "WrittenLanguage", "SpokenLanguage"};
    // The volume rows come from the panel's own table, so a new volume is checked without a change
    // here. Only the key matters, the group is not used.
    for (const auto& [key, group] : tarsune::client::gui::SettingsPanel::AudioSettings::VOLUMES) {
        hinted.push_back(key);
    }
    for (const std::string& key : hinted) {
        keys.emplace_back("Settings", key);
        keys.emplace_back("Settings", key + "Hint");
    }
    // These need a caption only, so they go straight into the keys and not through the hinted
    // list.
    for (const auto& former : tarsune::client::gui::SettingsPanel::FORMER_ORDERS) {
        keys.emplace_back("Settings", former.key);
    }
    // Three choices for each list, numbered from 0: FontStyle0 to FontStyle2 and so on, nine keys
    // in all.
    for (const char* list : {"FontStyle", "TextureQuality", "ShadowQuality"}) {
        for (int item = 0; item < 3; ++item) {
            keys.emplace_back("Settings", list + std::to_string(item));
        }
    }
    for (const char* language : {"English", "German"}) {
        for (const auto& [file, name] : keys) {
            const std::string table = readFile(LANGUAGES / language / (file + ".xml"));
            // This is a plain text search, not XML parsing: name and value must stand next to each
            // other in this order, one space apart and in double quotes. A missing entry does not
            // stop the loop, so one run reports all of them.
            EXPECT_NE(table.find("name=\"" + name + "\" value=\""), std::string::npos)
                << language << " " << file << "/" << name;
        }
    }
}

} // namespace
