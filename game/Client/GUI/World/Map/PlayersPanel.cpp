/*
 * Lists the human players of a multiplayer game with faction, name, readiness and ping. The
 * constructor creates a fixed number of hidden rows, and a player's ID is the index of his row, so
 * rows are filled and hidden but never added or moved later. World messages drive the rest:
 * changes of the parameters or the arrival of a world decide whether the panel is visible, a new
 * world refills all rows, and player messages update a single row. After rows change, the content
 * is repositioned so that the layout takes account of the visible ones.
 */
#include "game/Client/GUI/World/Map/PlayersPanel.h"

#include <cmath>

#include "engine/Core/Color.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Message.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/World/KnownTexture.h"
#include "game/Client/GUI/World/LanguageText.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world::map {

using orvek::core::Vector;
using tarsune::world::WorldMessage;

// Builds an empty row 16 high and as wide as the panel's content, so the panel's content must have
// its size by now. The raw pointers stay valid after the moves because the row owns its children.
PlayersPanel::PlayerContainer::PlayerContainer(PlayersPanel& panel)
    : orvek::gui::LayoutContainer(panel.getGUI(),
                                  std::make_unique<orvek::gui::FlowLayout>(0, orvek::gui::Layout::GAP_DEFAULT)) {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    setDimension(Vector(panel.getContent().getDimension().getX(), 16.0f));
    const Vector icon(16.0f, 16.0f);
    auto ownedPingImage = factory.createImage(Vector(0.0f, 0.0f), icon, "");
    pingImage = ownedPingImage.get();
    pingImage->setAutoSize(false);
    pingImage->setDimension(icon);
    auto ownedFactionImage = factory.createImage(Vector(0.0f, 0.0f), icon, "");
    factionImage = ownedFactionImage.get();
    factionImage->setAutoSize(false);
    factionImage->setDimension(icon);
    auto ownedNameLabel = factory.createLabel(orvek::video::Text(""));
    nameLabel = ownedNameLabel.get();
    nameLabel->setAutoSize(false);
    // The name gets what the two icons and 8 units of spacing leave: a row 224 wide gives 224 - 8
    // - 16 - 16 = 184. Longer names are cut because the label does not size itself.
    nameLabel->setDimension(Vector(getDimension().getX() - 8.0f - pingImage->getDimension().getX() -
                                       factionImage->getDimension().getX(),
                                   getDimension().getY()));
    nameLabel->setAlignment(3);
    nameLabel->setWordCut(true);
    // Added in display order, which differs from the order of creation: faction, name, ping.
    addChild(std::move(ownedFactionImage));
    addChild(std::move(ownedNameLabel));
    addChild(std::move(ownedPingImage));
}

PlayersPanel::PlayerContainer::~PlayerContainer() = default;

// Fills the row from the player's current state, or hides it for a player without a faction or not
// controlled by a human. The faction is tested first because its color and icon are read below.
void PlayersPanel::PlayerContainer::refresh(const tarsune::world::Player& player) {
    const tarsune::world::Faction* faction = player.getFaction();
    if (faction == nullptr || !player.isHumanControlled()) {
        setVisible(false, true);
        return;
    }
    setVisible(true, true);
    orvek::core::Color color = player.isSpectator() ? orvek::core::Color::GRAY : faction->getColor();
    nameLabel->setColor(color);
    nameLabel->setCaption(orvek::video::Text::fromPlainLine(player.getName()), true);

    const orvek::core::LanguageManager& language = player.getWorld().getLanguageManager();
    setKnownTexture(*factionImage, faction->getIcon());
    const std::string status = languageText(language, player.isReady() ? "GUI/Ready" : "GUI/NotReady");
    // The name already has its color, so only the faction icon fades to a third of its opacity
    // while the player is not ready.
    if (!player.isReady()) {
        color.setAlpha(color.getAlpha() * 0.33f);
    }
    factionImage->setColor(color);
    factionImage->setHint(orvek::video::Text(status), true);

    setKnownTexture(*pingImage, player.getPingTexture());
    pingImage->setColor(player.getPingColor());
    // The ping is scaled by 1000 for the display in milliseconds and rounded: 0.0424 becomes 42.
    pingImage->setHint(orvek::video::Text(languageText(language, "GUI/LastPing") + ": " +
                                          orvek::core::toString(std::round(player.getPing() * 1000.0)) + " ms"),
                       true);
}

PlayersPanel::PlayersPanel(MapHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(234.0f, 154.0f),
                        languageText(hud.getWorld().getLanguageManager(), "GUI/Players"), nullptr),
      hud(hud) {
    getContent().setLayout(getGUI().getFactory().createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    // All rows are made up front, one for each ID from 0 to ROWS - 1. The panel owns them as
    // children, and the vector only keeps pointers for access by ID.
    for (unsigned int i = 0; i < ROWS; ++i) {
        auto ownedRow = std::make_unique<PlayerContainer>(*this);
        auto* row = ownedRow.get();
        row->setVisible(false, false);
        playerContainers.push_back(row);
        addChild(std::move(ownedRow));
    }
    // The panel is a multiplayer game's: a world screen built for a game that
    // is already under way (Continue, a loaded game) hears no change of the
    // parameters before its first frame.
    if (!hud.getWorld().getParameters().isMultiplayer()) {
        setVisible(false, false);
        setBlendFactor(0.0);
    }
    hud.getWorld().addReceiver(this);
}

PlayersPanel::~PlayersPanel() = default;

// Goes by ID and not by the manager's order, so an ID without a player leaves its row hidden and
// the other players keep theirs.
void PlayersPanel::refreshRows() {
    tarsune::world::PlayerManager& players = hud.getWorld().getPlayerManager();
    for (unsigned int id = 0; id < ROWS; ++id) {
        if (const tarsune::world::Player* player = players.contains(id)) {
            playerContainers[id]->refresh(*player);
        } else {
            playerContainers[id]->setVisible(false, true);
        }
    }
    getContent().reposition();
}

// Visibility is settled before anything else, because the test after it drops every message while
// the panel is hidden. Player messages missed that way are made up for when WORLD_CREATED refills
// all rows.
void PlayersPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    if (message.getSender() != &hud.getWorld()) {
        return;
    }
    // A world that arrives whole (a game joined while it runs, a loaded game)
    // announces its players before itself, and no change of its parameters.
    if (message == WorldMessage::PARAMETERS_CHANGED || message == WorldMessage::WORLD_CREATED) {
        setVisible(hud.getWorld().getParameters().isMultiplayer(), true);
    }
    if (!isVisible()) {
        return;
    }
    if (message == WorldMessage::WORLD_CREATED) {
        refreshRows();
        return;
    }
    const unsigned int type = message.getType();
    // Has to come before the cast below, since only these three messages are taken to carry a
    // player.
    if (type != WorldMessage::PLAYER_CREATED && type != WorldMessage::PLAYER_CHANGED &&
        type != WorldMessage::PLAYER_REMOVED) {
        return;
    }
    const auto* player = static_cast<const tarsune::world::Player*>(message.getData());
    // The ID is used as an index right after this, so a player beyond the last row is ignored.
    if (player == nullptr || player->getID() >= ROWS) {
        return;
    }
    // A player who left keeps no row.
    if (type == WorldMessage::PLAYER_REMOVED) {
        playerContainers[player->getID()]->setVisible(false, true);
    } else {
        playerContainers[player->getID()]->refresh(*player);
    }
    // Needed in both cases, since a refresh can hide or show a row just as a removal hides one.
    getContent().reposition();
}

} // namespace tarsune::client::gui::world::map
