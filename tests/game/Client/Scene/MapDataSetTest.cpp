// The map's data set: every height stamp and mask that a feature's ground
// names is a readable grey image of the expected size, and every ground
// material that features can combine has a terrain material.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "game/Client/Scene/Heightfield.h"

#include "tests/support/TestFiles.h"

namespace {

using orvek::core::Vector;

using testsupport::DATA;

// The names gathered from the feature files. They are sets, so a name that several features share
// is checked once.
struct Grounds {
    std::set<std::string> stamps;
    std::set<std::string> masks;
    // The empty name stands for a ground without that material. It is there from the start, so
    // each material is also tested on its own, even when no feature uses it that way.
    std::set<std::string> primaries{""};
    std::set<std::string> secondaries{""};
};

// Reads each entry of the folder as XML; one that cannot be parsed throws and fails the calling
// test. A feature without a ground is skipped, and a missing material counts as the empty name.
Grounds readGrounds() {
    Grounds grounds;
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "World" / "Features")) {
        boost::property_tree::ptree tree;
        boost::property_tree::read_xml(entry.path().string(), tree);
        const auto ground = tree.get_child_optional("feature.ground");
        if (!ground) {
            continue;
        }
        grounds.primaries.insert(ground->get<std::string>("<xmlattr>.primaryMaterial", ""));
        grounds.secondaries.insert(ground->get<std::string>("<xmlattr>.secondaryMaterial", ""));
        if (const auto stamps = ground->get_child_optional("heightfields")) {
            for (const auto& stamp : *stamps) {
                // A property tree lists attributes and comments as children too, so other entries
                // are passed over.
                if (stamp.first == "heightfield") {
                    // A stamp without a name throws here, while a missing mask name falls back to
                    // Masks on the next line.
                    grounds.stamps.insert(stamp.second.get<std::string>("<xmlattr>.name"));
                    grounds.masks.insert(stamp.second.get<std::string>("<xmlattr>.maskName", "Masks"));
                    const float min = stamp.second.get<float>("<xmlattr>.min");
                    const float max = stamp.second.get<float>("<xmlattr>.max");
                    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a
                    // function that returns a value.
                    EXPECT_TRUE(min >= 0.0f && max <= 1.0f && min <= max) << entry.path();
                }
            }
        }
    }
    return grounds;
}

TEST(MapDataSetTest, EveryStampAndMaskTheFeaturesNameLoadsAtItsSize) {
    const Grounds grounds = readGrounds();
    // With no stamps the loop below would pass without checking anything.
    ASSERT_FALSE(grounds.stamps.empty());
    const std::string folder = (DATA / "Scene" / "Heightfields").string() + "/";
    for (const std::string& name : grounds.stamps) {
        // A failed load leaves the field empty with dimension 0, so the size checks also catch a
        // missing or unreadable image.
        tarsune::client::scene::Heightfield stamp(name, folder + name + ".png");
        EXPECT_EQ(stamp.getDimension().getX(), 32.0f) << name;
        EXPECT_EQ(stamp.getDimension().getY(), 32.0f) << name;
        // Seamless: opposite edges are close, so the relief has no step at the repeat.
        float step = 0.0f;
        for (float i = 0; i < 32; ++i) {
            // Columns 0 and 31 become neighbours where the stamp repeats; the largest gap over the
            // 32 rows counts.
            step = std::max(step, std::abs(stamp.getValue(Vector(0, i)) - stamp.getValue(Vector(31, i))));
        }
        EXPECT_LT(step, 0.25f) << name;
    }
    for (const std::string& name : grounds.masks) {
        // Reads round halves away from zero, so the centre (7.5, 7.5) below is taken from sample
        // (8, 8).
        tarsune::client::scene::Heightfield mask(name, folder + name + ".png");
        EXPECT_EQ(mask.getDimension().getX(), 64.0f) << name;
        // Each territory's mask is full at its centre and open at its corners.
        EXPECT_GT(mask.getValue(Vector(7.5f, 7.5f)), 0.9f) << name;
        EXPECT_LT(mask.getValue(Vector(0, 0)), 0.1f) << name;
    }
}

TEST(MapDataSetTest, EveryGroundCombinationHasATerrainMaterialWithItsTextures) {
    const Grounds grounds = readGrounds();
    // Pairs each primary with each secondary, not just those that occur together in one feature.
    // Names A and B beside the empty ones give A.xml, B.xml and AB.xml; two empty names are
    // skipped.
    for (const std::string& primary : grounds.primaries) {
        for (const std::string& secondary : grounds.secondaries) {
            if (primary.empty() && secondary.empty()) {
                continue;
            }
            const auto path = DATA / "Video" / "Materials" / "Terrain" / (primary + secondary + ".xml");
            // Fatal, since read_xml would throw on a missing file.
            ASSERT_TRUE(std::filesystem::exists(path)) << path;
            boost::property_tree::ptree tree;
            boost::property_tree::read_xml(path.string(), tree);
            bool readsMask = false;
            for (const auto& command : tree.get_child("material.bind")) {
                if (command.first == "texture") {
                    const std::string texture = command.second.get<std::string>("<xmlattr>.name");
                    // Searching backwards from position 0 can match just at the start, so this is
                    // a prefix test.
                    if (texture.rfind("Terrain/", 0) == 0) {
                        EXPECT_TRUE(std::filesystem::exists(DATA / "Video" / "Textures" / (texture + ".png"))) << texture;
                    }
                    // Kept across the commands, so the mask may be bound at any place in the list.
                    readsMask = readsMask || texture == "Terrain/Masks";
                }
            }
            EXPECT_TRUE(readsMask) << path;
        }
    }
    // The loops above reach features and terrain materials only. These names are listed by hand,
    // so renaming one of the files means changing it here too.
    for (const char* shader : {"Terrain", "Depth", "CloudShadows", "MinimalTextured"}) {
        EXPECT_TRUE(std::filesystem::exists(DATA / "Video" / "Shaders" / (std::string(shader) + ".xml"))) << shader;
    }
    for (const char* material : {"SimpleModelDepth", "GroundDepth", "Transparent", "Opaque"}) {
        EXPECT_TRUE(std::filesystem::exists(DATA / "Video" / "Materials" / (std::string(material) + ".xml")))
            << material;
    }
    EXPECT_TRUE(std::filesystem::exists(DATA / "Video" / "Textures" / "CloudShadows.png"));
    EXPECT_TRUE(std::filesystem::exists(DATA / "Scene" / "WorldScene.xml"));
}

} // namespace
