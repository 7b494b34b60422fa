// The weapons' and operations' data set: every mesh, material, shader,
// texture, animation and sound that a weapon or operation type or an effect
// names exists; weapon meshes carry their muzzles; every design's weapon has
// a branch for its unit's category with a complete volley; atlases divide
// into their grids; the drop pod's petals open about their hinges.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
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

// Attributes end up as children of a "<xmlattr>" node, hence the paths used below. read_xml throws
// on a missing or malformed file, which fails the running test by exception without naming an
// expectation; callers that want a clear failure check that the file exists first.
boost::property_tree::ptree readTree(const std::filesystem::path& path) {
    boost::property_tree::ptree tree;
    boost::property_tree::read_xml(path.string(), tree);
    return tree;
}

// Lists the bones in file order from the text of mesh.bones, which holds one bone per line with
// its name as the first word; the rest of the line is ignored. A mesh without that element gives
// an empty list, not an exception, so callers that need bones have to check for it.
std::vector<std::string> meshBones(const std::string& mesh) {
    const boost::property_tree::ptree tree = readTree(DATA / "Video" / "Meshes" / (mesh + ".xml"));
    std::istringstream lines(tree.get<std::string>("mesh.bones", ""));
    std::vector<std::string> names;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        // Extraction skips leading blanks, so indented lines work, and it fails on a blank line,
        // which then adds no name.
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
    // The assertion returns from this helper only: it keeps readTree from throwing on the missing
    // file, while the calling test goes on with its next check.
    ASSERT_TRUE(std::filesystem::exists(path));
    const boost::property_tree::ptree tree = readTree(path);
    // A material without material.bind throws here. Children other than shaders and textures are
    // passed over.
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

// An empty name stands for no sound and passes; the callers hand in "" when the attribute is left
// out.
void expectSound(const std::string& sound) {
    if (!sound.empty()) {
        EXPECT_TRUE(std::filesystem::exists(DATA / "Audio" / "Sounds" / (sound + ".ogg"))) << sound;
    }
}

// Width and height of a PNG file.
std::pair<std::uint32_t, std::uint32_t> size(const std::filesystem::path& path) {
    // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type of 4 bytes
    // each, so width lies at byte 16 and height at byte 20, and 24 bytes are enough. The buffer is
    // zeroed first, so a missing file reads as 0 by 0.
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof(header));
    // PNG stores its numbers with the highest byte first: 00 00 02 00 gives 2 * 256 = 512. The
    // bytes are widened to unsigned before shifting, since a byte of 128 or more shifted by 24
    // would not fit a signed int.
    auto big = [&](int at) {
        return (std::uint32_t(header[at]) << 24) | (std::uint32_t(header[at + 1]) << 16) |
               (std::uint32_t(header[at + 2]) << 8) | std::uint32_t(header[at + 3]);
    };
    return {big(16), big(20)};
}

// Works in two passes: the first checks each weapon file by itself and counts what it saw, the
// second follows each unit design to its unit and weapon files and compares their categories.
TEST(WeaponDataSetTest, EveryWeaponBranchNamesAMeshWithMuzzlesAMaterialAndACompleteVolley) {
    unsigned int branches = 0;
    std::set<std::string> weaponsWithView;
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "World" / "Weapons")) {
        SCOPED_TRACE(entry.path().filename().string());
        const boost::property_tree::ptree tree = readTree(entry.path());
        const std::string category = tree.get<std::string>("weapon.<xmlattr>.category");
        // Each child counts as a branch and must have a unitCategory, or get throws. The reader
        // keeps XML comments as nodes, so a comment placed directly inside the branches element
        // would throw too.
        for (const auto& branch : tree.get_child("weapon.branches")) {
            const std::string unit = branch.second.get<std::string>("<xmlattr>.unitCategory");
            SCOPED_TRACE(unit);
            const std::string mesh = branch.second.get<std::string>("<xmlattr>.mesh", "");
            const std::string material = branch.second.get<std::string>("<xmlattr>.material", "");
            // Weapons of category "None" may leave out mesh and material, but what they do name is
            // still checked below.
            if (category != "None") {
                ASSERT_FALSE(mesh.empty());
                ASSERT_FALSE(material.empty());
            }
            if (!mesh.empty()) {
                ASSERT_TRUE(std::filesystem::exists(DATA / "Video" / "Meshes" / (mesh + ".xml"))) << mesh;
                const std::vector<std::string> names = meshBones(mesh);
                // Without this the loop below would have nothing to compare and a mesh without
                // muzzles would pass.
                ASSERT_FALSE(names.empty());
                // Muzzles numbered from 0 without a gap.
                for (std::size_t i = 0; i < names.size(); ++i) {
                    // The position in the file counts, and bones of other names are not allowed:
                    // "Muzzle0", "Muzzle2" fails at i = 1.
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
                // A missing duration reads as 0.0 and so fails like one that is too short.
                EXPECT_GE(state.second.get<double>("<xmlattr>.duration", 0.0), 1.0) << name;
                expectSound(state.second.get<std::string>("<xmlattr>.sound", ""));
            }
            // Comparing whole sets rejects an unknown state as well as a missing one; the order in
            // the file does not matter.
            EXPECT_EQ(states, (std::set<std::string>{"Windup", "Fire", "Winddown"}));
            ++branches;
        }
        if (category != "None") {
            weaponsWithView.insert(entry.path().stem().string());
        }
    }
    // These lower bounds keep the test from passing on an empty or nearly empty directory, where
    // the loops would check next to nothing.
    EXPECT_GT(branches, 40u);
    EXPECT_GT(weaponsWithView.size(), 15u);

    // Every design's weapon has a branch for its unit's category.
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "World" / "UnitDesigns")) {
        SCOPED_TRACE(entry.path().filename().string());
        const boost::property_tree::ptree tree = readTree(entry.path());
        const auto& design = tree.get_child("unitDesign.<xmlattr>");
        // The unit's category is two steps away: the design's unitType names a file in Units, and
        // that file holds the category. The temporary tree lives until the end of the statement,
        // and get returns a copy of the string.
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
    // Columns and rows are cells, not pixels. With the minimum cell of 16 pixels used below, an 8
    // by 4 atlas needs at least 128 by 64 pixels, and the beam of 18 rows a height of at least
    // 288.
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
        // A size of 0 passes the remainder checks above, so it is this minimum that catches an
        // unreadable header.
        EXPECT_GE(width / atlas.columns, 16u);
        EXPECT_GE(height / atlas.rows, 16u);
    }
    // The scan's shader fades it through "color".
    std::ifstream scan(DATA / "Video" / "Shaders" / "EffectModel.xml");
    std::stringstream text;
    text << scan.rdbuf();
    // The search is literal, so even different spacing in the declaration fails. A shader file
    // that cannot be opened leaves the text empty and fails as well.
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
    // Both lists are in file order, so the animation must name the same bones in the same order as
    // the mesh, with none left out.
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
        // Further states are allowed here, unlike in a weapon's volley, so single names are looked
        // up instead of comparing the set.
        EXPECT_TRUE(states.count("Deploy"));
        EXPECT_TRUE(states.count("Disappear"));
        if (category == "DropPod" || category == "ColonyPod") {
            EXPECT_TRUE(states.count("Deploy/Land"));
            EXPECT_TRUE(states.count("Deploy/Open"));
        }
    }
}

TEST(WeaponDataSetTest, TheDropPodsPetalsFoldOutwardsAboutTheirHinges) {
    // The opening's poses are the bones' whole transformations in the pod
    // mesh's model space: it starts at the rest pose, every petal turns about
    // its hinge, its joint, which stays where it is, and at the end the top of
    // each petal leans away from the pod's axis while the core stands still.
    scenetesting::Stage stage;
    orvek::video::Video& video = stage.getVideo();
    const std::string name = "Operations/DropPod0";
    // Mesh and animation are registered under the same names by which the model and the lookups
    // below ask for them, so this comes before the model is set up.
    video.getMeshManager()->set(
        new orvek::video::Mesh(video, name, (DATA / "Video" / "Meshes" / (name + ".xml")).string()));
    video.getAnimationManager()->set(new orvek::video::Animation(
        "Operations/DropPodOpening", (DATA / "Video" / "Animations" / "Operations" / "DropPodOpening.xml").string()));
    const orvek::video::Mesh& mesh = video.getMeshManager()->get(name);
    const orvek::video::VertexLayout& layout = mesh.getVertexLayout();
    ASSERT_TRUE(layout.has("vertexPosition") && layout.has("vertexBoneIndices"));
    // Size and offsets are used as steps within the float array, so they count floats, not bytes.
    const std::uint32_t size = layout.getSize();
    const std::uint32_t position = layout.getOffset("vertexPosition");
    const std::uint32_t index = layout.getOffset("vertexBoneIndices");
    const std::vector<float>& vertices = mesh.getVertices();
    ASSERT_GT(vertices.size(), 0u);
    orvek::scene::AnimatedModel model(stage.getScene());
    model.setMesh(name);
    model.addAnimation("Operations/DropPodOpening", orvek::scene::AnimatedModel::HOLD, 1.0);
    const unsigned int duration = video.getAnimationManager()->get("Operations/DropPodOpening").getDuration();
    ASSERT_GT(duration, 0u);
    const std::vector<std::string> bones = mesh.getBoneNames();
    // The loop over the petals further down starts at bone 1 and leaves out bone 0, while the
    // vertex checks recognise the core by the name "Body"; a changed bone list has to suit both.
    ASSERT_EQ(bones.size(), 5u);
    // The steps must land on the duration exactly for the checks at t == duration to run, so it
    // has to be a multiple of 25. A duration of 1000 would give 41 poses, from 0 to 1000.
    for (unsigned int t = 0; t <= duration; t += 25) {
        SCOPED_TRACE("at " + std::to_string(t));
        // The first round looks at the model before any time has passed, which is the pose
        // compared with rest at t == 0.
        if (t > 0) {
            model.update(25);
        }
        for (std::size_t b = 0; b < bones.size(); ++b) {
            // A rotation about a point maps that point to itself, so the bone's current matrix
            // applied to its rest joint must give the joint back. A petal turning about another
            // point would carry its hinge away.
            const orvek::core::Vector hinge = mesh.getBones()[b].getTranslation();
            const orvek::core::Vector now = model.getBones()[b] * hinge;
            EXPECT_NEAR(now.getX(), hinge.getX(), 0.05f) << bones[b];
            EXPECT_NEAR(now.getY(), hinge.getY(), 0.05f) << bones[b];
            EXPECT_NEAR(now.getZ(), hinge.getZ(), 0.05f) << bones[b];
        }
        // Each petal's middle, now and at rest.
        std::vector<orvek::core::Vector> middle(bones.size(), orvek::core::Vector(0.0f, 0.0f, 0.0f, 0.0f));
        std::vector<orvek::core::Vector> restMiddle = middle;
        std::vector<float> count(bones.size(), 0.0f);
        for (std::size_t v = 0; v + size <= vertices.size(); v += size) {
            // The bone index is stored as a float among the vertex data, one bone for each vertex.
            // It is checked before it serves as a subscript.
            const auto bone = static_cast<std::size_t>(vertices[v + index]);
            ASSERT_LT(bone, bones.size());
            // With w = 1 the matrix's translation applies to the point as well as its rotation.
            const orvek::core::Vector rest(vertices[v + position], vertices[v + position + 1],
                                           vertices[v + position + 2], 1.0f);
            const orvek::core::Vector now = model.getBones()[bone] * rest;
            middle[bone] = middle[bone] + now;
            restMiddle[bone] = restMiddle[bone] + rest;
            count[bone] += 1.0f;
            // Distance from the z axis now, less that at rest; positive means outwards. A vertex
            // moving from (3, 4) to (18, 24) goes from 5 to 30, so away is 25, which passes the
            // limit of 20 at the end.
            const float away = std::hypot(now.getX(), now.getY()) - std::hypot(rest.getX(), rest.getY());
            if (t == 0 || bones[bone] == "Body") {
                ASSERT_NEAR(now.getX(), rest.getX(), 0.05f) << bones[bone];
                ASSERT_NEAR(now.getY(), rest.getY(), 0.05f) << bones[bone];
                ASSERT_NEAR(now.getZ(), rest.getZ(), 0.05f) << bones[bone];
            } else if (t == duration && rest.getZ() > 30.0f) {
                // The petals' tops, 30 and more above their hinges, end well outside.
                ASSERT_GT(away, 20.0f) << bones[bone];
            }
        }
        // No petal ever folds inwards into the core.
        for (std::size_t b = 1; b < bones.size(); ++b) {
            // Also guards the divisions below against a bone without vertices.
            ASSERT_GT(count[b], 0.0f) << bones[b];
            // Dividing the length of the sum by the count gives the distance of the middle from
            // the axis: a sum of (30, 40) over 10 vertices gives 50 / 10 = 5.
            const float now = std::hypot(middle[b].getX(), middle[b].getY()) / count[b];
            const float rest = std::hypot(restMiddle[b].getX(), restMiddle[b].getY()) / count[b];
            // The slack is needed at t == 0, where both distances are about equal and a strict
            // comparison would fail.
            EXPECT_GT(now, rest - 0.05f) << bones[b];
        }
    }
}

} // namespace
