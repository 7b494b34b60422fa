/*
 * Fires damage lists from operations at tiles with tanks or a city, and checks health, population
 * and how the player hit responds. Two operation types are compared: Bomb, written by the fixture
 * with city damage, and Scan, which spares the city. A strike is created with its target first,
 * and the damage falls only when a list is executed on it. The rules on sight and peace belong to
 * canExecute; the tests call execute directly on targets where these rules are not met.
 */
#include "game/World/Actions/Damage.h"

#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/World/Actions.h"
#include "game/World/Diplomacy.h"
#include "game/World/DiplomacyAction.h"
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
using tarsune::world::City;
using tarsune::world::Operation;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;

// Area damage of operations: a plain strike and a city-damaging bomb.
class ActionsDamage : public tarsune::testing::CityTurnMapTest {
protected:
    void writeContent() override {
        // City damage is set on the operation type and not on the damage element, so one and the
        // same list hurts or spares a city depending on the operation it runs for.
        writeGame("Operations/Bomb.xml", tarsune::testing::operationText("Missile", "power=\"2\" damageCities=\"true\""));
        writeGame("Units/Tank.xml", unitText("Trooper", "power=\"10\""));
    }

    void SetUp() override {
        CityTurnMapTest::SetUp();
        language->set("Units/Tank", "Tank");
    }

    static std::unique_ptr<Actions> list(const std::string& children) {
        auto actions = std::make_unique<Actions>();
        actions->load(parseElement("<actions>" + children + "</actions>"));
        return actions;
    }

    // Creates a new operation on each call and returns it by reference, so a test can still change
    // it, for instance take its target away, before a list sees it.
    Operation& strike(const std::string& type, Player& owner, Territory& target) {
        auto* operation = new Operation(*world, world->getOperationTypeManager().get(type), owner);
        world->getOperationManager().add(operation);
        operation->setTerritory(&target);
        return *operation;
    }

    Unit& tank(Player& owner, Territory& where) {
        auto* unit = new Unit(*world, *world->getUnitSpecManager().get("Tank", "None", "None", "None"), where, owner);
        world->getUnitManager().add(unit);
        return *unit;
    }
};

TEST_F(ActionsDamage, RadiusOneHitsSevenTilesWithOneFactorAndTheHitPlayerDeclaresWar) {
    Territory& centre = tile(*world, 3, 2);
    std::vector<Unit*> hit;
    hit.push_back(&tank(*bot, centre));
    // The centre and its six neighbours make the seven tiles. The count is asserted because a
    // centre with fewer neighbours would weaken the test without failing it.
    for (Territory* neighbour : centre.getNeighbors()) {
        hit.push_back(&tank(*bot, *neighbour));
    }
    ASSERT_EQ(hit.size(), 7u);
    Unit& outside = tank(*bot, tile(*world, 6, 2));
    Unit& own = tank(*ada, centre);
    // Asserted before the strike, or the enmity found at the end could have been there from the
    // start.
    ASSERT_FALSE(ada->getDiplomacy().hasEnemy(*bot));

    EXPECT_TRUE(list("<damage radius=\"1\"/>")->execute(strike("Scan", *ada, centre)));
    for (Unit* unit : hit) {
        EXPECT_LT(unit->getHealth(), 1.0);
        // Equal health on the centre and on the ring around it means one factor for the whole
        // strike and no fall-off with distance.
        EXPECT_DOUBLE_EQ(unit->getHealth(), hit[0]->getHealth());
    }
    EXPECT_DOUBLE_EQ(outside.getHealth(), 1.0);
    // The striking player's own tank on the centre is not spared.
    EXPECT_LT(own.getHealth(), 1.0);
    EXPECT_TRUE(bot->getDiplomacy().hasEnemy(*ada));
}

TEST_F(ActionsDamage, RadiusZeroAndTheCityFlag) {
    Territory& centre = tile(*world, 3, 2);
    Unit& target = tank(*bot, centre);
    // A list without a radius reaches the target tile only, so this tank next to it must stay at
    // 1.0 through both strikes.
    Unit& next = tank(*bot, **centre.getNeighbors().begin());
    City& city = found(*bot, 3, 2, 8);
    // A city-damaging strike kills colonists and makes the hit player
    // condemn rather than declare war.
    using tarsune::world::DiplomacyAction;
    list("<damage/>")->execute(strike("Bomb", *ada, centre));
    EXPECT_LT(city.getPopulation(), 8u);
    EXPECT_TRUE(bot->getDiplomacy().hasPerformedActionWithinLastTurns(DiplomacyAction::Condemn, 0, ada));
    EXPECT_FALSE(bot->getDiplomacy().hasPerformedActionWithinLastTurns(DiplomacyAction::DeclareWar, 0, ada));
    EXPECT_LT(target.getHealth(), 1.0);
    EXPECT_DOUBLE_EQ(next.getHealth(), 1.0);

    // A plain strike spares the city.
    const unsigned int population = city.getPopulation();
    list("<damage/>")->execute(strike("Scan", *ada, centre));
    EXPECT_EQ(city.getPopulation(), population);
    EXPECT_DOUBLE_EQ(next.getHealth(), 1.0);
}

TEST_F(ActionsDamage, OwnAndNativeVictimsDoNotReact) {
    Territory& centre = tile(*world, 3, 2);
    tank(*ada, centre);
    tank(*natives, centre);
    list("<damage/>")->execute(strike("Scan", *ada, centre));
    EXPECT_TRUE(ada->getDiplomacy().getEnemies().empty());
    EXPECT_FALSE(natives->getDiplomacy().hasEnemy(*ada));
}

TEST_F(ActionsDamage, DeploysOnlyOnSightedTilesWithoutNonEnemies) {
    const auto damage = list("<damage/>");
    Territory& centre = tile(*world, 3, 2);
    Operation& operation = strike("Scan", *ada, centre);
    EXPECT_FALSE(damage->canExecute(operation));  // not in sight
    ada->addRevealedTerritory(centre);
    // The assertion that follows confirms that sight was gained, so the change from false to true
    // can be put down to it.
    ada->setSightedTerritories();
    ASSERT_TRUE(ada->hasSightedTerritory(centre));
    EXPECT_TRUE(damage->canExecute(operation));
    // The tile is still in sight and the operation is the same, so the tank alone turns the answer
    // back to false.
    tank(*bot, centre);
    EXPECT_FALSE(damage->canExecute(operation));  // a unit of a player at peace
    Operation& none = strike("Scan", *ada, centre);
    none.setTerritory(nullptr);
    EXPECT_FALSE(damage->canExecute(none));
    // Without a target the action may not be deployed, yet executing it still completes with true,
    // so execute has to cope with a null territory.
    EXPECT_TRUE(damage->execute(none));
}

} // namespace
