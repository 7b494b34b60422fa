#pragma once

#include <memory>
#include <string>

#include "engine/Core/Vector.h"
#include "engine/GUI/Panel.h"

namespace orvek::audio {
class SoundSource;
}

namespace orvek::core {
class Packet;
}

namespace orvek::gui {
class Button;
class Delegate;
class LayoutContainer;
}

namespace tarsune::world {
class World;
}

namespace tarsune::client::gui {
class ChatContainer;
class GUI;
class Highlight;
}

namespace tarsune::client::gui::menu {

class MenuHUD;

// The game lobby: the players' slots and factions, the game's parameters,
// the chat and the ready button before the start. From the connection to a
// game server until the game starts it is the GUI's communicator, in single
// player too, where it stays hidden behind the new-game panel unless that
// panel's Advanced button opens it. It follows the world only while it, the
// new-game panel or the load-game panel is visible.
class GameLobbyPanel : public orvek::gui::Panel {
public:
    class PlayersContainer;
    class PlayerSlot;
    class WorldParametersContainer;
    class TextBox;
    class DropList;
    class CheckBox;

    static const orvek::core::Vector LEFT_COLUMN_DIMENSION;
    static const orvek::core::Vector WORLD_PARAMETER_CONTAINER_DIMENSION;

    explicit GameLobbyPanel(MenuHUD& hud);
    ~GameLobbyPanel() override;

    // Takes the waiting messages of connection 0 one at a time.
    void communicate() override;
    void onMessage(const orvek::core::Message& message) override;
    // Who may change what: ready, load, the slots and the parameters.
    void refreshEnabled();
    // Plays the named sound on the voice source, or stops it.
    void playSound(const std::string& name);
    // A faction's greeting; none is recorded yet.
    void playFactionSound(const std::string& faction);

    void setMultiplayer(bool multiplayer) { this->multiplayer = multiplayer; }
    // The lobby came from a running game (a saved game loaded in it): while
    // it is, leaving it keeps the seat's secret, since the server may hold
    // that seat again (a load it refused takes the game back up); a secret
    // that names no seat any more is let go on the server's word.
    void setOfRunningGame(bool value) { ofRunningGame = value; }
    bool isOfRunningGame() const { return ofRunningGame; }
    bool isMultiplayer() const { return multiplayer; }
    bool isCountdown() const { return countdown; }
    MenuHUD& getHUD() const { return hud; }
    GUI& getClientGUI() const;
    tarsune::world::World& getWorld() const { return world; }
    // Null without an audio device.
    orvek::audio::SoundSource* getSoundSource() const { return voice.get(); }
    orvek::gui::Button* getReadyButton() const { return readyButton; }
    orvek::gui::Button* getLoadButton() const { return loadButton; }
    orvek::gui::Button* getCancelButton() const { return cancelButton; }
    orvek::gui::LayoutContainer* getButtonBar() const { return buttonBar; }
    ChatContainer* getChat() const { return chat; }
    Highlight& getHighlight() const { return *highlight; }
    PlayersContainer* getPlayersContainer() const { return playersContainer; }
    WorldParametersContainer* getWorldParametersContainer() const { return worldParametersContainer; }

private:
    void createButtonBar();
    void followWorld(bool follow);
    // Closes connection 0 and empties the world without announcing it.
    void leave();

    orvek::gui::LayoutContainer* buttonBar;
    orvek::gui::Button* cancelButton;
    ChatContainer* chat;
    orvek::gui::Delegate* chatDelegate;
    bool countdown;
    MenuHUD& hud;
    orvek::gui::Container* leftColumn;
    orvek::gui::Button* loadButton;
    bool multiplayer;
    bool ofRunningGame = false;
    PlayersContainer* playersContainer;
    orvek::gui::Button* readyButton;
    std::unique_ptr<Highlight> highlight;
    std::unique_ptr<orvek::audio::SoundSource> voice;
    tarsune::world::World& world;
    WorldParametersContainer* worldParametersContainer;
    bool following;
};

} // namespace tarsune::client::gui::menu
