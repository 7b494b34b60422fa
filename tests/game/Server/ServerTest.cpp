#include "game/Server/Server.h"

#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Process.h"
#include "tests/engine/Network/FreePort.h"
#include "game/Core/LocalServer.h"
#include "game/Core/ProcessControl.h"
#include "game/Server/Settings.h"
#include "game/World/City.h"
#include "game/World/Operation.h"
#include "game/World/OperationType.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "tests/game/Core/ProcessTableTesting.h"
#include "tests/game/Server/ServerTesting.h"
#include "tests/support/Exceptions.h"

using orvek::core::Process;
using tarsune::core::ProcessControl;
using tarsune::server::Server;
using tarsune::testing::connects;
using tarsune::testing::waitUntil;

namespace {

TEST(ServerOptionsTest, PortsAreDecimalNumbersUpTo65535) {
    const std::vector<std::pair<std::string, unsigned short>> valid = {
        {"", 0}, {"0", 0}, {"6120", 6120}, {"00080", 80}, {"65535", 65535}};
    for (const auto& [text, port] : valid) {
        EXPECT_EQ(Server::parsePort(text), port) << text;
    }
    for (const std::string text : {"65536", "99999", "123456", "-1", "+5", "12a", " 80", "0x10"}) {
        EXPECT_EQ(testsupport::thrownMessage([&] { Server::parsePort(text); }), "Invalid port \"" + text + "\".") << text;
    }
}

TEST(ServerOptionsTest, AddressesAreIPAddresses) {
    EXPECT_EQ(Server::parseAddress("127.0.0.1").to_string(), "127.0.0.1");
    EXPECT_EQ(Server::parseAddress("::1").to_string(), "::1");
    for (const std::string text : {"", "localhost", "127.0.0.256", "1.2.3"}) {
        EXPECT_EQ(testsupport::thrownMessage([&] { Server::parseAddress(text); }), "Invalid address \"" + text + "\".") << text;
    }
}

// Runs Binaries/TarsuneServer with a table of its own and a fresh HOME.
class ServerProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ServerProgramTestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        tarsune::testing::useOwnProcessTable();
        setenv("HOME", root.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        savedDirectory = std::filesystem::current_path();
        std::filesystem::current_path(TARSUNE_BINARIES_DIR);
        name = ProcessControl::getSharedMemoryName();
        table = std::make_unique<ProcessControl>();
    }

    void TearDown() override {
        for (auto& server : servers) {
            server->terminate(true);
        }
        servers.clear();
        table.reset();
        std::filesystem::current_path(savedDirectory);
        shm_unlink(("/" + name).c_str());
        shm_unlink(("/" + name + ".lock").c_str());
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    Process& startServer(const std::vector<std::string>& arguments) {
        std::vector<std::string> line = {"../Binaries/TarsuneServer"};
        line.insert(line.end(), arguments.begin(), arguments.end());
        servers.push_back(std::make_unique<Process>(line, Process::Context()));
        return *servers.back();
    }

    // Waits a generous while for the process to end; false when it still runs.
    static bool ends(Process& process) {
        return waitUntil([&] { return !process.isRunning(); });
    }

    unsigned short waitForRegistration(int id) {
        unsigned short port = 0;
        waitUntil([&] { return (port = table->getServerPort(id)) != 0; });
        return port;
    }

    std::string log() const { return tarsune::testing::readServerLog(root); }

    struct Run {
        int status;
        std::string out;
        std::string err;
    };

    // Runs the server to its end with its output captured; one that is still
    // running after a generous while is killed and reported with status -1.
    Run runServer(const std::vector<std::string>& arguments) {
        std::vector<std::string> line = {"../Binaries/TarsuneServer"};
        line.insert(line.end(), arguments.begin(), arguments.end());
        Process::Context context;
        context.stdOut = Process::Context::STREAM_PIPE;
        context.stdErr = Process::Context::STREAM_PIPE;
        Process server(line, context);
        const bool ended = ends(server);
        if (!ended) {
            server.terminate(true);
        }
        Run run{ended ? server.getExitStatus() : -1, "", ""};
        std::stringstream out;
        out << server.getStdOut().rdbuf();
        run.out = out.str();
        std::stringstream err;
        err << server.getStdErr().rdbuf();
        run.err = err.str();
        return run;
    }

    std::filesystem::path root;
    std::filesystem::path savedDirectory;
    std::string name;
    std::unique_ptr<ProcessControl> table;
    std::vector<std::unique_ptr<Process>> servers;
};

TEST_F(ServerProgramTest, ListensOnEveryAddressRegistersAndLeavesOnTheSignals) {
    for (const int signal : {SIGTERM, SIGINT}) {
        Process& server = startServer({"--port=0", "--no-update", "--no-dedicated"});
        const int id = server.getID();
        const unsigned short port = waitForRegistration(id);
        ASSERT_NE(port, 0);
        EXPECT_NE(log().find("Listening on 0.0.0.0:" + orvek::core::toString(static_cast<unsigned int>(port)) + "."),
                  std::string::npos)
            << log();
        {
            // Held open until the server has taken it: the server reads the
            // peer's address from the open connection.
            boost::asio::io_context service;
            boost::asio::ip::tcp::socket socket(service);
            boost::system::error_code error;
            socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
            EXPECT_FALSE(error) << error.message();
            EXPECT_TRUE(waitUntil([&] { return log().find("Connection from 127.0.0.1:") != std::string::npos; }))
                << log();
        }
        // A connection that never joined does not end a non-dedicated server.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(server.isRunning());

        ASSERT_EQ(kill(id, signal), 0);
        ASSERT_TRUE(ends(server)) << signal;
        EXPECT_EQ(server.getExitStatus(), 0) << signal;
        EXPECT_TRUE(table->getServers().empty());
        EXPECT_TRUE(table->hasServer(0));
        EXPECT_NE(log().find("Quit."), std::string::npos);
    }
}

// A host's server asked to end (SIGTERM, as the client's "End it" and its
// own end of the game ask it) tells its players that the host ended the
// game before their connections close: they learn it was not lost.
TEST_F(ServerProgramTest, AServerAskedToEndTellsItsPlayersThatTheHostEndedTheGame) {
    Process& server = startServer({"--port=0", "--address=127.0.0.1", "--no-publish", "--no-update", "--no-dedicated"});
    const unsigned short port = waitForRegistration(server.getID());
    ASSERT_NE(port, 0);
    tarsune::testing::TestClient guest;
    ASSERT_TRUE(guest.join(port, "Bob"));
    EXPECT_TRUE(Process::end(server.getID(), 60000)) << "it ended as asked";
    const std::optional<orvek::network::NetworkMessage> notice =
        guest.waitFor(tarsune::core::Command::SERVER_INFO);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(tarsune::testing::texts(*notice).at(0), "HostEndedGame");
    EXPECT_TRUE(guest.waitForDisconnection());
    ASSERT_TRUE(ends(server));
    EXPECT_EQ(server.getExitStatus(), 0);
}

// A server limited to some processors (taskset, a container) sizes its
// pools by those: each pool has a worker fewer than the mask has
// processors, so that its threads grow by one per pool and processor,
// whatever the machine has.
TEST_F(ServerProgramTest, ThePoolsFollowTheProcessorsOfTheAffinityMask) {
    cpu_set_t own;
    CPU_ZERO(&own);
    ASSERT_EQ(sched_getaffinity(0, sizeof(own), &own), 0);
    std::vector<int> allowed;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
        if (CPU_ISSET(processor, &own)) {
            allowed.push_back(processor);
        }
    }
    const std::size_t most = std::min<std::size_t>(allowed.size(), 4);
    // The threads of an idle server started under a mask of the first
    // processors, and what it logged.
    const auto threadsOn = [&](std::size_t processors) {
        Process* server = nullptr;
        // Started from a thread of its own, whose mask the child inherits.
        std::thread([&] {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (std::size_t i = 0; i < processors; ++i) {
                CPU_SET(allowed[i], &set);
            }
            ASSERT_EQ(sched_setaffinity(0, sizeof(set), &set), 0);
            server = &startServer({"--port=0", "--no-publish", "--no-update", "--no-dedicated"});
        }).join();
        EXPECT_NE(server, nullptr);
        if (server == nullptr) {
            return std::size_t{0};
        }
        // Registered: the world and its pools are made.
        EXPECT_NE(waitForRegistration(server->getID()), 0);
        std::size_t threads = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator("/proc/" + std::to_string(server->getID()) + "/task")) {
            ++threads;
        }
        server->terminate(true);
        servers.clear();
        return threads;
    };
    const std::size_t one = threadsOn(1);
    if (most < 2) {
        GTEST_SKIP() << "one processor: no mask to compare with";
    }
    const std::size_t two = threadsOn(2);
    const std::size_t four = threadsOn(most);
    // A pool or more sizes itself by the mask, each by one worker per processor.
    EXPECT_GT(two, one);
    EXPECT_EQ(four - one, (two - one) * (most - 1)) << one << " " << two << " " << four;
}

TEST_F(ServerProgramTest, ListensOnTheGivenPortAndAddress) {
    // A free port: one the system hands out and takes back at once.
    unsigned short free = 0;
    {
        boost::asio::io_context service;
        boost::asio::ip::tcp::acceptor probe(service, {boost::asio::ip::make_address("127.0.0.1"), 0});
        free = probe.local_endpoint().port();
    }
    Process& server = startServer({"--port=" + orvek::core::toString(static_cast<unsigned int>(free)),
                                   "--address=127.0.0.1", "--no-publish", "--no-update", "--no-dedicated"});
    EXPECT_EQ(waitForRegistration(server.getID()), free);
    EXPECT_NE(log().find("Listening on 127.0.0.1:" + orvek::core::toString(static_cast<unsigned int>(free)) + "."),
              std::string::npos);
    EXPECT_TRUE(connects(free));
}

// The server's log holds debug lines (a connection's arrival and the
// clean-up after it) only when it runs with "--debug".
TEST_F(ServerProgramTest, DebugLinesAreLoggedOnlyWithTheOption) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "--debug" : "no --debug");
        std::vector<std::string> arguments = {"--port=0", "--address=127.0.0.1", "--no-publish", "--no-update",
                                              "--no-dedicated"};
        if (debug) {
            arguments.push_back("--debug");
        }
        Process& server = startServer(arguments);
        const unsigned short port = waitForRegistration(server.getID());
        ASSERT_NE(port, 0) << log();
        {
            boost::asio::io_context service;
            boost::asio::ip::tcp::socket socket(service);
            socket.connect({boost::asio::ip::make_address("127.0.0.1"), port});
            ASSERT_TRUE(waitUntil([&] { return log().find("Connection from ") != std::string::npos; })) << log();
        }
        // The session's own line about the connection's end comes after the
        // communicator's.
        ASSERT_TRUE(waitUntil([&] { return log().find("Connection 0 closed.") != std::string::npos; })) << log();
        kill(server.getID(), SIGTERM);
        ASSERT_TRUE(ends(server));
        const std::string written = log();
        EXPECT_EQ(written.find(": Debug: ") != std::string::npos, debug) << written;
        if (debug) {
            EXPECT_NE(written.find(": Debug: CONNECTED"), std::string::npos) << written;
        }
    }
}

TEST_F(ServerProgramTest, HelpListsTheOptionsAndStartsNothing) {
    const Run run = runServer({"--port=0", "--help"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const char* option : {"Options:", "--address=ADDRESS", "--client=PID", "--debug", "--development", "--help",
                               "--no-dedicated", "--no-publish", "--no-update", "--port=PORT"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option << "\n" << run.out;
    }
    EXPECT_NE(run.out.find("List these options and quit."), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("Unknown option"), std::string::npos) << run.err;
    EXPECT_EQ(log().find("Listening on"), std::string::npos) << log();
    EXPECT_EQ(log().find("Registered game server"), std::string::npos) << log();
    EXPECT_TRUE(table->getServers().empty());
}

// Why the server could not start is an error, on standard error, not an info line.
TEST_F(ServerProgramTest, TheReasonForNotStartingIsLoggedAsAnError) {
    const Run run = runServer({"--port=70000"});
    ASSERT_EQ(run.status, 1) << run.out << run.err;
    const std::string reason = "Invalid port \"70000\".";
    EXPECT_NE(run.err.find("): int tarsune::server::Server::main(int, char**): Error: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find(reason), std::string::npos) << run.out;
    EXPECT_NE(log().find("Error: Server.cpp:"), std::string::npos) << log();
}

// A port another program listens on: the server says so and ends without
// entering the table, with the exit code that tells its client why.
TEST_F(ServerProgramTest, APortThatCannotBeListenedOnEndsItWithTheListenExitCode) {
    boost::asio::io_context service;
    boost::asio::ip::tcp::acceptor taken(service, {boost::asio::ip::make_address("127.0.0.1"), 0});
    const unsigned int port = taken.local_endpoint().port();
    const Run run = runServer({"--port=" + orvek::core::toString(port), "--address=127.0.0.1", "--no-publish"});
    EXPECT_EQ(run.status, tarsune::core::LocalServer::CANNOT_LISTEN_EXIT_CODE) << run.out << run.err;
    EXPECT_NE(run.err.find("Could not listen on 127.0.0.1:" + orvek::core::toString(port) + "."), std::string::npos)
        << run.err;
    EXPECT_TRUE(table->getServers().empty());
}

TEST_F(ServerProgramTest, BadArgumentsAndATakenSlotEndItWithStatusOne) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--port=70000"}, std::vector<std::string>{"--port=0", "--address=nowhere"}}) {
        Process& server = startServer(arguments);
        ASSERT_TRUE(ends(server)) << arguments.back();
        EXPECT_EQ(server.getExitStatus(), 1) << arguments.back();
        EXPECT_TRUE(table->getServers().empty());
    }
    EXPECT_NE(log().find("Invalid address \"nowhere\"."), std::string::npos) << log();
    for (const char* client : {"--client=me", "--client=0"}) {
        Process& refused = startServer({"--port=0", client});
        ASSERT_TRUE(ends(refused)) << client;
        EXPECT_EQ(refused.getExitStatus(), 1) << client;
        EXPECT_NE(log().find("Invalid client process"), std::string::npos) << client << "\n" << log();
        EXPECT_TRUE(table->getServers().empty());
    }

    Process& first = startServer({"--port=0"});
    ASSERT_NE(waitForRegistration(first.getID()), 0);
    Process& second = startServer({"--port=0"});
    ASSERT_TRUE(ends(second));
    EXPECT_EQ(second.getExitStatus(), 1);
    // The second one wrote a log of its own; the first one's stays whole.
    std::ifstream secondFile(root / ".local/share/Orvek Studios/Tarsune/Logs/TarsuneServer.2.log");
    std::stringstream secondLog;
    secondLog << secondFile.rdbuf();
    EXPECT_NE(secondLog.str().find("Another game server is registered in the process table."), std::string::npos)
        << secondLog.str();
    EXPECT_NE(log().find("Listening on"), std::string::npos) << log();
    EXPECT_EQ(log().find("Another game server"), std::string::npos) << log();
    EXPECT_EQ(table->getServers(), std::vector<int>{first.getID()});
}

// The server's own settings file in the per-user data folder of the HOME given.
std::filesystem::path settingsFile(const std::filesystem::path& home) {
    return home / ".local/share/Orvek Studios/Tarsune/Config/TarsuneServer.xml";
}

void writeSettings(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path);
    file << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n";
    for (const auto& [key, value] : entries) {
        file << "\t<entry name=\"" << key << "\" value=\"" << value << "\"/>\n";
    }
    file << "</config>\n";
}

using networktest::freePort;

// The keys the server takes from its settings file, each with the game
// core's pattern and default: what fails its pattern, or cannot be used,
// takes the default, and so does everything of a file that cannot be read.
TEST_F(ServerProgramTest, TheSettingsFileGivesTheSharedKeysElseTheirDefaults) {
    struct Case {
        const char* what;
        std::string contents;
        std::string gameName;
        unsigned short port;
        std::string language;
    };
    const auto file = [](const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string text = "<config>";
        for (const auto& [key, value] : entries) {
            text += "<entry name=\"" + key + "\" value=\"" + value + "\"/>";
        }
        return text + "</config>";
    };
    const std::vector<Case> cases = {
        {"no file", "", "Tarsune", 0, "English"},
        {"every key",
         file({{"GameName", "Night Owls 2"}, {"ServerPort", "7123"}, {"WrittenLanguage", "German"},
               {"SpokenLanguage", "German"}, {"ServerPassword", "secret"}}),
         "Night Owls 2", 7123, "German"},
        {"values that fail their patterns",
         file({{"GameName", " Leading blank"}, {"ServerPort", "123456"}, {"WrittenLanguage", "../../etc"}}), "Tarsune",
         0, "English"},
        {"a port past 65535", file({{"ServerPort", "70000"}}), "Tarsune", 0, "English"},
        {"an empty port", file({{"ServerPort", ""}, {"GameName", std::string(32, 'a')}}), std::string(32, 'a'), 0,
         "English"},
        {"a key no table declares beside a good one", file({{"Unknown", "1"}, {"ServerPort", "1"}}), "Tarsune", 1,
         "English"},
        {"a file that is no XML", "<config><entry name=", "Tarsune", 0, "English"},
    };
    const std::filesystem::path path = root / "TarsuneServer.xml";
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        if (!c.contents.empty()) {
            std::ofstream(path) << c.contents;
        }
        tarsune::server::Settings settings;
        settings.read(path.string());
        EXPECT_EQ(settings.getGameName(), c.gameName) << c.what;
        EXPECT_EQ(settings.getPort(), c.port) << c.what;
        EXPECT_EQ(settings.getWrittenLanguage(), c.language) << c.what;
    }
    // A second read starts afresh.
    tarsune::server::Settings settings;
    std::ofstream(path) << file({{"ServerPort", "7123"}});
    settings.read(path.string());
    std::ofstream(path) << file({{"GameName", "Other"}});
    settings.read(path.string());
    EXPECT_EQ(settings.getPort(), 0);
    EXPECT_EQ(settings.getGameName(), "Other");
}

// Without "--port" the server listens on the port of its settings; the
// option, when given, wins over the setting.
TEST_F(ServerProgramTest, TheSettingsPortIsUsedUnlessThePortOptionIsGiven) {
    const unsigned short free = freePort();
    writeSettings(settingsFile(root), {{"ServerPort", orvek::core::toString(static_cast<unsigned int>(free))}});
    Process& server = startServer({"--address=127.0.0.1", "--no-publish", "--no-update", "--no-dedicated"});
    EXPECT_EQ(waitForRegistration(server.getID()), free) << log();
    EXPECT_TRUE(connects(free));
    kill(server.getID(), SIGTERM);
    ASSERT_TRUE(ends(server));

    // A setting naming a port another program holds does not matter with the option.
    boost::asio::io_context service;
    boost::asio::ip::tcp::acceptor taken(service, {boost::asio::ip::make_address("127.0.0.1"), 0});
    const unsigned int held = taken.local_endpoint().port();
    writeSettings(settingsFile(root), {{"ServerPort", orvek::core::toString(held)}});
    const Run refused = runServer({"--address=127.0.0.1", "--no-publish", "--no-update"});
    EXPECT_EQ(refused.status, tarsune::core::LocalServer::CANNOT_LISTEN_EXIT_CODE) << refused.err;
    EXPECT_NE(refused.err.find("Could not listen on 127.0.0.1:" + orvek::core::toString(held) + "."), std::string::npos)
        << refused.err;
    Process& chosen = startServer({"--port=0", "--address=127.0.0.1", "--no-publish", "--no-update", "--no-dedicated"});
    const unsigned short port = waitForRegistration(chosen.getID());
    EXPECT_NE(port, 0);
    EXPECT_NE(port, held);
}

class ServerLanguageTest : public tarsune::testing::ServerFixture {};

// The names of new cities come from the texts of the server's language:
// German names for a faction whose German list shares no name with the
// English one.
TEST_F(ServerLanguageTest, NewCitiesAreNamedInTheLanguageOfTheServersSettings) {
    using tarsune::core::Command;
    writeSettings(settingsFile(root), {{"WrittenLanguage", "German"}});
    ASSERT_NE(startServer(), 0) << log();
    tarsune::testing::TestClient* client = join("Ana", true);
    ASSERT_NE(client, nullptr) << log();
    client->send(Command::WORLD, tarsune::testing::makeSavedGame({true, false}, 0, 77, 0, {"Verdant"}).contents);
    ASSERT_TRUE(client->waitFor(Command::WORLD_COMPLETE).has_value()) << log();
    tarsune::world::World& mirror = client->getMirror()->getWorld();
    tarsune::world::Player& ana = mirror.getPlayerManager().get(0);
    ASSERT_EQ(ana.getFactionName(), "Verdant");

    const auto order = [](unsigned int id, const std::string& name, unsigned int target) {
        orvek::core::Packet payload;
        payload << static_cast<unsigned short>(id) << name << static_cast<unsigned short>(target);
        return payload;
    };
    tarsune::world::Operation* pod = nullptr;
    for (tarsune::world::Operation* operation : ana.getOperations()) {
        if (operation->getType().getCategoryName() == "ColonyPod") {
            pod = operation;
        }
    }
    ASSERT_NE(pod, nullptr);
    client->send(Command::OPERATION_ORDER, order(pod->getID(), "Deploy", ana.getStartTerritory()->getID()));
    tarsune::world::Unit* settler = nullptr;
    ASSERT_TRUE(client->waitUntilTrue(
        [&] {
            for (tarsune::world::Unit* unit : ana.getUnits()) {
                if (unit->getType()->getName() == "Settler") {
                    settler = unit;
                }
            }
            return settler != nullptr;
        },
        tarsune::testing::ANSWER_TIMEOUT))
        << log();
    client->send(Command::ORDER, order(settler->getID(), "BuildCity", settler->getTerritory()->getID()));
    ASSERT_TRUE(client->waitUntilTrue([&] { return !ana.getCities().empty(); }, tarsune::testing::ANSWER_TIMEOUT))
        << log();

    std::set<std::string> german;
    std::set<std::string> english;
    for (const auto& [language, names] :
         {std::pair<std::string, std::set<std::string>*>{"German", &german}, {"English", &english}}) {
        orvek::core::LanguageManager texts("language");
        texts.setFromDirectory("../Data/Core/Languages/" + language + "/");
        const unsigned int count = orvek::core::toUnsignedInt(texts.get("Cities/VerdantCount"));
        for (unsigned int i = 0; i < count; ++i) {
            names->insert(texts.get("Cities/Verdant" + orvek::core::toString(i)));
        }
    }
    const std::string& name = ana.getCities().front()->getName();
    EXPECT_EQ(german.count(name), 1u) << name;
    EXPECT_EQ(english.count(name), 0u) << name;
    EXPECT_TRUE(client->mirrorErrors.empty()) << client->mirrorErrors.front();
}

// A language the data set has no texts for leaves the server's texts English.
TEST(ServerDataTest, AChosenLanguageIsReadFirstAndEnglishFillsItsGaps) {
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(TARSUNE_BINARIES_DIR);
    struct Case {
        std::string language;
        std::string concordCity;
        // A second faction's list (the German texts have every English one,
        // so the English fill of a gap shows only in the client's tests).
        std::string bastionCity;
    };
    orvek::core::LanguageManager english("language");
    english.setFromDirectory("../Data/Core/Languages/English/");
    orvek::core::LanguageManager german("language");
    german.setFromDirectory("../Data/Core/Languages/German/");
    const std::vector<Case> cases = {
        {"German", german.get("Cities/Concord0"), german.get("Cities/Bastion0")},
        {"Klingon", english.get("Cities/Concord0"), english.get("Cities/Bastion0")},
        {"../English", english.get("Cities/Concord0"), english.get("Cities/Bastion0")},
    };
    for (const Case& c : cases) {
        orvek::core::LanguageManager language("language");
        tarsune::world::World world(language, true, 1);
        tarsune::server::Data data(language, world);
        data.setLanguage(c.language);
        data.load(tarsune::core::Data::DIRECTORY);
        EXPECT_EQ(language.get("Cities/Concord0"), c.concordCity) << c.language;
        EXPECT_EQ(language.get("Cities/Bastion0"), c.bastionCity) << c.language;
    }
    std::filesystem::current_path(saved);
}

} // namespace
