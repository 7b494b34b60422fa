#include <filesystem>
#include <string>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

// The shipped unit types of native life are discoverable: a player's
// compendium lists each once the player has met it, as the compendium's
// text on unit classes says, and not before.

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

} // namespace
