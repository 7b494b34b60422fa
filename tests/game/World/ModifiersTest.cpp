/*
 * Checks how a list of modifiers is read from XML, applied to numbers and shared between lists.
 * Most tests load a short list, pass a starting value through one operation and compare the
 * result, which shows both the arithmetic and which effects took part. Others feed in faulty XML
 * and check the error and what is left in the list. The ownership tests depend on the order in
 * which lists are cleared, reloaded and destroyed. The last test needs a world, because conditions
 * are judged against a territory.
 */
#include "game/World/Modifiers.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/Territory.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::HasSubstr;
using tarsune::testing::parseElement;
using tarsune::world::Modifiers;

// An exception from the load passes through to the caller, and the half-filled list is freed on
// the way.
std::unique_ptr<Modifiers> loadList(const std::string& xml) {
    auto modifiers = std::make_unique<Modifiers>();
    modifiers->load(parseElement(xml));
    return modifiers;
}

// The single modifier has no conditions, so its effects take part even in calls that give no
// context.
std::string effects(const std::string& inner) {
    return "<modifiers><modifier><effects>" + inner + "</effects></modifier></modifiers>";
}

// Every multiplier acts on the factor before any addend, whatever the order in
// the data; within a pass the effects act in list order.
TEST(Modifiers, MultipliersBeforeAddendsAndListOrder) {
    // In the first two rows the factor is 1 + 0.5 and the value 10 x 1.5 + 2 = 17; plain list
    // order would give 18 for the first. Multipliers work on the factor, which starts at 1: adding
    // 0.1 and then doubling gives 2.2, doubling first gives 2.1, and two additions give 1.3, not
    // 1.1 x 1.2. A maximum caps what has been reached so far, so it limits 15 to 12 when it comes
    // last but leaves 10 alone when it comes first.
    const struct {
        std::string inner;
        double value;
        double expected;
    } cases[] = {
        {"<food add=\"2\"/><foodMultiplier add=\"0.5\"/>", 10.0, 17.0},
        {"<foodMultiplier add=\"0.5\"/><food add=\"2\"/>", 10.0, 17.0},
        {"<foodMultiplier add=\"0.1\"/><foodMultiplier mul=\"2\"/>", 1.0, 2.2},
        {"<foodMultiplier mul=\"2\"/><foodMultiplier add=\"0.1\"/>", 1.0, 2.1},
        {"<foodMultiplier add=\"0.1\"/><foodMultiplier add=\"0.2\"/>", 1.0, 1.3},
        {"<food add=\"5\"/><food max=\"12\"/>", 10.0, 12.0},
        {"<food max=\"12\"/><food add=\"5\"/>", 10.0, 15.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inner);
        const auto modifiers = loadList(effects(c.inner));
        double value = c.value;
        modifiers->modifyFood(value);
        // Factors such as 0.1 and 0.2 have no exact binary form, hence the small tolerance.
        EXPECT_NEAR(value, c.expected, 1e-12);
    }
    // Modifiers stack the same way across the list.
    const auto two = loadList("<modifiers><modifier><effects><food add=\"2\"/></effects></modifier>"
                          "<modifier><effects><foodMultiplier add=\"0.5\"/></effects></modifier></modifiers>");
    // The two passes run over the whole list, not modifier by modifier: the second modifier's
    // factor acts before the first one's addend. Otherwise the result would be (10 + 2) x 1.5 =
    // 18.
    double value = 10.0;
    two->modifyFood(value);
    EXPECT_DOUBLE_EQ(value, 17.0);
}

TEST(Modifiers, EachEffectReactsToItsOwnQuantityOnly) {
    const auto modifiers = loadList(effects("<food add=\"2\"/><creditsPerTurnMultiplier mul=\"3\"/><cost add=\"7\"/>"
                                        "<productionPerTurn add=\"1\"/><productionPerTurnMultiplier mul=\"2\"/>"));
    // A key that merely starts with the same word must not match: the multiplier for credits per
    // turn leaves plain credits at 10.
    double credits = 10.0;
    modifiers->modifyCredits(credits);
    EXPECT_DOUBLE_EQ(credits, 10.0);
    double creditsPerTurn = 10.0;
    modifiers->modifyCreditsPerTurn(creditsPerTurn);
    EXPECT_DOUBLE_EQ(creditsPerTurn, 30.0);
    double cost = 1.0;
    modifiers->modifyUnitCost(cost);
    EXPECT_DOUBLE_EQ(cost, 8.0);
    // The full operation gives 4 x 2 + 1 = 9. The two calls after it take the passes apart: the
    // coefficient sees just the multiplier (1 x 2 = 2) and the constant just the addend (4 + 1 =
    // 5).
    double production = 4.0;
    modifiers->modifyProductionPerTurn(production);
    EXPECT_DOUBLE_EQ(production, 9.0);
    double coefficient = 1.0;
    modifiers->modifyProductionPerTurnCoefficient(coefficient);
    EXPECT_DOUBLE_EQ(coefficient, 2.0);
    double constant = 4.0;
    modifiers->modifyProductionPerTurnConstant(constant);
    EXPECT_DOUBLE_EQ(constant, 5.0);
    // No effect in the list speaks of research, so the value comes back unchanged.
    double research = 4.0;
    modifiers->modifyResearchPerTurn(research);
    EXPECT_DOUBLE_EQ(research, 4.0);
}

// Each key and its multiplier key reach their own two-pass operation, the
// multiplier as the factor (10 x 1.5 + 2 = 17), and no other operation.
TEST(Modifiers, EachKeyPairChangesItsOwnOperation) {
    using Operation = void (Modifiers::*)(double&) const;
    // Member pointers let one loop try a key against all the operations in the table. A new key
    // with both forms belongs here too, or a mix-up with its neighbours goes unnoticed.
    const std::vector<std::pair<std::string, Operation>> operations = {
        {"buildingUpkeep", &Modifiers::modifyBuildingUpkeep},
        {"credits", &Modifiers::modifyCredits},
        {"creditsPerTurn", &Modifiers::modifyCreditsPerTurn},
        {"food", &Modifiers::modifyFood},
        {"frontierPenalty", &Modifiers::modifyFrontierPenalty},
        {"growth", &Modifiers::modifyGrowth},
        {"habitat", &Modifiers::modifyHabitat},
        {"minerals", &Modifiers::modifyMinerals},
        {"morale", &Modifiers::modifyMorale},
        {"pollution", &Modifiers::modifyPollution},
        {"powerDamage", &Modifiers::modifyPowerDamage},
        {"purchaseCost", &Modifiers::modifyPurchaseCost},
        {"refitCost", &Modifiers::modifyRefitCost},
        {"unitRank", &Modifiers::modifyUnitRank},
    };
    for (const auto& [key, own] : operations) {
        SCOPED_TRACE(key);
        const auto modifiers = loadList(effects("<" + key + " add=\"2\"/><" + key + "Multiplier add=\"0.5\"/>"));
        // Running the other operations as well catches a key wired to the wrong one, which a check
        // of its own result could miss.
        for (const auto& [other, operation] : operations) {
            double value = 10.0;
            ((*modifiers).*operation)(value);
            EXPECT_DOUBLE_EQ(value, other == key ? 17.0 : 10.0) << other;
        }
        // The multiplier alone is a factor, never an addend.
        const auto factor = loadList(effects("<" + key + "Multiplier add=\"0.5\"/>"));
        // As a factor the 0.5 gives 10 x 1.5 = 15; taken for an addend it would give 10.5.
        double value = 10.0;
        ((*factor).*own)(value);
        EXPECT_DOUBLE_EQ(value, 15.0);
    }
}

TEST(Modifiers, EmptyListChangesNothing) {
    Modifiers modifiers;
    double value = 3.5;
    modifiers.modifyFood(value);
    modifiers.modifyPower(value);
    // A null territory is a valid argument and means that there is no context.
    modifiers.modifyFoodPerTurn(value, nullptr);
    EXPECT_DOUBLE_EQ(value, 3.5);
    std::set<std::string> attributes = {"A"};
    modifiers.modifyAttributes(attributes);
    EXPECT_EQ(attributes, std::set<std::string>({"A"}));
}

TEST(Modifiers, AttributeAndScoreEffects) {
    const auto modifiers =
        loadList(effects("<attribute/><attribute add=\"Same\" remove=\"Same\"/><attribute add=\"New\" remove=\"Old\"/>"
                     "<score strategy=\"Expand\" add=\"2\"/><score strategy=\"Missing\" add=\"100\"/>"));
    // Within an effect the removal comes before the addition, so adding and removing "Same" leaves
    // it in the set. An attribute effect with neither changes nothing, and "Kept" is untouched
    // because no effect names it.
    std::set<std::string> attributes = {"Old", "Kept"};
    modifiers->modifyAttributes(attributes);
    EXPECT_EQ(attributes, std::set<std::string>({"Kept", "New", "Same"}));

    double score = 1.0;
    // The addend is weighted by the strategy's entry in the map: 1 + 2 x 0.5 = 2. "Missing" has no
    // entry, so its 100 counts for nothing, and "Defend" has no effect that uses it.
    modifiers->modifyScore(score, {{"Expand", 0.5}, {"Defend", 3.0}});
    EXPECT_DOUBLE_EQ(score, 2.0);
    score = 1.0;
    // With no strategies given, no score effect has a weight and the score stays as it was.
    modifiers->modifyScore(score, {});
    EXPECT_DOUBLE_EQ(score, 1.0);
}

// An unknown tag at any level fails with the tag named; an attribute counts
// as a tag ("<xmlattr>").
TEST(Modifiers, InvalidTags) {
    // The rows go down level by level: list, modifier, conditions, effects, then the territory
    // condition and its features. An attribute is refused on the elements that take none, even if
    // their content is otherwise valid.
    const struct {
        std::string xml;
        std::string tag;
    } cases[] = {
        {"<modifiers><bonus/></modifiers>", "bonus"},
        {"<modifiers owner=\"x\"><modifier/></modifiers>", "<xmlattr>"},
        {"<modifiers><modifier><extras/></modifier></modifiers>", "extras"},
        {"<modifiers><modifier kind=\"x\"/></modifiers>", "<xmlattr>"},
        {"<modifiers><modifier><conditions><weather/></conditions></modifier></modifiers>", "weather"},
        {"<modifiers><modifier><conditions strict=\"1\"/></modifier></modifiers>", "<xmlattr>"},
        {"<modifiers><modifier><effects><happiness add=\"1\"/></effects></modifier></modifiers>", "happiness"},
        {"<modifiers><modifier><effects all=\"1\"/></modifier></modifiers>", "<xmlattr>"},
        {"<modifiers><modifier><conditions><territory><roads/></territory></conditions></modifier></modifiers>",
         "roads"},
        {"<modifiers><modifier><conditions><territory><features><road name=\"R\"/></features></territory>"
         "</conditions></modifier></modifiers>",
         "road"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        Modifiers modifiers;
        try {
            modifiers.load(parseElement(c.xml));
            // Records a failure without throwing, so the loop goes on with the remaining rows.
            ADD_FAILURE() << "no exception";
        } catch (const orvek::core::Exception& error) {
            EXPECT_THAT(error.what(), HasSubstr(": Error: Invalid tag: \"" + c.tag + "\"."));
        }
    }
}

TEST(Modifiers, MissingRequiredAttributesFail) {
    // A score needs a strategy and a numeric addend, technologies and operations need a name, and
    // units need all four parts; the last row lacks the armour. The exception type is left open,
    // since these failures need not share the class used for invalid tags.
    for (const char* inner : {"<score strategy=\"S\"/>", "<score add=\"x\" strategy=\"S\"/>", "<technologies/>",
                              "<operations count=\"2\"/>", "<units type=\"T\" weaponType=\"W\" deviceType=\"D\"/>"}) {
        SCOPED_TRACE(inner);
        Modifiers modifiers;
        EXPECT_THROW(modifiers.load(parseElement(effects(inner))), std::exception);
    }
    Modifiers modifiers;
    // Conditions are held to the same rule: a faction condition without a name cannot be loaded.
    EXPECT_THROW(modifiers.load(parseElement("<modifiers><modifier><conditions><faction/></conditions>"
                                             "</modifier></modifiers>")),
                 std::exception);
}

// The modifiers read before a failing element stay in the list, which still
// owns them (ASan reports a leak or a double deletion otherwise).
TEST(Modifiers, FailureKeepsWhatWasRead) {
    Modifiers modifiers;
    EXPECT_THROW(modifiers.load(parseElement("<modifiers><modifier><effects><food add=\"1\"/></effects></modifier>"
                                             "<modifier><effects><food add=\"1\"/><nonsense/></effects></modifier>"
                                             "</modifiers>")),
                 orvek::core::Exception);
    double value = 0.0;
    modifiers.modifyFood(value);
    // The result is 1 and not 2: the second modifier is dropped as a whole, although its food
    // effect was read before the bad tag.
    EXPECT_DOUBLE_EQ(value, 1.0);
}

// Shared modifiers belong to the list that read them: aggregates and lists
// that received forwarded modifiers never delete them, whichever goes first.
TEST(Modifiers, SharedModifiersAreDeletedOnceByTheirOwner) {
    // This list is declared outside the block because its modifier is used by the lists inside,
    // which must go away first.
    auto source = loadList(effects("<food add=\"1\"/>"));
    {
        auto technology = loadList(effects("<food add=\"10\"/>"));
        technology->addModifiers(*source);
        Modifiers aggregate;
        aggregate.addModifiers(*technology);
        // The same source is added a second time, directly after arriving through the technology.
        // Duplicates are not merged, so the sum is 10 + 1 + 1 = 12.
        aggregate.addModifiers(*source);
        double value = 0.0;
        aggregate.modifyFood(value);
        EXPECT_DOUBLE_EQ(value, 12.0);
        // Copying and assigning pass on the shared modifiers as well, so both results still give
        // 12.
        const Modifiers copy(aggregate);
        Modifiers assigned;
        assigned = copy;
        value = 0.0;
        assigned.modifyFood(value);
        EXPECT_DOUBLE_EQ(value, 12.0);
        // Clearing lets go of the shared modifiers without deleting them; the technology and the
        // source still own theirs.
        aggregate.clear();
        value = 0.0;
        aggregate.modifyFood(value);
        EXPECT_DOUBLE_EQ(value, 0.0);
    }
    double value = 0.0;
    // The lists that borrowed the modifier are destroyed by now, and it still works for its owner.
    source->modifyFood(value);
    EXPECT_DOUBLE_EQ(value, 1.0);
    // Loading again drops only the list's own modifiers.
    auto list = loadList(effects("<food add=\"3\"/>"));
    list->addModifiers(*source);
    // The result of 4 shows that neither the former 3 nor the borrowed 1 still acts in this list.
    // The borrowed modifier itself survives, as the source still gives 1 afterwards.
    list->load(parseElement(effects("<food add=\"4\"/>")));
    value = 0.0;
    list->modifyFood(value);
    EXPECT_DOUBLE_EQ(value, 4.0);
    value = 0.0;
    source->modifyFood(value);
    EXPECT_DOUBLE_EQ(value, 1.0);
}

// The fixture is here for its world, which a territory needs to be created.
class ModifiersContextTest : public tarsune::testing::WorldFolderTest {};

// Without context only unconditional modifiers take part; a modifier whose
// conditions speak of another kind of thing never does.
TEST_F(ModifiersContextTest, WhoTakesPart) {
    // The addends are powers of ten, so the sum tells which modifiers took part: 11 means the
    // first and the second, and 100 or 1000 would betray the wrong one.
    const auto modifiers = loadList(
        "<modifiers>"
        "<modifier><effects><foodPerTurn add=\"1\"/></effects></modifier>"
        "<modifier><conditions><territory/></conditions><effects><foodPerTurn add=\"10\"/></effects></modifier>"
        "<modifier><conditions><territory><features><feature name=\"Forest\"/></features></territory></conditions>"
        "<effects><foodPerTurn add=\"100\"/></effects></modifier>"
        "<modifier><conditions><faction name=\"Any\"/></conditions><effects><foodPerTurn add=\"1000\"/>"
        "<food add=\"1000\"/></effects></modifier>"
        "<modifier><conditions><territory/><faction name=\"Any\"/></conditions>"
        "<effects><landscapePriority add=\"-5\"/></effects></modifier>"
        "</modifiers>");
    // A bare territory without features: it meets the empty territory condition but not the one
    // that asks for a forest.
    const tarsune::world::Territory territory(*world);

    double value = 0.0;
    modifiers->modifyFoodPerTurn(value, nullptr);
    EXPECT_DOUBLE_EQ(value, 1.0);
    value = 0.0;
    modifiers->modifyFoodPerTurn(value, &territory);
    // 1 from the unconditional modifier plus 10 from the territory one. The faction modifier stays
    // out although a territory is given, because its condition is about something else.
    EXPECT_DOUBLE_EQ(value, 11.0);
    value = 0.0;
    // The food effect sits behind a faction condition, and this call has no context to meet it
    // with.
    modifiers->modifyFood(value);
    EXPECT_DOUBLE_EQ(value, 0.0);
    value = 0.0;
    // The territory half of the conditions is met, but the faction half is not, and one unmet
    // condition is enough to keep the -5 out.
    modifiers->modifyLandscapePriority(value, territory);
    EXPECT_DOUBLE_EQ(value, 0.0);
}

} // namespace
