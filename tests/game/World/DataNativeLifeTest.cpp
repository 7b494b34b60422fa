#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

// The shipped unit types of native life are discoverable: a player's
// compendium lists each once the player has met it, as the compendium's
// text on unit classes says, and not before. Every native faction that
// raids on land warns a player before its raids begin.

namespace {

namespace fs = std::filesystem;

TEST(DataNativeLife, EveryNativeLifeFormIsListedOnceMet) {
    unsigned int natives = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(fs::path(TARSUNE_SOURCE_DIR) / "Data/World/Units")) {
        if (file.path().extension() != ".xml") {
            continue;
        }
        boost::property_tree::ptree document;
        boost::property_tree::read_xml(file.path().string(), document);
        const boost::property_tree::ptree& unit = document.get_child("unit.<xmlattr>");
        if (unit.get<std::string>("category", "") != "Creature") {
            continue;
        }
        ++natives;
        SCOPED_TRACE(file.path().filename().string());
        EXPECT_EQ(unit.get<std::string>("discoverable", "false"), "true");
        EXPECT_EQ(unit.get<std::string>("producable", "true"), "false");
    }
    EXPECT_GE(natives, 5u) << "the native life forms are not where the data set keeps them";
}

// A report of the faction's own before its rest toward a player ends, its
// text in both language tables and a picture of its own in the data set.
TEST(DataNativeLife, EveryNativeFactionThatRaidsOnLandWarnsBeforeItsRaids) {
    const fs::path data = fs::path(TARSUNE_SOURCE_DIR) / "Data";
    std::map<std::string, boost::property_tree::ptree> languages;
    for (const char* language : {"English", "German"}) {
        boost::property_tree::read_xml((data / "Core/Languages" / language / "Reports.xml").string(),
                                       languages[language]);
    }
    const auto hasText = [](const boost::property_tree::ptree& table, const std::string& name) {
        for (const auto& [tag, entry] : table.get_child("language")) {
            if (tag == "entry" && entry.get<std::string>("<xmlattr>.name", "") == name) {
                return !entry.get<std::string>("<xmlattr>.value", "").empty();
            }
        }
        return false;
    };
    unsigned int raiders = 0;
    std::set<std::string> textures;
    for (const fs::directory_entry& file : fs::directory_iterator(data / "World/Factions")) {
        boost::property_tree::ptree document;
        boost::property_tree::read_xml(file.path().string(), document);
        const boost::property_tree::ptree& faction = document.get_child("faction");
        if (faction.get<std::string>("<xmlattr>.native", "false") != "true" ||
            faction.get<std::string>("<xmlattr>.attackTargetsOnLand", "false") != "true") {
            continue;
        }
        ++raiders;
        SCOPED_TRACE(file.path().filename().string());
        unsigned int warnings = 0;
        const boost::property_tree::ptree none;
        const auto reports = faction.get_child_optional("reports");
        for (const auto& [tag, report] : reports ? *reports : none) {
            if (tag != "report" || report.get<int>("<xmlattr>.initialRestOffset", 0) >= 0) {
                continue;
            }
            ++warnings;
            const std::string caption = report.get<std::string>("<xmlattr>.caption", "");
            ASSERT_EQ(caption.rfind("Reports/", 0), 0u) << caption;
            for (const auto& [language, table] : languages) {
                EXPECT_TRUE(hasText(table, caption.substr(8))) << language << ": " << caption;
            }
            const std::string texture = report.get<std::string>("<xmlattr>.texture", "");
            EXPECT_TRUE(fs::is_regular_file(data / "Video/Textures" / (texture + ".png"))) << texture;
            // Each kind's warning shows a picture of its own.
            EXPECT_TRUE(textures.insert(texture).second) << texture << " is another kind's warning too";
        }
        EXPECT_GE(warnings, 1u) << "no report warns before the raids";
    }
    EXPECT_GE(raiders, 4u) << "the native factions are not where the data set keeps them";
}

} // namespace
