/*
 * Exercises the publishing of a game server at a master server on three levels. Plain calls first
 * check how the master server's endpoint and the game's name are read from options and settings. A
 * fixture then runs a session with its publisher and the master side in one process over loopback,
 * where a test hands the session its time in milliseconds and reads what arrives on the other end.
 * The last tests start the real server and master server as processes and look at the public game
 * list through a small browser client. Most waiting is polling with a limit, so each helper that
 * waits also drives the side it is waiting for.
 */
#include "game/Server/Publisher.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/ArgumentManager.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"
#include "engine/Network/TCP/TCP.h"
#include "game/Core/Command.h"
#include "game/Core/CommunicationEndpoint.h"
#include "game/Core/GameIdentity.h"
#include "game/Core/ServerInfo.h"
#include "game/Core/Version.h"
#include "game/Server/ArgumentOptions.h"
#include "game/Server/Data.h"
#include "game/Server/Session.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/engine/Network/NetworkTestSupport.h"
#include "tests/game/Server/ServerTesting.h"
#include "tests/support/Exceptions.h"

namespace {

using namespace std::chrono_literals;
using orvek::core::Packet;
using orvek::network::NetworkMessage;
using orvek::network::ReservedCommand;
using tarsune::core::ServerInfo;
using tarsune::core::Command;
using tarsune::server::Client;
using tarsune::server::Publisher;
using tarsune::server::Session;

TEST(PublisherOptionsTest, MasterServersAreHostAndPort) {
    // The rows sit on the edges of what is accepted: ports 1 and 65535, and a host of 253
    // characters. An IPv6 address is written in brackets, and the brackets are gone from the
    // parsed host, so "[::1]:6120" gives "::1" and 6120.
    const std::vector<std::pair<std::string, std::pair<std::string, unsigned short>>> valid = {
        {"example.org:6120", {"example.org", 6120}},
        {"127.0.0.1:1", {"127.0.0.1", 1}},
        {"[::1]:6120", {"::1", 6120}},
        {"master:65535", {"master", 65535}},
        {std::string(253, 'h') + ":7", {std::string(253, 'h'), 7}},
    };
    for (const auto& [text, endpoint] : valid) {
        EXPECT_EQ(Publisher::parseEndpoint(text), endpoint) << text;
    }
    // A text without any colon is refused as a whole, before host or port is judged. "6120" alone
    // is therefore not taken as a port with a default host.
    for (const std::string text : {"", "example.org", "6120"}) {
        EXPECT_EQ(testsupport::thrownMessage([&] { Publisher::parseEndpoint(text); }),
                  "Invalid master server \"" + text + "\": HOST:PORT expected.")
            << text;
    }
    // Every port in these rows is valid, so only the host can cause the message. "::1:6120" fails
    // because an IPv6 address needs its brackets, and 254 characters is one more than the longest
    // host accepted above.
    for (const std::string& text : std::vector<std::string>{":6120", "ho st:6120", "::1:6120", "a/b:6120", "[]:6120",
                                                            "tab\t:6120", std::string(254, 'h') + ":7"}) {
        EXPECT_EQ(testsupport::thrownMessage([&] { Publisher::parseEndpoint(text); }),
                  "Invalid master server host in \"" + text + "\".")
            << text;
    }
    // Here the host is valid and the port is at fault. 0 and 65536 lie just outside the range 1 to
    // 65535, and "12a", "-1" and " 80" show that the port has to consist of digits alone, with no
    // number read from the front of a longer text.
    for (const std::string text : {"host:", "host:0", "host:65536", "host:123456", "host:12a", "host:-1", "host: 80"}) {
        EXPECT_EQ(testsupport::thrownMessage([&] { Publisher::parseEndpoint(text); }),
                  "Invalid master server port in \"" + text + "\".")
            << text;
    }
}

// Runs the option through the same argument classes as a program start would and returns the
// endpoint chosen. The line is taken by value because argv needs writable characters that outlive
// the calls below.
std::pair<std::string, unsigned short> masterServerOf(std::vector<std::string> line) {
    // The program name goes in before any pointer is taken. Inserting later could move the strings
    // and leave argv pointing at old storage.
    line.insert(line.begin(), "TarsuneServer");
    std::vector<char*> argv;
    for (std::string& argument : line) {
        argv.push_back(argument.data());
    }
    orvek::core::ArgumentManager arguments(static_cast<int>(argv.size()), argv.data());
    // The options are set up on the argument manager before set() runs, and the object stays in
    // scope until the master server has been read.
    tarsune::server::ArgumentOptions options(arguments);
    arguments.set();
    return Publisher::getMasterServer(arguments);
}

TEST(PublisherOptionsTest, TheOptionNamesTheMasterServerElseTheDefaultOneIsUsed) {
    EXPECT_EQ(masterServerOf({"--port=0"}),
              std::make_pair(tarsune::core::CommunicationEndpoint::MASTER_SERVER_HOST,
                             tarsune::core::CommunicationEndpoint::getMasterServerPort()));
    EXPECT_EQ(masterServerOf({"--master-server=127.0.0.1:7123"}), std::make_pair(std::string("127.0.0.1"),
                                                                                   static_cast<unsigned short>(7123)));
    // The parser's message reaches the caller of getMasterServer unchanged, so a bad option does
    // not fall back to the default master server.
    EXPECT_EQ(testsupport::thrownMessage([] { masterServerOf({"--master-server=nowhere"}); }),
              "Invalid master server \"nowhere\": HOST:PORT expected.");
}

TEST(PublisherOptionsTest, TheGameNameSettingIsReadFromTheSettingsFile) {
    // mkdtemp writes the folder's real name over the six X characters, so the pattern has to be a
    // writable array and not a pointer to a literal.
    char pattern[] = "/tmp/PublisherSettingsXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    const auto file = [&](const std::string& text) {
        const std::string path = (folder / "TarsuneServer.xml").string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before readGameName opens it. Each call overwrites the same file.
        std::ofstream(path) << text;
        return path;
    };
    const auto entry = [](const std::string& value) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n\t<entry name=\"ServerPort\" value=\"0\"/>\n"
               "\t<entry name=\"GameName\" value=\"" +
               value + "\"/>\n</config>\n";
    };
    networktest::QuietLog quiet;
    // Whatever keeps the setting from being used gives the default name and not an exception: a
    // missing file, a leading blank, 33 characters, no such entry, or XML that breaks off.
    EXPECT_EQ(Publisher::readGameName((folder / "missing.xml").string()), "Tarsune");
    EXPECT_EQ(Publisher::readGameName(file(entry("Friday Night 3"))), "Friday Night 3");
    EXPECT_EQ(Publisher::readGameName(file(entry(" Leading blank"))), "Tarsune");
    EXPECT_EQ(Publisher::readGameName(file(entry(std::string(33, 'a')))), "Tarsune");
    EXPECT_EQ(Publisher::readGameName(file("<config><entry name=\"ServerPort\" value=\"0\"/></config>")), "Tarsune");
    EXPECT_EQ(Publisher::readGameName(file("<config><entry name=")), "Tarsune");
    // With an error code remove_all reports a failure instead of throwing, so a folder that cannot
    // be removed does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// A session on the repository's data set listening on 127.0.0.1, a stand-in
// master server the test speaks for, and the publisher between them on the
// TCP client of the session's network module, as in the server program.
class PublisherTest : public ::testing::Test {
protected:
    // The order matters: the working directory changes first because "language" is a relative
    // path, and each object after that is built from references to earlier ones. Both servers
    // listen on port 0, which lets the system pick a free port, and the master side's port is read
    // back for the publisher.
    void SetUp() override {
        savedDirectory = std::filesystem::current_path();
        std::filesystem::current_path(TARSUNE_BINARIES_DIR);
        language = std::make_unique<orvek::core::LanguageManager>("language");
        world = std::make_unique<tarsune::world::World>(*language, true);
        data = std::make_unique<tarsune::server::Data>(*language, *world);
        data->load(tarsune::core::Data::DIRECTORY);
        serverNetwork.getTCPServer().listen("127.0.0.1", 0, 8);
        session = std::make_unique<Session>(*world, serverNetwork.getTCPServer(), Session::Options());
        masterNetwork.getTCPServer().listen("127.0.0.1", 0, 4);
        masterPort = masterNetwork.getTCPServer().getLocalPort();
    }

    // Takes the objects down in the reverse order of SetUp, since the session refers to the world
    // and the data to the world and the language. The publisher goes with the session that owns
    // it, while both networks still exist.
    void TearDown() override {
        session.reset();
        data.reset();
        world.reset();
        std::filesystem::current_path(savedDirectory);
    }

    // The reference is taken before the pointer moves into the session. Moving a unique_ptr leaves
    // the object where it is, so the reference holds for as long as the session keeps this
    // publisher.
    Publisher& publish() {
        auto made = std::make_unique<Publisher>(*session, serverNetwork.getTCPClient(), "127.0.0.1", masterPort);
        Publisher& publisher = *made;
        session->setPublisher(std::move(made));
        return publisher;
    }

    tarsune::world::Player& addPlayer(const std::string& name, const std::string& faction) {
        auto* player = new tarsune::world::Player(*world, name, faction);
        world->getPlayerManager().add(player);
        return *player;
    }

    // The six open players of a new lobby, a computer player and the natives.
    void fillLobby() {
        // The tests address these players by their position: 0 to 5 are the open ones, 6 is the
        // computer player with the faction "Verdant" and 7 is the natives.
        for (int i = 0; i < 6; ++i) {
            addPlayer("Player " + std::to_string(i), "");
        }
        addPlayer("Computer", "Verdant").setAIControlled(true);
        addPlayer("Natives", "Natives").setAIControlled(true);
    }

    // One pass of the server's main loop.
    void run(unsigned int milliseconds) {
        // The milliseconds are handed to the session and not waited for, so a test can step over a
        // whole interval in one call, or pass 0 to let the network work go on while the
        // publisher's timers stand still. The master side is not driven here.
        serverNetwork.resetRunTime();
        session->update(milliseconds);
    }

    // Writes the client's record straight into the session as if the handshake had taken place; no
    // connection is opened. A player of -1 means a client without a seat in the game.
    Client& join(unsigned int connection, const std::string& name, int player, bool admin = false) {
        Client& client = session->getClients()[connection];
        client.connection = connection;
        client.versionAccepted = true;
        client.name = name;
        client.player = player;
        client.admin = admin;
        return client;
    }

    // Runs the session (and so the publisher) with the given step until the
    // master side takes a message that is not keep-alive; the empty message
    // when none came within the limit.
    NetworkMessage masterNext(unsigned int step = 10, std::chrono::milliseconds limit = networktest::WAIT_LIMIT) {
        // Two clocks are at work: the limit is real time, while each poll adds one step to the
        // session's time. With a step of 10, for example, 20 polls let the session advance by 200
        // ms, however long they really took.
        std::optional<NetworkMessage> found;
        networktest::waitUntil(
            [&] {
                run(step);
                // Keep-alive messages are dropped within the same poll, so a run of them does not
                // push the session's time forward by further steps.
                for (;;) {
                    NetworkMessage message = networktest::take(masterNetwork, masterNetwork.getTCPServer());
                    if (!message) {
                        return false;
                    }
                    if (!networktest::isKeepAlive(message)) {
                        found = message;
                        return true;
                    }
                }
            },
            limit);
        // The NONE message counts as false, which is how callers check that nothing was sent.
        return found ? *found : NetworkMessage(ReservedCommand::NONE, Packet(), -1, -1);
    }

    // Takes the master side's messages up to the next registration, which it
    // reads as one description filling the payload.
    bool nextRegistration(ServerInfo& info, unsigned int step = 10,
                          std::chrono::milliseconds limit = networktest::WAIT_LIMIT) {
        for (;;) {
            // The limit holds for each message and not for the whole search, so other messages
            // arriving in between extend the total wait.
            NetworkMessage message = masterNext(step, limit);
            if (!message) {
                return false;
            }
            if (message == Command::GAME_LIST) {
                info.deserialize(message);
                EXPECT_TRUE(message.isGood());
                EXPECT_EQ(message.getRemaining(), 0u) << "one description only";
                return true;
            }
        }
    }

    // The master side's connection: CONNECTED, VERSION, the private endpoint of
    // the relay and the first registration, in this order.
    unsigned int expectGreeting(ServerInfo& info) {
        // The checks are EXPECT and not ASSERT because ASSERT can only be used in functions that
        // return void. The connection's ID is returned so that a test can cut exactly this
        // connection later.
        const NetworkMessage connected = masterNext();
        EXPECT_EQ(connected, ReservedCommand::CONNECTED);
        NetworkMessage version = masterNext();
        EXPECT_EQ(version, Command::VERSION);
        tarsune::core::Version read("", "", "", "");
        read.deserialize(version);
        EXPECT_TRUE(tarsune::core::Version::isCompatible(read));
        EXPECT_EQ(masterNext(), ReservedCommand::PRIVATE_ENDPOINT) << "the master server is the server's relay";
        EXPECT_TRUE(nextRegistration(info));
        // The game's identity follows its first registration at once.
        EXPECT_EQ(nextIdentity(), session->getGameIdentity());
        return static_cast<unsigned int>(connected.getSenderID());
    }

    // The next message of the master side read as a GAME_IDENTITY: the
    // identity alone; empty when another message came.
    std::string nextIdentity(unsigned int step = 10) {
        // Takes exactly one message and skips nothing but keep-alives, so a caller also learns
        // that no registration came before the identity.
        NetworkMessage named = masterNext(step);
        EXPECT_EQ(named, Command::GAME_IDENTITY);
        if (named != Command::GAME_IDENTITY) {
            return {};
        }
        std::string identity;
        named >> identity;
        EXPECT_TRUE(named.isGood());
        EXPECT_EQ(named.getRemaining(), 0u) << "the identity alone";
        EXPECT_TRUE(tarsune::core::GameIdentity::isValid(identity)) << identity;
        return identity;
    }

    networktest::ClockGuard clock;
    networktest::QuietLog quiet;
    std::filesystem::path savedDirectory;
    std::unique_ptr<orvek::core::LanguageManager> language;
    std::unique_ptr<tarsune::world::World> world;
    std::unique_ptr<tarsune::server::Data> data;
    // The server's network plays both roles, as TCP server for the players and as TCP client
    // towards the master server. The second network only supplies the master side's TCP server.
    orvek::network::Network serverNetwork;
    orvek::network::Network masterNetwork;
    std::unique_ptr<Session> session;
    // Kept beyond SetUp because a test closes the master side's port and must later listen on the
    // same one, the publisher having been built with it.
    unsigned short masterPort = 0;
};

TEST_F(PublisherTest, TheDescriptionListsTheJoinedPlayersTheirFactionsAndThePlaces) {
    fillLobby();
    // Player 2, whom Ada takes below, gets the computer player's faction, hence the "Verdant" in
    // second place. The connections are numbered 4, 1, 7 and 3 so that the order of connections
    // differs from the expected order by player.
    world->getPlayerManager().get(2).setFaction(world->getPlayerManager().get(6).getFaction());
    world->getParameters().setName("Evening Game");
    join(4, "Ada", 2, true);
    join(1, "Bo", 0);
    join(7, "Watcher", -1);
    join(3, "", -1);  // connected, not joined
    Publisher& publisher = publish();

    const ServerInfo info = publisher.describe();
    EXPECT_EQ(info.name, "Evening Game");
    EXPECT_EQ(info.host, "Ada") << "the admin hosts";
    EXPECT_EQ(info.players, (std::vector<std::string>{"Bo", "Ada", "Watcher"})) << "by player, one without last";
    EXPECT_EQ(info.factions, (std::vector<std::string>{"", "Verdant", ""})) << "empty: a random faction";
    EXPECT_EQ(info.maxPlayers, 6) << "the six lobby players, not the computer player or the natives";
    EXPECT_EQ(info.port, serverNetwork.getTCPServer().getLocalPort());
    EXPECT_EQ(info.id, 65535) << "the master server gives the ID";
    EXPECT_EQ(info.address, "") << "the master server takes the connection's address";
}

TEST_F(PublisherTest, TheNameComesFromTheWorldOrTheSettingAndIsAlwaysListable) {
    Publisher& publisher = publish();
    // The world's name comes first, then the setting, then "Tarsune". A name that cannot be listed
    // is passed over for the next in this order.
    EXPECT_EQ(publisher.describe().name, "Tarsune");
    publisher.setGameName("Club Night");
    EXPECT_EQ(publisher.describe().name, "Club Night");
    world->getParameters().setName("Lobby 7");
    EXPECT_EQ(publisher.describe().name, "Lobby 7");
    for (const std::string& unusable : std::vector<std::string>{" Leading", "Tab\there", std::string(33, 'x')}) {
        world->getParameters().setName(unusable);
        EXPECT_EQ(publisher.describe().name, "Club Night") << unusable;
        publisher.setGameName(unusable);
        EXPECT_EQ(publisher.getGameName(), "Tarsune") << unusable;
        // The unusable setting has just been replaced by the default name, so the usable one is
        // put back for the next round's first check.
        publisher.setGameName("Club Night");
    }
}

TEST_F(PublisherTest, TextsAndCountsStayWithinTheMasterServersBounds) {
    for (int i = 0; i < 16; ++i) {
        addPlayer("Player " + std::to_string(i), "");
    }
    // Clients 0 to 15 take one player each and 16 and 17 have none, so 18 names meet a limit of
    // 16. Client 0 is the admin with an overlong name, which puts the host text to the same test
    // as the player list.
    for (unsigned int i = 0; i < 18; ++i) {
        join(i, i == 0 ? std::string(80, 'n') + "\n" : "P" + std::to_string(i), i < 16 ? static_cast<int>(i) : -1,
             i == 0);
    }
    const ServerInfo info = publish().describe();
    ASSERT_EQ(info.players.size(), 16u);
    EXPECT_EQ(info.factions.size(), 16u);
    EXPECT_EQ(info.maxPlayers, 16);
    EXPECT_EQ(info.players[0], std::string(64, 'n')) << "cut to 64 bytes, the control character dropped";
    EXPECT_EQ(info.host, std::string(64, 'n'));
}

TEST_F(PublisherTest, RegistersAfterItsVersionAndAgainWhenTheDescriptionChanges) {
    fillLobby();
    join(1, "Ada", 0, true);
    publish();
    ServerInfo info;
    expectGreeting(info);
    EXPECT_EQ(info.name, "Tarsune");
    EXPECT_EQ(info.players, std::vector<std::string>{"Ada"});
    EXPECT_EQ(info.port, serverNetwork.getTCPServer().getLocalPort());

    // Nothing changed: nothing is sent, however long the server runs.
    EXPECT_FALSE(masterNext(Publisher::REGISTRATION_INTERVAL, 300ms));

    // A player joins and the game is renamed within one interval: one
    // registration with both, once the interval has passed.
    join(2, "Bo", 1);
    run(Publisher::REGISTRATION_INTERVAL);
    // The step of 0 only lets the network deliver. The registration must already be due from the
    // single run above.
    ASSERT_TRUE(nextRegistration(info, 0));
    EXPECT_EQ(info.players, (std::vector<std::string>{"Ada", "Bo"}));
    world->getParameters().setName("Second Name");
    // The publisher gets a pass in which it can see the second name while the interval has barely
    // begun. As the next registration must carry the third name, the one in between was never
    // sent.
    run(1);
    world->getParameters().setName("Third Name");
    EXPECT_FALSE(masterNext(1, 300ms)) << "not before the interval has passed";
    ASSERT_TRUE(nextRegistration(info, Publisher::REGISTRATION_INTERVAL));
    EXPECT_EQ(info.name, "Third Name");
    EXPECT_EQ(info.players, (std::vector<std::string>{"Ada", "Bo"}));

    // A new game (a saved game loaded in the lobby renews the identity) is
    // told at once, with no new registration when the description stayed.
    const std::string before = session->getGameIdentity();
    session->renewGameIdentity();
    ASSERT_NE(session->getGameIdentity(), before);
    // The identity has to be the very next message, so a registration sent ahead of it would fail
    // here.
    EXPECT_EQ(nextIdentity(), session->getGameIdentity());
    EXPECT_FALSE(masterNext(Publisher::REGISTRATION_INTERVAL, 300ms)) << "nothing more while nothing changes";

    // A refusal of the master server is logged and changes nothing here.
    Packet key;
    key << std::string("InvalidGameDescription");
    masterNetwork.getTCPServer().addMessage(Command::SERVER_INFO, key, -1);
    // run() drives the server's side only, so the master side's answer is sent by hand. The log is
    // then checked on each pass, because only its last message can be read.
    masterNetwork.getTCPServer().sendMessages();
    EXPECT_TRUE(networktest::waitUntil([&] {
        run(10);
        return orvek::core::logger.getLastMessage().find("The master server says \"InvalidGameDescription\".") !=
               std::string::npos;
    }));
    EXPECT_TRUE(session->getPublisher()->isConnected());
}

TEST_F(PublisherTest, ReconnectsAfterTheDelayWhenTheMasterServerIsLostOrNotThere) {
    publish();
    ServerInfo info;
    const unsigned int connection = expectGreeting(info);
    masterNetwork.getTCPServer().disconnect(static_cast<int>(connection));
    ASSERT_TRUE(networktest::waitUntil([&] {
        // Passing 0 lets the network notice the loss without using up any of the delay. The delay
        // less 1 ms then has to stay silent, and the single millisecond after it completes the
        // delay and brings the new attempt.
        run(0);
        return !session->getPublisher()->isConnected();
    }));
    // Not before the delay has passed.
    run(Publisher::RECONNECT_DELAY - 1);
    EXPECT_FALSE(masterNext(0, 300ms));
    run(1);
    // A new connection gets the whole greeting again, registration included, although the
    // description has not changed since the last one.
    expectGreeting(info);
    EXPECT_EQ(info.name, "Tarsune");

    // A master server that is not there: tried again after each delay, and
    // registered once it listens.
    masterNetwork.getTCPServer().disconnect(-1);
    masterNetwork.getTCPServer().stopListening();
    ASSERT_TRUE(networktest::waitUntil([&] {
        run(0);
        return !session->getPublisher()->isConnected();
    }));
    run(Publisher::RECONNECT_DELAY);
    // The attempt fails; the next one waits for the whole delay.
    ASSERT_TRUE(networktest::waitUntil(
        [&] {
            run(0);
            return orvek::core::logger.getLastMessage().find("Could not reach the master server 127.0.0.1:" +
                                                             std::to_string(masterPort)) != std::string::npos;
        },
        8000ms));
    masterNetwork.getTCPServer().listen("127.0.0.1", masterPort, 4);
    // The master side is listening again, yet the silence must last, because steps of 0 leave the
    // new delay untouched. Only the full delay after this starts the next attempt.
    EXPECT_FALSE(masterNext(0, 300ms));
    run(Publisher::RECONNECT_DELAY);
    expectGreeting(info);
}

// The real programs: TarsuneServer started without "--no-publish" against
// TarsuneMasterServer on a free port, and a game browser that asks the master
// server for the list as the client program does.
class PublishedServerTest : public tarsune::testing::ServerFixture {
protected:
    // The browser disconnects first, then the base class cleans up, and the master server goes
    // last. It is null in a test that never started one. It gets the chance to end on SIGTERM and
    // is terminated only if it still runs when the wait is over.
    void TearDown() override {
        browser.reset();
        ServerFixture::TearDown();
        if (master && master->isRunning()) {
            kill(master->getID(), SIGTERM);
            if (!tarsune::testing::waitUntil([&] { return !master->isRunning(); })) {
                master->terminate(true);
            }
        }
    }

    void startMaster() {
        masterPort = tarsune::testing::freePort();
        master = tarsune::testing::startMasterServer(masterPort);
    }

    // Needs masterPort to be set already, since the port becomes part of the text here.
    std::vector<std::string> publishedArguments() const {
        return {"--port=0", "--address=127.0.0.1", "--no-update",
                "--master-server=127.0.0.1:" + std::to_string(masterPort)};
    }

    // The game browser: connection 1 to the master server, VERSION, the relay,
    // then the list.
    struct Browser {
        Browser() { network.setMaxRunTime(0); }
        ~Browser() { network.getTCPClient().disconnect(-1); }
        orvek::network::tcp::Client& tcp() { return network.getTCPClient(); }

        bool connect(unsigned short port) {
            // The whole attempt is repeated, as a master server process that was just started may
            // not be listening yet. The version is queued before any query can be, so the master
            // server sees it first.
            return tarsune::testing::waitUntil([&] {
                tcp().connect("127.0.0.1", port, tarsune::core::CommunicationEndpoint::MASTER_SERVER_ID, -1);
                const NetworkMessage message =
                    networktest::next(network, tcp(), tarsune::core::CommunicationEndpoint::MASTER_SERVER_ID, 1000ms);
                if (message != ReservedCommand::CONNECTED) {
                    return false;
                }
                Packet version;
                tarsune::core::Version::VERSION.serialize(version);
                tcp().addMessage(Command::VERSION, version, 1);
                tcp().setRelay(1);
                tcp().sendMessages();
                return true;
            });
        }

        // One query, read as the game browser reads the answer.
        bool query(std::multiset<ServerInfo>& games) {
            tcp().addMessage(Command::GAME_LIST, Packet(), 1);
            tcp().sendMessages();
            NetworkMessage answer = networktest::next(network, tcp(), 1);
            if (answer != Command::GAME_LIST) {
                return false;
            }
            games.clear();
            // The descriptions follow each other without a count, so reading goes on until the
            // payload is used up. An answer with no bytes left is an empty list and still a
            // successful query.
            while (answer.isGood() && answer.getRemaining() > 0) {
                ServerInfo info;
                info.deserialize(answer);
                games.insert(info);
            }
            // The identities of the listed games follow the list.
            NetworkMessage named = networktest::next(network, tcp(), 1);
            // The second message has to be taken in the same query; left waiting, it would be read
            // as the answer to the next one.
            return named == Command::GAME_IDENTITIES && tarsune::core::GameIdentity::deserialize(named, identities);
        }

        bool queryUntil(const std::function<bool(const std::multiset<ServerInfo>&)>& check,
                        std::multiset<ServerInfo>& games) {
            return tarsune::testing::waitUntil([&] {
                // The check runs only after both messages were read, so it may look at the
                // identities as well as the list. On success games holds the answer that passed.
                const bool answered = query(games) && check(games);
                if (!answered) {
                    std::this_thread::sleep_for(100ms);
                }
                return answered;
            });
        }

        orvek::network::Network network;
        // The identities by listed ID of the last answer.
        std::map<unsigned short, std::string> identities;
    };

    unsigned short masterPort = 0;
    std::unique_ptr<orvek::core::Process> master;
    std::unique_ptr<Browser> browser;
};

TEST_F(PublishedServerTest, ARegisteredGameAppearsInTheListAndCanBeJoinedFromIt) {
    startMaster();
    browser = std::make_unique<Browser>();
    ASSERT_TRUE(browser->connect(masterPort));
    // The server's own settings name the game.
    const std::filesystem::path settings = root / ".local/share/Orvek Studios/Tarsune/Config/TarsuneServer.xml";
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n\t<entry name=\"GameName\" "
                               "value=\"Open Table\"/>\n</config>\n";
    ASSERT_NE(startServer(publishedArguments()), 0);
    EXPECT_TRUE(logShows("Registered the game at the master server."));

    std::multiset<ServerInfo> games;
    ASSERT_TRUE(browser->queryUntil([](const auto& list) { return list.size() == 1; }, games)) << log();
    // A copy, because each further query clears and refills the set.
    ServerInfo listed = *games.begin();
    EXPECT_EQ(listed.name, "Open Table");
    EXPECT_EQ(listed.address, "127.0.0.1");
    EXPECT_EQ(listed.port, port);
    EXPECT_TRUE(listed.players.empty());
    EXPECT_EQ(listed.maxPlayers, 6) << "a new lobby's six open players";

    // Joining players show in the list, the first as the host.
    tarsune::testing::TestClient* ada = join("Ada", true);
    ASSERT_NE(ada, nullptr);
    ASSERT_NE(join("Bo"), nullptr);
    const auto playersListed = [](std::size_t count) {
        // The count is captured by value since the returned check outlives this call. The size is
        // compared first so that begin() is not read on an empty list.
        return [count](const std::multiset<ServerInfo>& list) {
            return list.size() == 1 && list.begin()->players.size() == count;
        };
    };
    ASSERT_TRUE(browser->queryUntil(playersListed(2), games));
    listed = *games.begin();
    EXPECT_EQ(listed.players, (std::vector<std::string>{"Ada", "Bo"}));
    EXPECT_EQ(listed.factions.size(), 2u);
    EXPECT_EQ(listed.host, "Ada");

    // The admin names the game in the lobby: the list follows.
    tarsune::world::World& mirror = ada->getMirror()->getWorld();
    mirror.getParameters().setName("Renamed Lobby");
    Packet parameters;
    mirror.getSerializer().serializeWorldParameters(parameters);
    // Ada joined as the admin. The name is changed in her own mirror of the world, and the
    // parameters serialized from it are what the server receives.
    ada->send(Command::RECORDS, parameters);
    ASSERT_TRUE(browser->queryUntil(
        [](const auto& list) { return list.size() == 1 && list.begin()->name == "Renamed Lobby"; }, games))
        << log();

    // The browser joins the row: the listed address and port, the listed ID as
    // the relay index.
    tarsune::testing::TestClient& joiner = newClient();
    joiner.getTCP().connect(listed.address, listed.port, 0, listed.id);
    ASSERT_TRUE(joiner.waitUntilTrue([&] { return joiner.connected; }, tarsune::testing::ANSWER_TIMEOUT));
    joiner.sendVersion();
    joiner.sendName("Cy");
    EXPECT_TRUE(joiner.waitFor(Command::CONTROLLER_ID).has_value());
    ASSERT_TRUE(browser->queryUntil(playersListed(3), games));
    // The master server lists the game under the identity its server gave
    // with the joiner's seat.
    EXPECT_TRUE(tarsune::core::GameIdentity::isValid(joiner.gameIdentity)) << joiner.gameIdentity;
    // The check ignores the list and reads the browser's identities, which the query has refilled
    // just before. The comparison after it then demands that this game's entry is the only one.
    ASSERT_TRUE(browser->queryUntil([&](const auto&) { return browser->identities.count(listed.id) == 1; }, games));
    EXPECT_EQ(browser->identities, (std::map<unsigned short, std::string>{{listed.id, joiner.gameIdentity}}));

    // The game leaves the list when its server ends.
    kill(server->getID(), SIGTERM);
    ASSERT_TRUE(tarsune::testing::waitUntil([&] { return !server->isRunning(); }));
    ASSERT_TRUE(browser->queryUntil([](const auto& list) { return list.empty(); }, games));
}

TEST_F(PublishedServerTest, TheServerRegistersOnceTheMasterServerComesUp) {
    // The master server's port is known but nothing listens there yet.
    masterPort = tarsune::testing::freePort();
    ASSERT_NE(startServer(publishedArguments()), 0);
    // Waiting for the failed attempt before the master server starts proves that the later
    // registration comes from a retry and not from the first try.
    EXPECT_TRUE(logShows("Could not reach the master server 127.0.0.1:" + std::to_string(masterPort)));
    master = tarsune::testing::startMasterServer(masterPort);
    browser = std::make_unique<Browser>();
    ASSERT_TRUE(browser->connect(masterPort));
    std::multiset<ServerInfo> games;
    // The next attempt comes after the reconnection delay.
    ASSERT_TRUE(browser->queryUntil([](const auto& list) { return list.size() == 1; }, games)) << log();
    EXPECT_EQ(games.begin()->port, port);
    EXPECT_EQ(games.begin()->name, "Tarsune") << "no settings file: the default name";
}

TEST_F(PublishedServerTest, AnInvalidMasterServerOptionEndsTheServer) {
    // The address has no port, so the server ends with status 1 instead of running unpublished,
    // and startServer gives 0 in place of a port.
    EXPECT_EQ(startServer({"--port=0", "--no-update", "--master-server=127.0.0.1"}), 0);
    ASSERT_TRUE(tarsune::testing::waitUntil([&] { return !server->isRunning(); }));
    EXPECT_EQ(server->getExitStatus(), 1);
    EXPECT_TRUE(logShows("Invalid master server \"127.0.0.1\": HOST:PORT expected."));
}

} // namespace
