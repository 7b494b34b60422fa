/*
 * Maps the world's non-native players onto a fixed set of rows and turns choices made in those
 * rows into server commands. Messages from the world set or clear a row's player and refresh it;
 * messages from the drop lists are packed and sent without touching the player. The rows hold
 * plain pointers to players the world keeps, so a removed player has to be dropped from its row.
 * Players beyond the last row are not shown.
 */
#include "game/Client/GUI/Menu/PlayersContainer.h"

#include <memory>

#include "engine/Core/Alignment.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Menu/PlayerSlot.h"
#include "game/Client/GUI/Menu/Selection.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Core/Command.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::gui::menu {

namespace {

using orvek::core::Vector;

// Adds a caption of fixed width, so that a long translation does not shift the columns. The
// container owns the label; the returned pointer is only for later access.
orvek::gui::Label* header(orvek::gui::LayoutContainer& container, const std::string& caption, float width) {
    auto ownedLabel = container.getFactory().createLabel(orvek::video::Text::fromPlainText(caption));
    orvek::gui::Label* label = ownedLabel.get();
    label->setAutoSize(false);
    label->setDimension(Vector(width, 12.0f));
    label->setAlignment(orvek::core::Alignment::TOP_LEFT);
    label->setWordCut(true);
    container.addChild(std::move(ownedLabel));
    return label;
}

} // namespace

GameLobbyPanel::PlayersContainer::PlayersContainer(GameLobbyPanel& lobby)
    : orvek::gui::LayoutContainer(lobby.getGUI(), std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT,
                                                                             orvek::gui::Layout::GAP_DEFAULT)),
      factionLabel(nullptr),
      lobby(lobby),
      nameLabel(nullptr) {
    setDimension(Vector(LEFT_COLUMN_DIMENSION.getX(), 156.0f));
    const float marks = 2.0f * PlayerSlot::READY_BUTTON_DIMENSION.getX();
    // Must give the same width as the name list in PlayerSlot: for a column of 416 it is (416 - 16
    // - 24) * 0.5 = 188.
    const float nameWidth = (LEFT_COLUMN_DIMENSION.getX() - 16.0f - marks) * 0.5f;
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    nameLabel = header(*this, language.get("GUI/Player"), nameWidth);
    factionLabel = header(*this, language.get("GUI/Faction"), LEFT_COLUMN_DIMENSION.getX() - 16.0f - nameWidth - marks);
    // All rows are made here and their number stays the same afterwards; a row without a player
    // shows as a closed slot.
    for (int i = 0; i < tarsune::world::World::NON_NATIVE_PLAYERS_MAX; ++i) {
        auto* slot = addChild(std::make_unique<PlayerSlot>(*this, lobby.getWorld()));
        slots.push_back(slot);
        // Without these registrations a choice in either list would not reach onMessage.
        slot->getNameDropList()->addReceiver(this);
        slot->getFactionDropList()->addReceiver(this);
    }
}

GameLobbyPanel::PlayersContainer::~PlayersContainer() {
    for (PlayerSlot* slot : slots) {
        removeChild(slot);
        delete slot;
    }
}

void GameLobbyPanel::PlayersContainer::reposition() {}

// Empties the rows and redraws them, where clear() drops the pointers only.
void GameLobbyPanel::PlayersContainer::reset() {
    for (PlayerSlot* slot : slots) {
        slot->setPlayer(nullptr);
        slot->refresh();
    }
}

// The widgets keep showing the former players until a refresh, which rebuild() does once the rows
// are filled again.
void GameLobbyPanel::PlayersContainer::clear() {
    for (PlayerSlot* slot : slots) {
        slot->setPlayer(nullptr);
    }
}

// Fills the rows from the top in the player manager's order, then refreshes all of them so that
// rows left over turn back into closed slots.
void GameLobbyPanel::PlayersContainer::rebuild() {
    clear();
    auto slot = slots.begin();
    for (tarsune::world::Player* player : lobby.getWorld().getPlayerManager().getItems()) {
        if (slot == slots.end()) {
            break;
        }
        // Null entries and natives use up no row: for a person, a native and a computer player,
        // the first two rows are taken.
        if (player != nullptr && !player->isNative()) {
            (*slot++)->setPlayer(player);
        }
    }
    for (PlayerSlot* row : slots) {
        row->refresh();
    }
}

// Enabling does not simply switch the lists on: the refresh decides for each row by admin rights
// and player kind. Disabling holds until the row's next refresh, which sets the state anew.
void GameLobbyPanel::PlayersContainer::setEnabled(bool enabled) {
    for (PlayerSlot* slot : slots) {
        if (enabled) {
            slot->refresh();
        } else {
            slot->getNameDropList()->setEnabled(false);
            slot->getFactionDropList()->setEnabled(false);
        }
    }
}

// Each list holds the factions that were available when it was last filled; this fills them all
// again.
void GameLobbyPanel::PlayersContainer::refreshFactionDropLists() {
    for (PlayerSlot* slot : slots) {
        slot->refreshFactionDropList();
    }
}

// Serves two kinds of sender: the world, whose messages change the rows, and the rows' drop lists,
// whose changes go to the server.
void GameLobbyPanel::PlayersContainer::onMessage(const orvek::core::Message& message) {
    orvek::gui::LayoutContainer::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    if (sender == &lobby.getWorld()) {
        // The world sends units, cities, territories and more under other
        // types (a world destroyed before a load sends all of them): only a
        // player's message carries a player.
        if (!(message == tarsune::world::WorldMessage::PLAYER_CREATED ||
              message == tarsune::world::WorldMessage::PLAYER_REMOVED ||
              message == tarsune::world::WorldMessage::PLAYER_CHANGED)) {
            return;
        }
        auto* player = static_cast<tarsune::world::Player*>(message.getData());
        if (player == nullptr || player->isNative()) {
            return;
        }
        if (message == tarsune::world::WorldMessage::PLAYER_CREATED) {
            // All rows are searched for the player before a free one is taken, because a free row
            // can lie above the one the player already has. Stopping at the first free row would
            // show the player twice. With no free row the player is left out.
            for (PlayerSlot* slot : slots) {
                if (slot->getPlayer() == player) {
                    return;
                }
            }
            for (PlayerSlot* slot : slots) {
                if (slot->getPlayer() == nullptr) {
                    slot->setPlayer(player);
                    slot->refresh();
                    return;
                }
            }
        } else if (message == tarsune::world::WorldMessage::PLAYER_REMOVED ||
                   message == tarsune::world::WorldMessage::PLAYER_CHANGED) {
            for (PlayerSlot* slot : slots) {
                if (slot->getPlayer() == player) {
                    if (message == tarsune::world::WorldMessage::PLAYER_REMOVED) {
                        // The pointer is cleared before the refresh, so the refresh does not read
                        // the departing player. The row stays empty in its place and the rows
                        // below do not move up.
                        slot->setPlayer(nullptr);
                    }
                    slot->refresh();
                    return;
                }
            }
        }
        return;
    }
    if (!(message == orvek::gui::MessageType::VALUE_CHANGED)) {
        return;
    }
    const GUI& gui = lobby.getClientGUI();
    for (PlayerSlot* slot : slots) {
        tarsune::world::Player* player = slot->getPlayer();
        if (sender == slot->getNameDropList()) {
            const std::string kind = Selection::of(*slot->getNameDropList());
            // This test also protects the conversion below: std::stoul throws on an empty text and
            // on "Player".
            if (kind.empty() || kind == "Player" || (player != nullptr && player->isHumanControlled())) {
                // The player's own entry names no slot kind, and a human
                // player's row takes none: the row shows what the world
                // holds again.
                slot->refreshNameDropList();
                return;
            }
            orvek::core::Packet packet;
            // A row without a player sends -1 as the id, so the id travels as a signed byte and
            // has to stay within 127. Choosing difficulty 3 on an empty row sends -1 and 5. The
            // row's own position is not part of the packet.
            packet << static_cast<signed char>(player != nullptr ? static_cast<int>(player->getID()) : -1)
                   << static_cast<unsigned char>(std::stoul(kind));
            ServerCommand::send(gui, tarsune::core::Command::SET_PLAYER_SLOT, packet);
            return;
        }
        if (sender == slot->getFactionDropList()) {
            const std::string faction = Selection::of(*slot->getFactionDropList());
            // An empty row or a missing selection sends nothing. "Random" goes out as it stands,
            // in the place of a faction name.
            if (player != nullptr && !faction.empty()) {
                orvek::core::Packet packet;
                packet << static_cast<unsigned char>(player->getID()) << faction;
                ServerCommand::send(gui, tarsune::core::Command::SET_PLAYER_FACTION, packet);
            }
            return;
        }
    }
}

} // namespace tarsune::client::gui::menu
