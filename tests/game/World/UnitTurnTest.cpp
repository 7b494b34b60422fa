/*
 * Runs units of a small, purpose-written game world through their turns and fights and checks the
 * state they end in. The fixture writes unit, weapon, feature, building and armour definitions as
 * XML, loads the world and puts its two players at war. A test then places units on tiles and
 * drives them with process() for a turn, or with setTarget() and attack() for a fight. An attack
 * only records its results on the fighters; update() plays the animation out and applies them, so
 * the point at which a test reads a value matters. Tests that depend on chance reseed the global
 * random generator first.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/ArmorType.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/Combat.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Order.h"
#include "game/World/Reward.h"
#include "game/World/RewardType.h"
#include "game/World/Serializer.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/UnitType.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/MoveTesting.h"

namespace {

using tarsune::world::Combat;
using tarsune::world::Event;
using tarsune::world::Order;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;

// The unit's turn and its fights: the moves world with units that heal, skip,
// strike first, splash, dodge, draw fire, reward their killers and convert
// natives, ground that hurts and a building that widens the view.
class UnitTurn : public tarsune::testing::MoveTest {
protected:
    void writeMoreContent() override {
        MoveTest::writeMoreContent();
        // Only Move carries an action. The other orders are declared empty, which is enough for a
        // unit to be given them by name.
        const std::string orders = "<orders><order name=\"Move\"><actions><move/></actions></order>"
                                   "<order name=\"Attack\"/><order name=\"Skip\"/><order name=\"HoldPosition\"/>"
                                   "</orders>";
        // The string called more is pasted into the opening unit tag and must hold XML attributes
        // such as movement and power, while attributes becomes child elements. Every unit made
        // here is a land tank with sight 1, and the tests count on that sight.
        const auto tank = [&orders](const std::string& name, const std::string& more, const std::string& attributes) {
            writeGame("Units/" + name + ".xml",
                      "<unit category=\"Tank\" field=\"Land\" sight=\"1\" upkeep=\"1\" " + more + "><attributes>" +
                          attributes + "</attributes>" + orders + "</unit>");
        };
        const auto attribute = [](const std::string& name) { return "<attribute name=\"" + name + "\"/>"; };
        // The plain unit the others are measured against: no special attribute, three movement
        // points and a power of 1, so that damage of 0.3 costs it 0.3 of its health.
        tank("Walker", "movement=\"3\" power=\"1\"", "");
        tank("Medic", "movement=\"2\" power=\"1\"", attribute("HealArea"));
        tank("Troll", "movement=\"2\" power=\"1\"", attribute("AlwaysHeal"));
        tank("Duelist", "movement=\"2\" power=\"1\"", attribute("FirstStrike"));
        tank("Mortar", "movement=\"2\" power=\"3\"", attribute("SplashAttack"));
        tank("Dancer", "movement=\"2\" power=\"1\"", attribute("Agile"));
        tank("Decoy", "movement=\"2\" power=\"1\"", attribute("Vulnerable"));
        tank("Ranger", "movement=\"2\" power=\"1\"", attribute("ConvertNative"));
        // Weak enough to fall to one armed attack. Its worth of 3 and its technology are what the
        // kill test expects the victor to receive.
        tank("Wisp", "movement=\"1\" power=\"0.11\" experienceWorth=\"3\" technologyReward=\"Optics\"", "");
        // A power of 0.05 is so low that the unit counts as destroyed even at full health, which
        // the test of a destroyed unit coming to rest starts from.
        tank("Husk", "movement=\"1\" power=\"0.05\"", "");
        writeGame("Units/Worm.xml", "<unit category=\"Creature\" field=\"Land\" movement=\"1\" power=\"0.2\" "
                                    "sight=\"1\" upkeep=\"0\"><attributes><attribute name=\"Native\"/></attributes>"
                                    "</unit>");
        writeGame("Units/Gunboat.xml", "<unit category=\"Watercraft\" field=\"Water\" movement=\"3\" power=\"1\" "
                                       "sight=\"1\" upkeep=\"1\"><attributes><attribute name=\"ConvertNative\"/>"
                                       "</attributes></unit>");
        // The only branch names Watercraft, so this is the weapon for the Gunboat; the tanks fight
        // with the Gun.
        writeGame("Weapons/Cannon.xml", "<weapon category=\"Cannon\" rangeMax=\"1\"><branches><branch "
                                        "unitCategory=\"Watercraft\" icon=\"Weapons/Gun\"/></branches></weapon>");
        // The boat that embarking makes carries out its Move order.
        writeGame("Units/Transport.xml", "<unit category=\"Transport\" field=\"Water\" movement=\"4\" power=\"1\" "
                                         "sight=\"1\" upkeep=\"1\" cost=\"10\"><orders><order name=\"Move\"><actions><move/>"
                                         "</actions></order></orders></unit>");
        writeGame("Features/Acid.xml", "<feature type=\"Effect\"><modifiers><modifier><effects><damage add=\"0.3\"/>"
                                       "</effects></modifier></modifiers></feature>");
        // Damage of 5 is far above the power of any unit placed on it, so this ground kills where
        // Acid only wounds.
        writeGame("Features/Pit.xml", "<feature type=\"Effect\"><modifiers><modifier><effects><damage add=\"5\"/>"
                                      "</effects></modifier></modifiers></feature>");
        writeGame("Buildings/Tower.xml", "<building cost=\"10\" upkeep=\"0\"><modifiers><modifier><effects>"
                                         "<sight add=\"2\"/></effects></modifier></modifiers></building>");
        writeGame("Armors/Best.xml", "<armor/>");
        for (const char* name : {"Walker", "Medic", "Troll", "Duelist", "Mortar", "Dancer", "Decoy", "Ranger", "Wisp",
                                 "Husk", "Worm", "Gunboat"}) {
            language->set(std::string("Units/") + name, name);
        }
    }

    void SetUp() override {
        // The order is fixed: the base set-up, then the load of the world from the written
        // content, then the war, which dereferences both players.
        MoveTest::SetUp();
        loadMoveWorld();
        enterWar(*human, *computer);
    }

    // Weapon Gun and armour None. With no armour on the attacker, a test can tip the balance
    // through the defender's armour alone.
    Unit& armed(const std::string& type, int x, int y, Player& owner) {
        return addUnitWith(type, "Gun", "None", x, y, owner);
    }

    // Strikes the target tile and plays every fighter's animation out.
    void fight(Unit& attacker, Territory& target) {
        // An ASSERT that fails in here ends only this helper and not the test that called it.
        attacker.setTarget(&target, true);
        // A copy, taken before the blow: a beaten native changes tile, so the tile's own list may
        // change while the fight is settled, and each original defender still has to be updated.
        const std::vector<Unit*> defenders = target.getUnits();
        ASSERT_TRUE(attacker.attack());
        // The attack has only stored damage, experience and the like; 2000 is long enough for each
        // fighter's animation to end, which is when they take effect.
        attacker.update(2000);
        for (Unit* defender : defenders) {
            defender->update(2000);
        }
    }

    // Keeps the manager's order and skips empty slots. The events still belong to the world, so
    // the pointers must not outlive it.
    std::vector<const Event*> eventsOf(unsigned int type) const {
        std::vector<const Event*> found;
        for (const Event* event : world->getEventManager().getItems()) {
            if (event != nullptr && event->getType() == type) {
                found.push_back(event);
            }
        }
        return found;
    }
};

// A turn's rest is worth 0.1 health, and a plain unit gets it only with its movement untouched and
// its healing flag set. The second case has 2 of 3 points left and stays at 0.5; the last has
// neither condition and still reaches 0.6 through AlwaysHeal.
TEST_F(UnitTurn, TurnProcessingHealsOnlyUnitsThatRested) {
    const struct {
        const char* name;
        const char* type;
        double movement;
        bool canHeal;
        double health;
    } cases[] = {
        {"rested", "Walker", 3.0, true, 0.6},
        {"moved", "Walker", 2.0, true, 0.5},
        {"fought or took damage", "Walker", 3.0, false, 0.5},
        {"heals whatever it did", "Troll", 0.5, false, 0.6},
    };
    int x = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& unit = addUnit(c.type, x, 2, *human);
        // Three columns apart, so that no two cases share a tile or stand next to each other.
        x += 3;
        unit.setHealth(0.5);
        unit.setMovement(c.movement);
        unit.setCanHeal(c.canHeal);
        // Any opponent would do, even the unit itself: the point is that process() clears it.
        unit.setOpponent(&unit);
        unit.process();
        EXPECT_NEAR(unit.getHealth(), c.health, 1e-12);
        // The reset at the end of a turn is the same in every case, whether or not the unit
        // healed.
        EXPECT_DOUBLE_EQ(unit.getMovement(), static_cast<double>(unit.getMovementMax()));
        EXPECT_TRUE(unit.canHeal());
        EXPECT_EQ(unit.getOpponent(), nullptr);
    }
}

TEST_F(UnitTurn, AHealerHealsItsStackOnce) {
    Unit& healer = addUnit("Medic", 4, 4, *human);
    Unit& other = addUnit("Medic", 4, 4, *human);
    Unit& plain = addUnit("Walker", 4, 4, *human);
    Unit& elsewhere = addUnit("Walker", 5, 4, *human);
    for (Unit* unit : {&healer, &other, &plain, &elsewhere}) {
        unit->setHealth(0.5);
    }
    // The argument asks the healer to spread the healing over its tile. With a second healer in
    // the stack, a spread that set off another would show as 0.7 or more instead of 0.6.
    healer.heal(true);
    // The second healer heals once, without spreading it further.
    for (Unit* unit : {&healer, &other, &plain}) {
        EXPECT_NEAR(unit->getHealth(), 0.6, 1e-12);
    }
    EXPECT_DOUBLE_EQ(elsewhere.getHealth(), 0.5);
    // Healing is capped at full health and leaves the old health alone.
    plain.setHealth(0.95);
    // Set twice so that the old health is 0.95 too and a change to it by heal() would show. Adding
    // 0.1 would give 1.05, which is cut to 1.0.
    plain.setHealth(0.95);
    plain.heal(false);
    EXPECT_DOUBLE_EQ(plain.getHealth(), 1.0);
    EXPECT_DOUBLE_EQ(plain.getOldHealth(), 0.95);
}

TEST_F(UnitTurn, GroundThatHurtsDamagesAtTheTurnWithAnEvent) {
    setFeature(3, 3, "Acid");
    setFeature(6, 3, "Pit");
    Unit& hurt = addUnit("Walker", 3, 3, *human);
    Unit& killed = addUnit("Walker", 6, 3, *human);
    // Below the maximum of 3, so a refill would be visible. The unit dies before its turn gets
    // that far and keeps the 1.0.
    killed.setMovement(1.0);
    hurt.process();
    killed.process();

    // Damage 0.3 of power 1 at full health; the damage also kept the unit
    // from healing in this turn.
    EXPECT_NEAR(hurt.getHealth(), 0.7, 1e-12);
    // The flag that the damage cleared is set again by the end of the same turn, so the unit can
    // heal in the next one if it rests.
    EXPECT_TRUE(hurt.canHeal());
    const auto damaged = eventsOf(Event::UnitDamagedByOther);
    ASSERT_EQ(damaged.size(), 1u);
    // The second string names the source of the damage, and the size is asserted first so that
    // reading it cannot run past the end.
    ASSERT_GE(damaged[0]->getStrings().size(), 2u);
    EXPECT_EQ(damaged[0]->getStrings()[1], "GUI/Feature");

    // A unit the ground destroys dies and keeps what it had left.
    EXPECT_TRUE(killed.hasState(Unit::DIE));
    EXPECT_DOUBLE_EQ(killed.getMovement(), 1.0);
    EXPECT_EQ(eventsOf(Event::UnitKilledByOther).size(), 1u);
}

// A trap's damage is a power the unit's health is worn down by, not a share
// of its health: what the owner is told is the share it lost, and the damage
// is put down to the trap, not to the ground.
TEST_F(UnitTurn, ATrapsDamageIsToldAsTheHealthLostAndPutDownToTheTrap) {
    // Plated: twice the trap's base power of one, so it loses less than that.
    Unit& unit = addUnitWith("Marine", "None", "Plate", 3, 3, *human);
    ASSERT_DOUBLE_EQ(unit.getHealth(), 1.0);
    orvek::core::Packet packet;
    // The record is an empty string, the reward type as one byte and the value as a double.
    // deserialize() reads by position, so the cast to a single byte and the order must match what
    // it expects.
    packet << std::string() << static_cast<unsigned char>(tarsune::world::RewardType::UNIT_DAMAGE) << 0.257;
    tarsune::world::Reward trap;
    ASSERT_TRUE(trap.deserialize(packet));
    // The returned reward is what the owner is told. For damage its value is replaced by the
    // health actually lost, while the trap itself still carries 0.257.
    const tarsune::world::Reward told = unit.consumeReward(trap);
    EXPECT_LT(unit.getHealth(), 1.0);
    EXPECT_EQ(told.getType(), static_cast<unsigned int>(tarsune::world::RewardType::UNIT_DAMAGE));
    EXPECT_NEAR(told.getValue(), 1.0 - unit.getHealth(), 1e-12);
    // The check above would also pass if power and loss happened to be equal; this one makes sure
    // that the two figures differ clearly.
    EXPECT_GT(std::abs(told.getValue() - 0.257), 0.01) << "the trap's power told as the health lost";
    const auto damaged = eventsOf(Event::UnitDamagedByOther);
    ASSERT_EQ(damaged.size(), 1u);
    ASSERT_GE(damaged[0]->getStrings().size(), 2u);
    EXPECT_EQ(damaged[0]->getStrings()[1], "GUI/Trap");
    // Any other reward is told as given.
    packet = orvek::core::Packet();
    // Written into a fresh packet, so that nothing of the trap's record comes before it.
    packet << std::string() << static_cast<unsigned char>(tarsune::world::RewardType::CREDITS) << 30.0;
    tarsune::world::Reward credits;
    ASSERT_TRUE(credits.deserialize(packet));
    EXPECT_DOUBLE_EQ(unit.consumeReward(credits).getValue(), 30.0);
}

TEST_F(UnitTurn, SkipLastsUntilTheTurnAndHoldingStays) {
    Unit& skipping = addUnit("Walker", 2, 5, *human);
    Unit& holding = addUnit("Walker", 5, 5, *human);
    skipping.skip();
    holding.holdPosition();
    // Checked before the turn, so that the missing order afterwards is known to be the work of
    // process().
    ASSERT_EQ(skipping.getOrderName(), Order::SKIP);
    skipping.process();
    holding.process();
    EXPECT_EQ(skipping.getOrder(), nullptr);
    EXPECT_EQ(holding.getOrderName(), Order::HOLD_POSITION);
}

TEST_F(UnitTurn, ACarriedUnitNeitherMovesNorHealsNorHoldsUpTheHumans) {
    // Water from the column 0 to the column 10, but for the sailor's
    // one-tile island.
    for (int x = 0; x <= 10; ++x) {
        for (int y = 0; y < 16; ++y) {
            at(x, y).setLand(x == 4 && y == 8);
        }
    }
    // Without leave to travel on water the sailor could not board, and the island offers no way
    // out by land.
    computer->setTravelOnWater(true);
    Unit& sailor = addUnit("Walker", 4, 8, *computer);
    sailor.setOrderByName(Order::MOVE, true);
    sailor.setTarget(&at(11, 8), true);
    // The move reports false although it had an effect: the step off the island puts the sailor
    // aboard a transport, which is fetched from it next.
    EXPECT_FALSE(sailor.move());
    Unit* boat = sailor.getTransport();
    ASSERT_NE(boat, nullptr) << "the sailor stands on " << sailor.getTerritory()->getCoordinatesString()
                             << " with the order \"" << sailor.getOrderName() << "\"";
    // Both animations are played out before the turns begin, so that boat and passenger enter the
    // first one at rest.
    boat->update(500);
    sailor.update(1250);
    // Half health leaves room to heal, so a carried unit that wrongly rested would show 0.6 after
    // one turn.
    sailor.setHealth(0.5);

    // The human's unit has three tiles to go and 3 movement points. It serves to show that orders
    // are still carried out while the other player has a unit at sea.
    Unit& walker = addUnit("Walker", 16, 3, *human);
    walker.setOrderByName(Order::MOVE, true);
    walker.setTarget(&at(16, 6), true);

    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        // process() refills the movement and executeOrders() spends it, so the figures have to be
        // read between the two calls.
        world->getUnitManager().process();
        // The pair's movement is the boat's.
        EXPECT_DOUBLE_EQ(sailor.getMovement(), 0.0);
        EXPECT_DOUBLE_EQ(boat->getMovement(), 4.0);
        EXPECT_DOUBLE_EQ(sailor.getHealth(), 0.5);
        ASSERT_EQ(sailor.getTransport(), boat);
        world->getUnitManager().executeOrders();
        boat->update(1250);
        walker.update(1250);
    }
    // The boat sailed on, and the human's unit was not held back by the
    // computer's carried one.
    EXPECT_NE(boat->getTerritory(), &at(5, 8));
    EXPECT_EQ(walker.getTerritory(), &at(16, 6));
}

// The battle preview's figures are the battle's: a run of seeded battles
// between the same two units destroys the defender as often as the preview's
// victory chance says, and costs each side on average what it shows as that
// side's casualties.
TEST_F(UnitTurn, ThePreviewsOddsAreTheBattles) {
    const struct {
        const char* name;
        const char* attacker;
        const char* defender;
        const char* armor;
    } cases[] = {
        {"an even fight", "Walker", "Walker", "None"},
        {"against a stronger defence", "Walker", "Walker", "Plate"},
        {"striking first against an even defence", "Duelist", "Walker", "None"},
        {"striking first against a weak creature", "Duelist", "Worm", "None"},
    };
    // A fixed seed makes the whole run repeatable, so the tolerances below either hold on every
    // run or on none.
    orvek::core::rng = std::make_unique<orvek::core::Rand>(11);
    int row = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& attacker = armed(c.attacker, 2, row, *human);
        Unit& defender = addUnitWith(c.defender, "None", c.armor, 3, row, *computer);
        row += 3;
        // Taken before the first battle, with both units at the strength that every later battle
        // starts from.
        const Combat::Outcome preview = Combat::getOutcome(attacker, defender);
        const int battles = 4000;
        int won = 0;
        double lost = 0.0;
        double taken = 0.0;
        for (int i = 0; i < battles; ++i) {
            // Each attack costs movement, so it is restored every time; otherwise the attacker
            // would soon be unable to strike.
            attacker.setMovement(2.0);
            attacker.setTarget(defender.getTerritory(), true);
            ASSERT_TRUE(attacker.attack());
            // The damage is still pending, because update() is never called here. A battle is won
            // when the pending damage reaches the defender's health, and the health itself stays
            // as it was.
            won += defender.getHealthDamageTaken() >= defender.getHealth() ? 1 : 0;
            lost += attacker.getHealthDamageTaken() / attacker.getHealth();
            taken += defender.getHealthDamageTaken() / defender.getHealth();
            // Dropping the pending damage and forcing both back to idle makes the battles
            // independent of one another. Damage left over would be carried into the next result.
            for (Unit* fighter : {&attacker, &defender}) {
                fighter->setHealthDamageTaken(0.0);
                fighter->setState(Unit::IDLE, true, false, true);
            }
        }
        // For 4000 battles at even odds the standard error is about 0.008, so 0.03 allows nearly
        // four of them: wide enough for chance, narrow enough to catch a preview that uses another
        // formula.
        EXPECT_NEAR(static_cast<double>(won) / battles, preview.victoryChance, 0.03);
        EXPECT_NEAR(lost / battles, preview.attackerCasualties, 0.03);
        EXPECT_NEAR(taken / battles, preview.defenderCasualties, 0.03);
    }
}

TEST_F(UnitTurn, FightAttributes) {
    orvek::core::rng = std::make_unique<orvek::core::Rand>(3);
    {
        SCOPED_TRACE("first strike against a weaker defender takes no damage");
        Unit& duelist = armed("Duelist", 2, 2, *human);
        addUnit("Worm", 3, 2, *computer);
        // The Worm has a power of 0.2 against the Duelist's 1. The fight is played to its end, so
        // the full health is the settled figure and not one with damage still to come.
        fight(duelist, at(3, 2));
        EXPECT_DOUBLE_EQ(duelist.getHealth(), 1.0);
    }
    {
        SCOPED_TRACE("first strike against a stronger defender is struck back");
        Unit& duelist = armed("Duelist", 2, 5, *human);
        addUnitWith("Walker", "None", "Plate", 3, 5, *computer);
        // The fight is not played out here: the damage struck back is read while it is still
        // pending on the attacker.
        duelist.setTarget(&at(3, 5), true);
        ASSERT_TRUE(duelist.attack());
        EXPECT_GT(duelist.getHealthDamageTaken(), 0.0);
    }
    {
        SCOPED_TRACE("a splash hits the whole stack; the last target's blow stands");
        Unit& mortar = armed("Mortar", 2, 8, *human);
        std::vector<Unit*> stack;
        for (int i = 0; i < 3; ++i) {
            stack.push_back(&addUnit("Walker", 3, 8, *computer));
        }
        mortar.setTarget(&at(3, 8), true);
        ASSERT_TRUE(mortar.attack());
        for (Unit* target : stack) {
            EXPECT_GT(target->getHealthDamageTaken(), 0.0);
            EXPECT_TRUE(target->hasState(Unit::FIGHT));
        }
        // The blows struck back are not added up: each target's overwrites the one before, so the
        // attacker takes what the last in the stack dealt. The random strengths differ from target
        // to target, which is why the first one's figure must not match.
        EXPECT_DOUBLE_EQ(mortar.getHealthDamageTaken(), stack.back()->getDamageDealt());
        EXPECT_NE(mortar.getHealthDamageTaken(), stack.front()->getDamageDealt());
    }
    {
        SCOPED_TRACE("an agile attacker spends one point");
        Unit& dancer = armed("Dancer", 2, 11, *human);
        addUnit("Walker", 3, 11, *computer);
        // One and a half points tell the costs apart: spending exactly one leaves 0.5, spending
        // all would leave nothing.
        dancer.setMovement(1.5);
        dancer.setTarget(&at(3, 11), true);
        ASSERT_TRUE(dancer.attack());
        EXPECT_DOUBLE_EQ(dancer.getMovement(), 0.5);
    }
    {
        SCOPED_TRACE("a vulnerable defender costs no movement");
        Unit& walker = armed("Walker", 12, 2, *human);
        addUnit("Decoy", 13, 2, *computer);
        walker.setTarget(&at(13, 2), true);
        ASSERT_TRUE(walker.attack());
        // The full 3 points of a Walker, so the attack itself was free.
        EXPECT_DOUBLE_EQ(walker.getMovement(), 3.0);
    }
}

TEST_F(UnitTurn, AStrikeWithoutRetaliationScalesWithTheDefendersHealth) {
    Unit& sniper = armed("Sniper", 12, 11, *human);
    Unit& target = addUnitWith("Walker", "None", "Plate", 13, 11, *computer);
    target.setHealth(0.5);
    // Both powers are read after the target's health was halved and before the strike, so they are
    // the figures the fight works with.
    const double attacking = sniper.getAttackingPower(&target);
    const double defending = target.getDefendingPower(&sniper, nullptr);
    orvek::core::rng = std::make_unique<orvek::core::Rand>(11);
    // A second generator with the same seed foretells the attacker's roll. This holds only as long
    // as that roll is the first number the attack draws; a draw added before it would shift the
    // sequence and fail the test.
    orvek::core::Rand twin(11);
    const double strength = twin._get(Combat::RANDOM_MIN, Combat::RANDOM_MAX) * attacking;
    sniper.setTarget(&at(13, 11), true);
    ASSERT_TRUE(sniper.attack());
    // The strike counts the defender's health once more: 0.5 x (0.5 x t) / d.
    EXPECT_NEAR(target.getHealthDamageTaken(), 0.5 * (0.5 * strength) / defending, 1e-12);
    // Less than the 0.5 health left, so the target survives. It did not strike back and is
    // therefore in the Endure state, not in Fight.
    EXPECT_LT(target.getHealthDamageTaken(), 0.5);
    EXPECT_DOUBLE_EQ(sniper.getHealthDamageTaken(), 0.0);
    EXPECT_TRUE(target.hasState(Unit::ENDURE));
}

TEST_F(UnitTurn, AKillEarnsExperienceAndTheTechnologyReward) {
    Unit& walker = armed("Walker", 12, 8, *human);
    Unit& wisp = addUnit("Wisp", 13, 8, *computer);
    tarsune::world::Technology& optics = world->getTechnologyManager().get("Optics");
    // Makes sure that the technology is not known beforehand, or finding it afterwards would prove
    // nothing.
    ASSERT_EQ(human->getTechnologies().count(&optics), 0u);
    walker.setTarget(&at(13, 8), true);
    ASSERT_TRUE(walker.attack());
    // Gain 1 times the victim's worth 3, added when the fight ends.
    EXPECT_DOUBLE_EQ(walker.getExperienceGained(), 3.0);
    EXPECT_DOUBLE_EQ(walker.getExperience(), 0.0);
    // Unlike the experience, the technology is granted within the attack itself, before any
    // animation has run.
    EXPECT_EQ(human->getTechnologies().count(&optics), 1u);
    walker.update(2000);
    wisp.update(2000);
    EXPECT_DOUBLE_EQ(walker.getExperience(), 3.0);
    EXPECT_TRUE(wisp.hasState(Unit::DIE));
}

TEST_F(UnitTurn, ABeatenNativeJoinsItsConquerorOnGroundItMayEnter) {
    auto* aliens = new Player(*world, "", "Aliens");
    world->getPlayerManager().add(aliens);
    enterWar(*human, *aliens);
    // A turn number that stands out, so that the conversion turn recorded on the unit can be told
    // from a default.
    world->getParameters().setTurn(5);
    const struct {
        const char* name;
        const char* attacker;
        const char* weapon;
        int y;
        bool water;
    } cases[] = {
        {"from land onto the conqueror's tile", "Ranger", "Gun", 2, false},
        {"from the water onto a land neighbour", "Gunboat", "Cannon", 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ground is set before the conqueror is placed, since a Gunboat belongs on water and a
        // Ranger on land.
        at(11, c.y).setLand(!c.water);
        Unit& conqueror = addUnitWith(c.attacker, c.weapon, "None", 11, c.y, *human);
        Unit& worm = addUnit("Worm", 10, c.y, *aliens);
        fight(conqueror, at(10, c.y));
        EXPECT_EQ(worm.getPlayer(), human);
        // A converted native starts its new service nearly dead, at 0.1 health, whatever the blow
        // would have left it.
        EXPECT_DOUBLE_EQ(worm.getHealth(), 0.1);
        EXPECT_EQ(worm.getConversionTurn(), 5u);
        EXPECT_TRUE(worm.hasState(Unit::MOVE));
        ASSERT_NE(worm.getTerritory(), nullptr);
        EXPECT_TRUE(worm.getTerritory()->isLand());
        // One comparison covers both cases: on land the native joins the conqueror's tile, and
        // from the water it must not, because it cannot enter there. In either case it leaves the
        // tile it was beaten on.
        EXPECT_EQ(worm.getTerritory() == conqueror.getTerritory(), !c.water);
        EXPECT_NE(worm.getTerritory(), &at(10, c.y));
    }
}

TEST_F(UnitTurn, ANewUnitRefreshesItsOwnersSightAndWearsTheBestArmour) {
    Unit& stranger = addUnit("Walker", 20, 4, *computer);
    Unit& scout = addUnit("Walker", 20, 3, *human);
    // Placing the scout did not refresh what its owner sees, so the sight found later must come
    // from adding the new unit.
    ASSERT_FALSE(human->hasSightedTerritory(at(20, 3)));
    // The armour Best stands for whatever the owner's best is. The new unit must not keep it but
    // wear the real armour that getBestArmor() picks for its design.
    const tarsune::world::UnitSpec best(*world, world->getUnitTypeManager().get("Walker"),
                                        world->getWeaponTypeManager().get("None"),
                                        world->getDeviceTypeManager().get("None"),
                                        world->getArmorTypeManager().get("Best"));
    // A new unit far away: the owner's sight and contacts are rebuilt from
    // the units in the table, the scout's among them.
    auto* unit = new Unit(*world, best, at(2, 12), *human);
    world->getUnitManager().add(unit);
    EXPECT_TRUE(human->hasSightedTerritory(*scout.getTerritory()));
    EXPECT_TRUE(human->hasSightedTerritory(*stranger.getTerritory()));
    const std::vector<unsigned int> contacts = human->getContactsByID();
    EXPECT_NE(std::find(contacts.begin(), contacts.end(), computer->getID()), contacts.end());
    EXPECT_NE(unit->getArmorType()->getName(), tarsune::world::ArmorType::BEST);
    EXPECT_EQ(unit->getArmorType(), human->getBestArmor(unit->getSpec()));
    EXPECT_DOUBLE_EQ(unit->getMovement(), 3.0);
}

TEST_F(UnitTurn, TheSightUnderACityCountsItsBuildings) {
    tarsune::world::City& city = addCity(6, 6, *human);
    Unit& unit = addUnit("Walker", 6, 6, *human);
    ASSERT_EQ(unit.getSight(), 1u);
    city.addBuilding(world->getBuildingTypeManager().get("Tower"));
    city.refreshBuildingModifiers();
    // The unit's own sight of 1 plus the Tower's 2, counted once the city's modifiers have been
    // refreshed.
    EXPECT_EQ(unit.getSight(), 3u);
}

TEST_F(UnitTurn, ADestroyedUnitThatComesToRestDies) {
    Unit& husk = addUnit("Husk", 2, 14, *human);
    ASSERT_TRUE(husk.isDestroyed());
    husk.setState(Unit::MOVE, true, false, false);
    log.clear();
    // Registered only now and with an emptied log, so that the count covers the update alone and
    // not the change to Move before it.
    world->addReceiver(&log);
    husk.update(1250);
    EXPECT_TRUE(husk.hasState(Unit::DIE));
    // Idle, then Die at once, then the end of the move.
    EXPECT_EQ(log.count(WorldMessage::UNIT_CHANGED), 3u);
    world->removeReceiver(&log);

    // A record naming a persistent state for it does the same; one naming
    // Disappear is kept.
    Unit& other = addUnit("Husk", 5, 14, *human);
    const struct {
        unsigned char state;
        unsigned int expected;
    } records[] = {{Unit::IDLE, Unit::DIE}, {Unit::DISAPPEAR, Unit::DISAPPEAR}};
    for (const auto& r : records) {
        // Back to Move each time, because the first record leaves the unit dying and the second
        // must not start from there.
        other.setState(Unit::MOVE, true, false, false);
        orvek::core::Packet packet;
        // In the links pass the record begins with the state as a single byte, which is all this
        // packet holds.
        packet << r.state;
        other.deserialize(packet, tarsune::world::Serializer::Pass::LINKS);
        EXPECT_EQ(other.getState(), r.expected) << static_cast<int>(r.state);
    }
}

TEST_F(UnitTurn, ACarriedUnitThatDiesTakesItsTransportAlong) {
    addCity(8, 12, *human);
    Unit& boat = addUnit("Transport", 8, 12, *human);
    Unit& rider = addUnit("Walker", 8, 12, *human);
    boat.setFreight(&rider);
    // Health and experience are set to figures the rider does not have, so finding them on the
    // rider shows that they came from the boat.
    boat.setHealth(0.6);
    boat.setExperience(4.0);
    const double credits = human->getCredits();
    // Both figures are noted while the boat is still in service, as the death below disposes of it
    // and pays its sell value to the owner.
    const double sellValue = boat.getSellValue(false);
    ASSERT_GT(sellValue, 0.0);
    // The rider is told to die but ends up in Remove, off the map and detached from its boat,
    // which is left to disappear.
    rider.setState(Unit::DIE, true, false, false);
    EXPECT_TRUE(rider.hasState(Unit::REMOVE));
    EXPECT_EQ(rider.getTransport(), nullptr);
    EXPECT_EQ(rider.getTerritory(), nullptr);
    EXPECT_DOUBLE_EQ(rider.getHealth(), 0.6);
    EXPECT_DOUBLE_EQ(rider.getExperience(), 4.0);
    EXPECT_TRUE(boat.hasState(Unit::DISAPPEAR));
    EXPECT_EQ(boat.getFreight(), nullptr);
    EXPECT_DOUBLE_EQ(human->getCredits(), credits + sellValue);
}

TEST_F(UnitTurn, ARecordPassesItsOrderToTheTransport) {
    Unit& boat = addUnit("Transport", 8, 1, *human);
    Unit& rider = addUnit("Walker", 8, 1, *human);
    boat.setFreight(&rider);
    rider.setOrderByName(Order::MOVE, false);
    orvek::core::Packet packet;
    // The rider's own record is written and read back unchanged, so the only thing that can give
    // the boat an order is the reading.
    rider.serialize(packet, tarsune::world::Serializer::Pass::VALUES);
    ASSERT_EQ(boat.getOrder(), nullptr);
    rider.deserialize(packet, tarsune::world::Serializer::Pass::VALUES);
    EXPECT_EQ(boat.getOrderName(), Order::MOVE);
}

TEST_F(UnitTurn, ListOrdersFallBackToTheUnitsOwnOrder) {
    Unit& a = addUnit("Walker", 1, 14, *human);
    Unit& b = addUnit("Walker", 1, 14, *human);
    a.setName("A");
    b.setName("B");
    const struct {
        const char* name;
        // Each ordering is a type of its own. Lambdas that capture nothing convert to one plain
        // function pointer, which lets them share a table.
        bool (*less)(const Unit*, const Unit*);
    } predicates[] = {
        {"design", [](const Unit* x, const Unit* y) { return Unit::LessByDesign()(x, y); }},
        {"class", [](const Unit* x, const Unit* y) { return Unit::LessByClass()(x, y); }},
        {"weapon", [](const Unit* x, const Unit* y) { return Unit::LessByWeapon()(x, y); }},
        {"device", [](const Unit* x, const Unit* y) { return Unit::LessByDevice()(x, y); }},
        {"health", [](const Unit* x, const Unit* y) { return Unit::LessByHealth()(x, y); }},
        {"movement", [](const Unit* x, const Unit* y) { return Unit::LessByMovement()(x, y); }},
        {"upkeep", [](const Unit* x, const Unit* y) { return Unit::LessByUpkeep()(x, y); }},
        {"power", [](const Unit* x, const Unit* y) { return Unit::LessByPower()(x, y); }},
        {"sight", [](const Unit* x, const Unit* y) { return Unit::LessBySight()(x, y); }},
        {"order", [](const Unit* x, const Unit* y) { return Unit::LessByOrder()(x, y); }},
    };
    // Equal keys: by name.
    for (const auto& p : predicates) {
        // The three checks together ask for a strict order: A before B, not the reverse, and no
        // unit before itself. Sorting with a predicate that breaks this is undefined behaviour.
        EXPECT_TRUE(p.less(&a, &b)) << p.name;
        EXPECT_FALSE(p.less(&b, &a)) << p.name;
        EXPECT_FALSE(p.less(&a, &a)) << p.name;
    }
    // The key wins over the name.
    b.setHealth(0.5);
    // B would come second by name, so its coming first shows that the lower health decides.
    EXPECT_TRUE(Unit::LessByHealth()(&b, &a));
    b.setMovement(1.0);
    EXPECT_TRUE(Unit::LessByMovement()(&b, &a));
    // No power is set here: it falls with the health lowered above.
    EXPECT_TRUE(Unit::LessByPower()(&b, &a));
    b.setOrderByName(Order::HOLD_POSITION, false);
    a.setOrderByName(Order::SKIP, false);
    // Holding position sorts ahead of skipping, again against the order of the names.
    EXPECT_TRUE(Unit::LessByOrder()(&b, &a));
    EXPECT_TRUE(a.belongsToController());
    EXPECT_EQ(a.getDefaultName(), a.getSpec().getDisplayName());
}

} // namespace
