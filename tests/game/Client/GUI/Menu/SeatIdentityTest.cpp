// The game browser marks a game "(your seat)" only where the seat kept for its
// address and port is of that game: the master server (the real program)
// tells the identity of each listed game, and a seat whose address and port
// are listed under another identity is of a game that has ended there and is
// let go, from the file too. A seat of an older client's file (no identity)
// and a game whose server names no identity are told by address and port.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Process.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "game/Client/Core/SeatSecrets.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Menu/GameBrowserPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/Command.h"
#include "game/Core/ServerInfo.h"
#include "game/Core/Version.h"
#include "tests/engine/Network/FreePort.h"
#include "tests/engine/Network/NetworkTestSupport.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Server/ServerTesting.h"

namespace {

using namespace std::chrono_literals;
using clientguitesting::Shell;
using orvek::core::Packet;
using orvek::network::NetworkMessage;
using orvek::network::ReservedCommand;
using tarsune::client::core::SeatSecrets;
using tarsune::client::gui::menu::GameBrowserPanel;
using tarsune::core::Command;
using tarsune::core::ServerInfo;

// A peer of the master server on its connection 1: a game server that
// registers, or a reader of the list.
class MasterPeer {
public:
    MasterPeer() { network.setMaxRunTime(0); }
    ~MasterPeer() { tcp().disconnect(-1); }
    orvek::network::tcp::Client& tcp() { return network.getTCPClient(); }

    // Connects (the master server may still be starting) and says VERSION.
    bool connect(unsigned short port) {
        return tarsune::testing::waitUntil([&] {
            tcp().connect("127.0.0.1", port, 1, -1);
            if (networktest::next(network, tcp(), 1, 1000ms) != ReservedCommand::CONNECTED) {
                return false;
            }
            Packet version;
            tarsune::core::Version::VERSION.serialize(version);
            send(Command::VERSION, version);
            return true;
        });
    }
    void send(unsigned short command, const Packet& payload = Packet()) {
        tcp().addMessage(command, payload, 1);
        tcp().sendMessages();
    }
    // Registers a game of the given name and port; with an identity, names it.
    void registerGame(const std::string& name, unsigned short port, const std::string& identity) {
        ServerInfo info;
        info.name = name;
        info.host = "Ada";
        info.port = port;
        info.players = {"Ada"};
        info.factions = {""};
        info.maxPlayers = 6;
        Packet description;
        info.serialize(description);
        send(Command::GAME_LIST, description);
        if (!identity.empty()) {
            Packet claim;
            claim << identity;
            send(Command::GAME_IDENTITY, claim);
        }
    }
    // Asks until the master server lists `games` games with `named` identities.
    bool listsUntil(std::size_t games, std::size_t named) {
        return tarsune::testing::waitUntil([&] {
            send(Command::GAME_LIST);
            NetworkMessage list = networktest::next(network, tcp(), 1);
            NetworkMessage identities = networktest::next(network, tcp(), 1);
            if (list != Command::GAME_LIST || identities != Command::GAME_IDENTITIES) {
                return false;
            }
            std::size_t listed = 0;
            while (list.isGood() && list.getRemaining() > 0) {
                ServerInfo info;
                info.deserialize(list);
                ++listed;
            }
            std::size_t pairs = 0;
            while (identities.isGood() && identities.getRemaining() > 0) {
                unsigned short id = 0;
                std::string identity;
                identities >> id >> identity;
                ++pairs;
            }
            return listed == games && pairs == named;
        });
    }

    orvek::network::Network network;
};

std::string playersOf(const GameBrowserPanel& browser, const std::string& name) {
    const orvek::gui::List& list = *browser.getGameList();
    for (unsigned int i = 0; i < list.getItemCount(); ++i) {
        const auto* row = dynamic_cast<const GameBrowserPanel::GameListItem*>(list.getItem(i));
        if (row != nullptr && row->getInfo().name == name) {
            return row->getPlayersLabel()->getCaption().toString();
        }
    }
    return "(not listed)";
}

std::set<unsigned short> filedPorts() {
    std::set<unsigned short> ports;
    for (const SeatSecrets::Seat& seat : SeatSecrets::read()) {
        ports.insert(seat.port);
    }
    return ports;
}

TEST(SeatIdentityTest, TheBrowserMarksOnlyTheSeatOfTheListedGameAndLetsTheSeatOfAnEndedGameGo) {
    const unsigned short masterPort = networktest::freePort();
    std::unique_ptr<orvek::core::Process> master = tarsune::testing::startMasterServer(masterPort);
    struct Ender {
        orvek::core::Process& process;
        ~Ender() {
            if (process.isRunning()) {
                kill(process.getID(), SIGTERM);
                if (!tarsune::testing::waitUntil([&] { return !process.isRunning(); })) {
                    process.terminate(true);
                }
            }
        }
    } ender{*master};

    // The games now listed at 127.0.0.1: one whose port held an earlier game
    // of this user (it ended while the client was not running), the game of
    // this user's seat, the game of a seat an older client kept, and a game
    // whose server names no identity.
    const std::string endedGame(32, 'e');
    const std::string laterGame(32, 'f');
    const std::string ownGame = "0123456789abcdef0123456789abcdef";
    const std::string olderGame(32, '7');
    const unsigned short laterPort = 41011;
    const unsigned short ownPort = 41012;
    const unsigned short olderPort = 41013;
    const unsigned short silentPort = 41014;
    MasterPeer later;
    MasterPeer own;
    MasterPeer older;
    MasterPeer silent;
    MasterPeer reader;
    for (MasterPeer* peer : {&later, &own, &older, &silent, &reader}) {
        ASSERT_TRUE(peer->connect(masterPort));
    }
    later.registerGame("Later", laterPort, laterGame);
    own.registerGame("Own", ownPort, ownGame);
    older.registerGame("Older", olderPort, olderGame);
    silent.registerGame("Silent", silentPort, std::string());
    ASSERT_TRUE(reader.listsUntil(4, 3));

    Shell shell("English", nullptr, false, false, true);
    // The user's file as the client finds it at its start: seats of this
    // client's form and one line of an older client (no identity).
    const std::string secret(64, 'a');
    const std::string path = SeatSecrets::getPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ofstream file(path, std::ios::binary);
        file << SeatSecrets::HEADER << "\n"
             << "127.0.0.1\t" << laterPort << "\t" << secret << "\t" << endedGame << "\n"
             << "127.0.0.1\t" << ownPort << "\t" << secret << "\t" << ownGame << "\n"
             << "127.0.0.1\t" << olderPort << "\t" << secret << "\n"
             << "127.0.0.1\t" << silentPort << "\t" << secret << "\t" << std::string(32, '1') << "\n";
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_EQ(filedPorts(), (std::set<unsigned short>{laterPort, ownPort, olderPort, silentPort}));
    shell.create();

    tarsune::client::gui::menu::MenuHUD& hud = *shell.gui->getMenuScreen()->getHUD();
    shell.gui->getMessagePanel()->setVisible(false, false);
    shell.core->getConfigManager()->set("MasterServer", "127.0.0.1:" + std::to_string(masterPort));
    hud.getMenuPanel()->setMultiplayer(true);
    hud.getMenuPanel()->setVisible(false, true);
    GameBrowserPanel& browser = *hud.getGameBrowserPanel();
    browser.setVisible(true, true);
    // The list, and the identities that follow it.
    ASSERT_TRUE(shell.runUntil(
        [&] { return browser.getGameList()->getItemCount() == 4 && browser.getIdentityAnswers() >= 1; }));

    const std::string seat = " (" + shell.text("GUI/YourSeat") + ")";
    EXPECT_EQ(playersOf(browser, "Later"), "1 / 6") << "the seat was of the game that ended there";
    EXPECT_EQ(playersOf(browser, "Own"), "1 / 6" + seat);
    EXPECT_EQ(playersOf(browser, "Older"), "1 / 6" + seat) << "an older client's seat: by address and port";
    EXPECT_EQ(playersOf(browser, "Silent"), "1 / 6" + seat) << "a game that names no identity: by address and port";

    // The ended game's seat is gone from memory and file; the others stay.
    tarsune::client::gui::StatusPane& pane = *shell.gui->getStatusPane();
    EXPECT_FALSE(pane.holdsSeat("127.0.0.1", laterPort));
    EXPECT_TRUE(pane.holdsSeat("127.0.0.1", ownPort));
    EXPECT_EQ(filedPorts(), (std::set<unsigned short>{ownPort, olderPort, silentPort}));
    for (const SeatSecrets::Seat& kept : SeatSecrets::read()) {
        if (kept.port == ownPort) {
            EXPECT_EQ(kept.identity, ownGame);
        }
        if (kept.port == olderPort) {
            EXPECT_TRUE(kept.identity.empty());
            EXPECT_EQ(kept.secret, secret) << "the older line reads whole";
        }
    }
    shell.settleAll();
    shell.screenshot("GameBrowserSeatsByIdentity");

    // The row of the own seat offers the seat back.
    const orvek::gui::List& list = *browser.getGameList();
    for (unsigned int i = 0; i < list.getItemCount(); ++i) {
        const auto* row = dynamic_cast<const GameBrowserPanel::GameListItem*>(list.getItem(i));
        if (row != nullptr && (row->getInfo().name == "Own" || row->getInfo().name == "Later")) {
            browser.getGameList()->setSelectedItemID(static_cast<int>(i), true);
            EXPECT_EQ(browser.getJoinButton()->getCaption().toString(),
                      shell.text(row->getInfo().name == "Own" ? "GUI/TakeBackSeat" : "GUI/Join"));
        }
    }
}

} // namespace
