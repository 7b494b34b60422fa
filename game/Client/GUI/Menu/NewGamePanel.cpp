/*
 * Lets the player choose faction, world and opponents for a new game and sends the choices to the
 * server. A category list on the left decides which options container is visible on the right, and
 * each container holds one list of choices. The lists themselves hold the state: setFromConfig()
 * selects the stored settings, refreshCategoryList() mirrors the selections in the category rows,
 * and sendToServer() reads them back, stores them and transmits them. Every message passes through
 * onMessage(), which needs the lobby panel to exist because it dereferences it for any sender.
 */
#include "game/Client/GUI/Menu/NewGamePanel.h"

#include <algorithm>

#include "engine/Audio/SoundSource.h"
#include "engine/Core/Alignment.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/PendingChildren.h"
#include "engine/Network/Network.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/PlayersContainer.h"
#include "game/Client/GUI/Menu/Selection.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Core/Command.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Serializer.h"
#include "game/World/Sorter.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::menu {

namespace {

using orvek::core::Vector;
using orvek::video::Text;

const Vector ZERO(0.0f, 0.0f);

// Dereferences the GUI's world without a check, so a world has to be set before the panel is
// built: the faction list already reads from it.
tarsune::world::World& worldOf(const orvek::gui::Component& component) {
    return *static_cast<GUI&>(component.getGUI()).getWorld();
}

} // namespace

const Vector NewGamePanel::CATEGORY_LIST_DIMENSION(210.0f, 350.0f);
const Vector NewGamePanel::CATEGORY_CONTAINER_DIMENSION(450.0f, 350.0f);
// Kept as text because the widths are pasted into the icon markup.
const std::string NewGamePanel::LARGE_IMAGE_WIDTH = "64";
const std::string NewGamePanel::SMALL_IMAGE_WIDTH = "32";

// Creates the empty list that the derived classes fill. The panel subscribes to the list, so a
// choice in any category ends up in the last branch of NewGamePanel::onMessage().
NewGamePanel::OptionsContainer::OptionsContainer(NewGamePanel& panel)
    : orvek::gui::LayoutContainer(panel.getGUI(), std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT,
                                                                                     orvek::gui::Layout::GAP_DEFAULT)),
      panel(panel),
      list(nullptr) {
    setDimension(CATEGORY_CONTAINER_DIMENSION);
    auto ownedList = getFactory().createList();
    list = ownedList.get();
    list->setDimension(CATEGORY_CONTAINER_DIMENSION);
    addChild(std::move(ownedList));
    list->addReceiver(&panel);
}

// Adds one entry per value, in the order given. The value 2 with the prefix "WorldParameters/Size"
// yields an entry named "2", the title "WorldParameters/Size2", the hint
// "WorldParameters/Size2Hint" and the icon "Icons/WorldParameters/Size2". A new value therefore
// needs its language texts and its icon. The entry's name is what selectedNumber() parses and what
// the settings store.
void NewGamePanel::OptionsContainer::addNumbers(const std::string& prefix, std::initializer_list<unsigned int> values,
                                                bool factionsHint) {
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    for (unsigned int value : values) {
        const std::string key = prefix + std::to_string(value);
        std::string center = "<style name='Large'/>" + language.get(key) + "<br/><style name='Default'/>" +
                             language.get(key + "Hint");
        // Expects a further language text per value, "HintFactions"; only the world sizes ask for
        // it.
        if (factionsHint) {
            center += " " + language.get(key + "HintFactions");
        }
        list->addItem(getFactory().createListItem(std::to_string(value), Text(center),
                                                  Text("<icon texture='Icons/" + key + "' width='" + LARGE_IMAGE_WIDTH +
                                                       "'/>"),
                                                  Text("")),
                      true);
    }
}

// The entry names are the faction names that go to the settings and to the server; "Random" is an
// additional name that stands for no particular faction.
NewGamePanel::FactionOptions::FactionOptions(NewGamePanel& panel) : OptionsContainer(panel) {
    list->addItem(getFactory().createListItem(
                      "Random", Text("<style name='Large'/>" + getCore()->getLanguageManager()->get("GUI/Random")),
                      Text("<icon texture='Icons/WorldParameters/FactionRandom' width='128'/>"), Text("")),
                  true);
    for (const tarsune::world::Faction* faction : worldOf(panel).getSorter().getFactions()) {
        // Native factions are not offered to the player.
        if (faction->isNative()) {
            continue;
        }
        list->addItem(getFactory().createListItem(faction->getName(), Text(faction->getHint(nullptr, nullptr)),
                                                  Text("<icon texture='" + faction->getImage() + "' width='128'/>"),
                                                  Text("")),
                      true);
    }
}

NewGamePanel::WorldSizeOptions::WorldSizeOptions(NewGamePanel& panel) : OptionsContainer(panel) {
    // The list shows 5 first and then 0 to 4; the order on screen is independent of the values
    // that are stored and sent.
    addNumbers("WorldParameters/Size", {5, 0, 1, 2, 3, 4}, true);
}

NewGamePanel::WorldShapeOptions::WorldShapeOptions(NewGamePanel& panel) : OptionsContainer(panel) {
    addNumbers("WorldParameters/Shape", {3, 0, 1, 2}, false);
}

NewGamePanel::DifficultyOptions::DifficultyOptions(NewGamePanel& panel) : OptionsContainer(panel) {
    addNumbers("WorldParameters/Difficulty", {5, 0, 1, 2, 3, 4}, false);
}

NewGamePanel::AlienAggressionOptions::AlienAggressionOptions(NewGamePanel& panel) : OptionsContainer(panel) {
    // The 5 at the top is the random entry, which showPace() leaves out.
    addNumbers("WorldParameters/AlienAggression", {5, 0, 1, 2, 3, 4}, false);
}

// Rewrites the captions of levels 0 to 4, because their hints depend on the chosen pace.
// refreshCategoryList() calls it after each choice, not just after a change of pace.
void NewGamePanel::AlienAggressionOptions::showPace(unsigned int pace) {
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    for (orvek::gui::AbstractListItem* each : list->getItems()) {
        auto* item = dynamic_cast<orvek::gui::ListItem*>(each);
        // Every entry name has to be a decimal number, since std::stoul throws on other text; this
        // holds because addNumbers() alone fills the list.
        const unsigned int aggression = static_cast<unsigned int>(std::stoul(each->getName()));
        // The random entry keeps its own hint.
        if (item == nullptr || aggression >= 5) {
            continue;
        }
        const std::string key = "WorldParameters/AlienAggression" + each->getName();
        // Builds the whole caption again, title included, so repeated calls replace the hint and
        // do not append to it.
        item->setCenterCaption(Text("<style name='Large'/>" + language.get(key) + "<br/><style name='Default'/>" +
                                    tarsune::world::WorldParameters::getAlienAggressionHint(language, aggression,
                                                                                            pace)));
    }
    // A longer hint takes its row more lines: the rows below move down.
    list->refresh();
}

NewGamePanel::PaceOptions::PaceOptions(NewGamePanel& panel) : OptionsContainer(panel) {
    addNumbers("WorldParameters/Pace", {4, 0, 1, 2, 3}, false);
}

NewGamePanel::NewGamePanel(MenuHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), ZERO, ZERO, hud.getCore()->getLanguageManager()->get("GUI/NewGame"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT,
                                                          orvek::gui::Layout::GAP_DEFAULT)),
      alienAggressionOptions(nullptr),
      advancedButton(nullptr),
      buttonBar(nullptr),
      categoryContainer(nullptr),
      categoryList(nullptr),
      hud(hud),
      cancelButton(nullptr),
      difficultyOptions(nullptr),
      factionOptions(nullptr),
      paceOptions(nullptr),
      startButton(nullptr),
      worldShapeOptions(nullptr),
      worldSizeOptions(nullptr) {
    // Holds back messages until the end of the constructor. The selections made by setFromConfig()
    // would otherwise reach onMessage() and refreshCategoryList() while the category list is still
    // null.
    setSuppressMessageReceiving(true);
    setVisible(false, false);
    setBlendFactor(0.0);
    const float buttonHeight = orvek::gui::Button::getDefaultDimension().getY();
    // The category list, a gap of 4 and the options side by side: 210 + 4 + 450 = 664. The button
    // bar gets the same width, so it takes a row of its own below them.
    const float width = CATEGORY_LIST_DIMENSION.getX() + 4.0f + CATEGORY_CONTAINER_DIMENSION.getX();
    setContentDimension(
        Vector(width, std::max(CATEGORY_LIST_DIMENSION.getY(), CATEGORY_CONTAINER_DIMENSION.getY()) + 8.0f + buttonHeight));

    orvek::gui::GUIFactory& factory = getFactory();
    auto ownedCategoryContainer = factory.createContainer(ZERO, ZERO);
    categoryContainer = ownedCategoryContainer.get();
    categoryContainer->setDimension(CATEGORY_CONTAINER_DIMENSION);
    // Collects the containers while typed raw pointers to them are kept, then hands them all to
    // the category container, which owns them from then on.
    orvek::gui::PendingChildren<OptionsContainer> categories;
    factionOptions = categories.keep(std::make_unique<FactionOptions>(*this));
    worldShapeOptions = categories.keep(std::make_unique<WorldShapeOptions>(*this));
    worldSizeOptions = categories.keep(std::make_unique<WorldSizeOptions>(*this));
    difficultyOptions = categories.keep(std::make_unique<DifficultyOptions>(*this));
    alienAggressionOptions = categories.keep(std::make_unique<AlienAggressionOptions>(*this));
    paceOptions = categories.keep(std::make_unique<PaceOptions>(*this));
    categories.addTo(*categoryContainer, [this](OptionsContainer* options) {
        // onMessage() only shows the chosen container and hides none itself; that the previous one
        // gives way rests on this group.
        visibilityGroup.add(options);
        options->setVisible(false, false);
    });
    // Needs the filled option lists, and has to run before refreshCategoryList(), which builds the
    // category rows from the selections.
    setFromConfig();

    auto ownedCategoryList = factory.createList();
    categoryList = ownedCategoryList.get();
    categoryList->setDimension(CATEGORY_LIST_DIMENSION);
    categoryList->setMinItemHeight(32);
    // Called directly, as the suppressed messages do not trigger it. No category is selected yet;
    // that happens when the panel is shown.
    refreshCategoryList();

    auto ownedButtonBar = factory.createLayoutContainer(
        factory.createFlowLayout(orvek::core::Alignment::BOTTOM_RIGHT, orvek::gui::Layout::GAP_DEFAULT));
    buttonBar = ownedButtonBar.get();
    buttonBar->setDimension(Vector(width, buttonHeight + 4.0f));
    auto ownedStartButton = factory.createButton(Text(text("GUI/Start")));
    startButton = ownedStartButton.get();
    auto ownedAdvancedButton = factory.createButton(Text(text("GUI/Advanced")));
    advancedButton = ownedAdvancedButton.get();
    auto ownedCancelButton = factory.createButton(Text(text("GUI/Cancel")));
    cancelButton = ownedCancelButton.get();
    buttonBar->addChild(std::move(ownedStartButton));
    buttonBar->addChild(std::move(ownedAdvancedButton));
    buttonBar->addChild(std::move(ownedCancelButton));

    addChild(std::move(ownedCategoryList));
    addChild(std::move(ownedCategoryContainer));
    addChild(std::move(ownedButtonBar));

    addReceiver(this);
    advancedButton->addReceiver(this);
    cancelButton->addReceiver(this);
    categoryList->addReceiver(this);
    startButton->addReceiver(this);
    // From here on messages arrive; by now every member that onMessage() uses has been set.
    setSuppressMessageReceiving(false);
}

NewGamePanel::~NewGamePanel() = default;

std::string NewGamePanel::text(const std::string& key) const { return getCore()->getLanguageManager()->get(key); }

// An empty result means that nothing is selected; callers test for it before they parse the name.
std::string NewGamePanel::selected(const orvek::gui::List& list) { return Selection::of(list); }

// Without a selection the result is 0, which cannot be told from a chosen entry "0". Not for the
// faction list, whose names are not numbers and would make std::stoul throw.
unsigned int NewGamePanel::selectedNumber(const orvek::gui::List& list) const {
    const std::string name = selected(list);
    // Every numeric entry is named by its decimal value.
    return name.empty() ? 0u : static_cast<unsigned int>(std::stoul(name));
}

// Selects the stored value of each category, or its default if the setting is absent or the stored
// name leaves the list without a selection. A "WorldSize" of "4" selects entry 4; without the
// setting it is entry 2. The setting names have to match those that sendToServer() writes, and the
// defaults have to be names of existing entries.
void NewGamePanel::setFromConfig() {
    orvek::core::ConfigManager& config = *getCore()->getConfigManager();
    const std::pair<OptionsContainer*, std::pair<const char*, const char*>> lists[] = {
        {factionOptions, {"Faction", "Random"}},      {worldShapeOptions, {"WorldShape", "3"}},
        {worldSizeOptions, {"WorldSize", "2"}},       {difficultyOptions, {"Difficulty", "2"}},
        {alienAggressionOptions, {"AlienAggression", "2"}}, {paceOptions, {"Pace", "1"}},
    };
    for (const auto& [options, setting] : lists) {
        orvek::gui::List& list = options->getList();
        const std::string* stored = config.contains(setting.first);
        if (stored != nullptr) {
            list.setSelectedItem(*stored, true);
        }
        if (Selection::of(list).empty() || stored == nullptr) {
            list.setSelectedItem(setting.second, true);
        }
    }
}

// Rebuilds all category rows so that they show the current choices. It runs after a selection in
// an option list, not in the category list, so the rows are not cleared while one of them is being
// chosen.
void NewGamePanel::refreshCategoryList() {
    const std::string pace = selected(paceOptions->getList());
    if (!pace.empty()) {
        alienAggressionOptions->showPace(static_cast<unsigned int>(std::stoul(pace)));
    }
    // Remembered because clearing the list loses the selection; it is restored by name at the end.
    // On the first call it is empty and nothing is selected.
    const std::string previousName = Selection::of(*categoryList);
    categoryList->clearItems();
    orvek::gui::GUIFactory& factory = getFactory();
    // Null for "Random", as for any name the manager does not know; the row then shows the random
    // caption and icon.
    const tarsune::world::Faction* faction =
        worldOf(*this).getFactionManager().contains(selected(factionOptions->getList()));
    std::string caption;
    std::string icon;
    if (faction != nullptr) {
        caption = faction->getDisplayName();
        icon = "<icon texture='Icons/WorldParameters/Faction" + faction->getName() + "' width='" + SMALL_IMAGE_WIDTH +
               "'/>";
    } else {
        caption = text("GUI/Random");
        icon = "<icon texture='Icons/WorldParameters/FactionRandom' width='" + SMALL_IMAGE_WIDTH + "'/>";
    }
    categoryList->addItem(factory.createListItem("Faction",
                                                 Text(text("GUI/Faction") + "<br/><style name='Large'/>" + caption),
                                                 Text(icon), Text("")),
                          true);
    // The row names are what onMessage() looks up to find the container to show, so both tables
    // have to change together. The second part is the prefix for texts and icons.
    const std::pair<const char*, std::pair<const char*, OptionsContainer*>> rows[] = {
        {"Size", {"WorldParameters/Size", worldSizeOptions}},
        {"Shape", {"WorldParameters/Shape", worldShapeOptions}},
        {"Difficulty", {"WorldParameters/Difficulty", difficultyOptions}},
        {"AlienAggression", {"WorldParameters/AlienAggression", alienAggressionOptions}},
        {"Pace", {"WorldParameters/Pace", paceOptions}},
    };
    for (const auto& [name, row] : rows) {
        const std::string key = row.first;
        // The entry's name completes the prefix: "WorldParameters/Pace" with "1" gives the text
        // and the icon of "WorldParameters/Pace1".
        const std::string value = selected(row.second->getList());
        categoryList->addItem(
            factory.createListItem(name, Text(text(key) + "<br/><style name='Large'/>" + text(key + value)),
                                   Text("<icon texture='Icons/" + key + value + "' width='" + SMALL_IMAGE_WIDTH + "'/>"),
                                   Text("")),
            true);
    }
    if (!previousName.empty()) {
        categoryList->setSelectedItem(previousName, false);
    }
}

// Each choice goes to the settings and on to the server. Faction and slots travel as commands of
// their own; shape, size, alien aggression and pace are first set in the local world parameters
// and then sent together. The difficulty has no place in those parameters here and reaches the
// server only through the slot values.
void NewGamePanel::sendToServer() {
    GUI& gui = static_cast<GUI&>(getGUI());
    tarsune::world::World& world = *gui.getWorld();
    tarsune::world::WorldParameters& parameters = world.getParameters();
    orvek::core::ConfigManager& config = *getCore()->getConfigManager();
    orvek::core::Packet packet;

    const std::string faction = selected(factionOptions->getList());
    config.set("Faction", faction);
    // The casts in these packets fix the type, and with it the width, of each written field. Slot
    // 0 is the one that gets the player's faction, which is why the loop over the opponents starts
    // at 1.
    packet << static_cast<signed char>(0) << faction;
    ServerCommand::send(gui, tarsune::core::Command::SET_PLAYER_FACTION, packet);

    const unsigned int shape = selectedNumber(worldShapeOptions->getList());
    config.set("WorldShape", shape);
    parameters.setShape(shape);
    const unsigned int size = selectedNumber(worldSizeOptions->getList());
    config.set("WorldSize", size);
    parameters.setSize(size);
    const unsigned int difficulty = selectedNumber(difficultyOptions->getList());
    config.set("Difficulty", difficulty);
    // Size 0 plays against two computer players, size 1 against four, every
    // other size against five.
    const int opponents = size == 0 ? 2 : size == 1 ? 4 : 6;
    for (int slot = 1; slot < tarsune::world::World::NON_NATIVE_PLAYERS_MAX; ++slot) {
        // The packet is reused; without clearing it, every command would carry the bytes of the
        // ones before.
        packet.clear();
        // Size 0 with difficulty 2 sends 4 for slots 1 and 2, and 1 for all slots after them. The
        // remaining slots are sent too, so that values from an earlier choice do not stay in
        // force.
        packet << static_cast<signed char>(slot)
               << static_cast<unsigned char>(slot <= opponents ? difficulty + 2 : 1);
        ServerCommand::send(gui, tarsune::core::Command::SET_PLAYER_SLOT, packet);
    }
    const unsigned int aggression = selectedNumber(alienAggressionOptions->getList());
    config.set("AlienAggression", aggression);
    parameters.setAlienAggression(aggression);
    const unsigned int pace = selectedNumber(paceOptions->getList());
    config.set("Pace", pace);
    parameters.setPace(pace);

    packet.clear();
    // Has to follow all four setters above, since it writes the parameters as they are at this
    // moment.
    world.getSerializer().serializeWorldParameters(packet);
    ServerCommand::send(gui, tarsune::core::Command::RECORDS, packet);
    // Comes last, so that the saved settings contain every value set above.
    GUI::saveSettings(gui);
}

void NewGamePanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    GameLobbyPanel& lobby = *hud.getGameLobbyPanel();
    GUI& gui = static_cast<GUI&>(getGUI());
    if (sender == this) {
        if (message == orvek::gui::MessageType::SHOWN) {
            // Selecting the row brings up the faction options through the category list's own
            // SELECTED message.
            categoryList->setSelectedItem("Faction", true);
            // Undoes the lock that a click on Start sets, so the button works again at the next
            // showing.
            startButton->setEnabled(true);
            lobby.playFactionSound(selected(factionOptions->getList()));
        } else if (message == orvek::gui::MessageType::HIDDEN) {
            // The voice started for a faction would otherwise go on after the panel has closed.
            // The lobby may have no sound source.
            if (orvek::audio::SoundSource* voice = lobby.getSoundSource()) {
                voice->stop();
            }
        }
    } else if (sender == advancedButton) {
        // Hands over to the lobby with the same choices but without READY, which only Start sends.
        if (message == orvek::gui::MessageType::ACTIVATED) {
            setVisible(false, true);
            lobby.setVisible(true, true);
            sendToServer();
        }
    } else if (sender == cancelButton) {
        if (message == orvek::gui::MessageType::ACTIVATED) {
            hud.getMenuPanel()->setVisible(true, true);
            // Gives up the game prepared for this panel: the connection and the communicator go
            // first, then the lobby's player rows, then the world they were showing.
            gui.getNetwork()->getTCPClient().disconnect(0);
            gui.setCommunicator(nullptr);
            tarsune::world::World& world = *gui.getWorld();
            lobby.getPlayersContainer()->clear();
            // Keeps the world from sending messages to its receivers while it is being torn down;
            // sending has to be switched on again afterwards for the next game.
            world.setSuppressMessageSending(true);
            world.destroy(true);
            world.setSuppressMessageSending(false);
            setVisible(false, true);
        }
    } else if (sender == categoryList) {
        if (message == orvek::gui::MessageType::SELECTED) {
            const std::string name = selected(*categoryList);
            // Stays null if no row or an unknown one is selected; the container on view then
            // remains.
            OptionsContainer* shown = nullptr;
            const std::pair<const char*, OptionsContainer*> rows[] = {
                {"AlienAggression", alienAggressionOptions}, {"Difficulty", difficultyOptions},
                {"Faction", factionOptions},                 {"Pace", paceOptions},
                {"Shape", worldShapeOptions},                {"Size", worldSizeOptions},
            };
            for (const auto& [row, options] : rows) {
                if (name == row) {
                    shown = options;
                }
            }
            if (shown != nullptr) {
                shown->setVisible(true, true);
            }
        }
    } else if (sender == startButton) {
        if (message == orvek::gui::MessageType::ACTIVATED) {
            // Locked at once, so that a second click cannot send the settings and READY again.
            startButton->setEnabled(false);
            sendToServer();
            // Sent after the settings, so the server has received every choice before it is told
            // that the player is ready.
            ServerCommand::send(gui, tarsune::core::Command::READY, orvek::core::Packet());
        }
    } else if (message == orvek::gui::MessageType::SELECTED) {
        // The element type is written out because the pointers are of different derived classes,
        // from which the loop could not deduce a common one.
        for (OptionsContainer* options : std::initializer_list<OptionsContainer*>{
                 factionOptions, worldShapeOptions, worldSizeOptions, difficultyOptions, alienAggressionOptions,
                 paceOptions}) {
            if (sender == &options->getList()) {
                // Any choice rebuilds the rows, as each shows its current value and a new pace
                // also changes the aggression hints. Only a change of faction plays a sound.
                refreshCategoryList();
                if (options == factionOptions) {
                    lobby.playFactionSound(selected(factionOptions->getList()));
                }
                break;
            }
        }
    }
}

} // namespace tarsune::client::gui::menu
