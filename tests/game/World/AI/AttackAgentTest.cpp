/*
 * Checks how the attack agent selects its units, focuses enemy cities, assigns power to targets
 * and scores a single attack. The fixture starts with the computer player at war with the human
 * one. Some tests call one step directly, while others run process() and read the result from the
 * units' orders and the agent's allocations. A negative score means that the attack is worth
 * making. The focused targets stay in the agent between calls, so they have to be built before a
 * score that depends on them is read.
 */
#include "game/World/AI/AttackAgent.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/Diplomacy.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/WeaponType.h"
#include "tests/game/World/AI/AgentTesting.h"

namespace {

using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::ai::AttackAgent;
using tarsune::world::Order;

class AttackAgentTest : public tarsune::testing::AgentTest {
protected:
    void SetUp() override {
        AgentTest::SetUp();
        loadMoveWorld();
        enterWar(*computer, *human);
    }

    // Natives share the computer player's explored tiles but get no war or aggression here; tests
    // that depend on those set them afterwards.
    Player& addNatives() {
        auto* natives = new Player(*world, "", "Aliens");
        world->getPlayerManager().add(natives);
        natives->setAIControlled(true);
        natives->setExploredTerritoriesByID(computer->getExploredTerritoriesByID());
        return *natives;
    }

    // Troopers of the player on the tiles given.
    std::vector<Unit*> troopers(Player& owner, const std::vector<std::pair<int, int>>& tiles) {
        // A tile may be listed more than once and gets one trooper per mention, so {4, 8} twice
        // stacks two units there.
        std::vector<Unit*> units;
        for (const auto& [x, y] : tiles) {
            units.push_back(&addUnit("Trooper", x, y, owner));
        }
        return units;
    }

    // The expected demand of a target: a quarter more than its defending power, but at least 0.01,
    // so an undefended tile still asks for something. A defending power of 2 gives 2.5, and 0
    // gives 0.01.
    double requiredPowerOf(const Territory& territory) const {
        return std::max(1.25 * territory.getDefendingPower(nullptr, nullptr, true), 0.01);
    }
};

TEST_F(AttackAgentTest, WithoutCandidatesNothingIsRebuilt) {
    addCity(12, 8, *human);
    AttackAgent agent(computer->getAI());
    agent.process();
    // The human city is there as a target, so the empty allocations come from the lack of units
    // that could attack.
    EXPECT_TRUE(agent.getAllocations().empty());
    // Civilians and transports never attack.
    Unit& pioneer = addUnit("Pioneer", 8, 8, *computer);
    Unit& transport = addUnit("Transport", 9, 8, *computer);
    agent.process();
    EXPECT_TRUE(agent.getAllocations().empty());
    EXPECT_FALSE(agent.isCandidate(pioneer));
    EXPECT_FALSE(agent.isCandidate(transport));

    // Units at other work are left to it; these orders may be re-planned.
    Unit& trooper = addUnit("Trooper", 8, 9, *computer);
    // Every row expects true; the rejected order is the Drop checked after the loop.
    const struct {
        const char* order;
        bool candidate;
    } cases[] = {
        {"", true},          {"Attack", true},          {"HoldPosition", true}, {"Move", true},
        {"DestroyImprovement", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        trooper.setOrderByName(c.order, true);
        EXPECT_EQ(agent.isCandidate(trooper), c.candidate);
    }
    // The trooper type defines no Drop order, so another unit type is needed for this case.
    Unit& marine = addUnit("Marine", 8, 10, *computer);
    marine.setOrderByName("Drop", true);
    EXPECT_FALSE(agent.isCandidate(marine));
}

TEST_F(AttackAgentTest, AtMostThreeEnemyCitiesNearestTheArmyAreFocused) {
    // The army's centre is (5, 8): two units of power 1 at (4, 8), one at (7, 8).
    const std::vector<Unit*> army = troopers(*computer, {{4, 8}, {4, 8}, {7, 8}});
    // The three units have equal power, so the weighted centre is the plain mean: (4 + 4 + 7) / 3
    // = 5 in x, and 8 in y.
    const orvek::core::Vector centre(5.0f, 8.0f, 0.0f);
    std::vector<Territory*> cities;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{9, 8}, {11, 8}, {13, 8}, {16, 8}, {19, 8}}) {
        cities.push_back(addCity(x, y, *human).getTerritory());
    }
    // Cities that are never focused: of a player at peace, of natives, and one
    // that the computer player has not explored.
    addCity(6, 10, *third);
    addCity(4, 12, addNatives());
    // This city is two rows from the centre while the nearest of the five is four columns away, so
    // it would come first if unexplored cities were not left out.
    Territory& unexplored = *addCity(5, 6, *human).getTerritory();
    std::set<unsigned int> explored = computer->getExploredTerritoriesByID();
    explored.erase(unexplored.getID());
    computer->setExploredTerritoriesByID(explored);

    std::vector<std::pair<unsigned int, Territory*>> byDistance;
    for (Territory* city : cities) {
        byDistance.emplace_back(world->getTileDistance(centre, city->getCoordinates()), city);
    }
    std::sort(byDistance.begin(), byDistance.end());
    // Distances must differ strictly. With a tie around third place, the sort would fall back to
    // comparing pointers and the expected set would be arbitrary.
    for (std::size_t i = 1; i < byDistance.size(); ++i) {
        ASSERT_LT(byDistance[i - 1].first, byDistance[i].first);
    }
    AttackAgent agent(computer->getAI());
    agent.buildFocusedTargets(army);
    EXPECT_EQ(agent.getFocusedTargets(),
              (Territory::Set{byDistance[0].second, byDistance[1].second, byDistance[2].second}));

    // With fewer enemy cities explored, as many as there are.
    explored = {byDistance[4].second->getID()};
    // The army's own tiles stay explored, so the farthest city is the only enemy city left to
    // choose. The same agent is used again, which also shows that a rebuild replaces the earlier
    // set instead of adding to it.
    for (const Unit* unit : army) {
        explored.insert(unit->getTerritory()->getID());
    }
    computer->setExploredTerritoriesByID(explored);
    agent.buildFocusedTargets(army);
    EXPECT_EQ(agent.getFocusedTargets(), (Territory::Set{byDistance[4].second}));
    // With nothing explored the set must become empty, not keep the city from the call before.
    computer->setExploredTerritoriesByID({});
    agent.buildFocusedTargets(army);
    EXPECT_TRUE(agent.getFocusedTargets().empty());
}

TEST_F(AttackAgentTest, FocusedCitiesDrawFiveTimesTheirRequiredPowerOtherTargetsOnce) {
    // An enemy city held by one trooper, focused as the only enemy city, and
    // an enemy trooper in the open in sight of the army.
    Territory& city = *addCity(10, 8, *human).getTerritory();
    addUnit("Trooper", 10, 8, *human);
    Territory& open = at(6, 11);
    addUnit("Trooper", 6, 11, *human);
    std::vector<std::pair<int, int>> tiles;
    // The pattern repeats after six steps, so the 24 troopers stand four to a tile on x 6 to 8 and
    // y 8 to 9. Those at (6, 9) have the trooper at (6, 11) within their sight of 2.
    for (int i = 0; i < 24; ++i) {
        tiles.emplace_back(6 + i % 3, 8 + i % 2);
    }
    const std::vector<Unit*> army = troopers(*computer, tiles);
    // Sight is refreshed once the army stands in place; the assertion after it confirms that the
    // open target is visible before the agent plans.
    computer->setSightedTerritories();
    ASSERT_TRUE(computer->hasSightedTerritory(open));
    const double unitPower = army.front()->getPower();
    const double cityRequired = requiredPowerOf(city);
    const double openRequired = requiredPowerOf(open);
    // Makes sure the city's demand comes from its defender and not from the 0.01 floor.
    ASSERT_GT(cityRequired, 0.5);

    AttackAgent agent(computer->getAI());
    agent.process();
    ASSERT_EQ(agent.getFocusedTargets(), (Territory::Set{&city}));
    EXPECT_DOUBLE_EQ(agent.getAllocations()[city.getID()].requiredPower, cityRequired);
    EXPECT_DOUBLE_EQ(agent.getAllocations()[open.getID()].requiredPower, openRequired);
    // Units are whole, so the demand is rounded up: a power of 6.25 with units of power 1 takes 7.
    // The small subtraction absorbs floating-point noise, so that a quotient of 5.0000000001
    // counts as 5 units and not 6.
    const auto needed = [&](double power) { return static_cast<std::size_t>(std::ceil(power / unitPower - 1e-9)); };
    EXPECT_EQ(countOrdered(army, Order::ATTACK, city), needed(5.0 * cityRequired));
    EXPECT_EQ(countOrdered(army, Order::ATTACK, open), needed(openRequired));
    // At least one trooper must be left over; otherwise the counts above could be limited by the
    // size of the army rather than by the demand.
    ASSERT_GE(army.size(), needed(5.0 * cityRequired) + needed(openRequired) + 1);
    // Territories that are no target want nothing.
    EXPECT_EQ(agent.getAllocations()[at(3, 3).getID()].requiredPower, 0.0);
}

TEST_F(AttackAgentTest, ShortAttacksCloseByAreWithdrawnFarOnesKept) {
    // The trooper starts at x 6, so the two rows put the city 4 and 8 tiles away with the same
    // garrison. Only the distance decides whether an attack that falls short is kept.
    const struct {
        int cityX;
        bool withdrawn;
    } cases[] = {{10, true}, {14, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cityX);
        // The fixture is rebuilt by hand for each row, so that the city and units of the previous
        // one are gone. The agent is local to the loop body and is destroyed before its world is
        // replaced.
        TearDown();
        SetUp();
        // A city held by five plated troopers; one computer trooper on its way
        // elsewhere, four or eight tiles off.
        Territory& city = *addCity(c.cityX, 8, *human).getTerritory();
        for (int i = 0; i < 5; ++i) {
            addUnitWith("Trooper", "None", "Plate", c.cityX, 8, *human);
        }
        Unit& trooper = addUnit("Trooper", 6, 8, *computer);
        // The earlier order and target serve as a marker: after a withdrawn attack the trooper
        // must still have both, as if it had never been considered.
        trooper.setOrderByName(Order::MOVE, true);
        trooper.setTarget(&at(6, 3), true);
        AttackAgent agent(computer->getAI());
        agent.process();
        if (c.withdrawn) {
            EXPECT_EQ(trooper.getOrderName(), Order::MOVE);
            EXPECT_EQ(trooper.getTarget(), &at(6, 3));
        } else {
            EXPECT_EQ(trooper.getOrderName(), Order::ATTACK);
            EXPECT_EQ(trooper.getTarget(), &city);
        }
    }
}

TEST_F(AttackAgentTest, ScoresWeighRiskHoldingAndHealth) {
    Unit& attacker = addUnit("Trooper", 6, 8, *computer);
    Unit& weak = addUnit("Trooper", 7, 8, *human);
    weak.setHealth(0.2);
    // The table reaches this unit through its tile (6, 7); the variable only gives it a name.
    Unit& strong = addUnitWith("Trooper", "None", "Plate", 6, 7, *human);
    addUnit("Trooper", 10, 8, *human);
    AttackAgent agent(computer->getAI());
    // The move column says whether the score must be negative. Holding limits the trooper to weak
    // defenders in range, and a low health rules out strong ones but not weak ones. The rows with
    // health 0.3 and 0.33 bracket the point where a strong defender becomes acceptable again.
    const struct {
        const char* name;
        const char* order;
        double health;
        int x;
        int y;
        bool move;
    } cases[] = {
        {"idle against a strong defender", "", 1.0, 6, 7, true},
        {"holding, a weak defender in range", "HoldPosition", 1.0, 7, 8, true},
        {"holding, a strong defender in range", "HoldPosition", 1.0, 6, 7, false},
        {"holding, out of range", "HoldPosition", 1.0, 10, 8, false},
        {"wounded, a weak defender", "", 0.3, 7, 8, true},
        {"wounded, a strong defender", "", 0.3, 6, 7, false},
        {"barely wounded, a strong defender", "", 0.33, 6, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same attacker serves all rows, so order and health are both set each time and
        // nothing carries over from the row before.
        attacker.setOrderByName(c.order, true);
        attacker.setHealth(c.health);
        const double score = agent.evaluateMove(attacker, at(c.x, c.y));
        EXPECT_EQ(score < 0.0, c.move) << score;
    }
    (void)strong;

    // An undefended enemy city is worth twice an attack on a defender-free
    // tile, and a focused one a quarter more.
    attacker.setOrderByName("", true);
    // The last row left the trooper at 0.33, so full health is restored to keep wounds out of the
    // exact score below.
    attacker.setHealth(1.0);
    Territory& city = *addCity(6, 11, *human).getTerritory();
    // Without this call the city would not be in the focused set and the factor of 1.25 would be
    // missing from the score.
    agent.buildFocusedTargets({&attacker});
    ASSERT_EQ(agent.getFocusedTargets().count(&city), 1u);
    const int distance = attacker.getEstimatedAttackDistance(city);
    ASSERT_GT(distance, 0);
    // The score shrinks toward zero with distance, so nearer cities win. At distance 3 it is -5 /
    // 4 * 1.25 * 2 = -3.125, and at distance 4 it is -2.5.
    EXPECT_DOUBLE_EQ(agent.evaluateMove(attacker, city), -5.0 / (distance + 1.0) * 1.25 * 2.0);
}

// A native creature at home is left alone while its natives rage at the
// player (aggression above 10); a calmer nest is fair game.
TEST_F(AttackAgentTest, RagingNativesAtHomeAreSpared) {
    Player& natives = addNatives();
    natives.getDiplomacy().enterWar(*computer);
    Unit& attacker = addUnit("Trooper", 6, 8, *computer);
    Unit& creature = addUnit("Mindworm", 7, 8, natives);
    // The exemption is for creatures at home, so the case means nothing unless the new unit was
    // given one.
    ASSERT_NE(creature.getHome(), nullptr);
    AttackAgent agent(computer->getAI());
    // The limit is exclusive: 10.0 still allows the attack and 10.5 does not. The values go up and
    // down on one agent, so the score has to follow the current aggression each time.
    const struct {
        double aggression;
        bool attacked;
    } cases[] = {{10.5, false}, {10.0, true}, {-5.0, true}, {40.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aggression);
        // This is the natives' aggression toward the computer player, not the reverse.
        natives.getDiplomacy().setAggression(*computer, c.aggression);
        const double score = agent.evaluateMove(attacker, at(7, 8));
        EXPECT_EQ(score < 0.0, c.attacked) << score;
        // A spared creature scores exactly zero, which is stricter than merely not being negative.
        EXPECT_EQ(score == 0.0, !c.attacked) << score;
    }
}

TEST_F(AttackAgentTest, NativeUnitsStayOnTheirLeashOnePerTarget) {
    Player& natives = addNatives();
    natives.getDiplomacy().initializeAggression();
    enterWar(natives, *human);
    enterWar(natives, *computer);
    // The aggression values are set last, so that neither the initialization nor the declarations
    // of war can replace them.
    natives.getDiplomacy().setAggression(*human, -5.0);
    natives.getDiplomacy().setAggression(*computer, 5.0);
    Unit& worm = addUnit("Stinger", 12, 8, natives);
    Unit& second = addUnit("Stinger", 12, 8, natives);
    ASSERT_EQ(worm.getHome(), &at(12, 8));
    const unsigned int leash = worm.getLeashRange();
    // Human cities inside the leash, one beyond it, a computer trooper close by.
    Territory& near = at(12 + static_cast<int>(leash) - 1, 8);
    // With the Stinger's leash of 2 this is (12, 10), exactly at the limit, while the nearer city
    // stands at (13, 8). The limit itself must still count as inside.
    Territory& edge = at(12, 8 + static_cast<int>(leash));
    // A unit can strike from its weapon's range, so a target may lie that much farther from home
    // than the leash. With a leash of 2 and a range of 1 the reach is 3, which puts the city
    // beyond it at x 8. Without a weapon the range counts as 0.
    const unsigned int reach = leash + (worm.getWeaponType() == nullptr ? 0u : worm.getWeaponType()->getRangeMax());
    Territory& beyond = at(12 - static_cast<int>(reach) - 1, 8);
    for (Territory* t : {&near, &edge, &beyond}) {
        addCity(static_cast<int>(t->getCoordinates().getX()), static_cast<int>(t->getCoordinates().getY()), *human);
    }
    // This tile is close to home and its owner is at war with the natives, so the zero score
    // expected for it below cannot come from distance or peace.
    Territory& computers = at(13, 9);
    addUnit("Trooper", 13, 9, *computer);
    ASSERT_EQ(world->getTileDistance(worm.getHome()->getCoordinates(), edge.getCoordinates()), leash);
    ASSERT_GT(world->getTileDistance(worm.getHome()->getCoordinates(), beyond.getCoordinates()), reach);
    natives.setSightedTerritories();

    AttackAgent agent(natives.getAI());
    EXPECT_LT(agent.evaluateMove(worm, near), 0.0);
    EXPECT_LT(agent.evaluateMove(worm, edge), 0.0);
    EXPECT_EQ(agent.evaluateMove(worm, beyond), 0.0);
    // Not aggressive toward the computer player: left alone.
    EXPECT_EQ(agent.evaluateMove(worm, computers), 0.0);
    // Without a home there is no leash.
    worm.setHome(nullptr);
    EXPECT_LT(agent.evaluateMove(worm, beyond), 0.0);
    // The home is put back so that the leash applies again when process() plans for both
    // creatures.
    worm.setHome(&at(12, 8));

    agent.process();
    // One native unit per target, each on a target within its leash.
    ASSERT_EQ(worm.getOrderName(), Order::ATTACK);
    // Both creatures start on the same tile and would favour the same target, so different targets
    // here show that the second one was turned away from a target already taken.
    ASSERT_EQ(second.getOrderName(), Order::ATTACK);
    EXPECT_NE(worm.getTarget(), second.getTarget());
    for (const Unit* unit : {&worm, &second}) {
        // The city beyond the reach and the computer player's trooper are both ruled out, which
        // leaves exactly two targets for the two creatures.
        EXPECT_TRUE(unit->getTarget() == &near || unit->getTarget() == &edge);
    }
}

} // namespace
