/*
 * Checks what a tile shows to the player by merging its features: the property text, the ambient
 * sound and the render data. The fixture writes a small set of feature files, loads them and
 * builds one tile that is not part of the map. A test lays features on that tile by name and reads
 * the merged result, in which the order of laying often matters. Laying replaces what was there,
 * so one test can go through many combinations.
 */
#include "game/World/Territory.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/World.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using tarsune::world::Feature;
using tarsune::world::Territory;

// Features with sounds, texts and render data of every kind.
class TerritoryViewTest : public tarsune::testing::WorldFolderTest {
protected:
    // The feature files must be written before load(), which reads the folder. Marsh and Plains
    // alone get texts, so they are the features whose properties can be listed here.
    void SetUp() override {
        WorldFolderTest::SetUp();
        writeDefaultParts();
        writeGame("Features/Marsh.xml", "<feature type=\"Ecoregion\" ambientSound=\"Ambient/Frogs\">"
                                        "<ground primaryMaterial=\"Mud\" renderPriority=\"1\"/></feature>");
        writeGame("Features/Plains.xml", "<feature type=\"Terrain\" ambientSound=\"\">"
                                         "<ground secondaryMaterial=\"Grass\" renderPriority=\"2\"/>"
                                         "<rocks material=\"Pebbles\" countMax=\"5\" countMin=\"5\"/></feature>");
        writeGame("Features/Reeds.xml", "<feature type=\"Vegetation\" ambientSound=\"Ambient/Rustle\">"
                                        "<vegetation plantsMax=\"6\" occurrenceModifier=\"0.5\"><plants>"
                                        "<plant mesh=\"Reed\"/></plants></vegetation></feature>");
        writeGame("Features/Bloom.xml", "<feature type=\"Vegetation\" ambientSound=\"Ambient/Bees\">"
                                        "<vegetation occurrenceModifier=\"0.5\"/></feature>");
        writeGame("Features/Clearing.xml", "<feature type=\"Effect\" ambientSound=\"\">"
                                           "<vegetation><plants clear=\"true\"/></vegetation></feature>");
        writeGame("Features/Track.xml", "<feature type=\"Road\" ambientSound=\"\"><roads material=\"Dirt\"/>"
                                        "</feature>");
        writeGame("Features/Village.xml", "<feature type=\"City\" ambientSound=\"\">"
                                          "<buildings material=\"Huts\" mesh=\"Hut%1%\" tiers=\"2\"/></feature>");
        load();
        language->set("Features/Marsh", "Marsh");
        language->set("Features/MarshProperties", "Wet.");
        language->set("Features/Plains", "Plains");
        language->set("Features/PlainsProperties", "Flat.");
        territory = std::make_unique<Territory>(*world);
    }

    // The tile refers to the world it was built with, so it has to go before the base class takes
    // that world down.
    void TearDown() override {
        territory.reset();
        WorldFolderTest::TearDown();
    }

    // The order of the names becomes the order of the features on the tile. The pointers lead to
    // the manager's own features, which the tile merely refers to.
    void lay(const std::vector<std::string>& names) {
        std::vector<Feature*> features;
        for (const std::string& name : names) {
            features.push_back(&world->getFeatureManager().get(name));
        }
        territory->setFeatures(features);
    }

    std::unique_ptr<Territory> territory;
};

// Features appear in the order laid, with an empty line between two of them and none after the
// last. A bare tile gives an empty text.
TEST_F(TerritoryViewTest, PropertiesListTheFeaturesUnderHeadings) {
    EXPECT_EQ(territory->getProperties(), "");
    lay({"Plains"});
    EXPECT_EQ(territory->getProperties(), "<style name='Large'/>Plains<br/><style name='Default'/>Flat.");
    lay({"Marsh", "Plains"});
    EXPECT_EQ(territory->getProperties(), "<style name='Large'/>Marsh<br/><style name='Default'/>Wet.<br/><br/>"
                                          "<style name='Large'/>Plains<br/><style name='Default'/>Flat.");
}

// Features without a sound are passed over, and among the rest the highest type code wins wherever
// it stands in the list. The order decides just between equal codes: Reeds and Bloom are both
// vegetation, so whichever is laid last is heard.
TEST_F(TerritoryViewTest, AmbientSoundOfTheHighestTypeWithOne) {
    const struct {
        std::vector<std::string> features;
        const char* sound;
    } cases[] = {
        {{}, ""},
        {{"Plains"}, ""},
        // An ecoregion's sound over a terrain without one.
        {{"Marsh", "Plains"}, "Ambient/Frogs"},
        {{"Plains", "Marsh"}, "Ambient/Frogs"},
        // Vegetation (type 3) over both; among equal codes the last.
        {{"Marsh", "Plains", "Reeds"}, "Ambient/Rustle"},
        {{"Reeds", "Marsh"}, "Ambient/Rustle"},
        {{"Reeds", "Bloom"}, "Ambient/Bees"},
        {{"Bloom", "Reeds"}, "Ambient/Rustle"},
        // A road without a sound changes nothing.
        {{"Marsh", "Track"}, "Ambient/Frogs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.features));
        lay(c.features);
        EXPECT_EQ(territory->getAmbientSound(), c.sound);
    }
}

// Each modify call passes the caller's object through the features, which add their share to what
// is already in it. Marsh gives the ground Mud and priority 1, Plains gives Grass and 2, and the
// result is MudGrass with 1 + 2 = 3.
TEST_F(TerritoryViewTest, RenderDataMergesInFeatureOrder) {
    lay({"Marsh", "Track", "Plains", "Village"});
    Feature::Ground ground;
    territory->modifyGround(ground);
    EXPECT_EQ(ground.getMaterial(), "MudGrass");
    EXPECT_EQ(ground.getRenderPriority(), 3);
    Feature::Rocks rocks;
    territory->modifyRocks(rocks);
    EXPECT_EQ(rocks.material, "Pebbles");
    EXPECT_EQ(rocks.countMin, 5u);
    Feature::Roads roads;
    territory->modifyRoads(roads);
    EXPECT_EQ(roads.material, "Dirt");
    Feature::Buildings buildings;
    territory->modifyBuildings(buildings);
    EXPECT_EQ(buildings.getMaterial(), "Huts");
    EXPECT_EQ(buildings.getTiers(), 2u);
    // Nothing of a kind that no feature has.
    lay({"Marsh"});
    Feature::Roads none;
    territory->modifyRoads(none);
    EXPECT_EQ(none.material, "");
    Feature::Vegetation vegetation;
    territory->modifyVegetation(vegetation);
    EXPECT_DOUBLE_EQ(vegetation.getOccurrenceModifier(), 1.0);
    lay({"Reeds", "Bloom"});
    // The same object is used again. Marsh left its modifier at 1.0, so Reeds and Bloom bring it
    // to 1.0 * 0.5 * 0.5 = 0.25.
    territory->modifyVegetation(vegetation);
    EXPECT_DOUBLE_EQ(vegetation.getOccurrenceModifier(), 0.25);
    EXPECT_EQ(vegetation.getPlants(), std::vector<std::string>{"Reed"});
}

// Clearing empties the plants gathered so far, not those still to come. Reeds then Clearing adds
// Reed and drops it again, while Clearing then Reeds empties a bare list and keeps Reed.
TEST_F(TerritoryViewTest, VegetationNeedsPlantsAndRoomForThem) {
    const struct {
        std::vector<std::string> features;
        bool expected;
    } cases[] = {
        {{}, false},
        {{"Marsh"}, false},
        {{"Reeds"}, true},
        {{"Marsh", "Reeds", "Plains"}, true},
        // Room for plants without any plant, and plants cleared afterwards.
        {{"Bloom"}, false},
        {{"Reeds", "Clearing"}, false},
        {{"Clearing", "Reeds"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.features));
        lay(c.features);
        EXPECT_EQ(territory->hasVegetation(), c.expected);
    }
}

} // namespace
