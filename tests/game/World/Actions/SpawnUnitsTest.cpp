/*
 * Runs small action lists, parsed from XML snippets, against a prepared world and reads the
 * results back from units, revealed territories, standings, messages and events. The subject is
 * either an operation, whose territory serves as the target, or a player acting without one. Later
 * checks in a test build on the units and flags left by earlier ones, so the order of statements
 * matters.
 */
#include "game/World/Actions/SpawnUnits.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/Actions.h"
#include "game/World/Diplomacy.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "tests/game/World/CityTurnTesting.h"

namespace {

using tarsune::testing::parseElement;
using tarsune::world::Actions;
using tarsune::world::Operation;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;

// The effects of operations and advancements on units and standings.
class ActionsEffects : public tarsune::testing::CityTurnMapTest {
protected:
    void SetUp() override {
        CityTurnMapTest::SetUp();
        language->set("Units/Trooper0", "Trooper");
    }

    // The children are wrapped in one root element, so a test can pass several sibling actions in
    // a single string.
    static std::unique_ptr<Actions> list(const std::string& children) {
        auto actions = std::make_unique<Actions>();
        actions->load(parseElement("<actions>" + children + "</actions>"));
        return actions;
    }

    // A null target is allowed and gives an operation without a territory. The manager receives
    // the raw pointer, and nothing here deletes it.
    Operation& operation(Player& owner, Territory* target) {
        auto* made = new Operation(*world, world->getOperationTypeManager().get("Scan"), owner);
        world->getOperationManager().add(made);
        made->setTerritory(target);
        return *made;
    }

    // The spec lookup is dereferenced at once, so the four part names must match a spec of the
    // test data.
    Unit& trooper(Player& owner, Territory& where) {
        auto* unit =
            new Unit(*world, *world->getUnitSpecManager().get("Trooper0", "None", "None", "None"), where, owner);
        world->getUnitManager().add(unit);
        return *unit;
    }

    // Owner and place are compared by address, and empty slots in the manager's list are skipped.
    std::size_t unitsOf(const Player& owner, const Territory& where) {
        std::size_t count = 0;
        for (const Unit* unit : world->getUnitManager().getItems()) {
            count += unit != nullptr && unit->getPlayer() == &owner && unit->getTerritory() == &where ? 1 : 0;
        }
        return count;
    }

    static const char* spawn() {
        return "<spawnUnits type=\"Trooper0\" weapon=\"None\" device=\"None\" armor=\"None\" count=\"3\"/>";
    }
};

TEST_F(ActionsEffects, SpawnedUnitsForAnOperationAndForAPlayer) {
    const auto actions = list(spawn());
    Territory& target = tile(*world, 3, 2);
    EXPECT_TRUE(actions->execute(operation(*ada, &target)));
    EXPECT_EQ(unitsOf(*ada, target), 3u);
    EXPECT_EQ(messages.count(tarsune::world::WorldMessage::UNIT_CREATED), 3u);

    // A player without cities gets nothing; with cities the largest gets all.
    EXPECT_FALSE(actions->execute(*bot));
    // The last numbers are the sizes 2, 6 and 4. The largest city is founded second, so picking
    // simply the first or the last city would fail the check below.
    found(*bot, 1, 1, 2);
    found(*bot, 5, 3, 6);
    found(*bot, 6, 4, 4);
    EXPECT_TRUE(actions->execute(*bot));
    EXPECT_EQ(unitsOf(*bot, tile(*world, 5, 3)), 3u);
    EXPECT_EQ(unitsOf(*bot, tile(*world, 1, 1)) + unitsOf(*bot, tile(*world, 6, 4)), 0u);

    // Parts that make no spec fail when the action runs.
    const auto wrong = list("<spawnUnits type=\"Nope\" weapon=\"None\" device=\"None\" armor=\"None\"/>");
    EXPECT_THROW(wrong->execute(operation(*ada, &target)), orvek::core::Exception);
}

// One condition changes at a time, so each refusal has a single cause.
TEST_F(ActionsEffects, SpawningNeedsASightedEnterableLandTileWithoutStrangers) {
    const auto actions = list(spawn());
    Territory& target = tile(*world, 3, 2);
    Operation& op = operation(*ada, &target);
    // Nothing has revealed or sighted the target for ada yet.
    EXPECT_FALSE(actions->canExecute(op));
    ada->addRevealedTerritory(target);
    ada->setSightedTerritories();
    EXPECT_TRUE(actions->canExecute(op));
    target.setLand(false);
    EXPECT_FALSE(actions->canExecute(op));
    // Land is restored first, so that the next refusal can only come from the bot's trooper.
    target.setLand(true);
    trooper(*bot, target);
    EXPECT_FALSE(actions->canExecute(op));
    EXPECT_FALSE(actions->canExecute(operation(*ada, nullptr)));
}

// Both troopers share one tile, which shows which actions look at the owner: healing and promoting
// pass over the bot's unit, killing does not.
TEST_F(ActionsEffects, HealPromoteAndKillOnTheTarget) {
    Territory& target = tile(*world, 3, 2);
    Unit& mine = trooper(*ada, target);
    Unit& theirs = trooper(*bot, target);
    mine.setHealth(0.4);
    theirs.setHealth(0.4);
    list("<healUnits/>")->execute(operation(*ada, &target));
    EXPECT_DOUBLE_EQ(mine.getHealth(), 1.0);
    EXPECT_DOUBLE_EQ(theirs.getHealth(), 0.4);

    const unsigned int rank = mine.getRank();
    list("<promoteUnits/>")->execute(operation(*ada, &target));
    EXPECT_EQ(mine.getRank(), rank + 1);
    EXPECT_EQ(theirs.getRank(), rank);

    // Without a target nothing happens and the action succeeds.
    EXPECT_TRUE(list("<healUnits/><promoteUnits/><killAllUnits/>")->execute(operation(*ada, nullptr)));
    // Killing stood last in that list, and a list stops at the first false, so the true result
    // means it was reached and still left the trooper alone.
    EXPECT_FALSE(mine.isDestroyed());

    list("<killAllUnits/>")->execute(operation(*ada, &target));
    EXPECT_TRUE(mine.isDestroyed());
    EXPECT_TRUE(theirs.isDestroyed());
}

TEST_F(ActionsEffects, RevealingTheAreaAndChangingStandings) {
    Territory& target = tile(*world, 3, 2);
    list("<revealTerritories/>")->execute(operation(*ada, &target));
    EXPECT_EQ(ada->getRevealedTerritories().count(&target), 1u);
    for (Territory* neighbour : target.getNeighbors()) {
        EXPECT_EQ(ada->getRevealedTerritories().count(neighbour), 1u);
        EXPECT_TRUE(ada->hasSightedTerritory(*neighbour));
    }
    // The default radius reaches the direct neighbours, and this distant tile must stay hidden.
    EXPECT_EQ(ada->getRevealedTerritories().count(&tile(*world, 7, 5)), 0u);

    Player* third = addPlayer("Cy", "Pilgrims");
    const double before = bot->getDiplomacy().getStanding(*ada);
    const double nativeBefore = natives->getDiplomacy().getStanding(*ada);
    list("<changeStandings delta=\"-0.1\"/>")->execute(*ada);
    // The standing others hold towards ada drops by the delta but not below zero: from 0.05 it
    // would become 0, not -0.05.
    EXPECT_NEAR(bot->getDiplomacy().getStanding(*ada), std::max(before - 0.1, 0.0), 1e-9);
    EXPECT_NEAR(third->getDiplomacy().getStanding(*ada), std::max(before - 0.1, 0.0), 1e-9);
    EXPECT_DOUBLE_EQ(natives->getDiplomacy().getStanding(*ada), nativeBefore);
    // With the first change this makes 21 steps of 0.1, enough to bring a standing of up to 2.1
    // down to the floor.
    for (int i = 0; i < 20; ++i) {
        list("<changeStandings delta=\"-0.1\"/>")->execute(*ada);
    }
    EXPECT_DOUBLE_EQ(bot->getDiplomacy().getStanding(*ada), 0.0);
}

TEST_F(ActionsEffects, StarterUnitsWelcomeOnlyHumans) {
    Territory& target = tile(*world, 3, 2);
    const auto actions = list("<spawnStarterUnits/>");
    EXPECT_FALSE(actions->canExecute(operation(*ada, nullptr)));
    EXPECT_TRUE(actions->canExecute(operation(*ada, &target)));
    actions->execute(operation(*ada, &target));
    actions->execute(operation(*bot, &target));
    // Two executions, one for ada and one for the bot, must leave a single welcome event.
    std::size_t welcomes = 0;
    for (const tarsune::world::Event* event : world->getEventManager().getItems()) {
        welcomes += event != nullptr && event->getType() == tarsune::world::Event::FlavorWelcome ? 1 : 0;
    }
    EXPECT_EQ(welcomes, 1u);
}

} // namespace
