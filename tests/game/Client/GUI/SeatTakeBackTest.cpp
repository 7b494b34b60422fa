// A player whose client crashed in a running multiplayer game takes the seat
// back with the client started again: the client that is killed (SIGKILL) is
// this test program run once more as the real client GUI, in the same home
// and process table as the test; the other player is a protocol peer, and
// the game server is the real one. The host returns through the main menu's
// word about the game it hosts, the guest through Connect directly, which
// opens with the game it last joined.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Process.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextBox.h"
#include "engine/Network/ReservedCommand.h"
#include "game/Client/Core/SeatSecrets.h"
#include "game/Client/GUI/ConfirmationPanel.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Menu/DirectConnectPanel.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Core/Command.h"
#include "game/Core/Logs.h"
#include "game/Core/ProcessControl.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Server/ServerTesting.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using clientguitesting::Shell;
using tarsune::core::Command;
using tarsune::testing::TestClient;

// The role of this program when the test runs it as the client it kills.
const char* const ROLE_VARIABLE = "TARSUNE_SEAT_TEST_ROLE";
const char* const PORT_VARIABLE = "TARSUNE_SEAT_TEST_PORT";
const char* const MARK_VARIABLE = "TARSUNE_SEAT_TEST_MARK";

void press(orvek::gui::Button* button) { button->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr); }

void mark(const std::string& text) {
    const char* path = std::getenv(MARK_VARIABLE);
    if (path != nullptr) {
        const std::string temporary = std::string(path) + ".new";
        std::ofstream(temporary) << text << "\n";
        fs::rename(temporary, path);
    }
}

// Whether the shell plays the running game: the world screen reads the
// server and shows a world with the player it controls.
bool inGame(Shell& shell) {
    tarsune::client::gui::world::WorldScreen* screen = shell.gui->getWorldScreen();
    return screen != nullptr && shell.gui->getCommunicator() == screen && screen->isVisible() &&
           shell.world->hasController();
}

// The killed client: joins or hosts, gets ready, and once its game runs says
// so in the mark file; then plays on until it is killed.
void playUntilKilled(const std::string& role) {
    Shell shell("English", {}, false, false, true, false);
    shell.create();
    tarsune::client::gui::menu::MenuHUD& hud = *shell.gui->getMenuScreen()->getHUD();
    tarsune::client::gui::StatusPane& pane = *shell.gui->getStatusPane();
    hud.getMenuPanel()->setMultiplayer(true);
    if (role == "host") {
        pane.setPlayerName("Ada");
        pane.setReturnPanel(hud.getMenuPanel());
        hud.getMenuPanel()->setVisible(false, true);
        pane.initGame(false, true);
    } else {
        tarsune::client::gui::menu::DirectConnectPanel& direct = *hud.getDirectConnectPanel();
        hud.getMenuPanel()->setVisible(false, true);
        direct.setVisible(true, true);
        direct.getHostBox()->setCaption(orvek::video::Text::fromPlainText("127.0.0.1"));
        direct.getPortBox()->setCaption(orvek::video::Text::fromPlainText(std::getenv(PORT_VARIABLE)));
        direct.getPlayerNameBox()->setCaption(orvek::video::Text::fromPlainText("Bob"));
        press(direct.getConnectButton());
    }
    tarsune::client::gui::menu::GameLobbyPanel& lobby = *hud.getGameLobbyPanel();
    if (!shell.runUntil([&] { return shell.gui->getCommunicator() == &lobby && shell.world->hasController(); },
                        std::chrono::seconds(120))) {
        mark("failed: no seat in the lobby");
        return;
    }
    tarsune::client::gui::ServerCommand::send(*shell.gui, Command::READY, orvek::core::Packet());
    if (!shell.runUntil([&] { return inGame(shell); }, std::chrono::seconds(180))) {
        mark("failed: the game did not start");
        return;
    }
    mark("playing " + std::to_string(shell.world->getControllerID()));
    shell.runUntil([] { return false; }, std::chrono::minutes(5));
}

// A path between the client and the game server that can freeze, as a lost
// network path or a frozen machine does: it forwards each connection it
// takes to the server, frame by frame, until freeze() stops it for the
// connections it holds. A frozen path stays open both ways; towards the
// server it answers the TCP layer's pings as a live peer does, so the server
// keeps it for as long as the test runs and never takes it as lost by its
// own deadline; all else either side sends goes nowhere. A connection taken
// after that is forwarded afresh.
class Forwarder {
public:
    explicit Forwarder(unsigned short serverPort)
        : serverPort(serverPort), acceptor(service, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        acceptor.non_blocking(true);
        taker = std::thread([this] { take(); });
    }
    ~Forwarder() {
        stopping = true;
        taker.join();
        for (std::unique_ptr<Path>& path : paths) {
            path->frozen = true;
            boost::system::error_code ignored;
            path->client.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
            path->server.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
            for (std::thread& relay : path->relays) {
                relay.join();
            }
        }
    }
    Forwarder(const Forwarder&) = delete;
    Forwarder& operator=(const Forwarder&) = delete;

    unsigned short getPort() const { return acceptor.local_endpoint().port(); }

    // The paths taken so far carry nothing more but the answers to the
    // server's pings; how many there are.
    std::size_t freeze() {
        std::lock_guard<std::mutex> lock(mutex);
        for (std::unique_ptr<Path>& path : paths) {
            path->frozen = true;
        }
        return paths.size();
    }

    // The pings of the server the frozen path answered.
    unsigned int getAnsweredPings(std::size_t path) const { return find(path).answered; }
    // Whether the server ended the path's connection.
    bool isClosedByServer(std::size_t path) const { return find(path).closedByServer; }

private:
    struct Path {
        explicit Path(boost::asio::io_context& service) : client(service), server(service) {}
        boost::asio::ip::tcp::socket client;
        boost::asio::ip::tcp::socket server;
        std::atomic<bool> frozen{false};
        // Whole frames only go to the server, the client's and the answers
        // to its pings one at a time.
        std::mutex toServer;
        std::atomic<unsigned int> answered{0};
        std::atomic<bool> closedByServer{false};
        std::vector<std::thread> relays;
    };

    const Path& find(std::size_t index) const {
        std::lock_guard<std::mutex> lock(mutex);
        return *paths.at(index);
    }

    // The whole frames at the front of the bytes (a 32-bit little-endian
    // size, then as many bytes: the 16-bit command and the payload), each
    // handed to the sink with its command; they leave the bytes.
    template <typename Sink> static void takeFrames(std::string& bytes, Sink&& sink) {
        std::size_t at = 0;
        while (bytes.size() - at >= 6) {
            const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
            const std::uint32_t size = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
            if (bytes.size() - at - 4 < size) {
                break;
            }
            const auto command = static_cast<unsigned short>(byte(4) | byte(5) << 8);
            sink(command, std::string_view(bytes).substr(at, 4 + std::size_t(size)));
            at += 4 + std::size_t(size);
        }
        bytes.erase(0, at);
    }

    // The client's frames to the server until the path freezes; a frame cut
    // by the freeze goes nowhere.
    static void fromClient(Path& path) {
        std::string bytes;
        char buffer[16384];
        for (;;) {
            boost::system::error_code error;
            const std::size_t got = path.client.read_some(boost::asio::buffer(buffer), error);
            if (error || path.frozen) {
                return;
            }
            bytes.append(buffer, got);
            takeFrames(bytes, [&](unsigned short, std::string_view frame) {
                std::lock_guard<std::mutex> lock(path.toServer);
                if (!path.frozen) {
                    boost::asio::write(path.server, boost::asio::buffer(frame.data(), frame.size()), error);
                }
            });
        }
    }

    // The server's frames to the client; once frozen, they go nowhere and
    // each ping is answered here.
    static void fromServer(Path& path) {
        std::string bytes;
        char buffer[16384];
        for (;;) {
            boost::system::error_code error;
            const std::size_t got = path.server.read_some(boost::asio::buffer(buffer), error);
            if (error) {
                path.closedByServer = true;
                return;
            }
            bytes.append(buffer, got);
            takeFrames(bytes, [&](unsigned short command, std::string_view frame) {
                boost::system::error_code ignored;
                if (!path.frozen) {
                    boost::asio::write(path.client, boost::asio::buffer(frame.data(), frame.size()), ignored);
                } else if (command == orvek::network::ReservedCommand::PING) {
                    const char pong[6] = {2, 0, 0, 0, orvek::network::ReservedCommand::PONG, 0};
                    std::lock_guard<std::mutex> lock(path.toServer);
                    boost::asio::write(path.server, boost::asio::buffer(pong, sizeof pong), ignored);
                    ++path.answered;
                }
            });
        }
    }

    void take() {
        while (!stopping) {
            auto path = std::make_unique<Path>(service);
            boost::system::error_code error;
            acceptor.accept(path->client, error);
            if (error) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            path->client.non_blocking(false);
            path->server.connect({boost::asio::ip::make_address("127.0.0.1"), serverPort}, error);
            if (error) {
                continue;
            }
            Path& taken = *path;
            taken.relays.emplace_back([&taken] { fromClient(taken); });
            taken.relays.emplace_back([&taken] { fromServer(taken); });
            std::lock_guard<std::mutex> lock(mutex);
            paths.push_back(std::move(path));
        }
    }

    unsigned short serverPort;
    boost::asio::io_context service;
    boost::asio::ip::tcp::acceptor acceptor;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<std::unique_ptr<Path>> paths;
    std::thread taker;
};

class SeatTakeBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* role = std::getenv(ROLE_VARIABLE);
        if (role != nullptr) {
            playUntilKilled(role);
            child = true;
            return;
        }
        home = std::make_unique<testsupport::TemporaryHome>("SeatTakeBack");
        tarsune::testing::useOwnProcessTable("Seat");
        markPath = fs::path(home->string()) / "mark";
        savedDirectory = fs::current_path();
        fs::current_path(TARSUNE_BINARIES_DIR);
    }

    void TearDown() override {
        if (killed != nullptr && killed->isRunning()) {
            ::kill(killed->getID(), SIGKILL);
            killed->wait();
        }
        for (const int id : servers) {
            if (orvek::core::Process::isRunning(id)) {
                ::kill(id, SIGKILL);
            }
        }
        if (!savedDirectory.empty()) {
            fs::current_path(savedDirectory);
        }
    }

    // A game server of the case on the port, a dedicated one or one hosted
    // for no client of its own, once the process table lists it there; null
    // when it is not listed in time (it is ended with the case all the same).
    std::unique_ptr<orvek::core::Process> startServer(unsigned short port, bool dedicated) {
        std::vector<std::string> arguments = {std::string(TARSUNE_BINARIES_DIR) + "/TarsuneServer",
                                              "--port=" + std::to_string(port), "--address=127.0.0.1",
                                              "--no-publish", "--no-update"};
        if (!dedicated) {
            arguments.push_back("--no-dedicated");
        }
        orvek::core::Process::Context context;
        context.stdOut = orvek::core::Process::Context::STREAM_NONE;
        auto server = std::make_unique<orvek::core::Process>(arguments, context);
        servers.push_back(server->getID());
        const tarsune::core::ProcessControl table;
        if (!tarsune::testing::waitUntil([&] { return table.getServerPort(server->getID()) == port; })) {
            return nullptr;
        }
        return server;
    }

    // Runs this case again as the client to kill, in the role.
    void startClient(const std::string& role, unsigned short port = 0) {
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
        ::setenv(ROLE_VARIABLE, role.c_str(), 1);
        ::setenv(PORT_VARIABLE, std::to_string(port).c_str(), 1);
        ::setenv(MARK_VARIABLE, markPath.c_str(), 1);
        orvek::core::Process::Context context;
        killed = std::make_unique<orvek::core::Process>(
            std::vector<std::string>{self, std::string("--gtest_filter=") + info.test_suite_name() + "." + info.name()},
            context);
        ::unsetenv(ROLE_VARIABLE);
        ::unsetenv(PORT_VARIABLE);
        ::unsetenv(MARK_VARIABLE);
    }

    // The mark the killed client left: "playing ID" once its game runs.
    std::string readMark() const { return testsupport::readFile(markPath); }

    // Waits until the killed client plays; its player's ID.
    int waitUntilPlaying(TestClient& other) {
        int id = -1;
        other.waitUntilTrue(
            [&] {
                const std::string text = readMark();
                if (text.rfind("playing ", 0) == 0) {
                    id = std::stoi(text.substr(8));
                    return true;
                }
                return text.rfind("failed", 0) == 0 || !killed->isRunning();
            },
            std::chrono::minutes(5));
        EXPECT_GE(id, 0) << readMark();
        return id;
    }

    // Kills the client as a crash would and waits until the other player is
    // told that a computer player holds the seat.
    void crash(TestClient& other) {
        ASSERT_EQ(::kill(killed->getID(), SIGKILL), 0);
        killed->wait();
        EXPECT_TRUE(hearsAnnouncement(other, "PlayerLeftGame"));
    }

    static bool hearsAnnouncement(TestClient& client, const std::string& key) {
        return client.waitUntilTrue([&] { return announcements(client, key) > 0; }, tarsune::testing::ANSWER_TIMEOUT);
    }

    // Where in the client's history announcements of the key came.
    static std::vector<std::size_t> announcementsAt(const TestClient& client, const std::string& key) {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < client.history.size(); ++i) {
            const orvek::network::NetworkMessage& message = client.history[i];
            if (message.getCommand() == Command::ANNOUNCEMENT) {
                const std::vector<std::string> words = tarsune::testing::texts(message);
                if (!words.empty() && words.front() == key) {
                    found.push_back(i);
                }
            }
        }
        return found;
    }
    static std::size_t announcements(const TestClient& client, const std::string& key) {
        return announcementsAt(client, key).size();
    }
    // The place of the first, or past the history when none came.
    static std::size_t firstAnnouncement(const TestClient& client, const std::string& key) {
        const std::vector<std::size_t> found = announcementsAt(client, key);
        return found.empty() ? client.history.size() : found.front();
    }

    // The client started again by the same user.
    std::unique_ptr<Shell> restart() {
        auto shell = std::make_unique<Shell>("English", nullptr, false, false, true, false);
        shell->create();
        return shell;
    }

    bool child = false;
    std::unique_ptr<testsupport::TemporaryHome> home;
    fs::path markPath;
    fs::path savedDirectory;
    std::unique_ptr<orvek::core::Process> killed;
    std::vector<int> servers;
};

TEST_F(SeatTakeBackTest, AHostWhoseClientWasKilledReturnsThroughTheMainMenuAndTakesItsSeatBack) {
    if (child) {
        return;
    }
    startClient("host");
    // The hosting client's server, as the process table lists it.
    const tarsune::core::ProcessControl table;
    unsigned short port = 0;
    ASSERT_TRUE(tarsune::testing::waitUntil([&] {
        const std::vector<int> listed = table.getServers();
        port = listed.empty() ? 0 : table.getServerPort(listed.front());
        if (port != 0) {
            servers = listed;
        }
        return port != 0;
    }));
    TestClient guest;
    ASSERT_TRUE(guest.join(port, "Bob"));
    guest.send(Command::READY);
    const int host = waitUntilPlaying(guest);
    ASSERT_GE(host, 0);
    crash(guest);

    std::unique_ptr<Shell> shell = restart();
    // The seat's secret outlived the client, in a file of the user's alone.
    const std::string secrets = tarsune::client::core::SeatSecrets::getPath();
    ASSERT_TRUE(fs::exists(secrets));
    EXPECT_EQ(fs::status(secrets).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    tarsune::client::gui::menu::MenuPanel& menu = *shell->gui->getMenuScreen()->getHUD()->getMenuPanel();
    ASSERT_TRUE(shell->runUntil([&] { return menu.getHostedGamePort() == port && menu.isVisible(); }));
    EXPECT_TRUE(menu.getReturnToGameButton()->isVisible());
    EXPECT_TRUE(menu.getEndGameButton()->isVisible());
    shell->settleAll();
    shell->screenshot("HostedGameStillRuns");
    press(menu.getReturnToGameButton());
    ASSERT_TRUE(shell->runUntil([&] { return inGame(*shell); }, std::chrono::seconds(120)));
    EXPECT_EQ(shell->world->getControllerID(), host);
    EXPECT_TRUE(hearsAnnouncement(guest, "PlayerReturned"));
}

TEST_F(SeatTakeBackTest, AGuestWhoseClientWasKilledReturnsThroughConnectDirectlyAndTakesItsSeatBack) {
    if (child) {
        return;
    }
    const unsigned short port = tarsune::testing::freePort();
    const std::unique_ptr<orvek::core::Process> server = startServer(port, false);
    ASSERT_NE(server, nullptr);
    TestClient host;
    ASSERT_TRUE(host.join(port, "Ada"));
    host.send(Command::READY);
    startClient("guest", port);
    const int guest = waitUntilPlaying(host);
    ASSERT_GE(guest, 0);
    crash(host);

    std::unique_ptr<Shell> shell = restart();
    tarsune::client::gui::menu::MenuHUD& hud = *shell->gui->getMenuScreen()->getHUD();
    EXPECT_TRUE(shell->gui->getStatusPane()->holdsSeat("127.0.0.1", port));
    // Connect directly opens with the game the crashed client joined.
    tarsune::client::gui::menu::DirectConnectPanel& direct = *hud.getDirectConnectPanel();
    hud.getMenuPanel()->setMultiplayer(true);
    hud.getMenuPanel()->setVisible(false, true);
    direct.setVisible(true, true);
    // It fills its boxes once it is shown.
    ASSERT_TRUE(shell->runUntil([&] { return direct.getBlendFactor() == 1.0; }));
    EXPECT_EQ(direct.getHostBox()->getCaption(), "127.0.0.1");
    EXPECT_EQ(direct.getPortBox()->getCaption(), std::to_string(port));
    EXPECT_EQ(direct.getPlayerNameBox()->getCaption(), "Bob");
    press(direct.getConnectButton());
    ASSERT_TRUE(shell->runUntil([&] { return inGame(*shell); }, std::chrono::seconds(120)));
    EXPECT_EQ(shell->world->getControllerID(), guest);
    EXPECT_TRUE(hearsAnnouncement(host, "PlayerReturned"));
    server->terminate(true);
}

// A guest whose connection went silent (a frozen path: nothing passes, and
// nothing is closed) and whose client was killed comes back and takes his
// seat back at the first try: the join with the seat's secret takes it at
// once and closes the old connection. The frozen path answers the server's
// pings, so the server holds the old connection as live for as long as the
// case runs: only the take-back can end it, however slowly the restarted
// client comes.
TEST_F(SeatTakeBackTest, AGuestWhoseConnectionFrozeAndWhoseClientWasKilledTakesItsSeatBackAtTheFirstTry) {
    if (child) {
        return;
    }
    const unsigned short port = tarsune::testing::freePort();
    const std::unique_ptr<orvek::core::Process> server = startServer(port, true);
    ASSERT_NE(server, nullptr);
    Forwarder path(port);
    TestClient host;
    ASSERT_TRUE(host.join(port, "Ada"));
    host.send(Command::READY);
    startClient("guest", path.getPort());
    const int guest = waitUntilPlaying(host);
    ASSERT_GE(guest, 0);

    ASSERT_EQ(path.freeze(), 1u) << "the guest's client came over one connection";
    // The server pings the frozen connection and has its answer.
    ASSERT_TRUE(host.waitUntilTrue([&] { return path.getAnsweredPings(0) > 0; }, tarsune::testing::ANSWER_TIMEOUT));
    ASSERT_EQ(::kill(killed->getID(), SIGKILL), 0);
    killed->wait();
    const auto killedAt = std::chrono::steady_clock::now();
    std::unique_ptr<Shell> shell = restart();
    tarsune::client::gui::menu::MenuHUD& hud = *shell->gui->getMenuScreen()->getHUD();
    ASSERT_TRUE(shell->gui->getStatusPane()->holdsSeat("127.0.0.1", path.getPort()));
    tarsune::client::gui::menu::DirectConnectPanel& direct = *hud.getDirectConnectPanel();
    hud.getMenuPanel()->setMultiplayer(true);
    hud.getMenuPanel()->setVisible(false, true);
    direct.setVisible(true, true);
    ASSERT_TRUE(shell->runUntil([&] { return direct.getBlendFactor() == 1.0; }));
    EXPECT_EQ(direct.getPortBox()->getCaption(), std::to_string(path.getPort()));
    // The old connection still stands: the seat is not free.
    ASSERT_FALSE(path.isClosedByServer(0));
    host.pump();
    EXPECT_EQ(announcements(host, "PlayerLeftGame"), 0u);
    const unsigned int pingsBeforeJoin = path.getAnsweredPings(0);
    shell->settleAll();
    shell->screenshot("FrozenGuestConnects");
    press(direct.getConnectButton());
    const auto joinedAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(shell->runUntil([&] { return inGame(*shell) || shell->gui->getMessagePanel()->isVisible(); },
                                std::chrono::seconds(120)));
    EXPECT_FALSE(shell->gui->getMessagePanel()->isVisible())
        << shell->gui->getMessagePanel()->getMessageLabel()->getCaption().toString();
    ASSERT_TRUE(inGame(*shell));
    EXPECT_EQ(shell->world->getControllerID(), guest);
    shell->settleAll();
    shell->screenshot("FrozenGuestBackInGame");
    // The join ended the old connection: the others were told he left, then
    // that he is back.
    EXPECT_TRUE(host.waitUntilTrue([&] { return path.isClosedByServer(0); }, tarsune::testing::ANSWER_TIMEOUT));
    EXPECT_TRUE(hearsAnnouncement(host, "PlayerReturned"));
    EXPECT_EQ(announcements(host, "PlayerLeftGame"), 1u);
    EXPECT_LT(firstAnnouncement(host, "PlayerLeftGame"), firstAnnouncement(host, "PlayerReturned"));
    // The server's log: the old connection closed only on the secret's return.
    const std::string log = testsupport::readFile(tarsune::core::Logs::getServerFile());
    const std::string takeBack = "A client with the secret of seat " + std::to_string(guest) + " has come; the seat's connection ";
    const std::size_t takenAt = log.find(takeBack);
    ASSERT_NE(takenAt, std::string::npos) << log;
    const std::size_t idAt = takenAt + takeBack.size();
    const std::string old = log.substr(idAt, log.find(' ', idAt) - idAt);
    const std::size_t closedAt = log.find("Connection " + old + " closed.");
    EXPECT_GT(closedAt, takenAt) << log;
    EXPECT_NE(closedAt, std::string::npos) << log;
    std::cout << "Killed to the join: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(joinedAt - killedAt).count()
              << " ms; pings answered on the frozen path before the join: " << pingsBeforeJoin << std::endl;
    server->terminate(true);
}

// The main menu's word about a game this computer hosts that still runs
// without its client: shown with the port, and ending it asks first; the
// game's seat goes with it.
TEST(HostedGameNoticeTest, TheMenuTellsOfTheHostedGameAndEndsItOnlyOnceConfirmed) {
    Shell shell;
    shell.create();
    tarsune::client::gui::menu::MenuPanel& menu = *shell.gui->getMenuScreen()->getHUD()->getMenuPanel();
    EXPECT_EQ(menu.getHostedGamePort(), 0);
    EXPECT_FALSE(menu.getReturnToGameButton()->isVisible());
    // A game hosted here whose client is gone: a server without a client of
    // its own, in the shell's process table.
    orvek::core::Process::Context context;
    context.stdOut = orvek::core::Process::Context::STREAM_NONE;
    orvek::core::Process server({std::string(TARSUNE_BINARIES_DIR) + "/TarsuneServer", "--port=0",
                                 "--address=127.0.0.1", "--no-publish", "--no-update", "--no-dedicated"},
                                context);
    ASSERT_TRUE(shell.runUntil([&] { return menu.getHostedGamePort() != 0; }));
    const unsigned short port = menu.getHostedGamePort();
    const std::string secret(64, 'd');
    ASSERT_TRUE(tarsune::client::core::SeatSecrets::keep({"127.0.0.1", port, secret}));
    EXPECT_NE(menu.getHostedGameLabel()->getCaption().toString().find(std::to_string(port)), std::string::npos);
    EXPECT_TRUE(menu.getReturnToGameButton()->isVisible());
    EXPECT_TRUE(menu.getEndGameButton()->isVisible());
    shell.settleAll();
    shell.screenshot("HostedGameNotice");

    tarsune::client::gui::ConfirmationPanel& confirmation = *shell.gui->getConfirmationPanel();
    press(menu.getEndGameButton());
    ASSERT_TRUE(confirmation.isVisible());
    EXPECT_EQ(confirmation.getMessageLabel()->getCaption().toString(), shell.text("GUI/EndHostedGameMessage"));
    shell.settleAll();
    shell.screenshot("HostedGameEndQuestion");
    press(confirmation.getCancelButton());
    EXPECT_FALSE(confirmation.isVisible());
    menu.refreshHostedGame();
    EXPECT_TRUE(server.isRunning());
    EXPECT_EQ(menu.getHostedGamePort(), port);

    press(menu.getEndGameButton());
    ASSERT_TRUE(confirmation.isVisible());
    press(confirmation.getOKButton());
    ASSERT_TRUE(shell.runUntil([&] { return !server.isRunning(); }));
    EXPECT_EQ(menu.getHostedGamePort(), 0);
    EXPECT_FALSE(menu.getReturnToGameButton()->isVisible());
    EXPECT_FALSE(menu.getEndGameButton()->isVisible());
    EXPECT_TRUE(tarsune::client::core::SeatSecrets::read().empty());
}

} // namespace
