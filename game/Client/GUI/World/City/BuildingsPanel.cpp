/*
 * Lists the buildings of the shown city and leads a sale from the choice in the list to the server
 * command. A selection runs askToSell, which notes the building and city, opens the dialog and
 * starts listening to it. The dialog's answer comes back through onMessage, which stops listening,
 * sells if the answer was yes and clears the notes. The same conditions are tested before the
 * question and again before the sale, since the game can go on in between.
 */
#include "game/Client/GUI/World/City/BuildingsPanel.h"

#include <cmath>

#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/ConfirmationPanel.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/Commands/Sell.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::city {

using orvek::core::Vector;

namespace {
// Marks the dialog's answers that belong to a building sale; onMessage ignores an answer with
// another tag.
const std::string SELL_TAG = "SellBuilding";
}

// The height of 262 is a starting value, which CityHUD::align replaces with the room left in the
// column.
BuildingsPanel::BuildingsPanel(CityHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f),
                        Vector(static_cast<float>(CityHUD::SIDE_PANEL_WIDTH), 262.0f),
                        hud.getWorld().getLanguageManager().get("GUI/Buildings"),
                        std::make_unique<orvek::gui::FlowLayout>(0, orvek::gui::Layout::GAP_DEFAULT)),
      hud(hud) {
    createList();
}

BuildingsPanel::~BuildingsPanel() = default;

void BuildingsPanel::createList() {
    list = addChild(getGUI().getFactory().createList());
    list->setDimension(getContent().getDimension());
    list->setHighlight(0);
    list->addReceiver(this);
}

// A panel set by hand wins over the one of the client GUI. The result is null if the GUI is of
// another type, so callers have to test it.
tarsune::client::gui::ConfirmationPanel* BuildingsPanel::getConfirmationPanel() const {
    if (confirmation != nullptr) {
        return confirmation;
    }
    auto* gui = dynamic_cast<tarsune::client::gui::GUI*>(&getGUI());
    return gui != nullptr ? gui->getConfirmationPanel() : nullptr;
}

void BuildingsPanel::setDimension(const Vector& dimension) {
    orvek::gui::Panel::setDimension(dimension);
    // The list is null until createList has run.
    if (list != nullptr) {
        list->setDimension(getContent().getDimension());
    }
}

void BuildingsPanel::refresh() {
    // Counts calls, including those that return below because no city is shown.
    ++refreshCount;
    tarsune::world::City* city = hud.getCity();
    if (city == nullptr) {
        return;
    }
    // Cleared first, or each refresh would add the buildings a second time.
    list->clearItems();
    const tarsune::client::gui::GUIFactory& factory = hud.getClientFactory();
    for (const tarsune::world::BuildingType* building : city->getBuildings()) {
        list->addItem(factory.createBuildingListItem(*building, city), true);
    }
    // The count comes from the filled list, so this has to follow the loop. With the text
    // "Buildings" and three entries the title reads "Buildings (3)".
    getTitle()->setCaption(orvek::video::Text(hud.getWorld().getLanguageManager().get("GUI/Buildings") + " (" +
                                              orvek::core::toString(list->getItemCount()) + ")"),
                           true);
}

void BuildingsPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    if (sender == list) {
        if (type == orvek::gui::MessageType::SELECTED) {
            askToSell();
        }
        return;
    }
    tarsune::client::gui::ConfirmationPanel* dialog = getConfirmationPanel();
    // The order of the tests matters: the data is read as a string only once the sender and type
    // show that it is the dialog's answer and the pointer is not null.
    if (dialog == nullptr || sender != dialog ||
        (type != orvek::gui::MessageType::VALUE_CHANGED && type != orvek::gui::MessageType::ACTIVATED) ||
        message.getData() == nullptr || *static_cast<const std::string*>(message.getData()) != SELL_TAG) {
        return;
    }
    // Undoes the addReceiver of askToSell. Both answers end the question, but only VALUE_CHANGED
    // sells.
    dialog->removeReceiver(this);
    if (type == orvek::gui::MessageType::VALUE_CHANGED) {
        sell();
    }
    // Cleared after the sale, because sell reads both fields.
    pendingBuilding.clear();
    pendingCity = nullptr;
}

// Returns without a message if the city is not the player's to edit or the building cannot be
// sold, so such a choice in the list has no effect.
void BuildingsPanel::askToSell() {
    tarsune::world::City* city = hud.getCity();
    orvek::gui::AbstractListItem* item = list->getSelectedItem();
    if (city == nullptr || item == nullptr || !hud.isEditable()) {
        return;
    }
    // The list item's name serves as the key of the building type.
    tarsune::world::BuildingType* building = hud.getWorld().getBuildingTypeManager().contains(item->getName());
    if (building == nullptr || !city->canSell(*building)) {
        return;
    }
    tarsune::client::gui::ConfirmationPanel* dialog = getConfirmationPanel();
    if (dialog == nullptr) {
        ORVEK_WARNING("No confirmation dialog: the building " + building->getName() + " is not offered for sale.");
        return;
    }
    orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
    orvek::core::Formatter text(language.get("GUI/SellBuildingMessage"));
    // The price is shown as a whole number, so 12.4 is asked about as 12.
    text % building->getDisplayName() % orvek::core::Math::round(city->getSellValue(*building));
    // Noted before the dialog opens, so that they are in place for its answer. The building is
    // kept by name and looked up again in sell.
    pendingBuilding = building->getName();
    pendingCity = city;
    dialog->show(SELL_TAG, language.get("GUI/SellBuildingTitle"), text.str(), nullptr);
    dialog->addReceiver(this);
}

void BuildingsPanel::sell() {
    // The answer may come after the player left for another city: only the
    // city asked about, still shown, sells the building asked about.
    tarsune::world::City* city = hud.getCity();
    if (city == nullptr || city != pendingCity || !hud.isEditable()) {
        return;
    }
    // The building may have gone or become unsellable while the dialog was open, so type and
    // permission are tested again.
    tarsune::world::BuildingType* building = hud.getWorld().getBuildingTypeManager().contains(pendingBuilding);
    if (building == nullptr || !city->canSell(*building)) {
        return;
    }
    ServerCommand::perform(getGUI(), tarsune::world::Sell(*city, building->getName()), hud.getWorld());
}

} // namespace tarsune::client::gui::world::city
