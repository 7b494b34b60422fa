/*
 * Checks the combat side of units and territories: flanking, power, choice of defender, damage,
 * rewards and orders. The fixture puts two players at war, and makeUnit gives each test
 * full-strength units of power 1, so expected values can be worked out by hand from health alone.
 * Power scales with health, and tile totals, averages and the chosen defender are built from the
 * units standing there. Units and players are created with new and handed to the world's managers,
 * and no test deletes them.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/Diplomacy.h"
#include "game/World/EventManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Reward.h"
#include "game/World/RewardType.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "tests/game/World/MapTesting.h"

namespace {

using tarsune::world::Player;
using tarsune::world::Reward;
using tarsune::world::RewardType;
using tarsune::world::Territory;
using tarsune::world::Unit;

// Two players at war on a generated 8 x 6 server map, units of power 1.
class UnitPowerTest : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        attacker = new Player(*world, "Ada", "");
        defender = new Player(*world, "Bo", "");
        world->getPlayerManager().add(attacker);
        world->getPlayerManager().add(defender);
        // War is entered from both sides, since the flanking test requires each player to count
        // the other as an enemy.
        attacker->getDiplomacy().enterWar(*defender);
        defender->getDiplomacy().enterWar(*attacker);
    }

    // Owner, place and movement are set before the manager receives the unit, so it is never
    // registered half prepared. Callers may hold the returned reference while the unit stays in
    // the world.
    Unit& makeUnit(Player& owner, Territory& place) {
        auto* unit = new Unit(*world);
        unit->setPlayer(&owner);
        unit->setTerritory(&place);
        unit->setMovement(1.0);
        world->getUnitManager().add(unit);
        return *unit;
    }

    // Builds a reward from one XML element such as <credits base="3.5"/>. The row is wrapped in a
    // root, whose first child, a pair of tag name and content, makes the RewardType. The row must
    // hold an element, as begin() is dereferenced without a check.
    static Reward reward(const std::string& row) {
        const boost::property_tree::ptree element = tarsune::testing::parseElement("<rewards>" + row + "</rewards>");
        return Reward(RewardType(*element.begin()));
    }

    Player* attacker = nullptr;
    Player* defender = nullptr;
};

TEST_F(UnitPowerTest, FlankingCountsEnemiesOfTheDefenderBehindIt) {
    ASSERT_TRUE(attacker->getDiplomacy().hasEnemy(*defender));
    ASSERT_TRUE(defender->getDiplomacy().hasEnemy(*attacker));
    Territory& centre = tile(*world, 4, 3);
    // Whichever neighbour comes first will do, because the other positions are worked out from it
    // by distance.
    Territory* front = *centre.getNeighbors().begin();
    // The three tiles behind the defender, and which two are the rear flanks.
    std::vector<Territory*> rear;
    for (Territory* neighbor : centre.getNeighbors()) {
        // Of the centre's six neighbours, two touch the front tile and three lie two steps from
        // it; those three are behind the defender.
        if (world->getTileDistance(*neighbor, *front) == 2) {
            rear.push_back(neighbor);
        }
    }
    ASSERT_EQ(rear.size(), 3u);
    Territory* flankA = nullptr;
    Territory* flankB = nullptr;
    Territory* middle = nullptr;
    for (std::size_t i = 0; i < rear.size(); ++i) {
        for (std::size_t j = i + 1; j < rear.size(); ++j) {
            // The three rear tiles form an arc, so just its two ends are two steps apart. The tile
            // left over touches both and is the middle.
            if (world->getTileDistance(*rear[i], *rear[j]) == 2) {
                flankA = rear[i];
                flankB = rear[j];
            }
        }
    }
    ASSERT_NE(flankA, nullptr);
    for (Territory* candidate : rear) {
        if (candidate != flankA && candidate != flankB) {
            middle = candidate;
        }
    }

    Unit& striker = makeUnit(*attacker, *front);
    Unit& target = makeUnit(*defender, centre);
    // One ally behind the target is worth 0.25 wherever it stands, and a flank with the middle
    // adds nothing more. Two allies on opposite flanks give 0.5.
    const struct {
        std::vector<Territory*> allies;
        double expected;
    } cases[] = {
        {{}, 0.0},
        {{middle}, 0.25},
        {{flankA}, 0.25},
        {{flankA, middle}, 0.25},
        {{flankA, flankB}, 0.5},
    };
    for (const auto& c : cases) {
        std::vector<Unit*> placed;
        for (Territory* place : c.allies) {
            placed.push_back(&makeUnit(*attacker, *place));
        }
        EXPECT_DOUBLE_EQ(striker.getFlankingPowerModifier(&target), c.expected) << c.allies.size();
        // The flank raises the power factor, which starts at 1.
        EXPECT_DOUBLE_EQ(striker.getAttackingPower(&target), 1.0 + c.expected);
        // Clearing the tile takes the allies off the map but not out of the manager. Without this,
        // allies of one case would still flank in the next.
        for (Unit* unit : placed) {
            unit->setTerritory(nullptr);
        }
    }
    EXPECT_DOUBLE_EQ(striker.getFlankingPowerModifier(nullptr), 0.0);
}

TEST_F(UnitPowerTest, QueriesAssumeBattleStatesWithoutWritingThem) {
    Unit& striker = makeUnit(*attacker, tile(*world, 2, 2));
    Unit& target = makeUnit(*defender, tile(*world, 3, 2));
    striker.setHealth(0.5);
    const double expected = striker.getAttackingPower(&target);
    EXPECT_DOUBLE_EQ(expected, 0.5);
    // Maximum power leaves health out: the striker at half health attacks with 0.5 but still has a
    // maximum of 1.
    EXPECT_DOUBLE_EQ(striker.getMaxPower(), 1.0);
    EXPECT_EQ(striker.getBattleState(), Unit::NO_BATTLE);
    EXPECT_EQ(target.getBattleState(), Unit::NO_BATTLE);

    // Several threads evaluate the same two units at once.
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop goes on changing it. Each thread then
        // writes its own element of mismatches, so the counters need no lock.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                if (striker.getAttackingPower(&target) != expected ||
                    target.getDefendingPower(&striker, nullptr) != 1.0) {
                    ++mismatches[t];
                }
            }
        });
    }
    // Joining comes before the counters are read and before the locals captured by reference go
    // out of scope.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
    EXPECT_EQ(striker.getBattleState(), Unit::NO_BATTLE);
    EXPECT_EQ(target.getBattleState(), Unit::NO_BATTLE);
}

TEST_F(UnitPowerTest, HealthZeroAndDestructionAreDefined) {
    Unit& unit = makeUnit(*attacker, tile(*world, 1, 1));
    unit.setHealth(0.0);
    EXPECT_DOUBLE_EQ(unit.getPower(), 0.0);
    EXPECT_DOUBLE_EQ(unit.getMaxPower(), 1.0);
    EXPECT_TRUE(unit.isDestroyed());
    // Destruction follows the present health and is not remembered: the unit at 0.0 counts as
    // destroyed, yet at 0.11 it does not. The limit lies between 0.09 and 0.11.
    unit.setHealth(0.11);
    EXPECT_FALSE(unit.isDestroyed());
    unit.setHealth(0.09);
    EXPECT_TRUE(unit.isDestroyed());
}

TEST_F(UnitPowerTest, DefenderIsTheEnemyAgainstWhichTheAttackerStandsWorst) {
    Territory& place = tile(*world, 4, 2);
    Unit& striker = makeUnit(*attacker, tile(*world, 3, 2));
    Unit& weak = makeUnit(*defender, place);
    Unit& strong = makeUnit(*defender, place);
    Unit& own = makeUnit(*attacker, place);
    weak.setHealth(0.4);
    strong.setHealth(0.9);
    // At full health the striker's own comrade would give the lowest share, 1 / 2.0, so picking
    // the strong enemy proves that friends are passed over.
    own.setHealth(1.0);
    const auto [share, chosen] = place.getDefenderAndAttackerVictoryChance(striker);
    EXPECT_EQ(chosen, &strong);
    // The share is own power over the sum of both: 1 / 1.9, about 0.53, against the strong unit
    // and 1 / 1.4, about 0.71, against the weak one. The lower share decides.
    EXPECT_NEAR(share, 1.0 / 1.9, 1e-12);
    // Carried and destroyed units do not defend; nor do units of friends.
    strong.setHealth(0.05);
    EXPECT_EQ(place.getDefender(striker), &weak);
    Territory& empty = tile(*world, 6, 4);
    EXPECT_EQ(empty.getDefender(striker), nullptr);
    EXPECT_DOUBLE_EQ(empty.getCasualties(1.0, &striker, nullptr, true), 0.0);
}

TEST_F(UnitPowerTest, DefenceValuesSumTheStandingUnits) {
    Territory& place = tile(*world, 5, 3);
    Unit& first = makeUnit(*defender, place);
    Unit& second = makeUnit(*defender, place);
    first.setHealth(0.5);
    // 0.5 from the wounded unit and 1.0 from the healthy one; the average health below is 1.5 over
    // a full power of 2.
    EXPECT_DOUBLE_EQ(place.getPower(true), 1.5);
    // Health weighted by full power.
    EXPECT_DOUBLE_EQ(place.getHealth(), 0.75);
    // A moving unit does not defend.
    second.setState(Unit::MOVE, true, false, false);
    EXPECT_DOUBLE_EQ(place.getPower(false), 0.5);
    EXPECT_DOUBLE_EQ(place.getDefendingPower(nullptr, nullptr, false), 0.5);
    EXPECT_DOUBLE_EQ(place.getHealth(), 0.5);
    EXPECT_EQ(place.getNonMovingUnits(), std::vector<Unit*>({&first}));
}

TEST_F(UnitPowerTest, VisibleUnitsShowMotionAndOneStandingUnit) {
    Territory& place = tile(*world, 2, 4);
    Unit& bottom = makeUnit(*attacker, place);
    Unit& upper = makeUnit(*attacker, place);
    // Of two idle units the one placed later is shown.
    EXPECT_EQ(place.getVisibleUnits(), std::vector<Unit*>({&upper}));
    Unit& moving = makeUnit(*attacker, place);
    moving.setState(Unit::MOVE, true, false, false);
    EXPECT_EQ(place.getVisibleUnits(), std::vector<Unit*>({&moving, &upper}));
    // A fighting unit takes the single standing place from the idle one above it, though it was
    // placed earlier. The moving unit keeps its own entry at the front.
    bottom.setState(Unit::FIGHT, true, false, false);
    EXPECT_EQ(place.getVisibleUnits(), std::vector<Unit*>({&moving, &bottom}));
}

TEST_F(UnitPowerTest, RewardsChangeTheOwnerOrTheUnit) {
    Unit& unit = makeUnit(*attacker, tile(*world, 3, 3));
    attacker->setCredits(10.0);
    attacker->setFood(5);
    attacker->setMinerals(2);
    unit.consumeReward(reward("<credits base=\"3.5\"/>"));
    // Stocks end up as whole numbers: 10 + 3.5 becomes 14, and 5 + 2.4 below becomes 7.
    EXPECT_DOUBLE_EQ(attacker->getCredits(), 14.0);
    unit.consumeReward(reward("<food base=\"2.4\"/>"));
    EXPECT_DOUBLE_EQ(attacker->getFood(), 7.0);
    // The stock never wraps below nothing.
    unit.consumeReward(reward("<minerals base=\"-5\"/>"));
    EXPECT_DOUBLE_EQ(attacker->getMinerals(), 0.0);
    unit.consumeReward(reward("<unitRank base=\"1.5\"/>"));
    // The rank reward of 1.5 counts as 2, and the unit's experience is lifted to the 4.0 that goes
    // with rank 2.
    EXPECT_DOUBLE_EQ(unit.getExperience(), 4.0);
    EXPECT_EQ(unit.getRank(), 2u);
    // A power of 0.5 against the rank-2 power of 1.2.
    unit.sufferBasePowerDamage(0.5, "", "", nullptr, true);
    EXPECT_DOUBLE_EQ(unit.getHealth(), 1.0 - 0.5 / 1.2);
    EXPECT_TRUE(unit.hasState(Unit::SUFFER));
    EXPECT_FALSE(unit.canHeal());
}

TEST_F(UnitPowerTest, DamageOfNothingOrToCarriedUnitsChangesNothing) {
    Unit& unit = makeUnit(*attacker, tile(*world, 1, 3));
    // Counted before any damage, so that the comparison below covers both calls.
    const std::size_t events = world->getEventManager().getItems().size();
    unit.sufferHealthDamage(0.0, "GUI/Feature", "", nullptr, true);
    EXPECT_DOUBLE_EQ(unit.getHealth(), 1.0);
    EXPECT_TRUE(unit.canHeal());
    // An empty source damages without an event.
    unit.sufferHealthDamage(0.25, "", "", nullptr, false);
    EXPECT_DOUBLE_EQ(unit.getHealth(), 0.75);
    EXPECT_EQ(world->getEventManager().getItems().size(), events);
    unit.kill();
    EXPECT_DOUBLE_EQ(unit.getHealth(), 0.0);
    EXPECT_TRUE(unit.hasState(Unit::DIE));
}

TEST_F(UnitPowerTest, OrderChangesAndCancelling) {
    Unit& unit = makeUnit(*attacker, tile(*world, 2, 1));
    Territory& elsewhere = tile(*world, 5, 1);
    unit.setTarget(&tile(*world, 2, 1), true);
    unit.setTarget(&elsewhere, true);
    EXPECT_EQ(unit.getTarget(), &elsewhere);
    EXPECT_EQ(unit.getPreviousTarget(), &tile(*world, 2, 1));
    unit.cancelOrder();
    EXPECT_EQ(unit.getOrder(), nullptr);
    EXPECT_TRUE(unit.isAtTarget());
    // Without an order the stack pools nothing.
    EXPECT_EQ(unit.getStackedOrderDuration(), 0u);
    // An unknown order name is answered with false, and asking leaves the unit's own target as it
    // was.
    EXPECT_FALSE(unit.isValidOrderForTarget("NoSuchOrder", elsewhere));
    EXPECT_TRUE(unit.isAtTarget());
}

} // namespace
