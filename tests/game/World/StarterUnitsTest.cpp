// The landing of a faction's colony pod in a game of several humans: each
// human is welcomed by the report of its own landing, once.

#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Operation.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/OperationManager.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "tests/game/World/GameTesting.h"

namespace {

using tarsune::world::Event;
using tarsune::world::Player;

class StarterUnitsTest : public tarsune::testing::GameTest {};

TEST_F(StarterUnitsTest, EachHumanIsWelcomedOnceByItsOwnLanding) {
    // Two humans and a computer player.
    auto world = makeGame(true, 2);
    Player& second = world->getPlayerManager().get(1);
    second.setAIControlled(false);
    second.setHumanControlled(true);
    world->create(20261228u);
    // The humans order their pods down on their start, as the map's first
    // click does.
    for (Player* player : world->getPlayerManager().getItems()) {
        if (player != nullptr && player->isHumanControlled()) {
            for (tarsune::world::Operation* pod : player->getOperations()) {
                pod->setTerritory(player->getStartTerritory());
                pod->setOrderByName("Deploy");
            }
        }
    }
    const auto landed = [&world]() {
        for (const Player* player : world->getPlayerManager().getItems()) {
            if (player != nullptr && !player->isNative() && player->getUnits().empty()) {
                return false;
            }
        }
        return true;
    };
    // The pods land in the steps of the first turn.
    for (int step = 0; step < 200 && !landed(); ++step) {
        world->update(10000);
    }
    ASSERT_TRUE(landed()) << "the colony pods never landed";

    std::map<unsigned int, unsigned int> welcomes;
    for (const Event* event : world->getEventManager().getItems()) {
        if (event == nullptr || event->getType() != Event::FlavorWelcome) {
            continue;
        }
        for (const Player* player : world->getPlayerManager().getItems()) {
            if (player != nullptr && event->concerns(player->getID())) {
                ++welcomes[player->getID()];
            }
        }
    }
    for (const Player* player : world->getPlayerManager().getItems()) {
        if (player == nullptr || player->isNative()) {
            continue;
        }
        SCOPED_TRACE(player->getFactionName());
        EXPECT_EQ(welcomes[player->getID()], player->isAIControlled() ? 0u : 1u);
    }
}

} // namespace
