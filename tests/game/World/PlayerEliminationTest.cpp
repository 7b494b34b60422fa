#include "game/World/PlayerManager.h"

#include <gtest/gtest.h>

#include "game/World/Diplomacy.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/Player.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/GameTesting.h"
#include "tests/support/TurnPlaying.h"

namespace {

using tarsune::world::Operation;
using tarsune::world::OperationType;
using tarsune::world::Player;

// The start of a game over the game's own data set: every player holds its
// colony pod and nothing else until the pod lands.
class PlayerEliminationTest : public tarsune::testing::GameTest {};

TEST_F(PlayerEliminationTest, APlayerWhosePodHasNotLandedIsNotEliminated) {
    auto world = makeGame(true, 2, 1);
    world->create(2468u);
    auto& players = world->getPlayerManager();
    for (unsigned int id = 0; id < 3; ++id) {
        const Player& player = players.get(id);
        ASSERT_TRUE(player.getUnits().empty()) << id;
        ASSERT_TRUE(player.getCities().empty()) << id;
        ASSERT_EQ(player.getOperationsWithCategory(OperationType::COLONY_POD).size(), 1u) << id;
    }

    players.processElimination();
    for (unsigned int id = 0; id < 3; ++id) {
        EXPECT_FALSE(players.get(id).isDefeated()) << id;
        EXPECT_FALSE(players.get(id).isEliminated()) << id;
    }

    // The pod of player 2 is gone without landing: nothing is left to it.
    Operation* pod = players.get(2).getOperationsWithCategory(OperationType::COLONY_POD).front();
    world->getOperationManager().remove(pod->getID(), false);
    world->sendMessage(tarsune::world::WorldMessage::OPERATION_REMOVED, pod);
    delete pod;
    // Player 2 is allied, in a non-aggression pact and trading with 0, at
    // war and in a research pact with 1.
    Player& ally = players.get(0);
    Player& enemy = players.get(1);
    Player& leaving = players.get(2);
    leaving.getDiplomacy().enterWar(enemy);
    leaving.getDiplomacy().enterResearchPact(enemy);
    leaving.getDiplomacy().enterAlliance(ally);
    leaving.getDiplomacy().enterNonAggressionPact(ally);
    leaving.getDiplomacy().enterTradingPact(ally);
    ASSERT_TRUE(enemy.getDiplomacy().hasEnemy(leaving));
    ASSERT_TRUE(enemy.getDiplomacy().hasResearchPartner(leaving));
    players.processElimination();
    EXPECT_TRUE(leaving.isEliminated());
    EXPECT_FALSE(ally.isDefeated());
    EXPECT_FALSE(enemy.isDefeated());
    // Its pacts and wars end on both sides; the trading pacts stay.
    for (Player* other : {&ally, &enemy}) {
        SCOPED_TRACE(other->getID());
        const tarsune::world::Diplomacy& theirs = other->getDiplomacy();
        EXPECT_FALSE(theirs.hasAlly(leaving));
        EXPECT_FALSE(theirs.hasEnemy(leaving));
        EXPECT_FALSE(theirs.hasNonAggressionPartner(leaving));
        EXPECT_FALSE(theirs.hasResearchPartner(leaving));
        EXPECT_FALSE(leaving.getDiplomacy().hasAlly(*other));
        EXPECT_FALSE(leaving.getDiplomacy().hasEnemy(*other));
        EXPECT_FALSE(leaving.getDiplomacy().hasNonAggressionPartner(*other));
        EXPECT_FALSE(leaving.getDiplomacy().hasResearchPartner(*other));
    }
    EXPECT_TRUE(ally.getDiplomacy().hasTradingPartner(leaving));
}

// The first turns of a game of computer players, played as the game server
// plays them without humans (the turn, then game steps until nothing holds
// the next turn up): each pod lands and its player is still in the game.
TEST_F(PlayerEliminationTest, ComputerPlayersOutliveTheirFirstTurns) {
    auto world = makeGame(true, 2, 1);
    world->create(1357u);
    for (int turn = 0; turn < 4; ++turn) {
        testsupport::playTurn(*world);
    }
    for (unsigned int id = 1; id < 3; ++id) {
        const Player& player = world->getPlayerManager().get(id);
        EXPECT_FALSE(player.isEliminated()) << id;
        EXPECT_FALSE(player.getUnits().empty() && player.getCities().empty()) << id;
    }
}

} // namespace
