// The units' data set: every mesh, material, animation and sound that a unit
// type names exists, every mesh carries the shared bones in their order, every
// unit type stands in a formation of at least one member, a weapon's mount
// is a part of its own in the unit's mesh, and the animations a unit type
// names move its mesh's bones about their own joints.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Scene/AnimatedModel.h"
#include "engine/Video/Animation.h"
#include "engine/Video/AnimationManager.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "tests/engine/Scene/SceneTesting.h"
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

const std::vector<std::string> CATEGORIES = {"Artillery", "Automatic", "Cannon", "Flak", "Flame",
                                            "Laser",     "Missile",   "None",   "Sniper", "Acid"};

// The animations a unit type's state may play: the name itself and its
// numbered variations, or one per weapon category for a name with "%1%".
std::vector<std::string> stateAnimations(const boost::property_tree::ptree& state) {
    const std::string animation = state.get<std::string>("<xmlattr>.animation", "");
    const unsigned int variations = state.get<unsigned int>("<xmlattr>.animationVariations", 0);
    std::vector<std::string> animations;
    if (animation.find("%1%") != std::string::npos) {
        for (const std::string& category : CATEGORIES) {
            animations.push_back(animation.substr(0, animation.find("%1%")) + category);
        }
    } else if (!animation.empty()) {
        animations.push_back(animation);
        for (unsigned int i = 0; i < variations; ++i) {
            animations.push_back(animation + std::to_string(i));
        }
    }
    return animations;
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
            const std::string sound = state.second.get<std::string>("<xmlattr>.sound", "");
            const std::vector<std::string> animations = stateAnimations(state.second);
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

// Every vertex of the mesh as the model's skinning matrices place it now.
std::vector<orvek::core::Vector> posed(const Skin& mesh, const orvek::scene::AnimatedModel& model) {
    std::vector<orvek::core::Vector> result;
    for (const Triangle& triangle : mesh.triangles) {
        for (const auto& corner : triangle.corners) {
            const orvek::core::Vector rest(corner[0], corner[1], corner[2], 1.0f);
            result.push_back(triangle.bone < model.getBones().size() ? model.getBones()[triangle.bone] * rest : rest);
        }
    }
    return result;
}

// How far a point of the rest pose may go while a unit only sways: its
// height changes by at most 6, and sideways it moves less than a turn of 25
// degrees about the model's axis would carry it, plus 12.
::testing::AssertionResult sways(const orvek::core::Vector& now, const std::array<float, 3>& rest) {
    const float vertical = std::abs(now.getZ() - rest[2]);
    const float sideways = std::hypot(now.getX() - rest[0], now.getY() - rest[1]);
    const float reach = 12.0f + 2.0f * std::sin(12.5f * 3.14159265f / 180.0f) * std::hypot(rest[0], rest[1]);
    if (vertical <= 6.0f && sideways <= reach) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << rest[0] << ", " << rest[1] << ", " << rest[2] << ") goes to ("
                                         << now.getX() << ", " << now.getY() << ", " << now.getZ() << "): "
                                         << vertical << " up or down, " << sideways << " sideways, at most " << reach;
}

TEST(UnitDataSetTest, EveryAnimationMovesTheUnitsBonesAboutTheirOwnJoints) {
    // An animation's pose is each bone's whole transformation in the mesh's
    // model space, its joint included. Every animation starts at the rest
    // pose, and the idle, move and fight animations only sway a unit: no
    // part of its mesh leaves its place, and the weapon's bone, where the
    // weapon model is attached, stays at the tip of its mount.
    scenetesting::Stage stage;
    orvek::video::Video& video = stage.getVideo();
    orvek::scene::AnimatedModel model(stage.getScene());
    std::map<std::string, Skin> skins;
    std::set<std::pair<std::string, std::string>> played;
    unsigned int frames = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "World" / "Units")) {
        boost::property_tree::ptree tree;
        boost::property_tree::read_xml(entry.path().string(), tree);
        const auto& attributes = tree.get_child("unit.model.<xmlattr>");
        if (attributes.get<std::string>("type") == "None") {
            continue;
        }
        const std::string mesh = attributes.get<std::string>("mesh");
        const std::string weaponBone = attributes.get<std::string>("weaponBone", "Weapon");
        if (!skins.contains(mesh)) {
            skins.emplace(mesh, skin(DATA / "Video" / "Meshes" / (mesh + ".xml")));
            video.getMeshManager()->set(
                new orvek::video::Mesh(video, mesh, (DATA / "Video" / "Meshes" / (mesh + ".xml")).string()));
        }
        const Skin& rest = skins.at(mesh);
        const auto weapon = std::find(rest.bones.begin(), rest.bones.end(), weaponBone);
        ASSERT_NE(weapon, rest.bones.end()) << mesh;
        const std::array<float, 3> tip = rest.joints[static_cast<std::size_t>(weapon - rest.bones.begin())];
        model.clearAnimations();
        model.setMesh(mesh);
        ASSERT_NE(model.getMesh(), nullptr) << mesh;
        for (const auto& state : tree.get_child("unit.states")) {
            const std::string stateName = state.second.get<std::string>("<xmlattr>.name", "");
            for (const std::string& name : stateAnimations(state.second)) {
                if (!played.insert({mesh, name}).second) {
                    continue;
                }
                SCOPED_TRACE(mesh + " playing " + name);
                if (video.getAnimationManager()->contains(name) == nullptr) {
                    video.getAnimationManager()->set(new orvek::video::Animation(
                        name, (DATA / "Video" / "Animations" / (name + ".xml")).string()));
                }
                const orvek::video::Animation& animation = video.getAnimationManager()->get(name);
                EXPECT_EQ(animation.getBoneNames(), rest.bones);
                model.clearAnimations();
                model.addAnimation(name, orvek::scene::AnimatedModel::HOLD, 1.0);
                // At its start the unit stands as it was built.
                std::vector<orvek::core::Vector> vertices = posed(rest, model);
                std::size_t v = 0;
                for (const Triangle& triangle : rest.triangles) {
                    for (const auto& corner : triangle.corners) {
                        const orvek::core::Vector& now = vertices[v++];
                        ASSERT_NEAR(now.getX(), corner[0], 0.05f) << rest.bones.at(triangle.bone);
                        ASSERT_NEAR(now.getY(), corner[1], 0.05f) << rest.bones.at(triangle.bone);
                        ASSERT_NEAR(now.getZ(), corner[2], 0.05f) << rest.bones.at(triangle.bone);
                    }
                }
                // A dying unit falls over; the others sway.
                if (stateName == "Die") {
                    continue;
                }
                for (unsigned int t = 0; t <= animation.getDuration(); t += 20) {
                    if (t > 0) {
                        model.update(20);
                    }
                    vertices = posed(rest, model);
                    v = 0;
                    for (const Triangle& triangle : rest.triangles) {
                        for (const auto& corner : triangle.corners) {
                            ASSERT_TRUE(sways(vertices[v++], corner)) << rest.bones.at(triangle.bone) << " at " << t;
                        }
                    }
                    ASSERT_TRUE(sways(model.getBoneTransformation(weaponBone).getTranslation(), tip))
                        << "the weapon at " << t;
                    ++frames;
                }
            }
        }
    }
    EXPECT_GT(skins.size(), 30u);
    EXPECT_GT(frames, 1000u);
}

} // namespace
