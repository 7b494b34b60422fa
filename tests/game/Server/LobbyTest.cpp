#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/Core/Process.h"
#include "game/Core/Command.h"
#include "game/Core/Data.h"
#include "game/Core/GameIdentity.h"
#include "game/Core/Version.h"
#include "game/Server/ChatRate.h"
#include "game/Server/Client.h"
#include "game/Server/Lobby.h"
#include "game/Server/RecordBroadcaster.h"
#include "game/Server/Session.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Server/ServerTesting.h"
#include "tests/support/DamagedWorlds.h"
#include "tests/game/Server/SessionTesting.h"
#include "tests/support/TestFiles.h"

using tarsune::core::Command;
using tarsune::testing::Milliseconds;
using tarsune::testing::TestClient;
using tarsune::testing::texts;
using tarsune::world::Player;

namespace {

// Waits briefly for something that must not come.
constexpr Milliseconds QUIET{600};
// The countdown and the making of a new world (slow under the sanitizers).
constexpr Milliseconds START_TIMEOUT{90000};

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
    // Names come without control characters and at most 32 bytes long,
    // never cut inside a character.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"Eve\nRefused\t", "EveRefused"},
        {std::string(31, 'a') + "\xc3\xa9z", std::string(31, 'a')},
        {"\x01\x02", "Player"},
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_NE(join(names[i].first, false), nullptr) << i;
        EXPECT_TRUE(sees(*first, [&](tarsune::world::World& seen) {
            const Player* joined = seen.getPlayerManager().contains(static_cast<unsigned int>(2 + i));
            return joined != nullptr && joined->getName() == names[i].second;
        })) << i;
    }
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
    EXPECT_TRUE(admin->waitFor(Command::START_GAME, START_TIMEOUT).has_value()) << log();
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

    // The game phase has begun: READY now ends the turn.
    admin->send(Command::READY);
    ASSERT_TRUE(admin->waitFor(Command::PROCESSING_STARTED, Milliseconds(60000)).has_value()) << log();
    ASSERT_TRUE(admin->waitFor(Command::PROCESSING_FINISHED, Milliseconds(60000)).has_value()) << log();
    EXPECT_TRUE(admin->mirrorErrors.empty()) << admin->mirrorErrors.front();
    EXPECT_EQ(world.getParameters().getTurn(), 2u);
    EXPECT_TRUE(serverRuns());
}

// The world-parameters record a client's lobby sends, written by its mirror.
orvek::core::Packet parametersRecord(tarsune::world::World& world) {
    orvek::core::Packet records;
    world.getSerializer().serializeWorldParameters(records);
    return records;
}

TEST_F(LobbyTest, SlotsFactionsAndParametersChangeAndReachTheOtherClient) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    TestClient* guest = join("Ben", true);
    ASSERT_NE(guest, nullptr);
    tarsune::world::World& seen = guest->getMirror()->getWorld();
    const std::string chosen = playableFaction(seen);
    const std::string other = playableFaction(seen, chosen);
    ASSERT_FALSE(other.empty());

    // Computer players, a closed slot and a player made in the first free slot.
    admin->send(Command::SET_PLAYER_SLOT, slot(2, 2 + 3));
    admin->send(Command::SET_PLAYER_SLOT, slot(5, 1));
    admin->send(Command::SET_PLAYER_SLOT, slot(4, 1));
    admin->send(Command::SET_PLAYER_SLOT, slot(-1, 2 + 5));
    // Factions: the guest's own, the admin's for a computer player.
    guest->send(Command::SET_PLAYER_FACTION, faction(1, chosen));
    admin->send(Command::SET_PLAYER_FACTION, faction(2, other));
    // The parameters as the lobby's controls set them.
    tarsune::world::WorldParameters& parameters = admin->getMirror()->getWorld().getParameters();
    parameters.setSize(4);
    parameters.setPace(3);
    parameters.setAllowMilitaryVictory(false);
    parameters.setMultiplayer(true);
    parameters.setName("Night Game");
    admin->send(Command::RECORDS, parametersRecord(admin->getMirror()->getWorld()));

    EXPECT_TRUE(sees(*guest, [&](tarsune::world::World& world) {
        const auto& players = world.getPlayerManager();
        const Player* computer = players.contains(2);
        const Player* made = players.contains(4);
        return computer != nullptr && computer->isAIControlled() && computer->getDifficulty() == 3 &&
               computer->getFactionName() == other && players.contains(5) == nullptr && made != nullptr &&
               made->isAIControlled() && made->getDifficulty() == 5 && players.get(1).getFactionName() == chosen &&
               world.getParameters().getSize() == 4 && world.getParameters().getPace() == 3 &&
               !world.getParameters().hasAllowMilitaryVictory() && world.getParameters().getName() == "Night Game";
    })) << log();
    EXPECT_TRUE(guest->mirrorErrors.empty()) << guest->mirrorErrors.front();
    // The record never makes the lobby's world old or sets its seed.
    EXPECT_TRUE(seen.isNew());
    EXPECT_EQ(seen.getParameters().getSeed(), 0u);
    // The admin's mirror agrees.
    EXPECT_TRUE(sees(*admin, [&](tarsune::world::World& world) {
        return world.getPlayerManager().contains(4) != nullptr && world.getPlayerManager().contains(5) == nullptr &&
               world.getPlayerManager().get(1).getFactionName() == chosen;
    }));
}

// Commands that are not the sender's to give, or not well formed, change
// nothing; the server answers the next sound command as before.
TEST_F(LobbyTest, ForgedAndMalformedLobbyCommandsChangeNothing) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    TestClient* guest = join("Ben", true);
    ASSERT_NE(guest, nullptr);
    admin->send(Command::SET_PLAYER_SLOT, slot(2, 4));
    ASSERT_TRUE(
        sees(*guest, [](tarsune::world::World& world) { return world.getPlayerManager().get(2).isAIControlled(); }));
    const std::string taken = playableFaction(guest->getMirror()->getWorld());
    admin->send(Command::SET_PLAYER_FACTION, faction(0, taken));
    ASSERT_TRUE(sees(*guest, [&](tarsune::world::World& world) {
        return world.getPlayerManager().get(0).getFactionName() == taken;
    }));
    guest->settle(QUIET);
    admin->settle(QUIET);
    const std::size_t recordsBefore = admin->countRecordChanges();

    struct Forged {
        const char* what;
        TestClient* sender;
        unsigned short command;
        orvek::core::Packet payload;
    };
    orvek::core::Packet badParameters;
    badParameters << static_cast<unsigned char>(tarsune::world::Serializer::ObjectID::WORLD_PARAMETERS) << true;
    orvek::core::Packet twoRecords = parametersRecord(admin->getMirror()->getWorld());
    twoRecords << parametersRecord(admin->getMirror()->getWorld());
    orvek::core::Packet playerRecord;
    admin->getMirror()->getWorld().getSerializer().serializePlayer(
        admin->getMirror()->getWorld().getPlayerManager().get(1), playerRecord, tarsune::world::Serializer::Pass::FULL);
    orvek::core::Packet shortSlot;
    shortSlot << static_cast<signed char>(2);
    orvek::core::Packet longSlot = slot(2, 1);
    longSlot << static_cast<unsigned char>(0);
    const std::vector<Forged> cases = {
        {"a non-admin closes a computer slot", guest, Command::SET_PLAYER_SLOT, slot(2, 1)},
        {"a non-admin opens a slot", guest, Command::SET_PLAYER_SLOT, slot(-1, 0)},
        {"the admin closes another human's slot", admin, Command::SET_PLAYER_SLOT, slot(1, 1)},
        {"the admin changes its own slot", admin, Command::SET_PLAYER_SLOT, slot(0, 4)},
        {"an unknown slot kind", admin, Command::SET_PLAYER_SLOT, slot(3, 8)},
        {"a player outside the table", admin, Command::SET_PLAYER_SLOT, slot(40, 4)},
        {"a short slot payload", admin, Command::SET_PLAYER_SLOT, shortSlot},
        {"a slot payload with bytes left over", admin, Command::SET_PLAYER_SLOT, longSlot},
        {"a non-admin sets another human's faction", guest, Command::SET_PLAYER_FACTION, faction(0, "Random")},
        {"a non-admin sets a computer's faction", guest, Command::SET_PLAYER_FACTION, faction(2, "Random")},
        {"a faction another player leads", guest, Command::SET_PLAYER_FACTION, faction(1, taken)},
        {"a faction that does not exist", guest, Command::SET_PLAYER_FACTION, faction(1, "Nobody")},
        {"the natives' faction", guest, Command::SET_PLAYER_FACTION, faction(1, "Natives")},
        {"a faction for an open player", admin, Command::SET_PLAYER_FACTION, faction(3, "Random")},
        {"parameters from a non-admin", guest, Command::RECORDS, parametersRecord(guest->getMirror()->getWorld())},
        {"a short parameters record", admin, Command::RECORDS, badParameters},
        {"two parameters records", admin, Command::RECORDS, twoRecords},
        {"a player record", admin, Command::RECORDS, playerRecord},
        {"a reset with two players", admin, Command::RESET_WORLD, orvek::core::Packet()},
        {"a command of the game", admin, Command::ORDER, orvek::core::Packet()},
        {"a command number nobody uses", admin, 26, orvek::core::Packet()},
        {"a command number past the table", admin, 300, orvek::core::Packet()},
    };
    for (const Forged& forged : cases) {
        forged.sender->send(forged.command, forged.payload);
    }
    admin->settle(Milliseconds(1500));
    guest->settle(Milliseconds(100));
    EXPECT_EQ(admin->countRecordChanges(), recordsBefore) << log();
    const auto& players = guest->getMirror()->getWorld().getPlayerManager();
    EXPECT_EQ(players.getPlayerCount(), 6u);
    EXPECT_TRUE(players.get(2).isAIControlled());
    EXPECT_EQ(players.get(2).getDifficulty(), 2u);
    EXPECT_TRUE(players.get(1).isHumanControlled());
    EXPECT_EQ(players.get(0).getFactionName(), taken);
    EXPECT_FALSE(players.get(1).hasFaction());
    EXPECT_FALSE(players.get(2).hasFaction());
    EXPECT_EQ(guest->getMirror()->getWorld().getParameters().getSize(), 2u);
    // Each refusal is logged with its sender.
    EXPECT_NE(log().find("Refused SET_PLAYER_SLOT from connection 1 (\"Ben\"): only the admin may do this."),
              std::string::npos);
    EXPECT_NE(log().find("Refused SET_PLAYER_FACTION from connection 1 (\"Ben\")"), std::string::npos);
    EXPECT_NE(log().find("Refused RECORDS from connection 0 (\"Ana\")"), std::string::npos);

    // The server runs on and takes a sound command.
    admin->send(Command::SET_PLAYER_SLOT, slot(3, 5));
    EXPECT_TRUE(
        sees(*guest, [](tarsune::world::World& world) { return world.getPlayerManager().get(3).isAIControlled(); }));
    EXPECT_TRUE(serverRuns());
}

TEST_F(LobbyTest, MalformedFramesAndFloodsCloseTheConnectionAndTheServerRunsOn) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    // A frame longer than the layer takes.
    EXPECT_TRUE(
        tarsune::testing::sendRawAndWaitForClose(port, std::string("\xff\xff\xff\x7f", 4) + "xx", Milliseconds(10000)));
    // A joined client that floods the server with commands.
    TestClient* flooder = join("Flo", false);
    ASSERT_NE(flooder, nullptr);
    for (int i = 0; i < 700; ++i) {
        flooder->getTCP().addMessage(26, orvek::core::Packet(), 0);
    }
    flooder->getTCP().sendMessages();
    EXPECT_TRUE(flooder->waitForDisconnection()) << log();
    EXPECT_TRUE(logShows("floods the server with commands"));
    // The flooder's slot is free again, and the admin is served.
    EXPECT_TRUE(sees(
        *admin, [](tarsune::world::World& world) { return !world.getPlayerManager().get(1).isHumanControlled(); }));
    admin->send(Command::SET_PLAYER_SLOT, slot(2, 4));
    EXPECT_TRUE(
        sees(*admin, [](tarsune::world::World& world) { return world.getPlayerManager().get(2).isAIControlled(); }));
    EXPECT_TRUE(serverRuns());
}

TEST_F(LobbyTest, UnreadyingStopsTheCountdown) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    TestClient* guest = join("Ben", true);
    ASSERT_NE(guest, nullptr);
    admin->send(Command::READY);
    // One human is not ready yet.
    EXPECT_FALSE(guest->receives(Command::ANNOUNCEMENT, QUIET));
    guest->send(Command::READY);
    for (TestClient* client : {admin, guest}) {
        const auto countdown = client->waitFor(Command::ANNOUNCEMENT);
        ASSERT_TRUE(countdown.has_value());
        EXPECT_EQ(texts(*countdown), std::vector<std::string>{"Countdown5"});
    }
    // During the countdown the lobby is fixed.
    admin->send(Command::SET_PLAYER_SLOT, slot(2, 4));
    guest->send(Command::READY);
    for (TestClient* client : {admin, guest}) {
        const auto stopped = client->waitFor(Command::ANNOUNCEMENT);
        ASSERT_TRUE(stopped.has_value());
        EXPECT_EQ(texts(*stopped), std::vector<std::string>{"CountdownStopped"});
    }
    EXPECT_NE(log().find("Refused SET_PLAYER_SLOT from connection 0 (\"Ana\"): the start countdown runs."),
              std::string::npos);
    // Well past the five seconds nothing has started.
    EXPECT_FALSE(admin->receives(Command::START_GAME, Milliseconds(6000)));
    EXPECT_EQ(guest->count(Command::START_GAME), 0u);
    EXPECT_FALSE(admin->getMirror()->getWorld().getPlayerManager().get(2).isAIControlled());
    EXPECT_TRUE(admin->getMirror()->getWorld().isNew());
}

// The program end to end; the countdown's own clock is tried in-process
// (LobbySessionTest). The newcomer's connection stands and has sent its
// VERSION before the countdown begins, so that only PLAYER_NAME has to
// arrive within the five seconds, however loaded the machine is.
TEST_F(LobbyTest, ANewcomerStopsTheCountdown) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    TestClient& newcomer = newClient(true);
    ASSERT_TRUE(newcomer.connect(port));
    newcomer.sendVersion();
    admin->send(Command::SET_PLAYER_SLOT, slot(1, 4));
    admin->send(Command::READY);
    const auto countdown = admin->waitFor(Command::ANNOUNCEMENT);
    ASSERT_TRUE(countdown.has_value());
    EXPECT_EQ(texts(*countdown), std::vector<std::string>{"Countdown5"});
    newcomer.sendName("Ben");
    ASSERT_TRUE(newcomer.waitFor(Command::CONTROLLER_ID).has_value());
    ASSERT_TRUE(newcomer.waitFor(Command::WORLD).has_value());
    EXPECT_EQ(newcomer.controller, 2);
    const auto stopped = admin->waitFor(Command::ANNOUNCEMENT);
    ASSERT_TRUE(stopped.has_value());
    EXPECT_EQ(texts(*stopped), std::vector<std::string>{"CountdownStopped"});
    EXPECT_FALSE(admin->receives(Command::START_GAME, Milliseconds(6000)));
}

// A client program on a slow line: a socket of its own that joins with
// VERSION and PLAYER_NAME and answers each of the server's pings with a
// PONG only after the delay it is given.
class SlowClient {
public:
    SlowClient(unsigned short port, const std::string& name, Milliseconds delay)
        : socket(service), delay(static_cast<int>(delay.count())) {
        boost::system::error_code error;
        socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
        if (error) {
            return;
        }
        connected = true;
        orvek::core::Packet version;
        tarsune::core::Version::VERSION.serialize(version);
        orvek::core::Packet player;
        player << name;
        write(tarsune::testing::frame(Command::VERSION, version.getData()) +
              tarsune::testing::frame(Command::PLAYER_NAME, player.getData()));
        reader = std::thread([this] { answerPings(); });
    }
    ~SlowClient() { leave(); }
    SlowClient(const SlowClient&) = delete;
    SlowClient& operator=(const SlowClient&) = delete;

    void setDelay(Milliseconds value) { delay = static_cast<int>(value.count()); }
    // Closes the connection.
    void leave() {
        boost::system::error_code ignored;
        socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        if (reader.joinable()) {
            reader.join();
        }
        socket.close(ignored);
    }

    bool connected = false;
    std::atomic<unsigned int> pongs{0};

private:
    void write(const std::string& bytes) {
        boost::system::error_code ignored;
        boost::asio::write(socket, boost::asio::buffer(bytes), ignored);
    }

    // Reads frames (the 32-bit length of what follows, the command, the
    // payload) until the connection ends.
    void answerPings() {
        std::string received;
        char chunk[4096];
        while (true) {
            boost::system::error_code error;
            const std::size_t read = socket.read_some(boost::asio::buffer(chunk), error);
            if (error) {
                return;
            }
            received.append(chunk, read);
            while (received.size() >= 6) {
                std::uint32_t length = 0;
                for (int i = 3; i >= 0; --i) {
                    length = (length << 8) | static_cast<unsigned char>(received[static_cast<std::size_t>(i)]);
                }
                if (received.size() < 4 + static_cast<std::size_t>(length)) {
                    break;
                }
                const unsigned int command =
                    static_cast<unsigned char>(received[4]) | (static_cast<unsigned char>(received[5]) << 8);
                received.erase(0, 4 + static_cast<std::size_t>(length));
                if (command == orvek::network::ReservedCommand::PING) {
                    std::this_thread::sleep_for(Milliseconds(delay.load()));
                    write(tarsune::testing::frame(orvek::network::ReservedCommand::PONG, std::string()));
                    ++pongs;
                }
            }
        }
    }

    boost::asio::io_context service;
    boost::asio::ip::tcp::socket socket;
    std::atomic<int> delay;
    std::thread reader;
};

// The lobby shows each human player's latency: the last round trip of the
// player's connection, in the player's record, sent to everyone as it changes.
TEST_F(LobbyTest, EachHumansLatencyReachesEveryClientAndFollowsTheConnection) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    TestClient* guest = join("Ben", true);
    ASSERT_NE(guest, nullptr);
    SlowClient slow(port, "Sly", Milliseconds(600));
    ASSERT_TRUE(slow.connected);
    for (TestClient* client : {admin, guest}) {
        EXPECT_TRUE(sees(*client, [](tarsune::world::World& world) {
            const Player* sly = world.getPlayerManager().contains(2);
            return sly != nullptr && sly->isHumanControlled() && sly->getName() == "Sly" && sly->getPing() >= 0.6;
        })) << log();
    }
    // The line gets fast: the value follows.
    slow.setDelay(Milliseconds(0));
    for (TestClient* client : {admin, guest}) {
        EXPECT_TRUE(sees(*client, [](tarsune::world::World& world) {
            const Player& sly = world.getPlayerManager().get(2);
            return sly.getPing() < 0.5;
        })) << log();
    }
    EXPECT_GE(slow.pongs.load(), 2u);
    // The harness tells these records from those of lobby changes.
    EXPECT_GE(guest->latencyRecords, 2u);
    EXPECT_LT(guest->countRecordChanges(), guest->count(Command::RECORDS));
    // A seat given up carries no latency any more.
    slow.leave();
    EXPECT_TRUE(sees(*admin, [](tarsune::world::World& world) {
        const Player& freed = world.getPlayerManager().get(2);
        return !freed.isHumanControlled() && freed.getPing() == 0.0;
    }));
    EXPECT_TRUE(admin->mirrorErrors.empty()) << admin->mirrorErrors.front();
}

TEST_F(LobbyTest, LeavingFreesTheSlotAndPassesTheAdminOn) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    TestClient* guest = join("Ben", true);
    ASSERT_NE(guest, nullptr);
    TestClient* third = join("Cid", true);
    ASSERT_NE(third, nullptr);
    guest->send(Command::SET_PLAYER_FACTION, faction(1, playableFaction(guest->getMirror()->getWorld())));
    ASSERT_TRUE(sees(*admin, [](tarsune::world::World& world) { return world.getPlayerManager().get(1).hasFaction(); }));
    guest->getTCP().disconnect(0);
    EXPECT_TRUE(sees(*admin, [](tarsune::world::World& world) {
        const Player& freed = world.getPlayerManager().get(1);
        return !freed.isHumanControlled() && freed.getName().empty() && !freed.hasFaction();
    }));
    admin->getTCP().disconnect(0);
    EXPECT_TRUE(sees(*third, [](tarsune::world::World& world) {
        return !world.getPlayerManager().get(0).isHumanControlled() && world.getPlayerManager().get(2).isAdmin();
    }));
    // The new admin's lobby commands are taken, and a newcomer takes the first free slot.
    third->send(Command::SET_PLAYER_SLOT, slot(4, 3));
    EXPECT_TRUE(
        sees(*third, [](tarsune::world::World& world) { return world.getPlayerManager().get(4).isAIControlled(); }));
    TestClient* newcomer = join("Dan", true);
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(newcomer->controller, 0);
    EXPECT_FALSE(newcomer->getMirror()->getWorld().getPlayerManager().get(0).isAdmin());
}

TEST_F(LobbyTest, ResetReturnsASinglePlayerLobbyToItsDefaults) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    admin->send(Command::SET_PLAYER_SLOT, slot(1, 1));
    admin->send(Command::SET_PLAYER_SLOT, slot(2, 4));
    admin->send(Command::SET_PLAYER_FACTION, faction(0, playableFaction(admin->getMirror()->getWorld())));
    tarsune::world::WorldParameters& parameters = admin->getMirror()->getWorld().getParameters();
    parameters.setSize(0);
    admin->send(Command::RECORDS, parametersRecord(admin->getMirror()->getWorld()));
    ASSERT_TRUE(sees(*admin, [](tarsune::world::World& world) {
        return world.getPlayerManager().contains(1) == nullptr && world.getPlayerManager().get(0).hasFaction() &&
               world.getParameters().getSize() == 0;
    }));
    admin->getMirror()->getWorld().destroy(false);
    admin->send(Command::RESET_WORLD);
    ASSERT_TRUE(admin->waitFor(Command::CONTROLLER_ID).has_value());
    ASSERT_TRUE(admin->waitFor(Command::WORLD).has_value());
    const auto& players = admin->getMirror()->getWorld().getPlayerManager();
    EXPECT_EQ(admin->controller, 0);
    EXPECT_EQ(players.getPlayerCount(), 6u);
    EXPECT_TRUE(players.get(0).isHumanControlled());
    EXPECT_TRUE(players.get(0).isAdmin());
    EXPECT_FALSE(players.get(0).hasFaction());
    EXPECT_FALSE(players.get(2).isControlled());
    EXPECT_EQ(admin->getMirror()->getWorld().getParameters().getSize(), 2u);
}

// What the new-game panel sends on Start for the smallest map: the faction
// of slot 0, two computer slots and three closed ones, the parameters and
// READY; the game starts after the countdown with three players and the
// random choices resolved.
TEST_F(LobbyTest, TheNewGamePanelsCommandsStartASinglePlayerGame) {
    TestClient* client = join("Ana", true);
    ASSERT_NE(client, nullptr);
    tarsune::world::World& world = client->getMirror()->getWorld();
    const std::string chosen = playableFaction(world);
    client->send(Command::SET_PLAYER_FACTION, faction(0, chosen));
    // Difficulty 5 is the random one (kind 7).
    const std::vector<unsigned int> kinds = {2 + 1, 7, 1, 1, 1};
    for (int id = 1; id < 6; ++id) {
        client->send(Command::SET_PLAYER_SLOT, slot(id, kinds[static_cast<std::size_t>(id - 1)]));
    }
    world.getParameters().setSize(0);
    world.getParameters().setShape(3);
    world.getParameters().setAlienAggression(5);
    world.getParameters().setPace(4);
    client->send(Command::RECORDS, parametersRecord(world));
    client->send(Command::READY);
    const auto countdown = client->waitFor(Command::ANNOUNCEMENT);
    ASSERT_TRUE(countdown.has_value());
    EXPECT_EQ(texts(*countdown), std::vector<std::string>{"Countdown5"});
    ASSERT_TRUE(client->waitFor(Command::START_GAME, START_TIMEOUT).has_value()) << log();
    ASSERT_TRUE(client->waitFor(Command::WORLD_COMPLETE).has_value());
    EXPECT_TRUE(client->mirrorErrors.empty()) << client->mirrorErrors.front();
    const auto& players = world.getPlayerManager();
    EXPECT_EQ(players.getControlledNonNativePlayerCount(), 3u);
    EXPECT_EQ(players.get(0).getFactionName(), chosen);
    std::set<std::string> factions;
    for (unsigned int id = 0; id < 3; ++id) {
        const Player& player = players.get(id);
        EXPECT_TRUE(player.hasFaction()) << id;
        EXPECT_FALSE(player.isNative()) << id;
        factions.insert(player.getFactionName());
        if (id > 0) {
            EXPECT_TRUE(player.isAIControlled()) << id;
            EXPECT_LT(player.getDifficulty(), 5u) << id;
        }
    }
    EXPECT_EQ(factions.size(), 3u);
    for (unsigned int id = 3; id < 6; ++id) {
        const Player* closed = players.contains(id);
        EXPECT_TRUE(closed == nullptr || closed->isNative()) << id;
    }
    EXPECT_EQ(players.get(1).getDifficulty(), 1u);
    EXPECT_EQ(world.getParameters().getSize(), 0u);
    EXPECT_LT(world.getParameters().getShape(), 3u);
    EXPECT_LT(world.getParameters().getAlienAggression(), 5u);
    EXPECT_LT(world.getParameters().getPace(), 4u);
}

// A saved game of three players: humans 0 and 1 and a computer player 2,
// saved by player 1.
class LoadedGameTest : public LobbyTest {
protected:
    static const tarsune::testing::SavedGame& saved() {
        static const tarsune::testing::SavedGame game = tarsune::testing::makeSavedGame({true, true, false}, 1, 1234);
        return game;
    }
};

TEST_F(LoadedGameTest, ASavedGameSentAsWorldStartsWithThePlayerTheHeaderNames) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    admin->send(Command::WORLD, saved().contents);
    const auto controller = admin->waitFor(Command::CONTROLLER_ID);
    ASSERT_TRUE(controller.has_value()) << log();
    EXPECT_EQ(admin->controller, 1);
    ASSERT_TRUE(admin->waitFor(Command::WORLD).has_value());
    ASSERT_TRUE(admin->waitFor(Command::WORLD_COMPLETE).has_value());
    // The sender asked for the game itself: it gets no START_GAME.
    EXPECT_EQ(admin->count(Command::START_GAME), 0u);
    EXPECT_TRUE(admin->mirrorErrors.empty()) << admin->mirrorErrors.front();
    tarsune::world::World& world = admin->getMirror()->getWorld();
    EXPECT_EQ(world.getParameters().getSeed(), 1234u);
    EXPECT_EQ(world.getParameters().getTurn(), 1u);
    EXPECT_EQ(world.getControllerID(), 1);
    const auto& players = world.getPlayerManager();
    EXPECT_EQ(players.get(1).getFactionName(), saved().factions[1]);
    EXPECT_EQ(players.get(1).getName(), "Ana");
    EXPECT_TRUE(players.get(1).isHumanControlled());
    EXPECT_TRUE(players.get(1).isAdmin());
    // The other human of the saved game has no client: the computer plays it.
    EXPECT_TRUE(players.get(0).isAIControlled());
    EXPECT_FALSE(players.get(0).isHumanControlled());
    EXPECT_TRUE(players.get(2).isAIControlled());
    EXPECT_GT(world.getTerritoryManager().getItems().size(), 0u);
    // The game runs: nobody takes a seat any more.
    TestClient& late = newClient();
    ASSERT_TRUE(late.connect(port));
    late.sendVersion();
    late.sendName("Late");
    const auto info = late.waitFor(Command::SERVER_INFO);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(texts(*info), std::vector<std::string>{"ServerFull"});
    EXPECT_TRUE(serverRuns());
}

TEST_F(LoadedGameTest, ASavedGameLoadedInTheLobbyKeepsItsPlayersAndStartsAsSaved) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    TestClient* guest = join("Ben", true);
    ASSERT_NE(guest, nullptr);
    // The saved game has two humans: a third client has no seat in it.
    TestClient* third = join("Cid", false);
    ASSERT_NE(third, nullptr);
    // Every seat of the lobby is of one game, named with its secret.
    const std::string lobbyGame = admin->gameIdentity;
    EXPECT_TRUE(tarsune::core::GameIdentity::isValid(lobbyGame)) << lobbyGame;
    EXPECT_EQ(guest->gameIdentity, lobbyGame);
    EXPECT_EQ(third->gameIdentity, lobbyGame);
    guest->send(Command::LOAD_IN_LOBBY, saved().contents);
    admin->send(Command::LOAD_IN_LOBBY, saved().contents);
    for (TestClient* client : {admin, guest}) {
        ASSERT_TRUE(client->waitFor(Command::CONTROLLER_ID).has_value()) << log();
        ASSERT_TRUE(client->waitFor(Command::WORLD).has_value());
        EXPECT_TRUE(client->mirrorErrors.empty()) << client->mirrorErrors.front();
        EXPECT_FALSE(client->getMirror()->getWorld().isNew());
    }
    // The saved game is another game: its seats are named with a new
    // identity, the same for both.
    EXPECT_TRUE(tarsune::core::GameIdentity::isValid(admin->gameIdentity)) << admin->gameIdentity;
    EXPECT_NE(admin->gameIdentity, lobbyGame);
    EXPECT_EQ(guest->gameIdentity, admin->gameIdentity);
    const std::string savedGame = admin->gameIdentity;
    EXPECT_NE(log().find("Refused LOAD_IN_LOBBY from connection 1 (\"Ben\"): only the admin may load a game."),
              std::string::npos);
    // The admin takes the header's player, the guest the other human.
    EXPECT_EQ(admin->controller, 1);
    EXPECT_EQ(guest->controller, 0);
    const auto& seen = guest->getMirror()->getWorld().getPlayerManager();
    EXPECT_EQ(seen.get(0).getName(), "Ben");
    EXPECT_EQ(seen.get(0).getFactionName(), saved().factions[0]);
    EXPECT_EQ(seen.get(1).getName(), "Ana");
    const auto full = third->waitFor(Command::SERVER_INFO);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(texts(*full), std::vector<std::string>{"ServerFull"});
    EXPECT_TRUE(third->waitForDisconnection());

    // Its players and parameters are fixed.
    admin->settle(QUIET);
    const std::size_t recordsBefore = admin->countRecordChanges();
    admin->send(Command::SET_PLAYER_SLOT, slot(2, 1));
    admin->send(Command::SET_PLAYER_FACTION, faction(1, "Random"));
    admin->send(Command::RECORDS, parametersRecord(admin->getMirror()->getWorld()));
    EXPECT_TRUE(logShows("Refused RECORDS from connection 0 (\"Ana\"): the players and parameters of a loaded game "
                         "are fixed."));
    EXPECT_NE(log().find("Refused SET_PLAYER_SLOT from connection 0 (\"Ana\"): the players and parameters of a "
                         "loaded game are fixed."),
              std::string::npos);
    EXPECT_EQ(admin->countRecordChanges(), recordsBefore);

    admin->send(Command::READY);
    guest->send(Command::READY);
    for (TestClient* client : {admin, guest}) {
        const auto countdown = client->waitFor(Command::ANNOUNCEMENT);
        ASSERT_TRUE(countdown.has_value());
        EXPECT_EQ(texts(*countdown), std::vector<std::string>{"Countdown5"});
        ASSERT_TRUE(client->waitFor(Command::START_GAME, START_TIMEOUT).has_value());
        ASSERT_TRUE(client->waitFor(Command::CONTROLLER_ID).has_value());
        ASSERT_TRUE(client->waitFor(Command::WORLD).has_value());
        ASSERT_TRUE(client->waitFor(Command::WORLD_COMPLETE).has_value());
        // The saved game goes on; no new world was made.
        tarsune::world::World& world = client->getMirror()->getWorld();
        EXPECT_EQ(world.getParameters().getSeed(), 1234u);
        EXPECT_EQ(world.getParameters().getTurn(), 1u);
        EXPECT_TRUE(world.getPlayerManager().get(2).isAIControlled());
        EXPECT_EQ(client->gameIdentity, savedGame) << "the start keeps the game";
    }
    EXPECT_EQ(admin->controller, 1);
    EXPECT_EQ(guest->controller, 0);
}

// A saved game whose partial records would make a tile beyond its map is
// refused in the lobby with the reason (taken, its every later save would
// have been refused); the same game without that record loads.
TEST_F(LoadedGameTest, ASavedGameWithATileBeyondItsMapIsRefusedInTheLobbyWithTheReason) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    orvek::core::Packet damaged(saved().contents.getData());
    damaged << static_cast<unsigned char>(tarsune::world::Serializer::ObjectID::TERRITORY)
            << static_cast<unsigned char>(tarsune::world::Serializer::Pass::PARTIAL);
    damaged.encode(65000u, 4);
    damaged << static_cast<unsigned short>(0);
    admin->send(Command::LOAD_IN_LOBBY, damaged);
    const auto info = admin->waitFor(Command::SERVER_INFO);
    ASSERT_TRUE(info.has_value()) << log();
    const std::vector<std::string> said = texts(*info);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "InvalidSaveGame");
    EXPECT_NE(said[1].find("Territory ID 65000 lies outside the map of"), std::string::npos) << said[1];
    EXPECT_TRUE(admin->getMirror()->getWorld().isNew());
    admin->send(Command::LOAD_IN_LOBBY, saved().contents);
    ASSERT_TRUE(admin->waitFor(Command::CONTROLLER_ID).has_value()) << log();
    ASSERT_TRUE(admin->waitFor(Command::WORLD).has_value());
    EXPECT_TRUE(admin->mirrorErrors.empty()) << admin->mirrorErrors.front();
    EXPECT_FALSE(admin->getMirror()->getWorld().isNew());
    EXPECT_TRUE(serverRuns());
}

TEST_F(LoadedGameTest, ASavedGameThatCannotBeReadLeavesTheLobbyAsItWas) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    admin->send(Command::SET_PLAYER_SLOT, slot(2, 4));
    ASSERT_TRUE(
        sees(*admin, [](tarsune::world::World& world) { return world.getPlayerManager().get(2).isAIControlled(); }));

    const std::string& bytes = saved().contents.getData();
    orvek::core::Packet cut(bytes.substr(0, bytes.size() * 2 / 3));
    orvek::core::Packet noHeader(bytes.substr(1));
    orvek::core::Packet old;
    old << static_cast<unsigned char>(tarsune::world::Serializer::ObjectID::SAVE_GAME_HEADER);
    tarsune::core::Version("0.9.0", "1", "Release 2", "build").serialize(old);
    old << saved().factions[1];
    old << orvek::core::Packet(bytes.substr(old.getData().size() - 4));
    orvek::core::Packet unknownFaction;
    unknownFaction << static_cast<unsigned char>(tarsune::world::Serializer::ObjectID::SAVE_GAME_HEADER);
    tarsune::core::Version::VERSION.serialize(unknownFaction);
    unknownFaction << std::string("Nobody");
    // A header for a faction nobody in the game leads.
    const std::vector<std::pair<orvek::core::Packet, std::string>> cases = {
        {cut, "InvalidSaveGame"},
        {noHeader, "InvalidSaveGame"},
        {old, "IncompatibleVersion"},
        {unknownFaction, "InvalidSaveGame"},
        {orvek::core::Packet(), "InvalidSaveGame"},
    };
    for (const auto& [contents, key] : cases) {
        admin->send(Command::WORLD, contents);
        const auto info = admin->waitFor(Command::SERVER_INFO);
        ASSERT_TRUE(info.has_value()) << key;
        const std::vector<std::string> said = texts(*info);
        ASSERT_FALSE(said.empty()) << key;
        EXPECT_EQ(said.front(), key);
    }
    admin->settle(QUIET);
    EXPECT_EQ(admin->count(Command::WORLD), 1u);
    EXPECT_EQ(admin->count(Command::START_GAME), 0u);
    // The lobby is as it was, for the admin and for a newcomer.
    admin->send(Command::SET_PLAYER_SLOT, slot(3, 5));
    EXPECT_TRUE(
        sees(*admin, [](tarsune::world::World& world) { return world.getPlayerManager().get(3).isAIControlled(); }));
    TestClient* guest = join("Ben", true);
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(guest->controller, 1);
    const auto& players = guest->getMirror()->getWorld().getPlayerManager();
    EXPECT_TRUE(guest->getMirror()->getWorld().isNew());
    EXPECT_EQ(players.getPlayerCount(), 6u);
    EXPECT_TRUE(players.get(0).isAdmin());
    EXPECT_EQ(players.get(0).getName(), "Ana");
    EXPECT_TRUE(players.get(2).isAIControlled());
    EXPECT_EQ(guest->getMirror()->getWorld().getTerritoryManager().getItems().size(), 0u);
    EXPECT_TRUE(serverRuns());
}

// A saved game whose records each read but whose world does not hold
// together is refused as a whole, and the reason goes to the player with the
// notice; the lobby stays as it was.
TEST_F(LoadedGameTest, AWorldThatDoesNotHoldTogetherIsRefusedWithTheReason) {
    TestClient* admin = join("Ana", true);
    ASSERT_NE(admin, nullptr);
    const std::vector<testsupport::DamagedWorld> worlds = testsupport::makeDamagedWorlds();
    ASSERT_EQ(worlds.size(), 19u);
    for (std::size_t i = 1; i < worlds.size(); ++i) {
        const testsupport::DamagedWorld& damaged = worlds[i];
        SCOPED_TRACE(damaged.what);
        admin->send(Command::WORLD, damaged.contents);
        const auto info = admin->waitFor(Command::SERVER_INFO);
        ASSERT_TRUE(info.has_value());
        const std::vector<std::string> said = texts(*info);
        ASSERT_EQ(said.size(), 2u);
        EXPECT_EQ(said[0], "InvalidSaveGame");
        EXPECT_NE(said[1].find(damaged.reason), std::string::npos) << said[1];
        // The player reads the messages alone, not where they were thrown.
        EXPECT_EQ(said[1].find(".cpp:"), std::string::npos) << said[1];
        EXPECT_TRUE(logShows(damaged.reason));
    }
    admin->settle(QUIET);
    EXPECT_EQ(admin->count(Command::WORLD), 1u);
    EXPECT_EQ(admin->count(Command::START_GAME), 0u);
    EXPECT_TRUE(admin->getMirror()->getWorld().isNew());
    // The whole world starts.
    admin->send(Command::WORLD, worlds[0].contents);
    ASSERT_TRUE(admin->waitFor(Command::WORLD_COMPLETE).has_value()) << log();
    EXPECT_TRUE(admin->mirrorErrors.empty()) << admin->mirrorErrors.front();
    EXPECT_FALSE(admin->getMirror()->getWorld().isNew());
    EXPECT_TRUE(serverRuns());
}

// A single-player game's server, started with "--client=" and the ID of the
// client process that started it, takes that process's connections alone:
// another local program that joins gets no seat, however open the slots.
class SinglePlayerLobbyTest : public tarsune::testing::ServerFixture {
protected:
    unsigned short startFor(int clientProcess) {
        std::vector<std::string> arguments = localArguments();
        arguments.push_back("--no-dedicated");
        arguments.push_back("--client=" + std::to_string(clientProcess));
        return startServer(arguments);
    }
};

TEST_F(SinglePlayerLobbyTest, ThePeerOfAnotherProcessGetsNoSeat) {
    // The player's client stands here for a process that is not this test.
    orvek::core::Process::Context context;
    context.stdOut = orvek::core::Process::Context::STREAM_NONE;
    orvek::core::Process player(std::vector<std::string>{"/bin/sleep", "120"}, context);
    ASSERT_NE(startFor(player.getID()), 0) << log();
    for (const char* name : {"Intruder", "Second"}) {
        SCOPED_TRACE(name);
        TestClient& intruder = newClient();
        ASSERT_TRUE(intruder.connect(port));
        intruder.sendVersion();
        intruder.sendName(name);
        const auto info = intruder.waitFor(Command::SERVER_INFO);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(texts(*info), std::vector<std::string>{"ServerFull"});
        EXPECT_TRUE(intruder.waitForDisconnection());
        EXPECT_EQ(intruder.count(Command::CONTROLLER_ID), 0u);
        EXPECT_EQ(intruder.count(Command::WORLD), 0u);
    }
    EXPECT_TRUE(logShows("the game takes only the client that started it."));
    // The game waits for its own client.
    EXPECT_TRUE(serverRuns());
    player.terminate(true);
}

TEST_F(SinglePlayerLobbyTest, TheClientThatStartedTheServerJoins) {
    ASSERT_NE(startFor(static_cast<int>(getpid())), 0) << log();
    TestClient* own = join("Ana", true);
    ASSERT_NE(own, nullptr) << log();
    EXPECT_EQ(own->controller, 0);
}

class ServerLifeTest : public tarsune::testing::ServerFixture {};

TEST_F(ServerLifeTest, ANonDedicatedServerEndsWhenTheLastPlayerHasLeft) {
    std::vector<std::string> arguments = localArguments();
    arguments.push_back("--no-dedicated");
    ASSERT_NE(startServer(arguments), 0);
    TestClient* first = join("Ana");
    ASSERT_NE(first, nullptr);
    TestClient* second = join("Ben");
    ASSERT_NE(second, nullptr);
    first->getTCP().disconnect(0);
    std::this_thread::sleep_for(Milliseconds(300));
    EXPECT_TRUE(serverRuns());
    second->getTCP().disconnect(0);
    EXPECT_TRUE(tarsune::testing::waitUntil([&] { return !serverRuns(); }));
    EXPECT_EQ(server->getExitStatus(), 0);
    EXPECT_TRUE(table->getServers().empty());
    EXPECT_NE(log().find("The last player has left."), std::string::npos);
}

// A single-player game's server whose client dies before it joins (a crash as
// the game was being made up) ends by itself and leaves the table; started
// for a client that is gone already, it never enters the table.
TEST_F(ServerLifeTest, ASinglePlayerServerWhoseClientIsGoneBeforeAnyJoinEnds) {
    orvek::core::Process::Context context;
    context.stdOut = orvek::core::Process::Context::STREAM_NONE;
    orvek::core::Process player(std::vector<std::string>{"/bin/sleep", "120"}, context);
    const std::string playerID = std::to_string(player.getID());
    std::vector<std::string> arguments = localArguments();
    arguments.push_back("--no-dedicated");
    arguments.push_back("--client=" + playerID);
    ASSERT_NE(startServer(arguments), 0) << log();
    player.terminate(true);
    EXPECT_TRUE(tarsune::testing::waitUntil([&] { return !serverRuns(); }));
    EXPECT_EQ(server->getExitStatus(), 0);
    EXPECT_TRUE(table->getServers().empty());
    EXPECT_TRUE(logShows("The client process " + playerID + " is gone; the game ends."));

    EXPECT_EQ(startServer(arguments), 0);
    EXPECT_EQ(server->getExitStatus(), 1);
    EXPECT_TRUE(table->getServers().empty());
    EXPECT_TRUE(logShows("The client process " + playerID + " is gone."));
}

// Whether the world is a multiplayer one is the server's to say: only a
// client's own server on the loopback address is its single-player game.
// An admin's record that says otherwise, or a reset lobby, leaves it so.
TEST_F(ServerLifeTest, TheServerSaysWhetherItsGameIsAMultiplayerOne) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        bool multiplayer;
    };
    std::vector<std::string> single = localArguments();
    single.push_back("--no-dedicated");
    const std::vector<Case> cases = {
        {"a dedicated server", localArguments(), true},
        {"a client's own loopback server", single, false},
        {"a client's server for others", {"--port=0", "--no-publish", "--no-update", "--no-dedicated"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(startServer(c.arguments), 0) << log();
        TestClient* admin = join("Ana", true);
        ASSERT_NE(admin, nullptr) << log();
        tarsune::world::World& world = admin->getMirror()->getWorld();
        EXPECT_EQ(world.getParameters().isMultiplayer(), c.multiplayer);
        world.getParameters().setMultiplayer(!c.multiplayer);
        world.getParameters().setPace(3);
        admin->send(Command::RECORDS, parametersRecord(world));
        EXPECT_TRUE(admin->waitUntilTrue([&] { return world.getParameters().getPace() == 3 &&
                                                      world.getParameters().isMultiplayer() == c.multiplayer; },
                                         tarsune::testing::ANSWER_TIMEOUT))
            << log();
        world.destroy(false);
        admin->send(Command::RESET_WORLD);
        ASSERT_TRUE(admin->waitFor(Command::CONTROLLER_ID).has_value());
        ASSERT_TRUE(admin->waitFor(Command::WORLD).has_value());
        EXPECT_EQ(world.getParameters().getPace(), 1u);
        EXPECT_EQ(world.getParameters().isMultiplayer(), c.multiplayer);
        clients.clear();
        kill(server->getID(), SIGTERM);
        ASSERT_TRUE(tarsune::testing::waitUntil([&] { return !server->isRunning(); }));
        server.reset();
    }
}

// In-process: a Session in its lobby phase on a real TCP server, with
// peers that join as the client program does. The server's clock is what
// the test hands to each pass, so the countdown's five seconds are the
// test's own and do not depend on how loaded the machine is.
class LobbySessionTest : public tarsune::testing::SessionTest {
protected:
    using Peer = tarsune::testing::SessionTest::Peer;

    // A connection of the client program that has sent its VERSION and not
    // yet its name.
    Peer& connect(bool mirror = false) {
        auto peer = std::make_unique<Peer>();
        peer->id = static_cast<unsigned int>(peers.size());
        // Made first: the connection has a few seconds to say its VERSION.
        if (mirror) {
            peer->mirror = makeWorld(false);
        }
        network->getTCPClient().connect("127.0.0.1", port, peer->id, -1);
        // Both ends must be up: the server may take the connection before
        // the peer's own side has seen it made, and a message to a
        // connection not yet made is not sent. The session's connection is
        // the one from the peer's port (a stray caller may reach it too).
        bool found = false;
        EXPECT_TRUE(passUntil([&] {
            if (!network->getTCPClient().isConnected(peer->id)) {
                return false;
            }
            const unsigned short local = network->getTCPClient().getLocalPort(peer->id);
            for (const auto& entry : session->getClients()) {
                if (local != 0 && network->getTCPServer().getRemotePort(entry.first) == local) {
                    peer->connection = entry.first;
                    found = true;
                }
            }
            return found;
        }));
        if (!found) {
            throw std::runtime_error("the peer's connection did not reach the session");
        }
        peers.push_back(std::move(peer));
        Peer& added = *peers.back();
        orvek::core::Packet version;
        tarsune::core::Version::VERSION.serialize(version);
        send(added, Command::VERSION, version);
        EXPECT_TRUE(passUntil([&] {
            const tarsune::server::Client* client = session->getClient(added.connection);
            return client != nullptr && client->versionAccepted;
        }));
        return added;
    }

    // PLAYER_NAME, then passes until the server has seated the peer.
    void name(Peer& peer, const std::string& playerName) {
        peer.name = playerName;
        orvek::core::Packet payload;
        payload << playerName;
        send(peer, Command::PLAYER_NAME, payload);
        EXPECT_TRUE(passUntil([&] {
            const tarsune::server::Client* client = session->getClient(peer.connection);
            return client != nullptr && client->player >= 0;
        }));
    }

    Peer& enter(const std::string& playerName) {
        Peer& peer = connect();
        name(peer, playerName);
        return peer;
    }

    // PLAYER_NAME with the secret of a seat, then passes until the server
    // has seated the peer or refused it; the key of the refusal, empty when
    // it was seated.
    std::string offer(Peer& peer, const std::string& playerName, const std::string& secret) {
        peer.name = playerName;
        orvek::core::Packet payload;
        payload << playerName << secret;
        send(peer, Command::PLAYER_NAME, payload);
        EXPECT_TRUE(passUntil([&] {
            const tarsune::server::Client* client = session->getClient(peer.connection);
            return peer.count(Command::SERVER_INFO) == 1 || (client != nullptr && client->player >= 0);
        }));
        for (const auto& message : peer.inbox) {
            if (message.getCommand() == Command::SERVER_INFO) {
                return texts(message).at(0);
            }
        }
        return std::string();
    }

    // The peer's connection is dropped; passes until the server has seen it.
    void drop(Peer& peer) {
        network->getTCPClient().disconnect(static_cast<int>(peer.id));
        EXPECT_TRUE(passUntil([&] { return session->getClient(peer.connection) == nullptr; }));
    }

    // The chat lines the peer has received.
    static std::size_t lines(const Peer& peer) { return peer.count(Command::CHAT); }

    // The peer sends the lines at once, then toggles its ready state: once
    // that has come back, the server has taken every line before it (a
    // peer the lines will have closed sends no more).
    void chatBurst(Peer& peer, unsigned int count, bool confirm = true) {
        for (unsigned int i = 0; i < count; ++i) {
            orvek::core::Packet line;
            line << static_cast<signed char>(-1) << ("line " + std::to_string(i));
            network->getTCPClient().addMessage(Command::CHAT, line, static_cast<int>(peer.id));
        }
        network->getTCPClient().sendMessages();
        if (confirm) {
            ready(peer);
        }
    }

    // The keys of the announcements the peer has received, oldest first.
    static std::vector<std::string> announcements(const Peer& peer) {
        std::vector<std::string> keys;
        for (const auto& message : peer.inbox) {
            if (message.getCommand() == Command::ANNOUNCEMENT) {
                keys.push_back(texts(message).at(0));
            }
        }
        return keys;
    }

    void ready(Peer& peer) {
        const bool before = player(static_cast<unsigned int>(session->getClient(peer.connection)->player)).isReady();
        send(peer, Command::READY);
        EXPECT_TRUE(passUntil([&] {
            return player(static_cast<unsigned int>(session->getClient(peer.connection)->player)).isReady() != before;
        }));
    }

    // Ana and a computer player, Ana ready: the countdown has begun.
    Peer& countingDown() {
        startLobby();
        Peer& ana = enter("Ana");
        send(ana, Command::SET_PLAYER_SLOT, slot(1, 4));
        EXPECT_TRUE(passUntil([&] { return player(1).isAIControlled(); }));
        ready(ana);
        EXPECT_TRUE(passUntil([&] { return announcements(ana).size() == 1; }));
        EXPECT_EQ(announcements(ana), std::vector<std::string>{"Countdown5"});
        EXPECT_TRUE(session->getLobby().isCountingDown());
        return ana;
    }

    // Passes in which no time passes, to let messages in flight arrive.
    void idle(unsigned int passes = 50) {
        for (unsigned int i = 0; i < passes; ++i) {
            pump(0);
            std::this_thread::sleep_for(Milliseconds(1));
        }
    }

    // Lets the server's clock run on by the milliseconds, in passes of at
    // most one second.
    void elapse(unsigned int milliseconds) {
        while (milliseconds > 0) {
            const unsigned int step = std::min(milliseconds, 1000u);
            pump(step);
            milliseconds -= step;
        }
    }
};

TEST_F(LobbySessionTest, TheGameStartsOnceFiveSecondsOfTheServersClockHavePassed) {
    Peer& ana = countingDown();
    elapse(tarsune::server::Lobby::COUNTDOWN_MILLISECONDS - 1);
    idle();
    EXPECT_EQ(ana.count(Command::START_GAME), 0u);
    EXPECT_EQ(session->getPhase(), tarsune::server::Session::Phase::LOBBY);
    elapse(1);
    EXPECT_EQ(session->getPhase(), tarsune::server::Session::Phase::GAME);
    EXPECT_TRUE(passUntil([&] { return ana.count(Command::WORLD_COMPLETE) == 1; }));
    const std::vector<unsigned short> commands = ana.commands();
    const auto started = std::find(commands.begin(), commands.end(), Command::START_GAME);
    ASSERT_NE(started, commands.end());
    EXPECT_NE(std::find(started, commands.end(), Command::WORLD), commands.end());
    EXPECT_FALSE(world->isNew());
}

// What stops a running countdown, each one millisecond before its end: the
// game does not start however long the clock runs on.
TEST_F(LobbySessionTest, AWorldThatCannotBeCreatedIsAnnouncedWithItsReasonAndTheGameCanStartAgain) {
    Peer& ana = countingDown();
    // Generator settings (as a user's copy could hold them) that allow no
    // land patch on a pangea: the world cannot be made.
    testsupport::TemporaryDirectory folder("lobby-generator");
    const std::string whole = testsupport::readFile(std::string(tarsune::core::Data::DIRECTORY) + "World/WorldGenerator.xml");
    std::string broken = whole;
    const std::string pangea = "patchSizeMin=\"0.6\" patchSizeMax=\"1.0\"";
    ASSERT_NE(broken.find(pangea), std::string::npos);
    broken.replace(broken.find(pangea), pangea.size(), "patchSizeMin=\"0.6\" patchSizeMax=\"0\"");
    const std::string brokenPath = (folder.path() / "WorldGenerator.xml").string();
    testsupport::writeFile(brokenPath, broken);
    world->getGenerator().setFromFile(brokenPath);
    world->getParameters().setShape(2);

    elapse(tarsune::server::Lobby::COUNTDOWN_MILLISECONDS);
    ASSERT_TRUE(passUntil([&] { return announcements(ana).size() == 2; }));
    EXPECT_EQ(announcements(ana).back(), "WorldNotCreated");
    const orvek::network::NetworkMessage* told = nullptr;
    for (const auto& message : ana.inbox) {
        if (message.getCommand() == Command::ANNOUNCEMENT) {
            told = &message;
        }
    }
    ASSERT_NE(told, nullptr);
    ASSERT_EQ(texts(*told).size(), 2u);
    EXPECT_NE(texts(*told)[1].find("allow no land patch"), std::string::npos) << texts(*told)[1];
    EXPECT_EQ(session->getPhase(), tarsune::server::Session::Phase::LOBBY);
    EXPECT_EQ(ana.count(Command::START_GAME), 0u);
    EXPECT_FALSE(session->getLobby().isCountingDown());
    ASSERT_GE(session->getClient(ana.connection)->player, 0);

    // With settings that make a world, the same player starts the game.
    world->getGenerator().setFromFile(std::string(tarsune::core::Data::DIRECTORY) + "World/WorldGenerator.xml");
    send(ana, Command::SET_PLAYER_SLOT, slot(1, 4));
    EXPECT_TRUE(passUntil([&] { return player(1).isAIControlled(); }));
    ready(ana);
    ASSERT_TRUE(passUntil([&] { return announcements(ana).size() == 3; }));
    EXPECT_EQ(announcements(ana).back(), "Countdown5");
    elapse(tarsune::server::Lobby::COUNTDOWN_MILLISECONDS);
    EXPECT_EQ(session->getPhase(), tarsune::server::Session::Phase::GAME);
    EXPECT_TRUE(passUntil([&] { return ana.count(Command::WORLD_COMPLETE) == 1; }));
}

TEST_F(LobbySessionTest, ANewcomerOrAnUnreadyPlayerStopsTheCountdownUpToItsLastMillisecond) {
    Peer& ana = countingDown();
    elapse(tarsune::server::Lobby::COUNTDOWN_MILLISECONDS - 1);
    // Connected and past its VERSION; its name arrives at the last moment.
    Peer& ben = connect();
    EXPECT_TRUE(session->getLobby().isCountingDown());
    name(ben, "Ben");
    // Each connection's messages arrive in their order, the two connections'
    // not in one order: both are waited for.
    EXPECT_TRUE(passUntil([&] { return announcements(ana).size() == 2 && !announcements(ben).empty(); }));
    EXPECT_EQ(announcements(ana), (std::vector<std::string>{"Countdown5", "CountdownStopped"}));
    EXPECT_EQ(announcements(ben), std::vector<std::string>{"CountdownStopped"});
    elapse(60000);
    EXPECT_EQ(session->getPhase(), tarsune::server::Session::Phase::LOBBY);

    // Both ready: a new countdown; Ana changes her mind at its last
    // millisecond. Her slot change comes first on the same connection, so the
    // server takes it while the countdown still runs.
    ready(ben);
    EXPECT_TRUE(passUntil([&] { return announcements(ana).size() == 3; }));
    EXPECT_EQ(announcements(ana).back(), "Countdown5");
    elapse(tarsune::server::Lobby::COUNTDOWN_MILLISECONDS - 1);
    // During the countdown the lobby is fixed.
    send(ana, Command::SET_PLAYER_SLOT, slot(3, 4));
    ready(ana);
    EXPECT_TRUE(passUntil([&] { return announcements(ben).size() == 3; }));
    EXPECT_EQ(announcements(ben).back(), "CountdownStopped");
    elapse(60000);
    idle();
    EXPECT_EQ(session->getPhase(), tarsune::server::Session::Phase::LOBBY);
    EXPECT_EQ(ana.count(Command::START_GAME) + ben.count(Command::START_GAME), 0u);
    EXPECT_FALSE(player(3).isAIControlled());
    EXPECT_TRUE(world->isNew());
}

// A player whose connection drops during a game, the host as well as a
// guest: the computer player that takes over holds the seat for the secret
// that player's client was given with its player. A stranger finds no seat;
// a client of the player's name (in any case) without the secret or with
// another is refused with the reason while the computer plays on; the
// player's own client takes the seat back with it, gets a new secret, and
// the other player is told.
TEST_F(LobbySessionTest, ADroppedSeatIsTakenBackOnlyWithTheSecretItsClientWasGiven) {
    struct Case {
        const char* what;
        unsigned int dropped;
    };
    for (const Case& c : {Case{"the guest", 1}, Case{"the host", 0}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        createGame({"Ada", "Bob"}, 1);
        startSession();
        Peer& ada = join("Ada", 0, true);
        Peer& bob = join("Bob", 1);
        Peer& leaving = c.dropped == 0 ? ada : bob;
        Peer& staying = c.dropped == 0 ? bob : ada;
        const std::string name = leaving.name;
        const std::string secret = secretOf(leaving);
        ASSERT_EQ(secret.size(), 64u);
        EXPECT_NE(secret, secretOf(staying));
        drop(leaving);
        ASSERT_TRUE(passUntil([&] { return player(c.dropped).isAIControlled() && !player(c.dropped).isHumanControlled(); }));

        EXPECT_EQ(offer(connect(), "Cid", ""), "ServerFull");
        std::string upper = name;
        for (char& letter : upper) {
            letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        }
        std::string forged = secret;
        forged[0] = forged[0] == 'a' ? 'b' : 'a';
        // A name alone does not take the seat; a secret that names no seat
        // is told so (its client may forget it).
        for (const auto& [impostor, offered, key] :
             {std::tuple{name, std::string(), "SeatHeld"}, std::tuple{upper, std::string(), "SeatHeld"},
              std::tuple{name, forged, "SeatUnknown"}}) {
            EXPECT_EQ(offer(connect(), impostor, offered), key) << impostor;
            EXPECT_TRUE(player(c.dropped).isAIControlled());
            EXPECT_FALSE(player(c.dropped).isHumanControlled());
        }
        const std::size_t toldBefore = staying.count(Command::ANNOUNCEMENT);

        Peer& back = connect(true);
        ASSERT_EQ(offer(back, name, secret), "");
        const tarsune::server::Client* taken = session->getClient(back.connection);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->player, static_cast<int>(c.dropped));
        EXPECT_TRUE(player(c.dropped).isHumanControlled());
        EXPECT_FALSE(player(c.dropped).isAIControlled());
        EXPECT_EQ(player(c.dropped).getName(), name);
        EXPECT_TRUE(passUntil([&] { return back.count(Command::WORLD_COMPLETE) == 1; }));
        EXPECT_EQ(back.count(Command::START_GAME), 1u);
        EXPECT_EQ(back.mirror->getControllerID(), static_cast<int>(c.dropped));
        EXPECT_EQ(secretOf(back).size(), 64u);
        EXPECT_NE(secretOf(back), secret);
        ASSERT_TRUE(passUntil([&] { return staying.count(Command::ANNOUNCEMENT) == toldBefore + 1; }));
        EXPECT_EQ(announcements(staying).back(), "PlayerReturned");
        // A seat goes back once: the old secret takes nothing now.
        drop(back);
        ASSERT_TRUE(passUntil([&] { return player(c.dropped).isAIControlled(); }));
        EXPECT_EQ(offer(connect(), name, secret), "SeatUnknown");
        EXPECT_EQ(offer(connect(), name, ""), "SeatHeld");
    }
}

// The host of a game its own client started (a server that is not
// dedicated) is its admin again when it takes back the seat it played at the
// start, and the guest who administered it meanwhile is no longer; on a
// dedicated server, nobody's seat brings the admin back.
TEST_F(LobbySessionTest, TheHostTakingBackItsSeatAdministersTheGameAgain) {
    for (const bool dedicated : {false, true}) {
        SCOPED_TRACE(dedicated ? "dedicated" : "hosted");
        TearDown();
        SetUp();
        tarsune::server::Session::Options options;
        options.dedicated = dedicated;
        startSession(options);
        session->setPhase(tarsune::server::Session::Phase::LOBBY);
        session->getLobby().reset();
        world->getParameters().setSize(0);
        Peer& ada = enter("Ada");
        Peer& bob = enter("Bob");
        ASSERT_TRUE(session->getClient(ada.connection)->admin);
        ready(ada);
        ready(bob);
        ASSERT_TRUE(passUntil([&] { return announcements(ada).size() == 1; }));
        elapse(tarsune::server::Lobby::COUNTDOWN_MILLISECONDS);
        ASSERT_TRUE(passUntil([&] { return ada.count(Command::WORLD_COMPLETE) == 1 && bob.count(Command::WORLD_COMPLETE) == 1; }));
        ASSERT_EQ(session->getPhase(), tarsune::server::Session::Phase::GAME);
        const auto seatOf = [&](const Peer& peer) {
            return static_cast<unsigned int>(session->getClient(peer.connection)->player);
        };
        const unsigned int hostSeat = seatOf(ada);
        const unsigned int guestSeat = seatOf(bob);
        const std::string secret = secretOf(ada);
        ASSERT_EQ(secret.size(), 64u);
        drop(ada);
        ASSERT_TRUE(passUntil([&] { return session->getClient(bob.connection)->admin; }));
        EXPECT_TRUE(player(guestSeat).isAdmin());

        Peer& back = connect(true);
        ASSERT_EQ(offer(back, "Ada", secret), "");
        ASSERT_EQ(seatOf(back), hostSeat);
        EXPECT_EQ(session->getClient(back.connection)->admin, !dedicated);
        EXPECT_EQ(player(hostSeat).isAdmin(), !dedicated);
        EXPECT_EQ(session->getClient(bob.connection)->admin, dedicated);
        EXPECT_EQ(player(guestSeat).isAdmin(), dedicated);
        // Her own world says so, and so does the guest's record of her.
        ASSERT_TRUE(passUntil([&] { return back.count(Command::WORLD_COMPLETE) == 1; }));
        EXPECT_EQ(back.mirror->getPlayerManager().get(hostSeat).isAdmin(), !dedicated);
        EXPECT_EQ(back.mirror->getPlayerManager().get(guestSeat).isAdmin(), dedicated);
    }
}

// A second client under a name a seated player goes by, in any case, joins
// under the name numbered, and the numbered name stays within the longest
// name, never cut inside a letter.
TEST_F(LobbySessionTest, ASeatedNameIsNotGivenTwice) {
    startLobby();
    enter("Mara_Host");
    Peer& second = enter("mara_host");
    Peer& third = enter("Mara_Host");
    // 31 bytes, of which the 28th and 29th are one letter.
    const std::string longName = std::string(27, 'x') + "\xC3\xA9" + "zz";
    Peer& fourth = enter(longName);
    Peer& fifth = enter(longName);
    const auto seatedName = [&](const Peer& peer) {
        return player(static_cast<unsigned int>(session->getClient(peer.connection)->player)).getName();
    };
    EXPECT_EQ(seatedName(second), "mara_host (2)");
    EXPECT_EQ(seatedName(third), "Mara_Host (3)");
    EXPECT_EQ(seatedName(fourth), longName);
    EXPECT_EQ(seatedName(fifth), std::string(27, 'x') + " (2)");
    EXPECT_EQ(session->getClient(second.connection)->name, "mara_host (2)");
}

// A client under a name that only looks like a seated player's (a blank
// before or after it, an invisible character in it, a no-break space, a
// full-width letters) joins under that name as the others see it, numbered;
// the seated player's lobby shows it so.
TEST_F(LobbySessionTest, ANameThatOnlyLooksLikeASeatedOneIsNumbered) {
    startLobby();
    Peer& host = connect(true);
    name(host, "Mara_Host");
    struct Case {
        const char* what;
        std::string name;
        std::string seated;
    };
    const std::vector<Case> cases = {
        {"a trailing space", "Mara_Host ", "Mara_Host (2)"},
        {"a leading space", " Mara_Host", "Mara_Host (2)"},
        {"a zero-width space", "Mara\u200B_Host", "Mara_Host (2)"},
        {"a zero-width joiner", "Mara_Ho\u200Dst", "Mara_Host (2)"},
        {"a no-break space", "Mara_Host\u00A0", "Mara_Host (2)"},
        // No font of the client draws full-width letters: the name is seated
        // as its plain letters.
        {"full-width letters", "\uFF2D\uFF41\uFF52\uFF41\uFF3F\uFF28\uFF4F\uFF53\uFF54", "Mara_Host (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Peer& impostor = enter(c.name);
        const tarsune::server::Client* client = session->getClient(impostor.connection);
        ASSERT_NE(client, nullptr);
        ASSERT_GE(client->player, 0);
        const auto id = static_cast<unsigned int>(client->player);
        EXPECT_EQ(client->name, c.seated);
        EXPECT_EQ(player(id).getName(), c.seated);
        EXPECT_TRUE(passUntil([&] {
            const tarsune::world::Player* seen = host.mirror->getPlayerManager().contains(id);
            return seen != nullptr && seen->getName() == c.seated;
        }));
        drop(impostor);
        ASSERT_TRUE(passUntil([&] { return !player(id).isHumanControlled(); }));
    }
    EXPECT_EQ(session->getClient(host.connection)->name, "Mara_Host");
}

// Names that draw alike on a player's screen are one: a second client under
// a name the fonts draw as a seated one's joins under it numbered, the
// others' lobbies show it so, and a name whose box for a character no font
// draws is seen beside the box-less one stays unnumbered. A name of letters
// and marks is seated composed, as the client draws it.
TEST_F(LobbySessionTest, NamesThatDrawAlikeAreNumberedAndABoxIsSeen) {
    startLobby();
    Peer& host = connect(true);
    name(host, "Ana");
    struct Case {
        const char* what;
        std::string seated;
        std::string joining;
        std::string joined;
    };
    const std::vector<Case> cases = {
        {"a box after the name", "Mara_Host", "Mara_Host\u4E00", "Mara_Host\u4E00"},
        {"a box before the name", "Mara_Host", "\u4E00Mara_Host", "\u4E00Mara_Host"},
        {"boxes alone", "Mara_Host", "\u4E00\u4E01\u4E02", "\u4E00\u4E01\u4E02"},
        {"one box for another after", "Mara_Host\u4E00", "Mara_Host\u4E01", "Mara_Host\u4E01 (2)"},
        {"one box for another before", "\u4E00Mara_Host", "\u4E02Mara_Host", "\u4E02Mara_Host (2)"},
        {"boxes for boxes", "\u4E00\u4E01\u4E02", "\u4E02\u4E01\u4E00", "\u4E02\u4E01\u4E00 (2)"},
        {"a Cyrillic o, drawn as its box", "Mara_Host", "Mara_H\u043Est", "Mara_H\u043Est"},
        {"Cyrillic letters, each drawn as the box", "Mara_H\u0434st", "Mara_H\u0436st", "Mara_H\u0436st (2)"},
        {"Greek letters, each drawn as the box", "\u03A3\u03BF\u03C6\u03AF\u03B1", "\u03A3\u03BF\u03C6\u03B9\u03B1",
         "\u03A3\u03BF\u03C6\u03B9\u03B1 (2)"},
        {"a capital I for the small l", "Paul", "PauI", "PauI (2)"},
        {"a digit zero for the capital O", "Oskar_Guest", "0skar_Guest", "0skar_Guest (2)"},
        {"r and n for the m", "mara_Host", "rnara_Host", "rnara_Host (2)"},
        {"the capital eth for the D with a stroke", "\u0110", "\u00D0", "\u00D0 (2)"},
        {"a ligature the client does not draw, as its letters", "fine", "\uFB01ne", "fine (2)"},
        {"a letter and its mark, composed", "Mara_Host", "Ma\u0301ra_Host", "M\u00E1ra_Host"},
        {"a letter and its mark for the composed one", "M\u00E1ra_Host", "Ma\u0301ra_Host", "M\u00E1ra_Host (2)"},
        {"a mark that makes no letter, drawn as its box", "Mara_Host", "Mara_Host\u0301", "Mara_Host\u0301"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Peer& first = enter(c.seated);
        Peer& second = enter(c.joining);
        const tarsune::server::Client* seated = session->getClient(first.connection);
        const tarsune::server::Client* joined = session->getClient(second.connection);
        ASSERT_NE(seated, nullptr);
        ASSERT_NE(joined, nullptr);
        ASSERT_GE(joined->player, 0);
        EXPECT_EQ(seated->name, c.seated);
        EXPECT_EQ(joined->name, c.joined);
        const auto id = static_cast<unsigned int>(joined->player);
        EXPECT_EQ(player(id).getName(), c.joined);
        EXPECT_TRUE(passUntil([&] {
            const tarsune::world::Player* seen = host.mirror->getPlayerManager().contains(id);
            return seen != nullptr && seen->getName() == c.joined;
        }));
        const auto firstID = static_cast<unsigned int>(seated->player);
        drop(first);
        drop(second);
        ASSERT_TRUE(passUntil([&] { return !player(id).isHumanControlled() && !player(firstID).isHumanControlled(); }));
    }
    EXPECT_EQ(session->getClient(host.connection)->name, "Ana");
}

// A player's lines are held to a rate of their own, by name and address:
// the burst goes out, the lines beyond it are dropped with one notice, a
// connection made again under the name starts with no new burst, and a
// sender who keeps on is closed and may not join again at once. The other
// player chats on.
TEST_F(LobbySessionTest, AChatBurstIsHeldToThePlayersRateAcrossReconnects) {
    using tarsune::server::ChatRate;
    startLobby();
    Peer& ana = enter("Ana");
    Peer& ben = enter("Ben");
    const auto burst = static_cast<unsigned int>(ChatRate::BURST);
    chatBurst(ana, burst);
    ASSERT_TRUE(passUntil([&] { return lines(ben) == burst; }));
    // No time passes on the server's clock: nothing is refilled.
    chatBurst(ana, 20);
    idle();
    EXPECT_EQ(lines(ben), burst);
    EXPECT_EQ(announcements(ana), std::vector<std::string>{"ChatTooFast"});
    // A second later, two more lines.
    elapse(1000);
    chatBurst(ana, 5);
    idle();
    EXPECT_EQ(lines(ben), burst + 2);

    drop(ana);
    Peer& again = enter("Ana");
    const std::size_t before = lines(ben);
    chatBurst(again, burst);
    idle();
    EXPECT_EQ(lines(ben), before);

    // Flooding on: closed with the reason, and the name may not come back yet.
    chatBurst(again, ChatRate::DROPS_MAX + 10, false);
    ASSERT_TRUE(passUntil([&] { return session->getClient(again.connection) == nullptr; }));
    idle();
    ASSERT_EQ(again.count(Command::SERVER_INFO), 1u);
    for (const auto& message : again.inbox) {
        if (message.getCommand() == Command::SERVER_INFO) {
            EXPECT_EQ(texts(message).at(0), "ChatFlood");
        }
    }
    EXPECT_EQ(offer(connect(), "ANA", ""), "ChatFloodBarred");

    const std::size_t seen = lines(ben);
    chatBurst(ben, 1);
    EXPECT_TRUE(passUntil([&] { return lines(ben) == seen + 1; }));
}

// A client that joins a running game (a loaded game's human nobody had
// taken): what the others have not been sent yet goes to them first; the
// joiner's whole world already holds it, so the joiner never gets it again,
// and it gets every later change.
TEST_F(LobbySessionTest, AJoinerOfARunningGameGetsTheWorldAfterTheOthersGotWhatWasPending) {
    createGame({"Ada", "Bob"}, 1);
    startSession();
    Peer& ada = join("Ada", 0, true, true);
    // Bob's side waits for a client.
    player(1).setHumanControlled(false);
    player(1).setAIControlled(false);
    player(1).setName("");
    // Ada's colony pod lands and brings her first units.
    tarsune::world::Operation* pod = nullptr;
    for (tarsune::world::Operation* operation : player(0).getOperations()) {
        if (operation->getType().getCategoryName() == "ColonyPod") {
            pod = operation;
        }
    }
    ASSERT_NE(pod, nullptr);
    orvek::core::Packet deploy;
    deploy << static_cast<unsigned short>(pod->getID()) << std::string("Deploy")
           << static_cast<unsigned short>(player(0).getStartTerritory()->getID());
    const unsigned int podID = pod->getID();
    send(ada, Command::OPERATION_ORDER, deploy);
    ASSERT_TRUE(pumpUntil([&] {
        return player(0).getUnits().size() >= 2 && world->getOperationManager().contains(podID) == nullptr;
    }));
    settle();

    Peer& cid = connect(true);
    // Changes gathered for the next flush: a unit renamed and another taken
    // out of the world.
    const std::vector<tarsune::world::Unit*> units = player(0).getUnits();
    ASSERT_GE(units.size(), 2u);
    tarsune::world::Unit* renamed = units[0];
    tarsune::world::Unit* removed = units[1];
    const unsigned int removedID = removed->getID();
    renamed->setName("Vanguard");
    world->sendMessage(tarsune::world::WorldMessage::UNIT_CHANGED, renamed);
    world->getUnitManager().remove(removedID, false);
    world->sendMessage(tarsune::world::WorldMessage::UNIT_REMOVED, removed);
    world->getUnitManager().deleteBuffered(removed);
    ASSERT_GT(session->getRecords().getPendingCount(), 0u);
    const std::size_t adaRecords = ada.count(Command::RECORDS);

    // What the session does with PLAYER_NAME in the same pass.
    ASSERT_FALSE(session->getLobby().join(*session->getClient(cid.connection), "Cid"));
    settle();
    // The pending records, then the record of the seat Cid has taken.
    EXPECT_EQ(ada.count(Command::RECORDS), adaRecords + 2);
    EXPECT_EQ(ada.mirror->getUnitManager().contains(removedID), nullptr);
    EXPECT_EQ(ada.mirror->getUnitManager().get(renamed->getID()).getName(), "Vanguard");
    EXPECT_EQ(cid.commands(), (std::vector<unsigned short>{Command::START_GAME, Command::CONTROLLER_ID, Command::WORLD,
                                                           Command::WORLD_COMPLETE}));
    EXPECT_EQ(cid.mirror->getControllerID(), 1);
    EXPECT_EQ(cid.mirror->getUnitManager().get(renamed->getID()).getName(), "Vanguard");
    EXPECT_EQ(cid.mirror->getUnitManager().contains(removedID), nullptr);
    // Ada learns that Cid plays Bob's side.
    EXPECT_TRUE(ada.mirror->getPlayerManager().get(1).isHumanControlled());
    EXPECT_EQ(ada.mirror->getPlayerManager().get(1).getName(), "Cid");

    // A later change reaches both, once.
    orvek::core::Packet rename;
    rename << static_cast<unsigned short>(renamed->getID()) << std::string("Rearguard");
    send(ada, Command::RENAME_UNIT, rename);
    EXPECT_TRUE(pumpUntil([&] { return cid.mirror->getUnitManager().get(renamed->getID()).getName() == "Rearguard"; }));
    EXPECT_EQ(cid.count(Command::RECORDS), 1u);
    EXPECT_EQ(tarsune::testing::fullRecordsOf(*cid.mirror), tarsune::testing::fullRecordsOf(*world));
}

} // namespace
