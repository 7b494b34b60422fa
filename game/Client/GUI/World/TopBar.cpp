/*
 * Builds the bar across the top of the world screen: stocks on the left, current research in the
 * centre, the date and the menu button on the right. The labels start empty; the refresh methods
 * fill them from the controlled player and do nothing while the world has none. The bar and its
 * resources container are each a receiver of the world, so a change to that player's cities, units
 * or treaties redraws just the labels it touches. Presses on the labels come in through the same
 * onMessage methods and open or close the matching panel. The size must be set before the parts
 * can be placed, because each one is aligned within the content area.
 */
#include "game/Client/GUI/TechnologyItem.h"
#include "game/Client/GUI/World/TopBar.h"

#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <boost/algorithm/string/replace.hpp>

#include "engine/Core/Alignment.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Panel.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/World/EconomyPanel.h"
#include "game/Client/GUI/World/LanguageText.h"
#include "game/Client/GUI/World/MenuPanel.h"
#include "game/Client/GUI/World/MilitaryPanel.h"
#include "game/Client/GUI/World/ResearchPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/City.h"
#include "game/World/Diplomacy.h"
#include "game/World/Faction.h"
#include "game/World/Formatter.h"
#include "game/World/Player.h"
#include "game/World/Technology.h"
#include "game/World/TurnCount.h"
#include "game/World/Unit.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world {

namespace {

using orvek::core::Vector;
using tarsune::world::Formatter;
using tarsune::world::Player;
using tarsune::world::WorldMessage;

// The menu's button: Escape opens the in-game menu over the bare map or the
// city and closes it again, but leaves a window, a dialog or the notice in
// front to its own Escape.
class MenuButton : public orvek::gui::Button {
public:
    explicit MenuButton(WorldHUD& hud) : orvek::gui::Button(hud.getGUI()), hud(hud) {}

protected:
    // The menu is asked about first, so an open menu keeps the key and can be closed by it
    // whatever hasOpenWindow answers.
    bool takesKeys() const override {
        const MenuPanel* menu = hud.getMenuPanel();
        return (menu != nullptr && menu->isVisible()) || !hud.hasOpenWindow();
    }

private:
    WorldHUD& hud;
};

// Shows or hides a window from a press on the bar and brings it forward.
void toggle(orvek::gui::Panel* panel, bool frontOnlyWhenShown) {
    // The panels are looked up at the time of the press and may not exist; the press then does
    // nothing.
    if (panel == nullptr) {
        return;
    }
    panel->toggleVisible(true);
    // Visibility is read after the switch, so it tells the new state. With frontOnlyWhenShown a
    // press that has just hidden the panel leaves the order of the windows alone; without it the
    // panel is brought forward either way.
    if (!frontOnlyWhenShown || panel->isVisible()) {
        panel->bringToFront();
    }
}

// The controlled player, when the world has one.
Player* controller(WorldHUD& hud) {
    tarsune::world::World& world = hud.getScreen().getWorld();
    // Callers must test for null: getController is asked only once hasController has confirmed
    // there is one.
    return world.hasController() ? &world.getController() : nullptr;
}

} // namespace

TopBar::ResourcesContainer::ResourcesContainer(WorldHUD& hud)
    : orvek::gui::LayoutContainer(hud.getGUI(), std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::CENTER_LEFT,
                                                                           Vector(8.0f, 4.0f))),
      conversionsLabel(nullptr),
      creditsLabel(nullptr),
      foodLabel(nullptr),
      hud(hud),
      mineralsLabel(nullptr),
      researchLabel(nullptr) {
    orvek::gui::GUIFactory& factory = getFactory();
    // Goes over the addresses of the members so that the loop can set them. The order here is the
    // order in which the labels join the flow layout.
    for (orvek::gui::Label** label : {&foodLabel, &mineralsLabel, &researchLabel, &creditsLabel, &conversionsLabel}) {
        *label = addChild(factory.createLabel(orvek::video::Text("")));
    }
    // Presses on the labels then arrive in onMessage, which tells the labels apart by their
    // address; this needs the pointers filled by the loop above.
    for (orvek::gui::Label* label : {foodLabel, mineralsLabel, researchLabel, creditsLabel, conversionsLabel}) {
        label->addReceiver(this);
    }
    hud.getScreen().getWorld().addReceiver(this);
}

// Reads all figures anew and rewrites the captions and hints in full, so it can be called after
// any change without knowing what changed.
void TopBar::ResourcesContainer::refresh() {
    Player* player = controller(hud);
    if (player == nullptr) {
        return;
    }
    const orvek::core::LanguageManager& language = hud.getScreen().getWorld().getLanguageManager();
    // One line of the breakdown in a hint: the language key of its text and the amount it adds per
    // turn.
    struct Term {
        const char* key;
        double value;
    };
    // All that one label shows. The label is borrowed from the container, and the terms follow the
    // totals in the hint in the order given.
    struct Stock {
        orvek::gui::Label* label;
        const char* icon;
        double stock;
        double perTurn;
        const char* hint;
        std::vector<Term> terms;
    };
    // Production is the one term negated here: the player gives it as a positive amount, while the
    // hint lists what it takes from the minerals, so 12 is shown as -12.
    const std::vector<Stock> stocks = {
        {foodLabel,
         "Resources/Food",
         player->getFood(),
         player->getFoodPerTurn(),
         "GUI/FoodHint",
         {{"GUI/ResourcePerTurnFromFarmers", player->getFoodPerTurnFromFarmers()},
          {"GUI/ResourcePerTurnFromMorale", player->getFoodPerTurnFromMorale()},
          {"GUI/ResourcePerTurnFromBuildings", player->getFoodPerTurnFromBuildings()},
          {"GUI/ResourcePerTurnFromPopulation", player->getFoodPerTurnFromPopulation()}}},
        {mineralsLabel,
         "Resources/Minerals",
         player->getMinerals(),
         player->getMineralsPerTurn(),
         "GUI/MineralsHint",
         {{"GUI/ResourcePerTurnFromMiners", player->getMineralsPerTurnFromMiners()},
          {"GUI/ResourcePerTurnFromMorale", player->getMineralsPerTurnFromMorale()},
          {"GUI/ResourcePerTurnFromBuildings", player->getMineralsPerTurnFromBuildings()},
          {"GUI/ResourcePerTurnFromProduction", -player->getGrossProductionPerTurn()}}},
        {researchLabel,
         "Resources/Research",
         player->getResearch(),
         player->getResearchPerTurn(true),
         "GUI/ResearchHint",
         {{"GUI/ResourcePerTurnFromResearchers", player->getResearchPerTurnFromScientists()},
          {"GUI/ResourcePerTurnFromFaction", player->getResearchPerTurnFromFaction()},
          {"GUI/ResourcePerTurnFromAdvancements", player->getResearchPerTurnFromAdvancements()},
          {"GUI/ResourcePerTurnFromMorale", player->getResearchPerTurnFromMorale()},
          {"GUI/ResourcePerTurnFromTerritories", player->getResearchPerTurnFromTerritories()},
          {"GUI/ResourcePerTurnFromBuildings", player->getResearchPerTurnFromBuildings()},
          {"GUI/ResourcePerTurnFromResearchPacts", player->getResearchPerTurnFromResearchPacts()}}},
        {creditsLabel,
         "Resources/Credits",
         player->getCredits(),
         player->getCreditsPerTurn(true),
         "GUI/CreditsHint",
         {{"GUI/ResourcePerTurnFromTaxes", player->getCreditsPerTurnFromTaxes()},
          {"GUI/ResourcePerTurnFromFaction", player->getCreditsPerTurnFromFaction()},
          {"GUI/ResourcePerTurnFromAdvancements", player->getCreditsPerTurnFromAdvancements()},
          {"GUI/ResourcePerTurnFromTerritories", player->getCreditsPerTurnFromTerritories()},
          {"GUI/ResourcePerTurnFromBuildings", player->getCreditsPerTurnFromBuildings()},
          {"GUI/ResourcePerTurnFromTradingPacts", player->getCreditsPerTurnFromTradingPacts()},
          {"GUI/ResourcePerTurnFromBuildingUpkeep", player->getCreditsPerTurnFromBuildingUpkeep()},
          {"GUI/ResourcePerTurnFromUnitUpkeep", player->getCreditsPerTurnFromUnitUpkeep()}}},
    };
    for (const Stock& stock : stocks) {
        const std::string caption = formatStockCaption(stock.icon, stock.stock, stock.perTurn);
        // The hint is given the exact amounts, where the caption has whole numbers. It does not
        // pass through readableOnBar either, so the formatter's own colours stay in it.
        std::string hint = languageText(language, stock.hint) + "<br/>" +
                           Formatter::formatDecimal(stock.stock, languageText(language, "GUI/ResourceAccumulated")) +
                           "<br/>" +
                           Formatter::formatResourceCaption(stock.perTurn,
                                                            languageText(language, "GUI/ResourcePerTurn"), true, true,
                                                            true, false);
        for (const Term& term : stock.terms) {
            hint += Formatter::formatResourceCaption(term.value, languageText(language, term.key), false, true, true,
                                                     false);
        }
        stock.label->setCaption(orvek::video::Text(caption), true);
        stock.label->setHint(orvek::video::Text(hint), true);
    }
    // Comes before reposition, so that one pass lays out all five labels with their new widths and
    // with the conversions label shown or hidden.
    refreshConversions();
    reposition();
}

// Swaps each red tag of the shared formatter for the bar's own NEGATIVE tag. The caption is taken
// by value, so the replacement in place does not touch the caller's string.
std::string TopBar::ResourcesContainer::readableOnBar(std::string caption) {
    boost::algorithm::replace_all(caption, Formatter::RED, NEGATIVE);
    return caption;
}

// The stock is cut to a whole number and the rate is rounded, halves going away from zero: a stock
// of 12.9 with -2.5 per turn is formatted from 12 and -3. Cutting keeps the bar from showing a
// unit that has not been fully gathered.
std::string TopBar::ResourcesContainer::formatStockCaption(const std::string& icon, double stock, double perTurn) {
    return readableOnBar("<icon texture='" + icon + "'/> " + Formatter::formatStock(static_cast<int>(stock)) + " (" +
                         Formatter::formatResource(static_cast<int>(std::round(perTurn)), false, true, false) + ")");
}

// Gives an empty string when there is neither a conversion nor room for one. Otherwise it shows
// count and cap, marked as negative once the cap is reached: 2 of 3 stays plain, 3 of 3 is marked,
// and so is 1 of 0.
std::string TopBar::ResourcesContainer::formatConversionsCaption(unsigned int count, unsigned int cap) {
    if (count == 0 && cap == 0) {
        return std::string();
    }
    std::string caption = "<icon texture='Resources/Conversions'/> ";
    if (count >= cap) {
        // Runs to the end of the caption.
        caption += NEGATIVE;
    }
    return caption + std::to_string(count) + " / " + std::to_string(cap);
}

// Kept apart from refresh so that a change to a converted unit can update this one label without
// recomputing the stocks.
void TopBar::ResourcesContainer::refreshConversions() {
    Player* player = controller(hud);
    if (player == nullptr) {
        return;
    }
    const unsigned int count = player->getConversionsCount();
    const unsigned int cap = player->getConversionsCap();
    // The same test as in formatConversionsCaption, made first so that the label is hidden instead
    // of being given an empty caption.
    if (count == 0 && cap == 0) {
        conversionsLabel->setVisible(false, true);
        return;
    }
    const std::string caption = formatConversionsCaption(count, cap);
    conversionsLabel->setCaption(orvek::video::Text(caption), true);
    const orvek::core::LanguageManager& language = hud.getScreen().getWorld().getLanguageManager();
    conversionsLabel->setHint(orvek::video::Text(languageText(language, "GUI/ConversionsHint") + "<br/>"), true);
    // Needed on each pass, since an earlier one may have hidden the label while both numbers were
    // zero.
    conversionsLabel->setVisible(true, true);
}

// Handles two kinds of sender: the container's own labels, whose messages end in their branch
// whatever their type, and the world, whose messages lead to a refresh when they concern the
// controlled player.
void TopBar::ResourcesContainer::onMessage(const orvek::core::Message& message) {
    orvek::gui::LayoutContainer::onMessage(message);
    orvek::core::Messenger* sender = message.getSender();
    // Food, minerals and credits share the economy panel, so pressing one of them closes the panel
    // that another has opened.
    if (sender == foodLabel || sender == mineralsLabel || sender == creditsLabel) {
        if (message.getType() == orvek::gui::MessageType::PRESSED) {
            toggle(hud.getEconomyPanel(), false);
        }
        return;
    }
    if (sender == researchLabel) {
        if (message.getType() == orvek::gui::MessageType::PRESSED) {
            toggle(hud.getResearchPanel(), false);
        }
        return;
    }
    if (sender == conversionsLabel) {
        if (message.getType() == orvek::gui::MessageType::PRESSED) {
            toggle(hud.getMilitaryPanel(), false);
        }
        return;
    }
    tarsune::world::World& world = hud.getScreen().getWorld();
    // Rejects messages without data here, once for all cases, because each case below casts the
    // data and most of them call a method on it at once.
    if (sender != &world || message.getData() == nullptr || !world.hasController()) {
        return;
    }
    const Player& own = world.getController();
    // The message type alone decides what the data is cast to, so a new case must use the type the
    // world sends with that message. Ownership is tested by address against the controlled player.
    switch (message.getType()) {
    case WorldMessage::CITY_CREATED:
    case WorldMessage::CITY_REMOVED:
    case WorldMessage::CITY_CHANGED:
        if (static_cast<tarsune::world::City*>(message.getData())->getPlayer() == &own) {
            refresh();
        }
        break;
    case WorldMessage::DIPLOMACY_CHANGED:
        // Diplomacy returns its player by reference, hence the address taken here; the other cases
        // compare pointers.
        if (&static_cast<tarsune::world::Diplomacy*>(message.getData())->getPlayer() == &own) {
            refresh();
        }
        break;
    case WorldMessage::PLAYER_CHANGED:
        if (static_cast<Player*>(message.getData()) == &own) {
            refresh();
        }
        break;
    // A unit gained or lost can alter the unit upkeep in the credits as well as the conversions,
    // so everything is refreshed.
    case WorldMessage::UNIT_CREATED:
    case WorldMessage::UNIT_REMOVED:
        if (static_cast<tarsune::world::Unit*>(message.getData())->getPlayer() == &own) {
            refresh();
        }
        break;
    case WorldMessage::UNIT_CHANGED: {
        const auto* unit = static_cast<tarsune::world::Unit*>(message.getData());
        // Changes to units come from all players and for many reasons; only a converted unit of
        // the controlled player leads to an update, and then of the conversions alone.
        if (unit->getPlayer() == &own && unit->isConverted()) {
            refreshConversions();
        }
        break;
    }
    default:
        break;
    }
}

// Starts with an empty box, as the real size comes through setDimension. The research label's hint
// is fixed here, while its caption and the whole turn label wait for their refresh methods.
TopBar::TopBar(WorldHUD& hud)
    : orvek::gui::ContentContainer(hud.getGUI(), Vector(), Vector(), orvek::core::Box(Vector(), Vector()), nullptr),
      hud(hud),
      menuButton(nullptr),
      researchLabel(nullptr),
      resourcesContainer(nullptr),
      turnContainer(nullptr),
      turnLabel(nullptr) {
    setBackgroundSurface("banner");
    setBlendFactor(1.0);
    setContentMargin(orvek::core::Box(Vector(6.0f, 6.0f), Vector(6.0f, 4.0f)));
    const orvek::core::LanguageManager& language = hud.getScreen().getWorld().getLanguageManager();
    orvek::gui::GUIFactory& factory = getFactory();

    resourcesContainer = addChild(std::make_unique<ResourcesContainer>(hud));

    researchLabel = addChild(factory.createLabel(orvek::video::Text("")));
    researchLabel->setStringStyle("<style name='Large'/>");
    researchLabel->setHint(orvek::video::Text(languageText(language, "GUI/CurrentResearchHint")), true);
    researchLabel->setAlignment(orvek::core::Alignment::CENTER);

    turnContainer = addChild(factory.createLayoutContainer(std::make_unique<orvek::gui::FlowLayout>(
        orvek::core::Alignment::CENTER_RIGHT, orvek::gui::Layout::GAP_DEFAULT)));
    turnLabel = turnContainer->addChild(factory.createLabel(orvek::video::Text("")));
    turnLabel->setAlignment(orvek::core::Alignment::CENTER_RIGHT);

    menuButton = turnContainer->addChild(std::make_unique<MenuButton>(hud));
    menuButton->setCaption(orvek::video::Text(languageText(language, "GUI/Menu")));
    // The menu panel is linked to its button only if it already exists when the bar is built.
    if (MenuPanel* menu = hud.getMenuPanel()) {
        menu->setVisibilityButton(menuButton);
    }
    menuButton->setHint(orvek::video::Text(languageText(language, "GUI/OpenMenuHint")), true);
    // Binds Escape to the button; MenuButton::takesKeys decides when the key counts.
    menuButton->addKey(orvek::input::Key::ESCAPE, std::vector<int>());

    researchLabel->addReceiver(this);
    hud.getScreen().getWorld().addReceiver(this);
}

void TopBar::setDimension(const Vector& dimension) {
    // Asks for a bar 4 wider and 2 taller than requested, to go with the shift in align. A request
    // of 1920 by 40 gives 1924 by 42; moved by -2, -2 it overhangs the left, right and top edges
    // by 2, and its lower edge still lies at 40.
    orvek::gui::ContentContainer::setDimension(dimension + Vector(4.0f, 2.0f, 0.0f, 0.0f));
    // Read after the base class has taken the new size, since the content area follows from it.
    const Vector content = getContent().getDimension();
    // The resources and the turn row each get half of the width, rounded to whole pixels: a
    // content width of 1001 gives 501 for both.
    const Vector half(std::round(content.getX() * 0.5f), content.getY());
    resourcesContainer->setDimension(half);
    resourcesContainer->align(orvek::core::Alignment::CENTER_LEFT);
    researchLabel->align(orvek::core::Alignment::CENTER);
    turnContainer->setDimension(half);
    turnContainer->align(orvek::core::Alignment::CENTER_RIGHT);
    // Must follow the sizing of the turn row, whose height it takes, so that the label is at least
    // as tall as the row.
    turnLabel->setMinDimension(Vector(0.0f, turnContainer->getDimension().getY()));
}

void TopBar::align() {
    orvek::gui::Component::align(orvek::core::Alignment::TOP_LEFT);
    // Pushes the left and top edges out of view; the extra size added in setDimension makes up for
    // it. Change both together.
    move(Vector(-2.0f, -2.0f));
}

// Shows the faction's icon, the date and, once the game is decided for the player, the outcome.
void TopBar::refreshTurnLabel() {
    Player* player = controller(hud);
    if (player == nullptr) {
        return;
    }
    tarsune::world::World& world = hud.getScreen().getWorld();
    const orvek::core::LanguageManager& language = world.getLanguageManager();
    const tarsune::world::WorldParameters& parameters = world.getParameters();
    std::string suffix;
    // Defeat is tested first, so it wins should both be true of the player.
    if (player->isDefeated()) {
        suffix = " (" + languageText(language, "GUI/DEFEAT!") + ")";
    } else if (player->isWinner()) {
        suffix = " (" + languageText(language, "GUI/VICTORY!") + ")";
    }
    // A player may have no faction; the icon and the faction's part of the hint are then left out,
    // and the date is still shown.
    const tarsune::world::Faction* faction = player->getFaction();
    const std::string caption =
        (faction != nullptr ? faction->getIconTag(16) : std::string()) + " " + parameters.getDate(language) + suffix;
    const std::string hint = (faction != nullptr ? faction->getHint(&parameters, nullptr) : std::string()) +
                             "<br/><br/>" + parameters.getProperties();
    turnLabel->setCaption(orvek::video::Text(caption), true);
    turnLabel->setHint(orvek::video::Text(hint), true);
    // The new caption can change the label's width, and the menu button shares its row.
    turnContainer->reposition();
}

void TopBar::refreshResearchLabel() {
    Player* player = controller(hud);
    if (player == nullptr) {
        return;
    }
    // Without a city the label is hidden and its old caption left as it is; the first refresh
    // after a city is there again shows it and writes a new one.
    if (player->getCities().empty()) {
        researchLabel->setVisible(false, true);
        return;
    }
    researchLabel->setVisible(true, true);
    const orvek::core::LanguageManager& language = hud.getScreen().getWorld().getLanguageManager();
    std::string caption = "<icon texture='Events/ResearchComplete' height='16'/> ";
    const tarsune::world::Technology* technology = player->getResearchingTechnology();
    // The choice made in the open research window goes to the server when
    // the window closes; the bar tells it at once.
    const ResearchPanel* research = hud.getResearchPanel();
    // The window's choice counts only while the window is visible and has an item chosen; in all
    // other cases the technology stored with the player stands.
    if (research != nullptr && research->isVisible() && research->getResearchingItem() != nullptr) {
        technology = &research->getResearchingItem()->getTechnology();
    }
    if (technology == nullptr) {
        caption += languageText(language, "GUI/NoResearchSet");
    } else {
        // The number of turns comes as text. It first selects the language key that suits the
        // number and then fills the place for it in that text.
        const std::string required = player->getResearchTurnsRequired(*technology);
        std::string turns = languageText(language, tarsune::world::TurnCount::keyOf(language, "GUI/(TURNS)", required));
        // The text comes from the language data, and a place that does not fit the argument can
        // throw. The assignment is then never made, so the label shows the unfilled text and the
        // refresh goes on.
        try {
            turns = (orvek::core::Formatter(turns) % required).str();
        } catch (const std::exception& error) {
            ORVEK_WARNING(std::string("The research turns cannot be filled: ") + error.what());
        }
        caption += languageText(language, "Technologies/" + technology->getName()) + " " + turns;
    }
    researchLabel->setCaption(orvek::video::Text(caption), true);
    // The label is centred by its own width, which has just changed with the caption.
    researchLabel->align(orvek::core::Alignment::CENTER);
}

void TopBar::onMessage(const orvek::core::Message& message) {
    orvek::gui::ContentContainer::onMessage(message);
    orvek::core::Messenger* sender = message.getSender();
    tarsune::world::World& world = hud.getScreen().getWorld();
    if (sender == &world) {
        if (!world.hasController()) {
            return;
        }
        const Player& own = world.getController();
        switch (message.getType()) {
        // The research label depends on cities because it is hidden when the player has none, and
        // the turns required may change with them.
        case WorldMessage::CITY_REMOVED:
        case WorldMessage::CITY_CHANGED:
            // The data is tested here and not ahead of the switch, so that PROCESSING_FINISHED is
            // handled whether or not it carries any.
            if (message.getData() != nullptr &&
                static_cast<tarsune::world::City*>(message.getData())->getPlayer() == &own) {
                refreshResearchLabel();
            }
            break;
        case WorldMessage::PLAYER_CHANGED:
            // Needs no test for null, as the address of the controlled player never is.
            if (message.getData() == &own) {
                refreshResearchLabel();
            }
            break;
        // The one message that renews the date. The research label is renewed with it, as the
        // turns left may have changed.
        case WorldMessage::PROCESSING_FINISHED:
            refreshResearchLabel();
            refreshTurnLabel();
            break;
        default:
            break;
        }
        return;
    }
    if (sender == researchLabel && message.getType() == orvek::gui::MessageType::PRESSED) {
        // Unlike the stock labels, this one leaves the order of the windows alone when the press
        // closes the panel.
        toggle(hud.getResearchPanel(), true);
    }
}

} // namespace tarsune::client::gui::world
