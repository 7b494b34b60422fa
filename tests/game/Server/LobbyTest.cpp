#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "game/Core/Version.h"
#include "game/Network/Command.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Server/ServerTesting.h"

using tarsune::network::Command;
using tarsune::testing::Milliseconds;
using tarsune::testing::TestClient;
using tarsune::testing::texts;
using tarsune::world::Player;

namespace {

// Waits briefly for something that must not come.
constexpr Milliseconds QUIET{600};

orvek::core::Packet slot(int player, unsigned int kind) {
    orvek::core::Packet payload;
    payload << static_cast<signed char>(player) << static_cast<unsigned char>(kind);
    return payload;
}

orvek::core::Packet faction(unsigned int player, const std::string& name) {
    orvek::core::Packet payload;
    payload << static_cast<unsigned char>(player) << name;
    return payload;
}

class LobbyTest : public tarsune::testing::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        ASSERT_NE(startServer(), 0) << log();
    }

    static Player* player(TestClient& client, unsigned int id) {
        return client.getMirror()->getWorld().getPlayerManager().contains(id);
    }

    // Waits until the client's mirror shows what the condition asks.
    static bool sees(TestClient& client, const std::function<bool(tarsune::world::World&)>& condition) {
        return client.waitUntilTrue([&] { return condition(client.getMirror()->getWorld()); },
                                    tarsune::testing::ANSWER_TIMEOUT);
    }

    // A playable faction of the data set other than the one given.
    static std::string playableFaction(tarsune::world::World& world, const std::string& other = std::string()) {
        for (const tarsune::world::Faction* candidate : world.getPlayerManager().getAvailablePlayerFactions()) {
            if (candidate->getName() != other) {
                return candidate->getName();
            }
        }
        return std::string();
    }
};

TEST_F(LobbyTest, JoiningGivesTheFirstOpenPlayerAndTheLobbyWorld) {
    TestClient* first = join("Ana", true);
    ASSERT_NE(first, nullptr) << log();
    EXPECT_EQ(first->controller, 0);
    tarsune::world::World& world = first->getMirror()->getWorld();
    EXPECT_TRUE(first->mirrorErrors.empty()) << first->mirrorErrors.front();
    // A new lobby: six players 0 to 5, the first human its admin.
    EXPECT_EQ(world.getPlayerManager().getPlayerCount(), 6u);
    for (unsigned int id = 0; id < 6; ++id) {
        ASSERT_NE(player(*first, id), nullptr) << id;
    }
    EXPECT_TRUE(world.isNew());
    EXPECT_TRUE(player(*first, 0)->isHumanControlled());
    EXPECT_TRUE(player(*first, 0)->isAdmin());
    EXPECT_EQ(player(*first, 0)->getName(), "Ana");
    EXPECT_FALSE(player(*first, 1)->isControlled());

    TestClient* second = join("Ben", true);
    ASSERT_NE(second, nullptr) << log();
    EXPECT_EQ(second->controller, 1);
    EXPECT_FALSE(player(*second, 1)->isAdmin());
    EXPECT_EQ(player(*second, 0)->getName(), "Ana");
    // The first client learns of the second as a record.
    EXPECT_TRUE(sees(*first, [](tarsune::world::World& seen) {
        Player* ben = seen.getPlayerManager().contains(1);
        return ben != nullptr && ben->isHumanControlled() && ben->getName() == "Ben";
    }));
}

TEST_F(LobbyTest, AnIncompatibleVersionOrAnotherFirstCommandGetsServerInfoAndIsClosed) {
    const std::vector<std::string> versions = {"1.0.3", "", "1.0.2 "};
    for (const std::string& number : versions) {
        TestClient& client = newClient();
        ASSERT_TRUE(client.connect(port));
        client.sendVersion(tarsune::core::Version(number, "1", "Release 2", "build"));
        client.sendName("Eve");
        const auto info = client.waitFor(Command::SERVER_INFO);
        ASSERT_TRUE(info.has_value()) << number;
        EXPECT_EQ(texts(*info), std::vector<std::string>{"IncompatibleVersion"}) << number;
        EXPECT_TRUE(client.waitForDisconnection()) << number;
        EXPECT_EQ(client.count(Command::CONTROLLER_ID), 0u) << number;
    }
    TestClient& nameFirst = newClient();
    ASSERT_TRUE(nameFirst.connect(port));
    nameFirst.sendName("Eve");
    ASSERT_TRUE(nameFirst.waitFor(Command::SERVER_INFO).has_value());
    EXPECT_TRUE(nameFirst.waitForDisconnection());

    // An older compatible version joins.
    TestClient& older = newClient();
    ASSERT_TRUE(older.connect(port));
    older.sendVersion(tarsune::core::Version("1.0.0", "1", "Release 2", "build"));
    older.sendName("Old");
    EXPECT_TRUE(older.waitFor(Command::CONTROLLER_ID).has_value());
    EXPECT_TRUE(serverRuns());
}

TEST_F(LobbyTest, AFullServerGetsServerInfo) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    for (int id = 1; id < 6; ++id) {
        admin->send(Command::SET_PLAYER_SLOT, slot(id, 4));
    }
    ASSERT_TRUE(sees(*admin, [](tarsune::world::World& seen) {
        return seen.getPlayerManager().getControlledNonNativePlayerCount() == 6;
    }));
    TestClient& late = newClient();
    ASSERT_TRUE(late.connect(port));
    late.sendVersion();
    late.sendName("Late");
    const auto info = late.waitFor(Command::SERVER_INFO);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(texts(*info), std::vector<std::string>{"ServerFull"});
    EXPECT_TRUE(late.waitForDisconnection());
    EXPECT_EQ(late.count(Command::CONTROLLER_ID), 0u);

    // A slot opened again takes the next one.
    admin->send(Command::SET_PLAYER_SLOT, slot(3, 0));
    TestClient* next = join("Next", true);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->controller, 3);
}

TEST_F(LobbyTest, ReadyStartsTheCountdownAndTheGame) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    // One controlled player: ready starts nothing.
    admin->send(Command::READY);
    ASSERT_TRUE(sees(*admin, [](tarsune::world::World& seen) { return seen.getPlayerManager().get(0).isReady(); }));
    EXPECT_FALSE(admin->receives(Command::ANNOUNCEMENT, QUIET));

    admin->send(Command::SET_PLAYER_SLOT, slot(1, 3));
    const auto countdown = admin->waitFor(Command::ANNOUNCEMENT);
    ASSERT_TRUE(countdown.has_value());
    EXPECT_EQ(texts(*countdown), std::vector<std::string>{"Countdown5"});
    EXPECT_TRUE(admin->waitFor(Command::START_GAME, Milliseconds(15000)).has_value()) << log();
    ASSERT_TRUE(admin->waitFor(Command::CONTROLLER_ID).has_value());
    ASSERT_TRUE(admin->waitFor(Command::WORLD).has_value());
    ASSERT_TRUE(admin->waitFor(Command::WORLD_COMPLETE).has_value());
    EXPECT_TRUE(admin->mirrorErrors.empty()) << admin->mirrorErrors.front();
    tarsune::world::World& world = admin->getMirror()->getWorld();
    EXPECT_EQ(world.getParameters().getTurn(), 1u);
    EXPECT_GT(world.getTerritoryManager().getItems().size(), 0u);
    EXPECT_EQ(world.getControllerID(), 0);
    // The open slots nobody took are not played; the players lead factions.
    EXPECT_EQ(world.getPlayerManager().getControlledNonNativePlayerCount(), 2u);
    EXPECT_EQ(world.getPlayerManager().getNonNativePlayerCount(), 2u);
    EXPECT_TRUE(world.getPlayerManager().get(0).hasFaction());
    EXPECT_TRUE(world.getPlayerManager().get(1).hasFaction());
    EXPECT_FALSE(world.getPlayerManager().get(0).isReady());
    EXPECT_TRUE(serverRuns());
}

} // namespace
