/*
 * Loads small and full sets of definitions and compares the lists that Sorter hands out with the
 * order each kind should have. The fixture's files are written first, then the language texts are
 * set, then the world is loaded, since several kinds are sorted by their display text while
 * loading. Two helpers serve the tests: one turns a list into names for comparison with a literal,
 * the other checks a list of unknown content against operator< and the manager's count.
 * PlainLoader loads without supplying texts, so that a definition lacking one is seen to fail the
 * load.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/Advancement.h"
#include "game/World/AdvancementManager.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/InfiniteProducable.h"
#include "game/World/InfiniteProducableManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Sorter.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "tests/game/World/OperationTesting.h"
#include "tests/game/World/WorldTesting.h"
#include "tests/support/Exceptions.h"

namespace {

using tarsune::world::Sorter;

// Keeps the order and the duplicates of the list, so comparing the result with a literal checks
// both order and number. T is deduced from the pointers in the list.
template <typename T>
std::vector<std::string> names(const std::vector<T*>& list) {
    std::vector<std::string> result;
    for (const T* item : list) {
        result.push_back(item->getName());
    }
    return result;
}

// Every element of the manager once, and no element before one it is less than.
template <typename T, typename Manager>
void expectSorted(const std::vector<T*>& list, const Manager& manager, const char* what) {
    // Names the list in each failure below, as the same two checks run for every kind.
    SCOPED_TRACE(what);
    // A list that dropped one of two elements comparing equal would still be in order; the count
    // is what catches it.
    EXPECT_EQ(list.size(), manager.getCount());
    // Starting at 1 means a list of no or one element compares nothing, and i - 1 stays in range.
    for (std::size_t i = 1; i < list.size(); ++i) {
        // Asks that the later one is not less than the earlier, instead of the earlier being less,
        // so that equal neighbours pass.
        EXPECT_FALSE(*list[i] < *list[i - 1]) << list[i - 1]->getName() << " before " << list[i]->getName();
    }
}

class SorterTest : public tarsune::testing::WorldFolderTest {};

TEST_F(SorterTest, FixtureLists) {
    // The expected lists below include "None" for armours and devices, which this test does not
    // write itself.
    writeDefaultParts();
    // Written out of order. "None" is expected first and "Best" last, though "Best" would come
    // before "Mesh" by name; the rest go by name.
    for (const char* armor : {"Best", "Mesh", "Aegis"}) {
        writeGame(std::string("Armors/") + armor + ".xml", "<armor/>");
    }
    writeGame("Devices/Aaa.xml", "<device/>");
    // The tier goes before the name: "Late" has tier 2 and comes after "Zeta" of tier 1, while
    // "Alpha" and "Zeta" share a tier and go by name.
    writeGame("Operations/Late.xml", tarsune::testing::operationText("Missile", "tier=\"2\""));
    writeGame("Operations/Zeta.xml", tarsune::testing::operationText("Missile", "tier=\"1\""));
    writeGame("Operations/Alpha.xml", tarsune::testing::operationText("Missile", "tier=\"1\""));
    writeGame("Technologies/A.xml", "<technology category=\"Physics\" reward=\"Unit\"/>");
    writeGame("Technologies/B.xml", "<technology category=\"Physics\" reward=\"Unit\"/>");
    writeGame("Technologies/C.xml", "<technology category=\"Physics\" reward=\"Unit\"/>");
    // The texts turn the order of the file names round: A reads "Zoology" and must come last. B
    // and C share a text, so their order between themselves is left open below and just their
    // presence is checked.
    language->set("Technologies/A", "Zoology");
    language->set("Technologies/B", "Astronomy");
    language->set("Technologies/C", "Astronomy");
    load();
    const Sorter& sorter = world->getSorter();
    EXPECT_EQ(names(sorter.getArmorTypes()), std::vector<std::string>({"None", "Aegis", "Mesh", "Best"}));
    EXPECT_EQ(names(sorter.getDeviceTypes()), std::vector<std::string>({"None", "Aaa"}));
    EXPECT_EQ(names(sorter.getOperationTypes()), std::vector<std::string>({"Alpha", "Zeta", "Late"}));
    // Equal display names both appear, the whole list in display order.
    const std::vector<std::string> technologies = names(sorter.getTechnologies());
    // An assertion, as back() on an empty vector is undefined.
    ASSERT_EQ(technologies.size(), 3u);
    EXPECT_EQ(technologies.back(), "A");
    EXPECT_NE(std::find(technologies.begin(), technologies.end(), "B"), technologies.end());
    EXPECT_NE(std::find(technologies.begin(), technologies.end(), "C"), technologies.end());
    // Empty managers give empty lists.
    EXPECT_TRUE(sorter.getAdvancements().empty());
    EXPECT_TRUE(sorter.getBuildingTypes().empty());
    EXPECT_TRUE(sorter.getFactions().empty());
    EXPECT_TRUE(sorter.getInfiniteProducables().empty());
    // Unit specs: device "None" first, then by armour in the armour order.
    const std::vector<std::string> specs = names(sorter.getUnitSpecs());
    // One unit type with one weapon, two devices and four armours give 1 x 1 x 2 x 4 = 8 specs.
    // The third part of a name is the device and the fourth the armour.
    EXPECT_EQ(specs, std::vector<std::string>({"-Trooper0+None+None+None", "-Trooper0+None+None+Aegis",
                                               "-Trooper0+None+None+Mesh", "-Trooper0+None+None+Best",
                                               "-Trooper0+None+Aaa+None", "-Trooper0+None+Aaa+Aegis",
                                               "-Trooper0+None+Aaa+Mesh", "-Trooper0+None+Aaa+Best"}));
}

// A loader that reads the content as it is, texts and all.
class PlainLoader : public tarsune::core::Data {
public:
    // Keeps a reference, so the world must outlive the loader.
    explicit PlainLoader(tarsune::world::World& world) : world(world) {}
    // Called here and not left to the base class: once this destructor is done, the world
    // reference and the loadThreadMain override are no longer part of the object.
    ~PlainLoader() override { stopLoading(); }

    // An exception from the reading leaves before setLoadingComplete; the test below expects its
    // message to come out of load().
    void loadThreadMain(const std::string& directory) override {
        world.setFromDirectory(*this, directory);
        setLoadingComplete();
    }

private:
    tarsune::world::World& world;
};

// The kinds shown in the order of their display names: one without its text
// fails the load with the language table's error, as Sorter::Less would fail
// on it later; with its text it loads.
TEST_F(SorterTest, ADefinitionSortedByItsTextFailsTheLoadWithoutIt) {
    const struct {
        const char* file;
        const char* text;
    } cases[] = {
        {"Advancements/Bare", "<advancement/>"},
        {"Factions/Bare", "<faction color=\"Red\"/>"},
        {"InfiniteProducables/Bare", "<infiniteProducable/>"},
        {"Technologies/Bare", "<technology category=\"Physics\" reward=\"Unit\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts from an empty folder with its own file, so the one error found belongs
        // to that file and not to an earlier case.
        clearData();
        writeDefaultParts();
        writeSettings();
        writeGame(std::string(c.file) + ".xml", c.text);
        // The old world goes before the language table is replaced, and the new world is made
        // after it.
        world.reset();
        language = std::make_unique<orvek::core::LanguageManager>("language");
        makeWorld(false);
        {
            // The inner block ends this loader before makeWorld puts another world in place of the
            // one it refers to.
            PlainLoader loader(*world);
            EXPECT_EQ(testsupport::thrownMessage([&] { loader.load(tarsune::core::Data::DIRECTORY); }),
                      "\"" + std::string(c.file) + "\" does not exist.");
        }
        // The key of the text is the path of the file without ".xml", the same string the error
        // message quotes.
        language->set(c.file, "Bare");
        makeWorld(false);
        PlainLoader loader(*world);
        EXPECT_EQ(testsupport::thrownMessage([&] { loader.load(tarsune::core::Data::DIRECTORY); }), "<nothing thrown>");
    }
}

// The game's data set comes out in display order.
TEST_F(SorterTest, DataSetLists) {
    // The fixture's own files must go first, or they would be merged into the copied data set and
    // show up in the lists.
    std::filesystem::remove_all(gameData());
    std::filesystem::copy(std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data", gameData(),
                          std::filesystem::copy_options::recursive);
    // Texts before the load: without them the kinds sorted by display text would fail it.
    language->setFromDirectory("../Data/Core/Languages/English/");
    makeWorld(false);
    ASSERT_NO_THROW(load());
    const Sorter& sorter = world->getSorter();
    expectSorted(sorter.getAdvancements(), world->getAdvancementManager(), "advancements");
    expectSorted(sorter.getArmorTypes(), world->getArmorTypeManager(), "armours");
    expectSorted(sorter.getBuildingTypes(), world->getBuildingTypeManager(), "buildings");
    expectSorted(sorter.getDeviceTypes(), world->getDeviceTypeManager(), "devices");
    expectSorted(sorter.getFactions(), world->getFactionManager(), "factions");
    expectSorted(sorter.getInfiniteProducables(), world->getInfiniteProducableManager(), "infinite producables");
    expectSorted(sorter.getOperationTypes(), world->getOperationTypeManager(), "operations");
    expectSorted(sorter.getTechnologies(), world->getTechnologyManager(), "technologies");
    expectSorted(sorter.getUnitSpecs(), world->getUnitSpecManager(), "unit specs");
    expectSorted(sorter.getUnitTypes(), world->getUnitTypeManager(), "unit types");
    expectSorted(sorter.getWeaponTypes(), world->getWeaponTypeManager(), "weapons");
    // Guards the front() and back() below.
    ASSERT_FALSE(sorter.getArmorTypes().empty());
    EXPECT_EQ(sorter.getArmorTypes().front()->getName(), "None");
    EXPECT_EQ(sorter.getArmorTypes().back()->getName(), "Best");
    EXPECT_EQ(sorter.getDeviceTypes().front()->getName(), "None");
    EXPECT_EQ(names(sorter.getArmorTypes()), std::vector<std::string>({"None", "Armor0", "Armor3", "Plating", "Best"}));
}

} // namespace
