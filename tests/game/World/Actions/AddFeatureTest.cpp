/*
 * Runs small XML action lists against a unit and against an operation, then checks which map tiles
 * carry a feature. The fixture supplies two features and an all-land map; one helper turns action
 * markup into a list, another counts tiles with a feature inside and outside a radius. The unit
 * test follows validity as its target tile gains and loses a feature. The operation test adds and
 * removes a feature over areas of several radii, and each row has to leave the map bare for the
 * next.
 */
#include "game/World/Actions/AddFeature.h"

#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "game/World/Actions.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Operation.h"
#include "tests/game/World/OrderTesting.h"

namespace {

using tarsune::testing::parseElement;
using tarsune::world::Actions;
using tarsune::world::Territory;

// Feature actions of units and of operations over an area.
class AddFeatureTest : public tarsune::testing::OrderMapTest {
protected:
    void writeContent() override {
        writeGame("Features/Road.xml", "<feature type=\"Road\"/>");
        // The type differs from the name Rubble, so the removal by type in the operation test
        // can't succeed by matching the name.
        writeGame("Features/Rubble.xml", "<feature type=\"Modification\"/>");
    }

    void SetUp() override {
        OrderMapTest::SetUp();
        // The area test expects every tile within the radius to take the feature, so all tiles get
        // the same ground.
        for (Territory* territory : world->getTerritoryManager().getItems()) {
            territory->setLand(true);
        }
    }

    // Takes only the child elements and adds the root itself. The caller owns the list; a
    // temporary one lives until the end of the full expression, long enough for a chained call.
    static std::unique_ptr<Actions> list(const std::string& children) {
        auto actions = std::make_unique<Actions>();
        actions->load(parseElement("<actions>" + children + "</actions>"));
        return actions;
    }

    // How many of the centre's area (within the radius) carry the feature,
    // and how many other tiles do.
    std::pair<int, int> count(const Territory& centre, unsigned int radius, const std::string& feature) {
        int inside = 0;
        int outside = 0;
        for (const Territory* territory : world->getTerritoryManager().getItems()) {
            // Distance 0 is the centre itself, so radius 0 counts that one tile as inside.
            const bool near = world->getTileDistance(centre, *territory) <= radius;
            if (territory->hasFeature(feature)) {
                (near ? inside : outside) += 1;
            }
        }
        return {inside, outside};
    }
};

TEST_F(AddFeatureTest, UnitChangesItsTarget) {
    Territory& target = tile(*world, 3, 2);
    tarsune::world::Unit& unit = ranger(1, 1, "BuildRoad", target);
    const auto add = list("<addFeature feature=\"Road\"/>");
    const auto remove = list("<removeFeature feature=\"Road\"/>");
    const auto destroy = list("<destroyFeatureWithType featureType=\"Road\"/>");

    EXPECT_TRUE(add->isValid(unit));
    EXPECT_FALSE(remove->isValid(unit));
    EXPECT_FALSE(destroy->isValid(unit));
    EXPECT_TRUE(add->execute(unit));
    EXPECT_TRUE(target.hasFeature("Road"));
    // The unit stands on 1,1 and targets 3,2, so this tells a change to the target from one to its
    // own tile.
    EXPECT_FALSE(unit.getTerritory()->hasFeature("Road"));
    // Without a duration attribute the stored duration is 0.
    EXPECT_EQ(target.getFeatureDuration(world->getFeatureManager().get("Road")), 0u);
    // A second road is not supported any more.
    EXPECT_FALSE(add->isValid(unit));
    EXPECT_TRUE(remove->isValid(unit));
    EXPECT_TRUE(destroy->isValid(unit));
    EXPECT_TRUE(remove->execute(unit));
    EXPECT_FALSE(target.hasFeature("Road"));

    // A timed feature keeps its countdown.
    EXPECT_TRUE(list("<addFeature feature=\"Rubble\" duration=\"5\"/>")->execute(unit));
    EXPECT_EQ(target.getFeatureDuration(world->getFeatureManager().get("Rubble")), 5u);

    // Names are looked up when the action runs.
    EXPECT_THROW(list("<addFeature feature=\"Lava\"/>")->isValid(unit), orvek::core::Exception);
}

TEST_F(AddFeatureTest, OperationChangesItsArea) {
    tarsune::world::Operation operation(*world);
    Territory& centre = tile(*world, 3, 2);
    const struct {
        const char* add;
        const char* remove;
        unsigned int radius;
    } cases[] = {
        {"<addFeature feature=\"Rubble\"/>", "<removeFeature feature=\"Rubble\"/>", 0},
        {"<addFeature feature=\"Rubble\" radius=\"1\"/>", "<removeFeature feature=\"Rubble\" radius=\"1\"/>", 1},
        {"<addFeature feature=\"Rubble\" radius=\"1\"/>", "<removeFeatureWithType featureType=\"Modification\" "
                                                          "radius=\"1\"/>", 1},
        {"<addFeature feature=\"Rubble\" radius=\"2\"/>", "<removeFeature feature=\"Rubble\" radius=\"2\"/>", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.add);
        // Without a target nothing changes, and the action still succeeds.
        operation.setTerritory(nullptr);
        EXPECT_TRUE(list(c.add)->execute(operation));
        // Both counts must be zero, so this covers the whole map whatever the radius.
        EXPECT_EQ(count(centre, 100, "Rubble"), std::make_pair(0, 0));

        operation.setTerritory(&centre);
        EXPECT_TRUE(list(c.add)->execute(operation));
        // The neighbours leave out the centre, hence the one added: radius 1 gives 6 + 1 = 7 tiles
        // inside and none outside.
        const int area = static_cast<int>(centre.getNeighborsInRange(c.radius).size()) + 1;
        EXPECT_EQ(count(centre, c.radius, "Rubble"), std::make_pair(area, 0));
        EXPECT_TRUE(list(c.remove)->execute(operation));
        EXPECT_EQ(count(centre, 100, "Rubble"), std::make_pair(0, 0));
    }
    // Radius 1 on this map is the centre and its six neighbours.
    EXPECT_EQ(centre.getNeighborsInRange(1).size(), 6u);
}

} // namespace
