/*
 * Shows the controlled player's cities and tax rate, and turns clicks on them into city visits and
 * tax commands. Everything arrives through onMessage, which tells senders apart by pointer and
 * then rebuilds the list, resets the slider or sends the new rate. The panel listens to itself
 * from construction on, but to the world and the city screen just between SHOWN and HIDDEN, so
 * SHOWN has to refill everything before listening starts. City IDs as text name the rows and link
 * list, city screen and world. The cities, the player and the city screen are looked up afresh on
 * use and not kept.
 */
#include "game/Client/GUI/World/EconomyPanel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Profiler.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/PercentageSlider.h"
#include "engine/GUI/ProgressBar.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/AssignmentContainer.h"
#include "game/Client/GUI/CityListItem.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/AdviceGrade.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/SetTaxRate.h"
#include "game/World/Player.h"
#include "game/World/Statistics.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::gui::world {

using orvek::core::Vector;
using tarsune::world::City;

namespace {

// The player's tax rate counts whole steps from 0 to TAX_STEPS, while the slider works with a
// fraction from 0 to 1. The two constants must multiply to 1: 20 * 0.05 = 1. Changing one alone
// would make refreshTaxSlider and changeTaxRate disagree.
constexpr unsigned int TAX_STEPS = 20;
constexpr double TAX_STEP = 0.05;

// The name identifies the entry in the drop list and is matched again in refreshCities; the
// caption is a language key. A descending key uses the same less function, applied from the back
// of the list.
struct SortKey {
    const char* name;
    const char* caption;
    bool descending;
    bool (*less)(const City*, const City*);
};

// Wraps a comparator type in a plain function, so that comparators of different types fit the one
// function pointer in SortKey.
template <typename Less>
bool by(const City* first, const City* second) {
    return Less()(first, second);
}

// The drop list offers the keys in this order. "Name" has to stay among them, because
// createButtonBar selects it as the first sort key. Amounts run from high to low, names from A
// onwards.
const SortKey SORT_KEYS[] = {
    {"Credits", "GUI/SortByCredits", true, &by<City::LessByCredits>},
    {"Food", "GUI/SortByFood", true, &by<City::LessByFood>},
    {"Growth", "GUI/SortByGrowth", true, &by<City::LessByGrowth>},
    {"Habitat", "GUI/SortByHabitat", true, &by<City::LessByHabitat>},
    {"Minerals", "GUI/SortByMinerals", true, &by<City::LessByMinerals>},
    {"Morale", "GUI/SortByMorale", true, &by<City::LessByMorale>},
    {"Name", "GUI/SortByName", false, &by<City::LessByName>},
    {"Pollution", "GUI/SortByPollution", true, &by<City::LessByPollution>},
    {"Population", "GUI/SortByPopulation", true, &by<City::LessByPopulation>},
    {"Production", "GUI/SortByProduction", true, &by<City::LessByProduction>},
    {"Research", "GUI/SortByResearch", true, &by<City::LessByResearch>},
};

} // namespace

EconomyPanel::EconomyPanel(WorldHUD& hud)
    : AdvisorPanel(hud.getGUI(), Vector(938.0f, 609.0f),
                   hud.getScreen().getWorld().getLanguageManager().get("GUI/Economy")),
      hud(hud) {
    // The panel is its own receiver: SHOWN and HIDDEN reach onMessage this way and switch the
    // other subscriptions on and off.
    addReceiver(this);
    createAdvisorColumn("Advisors/Economy", orvek::video::Text(""));
    getAdvisorImage()->setInteractive(false);
    createManagementContainer();
    createButtonBar();
}

EconomyPanel::~EconomyPanel() = default;

// Asks the world on each call, so a controller that appears or changes later is picked up. Callers
// must handle null: the list is then empty, the slider stands at 0 and no tax command is sent.
tarsune::world::Player* EconomyPanel::controller() const {
    tarsune::world::World& world = hud.getScreen().getWorld();
    return world.hasController() ? &world.getController() : nullptr;
}

void EconomyPanel::createManagementContainer() {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    auto ownedManagementContainer =
        factory.createLayoutContainer(factory.createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    managementContainer = ownedManagementContainer.get();
    // The size must be set before the list and the slider are made, as both take their width, and
    // the list its height, from this container.
    managementContainer->setDimension(getRoomBesideAdvisor());
    createCityList();
    createTaxSlider();
    // Ownership passes to the panel here; managementContainer stays as a plain pointer to the same
    // object.
    addChild(std::move(ownedManagementContainer));
}

void EconomyPanel::createCityList() {
    cityList = managementContainer->addChild(getGUI().getFactory().createList());
    const Vector management = managementContainer->getDimension();
    // The 24 taken off leave room for the slider of height 20 below the list and 4 for the space
    // between.
    cityList->setDimension(Vector(management.getX(), management.getY() - 24.0f));
    cityList->setItemSpacing(4);
    cityList->addReceiver(this);
}

void EconomyPanel::createTaxSlider() {
    taxSlider = managementContainer->addChild(getGUI().getFactory().createPercentageSlider());
    taxSlider->setDimension(Vector(managementContainer->getDimension().getX(), 20.0f));
    taxSlider->setPercentageDelta(static_cast<float>(TAX_STEP));
    taxSlider->setHint(
        orvek::video::Text(hud.getScreen().getWorld().getLanguageManager().get("GUI/TaxSliderHint")), true);
    taxSlider->addReceiver(this);
}

void EconomyPanel::createButtonBar() {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    orvek::core::LanguageManager& language = hud.getScreen().getWorld().getLanguageManager();
    auto ownedSortList = factory.createDropList(Vector(0.0f, 0.0f), Vector(120.0f, 20.0f));
    // The pointer is taken before the list moves into the button vector, since ownedSortList is
    // empty after that.
    sortList = ownedSortList.get();
    sortList->setDimension(Vector(180.0f, 20.0f));
    for (const SortKey& key : SORT_KEYS) {
        sortList->addItem(factory.createListItem(key.name, orvek::video::Text(language.get(key.caption)),
                                                 orvek::video::Text(""), orvek::video::Text("")));
    }
    sortList->refresh();
    sortList->setSelectedItem("Name", false);
    std::vector<std::unique_ptr<orvek::gui::Component>> buttons;
    buttons.push_back(std::move(ownedSortList));
    // The base class name is needed: this class's own createButtonBar hides the inherited one,
    // which takes the buttons and the close caption.
    AdvisorPanel::createButtonBar(std::move(buttons), language.get("GUI/Close"));
    // Subscribing last keeps the filling and the first selection above from reaching onMessage as
    // a change of sort key.
    sortList->addReceiver(this);
}

// Rebuilds all rows from scratch, then puts back what the rebuild loses: scroll position and
// selected city. The advice is graded anew as well, so a change to a city also updates the
// advisor's text.
void EconomyPanel::refreshCities() {
    orvek::core::Profiler profiler("refreshCityList", true);
    orvek::gui::GUI& gui = getGUI();
    // Icons in hand may come from a field inside a row, and handle() follows them back to that
    // field. They must go before clearItems drops the rows, or the hand would refer to a field
    // that no longer exists.
    if (orvek::gui::Component* drag = gui.getDragComponent()) {
        gui.registerForDeletion(drag);
        gui.setDragComponent(nullptr, Vector(0.0f, 0.0f));
    }
    // Read before the rows are cleared and restored after the list is refilled, so an update does
    // not throw the player back to the top.
    const unsigned int scrolled = cityList->getScrollBar()->getScrolledLength();
    cityList->clearItems();

    tarsune::world::Player* player = controller();
    std::vector<City*> cities;
    if (player != nullptr) {
        // This fills a local vector, so sorting it leaves the player's own order of cities
        // untouched.
        cities = player->getCities();
    }
    const orvek::gui::AbstractListItem* selected = sortList->getSelectedItem();
    // With nothing selected the name is empty and matches no key, which leaves the cities in the
    // player's order.
    const std::string sortName = selected != nullptr ? selected->getName() : std::string();
    for (const SortKey& key : SORT_KEYS) {
        if (sortName == key.name) {
            if (key.descending) {
                // Sorting through reverse iterators puts the smallest city last. Credits of 5, 9
                // and 2 end up as 9, 5, 2. Cities with equal values may come out in either order.
                std::sort(cities.rbegin(), cities.rend(), key.less);
            } else {
                std::sort(cities.begin(), cities.end(), key.less);
            }
        }
    }

    const tarsune::client::gui::GUIFactory& rows = hud.getCityHUD()->getClientFactory();
    for (City* city : cities) {
        cityList->addItem(rows.createListItem(*city), false);
    }
    cityList->refresh();
    for (orvek::gui::AbstractListItem* item : cityList->getItems()) {
        if (auto* row = dynamic_cast<tarsune::client::gui::CityListItem*>(item)) {
            row->refresh();
        }
    }
    // Marks the city that the city screen shows. A SELECTED message from here would make onMessage
    // enter that city again, hence the false.
    if (const City* shown = hud.getCityHUD()->getCity()) {
        cityList->setSelectedItem(orvek::core::toString(shown->getID()), false);
    }
    cityList->getScrollBar()->setScrolledLength(scrolled);

    // Without a player the grade stays 0 and the advice comes from "Advisors/Economy0"; a grade of
    // 3 would read "Advisors/Economy3". The language files need a text for each grade that can
    // occur.
    unsigned int grade = 0;
    if (player != nullptr) {
        grade = AdviceGrade::economy(hud.getScreen().getWorld(), *player);
    }
    getAdviceLabel()->setCaption(
        orvek::video::Text(hud.getScreen().getWorld().getLanguageManager().get("Advisors/Economy" +
                                                                               orvek::core::toString(grade))),
        true);
}

// Takes the rate from the player and never from the slider, so it also undoes a drag that led to
// no change. A rate of 7 steps gives 7 * 0.05 = 0.35 and the caption shows 35%.
void EconomyPanel::refreshTaxSlider() {
    tarsune::world::Player* player = controller();
    const unsigned int steps = player != nullptr ? player->getTaxRate() : 0;
    const auto percentage = static_cast<float>(static_cast<double>(steps) * TAX_STEP);
    taxSlider->setPercentage(percentage, false);
    // Rounding comes before the cast to int, which cuts off decimals: a product a hair below 35
    // would otherwise show as 34%.
    const float percent = orvek::core::Math::round(percentage * 100.0f);
    taxSlider->getProgressBar()->setCaption(
        orvek::video::Text(hud.getScreen().getWorld().getLanguageManager().get("GUI/TaxRate") + ": " +
                           orvek::core::toString(static_cast<int>(percent)) + "%"));
}

// Updates one row in place, without sorting again or touching the scroll position. A city that has
// no row in the list is ignored.
void EconomyPanel::refreshCity(City& city) {
    if (auto* row = dynamic_cast<tarsune::client::gui::CityListItem*>(
            cityList->getItem(orvek::core::toString(city.getID())))) {
        row->refresh();
    }
}

void EconomyPanel::changeTaxRate() {
    tarsune::world::Player* player = controller();
    if (player == nullptr) {
        return;
    }
    // Snaps the slider to the nearest step: 0.37 * 20 = 7.4 becomes 7, and 0.38 * 20 = 7.6 becomes
    // 8. The limits are applied while the value is still a double, because converting a negative
    // one to unsigned is undefined.
    const double wanted = orvek::core::Math::round(static_cast<double>(taxSlider->getPercentage()) * TAX_STEPS);
    const auto steps = static_cast<unsigned int>(std::max(0.0, std::min(static_cast<double>(TAX_STEPS), wanted)));
    // No command is needed for an unchanged step, but the slider may stand between two steps, say
    // at 0.37, and has to go back to 0.35.
    if (steps == player->getTaxRate()) {
        refreshTaxSlider();
        return;
    }
    // A client world announces the player's change, which refreshes the
    // panel; the slider rests on the new step in any case.
    ServerCommand::perform(getGUI(), tarsune::world::SetTaxRate(steps), hud.getScreen().getWorld());
    refreshTaxSlider();
}

// Calls must come in pairs, on with SHOWN and off with HIDDEN. The city screen may be null, in
// which case the world is the one source of updates.
void EconomyPanel::listen(bool on) {
    tarsune::world::World& world = hud.getScreen().getWorld();
    city::CityHUD* cityHUD = hud.getCityHUD();
    if (on) {
        world.addReceiver(this);
        if (cityHUD != nullptr) {
            cityHUD->addReceiver(this);
        }
    } else {
        world.removeReceiver(this);
        if (cityHUD != nullptr) {
            cityHUD->removeReceiver(this);
        }
    }
}

// Catches a press of button 0 over the panel while icons from an assignment field are in hand.
// Unless the cursor is over a population field of the row they came from, the origin's assign() is
// called and the press is used up. Fields of other cities' rows do not count as a target. Anything
// else takes the normal path through Panel::handle.
bool EconomyPanel::handle() {
    orvek::gui::GUI& gui = getGUI();
    if (getInput().getMouse()->isButtonPress(0) && gui.getDragComponent() != nullptr && isUnderCursor()) {
        auto* hand = dynamic_cast<tarsune::client::gui::IconsContainer*>(gui.getDragComponent());
        auto* origin =
            hand != nullptr ? dynamic_cast<tarsune::client::gui::AssignmentContainer*>(hand->getFrom()) : nullptr;
        if (origin != nullptr) {
            bool overField = false;
            if (const tarsune::client::gui::CityListItem* row = tarsune::client::gui::CityListItem::rowOf(origin)) {
                for (tarsune::client::gui::AssignmentContainer* field : row->getPopulationFields()) {
                    overField = overField || field->isUnderCursor();
                }
            }
            if (!overField) {
                origin->assign();
                return true;
            }
        }
    }
    return orvek::gui::Panel::handle();
}

void EconomyPanel::onMessage(const orvek::core::Message& message) {
    AdvisorPanel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    // HIDDEN has to be handled before the visibility check below, which would return early for a
    // hidden panel and leave it subscribed to the world and the city screen.
    if (sender == this && type == orvek::gui::MessageType::HIDDEN) {
        listen(false);
        return;
    }
    if (!isVisible()) {
        return;
    }
    tarsune::world::World& world = hud.getScreen().getWorld();
    if (sender == this) {
        if (type == orvek::gui::MessageType::SHOWN) {
            refreshCities();
            refreshTaxSlider();
            listen(true);
        }
    } else if (sender == cityList) {
        if (type == orvek::gui::MessageType::SELECTED) {
            const orvek::gui::AbstractListItem* item = cityList->getSelectedItem();
            if (item == nullptr) {
                return;
            }
            City* city = nullptr;
            try {
                // The row's name is the city ID as text. A name that is no number throws, and an
                // ID the manager does not know gives null; both end with no city entered.
                city = world.getCityManager().contains(orvek::core::toUnsignedInt(item->getName()));
            } catch (const orvek::core::Exception&) {
                city = nullptr;
            }
            if (city != nullptr) {
                hud.enterCity(*city);
            }
        }
    } else if (sender == sortList) {
        if (type == orvek::gui::MessageType::VALUE_CHANGED) {
            refreshCities();
        }
    } else if (sender == taxSlider) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            changeTaxRate();
        }
    } else if (sender == &world) {
        if (type == tarsune::world::WorldMessage::CITY_CREATED || type == tarsune::world::WorldMessage::CITY_CHANGED ||
            type == tarsune::world::WorldMessage::CITY_REMOVED) {
            refreshCities();
        } else if (type == tarsune::world::WorldMessage::PLAYER_CHANGED) {
            const auto* player = static_cast<const tarsune::world::Player*>(message.getData());
            // Changes of other players are ignored, as the panel shows nothing of theirs.
            if (player != nullptr && player->isController()) {
                refreshTaxSlider();
                refreshCities();
            }
        }
    } else if (sender != nullptr && sender == hud.getCityHUD()) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            // The message carries the city now shown, or null for none; the selection follows it,
            // and -1 clears it.
            if (const auto* city = static_cast<const City*>(message.getData())) {
                cityList->setSelectedItem(orvek::core::toString(city->getID()), false);
            } else {
                cityList->setSelectedItemID(-1, false);
            }
        }
    }
}

} // namespace tarsune::client::gui::world
