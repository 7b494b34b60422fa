/*
 * Loads armour, devices, buildings and infinite producables from small XML files and checks their
 * values, their display texts and their sort order. Tests of good files write everything first,
 * load once and then query the managers of the world. The error test instead clears the data and
 * loads anew for each row through failure. Modification types differ: loading the world creates
 * none here, so one is built by hand.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/InfiniteProducable.h"
#include "game/World/InfiniteProducableManager.h"
#include "game/World/ModificationType.h"
#include "game/World/ModificationTypeManager.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::HasSubstr;

// Armour, devices, buildings, infinite producables and modification types,
// loaded through the world from a fixture tree.
class PartTypesTest : public tarsune::testing::WorldFolderTest {
protected:
    // Adds one file to whatever the tree already holds and loads it in a new world. It does not
    // clear the tree, so a caller that tries several files has to do that between calls.
    std::string failure(const std::string& relative, const std::string& text) {
        writeGame(relative, text);
        makeWorld(false);
        try {
            load();
        } catch (const orvek::core::Exception& error) {
            return error.what();
        }
        return "no exception";
    }

    // Gives the names in the order that the type's own operator< defines, whatever order the
    // manager returns them in.
    template <typename Manager>
    static std::vector<std::string> sortedNames(const Manager& manager) {
        auto all = manager.getAll();
        // Compares the objects and not the pointers, which would sort by memory address.
        std::sort(all.begin(), all.end(), [](const auto* a, const auto* b) { return *a < *b; });
        std::vector<std::string> names;
        for (const auto* item : all) {
            names.push_back(item->getName());
        }
        return names;
    }
};

TEST_F(PartTypesTest, ArmorAndDevicePercentsStatsAndOrder) {
    writeDefaultParts();
    writeGame("Armors/Best.xml", "<armor/>");
    // The power multiplier of 0.2 makes 20 percent. The cost takes both of its effects, 0.1 +
    // 0.05, which makes 15 percent. The second modifier has a condition and must not show up in
    // either figure.
    writeGame("Armors/Plate.xml",
              "<armor image=\"Pic\"><modifiers><modifier><effects><basePowerMultiplier add=\"0.2\"/>"
              "<unitCostMultiplier add=\"0.1\"/><cost add=\"0.05\"/></effects></modifier>"
              "<modifier><conditions><unitSpec/></conditions><effects><basePower add=\"5\"/></effects></modifier>"
              "</modifiers></armor>");
    writeGame("Armors/Mesh.xml", "<armor/>");
    writeGame("Armors/Aegis.xml", "<armor/>");
    // Again only the unconditional modifier counts: -0.5 gives -50 percent, and the 9 is left out.
    writeGame("Devices/Pod.xml",
              "<device><modifiers><modifier><effects><cost add=\"-0.5\"/></effects></modifier>"
              "<modifier><conditions><operation/></conditions><effects><cost add=\"9\"/></effects></modifier>"
              "</modifiers></device>");
    writeGame("Devices/Aaa.xml", "<device/>");
    load();

    const tarsune::world::ArmorType& plate = world->getArmorTypeManager().get("Plate");
    EXPECT_EQ(plate.getImage(), "Pic");
    EXPECT_EQ(world->getArmorTypeManager().get("None").getImage(), "Reports/ResearchComplete/Armor");
    // Compared with a tolerance because 0.2 and 0.1 have no exact binary form.
    EXPECT_NEAR(plate.getPowerPercent(nullptr), 20.0, 1e-9);
    EXPECT_NEAR(plate.getCostPercent(nullptr), 15.0, 1e-9);
    EXPECT_EQ(plate.getStats(nullptr, nullptr), "<icon texture='Attributes/Power'/> +20%  "
                                                "<icon texture='Attributes/Production'/> +15%<style name='Default'/>");
    // Zero is written with a plus sign and is not left out of the text.
    EXPECT_EQ(world->getArmorTypeManager().get("None").getStats(nullptr, nullptr),
              "<icon texture='Attributes/Power'/> +0%  <icon texture='Attributes/Production'/> +0%"
              "<style name='Default'/>");
    const tarsune::world::DeviceType& pod = world->getDeviceTypeManager().get("Pod");
    EXPECT_EQ(pod.getImage(), "Reports/ResearchComplete/Device");
    EXPECT_NEAR(pod.getCostPercent(nullptr), -50.0, 1e-9);
    EXPECT_EQ(pod.getStats(nullptr, nullptr), "<icon texture='Attributes/Production'/> -50%<style name='Default'/>");

    // "None" always comes first and "Best" last, with the names between them in alphabetical
    // order.
    EXPECT_EQ(sortedNames(world->getArmorTypeManager()),
              std::vector<std::string>({"None", "Aegis", "Mesh", "Plate", "Best"}));
    EXPECT_EQ(sortedNames(world->getDeviceTypeManager()), std::vector<std::string>({"None", "Aaa", "Pod"}));
    const tarsune::world::ArmorType& none = world->getArmorTypeManager().get("None");
    const tarsune::world::ArmorType& best = world->getArmorTypeManager().get("Best");
    // The special places must not make "None" or "Best" less than itself, or std::sort would be
    // given an invalid ordering.
    EXPECT_FALSE(none < none);
    EXPECT_FALSE(best < best);
    EXPECT_TRUE(none < best);
    EXPECT_FALSE(best < none);
    const tarsune::world::DeviceType& noDevice = world->getDeviceTypeManager().get("None");
    EXPECT_FALSE(noDevice < noDevice);
    EXPECT_TRUE(noDevice == noDevice);
    EXPECT_FALSE(noDevice == pod);
}

TEST_F(PartTypesTest, ReadingErrorsNameTheReader) {
    // Each row names the load function that has to appear in the message as well as the cause.
    // Upkeep is stricter than the other building values: leaving it out, a negative number and a
    // text are all errors, while an unreadable cooldown merely falls back to its default.
    const struct {
        const char* relative;
        const char* text;
        const char* reader;
        const char* part;
    } cases[] = {
        {"Armors/A.xml", "<device/>", "virtual void tarsune::world::ArmorType::load()", "No such node (armor)"},
        {"Devices/D.xml", "<armor/>", "virtual void tarsune::world::DeviceType::load()", "No such node (device)"},
        {"Devices/D.xml", "<device><slot/></device>", "virtual void tarsune::world::DeviceType::load()",
         "Invalid tag: \"slot\"."},
        {"Buildings/B.xml", "<building/>", "virtual void tarsune::world::BuildingType::load()",
         "No such node (<xmlattr>.upkeep)"},
        {"Buildings/B.xml", "<building upkeep=\"-1\"/>", "virtual void tarsune::world::BuildingType::load()",
         "Invalid upkeep: \"-1\"."},
        {"Buildings/B.xml", "<building upkeep=\"two\"/>", "virtual void tarsune::world::BuildingType::load()",
         "Invalid upkeep: \"two\"."},
        {"InfiniteProducables/I.xml", "<infiniteProducable><extra/></infiniteProducable>",
         "virtual void tarsune::world::InfiniteProducable::load()", "Invalid tag: \"extra\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this the broken file of an earlier row would stay in the tree and could fail the
        // load in place of the new one.
        clearData();
        const std::string message = failure(c.relative, c.text);
        EXPECT_THAT(message, HasSubstr(c.reader));
        EXPECT_THAT(message, HasSubstr(c.part));
        EXPECT_THAT(message, HasSubstr(c.relative));
    }
}

TEST_F(PartTypesTest, Buildings) {
    writeGame("Buildings/Plain.xml", "<building upkeep=\"2\" cost=\"60\"/>");
    writeGame("Buildings/NotForSale.xml", "<building upkeep=\"1\" sellable=\"0\" cooldown=\"4\" image=\"Pic\"/>");
    // "no" and "x" do not convert, so this building keeps the defaults and stays sellable with a
    // cooldown of 0. The "0" of the building before it does convert and makes it unsellable.
    writeGame("Buildings/Sellable.xml", "<building upkeep=\"1\" sellable=\"no\" cooldown=\"x\"/>");
    writeGame("Buildings/Cooling.xml",
              "<building upkeep=\"1\"><cooldownModifiers><modifier><effects><food add=\"1\"/></effects></modifier>"
              "</cooldownModifiers><cooldownModifiers><modifier><effects><food add=\"5\"/></effects></modifier>"
              "</cooldownModifiers></building>");
    load();
    const tarsune::world::BuildingTypeManager& buildings = world->getBuildingTypeManager();
    const tarsune::world::BuildingType& plain = buildings.get("Plain");
    EXPECT_EQ(plain.getCooldown(), 0u);
    EXPECT_EQ(plain.getImage(), "Reports/ResearchComplete/Building");
    EXPECT_TRUE(plain.isSellable());
    EXPECT_EQ(plain.getUpkeep(nullptr), 2.0);
    EXPECT_EQ(plain.getTranslatedName(nullptr), "Plain");
    EXPECT_EQ(plain.getStats(nullptr, nullptr),
              "<icon texture='Attributes/Upkeep'/> 2  <icon texture='Attributes/Production'/> 60");
    // Pace 0 halves the shown cost from 60 to 30 but leaves the upkeep at 2. Without parameters,
    // as in the check before, the cost appears as written in the file.
    world->getParameters().setPace(0);
    EXPECT_EQ(plain.getStats(&world->getParameters(), nullptr),
              "<icon texture='Attributes/Upkeep'/> 2  <icon texture='Attributes/Production'/> 30");
    EXPECT_FALSE(buildings.get("NotForSale").isSellable());
    EXPECT_EQ(buildings.get("NotForSale").getCooldown(), 4u);
    EXPECT_EQ(buildings.get("NotForSale").getImage(), "Pic");
    EXPECT_TRUE(buildings.get("Sellable").isSellable());
    EXPECT_EQ(buildings.get("Sellable").getCooldown(), 0u);
    double food = 0.0;
    buildings.get("Cooling").getCooldownModifiers().modifyFood(food);
    // Starting from 0, the result 5 shows that the second cooldownModifiers element replaced the
    // first. Keeping the first would give 1, and joining both would give 6.
    EXPECT_DOUBLE_EQ(food, 5.0);
    EXPECT_EQ(sortedNames(buildings), std::vector<std::string>({"Cooling", "NotForSale", "Plain", "Sellable"}));
    // No operation of the city's owner was granted by the building there.
    const tarsune::world::City city(*world);
    EXPECT_FALSE(plain.isCharged(city));
    EXPECT_EQ(tarsune::world::BuildingType::HEADQUARTERS, "Headquarters");
}

TEST_F(PartTypesTest, InfiniteProducablesAndModificationTypes) {
    writeGame("InfiniteProducables/CreditsInf.xml", "<infiniteProducable image=\"Ignored\"/>");
    writeGame("InfiniteProducables/GrowthInf.xml", "<infiniteProducable/>");
    // The texts are chosen to sort the other way round from the names: "Housing" comes before
    // "Trade", so GrowthInf has to come before CreditsInf.
    language->set("InfiniteProducables/CreditsInf", "Trade");
    language->set("InfiniteProducables/GrowthInf", "Housing");
    load();
    const tarsune::world::InfiniteProducable& credits = world->getInfiniteProducableManager().get("CreditsInf");
    EXPECT_EQ(credits.getImage(), "");
    // With a null argument the plain name is returned, even though a text was set for it.
    EXPECT_EQ(credits.getTranslatedName(nullptr), "CreditsInf");
    // By their texts, not their names.
    EXPECT_EQ(sortedNames(world->getInfiniteProducableManager()),
              std::vector<std::string>({"GrowthInf", "CreditsInf"}));

    EXPECT_EQ(world->getModificationTypeManager().getCount(), 0u);
    tarsune::world::ModificationType modification("Terraced", "");
    modification.load();
    // Not zero, so that a multiplication would be noticed as well as an addition.
    double value = 7.5;
    modification.modifyFood(value);
    modification.modifyMinerals(value);
    EXPECT_DOUBLE_EQ(value, 7.5);
}

} // namespace
