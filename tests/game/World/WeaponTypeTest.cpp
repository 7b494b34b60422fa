/*
 * Loads weapon types from XML texts through a world and checks their values, branches, load
 * errors, percentages and sort order. As in the unit type tests, only() gives one type, here named
 * "W", and failure() gives the message of a load that throws. A branch holds the icon, mesh,
 * material and states for one unit category, and much of the testing is about which branch or
 * state wins when several are given. Each load makes the shared world again, so results are
 * checked before the next one.
 */
#include "game/World/WeaponType.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/WeaponTypeManager.h"
#include "tests/game/World/WorldTesting.h"
#include "tests/support/Exceptions.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using tarsune::world::WeaponType;

class WeaponTypeTest : public tarsune::testing::WorldFolderTest {
protected:
    // Clears the folder, writes the single file and only then loads, so the manager holds nothing
    // from an earlier text. The reference is meant for use until the next call.
    const WeaponType& only(const std::string& text) {
        clearData();
        writeGame("Weapons/W.xml", text);
        makeWorld(false);
        load();
        return world->getWeaponTypeManager().get("W");
    }

    // A load that succeeds returns "no exception", which fits none of the expected endings.
    // Exceptions of other types are not caught and fail the test.
    std::string failure(const std::string& text) {
        try {
            only(text);
        } catch (const orvek::core::Exception& error) {
            return error.what();
        }
        return "no exception";
    }
};

TEST_F(WeaponTypeTest, DefaultsAndRange) {
    const WeaponType& plain = only("<weapon category=\"Laser\" icon=\"Own\"/>");
    EXPECT_EQ(plain.getCategory(), WeaponType::LASER);
    EXPECT_EQ(plain.getCategoryName(), "Laser");
    EXPECT_EQ(plain.getExplosion(), WeaponType::DEFAULT);
    EXPECT_EQ(plain.getImage(), "Reports/ResearchComplete/Weapon");
    EXPECT_EQ(plain.getRangeMin(), 1u);
    EXPECT_EQ(plain.getRangeMax(), 1u);
    EXPECT_TRUE(plain.getBranches().isEmpty());
    // Without branches the weapon shows the icon of its common part.
    EXPECT_EQ(plain.getIcon(), "Own");
    // Asking for the icon of one unit category needs a branch for it. The weapon's own icon is no
    // substitute, and the call throws.
    EXPECT_EQ(testsupport::thrownMessage([&] { plain.getIcon("Tank"); }), "\"Tank\" does not exist.");

    // Both ends of the range are inclusive, and each defaults to 1, so without attributes only
    // distance 1 is in range. rangeMax="far" cannot be read and stays 1, which with rangeMin 0
    // gives distances 0 and 1. A minimum above the maximum is accepted and leaves no distance in
    // range.
    const struct {
        const char* attributes;
        std::vector<bool> inRange; // distances 0 to 4
    } cases[] = {
        {"", {false, true, false, false, false}},
        {"rangeMin=\"2\" rangeMax=\"3\"", {false, false, true, true, false}},
        {"rangeMin=\"0\" rangeMax=\"far\"", {true, true, false, false, false}},
        {"rangeMin=\"3\" rangeMax=\"2\"", {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const WeaponType& weapon = only(std::string("<weapon category=\"Artillery\" ") + c.attributes + "/>");
        for (unsigned int distance = 0; distance < c.inRange.size(); ++distance) {
            // The index in the list is the distance, and it is printed on failure because the
            // trace names only the attributes.
            EXPECT_EQ(weapon.canAttackAtRange(distance), c.inRange[distance]) << distance;
        }
    }
    EXPECT_EQ(only("<weapon category=\"Acid\" explosion=\"Acid\" image=\"Pic\"/>").getExplosion(),
              WeaponType::ACID_EXPLOSION);
    // The world still holds the weapon loaded by the statement above, so its image can be checked
    // without another load.
    EXPECT_EQ(world->getWeaponTypeManager().get("W").getImage(), "Pic");
}

TEST_F(WeaponTypeTest, Branches) {
    // The branch tags old, b, c and d are arbitrary: a branch is known by its unitCategory. The
    // comment inside the first Trooper branch must be skipped, since an unknown element there
    // would be an error.
    const WeaponType& weapon = only(
        "<weapon category=\"Automatic\" icon=\"Own\">"
        "<branches><old unitCategory=\"Mech\" icon=\"Old\"/></branches>"
        "<branches>"
        "<b unitCategory=\"Trooper\" icon=\"T1\" mesh=\"M\" material=\"Mat\"><!-- a note -->"
        "<states><s name=\"Fire\" duration=\"500\" sound=\"Bang\"/><s name=\"Fire\" duration=\"700\"/></states>"
        "<states><s name=\"Windup\" animation=\"Up\" animationVariations=\"1\"/></states></b>"
        "<c unitCategory=\"Tank\" icon=\"K\"/>"
        "<d unitCategory=\"Trooper\" icon=\"T2\"><states><s name=\"Fire\"/><s name=\"Winddown\"/></states></d>"
        "</branches></weapon>");
    const auto& branches = weapon.getBranches();
    // Only the last branches element counts; of two equal categories the later one.
    EXPECT_EQ(branches.contains("Mech"), nullptr);
    ASSERT_NE(branches.contains("Tank"), nullptr);
    // Mesh and material are optional and empty when not given, unlike the icon, without which the
    // load fails.
    EXPECT_EQ(branches.get("Tank").getMesh(), "");
    EXPECT_EQ(branches.get("Tank").getMaterial(), "");
    EXPECT_EQ(branches.get("Tank").getStates().contains("Fire"), nullptr);
    const tarsune::world::WeaponBranch& trooper = branches.get("Trooper");
    // The later Trooper branch replaces the earlier one completely, so the icon is "T2" and its
    // states are the ones written there. Keys are case-sensitive, which is why "trooper" is not
    // found below.
    EXPECT_EQ(trooper.getIcon(), "T2");
    EXPECT_EQ(trooper.getUnitCategory(), "Trooper");
    EXPECT_NE(trooper.getStates().contains("Winddown"), nullptr);
    EXPECT_EQ(branches.contains("trooper"), nullptr);
    EXPECT_EQ(weapon.getIcon("Trooper"), "T2");
    // The weapon's own icon is the branch first by name, whatever the hashing.
    EXPECT_EQ(weapon.getIcon(), "K");
    EXPECT_EQ(weapon.getIconTag("Tank", 16),
              "<icon color='" + tarsune::world::TieredEntity::TIER_0_COLOR.toString() + "' texture='K' width='16'/>");

    // A branch's states: a second states element replaces the first, the
    // later of two equal names wins.
    const WeaponType& single = only(
        "<weapon category=\"Automatic\"><branches><b unitCategory=\"Trooper\" icon=\"T\" mesh=\"M\" material=\"Mat\">"
        "<!-- a note --><states><s name=\"Fire\" duration=\"500\" sound=\"Bang\"/><s name=\"Fire\" duration=\"700\"/>"
        "</states><states><s name=\"Windup\" animation=\"Up\" animationVariations=\"1\"/><!-- another -->"
        "<s name=\"Fire\" duration=\"300\"/><s name=\"Fire\" duration=\"900\"/></states></b></branches></weapon>");
    const tarsune::world::WeaponBranch& branch = single.getBranches().get("Trooper");
    EXPECT_EQ(branch.getMesh(), "M");
    EXPECT_EQ(branch.getMaterial(), "Mat");
    // The second states element has Fire with 300 and then 900, so 900 remains. The sound "Bang"
    // belonged to the first states element and is gone with it.
    EXPECT_EQ(branch.getStates().get("Fire").getDuration(), 900.0);
    EXPECT_EQ(branch.getStates().get("Fire").getSound(), "");
    // With one variation the only number that can be added is 0, so the random choice has a single
    // result and can be compared exactly.
    EXPECT_EQ(branch.getStates().get("Windup").getRandomAnimation(), "Up0");
}

TEST_F(WeaponTypeTest, ReadingErrors) {
    // Each text leads to one expected message ending. Category and explosion names must match
    // exactly, including case and trailing blanks, and unknown elements are refused both in the
    // weapon and inside a branch.
    const struct {
        const char* text;
        const char* part;
    } cases[] = {
        {"<weapons/>", "No such node (weapon)"},
        {"<weapon/>", "No such node (<xmlattr>.category)"},
        {"<weapon category=\"laser\"/>", "W: Invalid category: \"laser\"."},
        {"<weapon category=\"Laser \"/>", "W: Invalid category: \"Laser \"."},
        {"<weapon category=\"Laser\" explosion=\"acid\"/>", "W: Invalid explosion: \"acid\"."},
        {"<weapon category=\"Laser\"><barrel/></weapon>", "Invalid tag: \"barrel\"."},
        {"<weapon category=\"Laser\"><branches><b icon=\"I\"/></branches></weapon>",
         "No such node (<xmlattr>.unitCategory)"},
        // Without either attribute, the category is the one named.
        {"<weapon category=\"Laser\"><branches><b/></branches></weapon>", "No such node (<xmlattr>.unitCategory)"},
        {"<weapon category=\"Laser\"><branches><b unitCategory=\"Tank\"/></branches></weapon>",
         "No such node (<xmlattr>.icon)"},
        {"<weapon category=\"Laser\"><branches><b unitCategory=\"Tank\" icon=\"I\"><mesh/></b></branches></weapon>",
         "Invalid tag: \"mesh\"."},
        {"<weapon category=\"Laser\"><branches><b unitCategory=\"Tank\" icon=\"I\"><states><s/></states></b>"
         "</branches></weapon>",
         "No such node (<xmlattr>.name)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Besides the ending, the message must name the load function and the file, also for
        // errors deep inside branches and states.
        const std::string message = failure(c.text);
        EXPECT_THAT(message, HasSubstr("virtual void tarsune::world::WeaponType::load()"));
        EXPECT_THAT(message, HasSubstr("Weapons/W.xml"));
        EXPECT_THAT(message, EndsWith(c.part));
    }
    // After the last failed load the manager must not contain the weapon, not even partly read.
    EXPECT_EQ(world->getWeaponTypeManager().contains("W"), nullptr);
}

TEST_F(WeaponTypeTest, PercentsStatsAndOrder) {
    // The first modifier has no condition and adds 0.5, which is reported as 50 percent. The
    // second depends on a unitSpec condition and is left out when no unit is given, so the cost
    // stays at 0 percent and not 100.
    const WeaponType& strong = only(
        "<weapon category=\"Cannon\"><modifiers><modifier><effects><basePowerMultiplier add=\"0.5\"/></effects>"
        "</modifier><modifier><conditions><unitSpec/></conditions><effects><unitCostMultiplier add=\"1\"/>"
        "</effects></modifier></modifiers></weapon>");
    EXPECT_DOUBLE_EQ(strong.getPowerPercent(nullptr), 50.0);
    EXPECT_DOUBLE_EQ(strong.getCostPercent(nullptr), 0.0);
    EXPECT_EQ(strong.getStats(nullptr, nullptr),
              "<icon texture='Attributes/Power'/> +50%  <icon texture='Attributes/Production'/> +0%"
              "<style name='Default'/>");

    clearData();
    // The categories are listed in the reverse of the expected sort order, from "None" up to
    // "Automatic", and each gets one weapon of the same name.
    const char* categories[] = {"None", "Acid", "Laser", "Flak", "Artillery", "Cannon",
                                "Sniper", "Missile", "Flame", "Automatic"};
    for (const char* category : categories) {
        writeGame(std::string("Weapons/") + category + ".xml", std::string("<weapon category=\"") + category + "\"/>");
    }
    // Two more automatic weapons show that the name decides within a category: "Auto",
    // "Automatic", "Automatic2".
    writeGame("Weapons/Automatic2.xml", "<weapon category=\"Automatic\"/>");
    writeGame("Weapons/Auto.xml", "<weapon category=\"Automatic\"/>");
    makeWorld(false);
    load();
    auto all = world->getWeaponTypeManager().getAll();
    // The list from getAll() is sorted by the type's own comparison, which must never put a weapon
    // before itself, as the loop below checks.
    std::sort(all.begin(), all.end(), [](const WeaponType* a, const WeaponType* b) { return *a < *b; });
    std::vector<std::string> names;
    for (const WeaponType* weapon : all) {
        names.push_back(weapon->getName());
        EXPECT_FALSE(*weapon < *weapon) << weapon->getName();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Auto", "Automatic", "Automatic2", "Flame", "Missile", "Sniper", "Cannon",
                                               "Artillery", "Flak", "Laser", "Acid", "None"}));
}

} // namespace
