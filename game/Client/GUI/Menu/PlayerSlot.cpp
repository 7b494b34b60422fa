/*
 * Shows one nullable player pointer as a lobby row of two drop lists and two marks. Each refresh
 * clears or hides its widget and fills it again from the player and the world, and changes neither
 * of them. Setting the player only stores the pointer, so a refresh must follow before the row
 * shows it. The item names of the first list double as slot codes: "0" is open, "1" is closed, "2"
 * to "7" are computer players and "Player" is a person. PlayersContainer reads those codes back
 * when a choice changes and sends them to the server.
 */
#include "game/Client/GUI/Menu/PlayerSlot.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Alignment.h"
#include "engine/Core/Color.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/ListItem.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextFormat.h"
#include "game/Client/GUI/Menu/PlayersContainer.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"

namespace tarsune::client::gui::menu {

namespace {

using orvek::core::Vector;
using orvek::video::Text;

// Comes to 188. PlayersContainer works out its caption widths from LEFT_COLUMN_DIMENSION instead,
// so captions and lists line up only while that column is 416 wide.
constexpr float NAME_WIDTH = (416.0f - 16.0f - 24.0f) * 0.5f;

} // namespace

const Vector GameLobbyPanel::PlayerSlot::READY_BUTTON_DIMENSION(12.0f, 20.0f);

// The raw widget pointers are taken before each move into addChild, because the moved-from
// unique_ptr is empty afterwards. The container is already used during construction: the closing
// refresh asks it for the lobby.
GameLobbyPanel::PlayerSlot::PlayerSlot(PlayersContainer& container, tarsune::world::World& world)
    : orvek::gui::LayoutContainer(container.getGUI(), std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT,
                                                                                 orvek::gui::Layout::GAP_DEFAULT)),
      factionDropList(nullptr),
      player(nullptr),
      container(container),
      latencyImage(nullptr),
      readyImage(nullptr),
      nameDropList(nullptr),
      world(world) {
    setDimension(Vector(LEFT_COLUMN_DIMENSION.getX(), 20.0f));
    const float marks = 2.0f * READY_BUTTON_DIMENSION.getX();
    orvek::gui::GUIFactory& factory = getFactory();
    auto ownedNameDropList = factory.createDropList(Vector(0.0f, 0.0f), Vector(120.0f, 20.0f));
    nameDropList = ownedNameDropList.get();
    nameDropList->setDimension(Vector(NAME_WIDTH, 20.0f));
    addChild(std::move(ownedNameDropList));
    auto ownedFactionDropList = factory.createDropList(Vector(0.0f, 0.0f), Vector(120.0f, 20.0f));
    factionDropList = ownedFactionDropList.get();
    // The faction list takes what the name list and the two marks leave: for a column of 416 that
    // is 416 - 16 - 188 - 24 = 188.
    factionDropList->setDimension(Vector(LEFT_COLUMN_DIMENSION.getX() - 16.0f - NAME_WIDTH - marks, 20.0f));
    addChild(std::move(ownedFactionDropList));
    auto ownedReadyImage = factory.createImage(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), "");
    readyImage = ownedReadyImage.get();
    readyImage->setTexture("GUI/Ready");
    readyImage->setAutoSize(false);
    readyImage->setDimension(READY_BUTTON_DIMENSION);
    addChild(std::move(ownedReadyImage));
    auto ownedLatencyImage = factory.createImage(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), "");
    latencyImage = ownedLatencyImage.get();
    latencyImage->setAutoSize(false);
    latencyImage->setDimension(READY_BUTTON_DIMENSION);
    addChild(std::move(ownedLatencyImage));
    // The player is still null here, so a new row starts as a closed slot with a disabled "Random"
    // faction and both marks hidden.
    refresh();
}

GameLobbyPanel::PlayerSlot::~PlayerSlot() = default;

void GameLobbyPanel::PlayerSlot::refresh() {
    refreshNameDropList();
    refreshFactionDropList();
    refreshReadyImage();
    refreshLatencyImage();
}

// Appends without clearing, so the caller must empty the list first or the entries double. The
// open slot is offered in multiplayer only.
void GameLobbyPanel::PlayerSlot::addNameDropListOptions() {
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    orvek::gui::GUIFactory& factory = getFactory();
    if (container.getLobby().isMultiplayer()) {
        nameDropList->addItem(
            factory.createListItem("0", Text::fromPlainText(language.get("GUI/OpenSlot")), Text(""), Text("")));
    }
    nameDropList->addItem(
        factory.createListItem("1", Text::fromPlainText(language.get("GUI/ClosedSlot")), Text(""), Text("")));
    // The array sets the order on screen, with difficulty 5 ahead of 0 to 4. Adding 2 keeps the
    // item names clear of "0" and "1": difficulty 5 becomes "7" and difficulty 0 becomes "2".
    for (unsigned int difficulty : {5u, 0u, 1u, 2u, 3u, 4u}) {
        const std::string key = "WorldParameters/Difficulty" + std::to_string(difficulty);
        auto ownedItem = factory.createListItem(
            std::to_string(difficulty + 2),
            (orvek::video::TextFormat(language.get("GUI/ComputerSlot")) % language.get(key)).text(), Text(""),
            Text(""));
        orvek::gui::ListItem* item = ownedItem.get();
        item->setHint(Text(language.get(key + "Hint")), true);
        nameDropList->addItem(std::move(ownedItem));
    }
}

// Rebuilds the list, then picks the entry that matches the player. PlayersContainer also calls
// this alone to undo a choice that it does not send on.
void GameLobbyPanel::PlayerSlot::refreshNameDropList() {
    nameDropList->clearItems();
    // hasController() has to be tested before getController(), here and in the next line.
    const bool admin = world.hasController() && world.getController().isAdmin();
    const bool own = player != nullptr && world.hasController() && player == &world.getController();
    // A human guest's row is the guest's: the server changes it for nobody.
    const bool guest = player != nullptr && player->isHumanControlled();
    // Only an admin can change a slot, only while the world is new, and never the admin's own row.
    nameDropList->setEnabled(world.isNew() && admin && !own && !guest);
    if (player == nullptr) {
        addNameDropListOptions();
        nameDropList->setSelectedItem("1", false);
        return;
    }
    const std::string name = player->getName();
    // A named person gets an extra entry at the top, added before the slot kinds.
    if (!player->isAIControlled() && !name.empty()) {
        nameDropList->addItem(getFactory().createListItem("Player", Text::fromPlainLine(name), Text(""), Text("")));
    }
    addNameDropListOptions();
    // A computer player of difficulty 3 selects "5", the same offset by 2 as in the options. A
    // player that is neither computer-controlled nor named counts as an open slot.
    if (player->isAIControlled()) {
        nameDropList->setSelectedItem(std::to_string(player->getDifficulty() + 2), false);
    } else if (!name.empty()) {
        nameDropList->setSelectedItem("Player", false);
    } else {
        nameDropList->setSelectedItem("0", false);
    }
    nameDropList->refreshItems();
}

void GameLobbyPanel::PlayerSlot::refreshFactionDropList() {
    factionDropList->clearItems();
    // "Random" is added before any early return, so there is an entry to select for an empty row
    // and for a player without a faction.
    factionDropList->addItem(getFactory().createListItem(
        "Random", Text::fromPlainText(getCore()->getLanguageManager()->get("GUI/Random")), Text(""), Text("")));
    if (player == nullptr) {
        factionDropList->setSelectedItem("Random", false);
        factionDropList->setEnabled(false);
        return;
    }
    const bool admin = world.hasController() && world.getController().isAdmin();
    // Unlike the name list, this one stays open to the local player on their own row; the admin
    // may also set it for computer players.
    factionDropList->setEnabled(world.isNew() && (player->isController() || (player->isAIControlled() && admin)));
    std::vector<tarsune::world::Faction*> factions = world.getPlayerManager().getAvailablePlayerFactions();
    // The player's own faction may be absent from the available ones. It is added to this local
    // vector so that the selection below finds its entry, and the search keeps it from appearing
    // twice.
    if (const tarsune::world::Faction* own = player->getFaction()) {
        if (std::find(factions.begin(), factions.end(), own) == factions.end()) {
            factions.push_back(const_cast<tarsune::world::Faction*>(own));
        }
    }
    // Sorting comes after the addition so that the player's own faction falls into its place. The
    // lambda compares the factions themselves; comparing the pointers would order them by address.
    std::sort(factions.begin(), factions.end(),
              [](const tarsune::world::Faction* a, const tarsune::world::Faction* b) { return *a < *b; });
    for (const tarsune::world::Faction* faction : factions) {
        // The item carries getName(), which is what PlayersContainer sends to the server; the
        // display name is only the caption.
        auto ownedItem = getFactory().createListItem(
            faction->getName(), Text(faction->getIconTag(16) + " " + faction->getDisplayName()), Text(""), Text(""));
        orvek::gui::ListItem* item = ownedItem.get();
        item->setHint(Text(faction->getHint(nullptr, nullptr)), true);
        factionDropList->addItem(std::move(ownedItem));
    }
    factionDropList->setSelectedItem(player->getFaction() != nullptr ? player->getFaction()->getName() : "Random",
                                     false);
    factionDropList->refreshItems();
}

void GameLobbyPanel::PlayerSlot::refreshReadyImage() {
    if (player == nullptr || (!player->isHumanControlled() && !player->isAIControlled())) {
        readyImage->setVisible(false, true);
        return;
    }
    readyImage->setVisible(true, true);
    // Computer players count as ready whatever their flag says. A player who is not ready keeps
    // the mark, faded to a third.
    const bool ready = player->isReady() || player->isAIControlled();
    readyImage->setColor(orvek::core::Color(1.0f, 1.0f, 1.0f, ready ? 1.0f : 0.33f));
    readyImage->setHint(Text(getCore()->getLanguageManager()->get(ready ? "GUI/Ready" : "GUI/NotReady")), true);
}

// Only human players in a multiplayer lobby have a latency mark; every other row hides it.
void GameLobbyPanel::PlayerSlot::refreshLatencyImage() {
    if (player == nullptr || !container.getLobby().isMultiplayer() || !player->isHumanControlled()) {
        latencyImage->setVisible(false, true);
        return;
    }
    latencyImage->setVisible(true, true);
    latencyImage->setTexture(player->getPingTexture());
    latencyImage->setColor(player->getPingColor());
    // Rounds to the nearest whole millisecond, with halves going away from zero: 0.0347 gives 34.7
    // and shows 35, and -0.0016 gives -1.6 and would show -2.
    const double milliseconds = player->getPing() * 1000.0;
    const long long rounded = static_cast<long long>(milliseconds >= 0.0 ? std::floor(milliseconds + 0.5)
                                                                          : std::ceil(milliseconds - 0.5));
    latencyImage->setHint(Text(getCore()->getLanguageManager()->get("GUI/LastPing") + ": " + std::to_string(rounded) +
                               " ms"),
                          true);
}

} // namespace tarsune::client::gui::menu
