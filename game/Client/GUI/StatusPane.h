#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/Core/StateMachine.h"
#include "engine/Core/Timer.h"
#include "engine/GUI/Pane.h"
#include "game/Client/GUI/SavedGameLoader.h"

namespace orvek::core {
class Packet;
}
namespace orvek::gui {
class Button;
class Label;
class Panel;
}

namespace tarsune::client::gui {

class GUI;

// Leads the client into a game and back out of it: a small centred pane with
// a one-line caption above all other widgets, and the state machine of the
// connection to the game server. It starts the local game server, waits for
// its port, connects, opens the conversation with VERSION and PLAYER_NAME,
// then sends a pending saved game or hands the connection to the lobby, and
// later to the world screen while the world arrives. Failures end in the
// message dialog. While it waits, its Cancel button (and Escape) gives up the
// game that is starting and goes back to the panel the player came from.
class StatusPane : public orvek::gui::Pane, public orvek::core::StateMachine {
public:
    enum State : unsigned int {
        IDLE = 0,
        INITIALIZING_GAME = 1,
        CONNECTING = 2,
        CONNECTION_FAILED = 3,
        CONNECTED = 4,
        INITIALIZING_WORLD = 5,
        LEAVING_GAME = 6,
    };

    // How long the local server has to publish its port, in milliseconds.
    static constexpr unsigned int SERVER_TIMEOUT = 120000;

    explicit StatusPane(GUI& gui);
    ~StatusPane() override;

    // The fade, then the state machine's step.
    void update(unsigned int elapsed) override;
    // Reads connection 0 while connecting.
    void communicate() override;
    // Cancel.
    void onMessage(const orvek::core::Message& message) override;
    // Gives up the game that is starting: the local server that was started
    // for it ends, the connection closes, and the player is back where the
    // wait began (the main menu once the world was asked for). Nothing
    // happens while nothing is waited for.
    void cancel();

    // Opens connection 0 to the host through the relay (-1: directly).
    void connect(const std::string& host, unsigned short port, int relay);

    // The seat's secret that may follow the player's ID in CONTROLLER_ID
    // (the rest of the payload, nothing when it is empty), with the game's
    // identity after it when the server sends one: kept for the game
    // connection 0 was opened to, by its address and port, in memory and in
    // the user's own file of seats (SeatSecrets), which a client started
    // after a crash reads; PLAYER_NAME carries it when the client joins that
    // game again, so that the seat it held is given back to it alone. Never
    // written to the log, never shown. A single-player game's is not kept.
    // When the file cannot be written (a full disk), the text that tells
    // the player so, once until a secret is written again; otherwise empty.
    // The lobby and the game show it where they show the server's words.
    std::string keepSeatSecret(orvek::core::Packet& controller);
    // Whether the client was given a seat in the game at the address and port.
    bool holdsSeat(const std::string& host, unsigned short port) const;
    // The identity of the game whose seat the client holds at the address
    // and port; empty when it holds none there or the server gave none.
    std::string getSeatIdentity(const std::string& host, unsigned short port) const;
    // The client left the lobby of the game connection 0 was opened to (the
    // server holds no seat of a lobby), or the game has ended or refused the
    // secret: its secret is let go, from the file too.
    void forgetSeat() { forgetSeat(game.first, game.second); }
    void forgetSeat(const std::string& host, unsigned short port);
    // The game connection 0 was last opened to: address and port.
    const std::pair<std::string, unsigned short>& getGame() const { return game; }
    // Starts the local game server and waits for its port.
    void initGame(bool localOnly, bool unpublished);
    void initWorld();
    void leaveGame();
    // The running multiplayer game was replaced by a saved game set up in
    // the lobby: the game screen gives way to the menu's lobby, which takes
    // the connection on (no new connection, no seat let go).
    void returnToLobby();
    // Sends the saved game through the open connection, or through a new
    // local server when none is open. A file that is not a readable saved
    // game (no gzip file, damaged, or without a saved game's header) shows an
    // error, starts and sends nothing, and leaves a running game as it was:
    // the notice gives the network back to whoever read it and shows the
    // return panel again.
    void loadGame(const std::string& path);
    // The same for a load without a dialog (the quick-save slot): a refused
    // file shows no panel after the notice, the game simply goes on.
    void loadGameInPlace(const std::string& path);

    void setMultiplayer(bool multiplayer) { this->multiplayer = multiplayer; }
    void setPlayerName(const std::string& name) { playerName = name; }
    void setReturnPanel(orvek::gui::Panel* panel) { returnPanel = panel; }
    bool isMultiplayer() const { return multiplayer; }
    const std::string& getPlayerName() const { return playerName; }
    const std::string& getPendingSavedGame() const { return savedGame.getPath(); }
    orvek::gui::Panel* getReturnPanel() const { return returnPanel; }
    const orvek::core::Timer& getTimer() const { return timer; }

    orvek::gui::Label* getLabel() const { return label; }
    orvek::gui::Button* getCancelButton() const { return cancelButton; }
    GUI& getGUI() const { return clientGUI; }

protected:
    void onStateEnter() override;
    void onStateUpdate(unsigned int elapsed) override;

private:
    // Shows the error of a game that could not be started, back to the
    // return panel, and goes idle.
    void fail(const std::string& titleKey, const std::string& messageKey);
    // The same with a message that is text already.
    void failWith(const std::string& titleKey, const std::string& message);
    // Asks the server manager to start the pending server; keeps the request
    // while another game's server is still listed.
    void startServer();
    std::string text(const std::string& key) const;
    void setCaption(const std::string& key);
    void enterConnected();
    // Reads and checks the file, then sends it; panel is shown again after
    // the notice of a refused file.
    void load(const std::string& path, orvek::gui::Panel* panel);

    // A local server asked for and not started yet: another game's server
    // was still listed.
    struct ServerStart {
        bool localOnly;
        bool unpublished;
    };
    std::optional<ServerStart> pendingStart;
    // The pending saved game, read when it was chosen.
    SavedGameLoader savedGame;
    bool multiplayer;
    std::string playerName;
    // The game connection 0 was last opened to, and the seats' secrets by game.
    std::pair<std::string, unsigned short> game;
    struct KeptSeat {
        std::string secret;
        std::string identity;
    };
    std::map<std::pair<std::string, unsigned short>, KeptSeat> seatSecrets;
    // Whether the player was told that the seat's secret could not be
    // written (a full disk): once, until one is written again.
    bool seatNotKeptTold = false;
    orvek::gui::Panel* returnPanel;
    orvek::gui::Label* label;
    orvek::gui::Button* cancelButton;
    orvek::core::Timer timer;
    GUI& clientGUI;
};

} // namespace tarsune::client::gui
