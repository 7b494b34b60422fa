/*
 * Builds one front end with the German table and checks that the lobby's headers, seat entries and
 * random faction, and the new game's faction row, read in German. The test creates its players
 * directly in the shell's world instead of receiving them from a server, rebuilds the lobby's rows
 * from them and reads the captions back. Two helpers turn labels and list entries into plain text,
 * so that a missing entry fails as a readable mismatch.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "engine/GUI/DropList.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/Menu/NewGamePanel.h"
#include "game/Client/GUI/Menu/PlayerSlot.h"
#include "game/Client/GUI/Menu/PlayersContainer.h"
#include "game/Core/Data.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"

namespace {

using clientguitesting::Shell;
using tarsune::client::gui::menu::GameLobbyPanel;

// The front end in German: every word of the lobby and of the new game's
// faction row is the language's.
class LobbyWordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell = new Shell("German", {}, false, false);
        ASSERT_TRUE(shell->createWithWorldContent());
    }
    static void TearDownTestSuite() {
        delete shell;
        shell = nullptr;
    }

    static std::string caption(const orvek::gui::Label& label) { return label.getCaption().toString(); }
    // Entries are found by their internal name, such as "0" or "Random", which stays the same
    // whatever the language. A negative ID means no such entry and has to be caught before the
    // cast, which would turn -1 into a huge index.
    static std::string entry(const orvek::gui::DropList& list, const std::string& name) {
        const int id = list.getItemIDFromName(name);
        if (id < 0) {
            return "(none)";
        }
        auto* item = dynamic_cast<orvek::gui::ListItem*>(list.getItem(static_cast<unsigned int>(id)));
        return item == nullptr ? "(none)" : caption(*item->getCenterLabel());
    }

    // Shared by the whole suite, so whatever a test leaves in its world or panels is still there
    // for the next one.
    static Shell* shell;
};

Shell* LobbyWordsTest::shell = nullptr;

TEST_F(LobbyWordsTest, TheLobbysHeadersSeatsAndRandomFactionAreGerman) {
    ASSERT_EQ(shell->text("GUI/Random"), "Zufällig") << "the German table is loaded";
    tarsune::client::gui::menu::MenuHUD& hud = *shell->gui->getMenuScreen()->getHUD();
    tarsune::world::World& world = *shell->world;
    tarsune::world::PlayerManager& players = world.getPlayerManager();
    tarsune::world::Player& host = *players.create(world, 0, "Host");
    host.setHumanControlled(true);
    host.setAdmin(true);
    tarsune::world::Player& computer = *players.create(world, 1, "");
    computer.setAIControlled(true);
    computer.setDifficulty(2);
    world.setControllerID(0);
    GameLobbyPanel& lobby = *hud.getGameLobbyPanel();
    // Open seats are offered in a multiplayer lobby, so the "[Offen]" entry below depends on this.
    lobby.setMultiplayer(true);
    shell->gui->getMessagePanel()->setVisible(false, false);
    hud.getMenuPanel()->setVisible(false, true);
    lobby.setVisible(true, true);
    shell->gui->setCommunicator(nullptr);
    GameLobbyPanel::PlayersContainer& rows = *lobby.getPlayersContainer();
    rows.rebuild();

    EXPECT_EQ(caption(*rows.getNameLabel()), "Spieler");
    EXPECT_EQ(caption(*rows.getFactionLabel()), "Fraktion");
    GameLobbyPanel::PlayerSlot* own = nullptr;
    GameLobbyPanel::PlayerSlot* empty = nullptr;
    for (GameLobbyPanel::PlayerSlot* slot : rows.getSlots()) {
        if (slot->getPlayer() == &host) {
            own = slot;
        } else if (slot->getPlayer() == nullptr && empty == nullptr) {
            // Keeps the first row without a player; later ones are passed over.
            empty = slot;
        }
    }
    ASSERT_NE(own, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(entry(*own->getNameDropList(), "0"), "[Offen]");
    EXPECT_EQ(entry(*own->getNameDropList(), "1"), "[Geschlossen]");
    // A computer's entry is named by its difficulty plus two, so "4" carries the word for
    // difficulty 2. The host's own list holds these entries too, although its name list cannot be
    // changed.
    EXPECT_EQ(entry(*own->getNameDropList(), "4"), "[KI - " + shell->text("WorldParameters/Difficulty2") + "]");
    EXPECT_EQ(entry(*own->getFactionDropList(), "Random"), "Zufällig");
    EXPECT_EQ(entry(*empty->getFactionDropList(), "Random"), "Zufällig");

    // The new game's faction row names its category in German too.
    tarsune::client::gui::menu::NewGamePanel& newGame = *hud.getNewGamePanel();
    newGame.setFromConfig();
    auto* row = dynamic_cast<orvek::gui::ListItem*>(newGame.getCategoryList().getItem("Faction"));
    ASSERT_NE(row, nullptr);
    const std::string faction = caption(*row->getCenterLabel());
    // The caption goes on with the chosen faction, so only its beginning is compared: rfind from
    // position 0 gives 0 just when the text starts with the word.
    EXPECT_EQ(faction.rfind("Fraktion", 0), 0u) << faction;

    lobby.setVisible(false, true);
    shell->frames(3, 16);
}

} // namespace
