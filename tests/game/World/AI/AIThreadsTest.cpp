#include "game/World/AI/AI.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/AI/AIPass.h"
#include "game/World/AI/StrategyAgent.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/City.h"
#include "game/World/Diplomacy.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Unit.h"
#include "tests/game/World/MoveTesting.h"

namespace {

using tarsune::world::Player;

// Six computer players at war with each other, each with a city and a few
// units, run their passes on the player set's worker threads: every agent
// reads the others' units and diplomacy while the others' agents write their
// own state. Clean under the thread sanitizer.
class AIThreadsTest : public tarsune::testing::MoveTest {
protected:
    void SetUp() override {
        MoveTest::SetUp();
        loadMoveWorld();
        players = {computer};
        for (int i = 0; i < 5; ++i) {
            auto* player = new Player(*world, "Bot" + std::to_string(i), "");
            player->setAIControlled(true);
            world->getPlayerManager().add(player);
            player->setExploredTerritoriesByID(computer->getExploredTerritoriesByID());
            players.push_back(player);
        }
        for (std::size_t i = 0; i < players.size(); ++i) {
            for (std::size_t j = i + 1; j < players.size(); ++j) {
                players[i]->getDiplomacy().enterWar(*players[j]);
            }
            const int x = 2 + 3 * static_cast<int>(i);
            addCity(x, 4, *players[i]).setPopulation(3);
            for (int k = 0; k < 3; ++k) {
                addUnit("Marine", x, 6 + k, *players[i]);
            }
        }
    }

    std::vector<Player*> players;
};

TEST_F(AIThreadsTest, PassesOfSeveralComputerPlayersRunSideBySide) {
    ASSERT_GT(world->getPlayerManager().getThreadCount(), 1u);
    for (int turn = 0; turn < 3; ++turn) {
        world->getPlayerManager().processAI(tarsune::world::ai::PrePass);
        world->getPlayerManager().processAI(tarsune::world::ai::PostPass);
    }
    for (Player* player : players) {
        SCOPED_TRACE(player->getName());
        const auto& field = player->getAI().getThreatAgent().getThreatField();
        ASSERT_EQ(field.size(), world->getTerritoryManager().getItems().size());
        // The other five players' three marines each, all enemies, on
        // explored land.
        double hostile = 0.0;
        for (const auto& threat : field) {
            hostile += threat.totalPower[tarsune::world::ai::TERRITORY];
        }
        EXPECT_DOUBLE_EQ(hostile, 15.0);
        EXPECT_FALSE(player->getAI().getStrategyAgent().getStrategies().empty());
    }
}

} // namespace
