/*
 * Loads requirement XML, resolves the names in it against a small world, and checks the answers
 * for players, cities and unit specs. Most tests are tables: each row goes through the fixture's
 * helper, which parses, loads and then resolves, and the result is compared with an expected
 * value. The same requirements answer differently for each kind of subject, because items meant
 * for another kind are counted as met. Later tests cover added technologies, the passing of
 * attributes and modifiers to required technologies, and the errors raised while parsing or while
 * the world loads.
 */
#include "game/World/Requirements.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/FactionManager.h"
#include "game/World/Player.h"
#include "game/World/TechnologyManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::HasSubstr;
using tarsune::testing::parseElement;
using tarsune::world::Player;
using tarsune::world::Requirements;
using tarsune::world::Technology;

// A world with technologies A (tier 1, sub-tier 2) and B (tier 2), a faction
// F and a building Lab.
class RequirementsTest : public tarsune::testing::WorldFolderTest {
protected:
    // The definitions are written before load(), which reads them. A test that writes further
    // files afterwards has to make a new world and load again, as the forwarding and
    // unresolved-name tests do.
    void SetUp() override {
        WorldFolderTest::SetUp();
        writeGame("Technologies/A.xml", "<technology category=\"Physics\" reward=\"Unit\" tier=\"1\" subTier=\"2\"/>");
        writeGame("Technologies/B.xml", "<technology category=\"Biology\" reward=\"Building\" tier=\"2\"/>");
        writeGame("Factions/F.xml", "<faction color=\"Red\"/>");
        writeGame("Buildings/Lab.xml", "<building upkeep=\"1\"/>");
        writeDefaultParts();
        load();
    }

    // Runs both stages: load() takes the names from the XML, and set() looks them up in the world,
    // so it has to come second. The null entity means that there is nothing to forward attributes,
    // modifiers or a tier from.
    Requirements resolved(const std::string& xml) {
        Requirements requirements;
        requirements.load(parseElement(xml));
        requirements.set(*world, nullptr);
        return requirements;
    }

    // Asks the current world on each call and fetches by name, so after makeWorld() the same call
    // gives the new world's object.
    Technology& technology(const std::string& name) { return world->getTechnologyManager().get(name); }

    // The player is built against the world but not added to its player manager, so the returned
    // pointer is its sole owner here. An empty faction name stands for a player without a faction,
    // which FactionItem relies on.
    std::unique_ptr<Player> player(const std::vector<std::string>& technologies, const std::string& faction = "") {
        auto made = std::make_unique<Player>(*world, "P", faction);
        for (const std::string& name : technologies) {
            made->addTechnology(technology(name));
        }
        return made;
    }
};

// Without min, each item of a group must be met. A min of 0 or one that is not a number gives the
// same result: with two technologies and only A owned, both rows expect false. A min above the
// number of items is not lowered to fit, so min 3 over two items fails even for an owner of both.
// No groups, or a group without items, holds for everyone.
TEST_F(RequirementsTest, GroupsAndMin) {
    const std::string two = "<player><technology name=\"A\"/><technology name=\"B\"/></player>";
    const struct {
        std::string xml;
        std::vector<std::string> owned;
        bool expected;
    } cases[] = {
        {"<requirements/>", {}, true},
        {"<requirements><group/></requirements>", {}, true},
        {"<requirements><group>" + two + "</group></requirements>", {"A", "B"}, true},
        {"<requirements><group>" + two + "</group></requirements>", {"A"}, false},
        {"<requirements><group min=\"1\">" + two + "</group></requirements>", {"B"}, true},
        {"<requirements><group min=\"1\">" + two + "</group></requirements>", {}, false},
        {"<requirements><group min=\"0\">" + two + "</group></requirements>", {"A"}, false},
        {"<requirements><group min=\"x\">" + two + "</group></requirements>", {"A"}, false},
        {"<requirements><group min=\"3\">" + two + "</group></requirements>", {"A", "B"}, false},
        {"<requirements><group><player><technology name=\"A\"/><technology name=\"A\"/></player></group>"
         "</requirements>",
         {"A"},
         true},
        // Two groups: both must hold.
        {"<requirements><group><player><technology name=\"A\"/></player></group>"
         "<group><player><technology name=\"B\"/></player></group></requirements>",
         {"A"},
         false},
        {"<requirements><group><player><technology name=\"A\"/></player></group>"
         "<group><player><technology name=\"B\"/></player></group></requirements>",
         {"A", "B"},
         true},
        // The player test counts the city items as met.
        {"<requirements><group min=\"1\"><city><building name=\"Lab\"/><coast/></city>"
         "<player><technology name=\"A\"/></player></group></requirements>",
         {},
         true},
        {"<requirements><group><city><building name=\"Lab\"/></city>"
         "<player><technology name=\"A\"/></player></group></requirements>",
         {"A"},
         true},
        // A unit element is accepted and carries nothing.
        {"<requirements><group><unit kind=\"x\"><anything/></unit></group></requirements>", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const Requirements requirements = resolved(c.xml);
        // The temporary player lives until the end of this full expression, which is long enough
        // for the check.
        EXPECT_EQ(requirements.isSatisfied(*player(c.owned)), c.expected);
    }
}

// Extra technologies count as owned, once each, beside the player's own;
// the player keeps what it has.
TEST_F(RequirementsTest, ExtraTechnologies) {
    // The extras form a union with the owned technologies and are not added up by number: owning A
    // with A again as an extra still meets one of two items and fails. With B as the extra, both
    // are met.
    const std::string two = "<player><technology name=\"A\"/><technology name=\"B\"/></player>";
    const struct {
        std::string xml;
        std::vector<std::string> owned;
        std::vector<std::string> extra;
        std::string faction;
        bool expected;
    } cases[] = {
        {"<requirements><group>" + two + "</group></requirements>", {"A"}, {"B"}, "", true},
        {"<requirements><group>" + two + "</group></requirements>", {}, {"A", "B"}, "", true},
        {"<requirements><group>" + two + "</group></requirements>", {"A"}, {"A"}, "", false},
        {"<requirements><group>" + two + "</group></requirements>", {}, {"B"}, "", false},
        {"<requirements><group min=\"1\">" + two + "</group></requirements>", {}, {"B"}, "", true},
        {"<requirements><group min=\"1\">" + two + "</group></requirements>", {}, {}, "", false},
        // The faction and the city items count as without extras.
        {"<requirements><group><player><faction name=\"F\"/><technology name=\"A\"/></player></group>"
         "</requirements>",
         {},
         {"A"},
         "F",
         true},
        {"<requirements><group><player><faction name=\"F\"/><technology name=\"A\"/></player></group>"
         "</requirements>",
         {},
         {"A"},
         "",
         false},
        {"<requirements><group><city><building name=\"Lab\"/></city>"
         "<player><technology name=\"B\"/></player></group></requirements>",
         {},
         {"B"},
         "",
         true},
        // Two groups: the extras may meet one and not the other.
        {"<requirements><group><player><technology name=\"A\"/></player></group>"
         "<group><player><technology name=\"B\"/></player></group></requirements>",
         {},
         {"A"},
         "",
         false},
        {"<requirements><group><player><technology name=\"A\"/></player></group>"
         "<group><player><technology name=\"B\"/></player></group></requirements>",
         {"B"},
         {"A"},
         "",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml + " extra " + std::to_string(c.extra.size()));
        const Requirements requirements = resolved(c.xml);
        // Kept in a variable because the same player is asked several times below, and must still
        // be unchanged after the first check.
        const std::unique_ptr<Player> subject = player(c.owned, c.faction);
        std::unordered_set<const Technology*> extra;
        for (const std::string& name : c.extra) {
            extra.insert(&technology(name));
        }
        EXPECT_EQ(requirements.isSatisfied(*subject, extra), c.expected);
        // Comparing sizes is enough to show that no extra was given to the player, since no row
        // lists an owned technology twice.
        EXPECT_EQ(subject->getTechnologies().size(), c.owned.size());
        // No extras: the plain player test.
        EXPECT_EQ(requirements.isSatisfied(*subject, {}), requirements.isSatisfied(*subject));
    }
}

// Two faction names in one player element make a single item, so min is 1 and not 2. The name
// given last, F, is the one the player has here, and it satisfies the group. A player without a
// faction does not.
TEST_F(RequirementsTest, FactionItem) {
    const Requirements requirements =
        resolved("<requirements><group><player><faction name=\"Other\"/><faction name=\"F\"/></player></group>"
                 "</requirements>");
    EXPECT_EQ(requirements.getGroups().front().getMin(), 1u);
    EXPECT_TRUE(requirements.isSatisfied(*player({}, "F")));
    EXPECT_FALSE(requirements.isSatisfied(*player({})));
}

// The count column shows how city items are stored. Coast and noCoast share one item, and with
// both given in that order the later noCoast applies: count 1, met by a city without a coast.
// Items from two city elements in one group are added together, so noCoast plus Lab gives 2. This
// city meets just one of them, which fails without min and passes with min 1.
TEST_F(RequirementsTest, CityTest) {
    // A city without a territory has no coast and no buildings.
    const tarsune::world::City city(*world);
    const struct {
        const char* xml;
        unsigned int count;
        bool expected;
    } cases[] = {
        {"<requirements><group><city><noCoast/></city></group></requirements>", 1, true},
        {"<requirements><group><city><coast/></city></group></requirements>", 1, false},
        {"<requirements><group><city><coast/><noCoast/></city></group></requirements>", 1, true},
        {"<requirements><group><city><building name=\"Lab\"/></city></group></requirements>", 1, false},
        {"<requirements><group><city><noCoast/></city><city><building name=\"Lab\"/></city></group>"
         "</requirements>",
         2,
         false},
        {"<requirements><group min=\"1\"><city><noCoast/><building name=\"Lab\"/></city></group>"
         "</requirements>",
         2,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const Requirements requirements = resolved(c.xml);
        EXPECT_EQ(requirements.getGroups().front().getCity().count(), c.count);
        EXPECT_EQ(requirements.isSatisfied(city), c.expected);
    }
}

TEST_F(RequirementsTest, UnitSpecTest) {
    const tarsune::world::UnitSpec spec(*world);
    EXPECT_EQ(spec.getName(), "-Trooper0+None+None+None");
    // A player item counts as met for a unit spec, so the group of one passes with its default
    // min. The next check asks for 2 out of that single item, and 1 is less than 2, so counting as
    // met does not bypass min.
    EXPECT_TRUE(resolved("<requirements><group><player><technology name=\"A\"/></player></group>"
                         "</requirements>")
                    .isSatisfied(spec));
    EXPECT_FALSE(resolved("<requirements><group min=\"2\"><player><technology name=\"A\"/></player></group>"
                          "</requirements>")
                     .isSatisfied(spec));
    // A generated group has no items and min 1: it holds for no unit spec.
    Requirements generated;
    // Technologies added by code are alternatives, unlike those listed in a group without min: a
    // player owning just B passes below, and one owning neither fails.
    generated.addTechnology(technology("A"));
    generated.addTechnology(technology("B"));
    EXPECT_FALSE(generated.isSatisfied(spec));
    EXPECT_TRUE(generated.isSatisfied(*player({"B"})));
    EXPECT_FALSE(generated.isSatisfied(*player({})));
}

TEST_F(RequirementsTest, TechnologyAccess) {
    // Freshly built requirements have no technology list at all, so getTechnologies() gives null
    // and callers must check for it. hasTechnology() copes with that state and answers false.
    Requirements empty;
    EXPECT_EQ(empty.getTechnologies(), nullptr);
    EXPECT_FALSE(empty.hasTechnology(technology("A")));
    Requirements requirements = resolved("<requirements><group><player><technology name=\"A\"/></player></group>"
                                         "</requirements>");
    // An assertion that stops the test, so the lookups below run only when a list exists.
    ASSERT_NE(requirements.getTechnologies(), nullptr);
    EXPECT_TRUE(requirements.hasTechnology(technology("A")));
    EXPECT_FALSE(requirements.hasTechnology(technology("B")));
    // A rerun of set rebuilds from the names and drops added technologies.
    requirements.addTechnology(technology("B"));
    EXPECT_TRUE(requirements.hasTechnology(technology("B")));
    requirements.set(*world, nullptr);
    EXPECT_FALSE(requirements.hasTechnology(technology("B")));

    Requirements combined;
    // Adding the same requirements twice keeps both copies of the group; nothing is merged, hence
    // two groups afterwards.
    combined.addRequirements(requirements);
    combined.addRequirements(requirements);
    EXPECT_EQ(combined.getGroups().size(), 2u);
    EXPECT_TRUE(combined.hasTechnology(technology("A")));
}

// A forwarding entity gives each required technology its attribute names
// and modifiers once, however often it is resolved, and takes the tier of
// the last technology in name order.
TEST_F(RequirementsTest, ForwardingIsIdempotent) {
    writeGame("Buildings/Mill.xml",
              "<building upkeep=\"1\"><attributes><attribute name=\"Milling\"/></attributes>"
              "<modifiers><modifier><effects><food add=\"2\"/></effects></modifier></modifiers>"
              "<requirements><group><player><technology name=\"B\"/><technology name=\"A\"/></player></group>"
              "</requirements></building>");
    // The world from SetUp was loaded before Mill.xml existed, so a new one is made and loaded to
    // take it in.
    makeWorld(false);
    load();
    tarsune::world::BuildingType& mill = world->getBuildingTypeManager().get("Mill");
    // Loading has already resolved the requirements once, so the tier is set before the loop. The
    // XML names B first and A last, yet the result is B's 2 and 0 and not A's 1 and 2, which shows
    // that name order decides.
    EXPECT_EQ(mill.getTier(), 2u);
    EXPECT_EQ(mill.getSubTier(), 0u);
    // Two more resolutions on top of the one during loading. If each added the modifier again,
    // food would come out as 4 or more instead of 2, and the modifier list would grow beyond one
    // entry.
    for (int run = 0; run < 2; ++run) {
        mill.getRequirements().set(*world, &mill);
        for (const char* name : {"A", "B"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(technology(name).getAttributes(), std::set<std::string>({"Milling"}));
            EXPECT_EQ(technology(name).getModifiers().getModifiers().size(), 1u);
            double food = 0.0;
            technology(name).getModifiers().modifyFood(food);
            EXPECT_DOUBLE_EQ(food, 2.0);
        }
    }
    // Without forwarding, nothing moves.
    Requirements requirements;
    requirements.load(parseElement("<requirements><group><player><technology name=\"A\"/></player></group>"
                                   "</requirements>"));
    // B now acts as the entity that requires A, with forwarding switched off. B keeps its own tier
    // 2 instead of taking A's 1, and A still has just the one modifier it got from Mill.
    technology("B").setForwardAttributesAndModifiersToRequiredTechnologies(false);
    requirements.set(*world, &technology("B"));
    EXPECT_EQ(technology("B").getTier(), 2u);
    EXPECT_EQ(technology("A").getModifiers().getModifiers().size(), 1u);
}

// Attributes appear in the parsed tree as a child called <xmlattr>, so an unexpected attribute is
// reported as an invalid tag under that name. The last row is different: the technology tag is
// valid there, but its name attribute is missing and the lookup itself fails.
TEST_F(RequirementsTest, LoadingErrors) {
    const struct {
        const char* xml;
        const char* part;
    } cases[] = {
        {"<requirements strict=\"1\"/>", "Invalid tag: \"<xmlattr>\"."},
        {"<requirements><set/></requirements>", "Invalid tag: \"set\"."},
        {"<requirements><group><team/></group></requirements>", "Invalid tag: \"team\"."},
        {"<requirements><group><city near=\"1\"/></group></requirements>", "Invalid tag: \"<xmlattr>\"."},
        {"<requirements><group><player><unit/></player></group></requirements>", "Invalid tag: \"unit\"."},
        {"<requirements><group><player><technology/></player></group></requirements>", "No such node"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        Requirements requirements;
        try {
            // Only load() runs here, without set(), so these errors come from the structure of the
            // XML and not from names unknown to the world.
            requirements.load(parseElement(c.xml));
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.part));
        }
    }
}

// A name that no definition bears fails the world's loading, naming the
// entry and the name.
TEST_F(RequirementsTest, UnresolvedNameFailsTheLoading) {
    // The file sits in a subfolder so that the message can be checked for the whole entry path,
    // Buildings/Sub/Broken, without the extension. The XML itself is well formed and passes the
    // parsing stage; the name fails when the world resolves it.
    writeGame("Buildings/Sub/Broken.xml",
              "<building upkeep=\"0\"><requirements><group><player><technology name=\"Nowhere\"/></player></group>"
              "</requirements></building>");
    makeWorld(false);
    try {
        load();
        ADD_FAILURE() << "no exception";
    } catch (const orvek::core::Exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("Requirements of \"Buildings/Sub/Broken\""));
        EXPECT_THAT(error.what(), HasSubstr("\"Nowhere\" does not exist."));
    }
}

} // namespace
