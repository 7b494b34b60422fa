#include "game/Client/Core/ServerManager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "game/Core/ProcessControl.h"
#include "tests/game/Core/ProcessTableTesting.h"

using orvek::core::Process;
using tarsune::client::core::ServerManager;
using tarsune::core::ProcessControl;
using tarsune::testing::connects;
using tarsune::testing::RawRecord;
using tarsune::testing::waitUntil;

namespace {

char programName[] = "ServerManagerTest";
char* programArguments[] = {programName, nullptr};

// A client of its own: engine core, process table and server manager, with
// the table's name unique to the test and HOME a fresh folder, so that the
// server's log and table never touch the user's.
class ServerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ServerManagerTestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "Home");
        tarsune::testing::useOwnProcessTable();
        setenv("HOME", (root / "Home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        savedDirectory = std::filesystem::current_path();
        std::filesystem::current_path(TARSUNE_BINARIES_DIR);
        name = ProcessControl::getSharedMemoryName();
        orvek::core::logger.setLogFile((root / "Test.log").string(), std::ios::out);
    }

    void TearDown() override {
        for (auto& client : clients) {
            client.manager->terminate();
        }
        clients.clear();
        orvek::core::logger.setLogFile("", std::ios::out);
        std::filesystem::current_path(savedDirectory);
        shm_unlink(("/" + name).c_str());
        shm_unlink(("/" + name + ".lock").c_str());
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    struct Client {
        std::unique_ptr<orvek::core::Core> core;
        std::unique_ptr<ProcessControl> table;
        std::unique_ptr<ServerManager> manager;
    };

    // A client whose ServerPort setting is the given text.
    Client& addClient(const std::string& serverPort = "0") {
        Client client;
        client.core = std::make_unique<orvek::core::Core>(1, programArguments);
        client.core->getConfigManager()->set("ServerPort", serverPort);
        client.table = std::make_unique<ProcessControl>();
        client.manager = std::make_unique<ServerManager>(*client.core, *client.table);
        clients.push_back(std::move(client));
        return clients.back();
    }

    // Works from <root>/Binaries, where the server executable is the stand-in.
    void useStandIn() {
        std::filesystem::create_directories(root / "Binaries");
        std::filesystem::copy_file(std::filesystem::path(TEST_PROGRAMS_DIR) / "ServerStandIn",
                                   root / "Binaries" / "TarsuneServer");
        std::filesystem::permissions(root / "Binaries" / "TarsuneServer", std::filesystem::perms::owner_all);
        std::filesystem::current_path(root / "Binaries");
    }

    static Process* serverOf(Client& client) { return client.core->getProcessManager()->contains("Server"); }

    static unsigned short waitForPort(ServerManager& manager) {
        unsigned short port = 0;
        waitUntil([&] { return (port = manager.getPort()) != 0; });
        return port;
    }

    // The arguments the process was started with, as the system holds them
    // (for a moment after the start the system may show none yet).
    static std::vector<std::string> commandLineOf(int id) {
        std::vector<std::string> arguments;
        waitUntil([&] { return !(arguments = readCommandLine(id)).empty(); });
        return arguments;
    }

    static std::vector<std::string> readCommandLine(int id) {
        std::ifstream file("/proc/" + orvek::core::toString(id) + "/cmdline", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<std::string> arguments;
        std::string::size_type begin = 0;
        while (begin < text.size()) {
            const std::string::size_type end = text.find('\0', begin);
            arguments.push_back(text.substr(begin, end - begin));
            begin = end == std::string::npos ? text.size() : end + 1;
        }
        return arguments;
    }

    RawRecord readRecord() const { return tarsune::testing::readRecord(name); }

    std::vector<std::string> logLines() const {
        std::ifstream file(root / "Test.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            if (line.find(": Debug: ") != std::string::npos) {
                continue; // the verification's paths
            }
            const std::string::size_type end = line.find("] ");
            lines.push_back(end == std::string::npos ? line : line.substr(end + 2));
        }
        return lines;
    }

    std::string serverLog() const { return tarsune::testing::readServerLog(root / "Home"); }

    std::filesystem::path root;
    std::filesystem::path savedDirectory;
    std::string name;
    std::deque<Client> clients; // stable references
};

TEST_F(ServerManagerTest, TheGameServerStartsRegistersAcceptsAndIsEnded) {
    Client& client = addClient();
    EXPECT_EQ(client.manager->getPort(), 0);
    EXPECT_TRUE(logLines().empty()); // nothing logged without a server child

    client.manager->start(true, true);
    Process* server = serverOf(client);
    ASSERT_NE(server, nullptr);
    const int id = server->getID();
    std::vector<std::string> commandLine = commandLineOf(id);
    ASSERT_FALSE(commandLine.empty());
    EXPECT_TRUE(std::filesystem::equivalent(commandLine[0], "../Binaries/TarsuneServer")) << commandLine[0];
    commandLine.erase(commandLine.begin());
    // The single-player game takes only this client, named by its process ID.
    const std::string self = "--client=" + std::to_string(getpid());
    EXPECT_EQ(commandLine, (std::vector<std::string>{"--port=0", "--address=127.0.0.1", self, "--no-publish",
                                                     "--no-update", "--no-dedicated"}));

    const unsigned short port = waitForPort(*client.manager);
    ASSERT_NE(port, 0);
    EXPECT_EQ(readRecord().serverID, id);
    EXPECT_EQ(readRecord().serverPort, port);
    EXPECT_TRUE(connects(port));
    EXPECT_NE(serverLog().find("Listening on 127.0.0.1:" + orvek::core::toString(static_cast<unsigned int>(port))),
              std::string::npos)
        << serverLog();

    client.manager->terminate();
    EXPECT_FALSE(Process::isRunning(id));
    EXPECT_EQ(serverOf(client), nullptr);
    EXPECT_EQ(readRecord().serverID, 0);
    EXPECT_EQ(readRecord().serverPort, 0);
    EXPECT_EQ(client.manager->getPort(), 0);
}

TEST_F(ServerManagerTest, GetPortIsZeroOnceTheServerHasDied) {
    Client& client = addClient();
    client.manager->start(false, false);
    const int id = serverOf(client)->getID();
    ASSERT_NE(waitForPort(*client.manager), 0);

    EXPECT_FALSE(client.manager->hasEnded());
    ASSERT_EQ(kill(id, SIGKILL), 0); // dies without leaving the table
    ASSERT_TRUE(waitUntil([&] { return !Process::isRunning(id); }));
    EXPECT_EQ(readRecord().serverID, id);
    const std::size_t logged = logLines().size();
    EXPECT_EQ(client.manager->getPort(), 0);
    EXPECT_EQ(readRecord().serverID, 0); // the verification cleared the dead entry
    EXPECT_EQ(logLines().size(), logged);
    // Its end is told, and logged once.
    EXPECT_TRUE(client.manager->hasEnded());
    EXPECT_TRUE(client.manager->hasEnded());
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), logged + 1);
    EXPECT_EQ(lines.back(), "The game server " + orvek::core::toString(id) + " ended with exit code 1.");
}

TEST_F(ServerManagerTest, AHostedServerThatCannotListenHasEndedWithoutAPortAndSaysWhy) {
    // The setting names a port that another program holds.
    boost::asio::io_context service;
    boost::asio::ip::tcp::acceptor taken(service, {boost::asio::ip::make_address("0.0.0.0"), 0});
    const std::string held = orvek::core::toString(static_cast<unsigned int>(taken.local_endpoint().port()));
    Client& client = addClient(held);
    EXPECT_FALSE(client.manager->hasEnded()); // no server started yet
    EXPECT_FALSE(client.manager->couldNotListen());
    EXPECT_EQ(client.manager->start(false, true), ServerManager::Start::STARTED);
    ASSERT_TRUE(waitUntil([&] { return client.manager->hasEnded(); }));
    EXPECT_EQ(client.manager->getPort(), 0);
    EXPECT_TRUE(client.manager->couldNotListen());
    EXPECT_EQ(client.manager->getRequestedPort(), held);
    // A new start is a new server, which runs until it is ended.
    EXPECT_EQ(client.manager->start(false, true), ServerManager::Start::STARTED);
    EXPECT_FALSE(client.manager->hasEnded());
    EXPECT_FALSE(client.manager->couldNotListen());
    client.manager->terminate();
    EXPECT_FALSE(client.manager->hasEnded());
}

// A second client of the user with a process table of its own (another
// session's suffix) beside a game that a host serves on the ServerPort
// setting: its single-player game listens where the system lets it.
TEST_F(ServerManagerTest, ASinglePlayerServerListensBesideAHostHoldingTheServerPort) {
    boost::asio::io_context service;
    boost::asio::ip::tcp::acceptor host(service, {boost::asio::ip::make_address("0.0.0.0"), 0});
    const unsigned short held = host.local_endpoint().port();
    Client& client = addClient(orvek::core::toString(static_cast<unsigned int>(held)));
    ASSERT_EQ(client.manager->start(true, true), ServerManager::Start::STARTED);
    const unsigned short port = waitForPort(*client.manager);
    ASSERT_NE(port, 0) << serverLog();
    EXPECT_NE(port, held);
    EXPECT_TRUE(connects(port));
    EXPECT_FALSE(client.manager->hasEnded());
}

TEST_F(ServerManagerTest, StartEndsItsOwnEarlierServerAndNeverAnotherClientsGame) {
    Client& first = addClient();
    ASSERT_EQ(first.manager->start(true, true), ServerManager::Start::STARTED);
    const int earlier = serverOf(first)->getID();
    ASSERT_NE(waitForPort(*first.manager), 0);

    ASSERT_EQ(first.manager->start(true, true), ServerManager::Start::STARTED);
    EXPECT_FALSE(Process::isRunning(earlier));
    const int own = serverOf(first)->getID();
    EXPECT_NE(own, earlier);
    const unsigned short port = waitForPort(*first.manager);
    ASSERT_NE(port, 0);

    // Other clients of the same user on the one table, whose New game finds
    // the first client's game running: each waits without blocking its
    // frames (start returns at once) and is then told that another game
    // runs; it starts nothing, and the game goes on.
    Client& second = addClient();
    Client& third = addClient();
    for (Client* other : {&second, &third}) {
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_EQ(other->manager->start(true, true), ServerManager::Start::WAITING);
        EXPECT_LT(std::chrono::steady_clock::now() - asked,
                  std::chrono::milliseconds(ServerManager::OTHER_GAME_WAIT_MILLISECONDS));
        EXPECT_TRUE(waitUntil([&] { return other->manager->start(true, true) == ServerManager::Start::REFUSED; }));
        EXPECT_EQ(serverOf(*other), nullptr);
        EXPECT_EQ(other->manager->getPort(), 0);
        EXPECT_FALSE(other->manager->hasEnded());
        other->manager->terminate();
        EXPECT_TRUE(Process::isRunning(own));
        EXPECT_EQ(readRecord().serverID, own);
        EXPECT_EQ(first.manager->getPort(), port);
        EXPECT_TRUE(connects(port));
    }
    const std::vector<std::string> lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("The game server " + orvek::core::toString(own) + " of another game runs"),
              std::string::npos)
        << lines.back();

    // Once that game has ended, a client still waiting for it starts its game.
    EXPECT_EQ(second.manager->start(true, true), ServerManager::Start::WAITING);
    first.manager->terminate();
    ASSERT_EQ(second.manager->start(true, true), ServerManager::Start::STARTED);
    EXPECT_NE(waitForPort(*second.manager), 0);
}

// A client killed as its game was being made up leaves a server that no
// player can join; hung (stopped), that server cannot end by itself. The
// next New game ends it and starts its own.
TEST_F(ServerManagerTest, AServerWhoseClientIsGoneIsEndedByTheNextNewGame) {
    Client& client = addClient();
    Process::Context quiet;
    quiet.stdOut = Process::Context::STREAM_NONE;
    Process crashed(std::vector<std::string>{"/bin/sleep", "120"}, quiet);
    Process left(std::vector<std::string>{"../Binaries/TarsuneServer", "--port=0", "--address=127.0.0.1",
                                          "--client=" + std::to_string(crashed.getID()), "--no-publish",
                                          "--no-update", "--no-dedicated"},
                 Process::Context());
    const int leftID = left.getID();
    // Whatever the test's outcome, the stopped server does not stay behind.
    struct Ender {
        Process& process;
        ~Ender() { process.terminate(true); }
    } ender{left};
    ASSERT_TRUE(waitUntil([&] { return readRecord().serverID == leftID; })) << serverLog();
    ASSERT_EQ(kill(leftID, SIGSTOP), 0);
    const int crashedID = crashed.getID();
    crashed.terminate(true);

    ASSERT_EQ(client.manager->start(true, true), ServerManager::Start::STARTED);
    EXPECT_TRUE(waitUntil([&] { return !left.isRunning(); }));
    EXPECT_NE(waitForPort(*client.manager), 0);
    EXPECT_EQ(readRecord().serverID, serverOf(client)->getID());
    const std::string ended =
        "The game server " + std::to_string(leftID) + " of client " + std::to_string(crashedID) + ", which is gone, is ended.";
    const std::vector<std::string> lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(ended) != std::string::npos; }))
        << ended;
}

TEST_F(ServerManagerTest, AStaleEntryOfAServerThatNoLongerRunsIsClearedAndTheNewGameStarts) {
    Client& first = addClient();
    ASSERT_EQ(first.manager->start(true, true), ServerManager::Start::STARTED);
    const int id = serverOf(first)->getID();
    ASSERT_NE(waitForPort(*first.manager), 0);
    ASSERT_EQ(kill(id, SIGKILL), 0); // dies without leaving the table
    ASSERT_TRUE(waitUntil([&] { return !Process::isRunning(id); }));
    ASSERT_EQ(readRecord().serverID, id);

    Client& second = addClient();
    ASSERT_EQ(second.manager->start(true, true), ServerManager::Start::STARTED);
    const int started = serverOf(second)->getID();
    EXPECT_NE(waitForPort(*second.manager), 0);
    EXPECT_EQ(readRecord().serverID, started);
}

TEST_F(ServerManagerTest, GetPortIsZeroUntilTheServerRegistersAndThenComesFromTheTable) {
    useStandIn();
    Client& client = addClient("1234");
    client.manager->start(true, true);
    const int id = serverOf(client)->getID();
    // Asked every frame while it waits: nothing is logged.
    const std::size_t logged = logLines().size();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(client.manager->getPort(), 0);
        EXPECT_FALSE(client.manager->hasEnded());
    }
    EXPECT_EQ(logLines().size(), logged);
    std::ofstream("register").put('1');
    // The stand-in registers 4321, not the 1234 of the setting.
    EXPECT_EQ(waitForPort(*client.manager), 4321);
    EXPECT_EQ(logLines().size(), logged);
    client.manager->terminate();
    EXPECT_FALSE(Process::isRunning(id));
    EXPECT_EQ(readRecord().serverID, 0);
}

TEST_F(ServerManagerTest, TheCommandLineFollowsTheKindOfGame) {
    useStandIn();
    Client& client = addClient("6121");
    const std::string self = "--client=" + std::to_string(getpid());
    const std::vector<std::tuple<bool, bool, std::vector<std::string>>> cases = {
        {true, true, {"--port=0", "--address=127.0.0.1", self, "--no-publish", "--no-update", "--no-dedicated"}},
        {false, false, {"--port=6121", "--no-update", "--no-dedicated"}},
        {false, true, {"--port=6121", "--no-publish", "--no-update", "--no-dedicated"}},
        {true, false, {"--port=0", "--address=127.0.0.1", self, "--no-update", "--no-dedicated"}},
    };
    for (const auto& [loopbackOnly, unpublished, expected] : cases) {
        client.manager->start(loopbackOnly, unpublished);
        std::vector<std::string> commandLine = commandLineOf(serverOf(client)->getID());
        ASSERT_FALSE(commandLine.empty());
        EXPECT_TRUE(std::filesystem::equivalent(commandLine[0], "../Binaries/TarsuneServer"));
        commandLine.erase(commandLine.begin());
        EXPECT_EQ(commandLine, expected) << loopbackOnly << unpublished;
    }
}

TEST_F(ServerManagerTest, AnAnnouncedGameGoesToTheMasterServerOfTheSettings) {
    useStandIn();
    Client& client = addClient("6121");
    orvek::core::ConfigManager& settings = *client.core->getConfigManager();
    const std::vector<std::tuple<std::string, bool, std::vector<std::string>>> cases = {
        {"127.0.0.1:7000", false, {"--port=6121", "--master-server=127.0.0.1:7000", "--no-update", "--no-dedicated"}},
        {"127.0.0.1:7000", true, {"--port=6121", "--no-publish", "--no-update", "--no-dedicated"}},
        // A setting that names no host and port: the server's own default.
        {"127.0.0.1", false, {"--port=6121", "--no-update", "--no-dedicated"}},
        {"127.0.0.1:7000 --no-update", false, {"--port=6121", "--no-update", "--no-dedicated"}},
    };
    for (const auto& [master, unpublished, expected] : cases) {
        settings.set("MasterServer", master);
        client.manager->start(false, unpublished);
        std::vector<std::string> commandLine = commandLineOf(serverOf(client)->getID());
        ASSERT_FALSE(commandLine.empty());
        commandLine.erase(commandLine.begin());
        EXPECT_EQ(commandLine, expected) << master << unpublished;
    }
    client.manager->terminate();
}

// The state letter of /proc/<id>/stat: 'Z' for a zombie, empty once the
// process is gone (reaped).
std::string stateOf(int id) {
    std::ifstream file("/proc/" + orvek::core::toString(id) + "/stat");
    std::string text;
    std::getline(file, text);
    const std::string::size_type end = text.rfind(") ");
    return end == std::string::npos ? std::string() : text.substr(end + 2, 1);
}

TEST_F(ServerManagerTest, AServerThatEndsByItselfIsReapedAndItsExitLoggedOnce) {
    useStandIn();
    Client& client = addClient();
    client.manager->start(true, true);
    const int id = serverOf(client)->getID();
    ASSERT_EQ(kill(id, SIGKILL), 0); // as a server that refused its game ends
    ASSERT_TRUE(waitUntil([&] { return stateOf(id) == "Z"; }));
    EXPECT_TRUE(waitUntil([&] {
        client.manager->reap();
        return stateOf(id).empty();
    }));
    client.manager->reap();
    const std::string ended = "The game server " + orvek::core::toString(id) + " ended with exit code 1.";
    int count = 0;
    for (const std::string& line : logLines()) {
        count += line == ended ? 1 : 0;
    }
    EXPECT_EQ(count, 1);
}

// A server whose log file cannot be written (a full disk: its log is
// /dev/full, where every write fails) says so on its standard error once,
// goes on, and notes it in the table; its client is told once.
TEST_F(ServerManagerTest, AServerThatCannotWriteItsLogSaysSoOnceAndItsClientIsTold) {
    const std::filesystem::path logs = root / "Home/.local/share/Orvek Studios/Tarsune/Logs";
    std::filesystem::create_directories(logs);
    std::filesystem::create_symlink("/dev/full", logs / "TarsuneServer.log");
    Client& client = addClient();
    // The server's standard error, which it shares with this process, goes
    // to a file while it starts.
    const std::string errors = (root / "server.err").string();
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    const int saved = dup(STDERR_FILENO);
    dup2(file, STDERR_FILENO);
    client.manager->start(true, true);
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(file);
    const unsigned short port = waitForPort(*client.manager);
    ASSERT_NE(port, 0);
    EXPECT_TRUE(connects(port));
    EXPECT_TRUE(waitUntil([&] { return client.manager->takeLogFailure(); }));
    EXPECT_NE(readRecord().serverNotices & ProcessControl::SERVER_NOTICE_LOG_FAILED, 0);
    // Told once: asked again past the next asks of the table, it says
    // nothing more.
    const auto later = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(2 * ServerManager::LOG_FAILURE_ASK_MILLISECONDS);
    bool again = false;
    while (!again && std::chrono::steady_clock::now() < later) {
        again = client.manager->takeLogFailure();
        std::this_thread::yield();
    }
    EXPECT_FALSE(again);
    const int id = serverOf(client)->getID();
    const std::vector<std::string> lines = logLines();
    int warned = 0;
    for (const std::string& line : lines) {
        warned += line.ends_with("Warning: The game server " + orvek::core::toString(id) +
                                 " cannot write its log file.")
                      ? 1
                      : 0;
    }
    EXPECT_EQ(warned, 1);
    client.manager->terminate();
    EXPECT_EQ(readRecord().serverNotices, 0);
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    const std::string said = text.str();
    const std::string notice = std::string(orvek::core::Logger::LOG_FILE_FAILED) + ": \"";
    const std::size_t first = said.find(notice);
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(notice, first + 1), std::string::npos) << said;
    EXPECT_NE(said.find("TarsuneServer.log\" (No space left on device)"), std::string::npos) << said;
}

TEST_F(ServerManagerTest, TerminateWithoutAnyServerDoesNothing) {
    Client& client = addClient();
    client.manager->terminate();
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(client.manager->getPort(), 0);
}

} // namespace
