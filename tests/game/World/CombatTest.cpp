/*
 * Checks the combat formulas against fixed numbers, then checks the outcomes computed for placed
 * units and strikes against those same formulas. The plain tests pass powers straight into
 * Combat's static functions, where victory chances and expected casualties are taken over a random
 * factor between 0.75 and 1.25. The fixture tests write small content files, load a world from
 * them, place units along one row of tiles and compare each outcome with the formulas fed from the
 * units' own powers. Content has to be written before the world loads, and the players have to
 * exist before units are made for them.
 */
#include "game/World/Combat.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using tarsune::world::Combat;

// The fields follow the argument order of getVictoryChance, so a row reads like a call: attacking
// power, the defender's own power, its defending power and the cap. In the notes of the table, h
// is power x attacking / defending, the power removed at factor 1, and t is the defender's power.
struct VictoryCase {
    const char* name;
    double attacking;
    double power;
    double defending;
    bool capped;
    double chance;
};

TEST(Combat, VictoryChanceTable) {
    const VictoryCase cases[] = {
        // h = 8 x 12 / 10 = 9.6; the defender falls below 0.1 left:
        // (12 - 7.9) / 4.8.
        {"worked example", 12.0, 8.0, 10.0, false, (12.0 - 7.9) / 4.8},
        // h equals the defender's power: (12.5 - 9.9) / 5.
        {"even powers", 10.0, 10.0, 10.0, false, 0.52},
        {"capped even powers", 10.0, 10.0, 10.0, true, 0.52},
        // Even against a defender of power 1, 0.1 of it is 0.9 to remove:
        // (1.25 - 0.9) / 0.5.
        {"even powers, defender of power 1", 1.0, 1.0, 1.0, false, 0.7},
        // Capped, h never exceeds t, so the chance stays at 0.52 at most.
        {"capped strong attack", 40.0, 10.0, 10.0, true, 0.52},
        {"exactly 1/0.75 stronger", 40.0, 7.0, 30.0, false, 1.0},
        {"far stronger", 100.0, 7.0, 10.0, false, 1.0},
        // h = 5.6: only the highest factors leave less than 0.1 of 7.
        {"0.8 as strong", 8.0, 7.0, 10.0, false, 0.1 / 2.8},
        {"a defender already below the destroyed power falls to any attack", 0.0, 0.05, 10.0, false, 1.0},
        {"far weaker", 1.0, 7.0, 10.0, false, 0.0},
        {"defender without power", 5.0, 0.0, 10.0, false, 1.0},
        {"defender without defending power", 5.0, 8.0, 0.0, false, 1.0},
        {"defender with neither", 5.0, 0.0, 0.0, true, 1.0},
        {"attack without power", 0.0, 8.0, 10.0, false, 0.0},
        {"attack without power, capped", 0.0, 8.0, 10.0, true, 0.0},
        {"attack and defender without power", 0.0, 0.0, 10.0, false, 1.0},
    };
    for (const VictoryCase& c : cases) {
        // Puts the row's name into a failure message, since all rows fail at the same source line.
        SCOPED_TRACE(c.name);
        const double chance = Combat::getVictoryChance(c.attacking, c.power, c.defending, c.capped);
        // The rows with zeros would divide 0 by 0 in the bare formula, for example 0 x 5 / 0 for a
        // defender with neither power. They must give a definite 0 or 1 instead.
        EXPECT_FALSE(std::isnan(chance));
        EXPECT_NEAR(chance, c.chance, 1e-12);
    }
}

TEST(Combat, WorkedExampleFormulas) {
    // Attacker power 9, attacking power 12, defender power 8, defending power 10.
    EXPECT_NEAR(Combat::getVictoryChance(12.0, 8.0, 10.0, false), 0.854166666667, 1e-9);
    // Efficiency is the defender's power destroyed per point of the attacker's own power: h = 8 x
    // 12 / 10 = 9.6, divided by 9. The idle power 9 is the divisor, not the attacking power 12.
    EXPECT_NEAR(Combat::getEfficiency(9.0, 12.0, 8.0, 10.0, false), 9.6 / 9.0, 1e-12);
    // The side's own power comes first and the opposing power second. The loss is opposing / own,
    // held at 1, so swapping the arguments gives 12 / 10 and therefore 1.0 on the next line.
    EXPECT_DOUBLE_EQ(Combat::getCasualties(12.0, 10.0), 10.0 / 12.0);
    EXPECT_DOUBLE_EQ(Combat::getCasualties(10.0, 12.0), 1.0);
    // A share is the side's power over the sum of both, so the two shares of one fight add up to
    // 1.
    EXPECT_DOUBLE_EQ(Combat::getPowerShare(12.0, 10.0), 12.0 / 22.0);
    EXPECT_DOUBLE_EQ(Combat::getPowerShare(10.0, 12.0), 10.0 / 22.0);
}

// The value holds a finished result, not the arguments, so that one table can cover functions with
// different signatures.
struct FormulaCase {
    const char* name;
    double value;
    double expected;
};

TEST(Combat, FormulaTable) {
    // The formula calls run here, while the array is built, before the loop names a row. The
    // expected log(5/3) is the mean of 10 / (20 f) over the factors: 0.5 x ln(1.25 / 0.75) / 0.5,
    // about 0.511.
    const FormulaCase cases[] = {
        {"damage of a weak hit", Combat::getDamage(0.8, 10.0, 5.0, true), 0.4},
        {"damage of a hit stronger than the unit is the health left", Combat::getDamage(0.3, 10.0, 50.0, true), 0.3},
        {"uncapped damage passes the health", Combat::getDamage(0.3, 10.0, 50.0, false), 1.5},
        {"damage to a unit without power", Combat::getDamage(0.6, 0.0, 5.0, true), 0.6},
        {"damage of a hit without power", Combat::getDamage(0.6, 0.0, 0.0, true), 0.0},
        {"casualties below one", Combat::getCasualties(10.0, 4.0), 0.4},
        {"casualties of a side without power", Combat::getCasualties(0.0, 4.0), 1.0},
        {"casualties without either power", Combat::getCasualties(0.0, 0.0), 0.0},
        // The casualties expected over the factors drawn.
        {"striking first with at least the defence at every factor loses nothing",
         Combat::getAttackerCasualties(10.0, 10.0, 7.5, true), 0.0},
        {"striking first against an even defence is struck back below the mean factor",
         Combat::getAttackerCasualties(10.0, 10.0, 10.0, true), 0.5},
        {"striking first against a stronger defence at every factor loses all",
         Combat::getAttackerCasualties(10.0, 8.0, 10.0, true), 1.0},
        {"an attacker twice the defence loses d / (f x) on average", Combat::getAttackerCasualties(10.0, 20.0, 10.0, false),
         std::log(5.0 / 3.0)},
        {"an attacker left below the destroyed power is lost whole", Combat::getAttackerCasualties(1.0, 1.0, 1.2, false),
         1.0},
        {"an attack without power loses all", Combat::getAttackerCasualties(10.0, 0.0, 10.0, false), 1.0},
        {"a defender half the attack loses f x / d on average", Combat::getDefenderCasualties(10.0, 5.0, 10.0), 0.5},
        {"a defender that cannot keep the destroyed power is lost whole", Combat::getDefenderCasualties(1.0, 10.0, 5.0),
         1.0},
        {"a defender without defending power is lost whole", Combat::getDefenderCasualties(10.0, 1.0, 0.0), 1.0},
        {"an attack without power costs the defender nothing", Combat::getDefenderCasualties(10.0, 0.0, 10.0), 0.0},
        {"capped efficiency destroys at most the target", Combat::getEfficiency(5.0, 30.0, 10.0, 10.0, true), 2.0},
        {"uncapped efficiency", Combat::getEfficiency(5.0, 30.0, 10.0, 10.0, false), 6.0},
        {"efficiency against a target without defending power", Combat::getEfficiency(5.0, 3.0, 10.0, 0.0, false),
         2.0},
        {"efficiency of an attacker without power", Combat::getEfficiency(0.0, 3.0, 10.0, 5.0, false), 0.0},
        {"negative efficiency is raised to 0", Combat::getEfficiency(5.0, -3.0, 10.0, 5.0, false), 0.0},
        {"share of two sides without power", Combat::getPowerShare(0.0, 0.0), 0.5},
        {"share against no power", Combat::getPowerShare(3.0, 0.0), 1.0},
    };
    for (const FormulaCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(std::isnan(c.value));
        // Several rows have a zero divisor, such as casualties of power 0 against 4, where a plain
        // division would give infinity rather than the intended limit of 1.
        EXPECT_FALSE(std::isinf(c.value));
        EXPECT_NEAR(c.value, c.expected, 1e-12);
    }
}

// Counts winning factors by brute force, which checks the closed formula independently of the
// hand-worked table.
TEST(Combat, VictoryChanceMatchesTheDrawnFactor) {
    // The chance is the share of factors in [RANDOM_MIN, RANDOM_MAX) with
    // which the attack leaves the defender less than the destroyed power
    // (t - factor x h < 0.1).
    const double attacking = 11.0;
    const double power = 8.0;
    const double defending = 10.0;
    // Here h is 8 x 11 / 10 = 8.8, so the attack wins for factors above 7.9 / 8.8, about 0.898.
    // That lies inside the range, so both winning and losing factors occur and the chance is (11 -
    // 7.9) / 4.4, about 0.705.
    const double h = power * attacking / defending;
    const int steps = 100000;
    int wins = 0;
    for (int i = 0; i < steps; ++i) {
        // Takes the middle of each of the equal steps, which keeps every sample inside the range
        // and avoids counting either end.
        const double factor =
            Combat::RANDOM_MIN + (Combat::RANDOM_MAX - Combat::RANDOM_MIN) * (i + 0.5) / steps;
        if (Combat::isDestroyed(power - factor * h)) {
            ++wins;
        }
    }
    // One step weighs 1 / 100000, and the count can miss the true threshold by less than one step,
    // so 1e-4 leaves room without hiding a wrong formula.
    EXPECT_NEAR(Combat::getVictoryChance(attacking, power, defending, false), static_cast<double>(wins) / steps,
                1e-4);
}

} // namespace

#include "game/World/FeatureManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WorldGenerator.h"
#include "tests/game/World/MapTesting.h"
#include "tests/game/World/OperationTesting.h"

namespace {

using tarsune::world::Unit;

// Two units of known power on neighbouring tiles.
class CombatOutcomeTest : public tarsune::testing::MapTest {
protected:
    // The base set-up comes first, then the content files, then loadWorlds, which reads them. The
    // territories are generated before a test asks for a tile, and the players are added last.
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Units/Striker.xml", unitText("Trooper", "power=\"12\""));
        writeGame("Units/Guard.xml", unitText("Trooper", "power=\"10\""));
        writeGame("Units/Nine.xml", unitText("Trooper", "power=\"9\""));
        writeGame("Units/Eight.xml", unitText("Trooper", "power=\"8\""));
        // Ground that adds base power only in a fight, when an opponent is
        // given.
        for (const auto& [name, add] : {std::pair{"Ridge", "3"}, std::pair{"Mound", "2"}}) {
            // These amounts are chosen for the worked example: Ridge lifts a power of 9 to 12 and
            // Mound lifts 8 to 10, but only when an opponent is passed.
            writeGame(std::string("Features/") + name + ".xml",
                      std::string("<feature type=\"Terrain\"><modifiers><modifier><effects><basePower add=\"") + add +
                          "\"/></effects></modifier></modifiers></feature>");
        }
        // Strikes of one power, one on its target alone, one with a blast
        // around it.
        writeGame("Operations/Shell.xml",
                  tarsune::testing::operationText("Missile", "power=\"6\" damageCities=\"true\"",
                                                  "<orders><order name=\"Deploy\"><actions><damage/></actions>"
                                                  "</order></orders>"));
        // Apart from the radius this is the same text as for Shell, so any difference between the
        // two strikes' outcomes comes from the blast.
        writeGame("Operations/Blast.xml",
                  tarsune::testing::operationText("Missile", "power=\"6\" damageCities=\"true\"",
                                                  "<orders><order name=\"Deploy\"><actions><damage radius=\"1\"/>"
                                                  "</actions></order></orders>"));
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        first = new tarsune::world::Player(*world, "Ada", "");
        world->getPlayerManager().add(first);
        second = new tarsune::world::Player(*world, "Bo", "");
        world->getPlayerManager().add(second);
    }

    // Places the unit on row 2, so two calls with adjacent x values give neighbours. The type,
    // owner and tile are set before the unit is added to the manager, and the returned reference
    // stays in use after that.
    Unit& makeUnit(tarsune::world::Player* owner, const std::string& type, int x) {
        auto* unit = new Unit(*world);
        unit->getSpec().setUnitType(world->getUnitTypeManager().get(type));
        unit->setPlayer(owner);
        unit->setTerritory(&tile(*world, x, 2));
        world->getUnitManager().add(unit);
        return *unit;
    }

    // Both stay null until SetUp has loaded the world, since a player needs the world to be
    // constructed.
    tarsune::world::Player* first = nullptr;
    tarsune::world::Player* second = nullptr;
};

// Compares each field of the outcome with the unit getter or formula it should come from, so the
// test holds whatever powers the content gives.
TEST_F(CombatOutcomeTest, UnitAgainstUnitReadsTheUnitsPowers) {
    Unit& attacker = makeUnit(first, "Striker", 2);
    Unit& defender = makeUnit(second, "Guard", 3);
    const Combat::Outcome outcome = Combat::getOutcome(attacker, defender);
    EXPECT_EQ(outcome.defender, &defender);
    EXPECT_DOUBLE_EQ(outcome.attackingPower, attacker.getAttackingPower(&defender));
    // The second argument is for an operation; a fight between units has none, so it is null.
    EXPECT_DOUBLE_EQ(outcome.defendingPower, defender.getDefendingPower(&attacker, nullptr));
    // A fight between units is neither capped nor a first strike, hence false here and in the
    // attacker's casualties.
    EXPECT_DOUBLE_EQ(outcome.victoryChance,
                     Combat::getVictoryChance(outcome.attackingPower, outcome.defenderPower, outcome.defendingPower,
                                              false));
    EXPECT_DOUBLE_EQ(outcome.attackerCasualties, Combat::getAttackerCasualties(outcome.attackerPower,
                                                                               outcome.attackingPower,
                                                                               outcome.defendingPower, false));
    EXPECT_DOUBLE_EQ(outcome.defenderCasualties,
                     Combat::getDefenderCasualties(outcome.defenderPower, outcome.attackingPower, outcome.defendingPower));
    EXPECT_DOUBLE_EQ(outcome.attackerPowerShare + outcome.defenderPowerShare, 1.0);
    // Without this check the equalities above could also hold for a fight in which the attacking
    // power was 0.
    EXPECT_GT(outcome.attackingPower, 0.0);

    // The quick outcome fills only the defender and the share.
    const Combat::Outcome quick = Combat::getQuickOutcome(attacker, defender);
    EXPECT_EQ(quick.defender, &defender);
    // The share is the one figure both ways of computing must agree on; the fields checked below
    // keep their initial 0.
    EXPECT_DOUBLE_EQ(quick.attackerPowerShare, outcome.attackerPowerShare);
    EXPECT_EQ(quick.victoryChance, 0.0);
    EXPECT_EQ(quick.attackingPower, 0.0);
    EXPECT_EQ(quick.efficiency, 0.0);

    // A territory without an enemy defender gives no defender and efficiency 0.
    const Combat::Outcome empty = Combat::getOutcome(attacker, tile(*world, 5, 4));
    EXPECT_EQ(empty.defender, nullptr);
    EXPECT_EQ(empty.efficiency, 0.0);
}

// Unlike the test before, this one pins the outcome to absolute numbers, so a mistake shared by
// the outcome and the formulas would show.
TEST_F(CombatOutcomeTest, TheWorkedExampleComesOutExactly) {
    // Attacker power 9, attacking power 12, defender power 8, defending
    // power 10: the fight's ground raises both sides above their idle power.
    tile(*world, 2, 2).setFeatures({&world->getFeatureManager().get("Ridge")});
    tile(*world, 3, 2).setFeatures({&world->getFeatureManager().get("Mound")});
    Unit& attacker = makeUnit(first, "Nine", 2);
    Unit& defender = makeUnit(second, "Eight", 3);
    // getPower takes no opponent, so the ground adds nothing yet. These checks stop the test early
    // if the content does not give the powers 9, 12, 8 and 10 that the numbers below rest on.
    ASSERT_DOUBLE_EQ(attacker.getPower(), 9.0);
    ASSERT_DOUBLE_EQ(attacker.getAttackingPower(&defender), 12.0);
    ASSERT_DOUBLE_EQ(defender.getPower(), 8.0);
    ASSERT_DOUBLE_EQ(defender.getDefendingPower(&attacker, nullptr), 10.0);

    const Combat::Outcome outcome = Combat::getOutcome(attacker, defender);
    EXPECT_DOUBLE_EQ(outcome.attackerPower, 9.0);
    EXPECT_DOUBLE_EQ(outcome.attackingPower, 12.0);
    EXPECT_DOUBLE_EQ(outcome.defenderPower, 8.0);
    EXPECT_DOUBLE_EQ(outcome.defendingPower, 10.0);
    EXPECT_NEAR(outcome.victoryChance, (12.0 - 7.9) / 4.8, 1e-12);
    EXPECT_NEAR(outcome.efficiency, 9.6 / 9.0, 1e-12);
    // Expected over the factors: the attacker loses 10 / (12 f), the
    // defender 12 f / 10, each whole when left below the destroyed power.
    EXPECT_NEAR(outcome.attackerCasualties, 0.8425462709436982, 1e-12);
    // The defender loses 1.2 f, and counts as whole once 8 x (1 - 1.2 f) < 0.1, that is for f
    // above 0.8229; averaging both parts gives 0.9918. The attacker's 0.8425 comes the same way:
    // 10 / (12 f), but whole for f below 0.8427, where less than 0.1 of its 9 remains.
    EXPECT_NEAR(outcome.defenderCasualties, 0.991796875, 1e-12);
    EXPECT_NEAR(outcome.attackerPowerShare, 12.0 / 22.0, 1e-12);
    EXPECT_NEAR(outcome.defenderPowerShare, 10.0 / 22.0, 1e-12);
}

// A strike's preview counts every unit its blast hits: the enemies around the
// target as gains, the owner's own units beside it as losses, nothing beyond
// the radius; a strike without a blast counts its target alone.
TEST_F(CombatOutcomeTest, AStrikeCountsWhatItsBlastHits) {
    // The target stands at x = 3 with an enemy at 4 and an own unit at 2, both within radius 1.
    // The Striker at 6 is outside it and must not change a figure.
    Unit& target = makeUnit(second, "Guard", 3);
    Unit& beside = makeUnit(second, "Eight", 4);
    Unit& own = makeUnit(first, "Nine", 2);
    makeUnit(second, "Striker", 6);
    // Every strike belongs to the first player, which is what makes the Nine an own unit and its
    // loss a negative gain.
    const auto strike = [&](const char* type) {
        auto* made = new tarsune::world::Operation(*world, world->getOperationTypeManager().get(type), *first);
        world->getOperationManager().add(made);
        return made;
    };
    const tarsune::world::Operation& shell = *strike("Shell");
    const tarsune::world::Operation& blast = *strike("Blast");
    // Confirms that the radius was read from the content; with radius 0 the blast case would have
    // nothing around the target to count.
    ASSERT_EQ(world->getOperationTypeManager().get("Blast").getBlastRadius(), 1u);
    const tarsune::world::Territory& aim = tile(*world, 3, 2);
    // The blast's power serves for Shell as well, because both types are written with power 6.
    const double x = blast.getPower(&aim);
    ASSERT_GT(x, 0.0);
    // A strike has no separate idle power, so x stands for both attacker powers. The cap limits
    // what is destroyed to the unit's own power, giving min(power, power x strike / defending) /
    // strike.
    const auto gain = [&](const Unit& unit) {
        return Combat::getEfficiency(x, x, unit.getPower(), unit.getDefendingPower(nullptr, &blast), true);
    };
    const auto loss = [&](const Unit& unit) { return Combat::getCasualties(unit.getDefendingPower(nullptr, &blast), x); };
    const struct {
        const char* name;
        const tarsune::world::Operation& operation;
        std::vector<const Unit*> hit;
        double efficiency;
    } cases[] = {
        {"target alone", shell, {&target}, gain(target)},
        {"blast", blast, {&target, &beside, &own}, gain(target) + gain(beside) - gain(own)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double power = 0.0;
        double defending = 0.0;
        double casualties = 0.0;
        for (const Unit* unit : c.hit) {
            power += unit->getPower();
            defending += unit->getDefendingPower(nullptr, &c.operation);
            casualties += loss(*unit);
        }
        const Combat::Outcome outcome = Combat::getOutcome(c.operation, aim);
        EXPECT_DOUBLE_EQ(outcome.defenderPower, power);
        EXPECT_DOUBLE_EQ(outcome.defendingPower, defending);
        EXPECT_DOUBLE_EQ(outcome.efficiency, c.efficiency);
        EXPECT_DOUBLE_EQ(outcome.defenderCasualties, casualties / static_cast<double>(c.hit.size()));
        EXPECT_DOUBLE_EQ(Combat::getQuickOutcome(c.operation, aim).efficiency, c.efficiency);
    }
}

} // namespace
