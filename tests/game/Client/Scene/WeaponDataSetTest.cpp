// The weapons' and operations' data set: every mesh, material, shader,
// texture, animation and sound that a weapon or operation type or an effect
// names exists; weapon meshes carry their muzzles; every design's weapon has
// a branch for its unit's category with a complete volley; atlases divide
// into their grids.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "tests/support/TestFiles.h"

namespace {

using testsupport::DATA;

boost::property_tree::ptree readTree(const std::filesystem::path& path) {
    boost::property_tree::ptree tree;
    boost::property_tree::read_xml(path.string(), tree);
    return tree;
}

std::vector<std::string> meshBones(const std::string& mesh) {
    const boost::property_tree::ptree tree = readTree(DATA / "Video" / "Meshes" / (mesh + ".xml"));
    std::istringstream lines(tree.get<std::string>("mesh.bones", ""));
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

// A material exists with its shader and its textures.
void expectMaterial(const std::string& name) {
    SCOPED_TRACE(name);
    const auto path = DATA / "Video" / "Materials" / (name + ".xml");
    ASSERT_TRUE(std::filesystem::exists(path));
    const boost::property_tree::ptree tree = readTree(path);
    for (const auto& entry : tree.get_child("material.bind")) {
        if (entry.first == "shader") {
            const std::string shader = entry.second.get<std::string>("<xmlattr>.name");
            EXPECT_TRUE(std::filesystem::exists(DATA / "Video" / "Shaders" / (shader + ".xml"))) << shader;
        } else if (entry.first == "texture") {
            const std::string texture = entry.second.get<std::string>("<xmlattr>.name");
            // The shadow map is made by the scene.
            if (texture != "ShadowMapColor") {
                EXPECT_TRUE(std::filesystem::exists(DATA / "Video" / "Textures" / (texture + ".png"))) << texture;
            }
        }
    }
}

void expectSound(const std::string& sound) {
    if (!sound.empty()) {
        EXPECT_TRUE(std::filesystem::exists(DATA / "Audio" / "Sounds" / (sound + ".ogg"))) << sound;
    }
}

// Width and height of a PNG file.
std::pair<std::uint32_t, std::uint32_t> size(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof(header));
    auto big = [&](int at) {
        return (std::uint32_t(header[at]) << 24) | (std::uint32_t(header[at + 1]) << 16) |
               (std::uint32_t(header[at + 2]) << 8) | std::uint32_t(header[at + 3]);
    };
    return {big(16), big(20)};
}

TEST(WeaponDataSetTest, EveryWeaponBranchNamesAMeshWithMuzzlesAMaterialAndACompleteVolley) {
    unsigned int branches = 0;
    std::set<std::string> weaponsWithView;
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "World" / "Weapons")) {
        SCOPED_TRACE(entry.path().filename().string());
        const boost::property_tree::ptree tree = readTree(entry.path());
        const std::string category = tree.get<std::string>("weapon.<xmlattr>.category");
        for (const auto& branch : tree.get_child("weapon.branches")) {
            const std::string unit = branch.second.get<std::string>("<xmlattr>.unitCategory");
            SCOPED_TRACE(unit);
            const std::string mesh = branch.second.get<std::string>("<xmlattr>.mesh", "");
            const std::string material = branch.second.get<std::string>("<xmlattr>.material", "");
            if (category != "None") {
                ASSERT_FALSE(mesh.empty());
                ASSERT_FALSE(material.empty());
            }
            if (!mesh.empty()) {
                ASSERT_TRUE(std::filesystem::exists(DATA / "Video" / "Meshes" / (mesh + ".xml"))) << mesh;
                const std::vector<std::string> names = meshBones(mesh);
                ASSERT_FALSE(names.empty());
                // Muzzles numbered from 0 without a gap.
                for (std::size_t i = 0; i < names.size(); ++i) {
                    EXPECT_EQ(names[i], "Muzzle" + std::to_string(i));
                }
            }
            if (!material.empty()) {
                expectMaterial(material);
            }
            std::set<std::string> states;
            for (const auto& state : branch.second.get_child("states")) {
                const std::string name = state.second.get<std::string>("<xmlattr>.name");
                states.insert(name);
                EXPECT_GE(state.second.get<double>("<xmlattr>.duration", 0.0), 1.0) << name;
                expectSound(state.second.get<std::string>("<xmlattr>.sound", ""));
            }
            EXPECT_EQ(states, (std::set<std::string>{"Windup", "Fire", "Winddown"}));
            ++branches;
        }
        if (category != "None") {
            weaponsWithView.insert(entry.path().stem().string());
        }
    }
    EXPECT_GT(branches, 40u);
    EXPECT_GT(weaponsWithView.size(), 15u);

    // Every design's weapon has a branch for its unit's category.
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "World" / "UnitDesigns")) {
        SCOPED_TRACE(entry.path().filename().string());
        const boost::property_tree::ptree tree = readTree(entry.path());
        const auto& design = tree.get_child("unitDesign.<xmlattr>");
        const std::string unitCategory =
            readTree(DATA / "World" / "Units" / (design.get<std::string>("unitType") + ".xml"))
                .get<std::string>("unit.<xmlattr>.category");
        std::set<std::string> categories;
        const boost::property_tree::ptree weapon =
            readTree(DATA / "World" / "Weapons" / (design.get<std::string>("weaponType") + ".xml"));
        for (const auto& branch : weapon.get_child("weapon.branches")) {
            categories.insert(branch.second.get<std::string>("<xmlattr>.unitCategory"));
        }
        EXPECT_TRUE(categories.count(unitCategory)) << unitCategory;
    }
}

TEST(WeaponDataSetTest, EffectsAndOperationsFindTheirMeshesMaterialsAtlasesAndSounds) {
    struct Atlas {
        std::string name;
        unsigned int columns;
        unsigned int rows;
    };
    const std::vector<Atlas> effects = {
        {"MuzzleFlash", 1, 1}, {"Fire", 2, 2},       {"LaserBeam", 1, 18},   {"Acid", 2, 2},
        {"Smoke", 2, 2},       {"ClusterExplosion", 8, 4}, {"Ripples", 1, 1}, {"Blood", 2, 2},
        {"BlackHole", 8, 8},   {"Scan", 1, 1},       {"EMPBeam", 16, 1},     {"EMPExplosion", 8, 4},
        {"Growth", 1, 1},      {"Promotion", 1, 1},  {"NanoRobots", 8, 4},   {"Dust", 2, 2},
        {"NuclearExplosion0", 8, 8}, {"Shockwave", 1, 1},
    };
    for (const Atlas& atlas : effects) {
        SCOPED_TRACE(atlas.name);
        expectMaterial("Effects/" + atlas.name);
        const auto texture = DATA / "Video" / "Textures" / "Effects" / (atlas.name + ".png");
        ASSERT_TRUE(std::filesystem::exists(texture));
        const auto [width, height] = size(texture);
        EXPECT_EQ(width % atlas.columns, 0u);
        EXPECT_EQ(height % atlas.rows, 0u);
        EXPECT_GE(width / atlas.columns, 16u);
        EXPECT_GE(height / atlas.rows, 16u);
    }
    // The scan's shader fades it through "color".
    std::ifstream scan(DATA / "Video" / "Shaders" / "EffectModel.xml");
    std::stringstream text;
    text << scan.rdbuf();
    EXPECT_NE(text.str().find("uniform vec4 color;"), std::string::npos);

    for (const char* material : {"AnimatedModelDepth", "SimpleModelDepth", "Operations/DropPod0", "Operations/Missile0"}) {
        expectMaterial(material);
    }
    for (const char* mesh : {"Effects/MuzzleFlash", "QuadTextured", "Operations/DropPod0", "Operations/Missile0"}) {
        EXPECT_TRUE(std::filesystem::exists(DATA / "Video" / "Meshes" / (std::string(mesh) + ".xml"))) << mesh;
    }
    // The opening moves the pod's own bones.
    const boost::property_tree::ptree opening = readTree(DATA / "Video" / "Animations" / "Operations" / "DropPodOpening.xml");
    std::vector<std::string> animated;
    for (const auto& bone : opening.get_child("animation")) {
        if (bone.first == "bone") {
            animated.push_back(bone.second.get<std::string>("<xmlattr>.name"));
        }
    }
    EXPECT_EQ(animated, meshBones("Operations/DropPod0"));

    // Operation types: Deploy and Disappear, the pods also their fall and opening; every sound exists.
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "World" / "Operations")) {
        SCOPED_TRACE(entry.path().filename().string());
        const boost::property_tree::ptree tree = readTree(entry.path());
        const std::string category = tree.get<std::string>("operation.<xmlattr>.category");
        std::set<std::string> states;
        for (const auto& state : tree.get_child("operation.states")) {
            states.insert(state.second.get<std::string>("<xmlattr>.name"));
            expectSound(state.second.get<std::string>("<xmlattr>.sound", ""));
        }
        EXPECT_TRUE(states.count("Deploy"));
        EXPECT_TRUE(states.count("Disappear"));
        if (category == "DropPod" || category == "ColonyPod") {
            EXPECT_TRUE(states.count("Deploy/Land"));
            EXPECT_TRUE(states.count("Deploy/Open"));
        }
    }
}

} // namespace
