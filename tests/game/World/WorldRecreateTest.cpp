#include "game/World/World.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/GameTesting.h"

namespace {

using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::World;

unsigned int nativeCount(const World& world) {
    unsigned int count = 0;
    for (const Player* player : world.getPlayerManager().getItems()) {
        if (player != nullptr && player->isNative()) {
            ++count;
        }
    }
    return count;
}

using Records = std::vector<std::pair<std::string, std::string>>;

// Every entity's record of the passes 2 to 4, by entity, so that a
// difference names what a reset left behind.
Records recordsOf(World& world) {
    Records out;
    const tarsune::world::Serializer& writer = world.getSerializer();
    for (unsigned int pass = 2; pass <= 4; ++pass) {
        const std::string tag = " pass " + std::to_string(pass);
        for (Player* player : world.getPlayerManager().getItems()) {
            if (player == nullptr) {
                continue;
            }
            const std::string id = std::to_string(player->getID()) + tag;
            orvek::core::Packet packet;
            writer.serializePlayer(*player, packet, pass);
            out.emplace_back("player " + id, packet.getData());
            orvek::core::Packet diplomacy;
            writer.serializeDiplomacy(player->getDiplomacy(), diplomacy, pass);
            out.emplace_back("diplomacy " + id, diplomacy.getData());
            orvek::core::Packet statistics;
            writer.serializeStatistics(player->getStatistics(), statistics, pass);
            out.emplace_back("statistics " + id, statistics.getData());
            orvek::core::Packet designs;
            writer.serializeUnitDesignManager(player->getUnitDesignManager(), designs, pass);
            out.emplace_back("designs " + id, designs.getData());
        }
        for (Territory* territory : world.getTerritoryManager().getItems()) {
            orvek::core::Packet packet;
            writer.serializeTerritory(*territory, packet, pass);
            out.emplace_back("territory " + std::to_string(territory->getID()) + tag, packet.getData());
        }
        for (tarsune::world::City* city : world.getCityManager().getItems()) {
            if (city != nullptr) {
                orvek::core::Packet packet;
                writer.serializeCity(*city, packet, pass);
                out.emplace_back("city " + std::to_string(city->getID()) + tag, packet.getData());
            }
        }
        for (tarsune::world::Unit* unit : world.getUnitManager().getItems()) {
            if (unit != nullptr) {
                orvek::core::Packet packet;
                writer.serializeUnit(*unit, packet, pass);
                out.emplace_back("unit " + std::to_string(unit->getID()) + tag, packet.getData());
            }
        }
        for (tarsune::world::Operation* operation : world.getOperationManager().getItems()) {
            if (operation != nullptr) {
                orvek::core::Packet packet;
                writer.serializeOperation(*operation, packet, pass);
                out.emplace_back("operation " + std::to_string(operation->getID()) + tag, packet.getData());
            }
        }
    }
    out.emplace_back("whole world", world.getAutoSave().getData());
    return out;
}

// The label of the first record that differs, or an empty text.
std::string firstDifference(const Records& a, const Records& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            return a[i].first + " / " + b[i].first;
        }
    }
    return a.size() == b.size() ? std::string() : "the record counts";
}

// A second game on a world that held one.
class WorldRecreateTest : public tarsune::testing::GameTest {};

// The world a lobby starts again, after a game of a few turns, equals one
// that never held a game, record by record, and plays on the same. Each
// world runs on its own, since both draw from the thread's generator.
TEST_F(WorldRecreateTest, ASecondCreateGivesTheWorldAFreshOneWouldHave) {
    std::vector<Records> usedStages;
    {
        auto used = makeGame(true, 2, 1);
        used->create(1234u);
        for (int turn = 0; turn < 3; ++turn) {
            used->process();
        }
        ASSERT_GT(used->getCityManager().getItems().size(), 0u);
        // The game ended: a winner, a defeated player and the victory kept.
        used->getParameters().setVictory(3);
        used->getPlayerManager().get(0).setWinner(true);
        used->getPlayerManager().get(1).setDefeated(true);
        used->getPlayerManager().get(2).setEliminated(true);
        used->create(5678u);
        EXPECT_EQ(used->getParameters().getVictory(), 0u);
        EXPECT_EQ(used->getPlayerManager().getWinner(), nullptr);
        EXPECT_EQ(nativeCount(*used), 7u);
        EXPECT_EQ(used->getPlayerManager().getPlayerCount(), 10u);
        usedStages.push_back(recordsOf(*used));
        for (int turn = 0; turn < 2; ++turn) {
            used->process();
            usedStages.push_back(recordsOf(*used));
        }
    }
    auto fresh = makeGame(true, 2, 1);
    fresh->create(5678u);
    EXPECT_EQ(firstDifference(usedStages[0], recordsOf(*fresh)), "") << "after the create";
    for (int turn = 1; turn <= 2; ++turn) {
        fresh->process();
        EXPECT_EQ(firstDifference(usedStages[turn], recordsOf(*fresh)), "") << "after turn " << turn;
    }
}

// Emptied with its players kept (a client told RESET_WORLD, or a create):
// every player stays in its slot, natives too, and none of them holds
// anything of the entities that left.
TEST_F(WorldRecreateTest, EmptyingKeepsThePlayersHoldingNothingOfTheOldGame) {
    auto world = makeGame(true, 2, 1);
    world->create(4321u);
    world->process();
    Player& ada = world->getPlayerManager().get(0);
    ada.addContact(world->getPlayerManager().get(1));
    ASSERT_FALSE(ada.getExploredTerritories().empty());
    ASSERT_FALSE(ada.getContacts().empty());
    const unsigned int players = world->getPlayerManager().getPlayerCount();

    world->destroy(false);
    EXPECT_EQ(world->getPlayerManager().getPlayerCount(), players);
    EXPECT_EQ(nativeCount(*world), 7u);
    EXPECT_EQ(&world->getPlayerManager().get(0), &ada);
    EXPECT_EQ(ada.getName(), "Ada");
    EXPECT_EQ(ada.getFactionName(), "Concord");
    EXPECT_TRUE(ada.isHumanControlled());
    for (const Player* player : world->getPlayerManager().getItems()) {
        if (player == nullptr) {
            continue;
        }
        SCOPED_TRACE(player->getID());
        EXPECT_TRUE(player->getExploredTerritories().empty());
        EXPECT_TRUE(player->getSightedTerritories().empty());
        EXPECT_TRUE(player->getRevealedTerritories().empty());
        EXPECT_TRUE(player->getContacts().empty());
        EXPECT_TRUE(player->getSentEvents().empty());
        EXPECT_TRUE(player->getRecordedOperations().empty());
        EXPECT_EQ(player->getStartTerritory(), nullptr);
        EXPECT_EQ(player->getHeadquarters(), nullptr);
        EXPECT_DOUBLE_EQ(player->getCredits(), 20.0);
    }
    // A lobby's players serialize as fresh ones of the same name and faction.
    Player fresh(*world, "Ada", "Concord");
    fresh.setHumanControlled(true);
    fresh.setID(ada.getID());
    for (unsigned int pass = 2; pass <= 4; ++pass) {
        orvek::core::Packet kept;
        orvek::core::Packet made;
        world->getSerializer().serializePlayer(ada, kept, pass);
        world->getSerializer().serializePlayer(fresh, made, pass);
        EXPECT_TRUE(kept.getData() == made.getData()) << "pass " << pass;
    }
}

// Between two games the lobby changes: the computer players leave, a human
// takes a slot. The natives of the new game take the lowest free slots
// as they would in a world that never held a game.
TEST_F(WorldRecreateTest, ALobbyChangedBetweenGamesStartsAsAFreshWorldWould) {
    const auto joinBo = [](World& world) {
        auto* bo = new Player(world, "Bo", "Verdant");
        bo->setHumanControlled(true);
        bo->setID(1);
        world.getPlayerManager().add(bo);
    };
    Records used;
    {
        auto world = makeGame(true, 2, 1);
        world->create(777u);
        world->process();
        // Back in the lobby, the world emptied first (its units and
        // operations name their players): both computer players leave, Bo
        // takes slot 1, slot 2 stays free.
        world->destroy(false);
        world->getPlayerManager().remove(1, true);
        world->getPlayerManager().remove(2, true);
        joinBo(*world);
        world->create(888u);
        EXPECT_EQ(world->getPlayerManager().getPlayerCount(), 9u);
        EXPECT_EQ(world->getPlayerManager().get(2).getFactionName(), "Bugs");
        used = recordsOf(*world);
    }
    auto fresh = makeEmpty(true, 1);
    fresh->getParameters().setSize(0);
    auto* ada = new Player(*fresh, "Ada", "Concord");
    ada->setHumanControlled(true);
    fresh->getPlayerManager().add(ada);
    joinBo(*fresh);
    fresh->create(888u);
    EXPECT_EQ(firstDifference(used, recordsOf(*fresh)), "");
}

} // namespace
