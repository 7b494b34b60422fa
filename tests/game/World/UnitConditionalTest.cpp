/*
 * Matches small XML conditions against units in a generated world and compares the answers with
 * tables of expected results. The fixture writes a minimal set of part files, loads them and
 * builds two units of one spec on one territory, plus a unit that was given neither spec nor
 * territory. A condition is parsed when its UnitConditional is constructed, so malformed XML shows
 * up as an exception there, while match() gives the yes or no for a unit and an optional opponent.
 * The last two tests reach conditions through Modifiers, where the answer decides whether an
 * effect changes a power value.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/City.h"
#include "game/World/Modifiers.h"
#include "game/World/ModifiersCondition.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitConditional.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using tarsune::world::Unit;
using tarsune::world::UnitConditional;
using ::testing::HasSubstr;

// Both unit and enemy belong to owner and stand on the same territory, so tests tell them apart by
// health and battle state alone. A test that needs a second owner has to add its own player and
// unit.
class UnitConditionalTest : public tarsune::testing::WorldFolderTest {
protected:
    void SetUp() override {
        WorldFolderTest::SetUp();
        writeGame("Armors/None.xml", "<armor><attributes><attribute name=\"Light\"/></attributes></armor>");
        writeGame("Devices/None.xml", "<device/>");
        // The range of 3 and the attribute "Sharp" are what the weapon rows of the first test ask
        // for; changing them here changes those expectations.
        writeGame("Weapons/None.xml", "<weapon category=\"None\" rangeMax=\"3\"><attributes><attribute name=\"Sharp\"/>"
                                      "</attributes><branches><branch unitCategory=\"Trooper\" icon=\"W\"/></branches></weapon>");
        // A class condition with health equal to 1 is expected to hold for this unit type although
        // the file says 0.75, so that test does not compare the fraction as written here. Movement
        // 2 is asked for in the same row.
        writeGame("Units/Trooper0.xml", "<unit category=\"Trooper\" field=\"Land\" movement=\"2\" power=\"1\" sight=\"1\" "
                                        "upkeep=\"1\" health=\"0.75\"><attributes><attribute name=\"Biological\"/>"
                                        "</attributes></unit>");
        // The part files have to be on disk before this call, and the spec lookup below needs what
        // it loads.
        load();
        // The player manager receives the raw pointer and the fixture never deletes it; owner is
        // kept just for access.
        owner = new tarsune::world::Player(*world, "Owner", "");
        world->getPlayerManager().add(owner);
        territory = std::make_unique<tarsune::world::Territory>(*world);
        const tarsune::world::UnitSpec& spec = *world->getUnitSpecManager().get("Trooper0", "None", "None", "None");
        unit = std::make_unique<Unit>(*world, spec, *territory, *owner);
        enemy = std::make_unique<Unit>(*world, spec, *territory, *owner);
        // Built from the world alone, this unit serves the territory conditions that must cope
        // with a unit standing nowhere.
        homeless = std::make_unique<Unit>(*world);
    }

    // Releases in reverse order of building: the units were constructed on the territory and the
    // world, so they go first, then the territory, and the base class tears down last.
    void TearDown() override {
        homeless.reset();
        enemy.reset();
        unit.reset();
        territory.reset();
        WorldFolderTest::TearDown();
    }

    // Wraps the groups in the <unit> element the constructor expects. Parsing happens inside this
    // call, so LoadErrors can provoke its exceptions without ever calling match().
    static std::unique_ptr<UnitConditional> conditional(const std::string& inner) {
        return std::make_unique<UnitConditional>(tarsune::testing::parseElement("<unit>" + inner + "</unit>"));
    }

    tarsune::world::Player* owner = nullptr;
    std::unique_ptr<tarsune::world::Territory> territory;
    std::unique_ptr<Unit> unit;
    std::unique_ptr<Unit> enemy;
    std::unique_ptr<Unit> homeless;
};

// Fixes the two units at opposite states, attacking with health 0.3 and defending with 0.7, so a
// row that mixed up self and opponent would give the wrong answer.
TEST_F(UnitConditionalTest, SelfAndOpponentGroups) {
    unit->setHealth(0.3);
    unit->setBattleState(Unit::ATTACKING);
    enemy->setHealth(0.7);
    enemy->setBattleState(Unit::DEFENDING);
    struct Case {
        const char* inner;
        bool withOpponent;
        bool without;
    };
    // All groups must hold together, and a row with an opponent group fails when there is no
    // opponent. The number in the condition is the left operand: with opponent less="0.5" and self
    // less="0.1", 0.5 < 0.7 and 0.1 < 0.3 both hold; raising the self number to 0.4 gives 0.4 <
    // 0.3 and the whole fails. Within one test a single true comparison is enough, as in
    // equal="0.3" greater="0.1", where 0.1 > 0.3 is false. An unreadable equal="x" is passed over
    // when another comparison can be read.
    const Case cases[] = {
        {"", true, true},
        {"<opponent/>", true, false},
        {"<self/>", true, true},
        {"<opponent><defender/></opponent><self/>", true, false},
        {"<opponent><attacker/></opponent>", false, false},
        {"<opponent><ownedByNatives/></opponent>", false, false},
        {"<self><ownedByNatives/></self>", false, false},
        {"<self><attacker/></self>", true, true},
        {"<self><defender/></self>", false, false},
        {"<self><health greater=\"0.5\"/></self>", true, true},
        {"<opponent><health greater=\"0.5\"/></opponent>", false, false},
        {"<opponent><health less=\"0.5\"/></opponent><self><health less=\"0.1\"/></self>", true, false},
        {"<opponent><health less=\"0.8\"/></opponent><self><health less=\"0.1\"/></self>", false, false},
        {"<opponent><health less=\"0.5\"/></opponent><self><health less=\"0.4\"/></self>", false, false},
        {"<self><health equal=\"0.3\" greater=\"0.1\"/></self>", true, true},
        {"<self><health equal=\"x\" less=\"0.1\"/></self>", true, true},
        {"<self><health equal=\"0.31\"/></self>", false, false},
        {"<self><class><attribute name=\"Biological\"/><health equal=\"1\"/><movement equal=\"2\"/></class></self>",
         true, true},
        {"<self><armor><attribute name=\"Biological\"/></armor></self>", false, false},
        {"<self><armor><attribute name=\"Light\"/><noAttribute name=\"Heavy\"/></armor></self>", true, true},
        {"<self><class><noAttribute name=\"Biological\"/></class></self>", false, false},
        {"<self><weapon><attribute name=\"Sharp\"/><rangeMax equal=\"3\"/></weapon></self>", true, true},
        {"<self><weapon><rangeMax less=\"3\"/></weapon></self>", false, false},
        {"<self><territory><noFeature name=\"Fungus\"/></territory></self>", true, true},
        {"<self><territory><feature name=\"Fungus\"/></territory></self>", false, false},
    };
    for (const Case& c : cases) {
        // One parsed condition answers both calls, so matching with an opponent must not leave
        // anything behind that alters the answer without one.
        const auto test = conditional(c.inner);
        EXPECT_EQ(test->match(unit.get(), enemy.get()), c.withOpponent) << c.inner;
        EXPECT_EQ(test->match(unit.get(), nullptr), c.without) << c.inner;
    }
    // Both groups of a repeated element are kept, in order.
    const auto repeated = conditional("<self><attacker/></self><self><armor/><class/></self>");
    // The group count is not the number of <self> elements, of which there are two here.
    EXPECT_EQ(repeated->getSelfGroupCount(), 4u);
    EXPECT_EQ(repeated->getOpponentGroupCount(), 0u);
}

TEST_F(UnitConditionalTest, ComparisonsTakeTheNumberAsLeftOperand) {
    struct Case {
        const char* attribute;
        double health;
        bool holds;
    };
    // less="0.5" reads as 0.5 < health, so 0.6 passes and 0.4 fails, the reverse of reading the
    // attribute as "health less than 0.5". Both orderings are strict: at exactly 0.5, less is
    // false and equal is what holds.
    const Case cases[] = {
        {"less=\"0.5\"", 0.6, true},   {"less=\"0.5\"", 0.4, false}, {"less=\"0.5\"", 0.5, false},
        {"greater=\"0.5\"", 0.4, true}, {"greater=\"0.5\"", 0.6, false}, {"equal=\"0.5\"", 0.5, true},
    };
    for (const Case& c : cases) {
        unit->setHealth(c.health);
        EXPECT_EQ(conditional(std::string("<self><health ") + c.attribute + "/></self>")->match(unit.get(), nullptr),
                  c.holds)
            << c.attribute << " against " << c.health;
    }
}

TEST_F(UnitConditionalTest, BattleStatesAndTerritory) {
    // Outside a battle a unit is neither attacker nor defender, so one test cannot be replaced by
    // the negation of the other.
    unit->setBattleState(Unit::NO_BATTLE);
    EXPECT_FALSE(conditional("<self><attacker/></self>")->match(unit.get(), nullptr));
    EXPECT_FALSE(conditional("<self><defender/></self>")->match(unit.get(), nullptr));

    // Even noFeature is false for a unit without a territory. The missing territory fails the test
    // before the absence of a feature can count in its favour.
    for (const char* test : {"<feature name=\"F\"/>", "<noFeature name=\"F\"/>", "<controlledByPlayer/>"}) {
        EXPECT_FALSE(conditional(std::string("<self><territory>") + test + "</territory></self>")
                         ->match(homeless.get(), nullptr))
            << test;
    }
    // The same object is asked again after each change below, which shows that control is looked
    // up at match time and not fixed at load.
    const auto controlled = conditional("<self><territory><controlledByPlayer/></territory></self>");
    EXPECT_FALSE(controlled->match(unit.get(), nullptr));
    tarsune::world::City city(*world);
    // The territory belongs to the fixture and outlives the local city, so this pointer has to be
    // cleared before the test ends.
    territory->setControllingCity(&city);
    // A city without an owner controls for nobody.
    EXPECT_FALSE(controlled->match(unit.get(), nullptr));
    // The owner's city controls for the owner's units and no one else's.
    city.setPlayer(owner);
    EXPECT_TRUE(controlled->match(unit.get(), nullptr));
    auto* stranger = new tarsune::world::Player(*world, "Stranger", "");
    world->getPlayerManager().add(stranger);
    const tarsune::world::UnitSpec& spec = *world->getUnitSpecManager().get("Trooper0", "None", "None", "None");
    // The visitor stands on the very territory the owner's city controls, so its owner is the one
    // difference from unit.
    auto visitor = std::make_unique<Unit>(*world, spec, *territory, *stranger);
    EXPECT_FALSE(controlled->match(visitor.get(), nullptr));
    // In an opponent group the question is about the opponent's own player: unit belongs to the
    // city's owner, so this holds although the visitor asking does not control the territory.
    EXPECT_TRUE(conditional("<opponent><territory><controlledByPlayer/></territory></opponent>")
                    ->match(visitor.get(), unit.get()));
    visitor.reset();
    // Detaches the city while it still exists, and also checks that control ends with it.
    territory->setControllingCity(nullptr);
    EXPECT_FALSE(controlled->match(unit.get(), nullptr));
}

// The game's natives setting, compared as the value tests compare.
TEST_F(UnitConditionalTest, TheNativesSettingOfTheGame) {
    struct Case {
        unsigned int setting;
        const char* test;
        bool holds;
    };
    // The setting is a whole number but the condition's number keeps its fraction. With setting 2,
    // greater="2.5" means 2.5 > 2 and holds; cut down to 2 it would be 2 > 2 and fail.
    const Case cases[] = {
        {3, "equal=\"3\"", true},  {2, "equal=\"3\"", false},   {2, "greater=\"2.5\"", true},
        {3, "greater=\"2.5\"", false}, {4, "less=\"3.5\"", true}, {3, "less=\"3.5\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + " " + c.test);
        world->getParameters().setAlienAggression(c.setting);
        EXPECT_EQ(conditional(std::string("<self><nativeAggression ") + c.test + "/></self>")->match(unit.get(), nullptr),
                  c.holds);
        // The enemy has to be passed here, because an opponent group without an opponent fails
        // whatever the setting is.
        EXPECT_EQ(conditional(std::string("<opponent><nativeAggression ") + c.test + "/></opponent>")
                      ->match(unit.get(), enemy.get()),
                  c.holds);
    }
    // A value test without any comparison is refused at load, so it never reaches match().
    EXPECT_THROW(conditional("<self><nativeAggression/></self>"), orvek::core::Exception);
}

TEST_F(UnitConditionalTest, LoadErrors) {
    struct Case {
        const char* inner;
        const char* message;
    };
    // Which tags are valid depends on the enclosing element: rangeMax is accepted under <weapon>
    // but not under <armor>, and health under <self> or <class> but not under <weapon>. Attributes
    // are reported under the tag "<xmlattr>". equal="ten" counts as no comparison, and with
    // nothing else to compare the load fails.
    const Case cases[] = {
        {"<friend/>", "Invalid tag: \"friend\"."},
        {"<self a=\"1\"/>", "Invalid tag: \"<xmlattr>\"."},
        {"<self><speed less=\"1\"/></self>", "Invalid tag: \"speed\"."},
        {"<self><armor><rangeMax equal=\"1\"/></armor></self>", "Invalid tag: \"rangeMax\"."},
        {"<self><weapon><health equal=\"1\"/></weapon></self>", "Invalid tag: \"health\"."},
        {"<self><territory><attribute name=\"A\"/></territory></self>", "Invalid tag: \"attribute\"."},
        {"<self><class><attacker/></class></self>", "Invalid tag: \"attacker\"."},
        {"<self><armor><attribute/></armor></self>", "No such node"},
        {"<self><territory><feature/></territory></self>", "No such node"},
        {"<self><health/></self>", "Missing comparison"},
        {"<self><power equal=\"ten\"/></self>", "Missing comparison"},
        {"<opponent><class><cost/></class></opponent>", "Missing comparison"},
    };
    for (const Case& c : cases) {
        // Caught by hand because the message is examined too. ADD_FAILURE does not end the test,
        // so the remaining rows still run.
        try {
            conditional(c.inner);
            ADD_FAILURE() << c.inner;
        } catch (const orvek::core::Exception& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.inner;
            EXPECT_THAT(error.what(), HasSubstr("UnitConditional::load")) << c.inner;
        }
    }
    try {
        // Built directly, since conditional() writes a plain <unit> and cannot put an attribute on
        // it.
        std::make_unique<UnitConditional>(tarsune::testing::parseElement("<unit x=\"1\"/>"));
        ADD_FAILURE() << "an attribute on the condition element was accepted";
    } catch (const orvek::core::Exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("Invalid tag: \"<xmlattr>\"."));
    }
}

// A modifier's "unit" condition answers with the conditional.
TEST_F(UnitConditionalTest, ModifierUnitCondition) {
    tarsune::world::Modifiers modifiers;
    modifiers.load(tarsune::testing::parseElement(
        "<modifiers><modifier><conditions><unit><self><attacker/></self></unit></conditions>"
        "<effects><power add=\"5\"/></effects></modifier></modifiers>"));
    unit->setBattleState(Unit::ATTACKING);
    double power = 1.0;
    modifiers.modifyPower(power, *unit, nullptr);
    EXPECT_DOUBLE_EQ(power, 6.0);
    unit->setBattleState(Unit::DEFENDING);
    // modifyPower changes its argument in place, so the value goes back to 1 first; otherwise the
    // 6 from the attacking case, 1 + 5, would carry over.
    power = 1.0;
    modifiers.modifyPower(power, *unit, nullptr);
    EXPECT_DOUBLE_EQ(power, 1.0);
}

// In the power operations of a unit, a modifier that speaks of unit specs
// takes part when it matches the unit's spec, though its unit question is
// false; one for another spec does not.
TEST_F(UnitConditionalTest, PowerOfAUnitReadsSpecConditions) {
    using Operation = void (tarsune::world::Modifiers::*)(double&, const Unit&, const Unit*) const;
    // Each key is pasted into the effects as an element and paired with the operation that reads
    // it. Adding 5 to the starting 1 gives 6 for the multipliers as well.
    const struct {
        const char* key;
        Operation operation;
        double expected;
    } cases[] = {
        {"power add=\"5\"", &tarsune::world::Modifiers::modifyPower, 6.0},
        {"powerMultiplier add=\"5\"", &tarsune::world::Modifiers::modifyPowerMultiplier, 6.0},
        {"basePower add=\"5\"", &tarsune::world::Modifiers::modifyBasePower, 6.0},
        {"basePowerMultiplier add=\"5\"", &tarsune::world::Modifiers::modifyBasePowerMultiplier, 6.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The unit type is Biological, so "attribute" matches its spec and "noAttribute" does not;
        // in the second case the value must stay at 1.
        for (const bool matching : {true, false}) {
            tarsune::world::Modifiers modifiers;
            modifiers.load(tarsune::testing::parseElement(
                std::string("<modifiers><modifier><conditions><unitSpec><unitType><") +
                (matching ? "attribute" : "noAttribute") +
                " name=\"Biological\"/></unitType></unitSpec></conditions><effects><" + c.key +
                "/></effects></modifier></modifiers>"));
            // Runs with and without an opponent, as a condition on the spec must not depend on one
            // being there.
            for (const Unit* opponent : {static_cast<const Unit*>(nullptr), static_cast<const Unit*>(enemy.get())}) {
                double value = 1.0;
                (modifiers.*c.operation)(value, *unit, opponent);
                EXPECT_DOUBLE_EQ(value, matching ? c.expected : 1.0) << matching;
            }
        }
    }
}

} // namespace
