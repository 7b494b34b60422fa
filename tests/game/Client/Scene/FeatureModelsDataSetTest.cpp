// The shipped features' render models draw: a model whose view builds from the
// feature's own building data (a city, a construction, a farm or mine, a hive)
// has that data, and every mesh the view can pick for it holds triangles and
// its material is in the data set. Without it the factory makes no view, or
// the view's model has nothing to draw, and the territory shows nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// The whole triangles of a mesh file of the data set; 0 for a missing file.
std::size_t meshTriangles(const std::string& mesh) {
    const auto path = MODELS_VIDEO / "Meshes" / (mesh + ".xml");
    if (!std::filesystem::exists(path)) {
        return 0;
    }
    boost::property_tree::ptree tree;
    boost::property_tree::read_xml(path.string(), tree);
    std::size_t floats = 0;
    std::istringstream layout(tree.get<std::string>("mesh.vertexLayout", ""));
    std::string attribute;
    unsigned int count = 0;
    while (layout >> attribute >> count) {
        floats += count;
    }
    std::istringstream vertices(tree.get<std::string>("mesh.vertices", ""));
    std::size_t numbers = 0;
    float value = 0.0f;
    while (vertices >> value) {
        ++numbers;
    }
    return floats == 0 ? 0 : numbers / floats / 3;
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
    std::vector<std::string> meshes;
    if (model->type == DrawnModel::CONSTRUCTION || model->type == DrawnModel::HIVE) {
        // Constructions pick by the territory's variation, hives by their tier (0 to 3).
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
