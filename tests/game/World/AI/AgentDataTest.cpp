#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/Requirements.h"
#include "game/World/Modifiers.h"
#include "game/World/Order.h"
#include "game/World/UnitType.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitTypeManager.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using tarsune::world::Order;
using tarsune::world::UnitType;

class AgentData : public tarsune::testing::WorldFolderTest {};

// The names the unit and operation agents of the computer players look up
// exist in the game's own data set.
TEST_F(AgentData, TheGameDataHoldsWhatTheAgentsName) {
    std::filesystem::remove_all(gameData());
    std::filesystem::copy(std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data", gameData(),
                          std::filesystem::copy_options::recursive);
    makeWorld(true);
    ASSERT_NO_THROW(load());

    // The former whose orders are the landscaping orders offered.
    const UnitType* former = world->getUnitTypeManager().contains("Former");
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->getCategory(), UnitType::FORMER);
    for (const char* name : {"Move", "Automatize", "BuildFarm", "BuildMine", "ClearFungus"}) {
        EXPECT_NE(former->getOrderByName(name), nullptr) << name;
    }
    // The units the agents send somewhere walk there; some can drop.
    unsigned int droppers = 0;
    for (const UnitType* type : world->getUnitTypeManager().getAll()) {
        EXPECT_NE(type->getOrderByName(Order::MOVE), nullptr) << type->getName();
        droppers += type->getOrderByName(Order::DROP) != nullptr ? 1 : 0;
    }
    EXPECT_GE(droppers, 1u);
    // Satellites to scan, strikes to deploy, pods to drop with.
    unsigned int satellites = 0;
    unsigned int strikes = 0;
    unsigned int pods = 0;
    for (const auto* operation : world->getOperationTypeManager().getAll()) {
        satellites += operation->getCategory() == tarsune::world::OperationType::SATELLITE ? 1 : 0;
        strikes += operation->isOffensiveHitter() && operation->getBasePower(nullptr) > 0.0 ? 1 : 0;
        pods += operation->getCategory() == tarsune::world::OperationType::DROP_POD ? 1 : 0;
    }
    EXPECT_GE(satellites, 1u);
    EXPECT_GE(strikes, 1u);
    EXPECT_GE(pods, 1u);
    // The ruins that explorers look for.
    for (const std::string& name : {tarsune::world::Feature::RUIN, tarsune::world::Feature::SUNKEN_RUIN}) {
        EXPECT_NE(world->getFeatureManager().contains(name), nullptr) << name;
    }
}

// What the computer players weigh: every technology scores under some
// strategy, every weapon a faction builds scores for fighting (else unarmed
// troops score as high as armed ones and cost less), and some building
// grants operations on a cooldown, the only way the build agent's picks
// bring operations.
TEST_F(AgentData, TheGameDataGivesTheAgentsSomethingToWeigh) {
    std::filesystem::remove_all(gameData());
    std::filesystem::copy(std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data", gameData(),
                          std::filesystem::copy_options::recursive);
    makeWorld(true);
    ASSERT_NO_THROW(load());

    std::map<std::string, double> everything;
    for (const char* name : {"Build", "Fight", "ImproveHabitat", "ImproveMorale", "ImprovePollution", "Operations",
                             "ImproveFood", "ImproveMinerals", "Explore", "Transport", "Expand", "AntiWMD",
                             "Landscape", "Waterborne", "Airborne", "Biological", "Mechanical", "AntiAirborne",
                             "AntiBiological", "AntiMechanical"}) {
        everything[name] = 1.0;
    }
    for (const tarsune::world::Technology* technology : world->getTechnologyManager().getAll()) {
        EXPECT_GT(technology->getScore(everything), 0.0) << technology->getName();
    }
    const std::map<std::string, double> fight{{"Fight", 1.0}};
    unsigned int armed = 0;
    for (const tarsune::world::WeaponType* weapon : world->getWeaponTypeManager().getAll()) {
        const tarsune::world::TieredEntity& entity = *weapon;
        if (!entity.isProducable() || weapon->getName() == "None") {
            continue;
        }
        double score = 0.0;
        entity.getModifiers().modifyScore(score, fight);
        EXPECT_GT(score, 0.0) << weapon->getName();
        armed += entity.getRequirements().getGroups().empty() ? 1 : 0;
    }
    EXPECT_GE(armed, 1u) << "no weapon is there from the start";
    unsigned int granting = 0;
    for (const tarsune::world::BuildingType* building : world->getBuildingTypeManager().getAll()) {
        granting += building->getCooldown() > 0 ? 1 : 0;
    }
    EXPECT_GE(granting, 1u);
}

} // namespace

// A design scores the mean of its four parts, and colonizers are built bare:
// the unit type alone must carry the whole "Expand" weight, else a crowded
// city (weight 1) rates its colonizer at a quarter of what any building
// earns under its own strategy, and the factions stay in their first city.
TEST_F(AgentData, ABareColonizerDesignCarriesTheWholeExpandWeight) {
    std::filesystem::remove_all(gameData());
    std::filesystem::copy(std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data", gameData(),
                          std::filesystem::copy_options::recursive);
    makeWorld(true);
    ASSERT_NO_THROW(load());

    const std::map<std::string, double> expand{{"Expand", 1.0}};
    unsigned int colonizers = 0;
    for (const UnitType* type : world->getUnitTypeManager().getAll()) {
        if (type->getCategory() != UnitType::COLONIZER || !type->isProducable()) {
            continue;
        }
        ++colonizers;
        const tarsune::world::UnitSpec* bare = nullptr;
        ASSERT_NO_THROW(bare = world->getUnitSpecManager().get(type->getName(), "None", "None", "None"))
            << type->getName();
        EXPECT_GE(bare->getScore(expand), 1.0) << type->getName();
        EXPECT_EQ(bare->getScore({{"Fight", 1.0}}), 0.0) << type->getName();
    }
    EXPECT_GE(colonizers, 1u);
}
