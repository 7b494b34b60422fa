/*
 * Shows for one tile either its yields, a button to acquire it or a button to transfer it,
 * depending on the city passed to refresh. refresh hides all parts and then hands over to at most
 * one of the three refresh helpers, which fills its part and shows it. Clicks on the two buttons
 * arrive in onMessage, which takes the city from the city HUD and not from the last refresh,
 * checks it again and passes a command on. The yield caption and the button hint are also kept as
 * plain strings for other code to read.
 */
#include "game/Client/GUI/World/Overlay/YieldOverlay.h"

#include <algorithm>
#include <exception>

#include "engine/Core/Alignment.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Surface.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/LanguageText.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/World/City.h"
#include "game/World/Commands/SetTerritoryToAcquire.h"
#include "game/World/Commands/TransferTerritoryControl.h"
#include "game/World/Formatter.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TurnCount.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world {

namespace {

using orvek::core::Vector;
using tarsune::world::City;
using tarsune::world::Territory;

// The overlay has this fixed size whatever part it shows, so its centre does not shift with the
// content. It is also the largest size the yield label may take.
const Vector DIMENSION(256.0f, 222.0f);

std::string decimal(double value) {
    return orvek::core::Formatter::formatDecimal(value, 1, true);
}

// The food or minerals line: the harvested total plain, otherwise the raw
// yield in grey; nothing for nothing.
std::string harvestLine(const std::string& icon, double raw, const City* city, const City::HarvestMap* harvests,
                        Territory& territory) {
    // With a city given, harvests must not be null. A harvest other than 0 replaces the raw yield
    // and stays plain; otherwise the raw yield is shown in grey. For a raw yield of 2 and a
    // harvest of 3 the line says 3, without a harvest it says 2 in grey. Without a city the raw
    // yield is shown plain.
    std::string colour;
    double value = raw;
    if (city != nullptr) {
        auto found = harvests->find(&territory);
        if (found != harvests->end() && found->second.yield != 0.0) {
            value = found->second.yield;
        } else {
            colour = " color='Gray'";
        }
    }
    if (value == 0.0) {
        return std::string();
    }
    // The same colour attribute goes into the icon and the style tag, and the closing style resets
    // the colour so that a grey line does not grey the lines after it.
    return "<icon texture='" + icon + "'" + colour + "/> <style " + colour + "/>" + decimal(value) +
           "<style color='Default'/><br/>";
}

} // namespace

Overlay::YieldOverlay::YieldOverlay(WorldHUD& hud, Territory& territory)
    : Overlay::OverlayEntity(hud, territory.getID()),
      yieldBox(nullptr),
      acquireButton(nullptr),
      transferButton(nullptr),
      yieldLabel(nullptr),
      territory(territory) {
    // Starts hidden, and so do both buttons; getShownPart returns null as long as the overlay is
    // not visible.
    setVisible(false, false);
    setForwardBringToFront(false);
    setBlendFactor(0.0);
    setDimension(DIMENSION);
    orvek::gui::GUIFactory& factory = getFactory();

    auto ownedYieldBox =
        factory.createContentContainer(Vector(), Vector(), orvek::core::Box(Vector(), Vector()), nullptr);
    yieldBox = ownedYieldBox.get();
    yieldBox->setBackgroundSurface("fieldBorderless");
    yieldBox->getBackgroundSurface()->setColor(orvek::core::Color(1.0f, 1.0f, 1.0f, 0.75f));
    yieldBox->setContentMargin(Vector(2.0f, 2.0f));
    // Box and label take no input, since they only display; the two buttons are the parts that
    // react.
    yieldBox->setInteractive(false);
    addChild(std::move(ownedYieldBox));

    auto ownedYieldLabel = factory.createLabel(orvek::video::Text(""));
    yieldLabel = ownedYieldLabel.get();
    yieldLabel->setMaxDimension(DIMENSION);
    yieldLabel->setInteractive(false);
    yieldLabel->setAlignment(orvek::core::Alignment::CENTER);
    yieldLabel->setStringStyle("<style name='Shadowed'/>");
    yieldBox->addChild(std::move(ownedYieldLabel));

    auto ownedTransferButton = factory.createImageButton();
    transferButton = ownedTransferButton.get();
    transferButton->getImage()->setTexture("None");
    transferButton->setVisible(false, false);
    addChild(std::move(ownedTransferButton));
    // The button is centred within the overlay, so it is aligned after it has been added as a
    // child.
    transferButton->align(orvek::core::Alignment::CENTER);

    auto ownedAcquireButton = factory.createImageButton();
    acquireButton = ownedAcquireButton.get();
    acquireButton->getImage()->setTexture("Icons/SetTerritoryToAcquire");
    acquireButton->setVisible(false, false);
    addChild(std::move(ownedAcquireButton));
    acquireButton->align(orvek::core::Alignment::CENTER);

    // Both buttons report to onMessage, which tells them apart by the sender.
    transferButton->addReceiver(this);
    acquireButton->addReceiver(this);
}

// Turns a factor into a line with its change in percent: 1.25 becomes 25 and 0.5 becomes -50. A
// factor of 1 changes nothing and 0 counts as no value, so both give an empty string and the
// caption has no line for them.
std::string Overlay::YieldOverlay::formatFactorLine(const std::string& icon, double factor) {
    if (factor == 0.0 || factor == 1.0) {
        return std::string();
    }
    const int percent = static_cast<int>((factor - 1.0) * 100.0);
    return "<icon texture='" + icon + "'/> " + tarsune::world::Formatter::formatResource(percent, false, true, false) +
           "%<br/>";
}

// Chooses what the tile shows, and the order of the tests matters. Without a city it shows the
// yields. With one, a tile of another player or out of the city's reach shows nothing, a tile
// without a controlling city gets the acquire button, one the city cannot harvest gets the
// transfer button, and any other shows its yields.
void Overlay::YieldOverlay::refresh(const City* city) {
    // Everything is hidden first, so that the early returns below leave the tile empty and no part
    // of an earlier state stays beside the new one.
    yieldLabel->setVisible(false, true);
    yieldBox->setVisible(false, true);
    transferButton->setVisible(false, true);
    acquireButton->setVisible(false, true);
    if (city == nullptr) {
        refreshYields(nullptr);
        return;
    }
    const tarsune::world::Player* controlling = territory.getControllingPlayer();
    // A tile without a controlling player passes this test, because it may still be free to
    // acquire.
    if (controlling != nullptr && controlling != city->getPlayer()) {
        return;
    }
    // A city without a territory has no distance to measure, so this is tested before the
    // dereference. A tile exactly at the maximum range is still shown.
    if (city->getTerritory() == nullptr ||
        city->getWorld().getTileDistance(*city->getTerritory(), territory) >
            static_cast<unsigned int>(City::INFLUENCE_RANGE_MAX)) {
        return;
    }
    if (territory.getControllingCity() == nullptr) {
        refreshAcquireButton(*city);
        return;
    }
    if (!city->hasHarvestableTerritory(territory)) {
        refreshTransferButton(*city);
        return;
    }
    refreshYields(city);
}

// Builds the caption line by line and leaves out lines that have nothing to say. The city may be
// null, and then no harvest maps are read. The controller may be null as well and is passed on as
// such to the food and minerals queries.
void Overlay::YieldOverlay::refreshYields(const City* city) {
    tarsune::world::World& world = territory.getWorld();
    const tarsune::world::Player* controller = world.hasController() ? &world.getController() : nullptr;
    std::string caption;
    const double growth = territory.getGrowth();
    if (growth != 0.0) {
        caption += "<icon texture='Resources/PositiveGrowth'/> " + decimal(growth) + "<br/>";
    }
    caption += harvestLine("Resources/Food", territory.getFood(controller), city,
                           city != nullptr ? &city->getFoodHarvestingTerritories() : nullptr, territory);
    caption += harvestLine("Resources/Minerals", territory.getMinerals(controller), city,
                           city != nullptr ? &city->getMineralHarvestingTerritories() : nullptr, territory);
    caption += formatFactorLine("Resources/Production", territory.getProduction());
    caption += formatFactorLine("Resources/Research", territory.getResearch());
    caption += formatFactorLine("Resources/Credits", territory.getCredits());
    const double morale = territory.getMorale();
    if (morale != 0.0) {
        caption += "<icon texture='Resources/Morale'/> " + decimal(morale) + "<br/>";
    }
    const double pollution = territory.getPollution();
    if (pollution != 0.0) {
        caption += "<style color='Default'/><icon texture='Resources/Pollution'/> " + decimal(pollution) + "<br/>";
    }
    yieldText = caption;
    yieldLabel->setCaption(orvek::video::Text(caption), true);
    yieldLabel->setVisible(true, true);
    // The box takes its size from the label, so the caption is set before this, and the box is
    // centred once its size is known.
    yieldBox->setContentDimension(yieldLabel->getDimension());
    yieldBox->align(orvek::core::Alignment::CENTER);
    // A tile without any line shows no box, since an empty frame would say nothing.
    yieldBox->setVisible(!caption.empty(), true);
}

// Sets the acquire button for one of three cases: the tile is already the city's choice, can be
// chosen, or cannot be chosen. The button is visible in each of them, so that its hint with
// population and turns can be read even where the tile is not on offer.
void Overlay::YieldOverlay::refreshAcquireButton(const City& city) {
    const orvek::core::LanguageManager& language = city.getWorld().getLanguageManager();
    std::string key;
    if (city.getTerritoryToAcquire() == &territory) {
        acquireButton->setEnabled(false);
        acquireButton->getImage()->setColor(orvek::core::Color::GREEN);
        key = "GUI/TerritorySetToAcquire";
    } else if (city.belongsToController() && territory.canBeAcquiredByCity(city)) {
        acquireButton->setEnabled(true);
        acquireButton->getBackground()->setVisible(true, true);
        key = "GUI/SetTerritoryToAcquire";
    } else {
        // Not next to the city's area, never explored, or another player's
        // city: the server would not take it, so it is not offered.
        acquireButton->setEnabled(false);
        acquireButton->getBackground()->setVisible(false, true);
        key = "GUI/SetTerritoryToAcquire";
    }
    // The hint names the next population size, but at least 8: a city of 5 gives max(6, 8) = 8, a
    // city of 8 gives 9.
    const unsigned int population = std::max(city.getPopulation() + 1, 8u);
    const std::string turns = city.getTerritoryAcquireTurnsLeft();
    // The key is chosen by the number of turns, so it has to be replaced before the text is looked
    // up. The text then takes the population as its first value and the turns as its second.
    key = tarsune::world::TurnCount::keyOf(language, key, turns);
    try {
        buttonHint = (orvek::core::Formatter(languageText(language, key)) % population % turns).str();
    } catch (const std::exception& error) {
        ORVEK_WARNING("The text " + key + " cannot be filled: " + error.what());
        // A text that cannot be filled is shown with its placeholders, and the button still
        // appears.
        buttonHint = languageText(language, key);
    }
    acquireButton->setHint(orvek::video::Text(buttonHint), true);
    acquireButton->setVisible(true, true);
}

// Handles a tile that this city cannot harvest although some city controls it. The hint says so in
// either case; the offer to transfer control is added to it when the conditions below hold.
void Overlay::YieldOverlay::refreshTransferButton(const City& city) {
    const orvek::core::LanguageManager& language = city.getWorld().getLanguageManager();
    buttonHint = languageText(language, "GUI/CannotHarvestTerritoryHint");
    // The tile must carry no city itself, and no city other than this one may stand on a
    // neighbouring tile. One such neighbour is enough to withdraw the offer, and later neighbours
    // cannot restore it.
    bool offered = territory.getCity() == nullptr;
    for (const Territory* neighbour : territory.getNeighbors()) {
        if (neighbour->getCity() != nullptr && neighbour->getCity() != &city) {
            offered = false;
        }
    }
    const City* controlling = territory.getControllingCity();
    // Control can move just between two cities of the same player, and that player must be the
    // controller.
    offered = offered && city.belongsToController() && controlling != nullptr && controlling != &city &&
              controlling->getPlayer() == city.getPlayer();
    if (offered) {
        transferButton->setEnabled(true);
        transferButton->getBackground()->setVisible(true, true);
        transferButton->setInteractive(true);
        buttonHint += "<br/><br/>" + languageText(language, "GUI/TransferControlToThisCityHint");
    } else {
        // The button stays visible without its background and takes no input, so the tile is still
        // marked as one the city cannot harvest.
        transferButton->setEnabled(false);
        transferButton->getBackground()->setVisible(false, true);
        transferButton->setInteractive(false);
        transferButton->getImage()->setColor(orvek::core::Color::WHITE);
    }
    transferButton->setHint(orvek::video::Text(buttonHint), true);
    transferButton->setVisible(true, true);
}

orvek::gui::Component* Overlay::YieldOverlay::getShownPart() const {
    if (!isVisible()) {
        return nullptr;
    }
    // The parts are tested in a fixed order and the first visible one is returned. The casts give
    // the list a single element type, which the different pointer types would not have by
    // themselves.
    for (orvek::gui::Component* part : {static_cast<orvek::gui::Component*>(yieldBox),
                                        static_cast<orvek::gui::Component*>(acquireButton),
                                        static_cast<orvek::gui::Component*>(transferButton)}) {
        if (part != nullptr && part->isVisible()) {
            return part;
        }
    }
    return nullptr;
}

void Overlay::YieldOverlay::refreshPosition() {
    Vector point;
    // Without a ground point the overlay keeps its last position.
    if (groundPoint(territory, point)) {
        centreOn(point);
    }
}

// Reacts to the activation of one of the two buttons and passes other messages to the base class
// alone. The tile is the one of this overlay, the city the one open in the city HUD.
void Overlay::YieldOverlay::onMessage(const orvek::core::Message& message) {
    Overlay::OverlayEntity::onMessage(message);
    if (message.getType() != orvek::gui::MessageType::ACTIVATED) {
        return;
    }
    orvek::core::Messenger* sender = message.getSender();
    if (sender != acquireButton && sender != transferButton) {
        return;
    }
    city::CityHUD* cityHUD = hud.getCityHUD();
    // Without a city HUD, or while its city cannot be edited, the click has no effect.
    City* city = cityHUD != nullptr && cityHUD->isEditable() ? cityHUD->getCity() : nullptr;
    if (city == nullptr) {
        return;
    }
    tarsune::world::World& world = city->getWorld();
    if (sender == acquireButton) {
        // A second click gives the choice back to the city; a tile the city
        // cannot take is never chosen for it in its place.
        if (city->getTerritoryToAcquire() == &territory) {
            city->setTerritoryToAcquire(nullptr);
        } else if (territory.canBeAcquiredByCity(*city)) {
            city->setTerritoryToAcquire(&territory);
        } else {
            return;
        }
        // The command is built from the city, so the choice has to be stored there first. The
        // return above keeps a command from being sent when nothing was changed.
        ServerCommand::send(getGUI(), tarsune::world::SetTerritoryToAcquire(*city));
    } else {
        // Here neither tile nor city is changed beforehand; the command carries both and is handed
        // over together with the world.
        ServerCommand::perform(getGUI(), tarsune::world::TransferTerritoryControl(territory, *city), world);
    }
}

} // namespace tarsune::client::gui::world
