// Everything the research tree and the unit workshop name is in the data
// set: pictures, the connector shader, the skin entries, the default design
// and every text in English and German.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/World/Technology.h"

#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

using testsupport::DATA;

using testsupport::readFile;

// The files are checked as files and text only: no window is opened, no shader compiled and no
// skin loaded. All checks are EXPECTs, so one run reports everything that is absent.
TEST(StrategicPanelsDataSet, EveryPictureShaderAndSkinEntryExists) {
    std::vector<std::string> pictures = {"Line",         "GUI/GradientBar",     "GUI/Bullet",       "GUI/Glow",
                                         "Icons/Rename", "Advisors/Research",   "Attributes/Power", "Attributes/Movement",
                                         "Attributes/Sight", "Attributes/Rank", "Attributes/Upkeep",
                                         "Attributes/Production"};
    // Every category a technology can name has its icon.
    for (const auto& category : tarsune::world::Technology::CATEGORY_MAP) {
        // The map's key completes the path below the textures folder; the extension is added when
        // the file is looked up.
        pictures.push_back(tarsune::world::Technology::DIRECTORY + category.first);
    }
    // Twelve pictures are listed above, so the map has to supply eight categories. The count keeps
    // an empty or shortened map from passing unnoticed, and it has to be changed along with the
    // list or the categories.
    EXPECT_EQ(pictures.size(), 20u);
    for (const std::string& picture : pictures) {
        EXPECT_TRUE(fs::is_regular_file(DATA / "Video" / "Textures" / (picture + ".png"))) << picture;
    }
    const std::string shader = readFile(DATA / "Video" / "Shaders" / "DefaultColoredTextured.xml");
    for (const char* name : {"vertexColor", "vertexPosition", "vertexTextureCoordinate0", "modelViewProjectionMatrix",
                             "uniform vec4 color", "uniform sampler2D texture"}) {
        EXPECT_NE(shader.find(name), std::string::npos) << name;
    }
    const std::string skin = readFile(DATA / "GUI" / "Skins" / "Tarsune.xml");
    // The space after "<glow" and "<button" asks for an element with attributes and rules out
    // longer element names, while "<field>" has to stand without attributes.
    for (const char* entry : {"<glow ", "<button ", "<field>"}) {
        EXPECT_NE(skin.find(entry), std::string::npos) << entry;
    }
    // The file's name joins the four parts with plus signs, and the attributes inside have to name
    // the same four.
    const std::string design = readFile(DATA / "World" / "UnitDesigns" / "-Trooper0+Automatic0+None+Best.xml");
    for (const char* part : {"unitType=\"Trooper0\"", "weaponType=\"Automatic0\"", "deviceType=\"None\"",
                             "armorType=\"Best\""}) {
        EXPECT_NE(design.find(part), std::string::npos) << part;
    }
}

// Each text is looked up by its entry's name in the language's own folder; the wording itself is
// not compared.
TEST(StrategicPanelsDataSet, EveryTextIsWrittenInEnglishAndGerman) {
    const struct {
        const char* file;
        const char* name;
    } keys[] = {
        {"GUI", "Research"},   {"GUI", "Era0"},        {"GUI", "Era1"},
        {"GUI", "Era2"},       {"GUI", "Close"},       {"GUI", "TURNS"},
        {"GUI", "Provides"},   {"GUI", "Workshop"},    {"GUI", "Designs"},
        {"GUI", "New"},        {"GUI", "Delete"},      {"GUI", "NewUnitDesignHint"},
        {"GUI", "DeleteUnitDesignHint"}, {"GUI", "Class"}, {"GUI", "Weapon"},
        {"GUI", "Armor"},      {"GUI", "Device"},      {"Units", "Trooper0"},
    };
    for (const char* language : {"English", "German"}) {
        const fs::path folder = DATA / "Core" / "Languages" / language;
        for (const auto& key : keys) {
            // The closing quote belongs to the search: without it "New" would also be found in
            // "NewUnitDesignHint", and a lost "New" would go unnoticed. For GUI and Era0 the
            // search is for name="Era0" in GUI.xml.
            EXPECT_NE(readFile(folder / (std::string(key.file) + ".xml")).find("name=\"" + std::string(key.name) + "\""),
                      std::string::npos)
                << language << " " << key.file << "/" << key.name;
        }
        // The research advisor speaks for every grade.
        const std::string advisors = readFile(folder / "Advisors.xml");
        // Both ends count, so six entries are needed in each language, Research0 to Research5.
        for (unsigned int grade = 0; grade <= 5; ++grade) {
            EXPECT_NE(advisors.find("name=\"Research" + std::to_string(grade) + "\""), std::string::npos)
                << language << " " << grade;
        }
    }
}

} // namespace
