// The data set holds everything the diplomacy windows look up: every text a
// dialogue can form for every playable faction in both languages, the answers' hints, the
// windows' captions, the advisor's picture and each leader's seven clips.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "game/World/DiplomacyAction.h"

#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using tarsune::world::DiplomacyAction;

using testsupport::DATA;

// The factions a player can lead: every faction file that is not native.
std::vector<std::string> playableFactions() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(DATA / "World" / "Factions")) {
        boost::property_tree::ptree tree;
        boost::property_tree::read_xml(entry.path().string(), tree);
        const std::string native = tree.get<std::string>("faction.<xmlattr>.native", "false");
        if (native != "true" && native != "1") {
            names.push_back(entry.path().stem().string());
        }
    }
    return names;
}

// Every dialogue key a message or an answer can name: the caption of each
// code, the greetings by standing, the four amounts of credits and the
// demand that finds a treasury full.
std::vector<std::string> dialogueKeys() {
    std::vector<std::string> keys;
    for (unsigned int code = 1; code <= DiplomacyAction::TYPE_MAX; ++code) {
        const std::string* caption = DiplomacyAction::getCaptionName(code);
        EXPECT_NE(caption, nullptr) << code;
        if (caption != nullptr) {
            keys.push_back(*caption);
        }
    }
    for (unsigned int n = 0; n < 3; ++n) {
        keys.push_back("Greet" + std::to_string(n));
    }
    keys.push_back(DiplomacyAction::FULL_TREASURY_CAPTION);
    for (unsigned int n = 0; n < 4; ++n) {
        keys.push_back("DemandCredits" + std::to_string(n));
        keys.push_back("OfferCredits" + std::to_string(n));
    }
    return keys;
}

TEST(DiplomacyDataSet, EveryPlayableFactionSpeaksEveryDialogueLine) {
    const std::vector<std::string> factions = playableFactions();
    ASSERT_EQ(factions.size(), 6u);
    for (const char* language : {"English", "German"}) {
        orvek::core::LanguageManager table("language");
        table.setFromDirectory((DATA / "Core" / "Languages" / language).string() + "/");
        for (const std::string& faction : factions) {
            for (const char* suffix : {"LeaderTitle", "LeaderPrename", "LeaderSurname"}) {
                EXPECT_NE(table.contains("Factions/" + faction + suffix), nullptr) << language << faction << suffix;
            }
            for (const std::string& key : dialogueKeys()) {
                EXPECT_NE(table.contains(faction + "/" + key), nullptr) << language << ": " << faction << "/" << key;
            }
        }
    }
}

TEST(DiplomacyDataSet, HintsCaptionsAndTheAdvisorAreThere) {
    for (const char* language : {"English", "German"}) {
        orvek::core::LanguageManager table("language");
        table.setFromDirectory((DATA / "Core" / "Languages" / language).string() + "/");
        for (const char* key : {"GUI/Diplomacy", "GUI/Contacts", "GUI/Dialogue", "GUI/Profile", "GUI/Close",
                                "GUI/Eliminated", "Advisors/Diplomacy4"}) {
            EXPECT_NE(table.contains(key), nullptr) << language << ": " << key;
        }
        for (unsigned int grade = 0; grade <= 6; ++grade) {
            EXPECT_NE(table.contains("GUI/DetailedStanding" + std::to_string(grade)), nullptr) << language;
        }
        for (unsigned int code = 1; code <= DiplomacyAction::TYPE_MAX; ++code) {
            const std::string* hint = DiplomacyAction::getHintName(code);
            if (hint != nullptr && !hint->empty()) {
                EXPECT_NE(table.contains("Dialogue/" + *hint), nullptr) << language << ": " << *hint;
            }
        }
    }
    EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Textures" / "Advisors" / "Diplomacy.png"));
}

TEST(DiplomacyDataSet, EveryLeaderHasItsIdleAndTransitionClips) {
    const char* clips[] = {"Hostile",           "Neutral",           "Friendly",         "HostileToNeutral",
                           "NeutralToHostile", "NeutralToFriendly", "FriendlyToNeutral"};
    for (const std::string& faction : playableFactions()) {
        for (const char* clip : clips) {
            const fs::path path = DATA / "Cinematics" / "Clips" / "Factions" / faction / (std::string(clip) + ".mkv");
            ASSERT_TRUE(fs::is_regular_file(path)) << path;
            // A Matroska file opens with the EBML magic number.
            std::ifstream file(path, std::ios::binary);
            char magic[4] = {};
            file.read(magic, 4);
            EXPECT_EQ(std::string(magic, 4), std::string("\x1A\x45\xDF\xA3", 4)) << path;
        }
    }
}

// A faction's crimes are the deeds another leader charges it with: "Hear
// this: <the addressed leader> is guilty of <crime>". The crime speaks of the
// addressed leader in the third person, as the sentence around it does, so
// it never says "you": "guilty of desertion you sheltered" made the player's
// own leader the deserter. A first meeting greets the addressed leader by
// name, whichever faction speaks.
TEST(DiplomacyDataSet, TheWordsAboutTheAddressedLeaderNameThatLeader) {
    const std::vector<std::string> factions = playableFactions();
    const std::vector<std::string> secondPerson[] = {{"you", "your", "yours"}, {"Sie", "Ihr", "Ihre", "Euch", "Euer", "Eure"}};
    const char* languages[] = {"English", "German"};
    for (unsigned int l = 0; l < 2; ++l) {
        const char* language = languages[l];
        orvek::core::LanguageManager table("language");
        table.setFromDirectory((DATA / "Core" / "Languages" / language).string() + "/");
        const auto text = [&](const std::string& key) {
            const std::string* found = table.contains(key);
            EXPECT_NE(found, nullptr) << language << ": " << key;
            return found != nullptr ? *found : std::string();
        };
        for (const std::string& addressed : factions) {
            const std::string title = text("Factions/" + addressed + "LeaderTitle");
            const std::string prename = text("Factions/" + addressed + "LeaderPrename");
            const std::string surname = text("Factions/" + addressed + "LeaderSurname");
            for (unsigned int k = 0; k < 3; ++k) {
                const std::string crime = text(addressed + "/Crime" + std::to_string(k));
                std::string word;
                for (const char c : crime + " ") {
                    if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
                        word += c;
                        continue;
                    }
                    for (const std::string& pronoun : secondPerson[l]) {
                        EXPECT_NE(word, pronoun) << language << ": " << addressed << "/Crime" << k << " \"" << crime
                                                 << "\" speaks to the leader it is charged to";
                    }
                    word.clear();
                }
            }
            for (const std::string& speaker : factions) {
                orvek::core::Formatter meeting(text(speaker + "/FirstMeeting"));
                meeting % title % surname % (title + " " + surname) % std::string() % std::string() % std::string() %
                    std::string() % std::string() % prename % (prename + " " + surname);
                const std::string words = meeting.str();
                EXPECT_NE(words.find(surname), std::string::npos)
                    << language << ": " << speaker << " meeting " << addressed << ": " << words;
            }
        }
    }
}

// An insult is said to the addressed leader inside a line that may already
// name that leader ("Enough, <title and surname>. <insult> ..."): every line
// with an insult, filled with each of the addressed faction's insults, names
// the leader's surname once at most; and a German insult speaks with "Ihr"
// and "Euch" as the leaders' lines around it do, never with "Sie".
TEST(DiplomacyDataSet, ALineWithAnInsultNamesTheAddressedLeaderOnce) {
    const std::vector<std::string> factions = playableFactions();
    for (const char* language : {"English", "German"}) {
        orvek::core::LanguageManager table("language");
        table.setFromDirectory((DATA / "Core" / "Languages" / language).string() + "/");
        const auto text = [&](const std::string& key) {
            const std::string* found = table.contains(key);
            return found != nullptr ? *found : std::string();
        };
        for (const std::string& addressed : factions) {
            const std::string title = text("Factions/" + addressed + "LeaderTitle");
            const std::string prename = text("Factions/" + addressed + "LeaderPrename");
            const std::string surname = text("Factions/" + addressed + "LeaderSurname");
            ASSERT_FALSE(surname.empty()) << language << ": " << addressed;
            const auto fill = [&](const std::string& line, const std::string& insult) {
                orvek::core::Formatter format(line);
                format % title % surname % (title + " " + surname) % insult % std::string() % std::string() %
                    std::string() % std::string() % prename % (prename + " " + surname);
                return format.str();
            };
            for (unsigned int k = 0; k < 3; ++k) {
                const std::string insult = fill(text(addressed + "/Insult" + std::to_string(k)), "");
                ASSERT_FALSE(insult.empty()) << language << ": " << addressed << "/Insult" << k;
                if (std::string(language) == "German") {
                    std::string word;
                    for (const char c : insult + " ") {
                        if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
                            word += c;
                            continue;
                        }
                        for (const char* formal : {"Sie", "Ihre", "Ihren", "Ihrem", "Ihrer", "Ihnen"}) {
                            EXPECT_NE(word, formal) << addressed << "/Insult" << k << " \"" << insult << "\"";
                        }
                        word.clear();
                    }
                }
                for (const std::string& speaker : factions) {
                    for (const std::string& key : dialogueKeys()) {
                        const std::string line = text(speaker + "/" + key);
                        if (line.find("%4%") == std::string::npos) {
                            continue;
                        }
                        const std::string words = fill(line, insult);
                        std::size_t count = 0;
                        for (std::size_t at = words.find(surname); at != std::string::npos;
                             at = words.find(surname, at + surname.size())) {
                            ++count;
                        }
                        EXPECT_LE(count, 1u) << language << ": " << speaker << "/" << key << " to " << addressed
                                             << ": " << words;
                    }
                }
            }
        }
    }
}

} // namespace
