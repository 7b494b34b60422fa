// The natives' rest on the game's own data set at the normal native
// aggression, whose lobby text promises raids after some thirty turns: a
// player who fights a creature beside its city does not wake the raids
// before then, and the creature still fights back where it stands, though
// never at a unit inside the player's borders; a guard holds its city
// against a raid; a report of the creatures' own warns before their raids
// begin.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/World/AI/AI.h"
#include "game/World/AI/AttackAgent.h"
#include "game/World/City.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "game/World/Order.h"
#include "tests/game/World/GameTesting.h"
#include "tests/support/TurnPlaying.h"

namespace {

using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;

class NativeRestTest : public tarsune::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        world = makeGame(true, 0, 1);
        world->getParameters().setAlienAggression(NORMAL);
        world->create(1357u);
        ada = &world->getPlayerManager().get(0);
        for (Player* player : world->getPlayerManager().getItems()) {
            if (player != nullptr && player->isNative() && player->getFaction() != nullptr &&
                player->getFaction()->hasAttackTargetsOnLand() && creatureOf(*player) != nullptr) {
                natives = player;
                break;
            }
        }
        ASSERT_NE(natives, nullptr);
    }

    // One of the native player's creatures.
    Unit* creatureOf(const Player& owner) const {
        for (Unit* unit : world->getUnitManager().getItems()) {
            if (unit != nullptr && unit->getPlayer() == &owner && !unit->isDestroyed()) {
                return unit;
            }
        }
        return nullptr;
    }

    // A land neighbour of the territory without a city or units.
    static Territory* freeNeighbour(const Territory& territory) {
        for (Territory* each : territory.getNeighbors()) {
            if (each->isLand() && each->getCity() == nullptr && each->getUnits().empty()) {
                return each;
            }
        }
        return nullptr;
    }

    static constexpr unsigned int NORMAL = 2;
    std::unique_ptr<tarsune::world::World> world;
    Player* ada = nullptr;
    Player* natives = nullptr;
};

TEST_F(NativeRestTest, ACreatureHitBesideACityKeepsItsRestAndFightsBackWhereItStands) {
    City* city = foundCity(*world, *ada);
    ASSERT_NE(city, nullptr);
    Territory* beside = freeNeighbour(*city->getTerritory());
    ASSERT_NE(beside, nullptr);
    Unit* model = creatureOf(*natives);
    auto* creature = new Unit(*world, model->getSpec(), *beside, *natives);
    world->getUnitManager().add(creature);
    ASSERT_EQ(creature->getHome(), beside);
    tarsune::world::Diplomacy& diplomacy = natives->getDiplomacy();
    world->getParameters().setTurn(5);
    const double rest = diplomacy.getAggression(*ada);
    const double promised = diplomacy.getPromisedRest(*ada);
    ASSERT_GT(promised, 20.0);
    ASSERT_GE(rest, promised);
    // Far more hits than the rest has turns.
    for (int hit = 0; hit < 60 && !creature->isDestroyed(); ++hit) {
        creature->setHealth(1.0);
        creature->sufferHealthDamage(0.01, "Test", "", ada, false);
    }
    EXPECT_GE(diplomacy.getAggression(*ada), promised);
    EXPECT_FALSE(diplomacy.hasAggressionAgainst(*ada));
    // The hits unleashed it; it still leaves the city alone.
    EXPECT_EQ(creature->getHome(), nullptr);
    tarsune::world::ai::AttackAgent agent(natives->getAI());
    EXPECT_EQ(agent.evaluateMove(*creature, *city->getTerritory()), 0.0);
    // A unit of the player in its range: inside the player's borders it is
    // left alone; out of them, the creature fights it.
    const tarsune::world::UnitSpec& settler = *world->getUnitSpecManager().get("Settler", "None", "None", "None");
    // A tile in its range inside the city's borders.
    Territory* inside = nullptr;
    for (Territory* each : beside->getNeighbors()) {
        if (each->isLand() && each->getCity() == nullptr && each->getUnits().empty() &&
            creature->isInAttackRange(*each)) {
            inside = each;
            break;
        }
    }
    ASSERT_NE(inside, nullptr);
    inside->setControllingCity(city);
    ASSERT_EQ(inside->getControllingPlayer(), ada);
    world->getUnitManager().add(new Unit(*world, settler, *inside, *ada));
    EXPECT_EQ(agent.evaluateMove(*creature, *inside), 0.0);
    // The same creature beyond the borders.
    Territory* far = nullptr;
    Territory* open = nullptr;
    for (Territory* each : world->getTerritoryManager().getItems()) {
        if (each == nullptr || !each->isLand() || each->getControllingPlayer() != nullptr || !each->getUnits().empty()) {
            continue;
        }
        for (Territory* next : each->getNeighbors()) {
            if (next->isLand() && next->getControllingPlayer() == nullptr && next->getUnits().empty() &&
                next->getCity() == nullptr) {
                far = each;
                open = next;
                break;
            }
        }
        if (far != nullptr) {
            break;
        }
    }
    ASSERT_NE(open, nullptr);
    auto* roaming = new Unit(*world, model->getSpec(), *far, *natives);
    world->getUnitManager().add(roaming);
    roaming->setHome(nullptr);
    ASSERT_TRUE(roaming->isInAttackRange(*open));
    world->getUnitManager().add(new Unit(*world, settler, *open, *ada));
    EXPECT_LT(agent.evaluateMove(*roaming, *open), 0.0);

    // Once the promised rest is over, the hits shorten the rest again.
    world->getParameters().setTurn(200);
    ASSERT_EQ(diplomacy.getPromisedRest(*ada), 0.0);
    diplomacy.setAggression(*ada, 10.0);
    creature->setHealth(1.0);
    creature->sufferHealthDamage(0.01, "Test", "", ada, false);
    EXPECT_LT(diplomacy.getAggression(*ada), 10.0);
}

// Attacks on a resting creature keep the rest promised: two strikes by the
// player's units leave the counter where it was.
TEST_F(NativeRestTest, AttacksOnACreatureKeepThePromisedRest) {
    City* city = foundCity(*world, *ada);
    ASSERT_NE(city, nullptr);
    Territory* beside = freeNeighbour(*city->getTerritory());
    ASSERT_NE(beside, nullptr);
    Unit* model = creatureOf(*natives);
    auto* creature = new Unit(*world, model->getSpec(), *beside, *natives);
    world->getUnitManager().add(creature);
    tarsune::world::Diplomacy& diplomacy = natives->getDiplomacy();
    world->getParameters().setTurn(5);
    const double promised = diplomacy.getPromisedRest(*ada);
    ASSERT_GT(promised, 20.0);
    diplomacy.setAggression(*ada, promised);
    const tarsune::world::UnitSpec& rifle = *world->getUnitSpecManager().get("Trooper0", "Rifle", "None", "None");
    for (int strike = 0; strike < 2; ++strike) {
        SCOPED_TRACE(strike);
        creature->setHealth(1.0);
        auto* attacker = new Unit(*world, rifle, *city->getTerritory(), *ada);
        world->getUnitManager().add(attacker);
        attacker->setOrderByName(tarsune::world::Order::ATTACK, true);
        attacker->setTarget(beside, true);
        ASSERT_TRUE(attacker->attack());
        testsupport::settle(*world);
    }
    EXPECT_GE(diplomacy.getAggression(*ada), promised);
}

// A guard holds its city's walls against a raid: a Stone Giant, the
// strongest raider of the first turns, strikes a rifle squad in a city and
// the squad stands, and the city with it.
TEST_F(NativeRestTest, AGuardInItsCityHoldsAgainstARaidingGiant) {
    City* city = foundCity(*world, *ada);
    ASSERT_NE(city, nullptr);
    Territory* beside = freeNeighbour(*city->getTerritory());
    ASSERT_NE(beside, nullptr);
    natives->getDiplomacy().setAggression(*ada, -10.0);
    auto* guard = new Unit(*world, *world->getUnitSpecManager().get("Trooper0", "Rifle", "None", "None"),
                           *city->getTerritory(), *ada);
    world->getUnitManager().add(guard);
    for (int raid = 0; raid < 8; ++raid) {
        SCOPED_TRACE(raid);
        guard->setHealth(1.0);
        auto* giant = new Unit(*world, *world->getUnitSpecManager().get("Giant", "Giant", "None", "None"), *beside,
                               *natives);
        world->getUnitManager().add(giant);
        giant->setOrderByName(tarsune::world::Order::ATTACK, true);
        giant->setTarget(city->getTerritory(), true);
        ASSERT_TRUE(city->getTerritory()->hasEnemy(*natives));
        ASSERT_TRUE(giant->canAttack());
        ASSERT_TRUE(giant->canMove()) << giant->getMovement();
        ASSERT_TRUE(giant->attack());
        testsupport::settle(*world);
        ASSERT_FALSE(guard->isDestroyed()) << "the guard fell";
        ASSERT_EQ(city->getTerritory()->getCity(), city);
        if (!giant->isDestroyed()) {
            giant->kill();
            testsupport::settle(*world);
        }
    }
}

// The walls hold against the natives' own creatures, not against a creature a
// faction converted: the converted Giant keeps its class, but it strikes a
// rival's guarded city as that faction's unit, at the squad's power in the open.
TEST_F(NativeRestTest, TheGuardsBonusHoldsAgainstTheNativesOwnCreaturesOnly) {
    auto game = makeGame(true, 1, 1);
    game->getParameters().setAlienAggression(NORMAL);
    game->create(1357u);
    Player& owner = game->getPlayerManager().get(0);
    Player& rival = game->getPlayerManager().get(1);
    Player* raiders = nullptr;
    for (Player* player : game->getPlayerManager().getItems()) {
        if (player != nullptr && player->isNative() && player->getFaction() != nullptr &&
            player->getFaction()->hasAttackTargetsOnLand()) {
            raiders = player;
            break;
        }
    }
    ASSERT_NE(raiders, nullptr);
    ASSERT_FALSE(rival.isNative());
    City* city = foundCity(*game, owner);
    ASSERT_NE(city, nullptr);
    Territory* beside = freeNeighbour(*city->getTerritory());
    ASSERT_NE(beside, nullptr);
    const tarsune::world::UnitSpec& rifle = *game->getUnitSpecManager().get("Trooper0", "Rifle", "None", "None");
    auto* guard = new Unit(*game, rifle, *city->getTerritory(), owner);
    game->getUnitManager().add(guard);
    auto* inTheOpen = new Unit(*game, rifle, *beside, owner);
    game->getUnitManager().add(inTheOpen);
    Territory* far = nullptr;
    for (Territory* each : beside->getNeighbors()) {
        if (each != city->getTerritory() && each->isLand() && each->getCity() == nullptr && each->getUnits().empty()) {
            far = each;
            break;
        }
    }
    ASSERT_NE(far, nullptr);
    auto* giant = new Unit(*game, *game->getUnitSpecManager().get("Giant", "Giant", "None", "None"), *far, *raiders);
    game->getUnitManager().add(giant);
    ASSERT_TRUE(giant->hasAttribute("Native"));

    const double walls = guard->getDefendingPower(giant, nullptr);
    const double open = inTheOpen->getDefendingPower(giant, nullptr);
    EXPECT_GE(walls, 4.0 * open) << "the natives' own Giant against the walls";

    giant->setPlayer(&rival);
    ASSERT_TRUE(giant->hasAttribute("Native")) << "the converted Giant keeps its class";
    const double converted = guard->getDefendingPower(giant, nullptr);
    EXPECT_LT(converted, 1.5 * inTheOpen->getDefendingPower(giant, nullptr))
        << "a converted Giant against the walls: " << converted << ", against the natives' own " << walls;
    giant->setPlayer(raiders);
}

TEST_F(NativeRestTest, TheCreaturesWarnThePlayerBeforeTheirRaidsBegin) {
    // Three turns of rest left toward the player.
    natives->getDiplomacy().setAggression(*ada, 3.5);
    const std::size_t before = world->getEventManager().getItems().size();
    ada->process();
    const std::string caption = "Reports/" + natives->getFaction()->getName() + "Stir";
    unsigned int warnings = 0;
    const auto& events = world->getEventManager().getItems();
    for (std::size_t n = before; n < events.size(); ++n) {
        const tarsune::world::Event* event = events[n];
        if (event != nullptr && event->getType() == tarsune::world::Event::FlavorAlienAggressionImminent &&
            event->getReceiver() == static_cast<int>(ada->getID())) {
            ASSERT_EQ(event->getStrings().size(), 2u);
            EXPECT_EQ(event->getStrings()[1], caption);
            ++warnings;
        }
    }
    EXPECT_EQ(warnings, 1u);
}

} // namespace
