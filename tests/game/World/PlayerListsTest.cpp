/*
 * Checks the lists and lookups a Player offers over its cities, units and operations: which
 * entries are filtered out, in what order the rest come, and which is closest to a tile. Units and
 * cities are found by owner among the world's items, whereas operations are also recorded on the
 * player, so that record has to follow additions, changes of owner and removals. Entries of the
 * computer player are mixed in to show that ownership is respected.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/BuildingType.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "tests/game/World/OperationTesting.h"
#include "tests/game/World/PlayerTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Operation;
using tarsune::world::Player;
using tarsune::world::Unit;
using tarsune::world::UnitType;

class PlayerLists : public tarsune::testing::PlayerFixture {
protected:
    // These file names are the type names that addOperation looks up.
    void writeContent() override {
        writeGame("Operations/Scan.xml", tarsune::testing::operationText("Satellite"));
        writeGame("Operations/Strike.xml", tarsune::testing::operationText("Missile"));
    }

    // When this returns, the operation is in the world's table and in its owner's record, without
    // a separate call to Player::addOperation.
    Operation& addOperation(const std::string& type, Player& owner) {
        auto* operation = new Operation(*world, world->getOperationTypeManager().get(type), owner);
        world->getOperationManager().add(operation);
        return *operation;
    }
};

TEST_F(PlayerLists, UnitsByKindStateAndOrder) {
    Unit& rover = addUnit("Rover", 1, 1, *human);
    Unit& settler = addUnit("Settler", 2, 1, *human);
    Unit& wreck = addUnit("Rover", 3, 1, *human);
    Unit& leaving = addUnit("Rover", 4, 1, *human);
    addUnit("Rover", 5, 1, *computer);
    // Zero health takes the wreck out of the player's lists at once, while a disbanded unit still
    // appears in getUnits() and is just not selectable.
    wreck.setHealth(0.0);
    leaving.disband(false);

    EXPECT_EQ(human->getUnits(), (std::vector<Unit*>{&rover, &settler, &leaving}));
    EXPECT_EQ(human->getUnits(UnitType::COLONIZER), std::vector<Unit*>{&settler});
    // Destroyed and disappearing units cannot be selected.
    EXPECT_EQ(human->getSelectableUnits(), (std::vector<Unit*>{&rover, &settler}));
    EXPECT_EQ(human->getSelectableUnits(UnitType::COLONIZER), std::vector<Unit*>{&settler});
    // The settler counts as 1 while there is no city; founding Haven makes it 2.
    EXPECT_EQ(human->getCityAndColonizerCount(), 1u);
    addCity(*human, 8, 8, "Haven");
    EXPECT_EQ(human->getCityAndColonizerCount(), 2u);

    std::vector<Unit*> sorted = human->getUnitsSorted();
    // The comparison goes through the pointers to Unit's own ordering; comparing the pointers
    // would test memory addresses instead.
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](Unit* a, Unit* b) { return *a < *b; }));
    EXPECT_EQ(sorted.size(), 3u);
}

TEST_F(PlayerLists, ClosestCityAndIdleUnit) {
    // The map is 12 tiles wide: (11, 5) is one step west of (0, 5).
    City& west = addCity(*human, 11, 5, "West");
    City& east = addCity(*human, 3, 5, "East");
    City& tie = addCity(*human, 1, 7, "Tie");
    // Right beside the tile asked about, yet never an answer for the human, because the owner is
    // checked as well as the distance.
    addCity(*computer, 0, 4, "Other");

    // The distance wraps around the map's edge. Measured without wrapping, West would be eleven
    // columns off and East, at three, would be closer.
    EXPECT_EQ(human->getClosestCity(at(0, 5), {}), &west);
    EXPECT_EQ(human->getClosestCity(at(0, 5), {&west}), &tie);
    EXPECT_EQ(human->getClosestCity(at(0, 5), {&west, &tie}), &east);
    // The second argument lists cities to skip; with each of the human's cities in it, the result
    // is null, so callers have to check for that.
    EXPECT_EQ(human->getClosestCity(at(0, 5), {&west, &east, &tie}), nullptr);
    // Index 3 is the fourth city added, the computer's only one.
    EXPECT_EQ(computer->getClosestCity(at(6, 6), {}), world->getCityManager().getItems()[3]);

    Unit& near = addUnit("Rover", 1, 5, *human);
    Unit& far = addUnit("Rover", 6, 5, *human);
    // Stands on the very tile asked about, so it would win every search below if destroyed units
    // counted.
    Unit& wreck = addUnit("Rover", 0, 5, *human);
    wreck.setHealth(0.0);
    EXPECT_EQ(human->getClosestIdleUnit(at(0, 5), {}), &near);
    EXPECT_EQ(human->getClosestIdleUnit(at(0, 5), {&near}), &far);
    EXPECT_EQ(human->getClosestIdleUnit(at(0, 5), {&near, &far}), nullptr);
    EXPECT_EQ(human->getUnitsIdle(), (std::vector<Unit*>{&near, &far}));
}

TEST_F(PlayerLists, CitiesAndBuildingsInTableOrderAndByName) {
    City& zion = addCity(*human, 1, 1, "Zion");
    City& ark = addCity(*human, 5, 5, "Ark");
    addCity(*computer, 8, 8, "Bay");
    EXPECT_EQ(human->getCities(), (std::vector<City*>{&zion, &ark}));
    // Sorted by name, Ark comes before Zion, although Zion was added first.
    EXPECT_EQ(human->getCitiesSorted(), (std::vector<City*>{&ark, &zion}));
    EXPECT_TRUE(human->getBuildings().empty());
}

TEST_F(PlayerLists, OperationsRecordedOnceAndInTheTable) {
    Operation& scan = addOperation("Scan", *human);
    Operation& strike = addOperation("Strike", *human);
    Operation& other = addOperation("Scan", *computer);
    EXPECT_EQ(human->getRecordedOperations(), (std::vector<Operation*>{&scan, &strike}));
    // Recording an operation a second time changes nothing, so the list holds no duplicates.
    human->addOperation(scan);
    EXPECT_EQ(human->getRecordedOperations().size(), 2u);

    EXPECT_EQ(human->getOperations(), (std::vector<Operation*>{&scan, &strike}));
    const auto& scanType = world->getOperationTypeManager().get("Scan");
    EXPECT_EQ(human->getOperationsWithType(scanType), std::vector<Operation*>{&scan});
    EXPECT_EQ(computer->getOperationsWithType(scanType), std::vector<Operation*>{&other});

    // A new owner moves the record; removal keeps the others' order.
    scan.setPlayer(computer);
    EXPECT_EQ(human->getRecordedOperations(), std::vector<Operation*>{&strike});
    // The operation that changed hands goes to the end of the new owner's record, after the one
    // already there.
    EXPECT_EQ(computer->getRecordedOperations(), (std::vector<Operation*>{&other, &scan}));
    // Takes the operation out of the player's record by a direct call, whereas the removal below
    // goes through the world's manager and must clear the record too.
    computer->removeOperation(other);
    EXPECT_EQ(computer->getRecordedOperations(), std::vector<Operation*>{&scan});
    // The ID is read before the removal, and strike is not used again after it.
    world->getOperationManager().remove(strike.getID(), true);
    EXPECT_TRUE(human->getRecordedOperations().empty());
}

TEST_F(PlayerLists, DisbandingAllUnitsPaysNothing) {
    // On the player's own land a disbanded unit could be sold.
    addCity(*human, 1, 1, "Haven");
    Unit& rover = addUnit("Guard", 1, 1, *human);
    Unit& settler = addUnit("Settler", 1, 1, *human);
    Unit& kept = addUnit("Rover", 3, 3, *computer);
    // Without a positive sell value the unchanged credits below would prove nothing, as there
    // would be no sale price to withhold.
    ASSERT_GT(rover.getSellValue(false), 0.0);
    human->setCredits(50.0);
    human->disbandAllUnits();
    EXPECT_DOUBLE_EQ(human->getCredits(), 50.0);
    // Disbanding marks the units instead of destroying them on the spot, so the references can
    // still be read here.
    EXPECT_TRUE(rover.hasState(Unit::DISAPPEAR));
    EXPECT_TRUE(settler.hasState(Unit::DISAPPEAR));
    EXPECT_FALSE(kept.hasState(Unit::DISAPPEAR));
}

} // namespace
