/*
 * Checks how unit specs are formed from unit, weapon, device and armour files. Each test writes
 * small data files, loads a world and compares the resulting specs by name, which joins the four
 * file names as in "-U+W+V+A". A weapon joins a unit when one of its branches names the unit's
 * category in the same letter case, while devices and armours combine freely.
 */
#include "game/World/UnitSpecManager.h"

#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "tests/game/World/WorldTesting.h"
#include "tests/support/Exceptions.h"

namespace {

using tarsune::world::UnitSpec;

class UnitSpecManagerTest : public tarsune::testing::WorldFolderTest {
protected:
    // Makes one branch for each category in a list parted by single spaces. For "Tank trooper" the
    // first pass takes 0 to 4, the second 5 to 12; then the position is 13, past the end, and the
    // loop stops. The min turns the "not found" result of the last search into the text's length.
    // An empty list gives no branches.
    static std::string weapon(const std::string& categories) {
        std::string text = "<weapon category=\"Automatic\"><branches>";
        for (std::size_t at = 0; at < categories.size();) {
            const std::size_t end = std::min(categories.find(' ', at), categories.size());
            text += "<b unitCategory=\"" + categories.substr(at, end - at) + "\" icon=\"I\"/>";
            at = end + 1;
        }
        return text + "</branches></weapon>";
    }

    // One trooper, two weapons of which one has a trooper branch, three
    // devices and two armours.
    void writeFixture() {
        writeGame("Units/U.xml", unitText("Trooper", ""));
        writeGame("Weapons/W.xml", weapon("Trooper"));
        // The lower-case "trooper" does not match the unit's "Trooper", so X yields no spec.
        writeGame("Weapons/X.xml", weapon("Tank trooper"));
        writeGame("Devices/V.xml", "<device/>");
        writeGame("Devices/V2.xml", "<device/>");
        writeGame("Devices/V3.xml", "<device/>");
        writeGame("Armors/A.xml", "<armor/>");
        writeGame("Armors/A2.xml", "<armor/>");
    }

    // A set hides duplicates and order, so tests check the count and the sequence separately.
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const UnitSpec* spec : world->getUnitSpecManager().getAll()) {
            all.insert(spec->getName());
        }
        return all;
    }
};

TEST_F(UnitSpecManagerTest, EveryAllowedCombinationOnce) {
    writeFixture();
    load();
    EXPECT_EQ(names(), (std::set<std::string>{"-U+W+V+A", "-U+W+V+A2", "-U+W+V2+A", "-U+W+V2+A2", "-U+W+V3+A",
                                              "-U+W+V3+A2"}));
    // One unit, one fitting weapon, three devices and two armours: 1 * 1 * 3 * 2.
    EXPECT_EQ(world->getUnitSpecManager().getCount(), 6u);
    // In the order of their names, byte for byte.
    std::vector<std::string> ordered;
    // The separator "+" sorts before the digit 2, so the specs with V come ahead of those with V2.
    for (const UnitSpec* spec : world->getUnitSpecManager().getAll()) {
        ordered.push_back(spec->getName());
    }
    EXPECT_EQ(ordered, (std::vector<std::string>{"-U+W+V+A", "-U+W+V+A2", "-U+W+V2+A", "-U+W+V2+A2", "-U+W+V3+A",
                                                 "-U+W+V3+A2"}));
    const UnitSpec* spec = world->getUnitSpecManager().get("U", "W", "V2", "A");
    EXPECT_EQ(spec->getName(), "-U+W+V2+A");
    EXPECT_EQ(spec->getWorld(), world.get());
    EXPECT_EQ(testsupport::thrownMessage([&] { world->getUnitSpecManager().get("U", "X", "V", "A"); }),
              "\"-U+X+V+A\" does not exist.");
    EXPECT_THAT(logLines(), ::testing::Contains("Loading unit specs ..."));
}

TEST_F(UnitSpecManagerTest, CombinationsFollowTheBranches) {
    struct Case {
        const char* label;
        bool withDevices;
        bool withArmors;
        std::size_t expected;
    };
    // A kind of part with no file at all leaves nothing to combine, so the count falls to 0
    // instead of giving specs without that part.
    const Case cases[] = {
        {"no device types", false, true, 0u},
        {"no armour types", true, false, 0u},
        {"all parts", true, true, 2u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Old files must go first, or a case without devices or armours would still find those of
        // an earlier one.
        clearData();
        // The default trooper gets the "None" weapon; the tank gets "Gun"
        // and "None", whose branch is written in the wrong case for it.
        writeGame("Units/Trooper0.xml", unitText("Trooper", ""));
        writeGame("Units/Tank0.xml", unitText("Tank", ""));
        writeGame("Units/Beast.xml", unitText("Creature", ""));
        writeGame("Weapons/None.xml", weapon("Trooper tank"));
        writeGame("Weapons/Gun.xml", weapon("Tank"));
        if (c.withDevices) {
            writeGame("Devices/None.xml", "<device/>");
        }
        if (c.withArmors) {
            writeGame("Armors/None.xml", "<armor/>");
        }
        makeWorld(false);
        load();
        EXPECT_EQ(world->getUnitSpecManager().getCount(), c.expected);
    }
    // The loop leaves behind the world of its last case, so the row with all parts has to stay
    // last for these checks.
    EXPECT_EQ(names(), (std::set<std::string>{"-Tank0+Gun+None+None", "-Trooper0+None+None+None"}));
    // No weapon has a creature branch, and "tank" does not serve "Tank".
    EXPECT_THROW(world->getUnitSpecManager().get("Beast", "None", "None", "None"), orvek::core::Exception);
    EXPECT_THROW(world->getUnitSpecManager().get("Tank0", "None", "None", "None"), orvek::core::Exception);
    EXPECT_EQ(world->getUnitSpecManager().get("Trooper0", "None", "None", "None")->getName(),
              "-Trooper0+None+None+None");
}

} // namespace
