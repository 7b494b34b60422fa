/*
 * Checks how a unit spec combines chassis, weapon, device and armour into names, costs, power,
 * sight, texts, ordering and refit prices. Each test has small XML parts written into a game
 * folder and loaded into a world, then compares what the spec returns with values worked out by
 * hand. Specs take their parts from the type managers of that world, so a test that adds a part
 * file later has to build and load the world again before it asks for the part. Getters are called
 * with null players or parameters where the plain value of the spec is wanted.
 */
#include "game/World/UnitSpec.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/ArmorType.h"
#include "game/World/Player.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"
#include "game/World/WorldParameters.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using tarsune::world::UnitSpec;

class UnitSpecTest : public tarsune::testing::WorldFolderTest {
protected:
    void SetUp() override {
        WorldFolderTest::SetUp();
        writeDefaultParts();
        // Plate adds 1 to sight and carries one requirement group, Gun adds 2 to sight. The
        // unequal amounts let a total tell which parts were gathered: 1 is the armour alone, 2 the
        // weapon alone, 3 both.
        writeGame("Armors/Plate.xml",
                  "<armor><modifiers><modifier><effects><sight add=\"1\"/></effects></modifier></modifiers>"
                  "<requirements><group min=\"1\"/></requirements></armor>");
        writeGame("Weapons/Gun.xml", "<weapon category=\"Automatic\"><modifiers><modifier><effects><sight add=\"2\"/></effects>"
                                     "</modifier></modifiers></weapon>");
        // Loading comes after the writes, because the tests ask the managers for Plate and Gun by
        // the names of these files.
        load();
    }

    // Starts from zero and applies the gathered sight modifiers to it, so the result is what the
    // parts add, without the sight of the chassis itself. The spec is also passed as an argument
    // because modifier conditions are tested against it.
    static double sight(const UnitSpec& spec) {
        double value = 0.0;
        spec.getModifiers().modifySight(value, spec);
        return value;
    }
};

// The unit spec gathers the modifiers and requirements of its parts and gathers
// them again whenever a part changes.
TEST_F(UnitSpecTest, PartsAndGatheredRules) {
    // The one-argument constructor fills in the default chassis and puts None into the three other
    // slots. None of these brings a sight effect, hence the 0 below.
    UnitSpec spec(*world);
    EXPECT_EQ(spec.getName(), "-Trooper0+None+None+None");
    EXPECT_EQ(UnitSpec::getName("U", "W", "V", "A"), "-U+W+V+A");
    EXPECT_EQ(sight(spec), 0.0);

    spec.setArmorType(world->getArmorTypeManager().get("Plate"));
    spec.setWeaponType(world->getWeaponTypeManager().get("Gun"));
    EXPECT_EQ(spec.getName(), "-Trooper0+Gun+None+Plate");
    // 1 from Plate plus 2 from Gun. If only the first setter had gathered again, this would be 1.
    EXPECT_EQ(sight(spec), 3.0);
    EXPECT_EQ(spec.getRequirements().getGroups().size(), 1u);

    const UnitSpec copy(spec);
    EXPECT_EQ(copy.getName(), spec.getName());
    EXPECT_EQ(sight(copy), 3.0);

    // A reset puts None back into its slot. No device was ever set, so that reset has to cope with
    // a slot that already holds None.
    spec.resetArmorType();
    spec.resetWeaponType();
    spec.resetDeviceType();
    EXPECT_EQ(spec.getName(), "-Trooper0+None+None+None");
    EXPECT_EQ(sight(spec), 0.0);
    EXPECT_TRUE(spec.getRequirements().getGroups().empty());
    // The copy was taken before the resets and still gives 3, so its parts and gathered modifiers
    // must not follow changes of the original.
    EXPECT_EQ(sight(copy), 3.0);
}

TEST_F(UnitSpecTest, MissingDefaultPartsThrow) {
    // Clears the data that SetUp wrote and builds a world without it. The one-argument constructor
    // then finds no default parts to start from and has to throw rather than give a half-filled
    // spec.
    clearData();
    makeWorld(false);
    load();
    EXPECT_THROW(UnitSpec spec(*world), orvek::core::Exception);
}

} // namespace

namespace {

using tarsune::world::UnitSpec;

// One chassis and one part of each kind with unconditional effects whose
// results are worked out by hand below:
//   cost:  10 x (1 + 0.25 gun + 0.1 plate) + 2 gun + 3 kit = 18.5
//   base power: 2 x (1 + 0.2 plate + 0.5 gun) + 1 plate = 4.4
//   power: 4.4 x (1 + 0.1 kit) + 0.5 kit = 5.34
class UnitSpecValuesTest : public tarsune::testing::WorldFolderTest {
protected:
    void SetUp() override {
        WorldFolderTest::SetUp();
        writeDefaultParts();
        // Written after writeDefaultParts(), so this file takes the place of the default Trooper0.
        // Cost 10, power 2, sight 2 and upkeep 1.5 are the bases of the sums in the tests.
        writeGame("Units/Trooper0.xml", unitText("Trooper", "cost=\"10\" power=\"2\" sight=\"2\" upkeep=\"1.5\""));
        writeGame("Units/Heavy.xml", unitText("Tank", "cost=\"30\""));
        // The branch gives the weapon an icon for units of the Trooper category, which the
        // properties text shows. Plate and Kit have no icon and appear there by name alone.
        writeGame("Weapons/Gun.xml",
                  "<weapon category=\"Automatic\"><branches><b unitCategory=\"Trooper\" icon=\"Weapons/Gun\"/></branches>"
                  "<modifiers><modifier><effects><basePowerMultiplier add=\"0.5\"/>"
                  "<unitCostMultiplier add=\"0.25\"/><cost add=\"2\"/></effects></modifier></modifiers></weapon>");
        writeGame("Armors/Plate.xml",
                  "<armor><modifiers><modifier><effects><basePowerMultiplier add=\"0.2\"/><basePower add=\"1\"/>"
                  "<unitCostMultiplier add=\"0.1\"/></effects></modifier></modifiers></armor>");
        // Kit works on the power after the base power is complete, 4.4 x 1.1 + 0.5 = 5.34, so it
        // leaves getBasePower() alone. Its half point of sight turns 2 into 2.5 and brings
        // rounding into play.
        writeGame("Devices/Kit.xml",
                  "<device><modifiers><modifier><effects><cost add=\"3\"/><powerMultiplier add=\"0.1\"/>"
                  "<power add=\"0.5\"/><sight add=\"0.5\"/></effects></modifier></modifiers></device>");
        load();
        // Sets the words by key, so the exact strings compared in the text test depend on this
        // list.
        for (const auto& [key, text] : {std::pair<const char*, const char*>{"GUI/PowerHint", "Power"},
                                        {"GUI/MovementHint", "Movement"},
                                        {"GUI/SightHint", "Sight"},
                                        {"GUI/UpkeepHint", "Upkeep"},
                                        {"GUI/ProductionCostHint", "Cost"},
                                        {"Units/Trooper0", "Trooper"},
                                        {"Weapons/Gun", "Gun"},
                                        {"Armors/Plate", "Plate"},
                                        {"Devices/Kit", "Kit"}}) {
            language->set(key, text);
        }
    }

    // Looks each part up by name in the current world, in the order chassis, weapon, device,
    // armour that getName() also uses. Once a test has built the world again, the same call takes
    // the parts of the new one.
    UnitSpec spec(const char* unit, const char* weapon, const char* device, const char* armor) const {
        return UnitSpec(*world, world->getUnitTypeManager().get(unit), world->getWeaponTypeManager().get(weapon),
                        world->getDeviceTypeManager().get(device), world->getArmorTypeManager().get(armor));
    }
};

TEST_F(UnitSpecValuesTest, CostAndPowerAgainstHandComputedValues) {
    const UnitSpec full = spec("Trooper0", "Gun", "Kit", "Plate");
    const UnitSpec plain(*world);
    struct Case {
        const char* label;
        double value;
        double expected;
    };
    tarsune::world::WorldParameters parameters(*world);
    // The flags of getBasePower() stand for armour, then weapon: armour alone gives 2 x 1.2 + 1 =
    // 3.4, the weapon alone 2 x 1.5 = 3. Added cost is the cost with a part less the cost without
    // it, so Plate gives 18.5 - (10 x 1.25 + 5) = 1. A weapon is set against only 0.8 of the cost
    // without it, here 10 x 1.1 + 3 = 14: Gun gives 18.5 - 11.2 = 7.3 and None gives 14 - 11.2 =
    // 2.8.
    const Case cases[] = {
        {"plain cost", plain.getCost(nullptr, nullptr), 10.0},
        {"full cost", full.getCost(nullptr, nullptr), 18.5},
        {"base power", full.getBasePower(nullptr, true, true), 4.4},
        {"base power without armour and weapon", full.getBasePower(nullptr, false, false), 2.0},
        {"base power without weapon", full.getBasePower(nullptr, true, false), 3.4},
        {"base power without armour", full.getBasePower(nullptr, false, true), 3.0},
        {"power", full.getPower(nullptr), 5.34},
        {"plain power", plain.getPower(nullptr), 2.0},
        {"upkeep", full.getUpkeep(nullptr), 1.5},
        {"sight 2 + 0.5 rounds away from zero", full.getSight(nullptr), 3.0},
        {"healing rate", full.getHealingRate(nullptr), 0.1},
        {"mean tier", full.getTotalTierDouble(), 0.0},
        // Added cost of each part within the full spec (pace 1).
        {"armour added cost", world->getArmorTypeManager().get("Plate").getCost(full, nullptr), 1.0},
        {"weapon added cost: 18.5 - 0.8 x 14", world->getWeaponTypeManager().get("Gun").getCost(full, nullptr), 7.3},
        {"device added cost", world->getDeviceTypeManager().get("Kit").getCost(full, nullptr), 3.0},
        {"armour added power: 5.34 - (2 x 1.5 x 1.1 + 0.5)",
         world->getArmorTypeManager().get("Plate").getPower(full, nullptr), 5.34 - 3.8},
        {"weapon added power: 5.34 - ((2 x 1.2 + 1) x 1.1 + 0.5)",
         world->getWeaponTypeManager().get("Gun").getPower(full, nullptr), 5.34 - 4.24},
        // The "None" parts: 0.2 times the cost for the weapon, nothing for the others.
        {"none weapon added cost", world->getWeaponTypeManager().get("None").getCost(plain, nullptr), 2.0},
        {"none weapon added cost is the same within the full spec",
         world->getWeaponTypeManager().get("None").getCost(full, nullptr), 0.2 * 14.0},
        {"none weapon added power", world->getWeaponTypeManager().get("None").getPower(full, nullptr), 0.0},
        {"none armour added cost", world->getArmorTypeManager().get("None").getCost(full, nullptr), 0.0},
        {"none armour added power", world->getArmorTypeManager().get("None").getPower(full, nullptr), 0.0},
        {"none device added cost", world->getDeviceTypeManager().get("None").getCost(full, nullptr), 0.0},
    };
    for (const Case& c : cases) {
        // Fractions such as 0.1 have no exact binary form, so sums of them may differ in the last
        // bits; the tolerance absorbs that and nothing larger.
        EXPECT_NEAR(c.value, c.expected, 1e-9) << c.label;
    }
    // The pace scales the cost of the whole spec; without parameters it is left out.
    parameters.setPace(3);
    // A pace of 3 doubles the cost, 18.5 x 2 = 37, so the factor is not the pace itself.
    EXPECT_DOUBLE_EQ(full.getCost(&parameters, nullptr), 37.0);
    // A part's added cost does not depend on the part the unit spec holds.
    EXPECT_DOUBLE_EQ(world->getArmorTypeManager().get("Plate").getCost(spec("Trooper0", "Gun", "Kit", "None"), nullptr),
                     1.0);
}

// The two cases are needed together. Blind gives 2 - 0.5 = 1.5 and Kit gives 2 + 0.5 = 2.5;
// rounding halves to the even number would yield 2 for both, and cutting off the fraction would
// yield 1 and 2.
TEST_F(UnitSpecValuesTest, SightRoundsHalvesAwayFromZero) {
    writeGame("Devices/Blind.xml", "<device><modifiers><modifier><effects><sight add=\"-0.5\"/></effects>"
                                   "</modifier></modifiers></device>");
    // Blind was written after SetUp had loaded its world, so a new world has to be loaded for the
    // device to be found. The files written by SetUp are still there, as Kit and Trooper0 are used
    // again.
    makeWorld(false);
    load();
    EXPECT_EQ(spec("Trooper0", "None", "Blind", "None").getSight(nullptr), 2.0);
    EXPECT_EQ(spec("Trooper0", "None", "Kit", "None").getSight(nullptr), 3.0);
}

// Refit costs 8 credits per point of the new parts' added cost less a quarter
// of the old parts' added cost; unchanged parts add nothing.
TEST_F(UnitSpecValuesTest, RefitCostAgainstHandComputedValues) {
    tarsune::world::Player player(*world, "P", "");
    const UnitSpec plain(*world);
    const UnitSpec full = spec("Trooper0", "Gun", "Kit", "Plate");
    const UnitSpec gunOnly = spec("Trooper0", "Gun", "None", "None");
    const UnitSpec heavy = spec("Heavy", "None", "None", "None");
    // The cases hold references, so the specs above have to outlive the table.
    struct Case {
        const char* label;
        const UnitSpec& from;
        const UnitSpec& to;
        double expected;
    };
    // Gun costs less to add here than in the full spec: 14.5 - 0.8 x 10 = 6.5. The way from full
    // to plain comes out below zero, so a refit to cheaper parts gives credits back and the result
    // is not cut off at 0. In the chassis case None is worth more within Heavy than within
    // Trooper0, but as the weapon stays the same this does not count.
    const Case cases[] = {
        {"same spec", full, full, 0.0},
        {"plain to full: 8 x (1 + (7.3 - 0.25 x 2) + 3)", plain, full, 86.4},
        {"full to plain: 8 x (-0.25 + (2 - 0.25 x 7.3) - 0.75)", full, plain, -6.6},
        {"weapon only: 8 x (6.5 - 0.25 x 2)", plain, gunOnly, 48.0},
        {"chassis only: 8 x (30 - 0.25 x 10)", plain, heavy, 220.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.from.getRefitCost(c.to, player), c.expected, 1e-9) << c.label;
    }
}

TEST_F(UnitSpecValuesTest, TextsAreByteExact) {
    const UnitSpec full = spec("Trooper0", "Gun", "Kit", "Plate");
    // Each value has its own rounding: the power 5.34 is shown with one decimal as 5.3, the sight
    // is the rounded 3, and the cost 18.5 goes up to 19. Entries are parted by two spaces, which
    // the comparison includes.
    const std::string stats = "<hint>Power</hint><icon texture='Attributes/Power'/> 5.3  "
                              "<hint>Movement</hint><icon texture='Attributes/Movement'/> 1  "
                              "<hint>Sight</hint><icon texture='Attributes/Sight'/> 3  "
                              "<hint>Upkeep</hint><icon texture='Attributes/Upkeep'/> 1.5  "
                              // A cost of 18.5 reads as a player reads it.
                              "<hint>Cost</hint><icon texture='Attributes/Production'/> 19";
    EXPECT_EQ(full.getStats(nullptr, nullptr), stats);
    const std::string white = tarsune::world::TieredEntity::TIER_0_COLOR.toString();
    // The parts are listed as weapon, armour, device, while the name puts the device before the
    // armour. A part without an icon keeps the blank in front of its name.
    const std::string properties = "<br/><icon color='" + white + "' texture='Weapons/Gun' width='16'/> Gun<br/>"
                                   "<br/> Plate<br/><br/> Kit";
    EXPECT_EQ(full.getProperties(), properties);
    EXPECT_EQ(full.getHint(nullptr, nullptr), "<style name='Large'/>Trooper<style name='Default'/><br/>"
                                              "<style name='Small'/>" + properties +
                                                  "<style name='Default'/><br/><br/>" + stats);
    std::ostringstream stream;
    stream << full;
    EXPECT_EQ(stream.str(), "Trooper-Trooper0+Gun+Kit+Plate");
    // With a null player the translated name falls back to the plain name.
    EXPECT_EQ(full.getTranslatedName(nullptr), full.getName());
}

TEST_F(UnitSpecValuesTest, EqualityOrderAndProducability) {
    // Equality goes by the parts held and not by how they got there: a spec whose weapon was reset
    // equals a fresh default one, and two specs built separately from the same parts are equal.
    UnitSpec reset = spec("Trooper0", "Gun", "None", "None");
    reset.resetWeaponType();
    EXPECT_TRUE(reset == UnitSpec(*world));
    EXPECT_TRUE(spec("Trooper0", "Gun", "Kit", "Plate") == spec("Trooper0", "Gun", "Kit", "Plate"));
    EXPECT_TRUE(reset != spec("Trooper0", "Gun", "None", "None"));

    // Chassis first (by category rank: troopers before tanks), then weapon
    // ("Automatic" before "None"), device and armour ("None" first).
    std::vector<UnitSpec> specs = {spec("Heavy", "None", "None", "None"), spec("Trooper0", "None", "Kit", "None"),
                                   spec("Trooper0", "None", "None", "Plate"), spec("Trooper0", "Gun", "None", "None"),
                                   spec("Trooper0", "None", "None", "None")};
    // Device counts before armour, so the spec with Plate, whose device is None, comes ahead of
    // the one with Kit. Sorting also moves specs about, so each has to keep its parts when it is
    // constructed from or assigned another.
    std::sort(specs.begin(), specs.end());
    std::vector<std::string> names;
    for (const UnitSpec& each : specs) {
        names.push_back(each.getName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"-Trooper0+Gun+None+None", "-Trooper0+None+None+None",
                                               "-Trooper0+None+None+Plate", "-Trooper0+None+Kit+None",
                                               "-Heavy+None+None+None"}));
    // std::sort requires that no element is less than itself.
    EXPECT_FALSE(specs[0] < specs[0]);

    EXPECT_TRUE(UnitSpec(*world).isProducable());
    // One part that cannot be produced is enough to make the whole spec unproducable. The specs
    // built from the earlier world are not used after this point.
    writeGame("Armors/Secret.xml", "<armor producable=\"false\"/>");
    makeWorld(false);
    load();
    EXPECT_FALSE(spec("Trooper0", "None", "None", "Secret").isProducable());
}

// The target starts as a default spec with cost 10 and sight 2. Reading 18.5 and 3 afterwards
// shows that the gathered modifiers came along with the parts and not the name alone.
TEST_F(UnitSpecValuesTest, AssignmentKeepsTheWorldAndCopiesTheParts) {
    UnitSpec target(*world);
    const UnitSpec source = spec("Trooper0", "Gun", "Kit", "Plate");
    target = source;
    EXPECT_EQ(target.getName(), source.getName());
    EXPECT_EQ(target.getWorld(), world.get());
    EXPECT_NEAR(target.getCost(nullptr, nullptr), 18.5, 1e-9);
    EXPECT_EQ(target.getSight(nullptr), 3.0);
}

} // namespace

namespace {

using tarsune::world::UnitSpec;

// Modifier conditions are tested against the unit spec itself, so a part's effect
// can depend on the other parts; scores and attributes come from the parts.
class UnitSpecRulesTest : public tarsune::testing::WorldFolderTest {};

// Heavy has the attribute Big and a War score, while the base-power effect of Gun applies only to
// a unit type with Big. The same weapon on the default chassis is the counter-example.
TEST_F(UnitSpecRulesTest, ConditionsScoresAndAttributes) {
    writeDefaultParts();
    writeGame("Units/Heavy.xml", "<unit category=\"Tank\" field=\"Land\" movement=\"1\" power=\"2\" sight=\"1\" "
                                 "upkeep=\"1\"><attributes><attribute name=\"Big\"/></attributes><modifiers><modifier>"
                                 "<effects><score strategy=\"War\" add=\"4\"/></effects></modifier></modifiers></unit>");
    writeGame("Weapons/Gun.xml",
              "<weapon category=\"Automatic\"><attributes><attribute name=\"Loud\"/></attributes><modifiers>"
              "<modifier><conditions><unitSpec><unitType><attribute name=\"Big\"/></unitType></unitSpec></conditions>"
              "<effects><basePower add=\"3\"/></effects></modifier></modifiers></weapon>");
    load();
    const auto& gun = world->getWeaponTypeManager().get("Gun");
    UnitSpec heavy(*world);
    heavy.setUnitType(world->getUnitTypeManager().get("Heavy"));
    heavy.setWeaponType(gun);
    UnitSpec trooper(*world);
    trooper.setWeaponType(gun);
    // On Heavy the condition holds and the power is 2 + 3 = 5. The default trooper lacks Big and
    // stays at its own 1.
    EXPECT_DOUBLE_EQ(heavy.getPower(nullptr), 5.0);
    EXPECT_DOUBLE_EQ(trooper.getPower(nullptr), 1.0);
    // Added power is the power with the weapon less the power without it, 5 - 2 = 3, and it drops
    // to 0 where the condition fails.
    EXPECT_DOUBLE_EQ(gun.getPower(heavy, nullptr), 3.0);
    EXPECT_DOUBLE_EQ(gun.getPower(trooper, nullptr), 0.0);
    // Without the weapon's flag its base-power effect is left out.
    EXPECT_DOUBLE_EQ(heavy.getBasePower(nullptr, true, false), 2.0);

    // The score effect of 4 under a weight of 0.5 yields 0.5, not the plain product of 2. A spec
    // none of whose parts has a War score yields 0.
    EXPECT_DOUBLE_EQ(heavy.getScore({{"War", 0.5}}), 0.5);
    EXPECT_DOUBLE_EQ(trooper.getScore({{"War", 0.5}}), 0.0);
    // Big comes from the chassis and Loud from the weapon, so the lookup has to search more than
    // one part.
    EXPECT_TRUE(heavy.hasAttribute("Big"));
    EXPECT_TRUE(heavy.hasAttribute("Loud"));
    EXPECT_FALSE(trooper.hasAttribute("Big"));
    EXPECT_FALSE(heavy.hasAttribute("Quiet"));
}

} // namespace
