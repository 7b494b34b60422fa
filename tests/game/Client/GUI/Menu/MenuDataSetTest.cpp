/*
 * Checks the data directory against what the front end asks for, without starting the front end:
 * language keys, pictures, and the menu's clip and music. The names are kept here by hand, partly
 * as plain lists and partly as numbered families expanded in loops, so a new key or picture is
 * covered only once it is added here. The checks do not stop at the first failure, so one run
 * names everything that is missing.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/LanguageManager.h"

#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

using testsupport::DATA;

// Every key the front end looks up, with the numbered families spelled out.
std::vector<std::string> frontEndKeys() {
    std::vector<std::string> keys = {
        "GUI/Menu", "GUI/Continue", "GUI/NewGame", "GUI/LoadGame", "GUI/Multiplayer", "GUI/Settings",
        "GUI/Credits", "GUI/Website", "GUI/OpenWebsite", "GUI/Quit", "GUI/Start", "GUI/Advanced", "GUI/Cancel",
        "GUI/Random", "GUI/GameLobby", "GUI/Player", "GUI/Faction", "GUI/OpenSlot", "GUI/ClosedSlot", "GUI/ComputerSlot", "GUI/Ready", "GUI/Unready", "GUI/NotReady", "GUI/Load", "GUI/LastPing",
        "GUI/GameName", "GUI/LoadingSavedGame", "GUI/EconomyVictoryDescription", "GUI/MilitaryVictoryDescription",
        "GUI/ResearchVictoryDescription", "GUI/OK", "GUI/DirectConnect", "GUI/RemoteHost", "GUI/RemotePort",
        "GUI/PlayerName", "GUI/Connect", "GUI/Host", "Messages/Unknown", "Messages/Error", "Messages/NetworkError",
        "Messages/ConnectionLost", "Messages/ServerInfo", "Messages/Countdown5", "Messages/CountdownStopped",
        "Messages/BadPort", "Credits/DesignAndProgramming", "Credits/Graphics", "Credits/Music", "Credits/Sound",
        "Credits/Writing", "Credits/SpecialThanks", "Credits/BetaTesting", "WorldParameters/Temperature",
        "WorldParameters/RevealedResearchTiers", "WorldParameters/EconomyVictory",
        "WorldParameters/MilitaryVictory", "WorldParameters/ResearchVictory", "GUI/GameBrowser", "GUI/Name",
        "GUI/Players", "GUI/Refresh", "GUI/New", "GUI/Join", "Messages/RetrievingList", "Messages/NoGames",
        "Messages/MasterServerUnreachable",
        // The master server's notices, shown below "Messages/".
        "Messages/IncompatibleVersion", "Messages/InvalidGameDescription", "Messages/GameListFull",
        "Messages/InvalidGameIdentity",
    };
    // The number is the family's highest value and is itself included; the flag adds a third text
    // to each value.
    struct Family {
        const char* prefix;
        unsigned int random;
        bool hintFactions;
    };
    for (const Family& family : {Family{"WorldParameters/Size", 5, true}, Family{"WorldParameters/Shape", 3, false},
                                 Family{"WorldParameters/Difficulty", 5, false},
                                 Family{"WorldParameters/AlienAggression", 5, false},
                                 Family{"WorldParameters/Pace", 4, false},
                                 Family{"WorldParameters/Temperature", 3, false},
                                 Family{"WorldParameters/RevealedResearchTiers", 5, false}}) {
        // The bare prefix is a key of its own. Two of the prefixes also stand in the list above
        // and are simply looked up twice.
        keys.push_back(family.prefix);
        // Pace with 4 runs from 0 to 4 and gives 1 + 5 * 2 = 11 keys; Size with 5 and the extra
        // hint gives 1 + 6 * 3 = 19.
        for (unsigned int value = 0; value <= family.random; ++value) {
            const std::string key = family.prefix + std::to_string(value);
            keys.push_back(key);
            keys.push_back(key + "Hint");
            if (family.hintFactions) {
                keys.push_back(key + "HintFactions");
            }
        }
    }
    return keys;
}

TEST(MenuDataSet, EveryLanguageHoldsEveryKeyOfTheFrontEnd) {
    for (const char* language : {"English", "German"}) {
        // A new table for each language, so that an English entry cannot hide one the German files
        // lack.
        orvek::core::LanguageManager table("language");
        // Joining the path leaves no slash at its end, so it is added here.
        table.setFromDirectory((DATA / "Core" / "Languages" / language).string() + "/");
        for (const std::string& key : frontEndKeys()) {
            // A null pointer means the key is absent. Only presence is checked, not the wording.
            EXPECT_NE(table.contains(key), nullptr) << language << ": " << key;
        }
    }
}

TEST(MenuDataSet, EveryPictureTheFrontEndNamesExists) {
    std::vector<std::string> textures = {"GUI/Ready", "GUI/Latency", "TitleLogo", "MenuBackground",
                                         "Icons/WorldParameters/FactionRandom"};
    for (const char* faction : {"Bastion", "Concord", "Forge", "Tideborn", "Verdant", "Wayfarers"}) {
        // The conversion to a string is needed because two character pointers cannot be added.
        textures.push_back(std::string("Factions/") + faction);
        textures.push_back(std::string("Icons/WorldParameters/Faction") + faction);
    }
    // Five of the seven numbered families have pictures listed here, one per value with the last
    // included: 6 + 4 + 6 + 6 + 5 = 27.
    for (const auto& [prefix, random] : std::vector<std::pair<std::string, unsigned int>>{
             {"Size", 5}, {"Shape", 3}, {"Difficulty", 5}, {"AlienAggression", 5}, {"Pace", 4}}) {
        for (unsigned int value = 0; value <= random; ++value) {
            textures.push_back("Icons/WorldParameters/" + prefix + std::to_string(value));
        }
    }
    for (const std::string& texture : textures) {
        // A missing path gives false rather than an exception, and a folder of that name fails as
        // well.
        EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Textures" / (texture + ".png"))) << texture;
    }
}

TEST(MenuDataSet, TheMenuScreenHasItsClipAndMusic) {
    // The file has to exist under this name; whether it can be played is not tested here.
    EXPECT_TRUE(fs::is_regular_file(DATA / "Cinematics" / "Clips" / "MenuScreen.mkv"));
    EXPECT_TRUE(fs::is_regular_file(DATA / "Audio" / "Music" / "Menu.ogg"));
}

} // namespace
