// The map features' data set: every mesh and material that a feature's render
// records lead a view to exists, for every era, tier and variation; the
// meshes that views merge carry the feature layout as triangle lists; every
// material names a shader and textures of the data set.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "game/World/Feature.h"

#include "tests/support/TestFiles.h"

namespace {

using testsupport::DATA;
const std::filesystem::path VIDEO = DATA / "Video";

// Names are paths below the Meshes and Materials folders without the extension. Being sets, they
// hold a mesh shared by several features once, so it is read and checked once.
struct Names {
    std::set<std::string> meshes;
    // These materials are checked whatever the feature files say; walkFeatures adds those the
    // features name themselves.
    std::set<std::string> materials{"Rocks",         "Vegetation",          "VegetationDepth", "SimpleModelDepth",
                                    "Modifications/Road", "Modifications/Streets", "Effects/Sparks",
                                    "Effects/Smoke", "Effects/Dust",        "Terrain/Fish",    "Terrain/HotSprings"};
};

// Fills the number into a name pattern: "Features/Ruin%1%" with 0 gives "Features/Ruin0".
std::string withNumber(const std::string& format, unsigned int n) {
    return (orvek::core::Formatter(format) % n).str();
}

// Starts with the fixed road and street pieces, then loads each entry of the Features folder as a
// feature and adds what its rocks, vegetation and buildings name. A null part means that the
// feature has none of that kind.
Names walkFeatures() {
    Names names;
    for (const char* piece : {"RoadCenter", "RoadDiagonalLeft", "RoadDiagonalRight", "Road0", "Road1", "Road2",
                              "Road3", "Streets0", "Streets1", "Streets2"}) {
        names.meshes.insert(std::string("Modifications/") + piece);
    }
    orvek::core::LanguageManager language("language");
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "World" / "Features")) {
        tarsune::world::Feature feature(language, entry.path().stem().string(), entry.path().string());
        feature.load();
        if (const auto* rocks = feature.getRocks()) {
            for (const std::string& mesh : rocks->meshes) {
                names.meshes.insert("Rocks/" + mesh);
            }
        }
        if (const auto* vegetation = feature.getVegetation()) {
            for (const std::string& plant : vegetation->getPlants()) {
                names.meshes.insert("Vegetation/" + plant);
            }
        }
        const auto* model = feature.getModel();
        if (const auto* buildings = feature.getBuildings()) {
            // Block meshes are listed by era, then tier. Their names already hold the path below
            // Meshes, so they get no folder prefix as rocks and plants do.
            for (const auto& era : buildings->getBlocks()) {
                for (const auto& tier : era) {
                    for (const std::string& mesh : tier) {
                        names.meshes.insert(mesh);
                    }
                }
            }
            // The blocks above count even without a model; the building materials and numbered
            // meshes are gathered only with one.
            if (model != nullptr) {
                names.materials.insert(buildings->getMaterial());
                const auto& v = buildings->getVariations();
                // Variations form a grid: "2 1" gives 2 * 1 = 2, hence the numbers 0 and 1.
                const unsigned int variations = unsigned(v.getX()) * unsigned(v.getY());
                using Model = tarsune::world::Feature::Model;
                // Hives pick by their tier, constructions by the territory's variation.
                const unsigned int count = model->type == Model::HIVE ? 4 : variations;
                for (unsigned int n = 0; n < count; ++n) {
                    if (model->type == Model::HIVE || model->type == Model::CONSTRUCTION) {
                        names.meshes.insert(withNumber(buildings->getMesh(), n));
                    }
                    // Cities are left out here, and an empty pattern means there is no ground
                    // material to look for.
                    if (model->type != Model::CITY && !buildings->getGroundMaterial().empty()) {
                        names.materials.insert(withNumber(buildings->getGroundMaterial(), n));
                    }
                }
                if (model->type == Model::CONSTRUCTION) {
                    names.materials.insert(buildings->getDepthMaterial());
                }
            }
        }
    }
    return names;
}

TEST(FeatureDataSetTest, EveryMeshAViewMergesExistsInTheFeatureLayout) {
    const Names names = walkFeatures();
    // Guards against a walk that found next to nothing, since the loop below would pass on an
    // empty set. The fixed pieces make up just 10 of these names.
    EXPECT_GT(names.meshes.size(), 30u);
    for (const std::string& name : names.meshes) {
        const auto path = VIDEO / "Meshes" / (name + ".xml");
        // Stops the test here, because read_xml throws on a file it cannot open.
        ASSERT_TRUE(std::filesystem::exists(path)) << name;
        boost::property_tree::ptree tree;
        boost::property_tree::read_xml(path.string(), tree);
        std::istringstream layout(tree.get<std::string>("mesh.vertexLayout"));
        std::string attribute;
        unsigned int count = 0;
        std::string text;
        // Reads pairs of attribute name and component count, and rebuilds them with single spaces
        // so that line breaks or indentation in the file do not matter.
        while (layout >> attribute >> count) {
            text += attribute + " " + std::to_string(count) + " ";
        }
        EXPECT_EQ(text, "vertexPosition 3 vertexTextureCoordinate0 2 vertexNormal 3 vertexTangent 4 ") << name;
        std::istringstream vertices(tree.get<std::string>("mesh.vertices"));
        std::size_t numbers = 0;
        float value = 0.0f;
        while (vertices >> value) {
            ++numbers;
        }
        // Needs its own check, because 0 % 36 is 0 and an empty mesh would pass the next one.
        EXPECT_GT(numbers, 0u) << name;
        // The layout has 3 + 2 + 3 + 4 = 12 numbers a vertex, so a triangle takes 36 and a mesh of
        // two triangles 72.
        EXPECT_EQ(numbers % 36, 0u) << name << ": whole triangles of 12 numbers a vertex";
        EXPECT_FALSE(tree.get_child_optional("mesh.indices")) << name << " must be a plain triangle list";
    }
}

TEST(FeatureDataSetTest, EveryMaterialAViewUsesNamesAShaderAndTexturesOfTheDataSet) {
    // Texture names accepted without a PNG file in the Textures folder.
    const std::set<std::string> dynamic{"ShadowMapColor"};
    // The loop binds to a member of the returned temporary, which keeps the whole Names object
    // alive until the loop ends.
    for (const std::string& name : walkFeatures().materials) {
        const auto path = VIDEO / "Materials" / (name + ".xml");
        ASSERT_TRUE(std::filesystem::exists(path)) << name;
        boost::property_tree::ptree tree;
        boost::property_tree::read_xml(path.string(), tree);
        // get_child throws when a material has no bind section, which fails the test. Commands
        // other than shader and texture are passed over.
        for (const auto& [kind, command] : tree.get_child("material.bind")) {
            if (kind == "shader") {
                const std::string shader = command.get<std::string>("<xmlattr>.name");
                EXPECT_TRUE(std::filesystem::exists(VIDEO / "Shaders" / (shader + ".xml"))) << name << ": " << shader;
            } else if (kind == "texture") {
                const std::string texture = command.get<std::string>("<xmlattr>.name");
                EXPECT_TRUE(dynamic.count(texture) != 0 ||
                            std::filesystem::exists(VIDEO / "Textures" / (texture + ".png")))
                    << name << ": " << texture;
            }
        }
    }
}

} // namespace
