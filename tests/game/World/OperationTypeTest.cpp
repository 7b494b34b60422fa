/*
 * Checks how operation types are read from XML and how they behave once loaded. The loading tests
 * write text into the game data, build a world over it and fetch the type from that world's
 * manager, so they cover the whole load and not just one parser. The helpers build on each other:
 * failure calls only, and only calls loadTypes with a single file named O, which is why the
 * expected errors speak of "O:" or O.xml. Data is cleared before every such load, so the rows of a
 * table do not influence each other.
 */
#include "game/World/OperationType.h"

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/EntityState.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Order.h"
#include "tests/game/World/OperationTesting.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::HasSubstr;
using tarsune::testing::operationStates;
using tarsune::testing::operationText;
using tarsune::world::OperationType;

class OperationTypeTest : public tarsune::testing::WorldFolderTest {
protected:
    // Loads the files (name below "Operations/", text) into a fresh world.
    void loadTypes(const std::vector<std::pair<std::string, std::string>>& files) {
        // Clearing comes first, or files of the previous load would be read again beside the new
        // ones. The default parts must follow it, since they would be cleared as well.
        clearData();
        writeDefaultParts();
        for (const auto& [name, text] : files) {
            writeGame("Operations/" + name + ".xml", text);
        }
        // Loading reads the files, so it has to wait until all of them are written.
        makeWorld(false);
        load();
    }

    // The reference belongs to the world of this load. The next call makes another world, so a
    // test finishes its checks on one type before it asks for the next.
    const OperationType& only(const std::string& text) {
        loadTypes({{"O", text}});
        return world->getOperationTypeManager().get("O");
    }

    // Turns a failed load into its message for the checks to search. A load that succeeds gives a
    // fixed text that matches none of the expected parts, so the case fails and shows it.
    // Exceptions of other types are not caught here and fail the test on their own.
    std::string failure(const std::string& text) {
        try {
            only(text);
        } catch (const orvek::core::Exception& error) {
            return error.what();
        }
        return "no exception";
    }
};

TEST_F(OperationTypeTest, CategoriesAndTheirHitters) {
    struct Case {
        const char* name;
        unsigned int code;
        bool offensive;
    };
    // The codes run from 0 to 10 without a gap. BlackHole, EMPBeam, Missile and Bombardment are
    // the offensive ones.
    const Case cases[] = {{"BlackHole", 0, true},   {"DropPod", 1, false},     {"EMPBeam", 2, true},
                          {"Growth", 3, false},     {"Missile", 4, true},      {"NanoRobots", 5, false},
                          {"Promotion", 6, false},  {"Satellite", 7, false},   {"Shield", 8, false},
                          {"Bombardment", 9, true}, {"ColonyPod", 10, false}};
    // Ties the table to the map: a category added to CATEGORYMAP without a row here stops the
    // test.
    ASSERT_EQ(OperationType::CATEGORYMAP.size(), std::size(cases));
    for (const Case& c : cases) {
        const OperationType& type = only(operationText(c.name));
        EXPECT_EQ(type.getCategory(), c.code) << c.name;
        EXPECT_EQ(type.getCategoryName(), c.name);
        EXPECT_EQ(type.isOffensiveHitter(), c.offensive) << c.name;
    }
}

TEST_F(OperationTypeTest, DefaultsAndValues) {
    const OperationType& plain = only(operationText("Growth"));
    EXPECT_TRUE(plain.isDeployable());
    EXPECT_FALSE(plain.hasDamageCities());
    EXPECT_EQ(plain.getImage(), "Reports/ResearchComplete/Operation");
    EXPECT_EQ(plain.getBasePower(nullptr), 0.0);
    EXPECT_EQ(plain.getModel().getType(), 0u);
    EXPECT_TRUE(plain.getOrders().empty());
    EXPECT_EQ(plain.getOrder("Deploy"), nullptr);
    EXPECT_EQ(plain.getDirectory(), "Operations/");

    // Both flags are set to the opposite of their defaults, so a value that was not read would
    // show.
    const OperationType& set = only(operationText(
        "Shield", "deployable=\"false\" damageCities=\"true\" image=\"Pic\" power=\"2.5\" tier=\"2\"",
        "<model type=\"7\"/>"));
    EXPECT_FALSE(set.isDeployable());
    EXPECT_TRUE(set.hasDamageCities());
    EXPECT_EQ(set.getImage(), "Pic");
    EXPECT_EQ(set.getBasePower(nullptr), 2.5);
    EXPECT_EQ(set.getModel().getType(), 7u);
    EXPECT_EQ(set.getTier(), 2u);

    // Values that do not convert count as absent; a model without a usable
    // type keeps the one it had.
    const OperationType& odd = only(operationText("Shield", "deployable=\"maybe\" damageCities=\"2\" power=\"x\"",
                                                  "<model type=\"4\"/><model type=\"-1\"/><model/>"));
    // These three equal the defaults of the plain type above: "maybe" leaves true, "2" leaves
    // false and "x" leaves 0.
    EXPECT_TRUE(odd.isDeployable());
    EXPECT_FALSE(odd.hasDamageCities());
    EXPECT_EQ(odd.getBasePower(nullptr), 0.0);
    EXPECT_EQ(odd.getModel().getType(), 4u);
}

// The missile of the fixtures: power 10, its own modifiers raise the factor
// to 1.5 and then add 2; a conditional modifier does not count.
TEST_F(OperationTypeTest, MissileBasePower) {
    const OperationType& missile = only(operationText(
        "Missile", "power=\"10\"",
        "<modifiers><modifier><effects><basePowerMultiplier add=\"0.5\"/><basePower add=\"2\"/></effects>"
        "</modifier><modifier><conditions><unitSpec/></conditions><effects><basePower add=\"100\"/></effects>"
        "</modifier></modifiers>"));
    EXPECT_EQ(missile.getCategory(), 4u);
    EXPECT_TRUE(missile.isOffensiveHitter());
    // 10 * (1 + 0.5) + 2 = 17. Adding before multiplying would give 18, and counting the
    // conditional modifier would give 117.
    EXPECT_DOUBLE_EQ(missile.getBasePower(nullptr), 17.0);
}

// Repeated elements are treated in two ways: orders from several lists are collected, here 2 + 1 =
// 3, while a later states element takes the place of the earlier one.
TEST_F(OperationTypeTest, OrdersAndStates) {
    const OperationType& type = only(
        "<operation category=\"Missile\"><orders><order name=\"Deploy\" hidden=\"true\"/><order name=\"Deploy\"/>"
        "</orders><orders><order name=\"Recall\"/></orders>" +
        operationStates("1", "2") + operationStates("1500.9", "0") + "</operation>");
    // Must hold before the list is indexed, so it ends the test on failure.
    ASSERT_EQ(type.getOrders().size(), 3u);
    EXPECT_EQ(type.getOrders()[0]->getName(), "Deploy");
    EXPECT_EQ(type.getOrders()[2]->getName(), "Recall");
    // The first of two orders of one name.
    EXPECT_EQ(type.getOrder("Deploy"), type.getOrders()[0]);
    // Only the first "Deploy" is hidden, so the flag also tells which of the two was found.
    EXPECT_TRUE(type.getOrder("Deploy")->isHidden());
    EXPECT_EQ(type.getOrder("Recall"), type.getOrders()[2]);
    // Names are matched with their case, and an unknown name gives null.
    EXPECT_EQ(type.getOrder("deploy"), nullptr);
    // The second states element replaces the first.
    EXPECT_DOUBLE_EQ(type.getStates().get("Deploy").getDuration(), 1500.9);
    // A "Disappear" of 0 loads, whereas LoadErrors shows that a "Deploy" below one millisecond is
    // refused.
    EXPECT_DOUBLE_EQ(type.getStates().get("Disappear").getDuration(), 0.0);
}

TEST_F(OperationTypeTest, MillisecondsAreTruncated) {
    struct Case {
        double duration;
        unsigned int milliseconds;
    };
    // Fractions are cut off, not rounded: 1500.9 gives 1500. Negative numbers and NaN give 0, and
    // 1e300 stops at the largest 32-bit value. These last inputs matter because converting a
    // double that does not fit into an unsigned integer is undefined in C++.
    for (const Case& c : {Case{1500.9, 1500}, Case{1.0, 1}, Case{0.99, 0}, Case{0.0, 0}, Case{-3.5, 0},
                          Case{std::nan(""), 0}, Case{1e300, 4294967295u}}) {
        EXPECT_EQ(OperationType::toMilliseconds(c.duration), c.milliseconds) << c.duration;
    }
}

TEST_F(OperationTypeTest, LoadErrors) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Each row breaks one rule. With both states absent "Deploy" is reported first. A "Deploy" of
    // 0.9 fails like -20 or a text that is no number, because less than one whole millisecond
    // remains. For the unclosed element only the file name is expected, not the XML parser's
    // wording.
    const Case cases[] = {
        {"<operation>" + operationStates() + "</operation>", "<xmlattr>.category"},
        {operationText("missile"), "O: Invalid category: \"missile\"."},
        {operationText(""), "O: Invalid category: \"\"."},
        {"<operation category=\"Missile\"/>", "O: Missing state: \"Deploy\"."},
        {operationText("Missile", "", "", "<states><state name=\"Deploy\" duration=\"5\"/></states>"),
         "O: Missing state: \"Disappear\"."},
        {operationText("Missile", "", "", "<states><state name=\"Disappear\" duration=\"5\"/></states>"),
         "O: Missing state: \"Deploy\"."},
        {operationText("Missile", "", "", operationStates("0.9")),
         "O: The state \"Deploy\" lasts less than one millisecond."},
        {operationText("Missile", "", "", operationStates("-20")),
         "O: The state \"Deploy\" lasts less than one millisecond."},
        {operationText("Missile", "", "", operationStates("soon")),
         "O: The state \"Deploy\" lasts less than one millisecond."},
        {operationText("Missile", "", "<weapon/>"), "Invalid tag: \"weapon\"."},
        {operationText("Missile", "", "<orders kind=\"x\"/>"), "Invalid tag: \"<xmlattr>\"."},
        {operationText("Missile", "", "<orders><order/></orders>"), "No such node (<xmlattr>.name)"},
        {operationText("Missile", "", "<orders><order name=\"Deploy\"><target/></order></orders>"),
         "Invalid tag: \"target\"."},
        {"<operation category=\"Missile\"><states kind=\"x\"/></operation>", "Invalid tag: \"<xmlattr>\"."},
        {"<operation category=\"Missile\"><states><state duration=\"5\"/></states></operation>",
         "No such node (<xmlattr>.name)"},
        {"<unit category=\"Missile\"/>", "No such node (operation)"},
        {"<operation category=\"Missile\">", "O.xml"},
    };
    for (const Case& c : cases) {
        const std::string message = failure(c.text);
        EXPECT_THAT(message, HasSubstr(c.message)) << c.text;
        // Whatever the cause, the message has to lead back to the file.
        EXPECT_THAT(message, HasSubstr("O.xml")) << c.text;
    }
    // The invalid category leaves load once and is wrapped once more: both
    // throw sites are named.
    EXPECT_EQ(tarsune::testing::countOf(failure(operationText("Nuke")), "OperationType.cpp"), 2u);
}

TEST_F(OperationTypeTest, DisplayOrderAndStats) {
    loadTypes({{"Beta", operationText("Satellite", "tier=\"1\" cost=\"30\"")},
               {"Alpha", operationText("Satellite", "tier=\"1\"")},
               {"Zulu", operationText("Satellite", "tier=\"0\"")},
               {"alpha", operationText("Satellite", "tier=\"1\"")}});
    const auto& types = world->getOperationTypeManager();
    const OperationType& alpha = types.get("Alpha");
    const OperationType& lower = types.get("alpha");
    const OperationType& beta = types.get("Beta");
    const OperationType& zulu = types.get("Zulu");
    struct Case {
        const OperationType* left;
        const OperationType* right;
        bool less;
    };
    // The lower tier comes first, so Zulu precedes Alpha. Within a tier the name decides, with
    // capitals before small letters: Beta precedes alpha. A type is not less than itself, which
    // sorting relies on.
    for (const Case& c : {Case{&alpha, &beta, true}, Case{&beta, &alpha, false}, Case{&zulu, &alpha, true},
                          Case{&beta, &zulu, false}, Case{&beta, &lower, true}, Case{&alpha, &alpha, false}}) {
        EXPECT_EQ(*c.left < *c.right, c.less) << c.left->getName() << " < " << c.right->getName();
    }
    EXPECT_EQ(beta.getStats(nullptr, nullptr), "<icon texture='Attributes/Production'/> 30");
}

} // namespace
