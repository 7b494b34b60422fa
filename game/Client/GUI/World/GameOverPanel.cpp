/*
 * Presents the result of a game as a table of players and five score graphs, and lets the player
 * leave or go on. The constructor builds the six views on top of each other in one container;
 * choosing a category in the list makes onMessage look up its view by name and show it. Showing
 * the panel refreshes all views and selects the demographics. Unlike the views, which pull their
 * data from the world in refresh(), the panel itself subscribes to the world and does so for as
 * long as it exists, so changes are filtered by visibility.
 */
#include "game/Client/GUI/World/GameOverPanel.h"

#include <algorithm>

#include "engine/Core/Alignment.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Graph.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/PendingChildren.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Highlight.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Client/GUI/World/SafeMarkup.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Statistics.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world {

namespace {

using orvek::core::Vector;

constexpr float BUTTON_WIDTH = 140.0f;
constexpr float BUTTON_HEIGHT = 20.0f;
constexpr float GRAPH_MARGIN = 8.0f;
constexpr unsigned int CATEGORY_ITEM_HEIGHT = 32;
constexpr unsigned int ICON_SIZE = 16;

// The name identifies the list item and is what viewOf searches for; the key is the language key
// of its caption.
struct GameOverCategory {
    const char* name;
    const char* key;
};

// The order is that of the list on screen and must match the array of views in viewOf, which pairs
// the two by index.
const GameOverCategory GAME_OVER_CATEGORIES[] = {{"Demographics", "GUI/Demographics"}, {"Total", "GUI/Total"},
                               {"Diplomacy", "GUI/Diplomacy"},       {"Economy", "GUI/Economy"},
                               {"Military", "GUI/Military"},         {"Research", "GUI/Research"}};

} // namespace

const Vector GameOverPanel::CATEGORY_LIST_DIMENSION(180.0f, 360.0f);
const Vector GameOverPanel::CATEGORY_CONTAINER_DIMENSION(480.0f, 360.0f);

// The history is a pointer to the Statistics getter that supplies the curves, so one class serves
// all graphs. The world is reached through the panel's hud, which is already set because the views
// are made in the body of the panel's constructor.
GameOverPanel::GraphContainer::GraphContainer(GameOverPanel& panel, History history)
    : orvek::gui::Field(panel.getGUI(), Vector(0.0f, 0.0f), CATEGORY_CONTAINER_DIMENSION, nullptr),
      panel(panel),
      graph(nullptr),
      world(&panel.getHUD().getScreen().getWorld()),
      history(history) {
    // The margin comes first, since the graph below takes its size from the content area.
    setContentMargin(Vector(GRAPH_MARGIN, GRAPH_MARGIN));
    auto ownedGraph = std::make_unique<orvek::gui::Graph>(getGUI());
    graph = ownedGraph.get();
    graph->setDimension(getContent().getDimension());
    addChild(std::move(ownedGraph));
}

// Draws one curve for each player that is not native, in the player's colour. Clearing first keeps
// curves from piling up over repeated refreshes, and build() has to wait until all curves are in.
void GameOverPanel::GraphContainer::refresh() {
    graph->clear();
    for (const tarsune::world::Player* player : world->getPlayerManager().getItems()) {
        if (player == nullptr || player->isNative()) {
            continue;
        }
        // Calls the getter chosen at construction on this player's statistics; in a TotalContainer
        // that is getTotalScores().
        graph->add((player->getStatistics().*history)(), player->getColor());
    }
    graph->build();
}

// This and the four containers below differ just in the getter they pass on; drawing and
// refreshing stay in GraphContainer.
GameOverPanel::TotalContainer::TotalContainer(GameOverPanel& panel)
    : GraphContainer(panel, &tarsune::world::Statistics::getTotalScores) {}
GameOverPanel::DiplomacyContainer::DiplomacyContainer(GameOverPanel& panel)
    : GraphContainer(panel, &tarsune::world::Statistics::getDiplomacyScores) {}
GameOverPanel::EconomyContainer::EconomyContainer(GameOverPanel& panel)
    : GraphContainer(panel, &tarsune::world::Statistics::getEconomyScores) {}
GameOverPanel::MilitaryContainer::MilitaryContainer(GameOverPanel& panel)
    : GraphContainer(panel, &tarsune::world::Statistics::getMilitaryScores) {}
GameOverPanel::ResearchContainer::ResearchContainer(GameOverPanel& panel)
    : GraphContainer(panel, &tarsune::world::Statistics::getResearchScores) {}

GameOverPanel::DemographicsContainer::DemographicsContainer(GameOverPanel& panel)
    : orvek::gui::Container(panel.getGUI(), Vector(0.0f, 0.0f), CATEGORY_CONTAINER_DIMENSION),
      panel(panel),
      table(nullptr) {
    auto ownedTable = getFactory().createList();
    table = ownedTable.get();
    table->setDimension(CATEGORY_CONTAINER_DIMENSION);
    addChild(std::move(ownedTable));
}

std::string GameOverPanel::formatScore(double score) {
    // A score of -0.3 can round to negative zero. That compares equal to 0.0, so the test below
    // catches it and puts plain zero in its place.
    const double rounded = orvek::core::Math::round(score);
    // A score that rounds to nothing reads "0", never "-0".
    return orvek::core::toString(rounded == 0.0 ? 0.0 : rounded);
}

// Builds the markup that follows a player's name: difficulty for a computer player, the kind of
// victory for a winner, then the scores. Difficulty and victory stay on the line of the name, so a
// winning computer player gets both there, in that order.
std::string GameOverPanel::DemographicsContainer::caption(const tarsune::world::Player& player) const {
    const tarsune::world::World& world = panel.getWorld();
    const orvek::core::LanguageManager& language = world.getLanguageManager();
    std::string difficulty;
    if (player.isAIControlled()) {
        difficulty = " - " + language.get("WorldParameters/Difficulty" + orvek::core::toString(player.getDifficulty()));
    }
    std::string victory;
    if (player.isWinner()) {
        // The kind of victory comes from the parameters of the world and not from the player, so
        // all winners show the same text.
        victory = " (" + language.get("WorldParameters/Victory" + orvek::core::toString(world.getParameters().getVictory())) +
                  ")";
    }
    const tarsune::world::Statistics& statistics = player.getStatistics();
    // The name before this is set in the Large style, so the style goes back to Default before the
    // score lines start. Each score begins with a line break and a bullet.
    std::string scores = "<style name='Default'/><br/><icon texture='GUI/Bullet'/>" + language.get("GUI/Total") +
                         ": " + formatScore(statistics.getTotalScore());
    const std::pair<const char*, double> others[] = {{"GUI/Diplomacy", statistics.getDiplomacyScore()},
                                                     {"GUI/Economy", statistics.getEconomyScore()},
                                                     {"GUI/Military", statistics.getMilitaryScore()},
                                                     {"GUI/Research", statistics.getResearchScore()}};
    for (const auto& [key, score] : others) {
        scores += "<br/><icon texture='GUI/Bullet'/>" + language.get(key) + ": " + formatScore(score);
    }
    return difficulty + victory + scores;
}

// Rebuilds the table with one row per player, leaving out empty slots and natives as the graphs
// do. Both must use the same test, or a curve would have no row to go with it.
void GameOverPanel::DemographicsContainer::refresh() {
    table->clearItems();
    const tarsune::world::World& world = panel.getWorld();
    for (const tarsune::world::Player* player : world.getPlayerManager().getItems()) {
        if (player == nullptr || player->isNative()) {
            continue;
        }
        const tarsune::world::Faction* faction = player->getFaction();
        orvek::video::Text text("");
        if (faction != nullptr) {
            // Icon tag, faction name and caption are joined into one markup string, which passes
            // through SafeMarkup before it becomes text.
            text = orvek::video::Text(SafeMarkup::of(getVideo(), faction->getIconTag(ICON_SIZE) +
                                                                     "<style name='Large'/> " +
                                                                     faction->getDisplayName() + caption(*player)));
        } else {
            // A player without a faction: its own name, never read as markup.
            text = orvek::video::Text("<style name='Large'/> ");
            text << orvek::video::Text::fromPlainLine(player->getName());
            text << orvek::video::Text(caption(*player));
        }
        // The player's ID as text names the row; the selection below finds the controlled player's
        // row by it.
        table->addItem(getFactory().createListItem(orvek::core::toString(player->getID()), text,
                                                   orvek::video::Text(""), orvek::video::Text("")),
                       true);
    }
    if (world.hasController()) {
        table->setSelectedItem(orvek::core::toString(world.getController().getID()), false);
    } else {
        // With no controlled player there is no row to mark, and -1 clears the selection.
        table->setSelectedItemID(-1, false);
    }
}

GameOverPanel::GameOverPanel(WorldHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(0.0f, 0.0f),
                        hud.getScreen().getWorld().getLanguageManager().get("GUI/GameOver"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)),
      hud(hud) {
    const orvek::core::LanguageManager& language = getWorld().getLanguageManager();
    const float buttonHeight = orvek::gui::Button::getDefaultDimension().getY();
    // The content is 180 + 4 + 480 = 664 wide. Its height is the taller of list and views, here
    // 360, plus 8 and the height of a button; the button bar takes 4 of those 8.
    const Vector content(CATEGORY_LIST_DIMENSION.getX() + 4.0f + CATEGORY_CONTAINER_DIMENSION.getX(),
                         std::max(CATEGORY_LIST_DIMENSION.getY(), CATEGORY_CONTAINER_DIMENSION.getY()) + 8.0f +
                             buttonHeight);
    // The base class was given a size of zero, so the panel gets its real size here, from its
    // content.
    setContentDimension(content);

    auto ownedCategoryContainer = getFactory().createContainer(Vector(0.0f, 0.0f), CATEGORY_CONTAINER_DIMENSION);
    categoryContainer = ownedCategoryContainer.get();
    // The views are collected first and handed to categoryContainer together; keep() returns the
    // pointer that the panel stores for refresh() and viewOf().
    orvek::gui::PendingChildren<orvek::gui::Component> views;
    demographicsContainer = views.keep(std::make_unique<DemographicsContainer>(*this));
    totalContainer = views.keep(std::make_unique<TotalContainer>(*this));
    diplomacyContainer = views.keep(std::make_unique<DiplomacyContainer>(*this));
    economyContainer = views.keep(std::make_unique<EconomyContainer>(*this));
    militaryContainer = views.keep(std::make_unique<MilitaryContainer>(*this));
    researchContainer = views.keep(std::make_unique<ResearchContainer>(*this));
    // All views share one position and start hidden. The visibility group is what keeps them
    // apart: onMessage shows the chosen view but never hides the one before it, so a view left out
    // of the group would stay on screen under the next.
    views.addTo(*categoryContainer, [this](orvek::gui::Component* view) {
        view->setPosition(Vector(0.0f, 0.0f));
        view->setVisible(false, true);
        visibilityGroup.add(view);
    });

    auto ownedCategoryList = getFactory().createList();
    categoryList = ownedCategoryList.get();
    categoryList->setDimension(CATEGORY_LIST_DIMENSION);
    categoryList->setMinItemHeight(CATEGORY_ITEM_HEIGHT);
    for (const GameOverCategory& category : GAME_OVER_CATEGORIES) {
        // The item is named after the category and not after its translated caption, so that
        // viewOf works in any language.
        categoryList->addItem(getFactory().createListItem(category.name, orvek::video::Text(language.get(category.key)),
                                                          orvek::video::Text(""), orvek::video::Text("")),
                              true);
    }

    auto ownedButtonContainer = getFactory().createLayoutContainer(
        getFactory().createFlowLayout(orvek::core::Alignment::BOTTOM_RIGHT, orvek::gui::Layout::GAP_DEFAULT));
    buttonContainer = ownedButtonContainer.get();
    buttonContainer->setDimension(Vector(content.getX(), buttonHeight + 4.0f));
    auto ownedExitButton = getFactory().createButton(orvek::video::Text(language.get("GUI/ExitToMainMenu")));
    exitButton = ownedExitButton.get();
    exitButton->setDimension(Vector(BUTTON_WIDTH, BUTTON_HEIGHT));
    buttonContainer->addChild(std::move(ownedExitButton));
    auto ownedContinueButton = getFactory().createButton(orvek::video::Text(language.get("GUI/ContinuePlaying")));
    continueButton = ownedContinueButton.get();
    continueButton->setDimension(Vector(BUTTON_WIDTH, BUTTON_HEIGHT));
    buttonContainer->addChild(std::move(ownedContinueButton));

    highlight = std::make_unique<tarsune::client::gui::Highlight>(getGUI());
    // The highlight refers to the exit button, which belongs to the button container; see the
    // destructor for the order in which they go.
    highlight->attachTo(*exitButton);

    addChild(std::move(ownedCategoryList));
    addChild(std::move(ownedCategoryContainer));
    addChild(std::move(ownedButtonContainer));

    // Subscriptions come last, when all pointers that onMessage uses are set. The one to the world
    // is not tied to showing and hiding.
    addReceiver(this);
    continueButton->addReceiver(this);
    categoryList->addReceiver(this);
    exitButton->addReceiver(this);
    getWorld().addReceiver(this);
}

GameOverPanel::~GameOverPanel() {
    // Drops the highlight while the exit button still exists. The button goes later, when the base
    // class gives up its children.
    highlight.reset();
}

tarsune::world::World& GameOverPanel::getWorld() const {
    return hud.getScreen().getWorld();
}

// Refreshes the hidden views as well, so switching category needs no refresh of its own.
void GameOverPanel::refresh() {
    demographicsContainer->refresh();
    totalContainer->refresh();
    diplomacyContainer->refresh();
    economyContainer->refresh();
    militaryContainer->refresh();
    researchContainer->refresh();
}

// Finds the view with the same index as the category: "Economy" is at index 3, and so is
// economyContainer. A new category needs an entry at the same place in both arrays. An unknown
// name gives null, which the caller checks.
orvek::gui::Component* GameOverPanel::viewOf(const std::string& category) const {
    orvek::gui::Component* const views[] = {demographicsContainer, totalContainer,    diplomacyContainer,
                                            economyContainer,      militaryContainer, researchContainer};
    for (std::size_t i = 0; i < std::size(GAME_OVER_CATEGORIES); ++i) {
        if (category == GAME_OVER_CATEGORIES[i].name) {
            return views[i];
        }
    }
    return nullptr;
}

void GameOverPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    if (sender == &getWorld()) {
        // Changes that arrive while the panel is hidden can be dropped, because SHOWN refreshes
        // all views anyway.
        if (message.getType() == tarsune::world::WorldMessage::STATISTICS_CHANGED && isVisible()) {
            refresh();
        }
    } else if (sender == this) {
        if (message.getType() == orvek::gui::MessageType::SHOWN) {
            refresh();
            // Selected with true so that the list reports SELECTED; the branch for categoryList
            // below then makes the view visible. A silent selection would leave the container
            // empty on first showing.
            categoryList->setSelectedItem("Demographics", true);
        }
    } else if (sender == continueButton) {
        if (message.getType() == orvek::gui::MessageType::ACTIVATED) {
            setVisible(false, true);
        }
    } else if (sender == categoryList) {
        // The ID is negative when nothing is selected. The check must come before
        // getSelectedItem(), whose result is used without a further test.
        if (message.getType() == orvek::gui::MessageType::SELECTED && categoryList->getSelectedItemID() >= 0) {
            if (orvek::gui::Component* view = viewOf(categoryList->getSelectedItem()->getName())) {
                view->setVisible(true, true);
            }
        }
    } else if (sender == exitButton) {
        if (message.getType() == orvek::gui::MessageType::ACTIVATED) {
            // Hiding comes first, so the panel closes even where no status pane is found and the
            // game is not left.
            setVisible(false, true);
            // Leaving the game goes through the status pane, which belongs to the client's GUI and
            // not to the engine's, hence the cast. If the cast fails or there is no pane, a
            // warning is logged and nothing else happens.
            auto* client = dynamic_cast<tarsune::client::gui::GUI*>(&getGUI());
            if (client != nullptr && client->getStatusPane() != nullptr) {
                client->getStatusPane()->leaveGame();
            } else {
                ORVEK_WARNING("No status pane to leave the game with.");
            }
        }
    }
}

} // namespace tarsune::client::gui::world
