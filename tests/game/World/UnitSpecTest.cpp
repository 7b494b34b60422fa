#include "game/World/UnitSpec.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceTypeManager.h"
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
        writeGame("Armors/Plate.xml",
                  "<armor><modifiers><modifier><effects><sight add=\"1\"/></effects></modifier></modifiers>"
                  "<requirements><group min=\"1\"/></requirements></armor>");
        writeGame("Weapons/Gun.xml", "<weapon><modifiers><modifier><effects><sight add=\"2\"/></effects>"
                                     "</modifier></modifiers></weapon>");
        load();
    }

    static double sight(const UnitSpec& spec) {
        double value = 0.0;
        spec.getModifiers().modifySight(value, spec);
        return value;
    }
};

// The unit spec gathers the modifiers and requirements of its parts and gathers
// them again whenever a part changes.
TEST_F(UnitSpecTest, PartsAndGatheredRules) {
    UnitSpec spec(*world);
    EXPECT_EQ(spec.getName(), "-Trooper0+None+None+None");
    EXPECT_EQ(UnitSpec::getName("U", "W", "V", "A"), "-U+W+V+A");
    EXPECT_EQ(sight(spec), 0.0);

    spec.setArmorType(world->getArmorTypeManager().get("Plate"));
    spec.setWeaponType(world->getWeaponTypeManager().get("Gun"));
    EXPECT_EQ(spec.getName(), "-Trooper0+Gun+None+Plate");
    EXPECT_EQ(sight(spec), 3.0);
    EXPECT_EQ(spec.getRequirements().getGroups().size(), 1u);

    const UnitSpec copy(spec);
    EXPECT_EQ(copy.getName(), spec.getName());
    EXPECT_EQ(sight(copy), 3.0);

    spec.resetArmorType();
    spec.resetWeaponType();
    spec.resetDeviceType();
    EXPECT_EQ(spec.getName(), "-Trooper0+None+None+None");
    EXPECT_EQ(sight(spec), 0.0);
    EXPECT_TRUE(spec.getRequirements().getGroups().empty());
    EXPECT_EQ(sight(copy), 3.0);
}

TEST_F(UnitSpecTest, MissingDefaultPartsThrow) {
    clearData();
    makeWorld(false);
    load();
    EXPECT_THROW(UnitSpec spec(*world), orvek::core::Exception);
}

} // namespace
