/*
 * Writes small XML unit files into a test data folder, loads them through a world and checks what
 * the resulting unit types report. The helper only() gives the tests one type named "U", and
 * failure() turns a failed load into its message text. The tests cover written values and
 * defaults, the wording of load errors, repeated elements, the stats line and the sort order. The
 * world is shared fixture state that each load sets up again, so a test checks everything about
 * one load before it starts the next.
 */
#include "game/World/UnitType.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using tarsune::world::UnitType;

// The base fixture supplies the data folder, the world and the helpers that write and load files.
// This class adds only the path from one XML text to one unit type.
class UnitTypeTest : public tarsune::testing::WorldFolderTest {
protected:
    // Loads one unit type "U" from the text.
    const UnitType& only(const std::string& text) {
        // The order matters: old files go first so that nothing from an earlier text is loaded,
        // and the new file has to exist before load() reads the folder. The returned reference
        // belongs to the manager of the current world, so use it before the next call of only().
        clearData();
        writeGame("Units/U.xml", text);
        makeWorld(false);
        load();
        return world->getUnitTypeManager().get("U");
    }

    // Returns the text of the load error. Other exception types pass through and fail the test. If
    // the load succeeds, the fixed text "no exception" comes back, which matches none of the
    // expected endings and so fails the check with a readable value.
    std::string failure(const std::string& text) {
        try {
            only(text);
        } catch (const orvek::core::Exception& error) {
            return error.what();
        }
        return "no exception";
    }
};

// A plus sign in front of a required number is part of the number.
TEST_F(UnitTypeTest, RequiredNumbersTakeAPlusSign) {
    // The text names no upkeep although a unit without it is refused, because unitText() fills in
    // required attributes that are left out.
    const UnitType& type = only(unitText("Trooper", "movement=\"+2\" sight=\"+3\" power=\"+1.5\""));
    EXPECT_EQ(type.getMovement(nullptr), 2u);
    EXPECT_EQ(type.getSight(nullptr), 3u);
    EXPECT_EQ(type.getPower(nullptr), 1.5);
}

TEST_F(UnitTypeTest, ValuesAndDefaults) {
    // Only the four numbers are given different values here, so that a getter reading the wrong
    // attribute shows up. The checks from the experience gain onwards are about attributes the
    // text does not set.
    const UnitType& plain = only(unitText("Trooper", "power=\"1.25\" movement=\"2\" sight=\"3\" upkeep=\"0.5\""));
    EXPECT_EQ(plain.getCategory(), UnitType::TROOPER);
    EXPECT_EQ(plain.getCategoryName(), "Trooper");
    EXPECT_EQ(plain.getField(), UnitType::LAND);
    EXPECT_EQ(plain.getPower(nullptr), 1.25);
    EXPECT_EQ(plain.getMovement(nullptr), 2u);
    EXPECT_EQ(plain.getSight(nullptr), 3u);
    EXPECT_EQ(plain.getUpkeep(nullptr), 0.5);
    EXPECT_EQ(plain.getExperienceGain(nullptr), 1.0);
    EXPECT_EQ(plain.getExperienceWorth(), 1.0);
    EXPECT_EQ(plain.getHealingRate(nullptr), 0.1);
    EXPECT_EQ(plain.getHealth(), 1.0);
    EXPECT_EQ(plain.getLeashRange(), 2u);
    EXPECT_FALSE(plain.hasShowYieldOverlay());
    EXPECT_EQ(plain.getTechnologyReward(), "");
    EXPECT_EQ(plain.getImage(), "Reports/ResearchComplete/Unit");
    // The rank comes from the category, not from the file: a Trooper has 2. StatsLineAndOrder
    // shows what it does to sorting.
    EXPECT_EQ(plain.getSortRank(), 2u);
    EXPECT_FALSE(plain.isCivilian());
    EXPECT_TRUE(plain.getOrders().empty());
    EXPECT_TRUE(plain.getRestrictions().features.empty());
    {
        // The tile is built on the current world, and the block destroys it before the next only()
        // makes a world again. With no restriction features, even a bare tile can be entered.
        const tarsune::world::Territory bare(*world);
        EXPECT_TRUE(plain.canEnterTerritory(bare));
    }

    // The model's and the formation's defaults.
    const UnitType::Model& model = plain.getModel();
    EXPECT_EQ(model.getType(), UnitType::Model::NONE);
    EXPECT_EQ(model.getScale(), orvek::core::Vector(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(model.position, orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(model.depthMaterial, "AnimatedModelDepth");
    EXPECT_EQ(model.weaponBone, "Weapon");
    EXPECT_TRUE(model.showGround);
    EXPECT_FALSE(model.hasConstantIdle());
    EXPECT_FLOAT_EQ(model.normalWeight, 0.25f);
    EXPECT_FLOAT_EQ(plain.getUnitGroup().getMemberDeltaX(), 0.2f);
    EXPECT_EQ(plain.getUnitGroup().getSize(), 1u);

    // This load uses every optional attribute, two of them with text that is no number. All checks
    // of plain and model stand above it because it replaces the data they came from.
    const UnitType& full = only(
        "<unit category=\"Former\" field=\"Air\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\" "
        "experienceGain=\"1.5\" experienceWorth=\"3\" leashRange=\"far\" showYieldOverlay=\"true\" image=\"Pic\" "
        "technologyReward=\"Tech\"><attributes><attribute name=\"Civilian\"/></attributes>"
        "<model type=\"Tank\" mesh=\"M\" scale=\"2 3\"/><model type=\"Tank\" material=\"Mat\"/>"
        "<group size=\"3\" rowSize=\"many\"/></unit>");
    EXPECT_EQ(full.getCategory(), UnitType::FORMER);
    EXPECT_EQ(full.getField(), UnitType::AIR);
    EXPECT_EQ(full.getExperienceGain(nullptr), 1.5);
    EXPECT_EQ(full.getExperienceWorth(), 3.0);
    // "far" is no number, so the leash range stays at its default of 2. Optional numbers fall back
    // quietly, while a required one such as movement="fast" stops the load.
    EXPECT_EQ(full.getLeashRange(), 2u);
    EXPECT_TRUE(full.hasShowYieldOverlay());
    EXPECT_EQ(full.getImage(), "Pic");
    EXPECT_EQ(full.getTechnologyReward(), "Tech");
    // The flag comes from the attribute element named "Civilian", not from the category.
    EXPECT_TRUE(full.isCivilian());
    // A second model element changes only what it names.
    EXPECT_EQ(full.getModel().getType(), UnitType::Model::TANK);
    EXPECT_EQ(full.getModel().getMesh(), "M");
    EXPECT_EQ(full.getModel().getMaterial(), "Mat");
    // The scale text "2 3" sets the first two components, and those it leaves out stay 1, giving
    // (2, 3, 1, 1). The second model element has no scale and must not reset this one.
    EXPECT_EQ(full.getModel().getScale(), orvek::core::Vector(2.0f, 3.0f, 1.0f, 1.0f));
    EXPECT_EQ(full.getModel().depthMaterial, "AnimatedModelDepth");
    const UnitType::UnitGroup& group = full.getUnitGroup();
    EXPECT_EQ(group.getSize(), 3u);
    // rowSize="many" cannot be read and gives 1, while the valid size="3" beside it still counts.
    // The spacing values below keep their defaults.
    EXPECT_EQ(group.getRowSize(), 1u);
    EXPECT_FLOAT_EQ(group.getMemberDeltaX(), 0.2f);
    EXPECT_FLOAT_EQ(group.getMemberDeltaY(), 0.14f);
    EXPECT_FLOAT_EQ(group.getRowArc(), 0.1f);
}

TEST_F(UnitTypeTest, ReadingErrors) {
    // Each text has one defect and is otherwise complete, so the error can only come from that
    // defect. The part is the end of the expected message. Names are compared exactly: "trooper"
    // and "Trooper " with a trailing blank are both refused, and a negative sight is an error
    // rather than a wrapped unsigned number.
    const struct {
        const char* text;
        const char* part;
    } cases[] = {
        {"<units/>", "No such node (unit)"},
        {"<unit field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\"/>",
         "No such node (<xmlattr>.category)"},
        {"<unit category=\"trooper\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\"/>",
         "U: Invalid category: \"trooper\"."},
        {"<unit category=\"Trooper \" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\"/>",
         "U: Invalid category: \"Trooper \"."},
        {"<unit category=\"Trooper\" field=\"Sea\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\"/>",
         "U: Invalid field: \"Sea\"."},
        {"<unit category=\"Trooper\" field=\"Land\" movement=\"fast\" power=\"1\" sight=\"1\" upkeep=\"1\"/>",
         "U: Invalid movement: \"fast\"."},
        {"<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"-2\" upkeep=\"1\"/>",
         "U: Invalid sight: \"-2\"."},
        {"<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"strong\" sight=\"1\" upkeep=\"1\"/>",
         "U: Invalid power: \"strong\"."},
        {"<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\"/>",
         "No such node (<xmlattr>.upkeep)"},
        {"<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\">"
         "<model type=\"tank\"/></unit>",
         "Invalid model type \"tank\"."},
        {"<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\">"
         "<model mesh=\"M\"/></unit>",
         "No such node (<xmlattr>.type)"},
        {"<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\">"
         "<restrictions><features><feature/></features></restrictions></unit>",
         "No such node (<xmlattr>.name)"},
        {"<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\">"
         "<wheels/></unit>",
         "Invalid tag: \"wheels\"."},
        {"<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\">"
         "<orders><order name=\"Move\"><button/></order></orders></unit>",
         "Invalid tag: \"button\"."},
        {"<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\">"
         "<orders><order duration=\"2\"/></orders></unit>",
         "No such node (<xmlattr>.name)"},
        {"<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\">"
         "<orders><order name=\"Work\" durationState=\"Digging\"/></orders></unit>",
         "Unknown state \"Digging\"."},
        {"<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\">"
         "<states><state animation=\"A\"/></states></unit>",
         "No such node (<xmlattr>.name)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The ending tells what was wrong, and the other two checks tell where. Errors from nested
        // elements such as models, orders and states must therefore also arrive with the load
        // function and the file path in front of them.
        const std::string message = failure(c.text);
        EXPECT_THAT(message, HasSubstr("virtual void tarsune::world::UnitType::load()"));
        EXPECT_THAT(message, HasSubstr("Units/U.xml"));
        EXPECT_THAT(message, EndsWith(c.part));
    }
    // This looks at the world of the last case. A type whose load failed must not stay in the
    // manager half filled.
    EXPECT_EQ(world->getUnitTypeManager().contains("U"), nullptr);
}

TEST_F(UnitTypeTest, OrdersStatesAndRestrictions) {
    // The text repeats elements on purpose, since each kind is merged differently: orders are
    // collected from both lists, the second states element replaces the first, and restriction
    // features add up. Tags such as "a" and "s" show that the entries of orders and states are
    // read whatever their tag is called.
    const UnitType& unit = only(
        "<unit category=\"Watercraft\" field=\"Water\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\">"
        "<orders><order name=\"Move\"/><order name=\"Drop\" hidden=\"true\"/><a name=\"Move\" duration=\"3\"/></orders>"
        "<orders><order name=\"BuildRoad\" duration=\"4\" durationState=\"Work\" additional=\"1\"/></orders>"
        "<states><s name=\"Idle\"/></states>"
        "<states><s name=\"Move\" animation=\"Row\" animationVariations=\"1\" duration=\"800\" sound=\"Splash\"/>"
        "<s name=\"Move\" animation=\"Sail\"/></states>"
        "<restrictions><features><feature name=\"Coast\"/><other name=\"X\"/></features><feature name=\"Lost\"/>"
        "</restrictions><restrictions><features><feature name=\"City\"/></features></restrictions></unit>");
    // Three orders from the first list and one from the second make four. The second "Move" is
    // kept as an entry of its own and not merged.
    ASSERT_EQ(unit.getOrders().size(), 4u);
    // An order's ID is its index in the list, and the first match wins: "Move" is 0 although index
    // 2 has the same name, and "BuildRoad" is 3. An unknown name gives -1 here and a null pointer
    // from getOrderByName().
    EXPECT_EQ(unit.getOrderID("Move"), 0);
    EXPECT_EQ(unit.getOrderID("BuildRoad"), 3);
    EXPECT_EQ(unit.getOrderID("Attack"), -1);
    EXPECT_EQ(unit.getOrderByName("Move"), unit.getOrders()[0]);
    EXPECT_EQ(unit.getOrderByName("Attack"), nullptr);
    // Expected values for one order. The target and path requirements are not written in the XML
    // but follow from the order's name.
    struct Flags {
        const char* name;
        bool target;
        bool path;
        bool hidden;
        bool additional;
        unsigned int duration;
        unsigned int state;
    };
    // A duration of 0 for "Move" proves that the first entry is found, since the later one has 3.
    // The state is the number of the durationState name, 9 for "Work", and 0 when none is given.
    const Flags flags[] = {{"Move", true, true, false, false, 0, 0},
                           {"Drop", true, false, true, false, 0, 0},
                           {"BuildRoad", false, false, false, true, 4, 9}};
    for (const Flags& f : flags) {
        SCOPED_TRACE(f.name);
        const tarsune::world::Order* order = unit.getOrderByName(f.name);
        // An assertion, because the checks below use the pointer.
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->hasTargetRequirement(), f.target);
        EXPECT_EQ(order->hasPathRequirement(), f.path);
        EXPECT_EQ(order->isHidden(), f.hidden);
        EXPECT_EQ(order->isAdditional(), f.additional);
        EXPECT_EQ(order->getDuration(), f.duration);
        EXPECT_EQ(order->getDurationState(), f.state);
        EXPECT_EQ(order->getIcon(), std::string("Orders/") + f.name);
    }
    // The hint is looked up under "Orders/", the order's name and "Hint". "Drop" has no such text,
    // and asking for it throws instead of returning an empty string.
    language->set("Orders/MoveHint", "Go there");
    EXPECT_EQ(unit.getOrderByName("Move")->getHint(*language), "Go there");
    EXPECT_THROW(unit.getOrderByName("Drop")->getHint(*language), orvek::core::Exception);
    // A second states element replaces the first; the later of two equal
    // names wins.
    EXPECT_EQ(unit.getStates().contains("Idle"), nullptr);
    const tarsune::world::EntityState& move = unit.getStates().get("Move");
    // The later "Move" wins as a whole. Nothing of the earlier one shows through, so the duration
    // is 0 and not 800, and the sound is empty and not "Splash".
    EXPECT_EQ(move.getAnimation(), "Sail");
    EXPECT_EQ(move.getAnimationSpeed(), 1.0);
    EXPECT_EQ(move.getDuration(), 0.0);
    EXPECT_EQ(move.getSound(), "");
    // Without animationVariations the random animation is the plain name, with no number added.
    EXPECT_EQ(move.getRandomAnimation(), "Sail");
    // Restriction features come from every "features" list, in order.
    EXPECT_EQ(unit.getRestrictions().features, (std::vector<std::string>{"Coast", "City"}));

    // Orders without landscaping actions are no landscaping orders; a tile
    // without the restriction features cannot be entered.
    tarsune::world::Player player(*world, "P", "");
    const tarsune::world::Territory bare(*world);
    EXPECT_TRUE(unit.getLandscapingOrders(player, bare).empty());
    EXPECT_FALSE(unit.canEnterTerritory(bare));
}

TEST_F(UnitTypeTest, StatsLineAndOrder) {
    clearData();
    // Only Trooper0 and Beast have values of their own, for the stats lines. The other files exist
    // for the sorting below, with names whose alphabetical order differs from the expected one.
    writeGame("Units/Trooper0.xml", unitText("Trooper", "cost=\"12.5\" power=\"2\" movement=\"1\" sight=\"2\" "
                                                        "upkeep=\"1.5\""));
    writeGame("Units/Trooper1.xml", unitText("Trooper", ""));
    writeGame("Units/Trooper.xml", unitText("Trooper", ""));
    writeGame("Units/Beast.xml", unitText("Creature", "power=\"3.25\" cost=\"9\""));
    writeGame("Units/Settler.xml", unitText("Colonizer", ""));
    writeGame("Units/Barge.xml", unitText("Transport", ""));
    writeGame("Units/Jet.xml", unitText("Aircraft", ""));
    makeWorld(false);
    load();
    const auto& units = world->getUnitTypeManager();
    // Power is shown with one decimal, so 2 becomes 2.0, while the cost is a whole number and 12.5
    // is shown as 13.
    EXPECT_EQ(units.get("Trooper0").getStats(nullptr, nullptr),
              "<icon texture='Attributes/Power'/> 2.0  <icon texture='Attributes/Movement'/> 1  "
              "<icon texture='Attributes/Sight'/> 2  <icon texture='Attributes/Upkeep'/> 1.5  "
              "<icon texture='Attributes/Production'/> 13<style name='Default'/>");
    // The pace changes the cost only when the parameters are passed in: the same unit then shows
    // 25 instead of 13.
    world->getParameters().setPace(3);
    EXPECT_THAT(units.get("Trooper0").getStats(&world->getParameters(), nullptr),
                HasSubstr("<icon texture='Attributes/Production'/> 25<style"));
    // A creature's line has no production cost.
    EXPECT_EQ(units.get("Beast").getStats(nullptr, nullptr),
              "<icon texture='Attributes/Power'/> 3.2  <icon texture='Attributes/Movement'/> 1  "
              "<icon texture='Attributes/Sight'/> 1  <icon texture='Attributes/Upkeep'/> 1<style name='Default'/>");
    EXPECT_EQ(units.get("Beast").getSortRank(), UnitType::NO_RANK);

    auto all = units.getAll();
    // Sorting makes the result independent of the order in which getAll() lists the types.
    std::sort(all.begin(), all.end(), [](const UnitType* a, const UnitType* b) { return *a < *b; });
    std::vector<std::string> names;
    for (const UnitType* unit : all) {
        names.push_back(unit->getName());
        // std::sort needs a strict order, in which nothing is less than itself.
        EXPECT_FALSE(*unit < *unit) << unit->getName();
    }
    // The category decides first and the name second. "Trooper" precedes "Trooper0" as its prefix,
    // and Trooper0's higher cost and power play no part. Beast comes last because creatures have
    // NO_RANK.
    EXPECT_EQ(names, (std::vector<std::string>{"Settler", "Trooper", "Trooper0", "Trooper1", "Jet", "Barge", "Beast"}));
    EXPECT_TRUE(units.get("Trooper0") == units.get("Trooper0"));
    EXPECT_FALSE(units.get("Trooper0") == units.get("Trooper1"));
}

} // namespace
