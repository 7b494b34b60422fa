/*
 * Lists the games a master server knows and joins the chosen one. Showing the panel makes it the
 * GUI's communicator and starts sendRefreshQuery; communicate reads the answers, greets a new
 * connection with the version before the first query, and fills serverInfos and identities.
 * refresh rebuilds the rows from those two and ends in enableJoin, so the Join button follows the
 * list. update repeats the query at intervals while a list stands. Joining and hosting go to the
 * status pane, which also knows the seats this client keeps.
 */
#include "game/Client/GUI/Menu/GameBrowserPanel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "engine/Core/Alignment.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Menu/DirectConnectPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/Command.h"
#include "game/Core/CommunicationEndpoint.h"
#include "game/Core/GameIdentity.h"
#include "game/Core/Version.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/World.h"

namespace tarsune::client::gui::menu {

namespace {

using orvek::core::Vector;
using orvek::video::Text;
using tarsune::core::CommunicationEndpoint;
using tarsune::core::Command;

const Vector ZERO(0.0f, 0.0f);
const Vector BUTTON_DIMENSION(120.0f, 20.0f);
constexpr float HEADLINE_HEIGHT = 14.0f;
constexpr unsigned int ICON_SIZE = 16;
// The master server's connection id as a signed number, the form in which the message, send and
// disconnect calls below are given it.
const int MASTER = static_cast<int>(CommunicationEndpoint::MASTER_SERVER_ID);

// A third of the width less the gap, both sides whole.
Vector columnDimension(float width, float height) {
    // A width of 386 gives 128.67 - 3, rounded to 126, so three columns take 378 and leave 8 for
    // the gaps. Rounding up adds at most half a unit per column, which keeps at least 7.5 units
    // free.
    return Vector(std::round(width / 3.0f - 3.0f), std::round(height));
}

// The height the caption's line takes in the label's style.
float lineHeight(orvek::gui::Label& label) {
    // Measuring resizes the label as a side effect, so callers set the final dimension afterwards.
    label.applyAutoSize();
    return label.getDimension().getY();
}

std::unique_ptr<orvek::gui::Label> makeColumnLabel(orvek::gui::GUIFactory& factory, const Text& caption,
                                                   unsigned int alignment, const Vector& dimension) {
    std::unique_ptr<orvek::gui::Label> label = factory.createLabel(Text(""));
    label->setCaption(caption, true);
    // Never lower than a line of the skin's font, which the caption would lose.
    const float height = std::max(dimension.getY(), lineHeight(*label));
    // Automatic sizing goes off before the fixed size is set; otherwise the label could shrink
    // back to its caption and the columns would no longer line up.
    label->setAutoSize(false);
    label->setWordCut(true);
    label->setDimension(Vector(dimension.getX(), height));
    label->setAlignment(alignment);
    return label;
}

} // namespace

// ---------------------------------------------------------------- headline

GameBrowserPanel::Headline::Headline(GameBrowserPanel& panel)
    : orvek::gui::LayoutContainer(
          panel.getGUI(), std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)),
      hostLabel(nullptr), playersLabel(nullptr), nameLabel(nullptr) {
    const float width = panel.getContent().getDimension().getX();
    setDimension(Vector(width, HEADLINE_HEIGHT));
    const orvek::core::LanguageManager& language = *panel.getCore()->getLanguageManager();
    orvek::gui::GUIFactory& factory = panel.getFactory();
    const Vector dimension = columnDimension(width, HEADLINE_HEIGHT);
    nameLabel =
        addChild(makeColumnLabel(factory, Text(language.get("GUI/Name")), orvek::core::Alignment::TOP_LEFT, dimension));
    hostLabel = addChild(
        makeColumnLabel(factory, Text(language.get("GUI/Host")), orvek::core::Alignment::TOP_CENTER, dimension));
    playersLabel = addChild(
        makeColumnLabel(factory, Text(language.get("GUI/Players")), orvek::core::Alignment::TOP_RIGHT, dimension));
    // The labels may have grown past the planned 14 units, so the container takes its height from
    // one of them. The panel's constructor reads this height to decide how much the list gives up.
    setDimension(Vector(width, nameLabel->getDimension().getY()));
}

GameBrowserPanel::Headline::~Headline() = default;

// ---------------------------------------------------------------- row

GameBrowserPanel::GameListItem::GameListItem(orvek::gui::GUI& gui, const std::string& key, const Text& name,
                                             const Text& host, const Text& players)
    : orvek::gui::AbstractListItem(gui, key),
      hostLabel(nullptr),
      nameLabel(nullptr),
      playersLabel(nullptr),
      world(nullptr),
      tooltipMade(false) {
    getContent().setLayout(getFactory().createFlowLayout(orvek::core::Alignment::TOP_LEFT,
                                                         orvek::gui::Layout::GAP_DEFAULT));
    setMinDimension(Vector(0.0f, 12.0f));
    nameLabel = makeLabel(name, orvek::core::Alignment::CENTER_LEFT);
    hostLabel = makeLabel(host, orvek::core::Alignment::CENTER);
    // Must be the last label made: setDimension takes a set playersLabel as the sign that all
    // three exist, and would otherwise resize through a null pointer.
    playersLabel = makeLabel(players, orvek::core::Alignment::CENTER_RIGHT);
}

GameBrowserPanel::GameListItem::~GameListItem() = default;

void GameBrowserPanel::GameListItem::setInfo(const tarsune::core::ServerInfo& value,
                                             const tarsune::world::World& tooltipWorld) {
    info = value;
    // Only the address is kept, so the world must outlive the row; the game's description above is
    // copied.
    world = &tooltipWorld;
    // A tooltip made from the earlier description no longer counts, and the next getHint makes a
    // new one.
    tooltipMade = false;
}

// The tooltip is made when first asked for: a list of many games makes
// only the ones a player points at.
orvek::gui::Component* GameBrowserPanel::GameListItem::getHint() const {
    if (!tooltipMade && world != nullptr) {
        // Set before the attempt, so that a tooltip that fails is tried and logged once and not at
        // each later call.
        tooltipMade = true;
        // Making the tooltip late changes the row inside a const getter, and setHint needs a row
        // that is not const.
        auto& self = const_cast<GameListItem&>(*this);
        try {
            self.setHint(getTooltip(info, *world), true);
        } catch (const std::exception& error) {
            // A faction whose icon markup does not read: the row goes without its tooltip.
            ORVEK_WARNING(std::string("No tooltip for the game \"") + info.name + "\": " + error.what());
        }
    }
    return orvek::gui::AbstractListItem::getHint();
}

orvek::gui::Label* GameBrowserPanel::GameListItem::makeLabel(const Text& caption, unsigned int alignment) {
    auto ownedLabel = getFactory().createLabel(Text(""));
    orvek::gui::Label* label = ownedLabel.get();
    label->setCaption(caption, true);
    // The row is one line of the skin's font high; the columns share its width.
    const float height = std::max(12.0f, lineHeight(*label));
    label->setAutoSize(false);
    // The width is a placeholder; setDimension gives the label its column once the row's own width
    // is known.
    label->setDimension(Vector(1.0f, height));
    // Presses and the tooltip belong to the row as a whole, so the label must not take the pointer
    // for itself.
    label->setInteractive(false);
    label->setWordCut(true);
    label->setAlignment(alignment);
    addChild(std::move(ownedLabel));
    return label;
}

void GameBrowserPanel::GameListItem::setDimension(const Vector& dimension) {
    orvek::gui::AbstractListItem::setDimension(dimension);
    // The base constructor sizes the row before its labels exist.
    if (playersLabel == nullptr) {
        return;
    }
    // Read after the base call, which has just given the content its new size.
    const Vector content = getContent().getDimension();
    const Vector column = columnDimension(content.getX(), content.getY());
    for (orvek::gui::Label* label : {nameLabel, hostLabel, playersLabel}) {
        label->setDimension(column);
    }
    // The labels have new widths, so the layout has to place them again.
    getContent().reposition();
}

// ---------------------------------------------------------------- panel

GameBrowserPanel::GameBrowserPanel(MenuHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), ZERO, Vector(386.0f, 360.0f),
                        hud.getCore()->getLanguageManager()->get("GUI/GameBrowser"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)),
      buttonBar(nullptr),
      cancelButton(nullptr),
      headline(nullptr),
      hud(hud),
      statusLabel(nullptr),
      joinButton(nullptr),
      gameList(nullptr),
      newButton(nullptr),
      refreshButton(nullptr),
      spacer(nullptr),
      greeted(false),
      sinceQuery(0) {
    setVisible(false, false);
    setBlendFactor(0.0);
    // The bar's second line holds three buttons side by side.
    const float buttons = 3.0f * BUTTON_DIMENSION.getX() + 2.0f * orvek::gui::Layout::GAP_DEFAULT.getX();
    // Done before any child is made, because the headline, the list and the bar all take their
    // width from the content.
    if (getContent().getDimension().getX() < buttons) {
        setContentDimension(Vector(buttons, getContent().getDimension().getY()));
    }
    headline = addChild(std::make_unique<Headline>(*this));

    orvek::gui::GUIFactory& factory = getFactory();
    auto ownedGameList = factory.createList();
    gameList = ownedGameList.get();
    const float buttonHeight = orvek::gui::Button::getDefaultDimension().getY();
    // A headline taller than its 14 units takes that room from the list.
    const float headlineExtra = std::max(0.0f, headline->getDimension().getY() - HEADLINE_HEIGHT);
    // The list gets what the headline, two button lines and the spacing leave. With buttons 20
    // units high and a headline of 17, that is the content height less 40 + 24 + 3 = 67.
    gameList->setDimension(getContent().getDimension() - Vector(0.0f, 2.0f * buttonHeight + 24.0f + headlineExtra));
    addChild(std::move(ownedGameList));

    auto ownedStatusLabel = factory.createLabel(Text(""));
    statusLabel = ownedStatusLabel.get();
    statusLabel->setAutoSize(false);
    // An inset of 4 units on each side, which is why the dimension below is 8 less both ways.
    statusLabel->setPosition(Vector(4.0f, 4.0f));
    statusLabel->setDimension(gameList->getDimension() - Vector(8.0f, 8.0f));
    statusLabel->setWordWrap(true);
    statusLabel->setAlignment(orvek::core::Alignment::CENTER);
    // The label lies over the list as its child: it has to stay above the rows, and being
    // non-interactive it leaves presses to them.
    statusLabel->setStayOnTop(true);
    statusLabel->setInteractive(false);
    statusLabel->setVisible(false, false);
    gameList->addChild(std::move(ownedStatusLabel));

    addButtonBar();
    // Selections and double presses are sent by the list itself; without this they would not reach
    // onMessage.
    gameList->addReceiver(this);
    addReceiver(this);
}

GameBrowserPanel::~GameBrowserPanel() { serverInfos.clear(); }

GUI& GameBrowserPanel::getClientGUI() const { return static_cast<GUI&>(getGUI()); }

orvek::gui::Button* GameBrowserPanel::addButton(const std::string& key) {
    auto ownedButton = getFactory().createButton(Text(getCore()->getLanguageManager()->get(key)));
    orvek::gui::Button* button = ownedButton.get();
    button->setDimension(BUTTON_DIMENSION);
    // The layout places children in the order they are added, so the order of the addButton calls
    // is the order on the bar, and the bar must exist before the first of them.
    buttonBar->addChild(std::move(ownedButton));
    button->addReceiver(this);
    return button;
}

void GameBrowserPanel::addButtonBar() {
    orvek::gui::GUIFactory& factory = getFactory();
    std::unique_ptr<orvek::gui::FlowLayout> layout =
        factory.createFlowLayout(orvek::core::Alignment::BOTTOM_RIGHT, orvek::gui::Layout::GAP_DEFAULT);
    // Needed for the spacer below: a layout that collapsed hidden children would give its room
    // away.
    layout->setCollapseInvisible(false);
    auto ownedButtonBar = factory.createLayoutContainer(std::move(layout));
    buttonBar = ownedButtonBar.get();
    const float width = getContent().getDimension().getX();
    buttonBar->setDimension(Vector(width, 2.0f * orvek::gui::Button::getDefaultDimension().getY() + 4.0f));
    addChild(std::move(ownedButtonBar));
    // The hidden spacer keeps its room, so Refresh sits alone on the first
    // line and the other three below it.
    auto ownedSpacer = factory.createContainer(ZERO, ZERO);
    spacer = ownedSpacer.get();
    // The 124 units left over are Refresh's 120 and 4 for the gap, so the first line is full and
    // New wraps to the second.
    spacer->setDimension(Vector(width - 124.0f, 20.0f));
    spacer->setVisible(false, false);
    buttonBar->addChild(std::move(ownedSpacer));
    refreshButton = addButton("GUI/Refresh");
    newButton = addButton("GUI/New");
    joinButton = addButton("GUI/Join");
    cancelButton = addButton("GUI/Cancel");
}

std::pair<std::string, unsigned short> GameBrowserPanel::getMasterServer(const orvek::gui::Component& component) {
    const std::string* setting = component.getCore()->getConfigManager()->contains("MasterServer");
    if (setting != nullptr) {
        try {
            // An address that does not parse throws; the warning is logged and control falls
            // through to the default below, as it does when the setting is missing.
            return CommunicationEndpoint::parse(*setting);
        } catch (const std::exception& error) {
            ORVEK_WARNING(std::string(error.what()) + " The default master server is asked.");
        }
    }
    return {CommunicationEndpoint::MASTER_SERVER_HOST, CommunicationEndpoint::getMasterServerPort()};
}

void GameBrowserPanel::setStatus(const std::string& key) {
    statusLabel->setCaption(Text(getCore()->getLanguageManager()->get(key)), true);
}

void GameBrowserPanel::enableButtons(bool join, bool others) {
    // Cancel has no switch here, so the player can leave or break off at any stage.
    joinButton->setEnabled(join);
    refreshButton->setEnabled(others);
    newButton->setEnabled(others);
}

void GameBrowserPanel::update(unsigned int elapsed) {
    orvek::gui::Panel::update(elapsed);
    // Capped at the interval, so the counter does not go on growing while the panel is hidden or
    // the list cannot be asked for.
    sinceQuery = std::min(sinceQuery + elapsed, LIST_REFRESH_INTERVAL);
    // Only a list that stands: not while it is asked for, nor while a join
    // or a game is under way.
    GUI& gui = getClientGUI();
    // The Refresh button doubles as a state: sendRefreshQuery and a join switch it off, and the
    // arrival of a list switches it on. The communicator test matters because an answer would
    // otherwise be read by someone else.
    if (!isVisible() || sinceQuery < LIST_REFRESH_INTERVAL || !greeted || !refreshButton->isEnabled() ||
        gui.getCommunicator() != this) {
        return;
    }
    orvek::network::tcp::Client& client = gui.getNetwork()->getTCPClient();
    if (!client.isConnected(CommunicationEndpoint::MASTER_SERVER_ID)) {
        return;
    }
    // Reset only when a query really goes out; a missing connection leaves the time elapsed, and
    // the next update looks again. Unlike sendRefreshQuery, this keeps the old rows and buttons in
    // place until the answer arrives.
    sinceQuery = 0;
    ServerCommand::send(client, Command::GAME_LIST, orvek::core::Packet(), MASTER);
}

void GameBrowserPanel::sendRefreshQuery() {
    // A query asked for by hand also restarts the wait for the automatic one.
    sinceQuery = 0;
    serverInfos.clear();
    gameList->clearItems();
    setStatus("Messages/RetrievingList");
    statusLabel->setVisible(true, true);
    enableButtons(false, false);
    orvek::network::tcp::Client& client = getClientGUI().getNetwork()->getTCPClient();
    // Four states are told apart: connected and greeted asks at once; connected but not greeted
    // waits for communicate; neither connected nor connecting opens a connection; connecting does
    // nothing, as CONNECTED will bring the query.
    if (client.isConnected(CommunicationEndpoint::MASTER_SERVER_ID)) {
        // A connection whose CONNECTED is still to be read has not had its
        // VERSION yet: the query follows the greeting there.
        if (greeted) {
            ServerCommand::send(client, Command::GAME_LIST, orvek::core::Packet(), MASTER);
        }
    } else if (!client.isConnecting(CommunicationEndpoint::MASTER_SERVER_ID)) {
        const auto [host, port] = getMasterServer(*this);
        // Cleared before connecting, so that no query can go out on the new connection ahead of
        // its VERSION.
        greeted = false;
        client.connect(host, port, CommunicationEndpoint::MASTER_SERVER_ID, -1);
    }
}

void GameBrowserPanel::communicate() {
    orvek::network::tcp::Client& client = getClientGUI().getNetwork()->getTCPClient();
    // Reads until no message is waiting; the loop ends when the message returned tests false.
    while (orvek::network::NetworkMessage message = client.getMessage(MASTER)) {
        switch (message.getCommand()) {
        case orvek::network::ReservedCommand::CONNECTED: {
            orvek::core::Packet version;
            tarsune::core::Version::VERSION.serialize(version);
            // The version has to be the first thing sent on the connection; the list query follows
            // only at the end of this case.
            ServerCommand::send(client, Command::VERSION, version, MASTER);
            client.setRelay(CommunicationEndpoint::MASTER_SERVER_ID);
            // Must be set before sendRefreshQuery, which sends nothing on a connection that has
            // not been greeted.
            greeted = true;
            identities.clear();
            identityAnswers = 0;
            sendRefreshQuery();
            break;
        }
        case orvek::network::ReservedCommand::DISCONNECTED:
            greeted = false;
            setStatus("Messages/MasterServerUnreachable");
            // With the connection gone, Refresh is the way to try again: sendRefreshQuery then
            // finds no connection and opens one.
            refreshButton->setEnabled(true);
            newButton->setEnabled(true);
            break;
        case Command::SERVER_INFO: {
            std::string key;
            // The server sends only the last part of a language key; the text itself comes from
            // the client's language. The panel gives way to that message, and reading stops here.
            message >> key;
            setVisible(false, true);
            hud.showMessage("Messages/ServerInfo", "Messages/" + key);
            return;
        }
        case Command::GAME_LIST: {
            serverInfos.clear();
            // The identities of this list follow it.
            identities.clear();
            // A description cut short is still listed with what it held.
            // Only the first MAX_GAMES by the list's order are kept: past
            // them, the last one goes (of equal names the latest to arrive).
            std::size_t leftOut = 0;
            std::size_t shortened = 0;
            // Stops at the end of the data or at the first read that leaves the message in a bad
            // state, whichever comes first.
            while (message.isGood() && message.getRemaining() > 0) {
                tarsune::core::ServerInfo info;
                if (info.deserializeBounded(message)) {
                    ++shortened;
                }
                // Equal elements keep their order of arrival, so dropping the last one below drops
                // the latest of them.
                serverInfos.insert(std::move(info));
                if (serverInfos.size() > MAX_GAMES) {
                    // Trimmed after each insert, so the set holds at most one game too many at any
                    // time, however long the list is. The game dropped may be the one just
                    // inserted.
                    serverInfos.erase(std::prev(serverInfos.end()));
                    ++leftOut;
                }
            }
            if (leftOut > 0) {
                // The total is rebuilt from the games kept and those left out, since every insert
                // beyond the limit was matched by one removal.
                ORVEK_WARNING("The master server listed " + std::to_string(serverInfos.size() + leftOut) +
                              " games: the browser shows the first " + std::to_string(serverInfos.size()) +
                              " by name and leaves " + std::to_string(leftOut) + " out.");
            }
            if (shortened > 0) {
                ORVEK_WARNING("The master server described " + std::to_string(shortened) +
                              " games beyond the bounds of a game (" +
                              std::to_string(tarsune::core::ServerInfo::PLAYERS_MAX) + " players, texts of " +
                              std::to_string(tarsune::core::ServerInfo::TEXT_LENGTH_MAX) +
                              " bytes): the browser shows what the bounds hold.");
            }
            // The identities were cleared above, so until they arrive a seat is matched by address
            // and port alone; GAME_IDENTITIES calls refresh again with the finer answer.
            refresh();
            break;
        }
        case Command::GAME_IDENTITIES: {
            // Identities read before a malformed one stay in the map and are used; the warning
            // gives their number.
            if (!tarsune::core::GameIdentity::deserialize(message, identities)) {
                ORVEK_WARNING("The master server sent game identities of a form no master server sends: the "
                              "browser reads the " + std::to_string(identities.size()) + " before them.");
            }
            ++identityAnswers;
            // Comes before refresh, so that the rows and the Join button no longer offer a seat
            // that has just been let go.
            forgetEndedSeats();
            refresh();
            break;
        }
        default:
            break;
        }
    }
}

std::string GameBrowserPanel::getKey(const tarsune::core::ServerInfo& info) {
    // Identifies a game across two lists: id 7 at host "alpha" and port 5000 gives "7:alpha:5000".
    // The parts are compared as a whole and not split again, so a ":" within the address does no
    // harm here.
    return std::to_string(info.id) + ":" + info.address + ":" + std::to_string(info.port);
}

std::string GameBrowserPanel::getPlayersText(const tarsune::core::ServerInfo& info) {
    // Three names with a maximum of 8 give "3 / 8".
    return std::to_string(info.players.size()) + " / " + std::to_string(static_cast<unsigned int>(info.maxPlayers));
}

Text GameBrowserPanel::getTooltip(const tarsune::core::ServerInfo& info, const tarsune::world::World& world) {
    const orvek::core::LanguageManager& language = world.getLanguageManager();
    Text tooltip(language.get("GUI/Players") + ":");
    for (std::size_t i = 0; i < info.players.size(); ++i) {
        tooltip << Text::NewLine();
        tooltip << Text::fromPlainLine(info.players[i] + " (");
        // The list of factions can be shorter than that of the players; a player without an entry
        // is shown as random, like one whose entry is empty.
        const std::string faction = i < info.factions.size() ? info.factions[i] : std::string();
        if (faction.empty()) {
            tooltip << Text(language.get("GUI/Random"));
        } else if (const tarsune::world::Faction* known = world.getFactionManager().contains(faction)) {
            // The icon tag is markup and has to be parsed, while names that came over the network
            // go in as plain lines. Parsing may throw, which getHint catches.
            tooltip << Text(known->getIconTag(ICON_SIZE) + " " + known->getDisplayName());
        } else {
            // A faction this client does not know: its name as sent.
            tooltip << Text::fromPlainLine(faction);
        }
        tooltip << Text::fromPlainText(")");
    }
    return tooltip;
}

void GameBrowserPanel::refresh() {
    // A list asked for again keeps the row the player chose, while it is listed.
    std::string selected;
    if (gameList->getSelectedItemID() >= 0) {
        if (const auto* row = dynamic_cast<const GameListItem*>(gameList->getSelectedItem())) {
            // Kept as a key and not as an index, since the new list may place the game elsewhere,
            // and copied out before clearItems drops the row.
            selected = getKey(row->getInfo());
        }
    }
    gameList->clearItems();
    tarsune::world::World& world = *getClientGUI().getWorld();
    for (const tarsune::core::ServerInfo& info : serverInfos) {
        // A game that holds this client's seat says so beside its count.
        const std::string players =
            getPlayersText(info) +
            (holdsSeat(info) ? " (" + getCore()->getLanguageManager()->get("GUI/YourSeat") + ")" : std::string());
        auto ownedRow = std::make_unique<GameListItem>(getGUI(), getKey(info), Text::fromPlainLine(info.name),
                                                       Text::fromPlainLine(info.host), Text::fromPlainLine(players));
        auto* row = ownedRow.get();
        row->setInfo(info, world);
        gameList->addItem(std::move(ownedRow), false);
    }
    // The rows are laid out once, all together.
    gameList->refresh();
    if (!selected.empty()) {
        for (unsigned int i = 0; i < gameList->getItemCount(); ++i) {
            if (const auto* row = dynamic_cast<const GameListItem*>(gameList->getItem(i));
                row != nullptr && getKey(row->getInfo()) == selected) {
                // The first row with the same key is taken. If the game is no longer listed,
                // nothing is selected and enableJoin finds no row.
                gameList->setSelectedItemID(static_cast<int>(i), false);
                break;
            }
        }
    }
    if (!serverInfos.empty()) {
        statusLabel->setVisible(false, true);
    } else {
        setStatus("Messages/NoGames");
    }
    // Refresh being enabled also tells update that the query has been answered and the interval
    // may run again.
    refreshButton->setEnabled(true);
    newButton->setEnabled(true);
    // Join follows the selected row, if any is left; without one it waits
    // under its plain caption.
    enableJoin();
}

bool GameBrowserPanel::hasSeat(const tarsune::core::ServerInfo& info) {
    // A game with 7 of 8 players has a seat, one with 8 of 8 has none, and neither has one with
    // more names than its maximum.
    return info.players.size() < static_cast<std::size_t>(info.maxPlayers);
}

bool GameBrowserPanel::holdsSeat(const tarsune::core::ServerInfo& info) const {
    const StatusPane* pane = getClientGUI().getStatusPane();
    // The status pane's record for this address and port comes first; the identities below can
    // only narrow it down.
    if (pane == nullptr || !pane->holdsSeat(info.address, info.port)) {
        return false;
    }
    // A seat of an older client, or a game whose identity is not known (an
    // older game or master server): by address and port alone.
    const std::string kept = pane->getSeatIdentity(info.address, info.port);
    const auto listed = identities.find(info.id);
    // With both identities known they must agree: a new game on the port of an ended one carries
    // another identity and does not count as holding the seat.
    return kept.empty() || listed == identities.end() || listed->second == kept;
}

void GameBrowserPanel::forgetEndedSeats() {
    StatusPane* pane = getClientGUI().getStatusPane();
    if (pane == nullptr) {
        return;
    }
    // Per address and port: whether every game listed there has a known
    // identity, and whether one of them is the kept seat's.
    std::map<std::pair<std::string, unsigned short>, std::pair<bool, bool>> games;
    for (const tarsune::core::ServerInfo& info : serverInfos) {
        const std::string kept = pane->getSeatIdentity(info.address, info.port);
        // No identity was kept for this address and port, either because there is no seat or
        // because it has none on record, so there is nothing to compare.
        if (kept.empty()) {
            continue;
        }
        // The first game at an address and port starts the entry as "all known, none the same";
        // later ones there get the same entry and change it through these references.
        auto& [allKnown, same] = games.try_emplace({info.address, info.port}, true, false).first->second;
        const auto listed = identities.find(info.id);
        if (listed == identities.end()) {
            allKnown = false;
        } else if (listed->second == kept) {
            same = true;
        }
    }
    for (const auto& [game, found] : games) {
        // Decided only after all games have been seen, as a later one at the same address and port
        // may be the match. One unknown identity is enough to keep the seat, and a seat whose
        // address is not listed has no entry and stays.
        if (found.first && !found.second) {
            orvek::core::logger.logInfo("The seat kept for the game at " + game.first + ":" +
                                        std::to_string(game.second) +
                                        " was of a game that has ended there; it is let go.");
            pane->forgetSeat(game.first, game.second);
        }
    }
}

void GameBrowserPanel::enableJoin() {
    const auto* row = gameList->getSelectedItemID() < 0 ? nullptr
                                                        : dynamic_cast<const GameListItem*>(gameList->getSelectedItem());
    // A kept seat changes the caption and also opens the button for a full game: with 8 of 8
    // players, Join is off for a stranger but on for the player who holds one of those seats.
    const bool back = row != nullptr && holdsSeat(row->getInfo());
    joinButton->setCaption(Text(getCore()->getLanguageManager()->get(back ? "GUI/TakeBackSeat" : "GUI/Join")));
    joinButton->setEnabled(back || (row != nullptr && hasSeat(row->getInfo())));
}

void GameBrowserPanel::joinSelectedGame() {
    if (gameList->getSelectedItemID() < 0) {
        return;
    }
    const auto* row = dynamic_cast<const GameListItem*>(gameList->getSelectedItem());
    // A full game would only refuse the player, unless it holds the player's seat.
    if (row == nullptr || !(hasSeat(row->getInfo()) || holdsSeat(row->getInfo()))) {
        return;
    }
    // The row's own description: an address holding ":" still joins its host.
    const tarsune::core::ServerInfo& info = row->getInfo();
    // Connect directly offers the game joined last, this one too.
    DirectConnectPanel::rememberGame(getClientGUI(), info.address, info.port);
    // The id tells which of the games at this address is meant; Connect directly passes -1 in its
    // place.
    getClientGUI().getStatusPane()->connect(info.address, info.port, static_cast<int>(info.id));
    // Blocks a second join, and through the disabled Refresh button also stops the automatic
    // queries, until Cancel or a new query brings the buttons back.
    enableButtons(false, false);
}

void GameBrowserPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    GUI& gui = getClientGUI();
    if (sender == this) {
        if (message == orvek::gui::MessageType::SHOWN) {
            gui.getStatusPane()->setReturnPanel(this);
            // The panel has to be the communicator before the query goes out, so that the answers
            // are read by communicate.
            gui.setCommunicator(this);
            sendRefreshQuery();
        }
        return;
    }
    if (sender == gameList) {
        if (message == orvek::gui::MessageType::SELECTED) {
            enableJoin();
        } else if (message == orvek::gui::MessageType::DOUBLE_PRESSED) {
            joinSelectedGame();
        }
        return;
    }
    if (!(message == orvek::gui::MessageType::ACTIVATED)) {
        return;
    }
    if (sender == cancelButton && isVisible()) {
        orvek::network::tcp::Client& client = gui.getNetwork()->getTCPClient();
        StatusPane& pane = *gui.getStatusPane();
        // Connection 0 is the game's, apart from the master server's. A join still connecting is
        // cut off and the browser stays; with no join and no status pane showing, the browser
        // closes; with the pane showing, only the pane is reset.
        if (client.isConnecting(0)) {
            client.disconnect(0);
            // The join is abandoned: the list is read here again.
            gui.setCommunicator(this);
        } else if (!pane.isVisible()) {
            // Leaving the browser ends the master connection, so the next showing connects and
            // greets anew.
            client.disconnect(MASTER);
            setVisible(false, true);
            hud.getMenuPanel()->setVisible(true, true);
        }
        pane.setState(StatusPane::IDLE, true, false, false);
        enableButtons(false, true);
        // Join was just switched off with the others set on; this gives it the state and caption
        // the selected row calls for.
        enableJoin();
    } else if (sender == joinButton) {
        joinSelectedGame();
    } else if (sender == newButton) {
        gui.getStatusPane()->initGame(false, false);
    } else if (sender == refreshButton) {
        sendRefreshQuery();
    }
}

} // namespace tarsune::client::gui::menu
