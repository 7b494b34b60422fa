// The units' data set: every mesh, material, animation and sound that a unit
// type names exists, every mesh carries the shared bones in their order, and
// every unit type stands in a formation of at least one member.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "tests/support/TestFiles.h"

namespace {

using testsupport::DATA;


// The bone names of a mesh file, in order.
std::vector<std::string> bones(const std::filesystem::path& path) {
    boost::property_tree::ptree tree;
    boost::property_tree::read_xml(path.string(), tree);
    std::istringstream lines(tree.get<std::string>("mesh.bones"));
    std::vector<std::string> names;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        if (words >> name) {
            names.push_back(name);
        }
    }
    return names;
}

TEST(UnitDataSetTest, EveryUnitTypeNamesExistingMeshesMaterialsAnimationsAndSounds) {
    const std::vector<std::string> categories = {"Artillery", "Automatic", "Cannon", "Flak", "Flame",
                                                 "Laser",     "Missile",   "None",   "Sniper", "Acid"};
    unsigned int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "World" / "Units")) {
        SCOPED_TRACE(entry.path().filename().string());
        boost::property_tree::ptree tree;
        boost::property_tree::read_xml(entry.path().string(), tree);
        const auto& model = tree.get_child("unit.model.<xmlattr>");
        const std::string type = model.get<std::string>("type");
        if (type == "None") {
            continue;
        }
        const std::string mesh = model.get<std::string>("mesh");
        ASSERT_TRUE(std::filesystem::exists(DATA / "Video" / "Meshes" / (mesh + ".xml"))) << mesh;
        const std::vector<std::string> names = bones(DATA / "Video" / "Meshes" / (mesh + ".xml"));
        ASSERT_GE(names.size(), 3u);
        EXPECT_EQ(names[0], "Body");
        EXPECT_EQ(names[1], "Top");
        EXPECT_EQ(names[2], "Weapon");
        if (type == "BiologicalUnit") {
            ASSERT_EQ(names.size(), 4u);
            EXPECT_EQ(names[3], "Blood");
        }
        const std::string material = model.get<std::string>("material");
        EXPECT_TRUE(std::filesystem::exists(DATA / "Video" / "Materials" / (material + ".xml"))) << material;
        EXPECT_TRUE(std::filesystem::exists(DATA / "Video" / "Materials" / (model.get<std::string>("depthMaterial", "AnimatedModelDepth") + ".xml")));
        const auto group = tree.get_child_optional("unit.group.<xmlattr>");
        ASSERT_TRUE(group.has_value());
        EXPECT_GE(group->get<unsigned int>("size", 1), 1u);
        EXPECT_GE(group->get<unsigned int>("rowSize", 1), 1u);
        for (const auto& state : tree.get_child("unit.states")) {
            const std::string animation = state.second.get<std::string>("<xmlattr>.animation", "");
            const unsigned int variations = state.second.get<unsigned int>("<xmlattr>.animationVariations", 0);
            const std::string sound = state.second.get<std::string>("<xmlattr>.sound", "");
            std::vector<std::string> animations;
            if (animation.find("%1%") != std::string::npos) {
                for (const std::string& category : categories) {
                    animations.push_back(animation.substr(0, animation.find("%1%")) + category);
                }
            } else if (!animation.empty()) {
                animations.push_back(animation);
                for (unsigned int i = 0; i < variations; ++i) {
                    animations.push_back(animation + std::to_string(i));
                }
            }
            for (const std::string& name : animations) {
                EXPECT_TRUE(std::filesystem::exists(DATA / "Video" / "Animations" / (name + ".xml"))) << name;
            }
            if (!sound.empty()) {
                EXPECT_TRUE(std::filesystem::exists(DATA / "Audio" / "Sounds" / (sound + ".ogg"))) << sound;
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 30u);
    for (const char* effect : {"GroundExplosion", "AcidExplosion", "WaterExplosion", "ClusterExplosion", "Ripples",
                               "Blood", "Dust"}) {
        EXPECT_TRUE(std::filesystem::exists(DATA / "Video" / "Materials" / "Effects" / (std::string(effect) + ".xml"))) << effect;
        EXPECT_TRUE(std::filesystem::exists(DATA / "Video" / "Textures" / "Effects" / (std::string(effect) + ".png"))) << effect;
    }
}

} // namespace
