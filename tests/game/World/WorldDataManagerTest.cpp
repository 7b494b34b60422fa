#include "game/World/WorldDataManager.h"

#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/CPU.h"
#include "engine/Core/Exception.h"
#include "game/World/ModificationTypeManager.h"
#include "game/World/TechnologyManager.h"
#include "game/World/UnitTypeManager.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class WorldDataManagerTest : public tarsune::testing::WorldFolderTest {};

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

} // namespace
