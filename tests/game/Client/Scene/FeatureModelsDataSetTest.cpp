// The shipped features' render models draw: a model whose view builds from the
// feature's own building data (a city, a construction, a farm or mine, a hive)
// has that data, and every mesh the view can pick for it holds triangles and
// its material is in the data set. Without it the factory makes no view, or
// the view's model has nothing to draw, and the territory shows nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "game/World/Feature.h"

#include "tests/support/TestFiles.h"

namespace {

using testsupport::DATA;
using DrawnModel = tarsune::world::Feature::Model;
const std::filesystem::path MODELS_VIDEO = DATA / "Video";

// A mesh file of the data set: the numbers of its vertices, how many make one
// vertex and where in it the texture coordinate starts. Empty for a missing file.
struct MeshNumbers {
    std::vector<float> numbers;
    std::size_t stride = 0;
    std::size_t coordinate = 0;
};

MeshNumbers readMesh(const std::string& mesh) {
    MeshNumbers read;
    const auto path = MODELS_VIDEO / "Meshes" / (mesh + ".xml");
    if (!std::filesystem::exists(path)) {
        return read;
    }
    boost::property_tree::ptree tree;
    boost::property_tree::read_xml(path.string(), tree);
    std::istringstream layout(tree.get<std::string>("mesh.vertexLayout", ""));
    std::string attribute;
    unsigned int count = 0;
    while (layout >> attribute >> count) {
        if (attribute == "vertexTextureCoordinate0") {
            read.coordinate = read.stride;
        }
        read.stride += count;
    }
    std::istringstream vertices(tree.get<std::string>("mesh.vertices", ""));
    float value = 0.0f;
    while (vertices >> value) {
        read.numbers.push_back(value);
    }
    return read;
}

// The whole triangles of a mesh file of the data set; 0 for a missing file.
std::size_t meshTriangles(const std::string& mesh) {
    const MeshNumbers read = readMesh(mesh);
    return read.stride == 0 ? 0 : read.numbers.size() / read.stride / 3;
}

// The meshes the feature's view can pick from its own building data: a
// construction by the territory's variation, a hive by its tier (0 to 3), a
// city, farm or mine from its blocks.
std::vector<std::string> meshesDrawn(const tarsune::world::Feature& feature) {
    const DrawnModel* model = feature.getModel();
    const tarsune::world::Feature::Buildings* buildings = feature.getBuildings();
    std::vector<std::string> meshes;
    if (model == nullptr || buildings == nullptr) {
        return meshes;
    }
    if (model->type == DrawnModel::CONSTRUCTION || model->type == DrawnModel::HIVE) {
        const auto& v = buildings->getVariations();
        const unsigned int count = model->type == DrawnModel::HIVE ? 4 : unsigned(v.getX()) * unsigned(v.getY());
        for (unsigned int n = 0; n < count; ++n) {
            meshes.push_back((orvek::core::Formatter(buildings->getMesh()) % n).str());
        }
    } else {
        for (const auto& era : buildings->getBlocks()) {
            for (const auto& tier : era) {
                meshes.insert(meshes.end(), tier.begin(), tier.end());
            }
        }
    }
    return meshes;
}

// What is wrong with what the feature's view draws from its own building
// data; empty when it draws. Features whose views draw fixed data or what the
// territory's other features gather are not asked about.
std::string whatDrawsNothing(const tarsune::world::Feature& feature) {
    const DrawnModel* model = feature.getModel();
    if (model == nullptr) {
        return "";
    }
    const bool own = model->type == DrawnModel::CITY || model->type == DrawnModel::CONSTRUCTION ||
                     model->type == DrawnModel::FARM_MINE || model->type == DrawnModel::HIVE;
    if (!own) {
        return "";
    }
    const tarsune::world::Feature::Buildings* buildings = feature.getBuildings();
    if (buildings == nullptr) {
        return "its model has no building data";
    }
    if (buildings->getMaterial().empty() ||
        !std::filesystem::exists(MODELS_VIDEO / "Materials" / (buildings->getMaterial() + ".xml"))) {
        return "its material \"" + buildings->getMaterial() + "\" is not in the data set";
    }
    const std::vector<std::string> meshes = meshesDrawn(feature);
    if (meshes.empty()) {
        return "its building data names no mesh";
    }
    for (const std::string& mesh : meshes) {
        if (meshTriangles(mesh) == 0) {
            return "its mesh \"" + mesh + "\" holds no triangles or is missing";
        }
    }
    return "";
}

TEST(FeatureModelsDataSetTest, EveryShippedFeatureModelDraws) {
    orvek::core::LanguageManager language("language");
    unsigned int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "World" / "Features")) {
        tarsune::world::Feature feature(language, entry.path().stem().string(), entry.path().string());
        feature.load();
        const std::string fault = whatDrawsNothing(feature);
        EXPECT_EQ(fault, "") << feature.getName();
        if (feature.getBuildings() != nullptr) {
            ++checked;
        }
    }
    // The cities, farms, mines, hives, ruins, resource bonuses and the sunken ruin.
    EXPECT_GE(checked, 10u);
}

// The swatches of the feature palette (8 x 8, numbered by rows) that a mesh's faces sample.
std::set<int> swatchesOf(const std::string& mesh) {
    const MeshNumbers read = readMesh(mesh);
    std::set<int> swatches;
    for (std::size_t v = 0; read.stride > 0 && v + read.stride <= read.numbers.size(); v += read.stride) {
        const float u = read.numbers[v + read.coordinate];
        const float w = read.numbers[v + read.coordinate + 1];
        swatches.insert(int(w * 8.0f) * 8 + int(u * 8.0f));
    }
    return swatches;
}

// A deposit of the land drawn as a construction has a model of its own, in
// none of the colours of the buildings of cities, farms and mines: drawn with
// their walls, timber or roofs it reads as a village.
TEST(FeatureModelsDataSetTest, NaturalDepositsHaveModelsOfTheirOwnUnlikeAnySettlement) {
    orvek::core::LanguageManager language("language");
    std::map<std::string, std::set<std::string>> drawnBy;
    std::set<int> settlementSwatches;
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "World" / "Features")) {
        tarsune::world::Feature feature(language, entry.path().stem().string(), entry.path().string());
        feature.load();
        for (const std::string& mesh : meshesDrawn(feature)) {
            drawnBy[mesh].insert(feature.getName());
            const unsigned int type = feature.getModel()->type;
            if (type == DrawnModel::CITY || type == DrawnModel::FARM_MINE) {
                const std::set<int> swatches = swatchesOf(mesh);
                settlementSwatches.insert(swatches.begin(), swatches.end());
            }
        }
    }
    ASSERT_FALSE(settlementSwatches.empty());
    for (const char* name : {"CreditsBonus0"}) {
        const auto path = DATA / "World" / "Features" / (std::string(name) + ".xml");
        tarsune::world::Feature feature(language, name, path.string());
        feature.load();
        ASSERT_NE(feature.getModel(), nullptr) << name;
        EXPECT_EQ(feature.getModel()->type, DrawnModel::CONSTRUCTION) << name;
        const std::vector<std::string> meshes = meshesDrawn(feature);
        ASSERT_FALSE(meshes.empty()) << name;
        for (const std::string& mesh : meshes) {
            EXPECT_EQ(drawnBy[mesh], std::set<std::string>{name}) << name << ": " << mesh;
            for (int swatch : swatchesOf(mesh)) {
                EXPECT_EQ(settlementSwatches.count(swatch), 0u)
                    << name << ": " << mesh << " has the settlements' swatch " << swatch;
            }
        }
    }
}

// The rule itself: a construction without building data, one whose mesh the
// data set lacks and one whose material it lacks all draw nothing.
TEST(FeatureModelsDataSetTest, AConstructionWithoutMeshOrMaterialDrawsNothing) {
    testsupport::TemporaryDirectory folder("FeatureModelsDataSetTest");
    struct Case {
        const char* xml;
        const char* fault;
    };
    const Case cases[] = {
        {"<feature type=\"Effect\"><model type=\"Construction\" material=\"Features/Ruin\"/></feature>",
         "its model has no building data"},
        {"<feature type=\"Effect\"><buildings material=\"Features/Ruin\" mesh=\"Features/Missing%1%\" "
         "variations=\"2 1\" tiers=\"1\"/><model type=\"Construction\"/></feature>",
         "its mesh \"Features/Missing0\" holds no triangles or is missing"},
        {"<feature type=\"Effect\"><buildings material=\"Features/Missing\" mesh=\"Features/Ruin%1%\" "
         "variations=\"2 1\" tiers=\"1\"/><model type=\"Construction\"/></feature>",
         "its material \"Features/Missing\" is not in the data set"},
        {"<feature type=\"Effect\"><buildings material=\"Features/Ruin\" mesh=\"Features/Ruin%1%\" "
         "variations=\"2 1\" tiers=\"1\"/><model type=\"Construction\"/></feature>",
         ""},
    };
    orvek::core::LanguageManager language("language");
    for (const Case& c : cases) {
        const auto path = folder.path() / "Test.xml";
        std::ofstream(path) << c.xml;
        tarsune::world::Feature feature(language, "Test", path.string());
        feature.load();
        EXPECT_EQ(whatDrawsNothing(feature), c.fault) << c.xml;
    }
}

} // namespace
