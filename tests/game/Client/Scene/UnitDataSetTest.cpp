// The units' data set: every mesh, material, animation and sound that a unit
// type names exists, every mesh carries the shared bones in their order, every
// unit type stands in a formation of at least one member, and a weapon's mount
// is a part of its own in the unit's mesh.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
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

// A mesh's bind-pose joints and its triangles, each with the bone its
// vertices are bound to.
struct Triangle {
    std::array<std::array<float, 3>, 3> corners;
    unsigned int bone;

    bool touches(const std::array<float, 3>& point) const {
        for (int k = 0; k < 3; ++k) {
            const float low = std::min({corners[0][k], corners[1][k], corners[2][k]});
            const float high = std::max({corners[0][k], corners[1][k], corners[2][k]});
            if (point[k] < low - 1e-3f || point[k] > high + 1e-3f) {
                return false;
            }
        }
        return true;
    }
};

struct Skin {
    std::vector<std::string> bones;
    std::vector<std::array<float, 3>> joints;
    std::vector<Triangle> triangles;
};

// Reads the unit meshes' layout: position, bone weights, bone indices, normal, colour.
Skin skin(const std::filesystem::path& path) {
    boost::property_tree::ptree tree;
    boost::property_tree::read_xml(path.string(), tree);
    Skin result;
    std::istringstream bones(tree.get<std::string>("mesh.bones"));
    std::string line;
    while (std::getline(bones, line)) {
        std::istringstream words(line);
        std::string name;
        std::vector<float> matrix;
        float value = 0.0f;
        if (!(words >> name)) {
            continue;
        }
        while (words >> value) {
            matrix.push_back(value);
        }
        EXPECT_EQ(matrix.size(), 16u) << name;
        matrix.resize(16, 0.0f);
        result.bones.push_back(name);
        result.joints.push_back({matrix[12], matrix[13], matrix[14]});
    }
    std::istringstream layout(tree.get<std::string>("mesh.vertexLayout"));
    std::vector<std::string> attributes;
    std::string attribute;
    unsigned int size = 0;
    while (layout >> attribute >> size) {
        attributes.push_back(attribute);
    }
    EXPECT_EQ(attributes, (std::vector<std::string>{"vertexPosition", "vertexBoneWeights", "vertexBoneIndices",
                                                    "vertexNormal", "vertexColor"}));
    std::istringstream vertices(tree.get<std::string>("mesh.vertices"));
    std::vector<std::pair<std::array<float, 3>, unsigned int>> corners;
    while (std::getline(vertices, line)) {
        std::istringstream numbers(line);
        std::vector<float> v;
        float number = 0.0f;
        while (numbers >> number) {
            v.push_back(number);
        }
        if (v.empty()) {
            continue;
        }
        EXPECT_EQ(v.size(), 18u);
        v.resize(18, 0.0f);
        EXPECT_FLOAT_EQ(v[3], 1.0f);
        corners.push_back({{v[0], v[1], v[2]}, static_cast<unsigned int>(v[7])});
    }
    EXPECT_EQ(corners.size() % 3, 0u);
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        EXPECT_TRUE(corners[i].second == corners[i + 1].second && corners[i].second == corners[i + 2].second);
        result.triangles.push_back({{corners[i].first, corners[i + 1].first, corners[i + 2].first}, corners[i].second});
    }
    return result;
}

TEST(UnitDataSetTest, AWeaponsMountIsItsOwnPartOfTheUnitsMesh) {
    // Where the unit's chassis carries its weapon on a barrel, a rifle or gun
    // arms, that mount is bound to the weapon bone, which stands at its tip,
    // so the client can leave it out on a unit without a weapon. A creature's
    // weapon is its mouth, a model of its own at the front of its head.
    const std::set<std::string> mounted = {"ATV", "Mech", "Tank", "Trooper", "Watercraft"};
    unsigned int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "World" / "Units")) {
        SCOPED_TRACE(entry.path().filename().string());
        boost::property_tree::ptree tree;
        boost::property_tree::read_xml(entry.path().string(), tree);
        const std::string category = tree.get<std::string>("unit.<xmlattr>.category", "");
        const auto& model = tree.get_child("unit.model.<xmlattr>");
        if (model.get<std::string>("type") == "None" || category == "Creature") {
            continue;
        }
        const Skin mesh = skin(DATA / "Video" / "Meshes" / (model.get<std::string>("mesh") + ".xml"));
        const auto found = std::find(mesh.bones.begin(), mesh.bones.end(), model.get<std::string>("weaponBone", "Weapon"));
        ASSERT_NE(found, mesh.bones.end());
        const auto weapon = static_cast<unsigned int>(found - mesh.bones.begin());
        const std::array<float, 3> tip = mesh.joints[weapon];
        std::size_t mount = 0;
        bool reachesTip = false;
        for (const Triangle& triangle : mesh.triangles) {
            if (triangle.bone == weapon) {
                ++mount;
                reachesTip = reachesTip || triangle.touches(tip);
            } else {
                // Nothing else of the chassis reaches the weapon's place.
                EXPECT_FALSE(triangle.touches(tip)) << mesh.bones.at(triangle.bone);
            }
        }
        if (mounted.contains(category)) {
            EXPECT_GE(mount, 12u) << "no mount of its own";
        }
        if (mount > 0) {
            EXPECT_TRUE(reachesTip) << "the mount stops short of the weapon";
        }
        ++checked;
    }
    EXPECT_GT(checked, 20u);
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
