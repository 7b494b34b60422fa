#include "game/World/WorldDataManager.h"

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/CPU.h"
#include "engine/Core/Exception.h"
#include "game/Core/Data.h"
#include "game/World/AdvancementManager.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/FactionManager.h"
#include "game/World/FeatureManager.h"
#include "game/World/InfiniteProducableManager.h"
#include "game/World/ModificationTypeManager.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/TechnologyManager.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// The folders load on the pool of one worker per processor, as the
// programs load them.
class WorldDataManagerTest : public tarsune::testing::WorldFolderTest {
protected:
    WorldDataManagerTest() { loadThreads = 0; }
};

// Every definition's name, folder by folder, in each folder's order.
std::vector<std::vector<std::string>> loadedDefinitionNames(const tarsune::world::World& world) {
    std::vector<std::vector<std::string>> folders;
    const auto add = [&folders](const auto& manager) {
        std::vector<std::string> names;
        for (const auto* item : manager.getAll()) {
            names.push_back(item->getName());
        }
        folders.push_back(names);
    };
    add(world.getAdvancementManager());
    add(world.getArmorTypeManager());
    add(world.getBuildingTypeManager());
    add(world.getDeviceTypeManager());
    add(world.getFactionManager());
    add(world.getFeatureManager());
    add(world.getInfiniteProducableManager());
    add(world.getOperationTypeManager());
    add(world.getTechnologyManager());
    add(world.getUnitTypeManager());
    add(world.getWeaponTypeManager());
    return folders;
}

// The folders load on the pool; the user's copy wins by name, every other
// game definition is added, sub-folders stay in the names and files of other
// kinds are left alone.
TEST_F(WorldDataManagerTest, UserCopyOverridesByNameAndSubFoldersStay) {
    for (int i = 0; i < 12; ++i) {
        writeGame("Units/Unit" + std::to_string(i) + ".xml", unitText("Trooper", "tier=\"0\""));
    }
    writeGame("Units/Scout.xml", unitText("Trooper", "tier=\"0\""));
    writeGame("Units/Special/Scout.xml", unitText("Trooper", "tier=\"2\""));
    writeGame("Units/Notes.txt", "not a definition");
    writeUser("Units/Scout.xml", unitText("Trooper", "tier=\"1\""));
    std::filesystem::create_directories(userData() / "World" / "Technologies");
    language->set("Units/Special/Scout", "Special Scout");
    load();

    tarsune::world::UnitTypeManager& units = world->getUnitTypeManager();
    EXPECT_EQ(units.getCount(), 14u);
    EXPECT_EQ(units.get("Scout").getTier(), 1u);
    EXPECT_EQ(units.get("Special/Scout").getTier(), 2u);
    EXPECT_EQ(units.get("Special/Scout").getDisplayName(), "Special Scout");
    EXPECT_EQ(units.get("Unit11").getName(), "Unit11");
    EXPECT_EQ(units.contains("Notes"), nullptr);
    EXPECT_EQ(units.contains("Missing"), nullptr);
    EXPECT_THROW(units.get("Missing"), orvek::core::Exception);
    EXPECT_EQ(world->getModificationTypeManager().getCount(), 0u);

    const std::vector<std::string> lines = logLines();
    EXPECT_THAT(lines, Contains("Loading user units ..."));
    EXPECT_THAT(lines, Contains("Loading units ..."));
    // The user's technology folder exists but is empty: not read.
    EXPECT_THAT(lines, Not(Contains("Loading user technologies ...")));
    EXPECT_THAT(lines, Contains("Loading technologies ..."));
}

// A failing file stops the load: the error leaves the loading thread after the
// pool is joined, naming the file, and nothing of it is stored.
TEST_F(WorldDataManagerTest, FailingFileNamesItself) {
    ASSERT_GE(orvek::core::CPU::getHardwareConcurrency(), 2u) << "the pool needs two threads";
    for (int i = 0; i < 20; ++i) {
        writeGame("Technologies/T" + std::to_string(i) + ".xml", "<technology category=\"Physics\" reward=\"Unit\"/>");
    }
    writeGame("Technologies/Deep/Bad.xml", "<technology category=\"Physics\" reward=\"Unit\"><oops/></technology>");
    try {
        load();
        ADD_FAILURE() << "no exception";
    } catch (const orvek::core::Exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("Technologies/Deep/Bad.xml"));
        EXPECT_THAT(error.what(), HasSubstr("Invalid tag: \"oops\"."));
    }
    EXPECT_EQ(world->getTechnologyManager().contains("Deep/Bad"), nullptr);
}

TEST_F(WorldDataManagerTest, DefinitionsInNameOrder) {
    for (const char* name : {"b", "a", "c/a", "B"}) {
        writeGame(std::string("Technologies/") + name + ".xml", "<technology category=\"Physics\" reward=\"Unit\"/>");
    }
    load();
    std::vector<std::string> names;
    for (const auto* technology : world->getTechnologyManager().getAll()) {
        names.push_back(technology->getName());
    }
    EXPECT_EQ(names, std::vector<std::string>({"B", "a", "b", "c/a"}));
}

// The shipped data set read on a pool of four workers holds what it holds
// read on the calling thread: every folder, every definition, in order. The
// other suites read it on the calling thread; this one keeps the pool's
// reading of the whole set under the thread sanitizer.
TEST_F(WorldDataManagerTest, TheShippedDataSetReadsAlikeOnThePoolAndOnTheCallingThread) {
    for (const char* folder : {"World", "Core/Languages"}) {
        std::filesystem::create_directories(gameData() / folder);
        std::filesystem::copy(std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data" / folder, gameData() / folder,
                              std::filesystem::copy_options::recursive);
    }
    language->setFromDirectory("../Data/Core/Languages/English/");
    std::vector<std::vector<std::string>> names[2];
    for (unsigned int threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        tarsune::world::World loaded(*language, true, 1);
        tarsune::testing::WorldLoader loader(loaded, threads);
        loader.load(tarsune::core::Data::DIRECTORY);
        names[threads == 1 ? 0 : 1] = loadedDefinitionNames(loaded);
        EXPECT_GT(loaded.getTechnologyManager().getCount(), 20u);
        EXPECT_GT(loaded.getUnitTypeManager().getCount(), 5u);
        EXPECT_GT(loaded.getFactionManager().getCount(), 2u);
    }
    EXPECT_EQ(names[1], names[0]);
}

} // namespace
