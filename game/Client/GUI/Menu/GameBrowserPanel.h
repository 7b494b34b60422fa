#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/Panel.h"
#include "game/Core/ServerInfo.h"

namespace orvek::gui {
class Button;
class Container;
class Label;
class List;
}

namespace orvek::video {
class Text;
}

namespace tarsune::world {
class World;
}

namespace tarsune::client::gui {
class GUI;
}

namespace tarsune::client::gui::menu {

class MenuHUD;

// The open multiplayer games as the master server lists them: name, host
// and players per row, each row's tooltip naming every player and faction
// (made when first shown). A description holds no more than a game can:
// ServerInfo's bounds.
// Join hands the chosen game to the status pane; New hosts a game here that
// the master server announces. While shown it is the GUI's communicator and
// reads the master server's connection.
class GameBrowserPanel : public orvek::gui::Panel {
public:
    // The column captions over the list.
    class Headline : public orvek::gui::LayoutContainer {
    public:
        explicit Headline(GameBrowserPanel& panel);
        ~Headline() override;

        orvek::gui::Label* getNameLabel() const { return nameLabel; }
        orvek::gui::Label* getHostLabel() const { return hostLabel; }
        orvek::gui::Label* getPlayersLabel() const { return playersLabel; }

    private:
        orvek::gui::Label* hostLabel;
        orvek::gui::Label* playersLabel;
        orvek::gui::Label* nameLabel;
    };

    // One listed game. Each row keeps its description, which Join reads.
    class GameListItem : public orvek::gui::AbstractListItem {
    public:
        GameListItem(orvek::gui::GUI& gui, const std::string& key, const orvek::video::Text& name,
                     const orvek::video::Text& host, const orvek::video::Text& players);
        ~GameListItem() override;

        void setDimension(const orvek::core::Vector& dimension) override;

        const tarsune::core::ServerInfo& getInfo() const { return info; }
        // The description and the world whose factions its tooltip names.
        void setInfo(const tarsune::core::ServerInfo& info, const tarsune::world::World& world);
        // The tooltip (getTooltip), made on the first call.
        orvek::gui::Component* getHint() const override;
        orvek::gui::Label* getNameLabel() const { return nameLabel; }
        orvek::gui::Label* getHostLabel() const { return hostLabel; }
        orvek::gui::Label* getPlayersLabel() const { return playersLabel; }

    private:
        orvek::gui::Label* makeLabel(const orvek::video::Text& caption, unsigned int alignment);

        orvek::gui::Label* hostLabel;
        orvek::gui::Label* nameLabel;
        orvek::gui::Label* playersLabel;
        tarsune::core::ServerInfo info;
        const tarsune::world::World* world;
        mutable bool tooltipMade;
    };

    // The most games one answer of the master server lists: the first by
    // name; the log says how many more it held.
    static constexpr std::size_t MAX_GAMES = 1000;
    // While the list stands shown, the master server is asked again this
    // often (milliseconds), so that a game that has ended leaves the list
    // and a new one comes, with the selected row kept.
    static constexpr unsigned int LIST_REFRESH_INTERVAL = 5000;

    explicit GameBrowserPanel(MenuHUD& hud);
    ~GameBrowserPanel() override;

    void communicate() override;
    void update(unsigned int elapsed) override;
    void onMessage(const orvek::core::Message& message) override;

    // Empties the list and asks the master server for its games, connecting
    // first when needed.
    void sendRefreshQuery();
    // Rebuilds the rows from the descriptions.
    void refresh();
    // Connects to the game of the selected row; nothing without one, nor
    // for a game without a seat to take or take back.
    void joinSelectedGame();
    // Whether the game has a seat that a player joining can take: fewer
    // players than it can seat.
    static bool hasSeat(const tarsune::core::ServerInfo& info);
    // Whether this client was given a seat in the game (the status pane
    // keeps its secret), which it may take back however full the game is: a
    // seat kept at the game's address and port, of the same game where both
    // the seat and the master server name its identity.
    bool holdsSeat(const tarsune::core::ServerInfo& info) const;
    // Lets go of the seats kept at an address and port that the list shows
    // only under other game identities: those games have ended.
    void forgetEndedSeats();

    // The row key: ID, address and port joined by ":".
    static std::string getKey(const tarsune::core::ServerInfo& info);
    // "players / most".
    static std::string getPlayersText(const tarsune::core::ServerInfo& info);
    // The tooltip: every player with its faction, names as plain text.
    static orvek::video::Text getTooltip(const tarsune::core::ServerInfo& info, const tarsune::world::World& world);
    // The master server of the settings, or the default one when the setting
    // cannot be read.
    static std::pair<std::string, unsigned short> getMasterServer(const orvek::gui::Component& component);

    GUI& getClientGUI() const;
    const std::multiset<tarsune::core::ServerInfo>& getServerInfos() const { return serverInfos; }
    // How many lists of game identities the master server has sent on this
    // connection (one follows each list from a master server that sends them).
    unsigned int getIdentityAnswers() const { return identityAnswers; }
    orvek::gui::Button* getCancelButton() const { return cancelButton; }
    orvek::gui::Button* getJoinButton() const { return joinButton; }
    orvek::gui::Button* getNewButton() const { return newButton; }
    orvek::gui::Button* getRefreshButton() const { return refreshButton; }
    orvek::gui::List* getGameList() const { return gameList; }
    orvek::gui::Label* getStatusLabel() const { return statusLabel; }
    Headline* getHeadline() const { return headline; }
    orvek::gui::LayoutContainer* getButtonBar() const { return buttonBar; }

private:
    void addButtonBar();
    orvek::gui::Button* addButton(const std::string& key);
    void setStatus(const std::string& key);
    void enableButtons(bool join, bool others);
    // Join follows the selected row: enabled only for a game with a seat,
    // and captioned for taking a held seat back in a game that holds one.
    void enableJoin();

    orvek::gui::LayoutContainer* buttonBar;
    orvek::gui::Button* cancelButton;
    Headline* headline;
    MenuHUD& hud;
    orvek::gui::Label* statusLabel;
    orvek::gui::Button* joinButton;
    orvek::gui::List* gameList;
    orvek::gui::Button* newButton;
    orvek::gui::Button* refreshButton;
    orvek::gui::Container* spacer;
    std::multiset<tarsune::core::ServerInfo> serverInfos;
    // The identities of the listed games by ID, from the master server's
    // GAME_IDENTITIES after the list; empty until it comes.
    std::map<unsigned short, std::string> identities;
    unsigned int identityAnswers = 0;
    // Whether the master server's connection has had its VERSION.
    bool greeted;
    // Since the list was last asked for, in milliseconds.
    unsigned int sinceQuery;
};

} // namespace tarsune::client::gui::menu
