/*
 * Keeps the world's parameters and a column of input rows in step, in both directions. A
 * PARAMETERS_CHANGED message from the world runs refresh, which copies the parameters into the
 * rows and then spaces them again. A VALUE_CHANGED message from a row's control is matched to its
 * setter in onMessage, written to the same parameters object and sent to the server as a whole
 * record. The list entries are named by their numeric value, and selecting, reading back and the
 * aggression hints all rely on that naming.
 */
#include "game/Client/GUI/Menu/WorldParametersContainer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Core/Alignment.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/CheckBox.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextBox.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Menu/CheckBox.h"
#include "game/Client/GUI/Menu/DropList.h"
#include "game/Client/GUI/Menu/Selection.h"
#include "game/Client/GUI/Menu/TextBox.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Core/Command.h"
#include "game/Core/RegEx.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::menu {

namespace {

using orvek::video::Text;

// Selects by entry name and not by position: the value 2 picks the entry named "2", which stands
// fourth because the random entry comes first.
void select(orvek::gui::DropList& list, unsigned int value) { list.setSelectedItem(std::to_string(value), false); }

// The aggression setting's random value.
constexpr unsigned int RANDOM_ALIEN_AGGRESSION = 5;

// The gap between the rows while they all fit the column.
constexpr float ROW_GAP = 8.0f;

} // namespace

// The row pointers don't own their rows: each row is handed to addChild, and the pointer is kept
// for later access. The rows are added in the order in which the column shows them.
GameLobbyPanel::WorldParametersContainer::WorldParametersContainer(GameLobbyPanel& lobby)
    : orvek::gui::LayoutContainer(lobby.getGUI(), std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT,
                                                                             orvek::core::Vector(ROW_GAP, ROW_GAP))),
      alienAggressionRow(nullptr),
      economyVictoryRow(nullptr),
      lobby(lobby),
      infoLabel(nullptr),
      militaryVictoryRow(nullptr),
      paceRow(nullptr),
      researchVictoryRow(nullptr),
      revealedResearchTiersRow(nullptr),
      nameRow(nullptr),
      shapeRow(nullptr),
      sizeRow(nullptr),
      temperatureRow(nullptr) {
    setDimension(WORLD_PARAMETER_CONTAINER_DIMENSION);
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    auto ownedInfoLabel = getFactory().createLabel(Text(""));
    // The pointer is taken before the move below, since the unique_ptr is empty afterwards.
    infoLabel = ownedInfoLabel.get();
    // The saved game's notice wraps within the column.
    infoLabel->setMaxDimension(orvek::core::Vector(WORLD_PARAMETER_CONTAINER_DIMENSION.getX(), 0.0f));
    addChild(std::move(ownedInfoLabel));
    auto ownedNameRow = std::make_unique<GameLobbyPanel::TextBox>(getGUI(), language.get("GUI/GameName"));
    nameRow = ownedNameRow.get();
    nameRow->getControl()->setMatchRegEx(tarsune::core::RegEx::SERVER_NAME);
    addChild(std::move(ownedNameRow));
    nameRow->getControl()->addReceiver(this);
    // The first entry of each list is its random value; the temperature
    // starts without a selection as the others do.
    sizeRow = addDropList("WorldParameters/Size", 5);
    // The number is both the highest value of the list and its random value, so 3 gives four
    // entries: 3, 0, 1 and 2.
    shapeRow = addDropList("WorldParameters/Shape", 3);
    temperatureRow = addDropList("WorldParameters/Temperature", 3);
    alienAggressionRow = addDropList("WorldParameters/AlienAggression", RANDOM_ALIEN_AGGRESSION);
    paceRow = addDropList("WorldParameters/Pace", 4);
    revealedResearchTiersRow = addDropList("WorldParameters/RevealedResearchTiers", 5);
    economyVictoryRow = addCheckBox("WorldParameters/EconomyVictory", "GUI/EconomyVictoryDescription");
    militaryVictoryRow = addCheckBox("WorldParameters/MilitaryVictory", "GUI/MilitaryVictoryDescription");
    researchVictoryRow = addCheckBox("WorldParameters/ResearchVictory", "GUI/ResearchVictoryDescription");
}

GameLobbyPanel::WorldParametersContainer::~WorldParametersContainer() = default;

// Runs in two steps: the gap is worked out from the heights of the visible rows, then the base
// class places the rows with it. Hidden rows count neither for height nor for gaps.
void GameLobbyPanel::WorldParametersContainer::reposition() {
    if (orvek::gui::Layout* layout = getLayout()) {
        float rows = 0.0f;
        unsigned int shown = 0;
        for (orvek::gui::Component* child : getChildren()) {
            if (child->isVisible()) {
                rows += child->getDimension().getY();
                ++shown;
            }
        }
        const float room = getDimension().getY() - rows;
        // The leftover height is shared among the gaps between the rows, rounded down and held
        // between 0 and ROW_GAP. With 11 visible rows and 57 units left, each gap is floor(57 /
        // 10) = 5; with 200 left it would be 20 and is held at 8; with a negative rest it is 0. A
        // single row has no gap to share, so the test also avoids dividing by zero.
        const float gap = shown > 1 ? std::clamp(std::floor(room / static_cast<float>(shown - 1)), 0.0f, ROW_GAP) : ROW_GAP;
        layout->setGap(orvek::core::Vector(ROW_GAP, gap));
    }
    orvek::gui::LayoutContainer::reposition();
}

// Builds one labelled list whose texts come from language keys made of the key and the value, such
// as "WorldParameters/Size0" and "WorldParameters/Size0Hint". Raising the random value therefore
// needs new language entries as well.
GameLobbyPanel::DropList* GameLobbyPanel::WorldParametersContainer::addDropList(const std::string& key,
                                                                                unsigned int random) {
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    auto ownedRow = std::make_unique<GameLobbyPanel::DropList>(getGUI(), language.get(key));
    auto* row = ownedRow.get();
    orvek::gui::DropList& list = *row->getControl();
    // Runs to random inclusive. For random = 3 the entries are 3, 0, 1, 2: position 0 takes the
    // random value and each later position takes its index minus one.
    for (unsigned int value = 0; value <= random; ++value) {
        // The random value first, then the regular ones in ascending order.
        const unsigned int entry = value == 0 ? random : value - 1;
        const std::string name = std::to_string(entry);
        auto ownedItem = getFactory().createListItem(name, Text(language.get(key + name)), Text(""), Text(""));
        orvek::gui::ListItem* item = ownedItem.get();
        if (entry != random) {
            item->setHint(Text(language.get(key + name + "Hint")), true);
        }
        list.addItem(std::move(ownedItem));
    }
    addChild(std::move(ownedRow));
    // The container listens to the list and not to the row, which is why onMessage compares the
    // sender with getControl().
    list.addReceiver(this);
    return row;
}

// Must run whenever the pace changes, because each hint text is made from the aggression and the
// pace together. These hints replace the ones that addDropList set from the language keys.
void GameLobbyPanel::WorldParametersContainer::refreshAlienAggressionHints(unsigned int pace) {
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    for (orvek::gui::AbstractListItem* item : alienAggressionRow->getControl()->getItems()) {
        // The entry's name is its value in decimal, as addDropList created it, so it converts back
        // to a number; an entry with any other name would make stoul throw.
        const unsigned int aggression = static_cast<unsigned int>(std::stoul(item->getName()));
        // The random entry has no hint.
        if (aggression < RANDOM_ALIEN_AGGRESSION) {
            item->setHint(Text(tarsune::world::WorldParameters::getAlienAggressionHint(language, aggression, pace)),
                          true);
        }
    }
}

GameLobbyPanel::CheckBox* GameLobbyPanel::WorldParametersContainer::addCheckBox(const std::string& key,
                                                                                const std::string& hintKey) {
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    auto ownedRow = std::make_unique<GameLobbyPanel::CheckBox>(getGUI(), language.get(key));
    auto* row = ownedRow.get();
    row->getControl()->setHint(Text(language.get(hintKey)), true);
    addChild(std::move(ownedRow));
    // The box itself is the sender that onMessage looks for, as with the lists.
    row->getControl()->addReceiver(this);
    return row;
}

// Copies in one direction only, from the parameters to the rows, and sends nothing itself. The
// parameters are the source of truth, so anything a row shows that differs from them is
// overwritten here.
void GameLobbyPanel::WorldParametersContainer::refresh() {
    tarsune::world::World& world = lobby.getWorld();
    const tarsune::world::WorldParameters& parameters = world.getParameters();
    std::string info;
    if (!world.isNew()) {
        info = "<icon texture='GUI/Bullet'/>" + getCore()->getLanguageManager()->get("GUI/LoadingSavedGame");
    }
    infoLabel->setCaption(Text(info), true);
    // The notice is visible only for a world that isn't new. Hiding the empty label keeps
    // reposition from counting it as a row and spending a gap on it.
    infoLabel->setVisible(!info.empty(), true);
    // The name is free text typed by a player, so it goes in as a plain line, unlike the notice
    // above, which is built with markup.
    nameRow->getControl()->setCaption(Text::fromPlainLine(parameters.getName()));
    nameRow->setVisible(parameters.isMultiplayer(), true);
    select(*sizeRow->getControl(), parameters.getSize());
    select(*shapeRow->getControl(), parameters.getShape());
    select(*temperatureRow->getControl(), parameters.getTemperature());
    select(*alienAggressionRow->getControl(), parameters.getAlienAggression());
    select(*paceRow->getControl(), parameters.getPace());
    // Here the pace may have changed along with everything else, so the hints are made again from
    // the new value.
    refreshAlienAggressionHints(parameters.getPace());
    select(*revealedResearchTiersRow->getControl(), parameters.getRevealedResearchTiers());
    economyVictoryRow->getControl()->setChecked(parameters.hasAllowEconomyVictory(), false);
    militaryVictoryRow->getControl()->setChecked(parameters.hasAllowMilitaryVictory(), false);
    researchVictoryRow->getControl()->setChecked(parameters.hasAllowResearchVictory(), false);
    // The notice and the name row may just have appeared or vanished, which changes both the
    // number of rows and the height left for the gaps.
    reposition();
}

// Serializes the parameters as they stand in the world, so a change has to be stored there before
// this is called; a value that is only in a control would not be sent.
void GameLobbyPanel::WorldParametersContainer::sendToServer() {
    orvek::core::Packet packet;
    lobby.getWorld().getSerializer().serializeWorldParameters(packet);
    ServerCommand::send(lobby.getClientGUI(), tarsune::core::Command::RECORDS, packet);
}

void GameLobbyPanel::WorldParametersContainer::setEnabled(bool enabled) {
    for (GameLobbyPanel::DropList* row :
         {sizeRow, shapeRow, temperatureRow, alienAggressionRow, paceRow, revealedResearchTiersRow}) {
        row->getControl()->setEnabled(enabled);
    }
    for (GameLobbyPanel::CheckBox* row : {economyVictoryRow, militaryVictoryRow, researchVictoryRow}) {
        row->getControl()->setEnabled(enabled);
    }
}

void GameLobbyPanel::WorldParametersContainer::onMessage(const orvek::core::Message& message) {
    orvek::gui::LayoutContainer::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    tarsune::world::World& world = lobby.getWorld();
    tarsune::world::WorldParameters& parameters = world.getParameters();
    // Messages from the world end here whatever their type, so the code below deals only with the
    // controls.
    if (sender == &world) {
        if (message == tarsune::world::WorldMessage::PARAMETERS_CHANGED) {
            refresh();
        }
        return;
    }
    if (!(message == orvek::gui::MessageType::VALUE_CHANGED)) {
        return;
    }
    // A new name goes to three places: the world's parameters, the "GameName" setting and the
    // server.
    if (sender == nameRow->getControl()) {
        const std::string name = nameRow->getControl()->getCaption();
        parameters.setName(name);
        getCore()->getConfigManager()->set("GameName", name);
        sendToServer();
        return;
    }
    // Pairs each list with the setter for its parameter, so one loop serves all six. A new list
    // needs an entry here, or its changes are neither stored nor sent.
    const std::pair<GameLobbyPanel::DropList*, void (tarsune::world::WorldParameters::*)(unsigned int)> lists[] = {
        {sizeRow, &tarsune::world::WorldParameters::setSize},
        {shapeRow, &tarsune::world::WorldParameters::setShape},
        {temperatureRow, &tarsune::world::WorldParameters::setTemperature},
        {alienAggressionRow, &tarsune::world::WorldParameters::setAlienAggression},
        {paceRow, &tarsune::world::WorldParameters::setPace},
        {revealedResearchTiersRow, &tarsune::world::WorldParameters::setRevealedResearchTiers},
    };
    for (const auto& [row, setter] : lists) {
        if (sender == row->getControl()) {
            const std::string value = Selection::of(*row->getControl());
            // Without a selection there is no number to convert: the parameter keeps its value and
            // nothing is sent.
            if (!value.empty()) {
                (parameters.*setter)(static_cast<unsigned int>(std::stoul(value)));
                // Choosing the pace entry "2" stores 2, rewrites the aggression hints for pace 2
                // and then sends the record. The other lists leave the hints as they are.
                if (row == paceRow) {
                    refreshAlienAggressionHints(parameters.getPace());
                }
                sendToServer();
            }
            return;
        }
    }
    const std::pair<GameLobbyPanel::CheckBox*, void (tarsune::world::WorldParameters::*)(bool)> boxes[] = {
        {economyVictoryRow, &tarsune::world::WorldParameters::setAllowEconomyVictory},
        {militaryVictoryRow, &tarsune::world::WorldParameters::setAllowMilitaryVictory},
        {researchVictoryRow, &tarsune::world::WorldParameters::setAllowResearchVictory},
    };
    // Works like the loop over the lists, but a box always has a value, so there is no empty case
    // and each change is stored and sent.
    for (const auto& [row, setter] : boxes) {
        if (sender == row->getControl()) {
            (parameters.*setter)(row->getControl()->isChecked());
            sendToServer();
            return;
        }
    }
}

} // namespace tarsune::client::gui::menu
