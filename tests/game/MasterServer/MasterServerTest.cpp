#include "engine/Network/Network.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"
#include "engine/Network/TCP/TCP.h"
#include "game/Core/Command.h"
#include "game/Core/GameIdentity.h"
#include "game/Core/ServerInfo.h"
#include "game/Core/Version.h"
#include "game/MasterServer/MasterServer.h"
#include "tests/engine/Network/FreePort.h"
#include "tests/engine/Network/NetworkTestSupport.h"
#include "tests/game/Server/HostileAttacks.h"
#include "tests/game/Server/RawFrameClient.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using networktest::next;
using networktest::waitUntil;
using orvek::core::Packet;
using orvek::network::Network;
using orvek::network::NetworkMessage;
using orvek::network::ReservedCommand;
using tarsune::core::ServerInfo;
using tarsune::core::Command;

const std::string PROGRAM = std::string(TARSUNE_BINARIES_DIR) + "/TarsuneMasterServer";

using networktest::freePort;

// The program as a child process, ended when the object goes.
class MasterServerProcess {
public:
    // With a log path, the program's output and error streams go to that file.
    explicit MasterServerProcess(const std::vector<std::string>& arguments, const std::string& logPath = "") {
        pid = fork();
        if (pid == 0) {
            if (!logPath.empty()) {
                const int file = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (file >= 0) {
                    dup2(file, STDOUT_FILENO);
                    dup2(file, STDERR_FILENO);
                    close(file);
                }
            }
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(PROGRAM.c_str()));
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            execv(PROGRAM.c_str(), argv.data());
            _exit(127);
        }
    }
    ~MasterServerProcess() {
        if (pid > 0 && status < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // The exit status once it ended within the limit, -1 otherwise.
    int wait(std::chrono::milliseconds limit = networktest::WAIT_LIMIT) {
        waitUntil(
            [&] {
                int raw = 0;
                if (waitpid(pid, &raw, WNOHANG) == pid) {
                    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                }
                return status >= 0;
            },
            limit);
        return status;
    }
    void stop() { kill(pid, SIGTERM); }

private:
    pid_t pid = -1;
    int status = -1;
};

// Connects the module's connection 1 to the master server, which may still be
// starting.
bool join(Network& network, unsigned short port) {
    return waitUntil([&] {
        network.getTCPClient().connect("127.0.0.1", port, 1, -1);
        const NetworkMessage message = next(network, network.getTCPClient(), 1, 1000ms);
        return message == ReservedCommand::CONNECTED;
    });
}

NetworkMessage pumpNext(std::initializer_list<Network*> modules, Network& network,
                        orvek::network::tcp::Communicator& communicator, int id = -1) {
    NetworkMessage found(ReservedCommand::NONE, Packet(), -1, -1);
    waitUntil([&] {
        for (Network* module : modules) {
            module->getTCP().sendMessages();
        }
        found = next(network, communicator, id, 0ms);
        return static_cast<bool>(found);
    });
    return found;
}

class MasterServer : public ::testing::Test {
protected:
    networktest::ClockGuard clock;
    networktest::QuietLog quiet;
};

TEST_F(MasterServer, AnswersPingsAndIntroducesNoPeerWithoutAListedGame) {
    const unsigned short port = freePort();
    MasterServerProcess master({"--address", "127.0.0.1", "--port=" + std::to_string(port)});
    Network a;
    Network b;
    ASSERT_TRUE(join(a, port));
    ASSERT_TRUE(join(b, port));
    // Its first two callers are its connections 0 and 1.
    Packet version;
    tarsune::core::Version::VERSION.serialize(version);
    for (Network* each : {&a, &b}) {
        each->getTCPClient().setRelay(1);
        each->getTCPClient().addMessage(Command::VERSION, version, 1);
        each->getTCP().sendMessages();
    }
    bool ponged = false;
    waitUntil(
        [&] {
            ponged = a.getTCPClient().getMessage(1) == ReservedCommand::PONG;
            a.resetRunTime();
            return ponged;
        },
        3000ms);
    EXPECT_TRUE(ponged) << "the ping of the client's module is answered";

    // B is connected but has listed no game: its endpoints stay untold and
    // it is asked to connect nowhere.
    a.getTCPClient().connect("127.0.0.1", freePort(), 0, 1);
    EXPECT_EQ(pumpNext({&a, &b}, a, a.getTCPClient(), 0), ReservedCommand::DISCONNECTED);
    EXPECT_EQ(next(b, b.getTCPServer(), -1, 500ms).getCommand(), 0);
    EXPECT_TRUE(b.getTCPClient().isConnected(1));

    master.stop();
    EXPECT_EQ(master.wait(), 0);
}

TEST_F(MasterServer, HelpPrintsTheUsageAndQuits) {
    MasterServerProcess master({"--help"});
    EXPECT_EQ(master.wait(), 0);
}

TEST_F(MasterServer, RefusesBadOptions) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--port", "0"}, {"--port", "70000"}, {"--port", "12x"}, {"--connections", "0"},
          {"--colour", "red"}, {"--port"}, {"--games", "0"}, {"--games", "many"}, {"--port=0"}, {"--port="},
          {"--games=x"}}) {
        MasterServerProcess master(arguments);
        EXPECT_EQ(master.wait(), 2) << arguments[0];
    }
}

// A program on the master server's connection 1, as the game browser and the
// game server's publisher are.
class Peer {
public:
    bool connect(unsigned short port) { return join(network, port); }
    orvek::network::tcp::Client& client() { return network.getTCPClient(); }

    void send(unsigned short command, const Packet& payload = Packet()) {
        client().addMessage(command, payload, 1);
        network.getTCP().sendMessages();
    }
    void hello() {
        Packet version;
        tarsune::core::Version::VERSION.serialize(version);
        send(Command::VERSION, version);
    }
    void registerGame(const ServerInfo& info) {
        Packet payload;
        info.serialize(payload);
        send(Command::GAME_LIST, payload);
    }
    // The next message of the master server other than a keep-alive one.
    NetworkMessage next(std::chrono::milliseconds limit = networktest::WAIT_LIMIT) {
        return networktest::next(network, client(), 1, limit);
    }
    // Asks for the list and reads the answer as the game browser does: the
    // list, then the identities of its games; false when either did not come.
    bool query(std::multiset<ServerInfo>& games) {
        send(Command::GAME_LIST);
        NetworkMessage answer = next();
        if (answer != Command::GAME_LIST) {
            return false;
        }
        games.clear();
        while (answer.isGood() && answer.getRemaining() > 0) {
            ServerInfo info;
            info.deserialize(answer);
            games.insert(info);
        }
        NetworkMessage named = next();
        if (named != Command::GAME_IDENTITIES) {
            return false;
        }
        EXPECT_TRUE(tarsune::core::GameIdentity::deserialize(named, identities));
        return true;
    }
    void claimIdentity(const std::string& identity) {
        Packet payload;
        payload << identity;
        send(Command::GAME_IDENTITY, payload);
    }
    // Asks again until the list passes the check.
    bool queryUntil(const std::function<bool(const std::multiset<ServerInfo>&)>& check,
                    std::multiset<ServerInfo>& games) {
        return waitUntil([&] { return query(games) && check(games); });
    }
    // Waits for the master server to close the connection.
    bool closed() {
        return waitUntil([&] {
            for (;;) {
                const NetworkMessage message = networktest::take(network, client(), 1);
                if (!message) {
                    return false;
                }
                if (message == ReservedCommand::DISCONNECTED) {
                    return true;
                }
            }
        });
    }

    Network network;
    // The identities by listed ID of the last answer.
    std::map<unsigned short, std::string> identities;
};

ServerInfo description(const std::string& name, unsigned short port) {
    ServerInfo info;
    info.name = name;
    info.host = "Ada";
    info.port = port;
    info.players = {"Ada", "Bo"};
    info.factions = {"Concord", ""};
    info.maxPlayers = 6;
    return info;
}

std::string serverInfoKey(NetworkMessage message) {
    std::string key;
    if (message == Command::SERVER_INFO) {
        message >> key;
    }
    return key;
}

class MasterServerList : public MasterServer {
protected:
    void start(std::vector<std::string> extra = {}) {
        port = freePort();
        std::vector<std::string> arguments = {"--address", "127.0.0.1", "--port", std::to_string(port)};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        master = std::make_unique<MasterServerProcess>(arguments);
    }
    std::unique_ptr<Peer> peer(bool hello = true) {
        auto made = std::make_unique<Peer>();
        EXPECT_TRUE(made->connect(port));
        if (hello) {
            made->hello();
        }
        return made;
    }

    unsigned short port = 0;
    std::unique_ptr<MasterServerProcess> master;
};

TEST_F(MasterServerList, RegisteredGamesAreListedUpdatedAndDroppedWithTheirConnection) {
    start();
    auto browser = peer();
    std::multiset<ServerInfo> games;
    ASSERT_TRUE(browser->query(games));
    EXPECT_TRUE(games.empty());

    auto first = peer();
    auto second = peer();
    ServerInfo claimed = description("Zeta", 7001);
    claimed.address = "198.51.100.7";
    claimed.id = 42;
    claimed.flag = true;
    first->registerGame(claimed);
    second->registerGame(description("Alpha", 7002));
    ASSERT_TRUE(browser->queryUntil([](const auto& list) { return list.size() == 2; }, games));
    ASSERT_EQ(games.begin()->name, "Alpha");
    const ServerInfo zeta = *games.rbegin();
    EXPECT_EQ(zeta.name, "Zeta");
    EXPECT_EQ(zeta.address, "127.0.0.1") << "the connection's address, not the claimed one";
    EXPECT_NE(zeta.id, 42);
    EXPECT_NE(zeta.id, games.begin()->id);
    EXPECT_FALSE(zeta.flag);
    EXPECT_EQ(zeta.port, 7001);
    EXPECT_EQ(zeta.host, "Ada");
    EXPECT_EQ(zeta.players, (std::vector<std::string>{"Ada", "Bo"}));
    EXPECT_EQ(zeta.factions, (std::vector<std::string>{"Concord", ""}));
    EXPECT_EQ(zeta.maxPlayers, 6);

    // A new description from the same connection replaces its entry.
    ServerInfo changed = description("Zeta", 7001);
    changed.players.push_back("Cy");
    first->registerGame(changed);
    ASSERT_TRUE(browser->queryUntil(
        [](const auto& list) { return list.size() == 2 && list.rbegin()->players.size() == 3; }, games));
    EXPECT_EQ(games.rbegin()->id, zeta.id);

    // The game leaves with its connection.
    first->client().disconnect(1);
    first.reset();
    ASSERT_TRUE(browser->queryUntil([](const auto& list) { return list.size() == 1; }, games));
    EXPECT_EQ(games.begin()->name, "Alpha");
}

TEST_F(MasterServerList, MalformedRegistrationsAreRefusedAndChangeNothing) {
    start();
    auto server = peer();
    auto browser = peer();
    server->registerGame(description("Kept", 7001));
    std::multiset<ServerInfo> games;
    ASSERT_TRUE(browser->queryUntil([](const auto& list) { return list.size() == 1; }, games));

    ServerInfo badName = description("Kept", 7001);
    badName.name = "Bad\nName";
    Packet cut;
    description("Cut", 7001).serialize(cut);
    cut.getData().resize(cut.getData().size() - 2);
    Packet twice;
    description("One", 7001).serialize(twice);
    description("Two", 7001).serialize(twice);
    Packet named;
    badName.serialize(named);
    for (const Packet& payload : {cut, twice, named}) {
        server->send(Command::GAME_LIST, payload);
        EXPECT_EQ(serverInfoKey(server->next()), "InvalidGameDescription");
    }
    ASSERT_TRUE(browser->query(games));
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games.begin()->name, "Kept");
    EXPECT_EQ(games.begin()->port, 7001);

    // The refused peer keeps its connection and may register properly.
    server->registerGame(description("Renamed", 7003));
    ASSERT_TRUE(browser->queryUntil(
        [](const auto& list) { return list.size() == 1 && list.begin()->name == "Renamed"; }, games));
}

TEST_F(MasterServerList, AConnectionMustBeginWithACompatibleVersion) {
    start();
    auto skipped = peer(false);
    skipped->send(Command::GAME_LIST);
    EXPECT_EQ(serverInfoKey(skipped->next()), "IncompatibleVersion");
    EXPECT_TRUE(skipped->closed());

    auto old = peer(false);
    Packet version;
    tarsune::core::Version("0.0.1-none", "r", "b", "x").serialize(version);
    old->send(Command::VERSION, version);
    old->send(Command::GAME_LIST);
    EXPECT_EQ(serverInfoKey(old->next()), "IncompatibleVersion");
    EXPECT_TRUE(old->closed());

    // Neither left anything behind, and the master server runs on.
    auto browser = peer();
    std::multiset<ServerInfo> games;
    ASSERT_TRUE(browser->query(games));
    EXPECT_TRUE(games.empty());
}

// A game server names the identity of its own listed game only: one
// identity filling the payload, no other listed game's; whatever else is
// refused with the reason and changes nothing.
TEST_F(MasterServerList, AGameServerNamesOnlyItsOwnGamesIdentityAndMalformedClaimsAreRefused) {
    start();
    const std::string first(32, 'a');
    const std::string second = "0123456789abcdef0123456789abcdef";
    auto server = peer();
    auto other = peer();
    auto browser = peer();

    // Before its game is listed a connection has nothing to name.
    server->claimIdentity(first);
    EXPECT_EQ(serverInfoKey(server->next()), "InvalidGameIdentity");

    server->registerGame(description("Ours", 7001));
    other->registerGame(description("Theirs", 7002));
    std::multiset<ServerInfo> games;
    ASSERT_TRUE(browser->queryUntil([](const auto& list) { return list.size() == 2; }, games));
    EXPECT_TRUE(browser->identities.empty()) << "no game named its identity yet";
    server->claimIdentity(first);
    ASSERT_TRUE(browser->queryUntil([&](const auto&) { return browser->identities.size() == 1; }, games));
    unsigned short ours = 0;
    unsigned short theirs = 0;
    for (const ServerInfo& info : games) {
        (info.name == "Ours" ? ours : theirs) = info.id;
    }
    EXPECT_EQ(browser->identities, (std::map<unsigned short, std::string>{{ours, first}}));

    // Another connection may not take that identity for its game.
    other->claimIdentity(first);
    EXPECT_EQ(serverInfoKey(other->next()), "InvalidGameIdentity");

    Packet cut;
    cut << second;
    cut.getData().pop_back();
    Packet trailing;
    trailing << second << static_cast<unsigned char>(1);
    Packet twice;
    twice << second << second;
    Packet empty;
    empty << std::string();
    std::vector<Packet> malformed = {Packet(), cut, trailing, twice, empty};
    for (const std::string& identity : {std::string(31, 'b'), std::string(33, 'b'), std::string(32, 'B'),
                                        std::string(31, 'b') + "g", std::string(31, 'b') + '\0'}) {
        Packet payload;
        payload << identity;
        malformed.push_back(payload);
    }
    for (std::size_t i = 0; i < malformed.size(); ++i) {
        other->send(Command::GAME_IDENTITY, malformed[i]);
        EXPECT_EQ(serverInfoKey(other->next()), "InvalidGameIdentity") << "case " << i;
    }
    ASSERT_TRUE(browser->query(games));
    EXPECT_EQ(browser->identities, (std::map<unsigned short, std::string>{{ours, first}}));

    // Its own identity is taken, and a new one of the same game replaces it.
    other->claimIdentity(second);
    server->claimIdentity(std::string(32, 'c'));
    ASSERT_TRUE(browser->queryUntil(
        [&](const auto&) {
            return browser->identities ==
                   std::map<unsigned short, std::string>{{ours, std::string(32, 'c')}, {theirs, second}};
        },
        games));
    EXPECT_TRUE(server->client().isConnected(1) && other->client().isConnected(1)) << "refusals close nothing";

    // The identity leaves with its game.
    server->client().disconnect(1);
    server.reset();
    ASSERT_TRUE(browser->queryUntil([](const auto& list) { return list.size() == 1; }, games));
    EXPECT_EQ(browser->identities, (std::map<unsigned short, std::string>{{theirs, second}}));
}

// A reader that takes the first message after its query as the list, and
// passes over commands it does not know (as a game browser of before the
// identities does), still gets every list whole.
TEST_F(MasterServerList, AReaderOfTheListAloneGetsItWholeAndPassesOverTheIdentities) {
    start();
    auto server = peer();
    server->registerGame(description("Named", 7001));
    server->claimIdentity(std::string(32, 'd'));
    auto reader = peer();
    std::multiset<ServerInfo> games;
    ASSERT_TRUE(reader->queryUntil([&](const auto&) { return reader->identities.size() == 1; }, games));
    for (int round = 0; round < 3; ++round) {
        reader->send(Command::GAME_LIST);
        NetworkMessage answer = reader->next();
        ASSERT_EQ(answer, Command::GAME_LIST) << "the list is the first answer";
        std::vector<ServerInfo> listed;
        while (answer.isGood() && answer.getRemaining() > 0) {
            ServerInfo info;
            info.deserialize(answer);
            listed.push_back(info);
        }
        ASSERT_TRUE(answer.isGood());
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].name, "Named");
        EXPECT_EQ(listed[0].port, 7001);
        EXPECT_EQ(listed[0].players, (std::vector<std::string>{"Ada", "Bo"}));
        // What follows is no list and is passed over; nothing else comes.
        NetworkMessage passed = reader->next();
        EXPECT_NE(passed, Command::GAME_LIST);
        EXPECT_GE(passed.getCommand(), Command::FIRST);
        EXPECT_FALSE(reader->next(300ms)) << "one message after the list, no more";
    }
    EXPECT_TRUE(reader->client().isConnected(1));
}

TEST_F(MasterServerList, AFullListRefusesNewGamesButKeepsRefreshingItsOwn) {
    start({"--games", "1"});
    auto first = peer();
    auto second = peer();
    auto browser = peer();
    first->registerGame(description("First", 7001));
    std::multiset<ServerInfo> games;
    ASSERT_TRUE(browser->queryUntil([](const auto& list) { return list.size() == 1; }, games));
    second->registerGame(description("Second", 7002));
    EXPECT_EQ(serverInfoKey(second->next()), "GameListFull");
    first->registerGame(description("First Again", 7001));
    ASSERT_TRUE(browser->queryUntil(
        [](const auto& list) { return list.size() == 1 && list.begin()->name == "First Again"; }, games));
}

TEST_F(MasterServerList, AFloodingPeerIsClosedAndItsGameDropped) {
    start();
    auto flood = peer();
    auto browser = peer();
    flood->registerGame(description("Flood", 7001));
    std::multiset<ServerInfo> games;
    ASSERT_TRUE(browser->queryUntil([](const auto& list) { return list.size() == 1; }, games));
    for (int i = 0; i < 200; ++i) {
        flood->client().addMessage(Command::GAME_LIST, Packet(), 1);
    }
    flood->network.getTCP().sendMessages();
    EXPECT_TRUE(flood->closed());
    ASSERT_TRUE(browser->queryUntil([](const auto& list) { return list.empty(); }, games));
}

TEST_F(MasterServerList, APeerThatSendsNoVersionInTimeIsClosed) {
    start();
    auto silent = peer(false);
    auto greeted = peer();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(waitUntil([&] { return silent->closed(); }, 9000ms));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(tarsune::masterserver::MasterServer::VERSION_TIME_MAX - 1000));
    EXPECT_TRUE(greeted->client().isConnected(1)) << "a peer that said VERSION stays";
    std::multiset<ServerInfo> games;
    EXPECT_TRUE(greeted->query(games));
}

// The listed ID is the index under which the relay knows the game server: a
// client that cannot reach the listed address gets a punched connection to it.
TEST_F(MasterServerList, TheListedIDIntroducesAClientToTheGameServer) {
    start();
    auto server = peer();
    auto browser = peer();
    for (Peer* each : {server.get(), browser.get()}) {
        each->client().setRelay(1);
        each->network.getTCP().sendMessages();
    }
    server->registerGame(description("Hosted", 7001));
    std::multiset<ServerInfo> games;
    ASSERT_TRUE(browser->queryUntil([](const auto& list) { return list.size() == 1; }, games));
    const unsigned short id = games.begin()->id;

    browser->client().connect("127.0.0.1", freePort(), 0, id);
    EXPECT_EQ(pumpNext({&browser->network, &server->network}, browser->network, browser->client(), 0),
              ReservedCommand::CONNECTED);
    EXPECT_EQ(pumpNext({&browser->network, &server->network}, server->network, server->network.getTCPServer()),
              ReservedCommand::CONNECTED);
}

// ---------------------------------------------------------------- hostile peers

using tarsune::testing::Attack;
using tarsune::testing::AttackTarget;
using tarsune::testing::HostileCase;
using tarsune::testing::RawFrameClient;
using Clock = std::chrono::steady_clock;
namespace attacks = tarsune::testing::attacks;

// How long a well-behaved peer may take to connect, greet and have the list
// while an attack runs.
constexpr std::chrono::milliseconds SERVED_LIMIT(2000);

AttackTarget masterServer(unsigned short port) {
    AttackTarget target;
    target.port = port;
    target.greeting = RawFrameClient::version();
    target.request = Command::GAME_LIST;
    return target;
}

const HostileCase HOSTILE_CASES[] = {
    {"FloodThenHugeFrames", attacks::floodThenHugeFrames, "floods the master server; closing it.", true},
    {"ResetCallers", attacks::resetCallers, "was reset as it came; dropped.", false},
    // The first batch is handed out whole in one pass, and its 5000 messages
    // are far more than a peer may send a second.
    {"SecondBatch", attacks::secondBatch, "floods the master server; closing it.", true},
    // A first batch within that limit is served; the second, held open, is
    // bounded in time.
    {"SecondBatchAfterAFewCommands",
     attacks::secondBatchAfter(static_cast<int>(tarsune::masterserver::MasterServer::COMMANDS_PER_SECOND_MAX) - 10),
     "kept a batch open for more than", true},
    {"CommandZeroFlood", attacks::commandZeroFlood, "Frame with the reserved command 0", true},
    {"BatchThatNeverEnds", attacks::batchThatNeverEnds, "holds a batch of more than", true},
    // Whichever guard takes the flood first closes the peer (see the game
    // server's case).
    {"StopsReadingAndFloods", attacks::stopsReadingAndFloods,
     "floods the master server; closing it.|bytes waiting; closing it.", true},
    {"PunchesAnyPeer", attacks::punchesAnyPeer, "PUNCH_HOLE_INVALID_HOST", false},
};

class MasterServerHostile : public MasterServerList, public ::testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/MasterServerHostileXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        port = freePort();
        master = std::make_unique<MasterServerProcess>(
            std::vector<std::string>{"--address=127.0.0.1", "--port=" + std::to_string(port)}, folder + "/log");
    }
    void TearDown() override {
        master.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string log() const {
        std::ifstream file(folder + "/log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // A new peer connects, greets and has the list; how long it took, or a
    // value past any limit when it did not manage.
    std::chrono::milliseconds served() {
        const auto start = Clock::now();
        auto made = std::make_unique<Peer>();
        if (!made->connect(port)) {
            return 600s;
        }
        made->hello();
        std::multiset<ServerInfo> games;
        if (!made->query(games)) {
            return 600s;
        }
        peers.push_back(std::move(made));
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }

    // SIGTERM ends the program with status 0: no sanitizer report, leaks at
    // exit included.
    void expectCleanExit() {
        ASSERT_EQ(master->wait(0ms), -1) << "still running\n" << log();
        master->stop();
        EXPECT_EQ(master->wait(20s), 0) << log();
    }

    std::string folder;
    std::vector<std::unique_ptr<Peer>> peers;
};

TEST_P(MasterServerHostile, AnotherPeerIsServedWhileTheAttackRuns) {
    const HostileCase& attackCase = GetParam();
    // The master server may still be starting.
    ASSERT_TRUE(waitUntil([&] { return tarsune::testing::RawFrameClient().connect(port); }, 20s));
    Attack attack(attackCase.attack, masterServer(port));
    ASSERT_TRUE(waitUntil([&] { return attack.state.underWay.load(); }, 20s));
    EXPECT_LT(served().count(), SERVED_LIMIT.count()) << log();
    EXPECT_TRUE(waitUntil([&] { return tarsune::testing::showsWarning(log(), attackCase.warning); }, 20s)) << log();
    if (attackCase.closes) {
        EXPECT_TRUE(waitUntil([&] { return attack.state.closedByServer.load() > 0; }, 20s)) << log();
    }
    attack.stop();
    EXPECT_LT(served().count(), SERVED_LIMIT.count()) << log();
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(Attacks, MasterServerHostile, ::testing::ValuesIn(HOSTILE_CASES),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// The relay introduces a listed game and no one else: a peer that asks for
// every connection hears of none but the registered game server, and the
// other peers are told nothing.
TEST_F(MasterServerList, TheRelayTellsOnlyListedGamesEndpoints) {
    start();
    RawFrameClient browser;
    RawFrameClient hosting;
    RawFrameClient asker;
    Packet endpoint;
    endpoint << std::string("10.0.0.2") << static_cast<unsigned short>(4000);
    for (RawFrameClient* each : {&browser, &hosting, &asker}) {
        ASSERT_TRUE(waitUntil([&] { return each->connect(port); }, 20s));
        each->write(RawFrameClient::version() + RawFrameClient::frame(ReservedCommand::PRIVATE_ENDPOINT, endpoint));
    }
    auto punch = [&](unsigned short id) {
        Packet target;
        target << id;
        asker.write(RawFrameClient::frame(ReservedCommand::PUNCH_HOLE, target));
    };
    auto told = [](RawFrameClient& peer) {
        for (const RawFrameClient::Frame& frame : peer.receive()) {
            if (frame.command == ReservedCommand::PUNCH_HOLE_ENDPOINTS) {
                return true;
            }
        }
        return false;
    };
    // Nothing is listed yet: every ID is refused, the asker's own included.
    for (unsigned short id = 0; id < 6; ++id) {
        punch(id);
        EXPECT_TRUE(asker.waitFor(ReservedCommand::PUNCH_HOLE_INVALID_HOST, 5s)) << id;
    }
    EXPECT_FALSE(told(browser));
    EXPECT_FALSE(told(hosting));

    Packet registration;
    description("Hosted", 7001).serialize(registration);
    hosting.write(RawFrameClient::frame(Command::GAME_LIST, registration));
    // The listed ID comes with the list.
    unsigned short id = 65535;
    ASSERT_TRUE(waitUntil([&] {
        browser.write(RawFrameClient::frame(Command::GAME_LIST));
        const auto list = browser.waitFor(Command::GAME_LIST, 1s);
        if (!list || list->payload.empty()) {
            // Queries count against the flood limit.
            std::this_thread::sleep_for(100ms);
            return false;
        }
        Packet payload;
        payload.getData() = list->payload;
        ServerInfo info;
        info.deserialize(payload);
        id = info.id;
        return true;
    }, 10s));
    punch(id);
    const auto answer = asker.waitFor(ReservedCommand::PUNCH_HOLE_ENDPOINTS, 5s);
    ASSERT_TRUE(answer.has_value());
    Packet endpoints;
    endpoints.getData() = answer->payload;
    std::string address;
    unsigned short publicPort = 0;
    endpoints >> address >> publicPort;
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_NE(publicPort, 0);
    // The listed game hears of the asker; the browser of nothing.
    EXPECT_TRUE(hosting.waitFor(ReservedCommand::PUNCH_HOLE_ENDPOINTS, 5s).has_value());
    EXPECT_FALSE(told(browser));
}

TEST_F(MasterServerList, IdleCallersHoldingEverySlotLoseThemInAFewSeconds) {
    start({"--connections=4"});
    std::vector<std::unique_ptr<tarsune::testing::RawFrameClient>> idle;
    for (int i = 0; i < 4; ++i) {
        idle.push_back(std::make_unique<tarsune::testing::RawFrameClient>());
        ASSERT_TRUE(waitUntil([&] { return idle.back()->connect(port); }));
        idle.back()->write(tarsune::testing::RawFrameClient::frame(ReservedCommand::PING));
    }
    for (auto& caller : idle) {
        EXPECT_TRUE(caller->waitClosed(std::chrono::milliseconds(tarsune::masterserver::MasterServer::VERSION_TIME_MAX + 4000)));
    }
    std::multiset<ServerInfo> games;
    EXPECT_TRUE(peer()->query(games));
}

} // namespace

// One host opens more connections than the whole table holds, some idle,
// some dripping the start of a frame header: it gets its share and no more,
// and another host's list request is answered at once. (The table used to
// fill, and a full table stopped accepting anyone.)
TEST_F(MasterServerList, AHostHoldingManyConnectionsLeavesTheListToOthers) {
    constexpr unsigned int TABLE = 24;
    static_assert(tarsune::masterserver::MasterServer::CONNECTIONS_PER_ADDRESS < TABLE);
    start({"--connections=" + std::to_string(TABLE)});
    using tarsune::testing::RawFrameClient;
    std::vector<std::unique_ptr<RawFrameClient>> held;
    // The first waits for the master server to listen; then the host opens
    // twice as many as the table holds.
    ASSERT_TRUE(waitUntil(
        [&] {
            held.push_back(std::make_unique<RawFrameClient>());
            return held.back()->connectFrom("127.0.0.2", port);
        },
        20s));
    for (unsigned int i = 0; i < 2 * TABLE; ++i) {
        held.push_back(std::make_unique<RawFrameClient>());
        if (held.back()->connectFrom("127.0.0.2", port) && i % 2 == 0) {
            held.back()->write(std::string(2, '\x10'));
        }
    }
    const auto asked = std::chrono::steady_clock::now();
    auto browser = peer();
    std::multiset<ServerInfo> games;
    EXPECT_TRUE(browser->query(games));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 2s);
}
