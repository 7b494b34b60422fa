// The client lets a seat's secret go on the server's word that it names no
// seat of the game, and only then: a full game or a seat held for a player of
// that name may be this client's own seat, held a moment later (its old
// connection not yet seen as lost). The game server is a listener of the
// test that answers the client's join as it is told.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextBox.h"
#include "engine/GUI/TextField.h"
#include "engine/Video/Text.h"
#include "game/Client/Core/SeatSecrets.h"
#include "game/Client/GUI/ChatContainer.h"
#include "game/Client/GUI/Menu/DirectConnectPanel.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/Command.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/PeerTesting.h"

namespace {

using clientguitesting::Shell;
using tarsune::client::gui::StatusPane;
using tarsune::core::Command;

std::string bytesOf(const orvek::core::Packet& packet) { return packet.getData(); }

// Takes the shell's call to the acceptor into `server`. A call is held
// until the shell's client counts the connection as its own, which a busy
// machine may let it do only after the call was taken: closing it then
// would end the join being tested.
bool acceptShellsCaller(clientguitesting::Shell& shell, boost::asio::io_context& service,
                        boost::asio::ip::tcp::acceptor& acceptor, boost::asio::ip::tcp::socket& server) {
    std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> callers;
    return shell.runUntil([&] {
        auto caller = std::make_unique<boost::asio::ip::tcp::socket>(service);
        boost::system::error_code error;
        acceptor.accept(*caller, error);
        if (!error) {
            callers.push_back(std::move(caller));
        }
        for (std::unique_ptr<boost::asio::ip::tcp::socket>& held : callers) {
            if (held && peertesting::isShellsCaller(shell, *held)) {
                server = std::move(*held);
                return true;
            }
        }
        return false;
    });
}

// Bob's client, from the main menu of the multiplayer game, calls the game
// at the port as a join of the status pane does.
void callAsBob(Shell& shell, unsigned short port) {
    tarsune::client::gui::menu::MenuHUD& hud = *shell.gui->getMenuScreen()->getHUD();
    StatusPane& pane = *shell.gui->getStatusPane();
    hud.getMenuPanel()->setMultiplayer(true);
    pane.setMultiplayer(true);
    pane.setPlayerName("Bob");
    pane.setReturnPanel(hud.getMenuPanel());
    hud.getMenuPanel()->setVisible(false, true);
    pane.connect("127.0.0.1", port, -1);
}

// What the lobby's line telling that the seat is not kept starts with,
// before the reason it names.
std::string seatNotKeptStart(Shell& shell) {
    const std::string notice = shell.text("Messages/SeatNotKept");
    return notice.substr(0, notice.find("%1%"));
}

bool filed(unsigned short port) {
    for (const tarsune::client::core::SeatSecrets::Seat& seat : tarsune::client::core::SeatSecrets::read()) {
        if (seat.host == "127.0.0.1" && seat.port == port) {
            return true;
        }
    }
    return false;
}

TEST(SeatAnswerTest, OnlyTheWordThatTheSecretNamesNoSeatLetsItGo) {
    Shell shell("English", nullptr, false, false, true);
    shell.create();
    StatusPane& pane = *shell.gui->getStatusPane();
    tarsune::client::gui::menu::MenuHUD& hud = *shell.gui->getMenuScreen()->getHUD();
    tarsune::client::gui::MessagePanel& notice = *shell.gui->getMessagePanel();
    boost::asio::io_context service;
    boost::asio::ip::tcp::acceptor acceptor(service, {boost::asio::ip::make_address("127.0.0.1"), 0});
    acceptor.non_blocking(true);
    const unsigned short port = acceptor.local_endpoint().port();
    const std::string secret(64, 'c');

    struct Case {
        const char* key;
        bool kept;
    };
    // In this order: the secret is given on the first join and offered on
    // every later one while the client keeps it.
    const std::vector<Case> cases = {{"ServerFull", true}, {"SeatHeld", true}, {"SeatUnknown", false}};
    bool held = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        callAsBob(shell, port);
        boost::asio::ip::tcp::socket server(service);
        ASSERT_TRUE(acceptShellsCaller(shell, service, acceptor, server));
        peertesting::nextPayload(shell, server, Command::VERSION);
        orvek::core::Packet join(peertesting::nextPayload(shell, server, Command::PLAYER_NAME));
        std::string name;
        std::string offered;
        join >> name;
        if (join.getRemaining() > 0) {
            join >> offered;
        }
        EXPECT_EQ(name, "Bob");
        EXPECT_EQ(offered, held ? secret : std::string());
        if (!held) {
            // Seated once: the client keeps the seat's secret.
            orvek::core::Packet controller;
            controller << static_cast<unsigned char>(0) << secret;
            peertesting::writeFrame(server, Command::CONTROLLER_ID, bytesOf(controller));
            ASSERT_TRUE(shell.runUntil([&] { return pane.holdsSeat("127.0.0.1", port); }));
            EXPECT_TRUE(filed(port));
        }
        orvek::core::Packet answer;
        answer << std::string(c.key);
        peertesting::writeFrame(server, Command::SERVER_INFO, bytesOf(answer));
        ASSERT_TRUE(shell.runUntil([&] { return notice.isVisible(); }));
        EXPECT_EQ(pane.holdsSeat("127.0.0.1", port), c.kept);
        EXPECT_EQ(filed(port), c.kept);
        notice.getOKButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        ASSERT_TRUE(shell.runUntil([&] { return pane.hasState(StatusPane::IDLE) && hud.getMenuPanel()->isVisible(); }));
        held = c.kept;
    }
}

// A seat's secret the file cannot take (here a folder stands in its place,
// as good as a full disk for the writer) is held while the client runs, and
// the player is told once in the lobby that it is not kept beyond.
TEST(SeatAnswerTest, ASecretTheFileCannotTakeIsToldOnceAndHeldWhileTheClientRuns) {
    Shell shell("English", nullptr, false, false, true);
    shell.create();
    StatusPane& pane = *shell.gui->getStatusPane();
    tarsune::client::gui::menu::MenuHUD& hud = *shell.gui->getMenuScreen()->getHUD();
    tarsune::client::gui::menu::GameLobbyPanel& lobby = *hud.getGameLobbyPanel();
    std::filesystem::create_directories(tarsune::client::core::SeatSecrets::getPath());
    boost::asio::io_context service;
    boost::asio::ip::tcp::acceptor acceptor(service, {boost::asio::ip::make_address("127.0.0.1"), 0});
    acceptor.non_blocking(true);
    const unsigned short port = acceptor.local_endpoint().port();
    callAsBob(shell, port);
    boost::asio::ip::tcp::socket server(service);
    ASSERT_TRUE(acceptShellsCaller(shell, service, acceptor, server));
    peertesting::nextPayload(shell, server, Command::PLAYER_NAME);
    const std::string told = seatNotKeptStart(shell);
    const auto timesTold = [&] {
        const std::string log = lobby.getChat()->getTextField()->getCaption().toString();
        std::size_t count = 0;
        for (std::size_t at = log.find(told); at != std::string::npos; at = log.find(told, at + 1)) {
            ++count;
        }
        return count;
    };
    const auto give = [&](char digit) {
        orvek::core::Packet controller;
        controller << static_cast<unsigned char>(0) << std::string(64, digit);
        peertesting::writeFrame(server, Command::CONTROLLER_ID, bytesOf(controller));
    };
    give('d');
    ASSERT_TRUE(shell.runUntil([&] { return pane.holdsSeat("127.0.0.1", port) && timesTold() == 1; }));
    // A new secret of the same game (the lobby's log starts afresh with it):
    // the player was told already.
    give('e');
    ASSERT_TRUE(shell.runUntil([&] { return timesTold() == 0; }));
    EXPECT_TRUE(pane.holdsSeat("127.0.0.1", port));
    orvek::core::Packet last;
    last << std::string("SeatUnknown");
    peertesting::writeFrame(server, Command::SERVER_INFO, bytesOf(last));
    ASSERT_TRUE(shell.runUntil([&] { return !pane.holdsSeat("127.0.0.1", port); }));
    EXPECT_EQ(timesTold(), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(tarsune::client::core::SeatSecrets::getPath()));
}

// On a disk that takes neither the settings nor the seat's secret, one
// Connect click of the player joins the game: the settings' notice stands
// over the lobby the join leads to, and the lobby's chat tells him once
// that his seat is not kept beyond this client.
TEST(SeatAnswerTest, OnADiskThatTakesNothingOneConnectClickJoinsAndTellsThatTheSeatIsNotKept) {
    Shell shell("English", nullptr, false, false, true);
    shell.create();
    StatusPane& pane = *shell.gui->getStatusPane();
    tarsune::client::gui::menu::MenuHUD& hud = *shell.gui->getMenuScreen()->getHUD();
    tarsune::client::gui::MessagePanel& notice = *shell.gui->getMessagePanel();
    tarsune::client::gui::menu::GameLobbyPanel& lobby = *hud.getGameLobbyPanel();
    tarsune::client::gui::menu::DirectConnectPanel& direct = *hud.getDirectConnectPanel();
    // Folders in the files' places: as good as a full disk for both writers.
    std::filesystem::create_directories(tarsune::client::core::SeatSecrets::getPath());
    std::filesystem::create_directories(std::filesystem::path(shell.core->getConfigManager()->getFile()) / "inside");
    boost::asio::io_context service;
    boost::asio::ip::tcp::acceptor acceptor(service, {boost::asio::ip::make_address("127.0.0.1"), 0});
    acceptor.non_blocking(true);
    const unsigned short port = acceptor.local_endpoint().port();
    hud.getMenuPanel()->setMultiplayer(true);
    pane.setMultiplayer(true);
    hud.getMenuPanel()->setVisible(false, false);
    direct.setVisible(true, true);
    direct.getHostBox()->setCaption(orvek::video::Text::fromPlainText("127.0.0.1"));
    direct.getPortBox()->setCaption(orvek::video::Text::fromPlainText(std::to_string(port)));
    direct.getPlayerNameBox()->setCaption(orvek::video::Text::fromPlainText("Bob"));
    direct.getConnectButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.getMessageLabel()->getCaption().toString(), shell.text("Messages/SettingsNotSaved"));
    EXPECT_TRUE(pane.hasState(StatusPane::CONNECTING)) << "the click connects all the same";

    boost::asio::ip::tcp::socket server(service);
    ASSERT_TRUE(acceptShellsCaller(shell, service, acceptor, server));
    peertesting::nextPayload(shell, server, Command::VERSION);
    orvek::core::Packet join(peertesting::nextPayload(shell, server, Command::PLAYER_NAME));
    std::string name;
    join >> name;
    EXPECT_EQ(name, "Bob");
    orvek::core::Packet controller;
    controller << static_cast<unsigned char>(0) << std::string(64, 'd');
    peertesting::writeFrame(server, Command::CONTROLLER_ID, bytesOf(controller));
    const std::string told = seatNotKeptStart(shell);
    const auto chat = [&] { return lobby.getChat()->getTextField()->getCaption().toString(); };
    ASSERT_TRUE(shell.runUntil([&] { return lobby.isVisible() && chat().find(told) != std::string::npos; }));
    EXPECT_TRUE(pane.holdsSeat("127.0.0.1", port));
    EXPECT_FALSE(direct.isVisible());
    ASSERT_TRUE(notice.isVisible()) << "the settings' notice is read over the lobby";
    shell.settleAll();
    shell.screenshot("DiskTakesNothingLobby");
    notice.getOKButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_FALSE(notice.isVisible());
    EXPECT_TRUE(lobby.isVisible());
    EXPECT_EQ(shell.gui->getCommunicator(), &lobby) << "the lobby reads the server on";
    EXPECT_EQ(chat().find(told), chat().rfind(told)) << "told once";
}

} // namespace
