/*
 * Lists what the city can produce and turns clicks on the rows and buttons into commands. The
 * constructor builds the list and the button bar and registers with the workshop panel; after that
 * the panel runs on messages. refresh throws the rows away and builds them anew from the city, one
 * group after another, while onMessage tells by the sender whether to queue an item, open the
 * workshop, refresh or buy. A row's name is the link between the two: it is what the commands
 * carry to say which item is meant.
 */
#include "game/Client/GUI/World/City/ProductionOptionsPanel.h"

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/WorkshopPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/World/BuildingType.h"
#include "game/World/City.h"
#include "game/World/Commands/AddProduction.h"
#include "game/World/Commands/PurchaseProduction.h"
#include "game/World/InfiniteProducable.h"
#include "game/World/OperationType.h"
#include "game/World/UnitDesign.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::city {

using orvek::core::Vector;

ProductionOptionsPanel::ProductionOptionsPanel(CityHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(static_cast<float>(CityHUD::SIDE_PANEL_WIDTH), 430.0f),
                        hud.getWorld().getLanguageManager().get("GUI/ProductionOptions"),
                        std::make_unique<orvek::gui::FlowLayout>(0, orvek::gui::Layout::GAP_DEFAULT)),
      hud(hud) {
    // The flow layout places children in the order they are added, so the list has to come first
    // to stand above the button bar.
    createList();
    createButtonBar();
    // The workshop panel has to exist by now for its HIDDEN message to reach onMessage through
    // this registration; without one the rest of the panel still works.
    if (orvek::gui::Panel* workshop = hud.getWorldHUD().getWorkshopPanel()) {
        workshop->addReceiver(this);
    }
}

ProductionOptionsPanel::~ProductionOptionsPanel() = default;

// Height kept free under the list for the button bar. The bar is the default button height plus 4,
// so the 8 here leaves 4 over: with buttons 24 high, 32 are kept free and the bar takes 28.
float ProductionOptionsPanel::listHeightAllowance() const {
    return orvek::gui::Button::getDefaultDimension().getY() + 8.0f;
}

void ProductionOptionsPanel::createList() {
    list = addChild(getGUI().getFactory().createList());
    list->setDimension(getContent().getDimension() - Vector(0.0f, listHeightAllowance(), 0.0f, 0.0f));
    list->setMinItemHeight(32);
    list->setHighlight(false);
    list->addReceiver(this);
}

void ProductionOptionsPanel::createButtonBar() {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    buttonBar = addChild(factory.createLayoutContainer(factory.createFlowLayout(8, orvek::gui::Layout::GAP_DEFAULT)));
    buttonBar->setDimension(
        Vector(getContent().getDimension().getX(), orvek::gui::Button::getDefaultDimension().getY() + 4.0f));
    orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
    workshopButton = buttonBar->addChild(factory.createButton(orvek::video::Text(language.get("GUI/Workshop"))));
    workshopButton->setHint(orvek::video::Text(language.get("GUI/OpenUnitWorkshopHint")), true);
    workshopButton->addReceiver(this);
}

// The base call comes first because the list's height is taken from the content's dimension. The
// list is null until createList has run, so a call before that sizes the panel alone. The content
// is repositioned last, so that the button bar follows the list's new lower edge.
void ProductionOptionsPanel::setDimension(const Vector& dimension) {
    orvek::gui::Panel::setDimension(dimension);
    if (list != nullptr) {
        list->setDimension(getContent().getDimension() - Vector(0.0f, listHeightAllowance(), 0.0f, 0.0f));
        getContent().reposition();
    }
}

void ProductionOptionsPanel::refresh() {
    tarsune::world::City* city = hud.getCity();
    // Read before the rows are cleared and put back once the new ones are in, so that a refresh
    // does not throw the player back to the top of the list.
    const unsigned int scrolled = list->getScrollBar()->getScrolledLength();
    list->clearItems();
    if (city != nullptr) {
        orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
        refresh(city->getProducableUnitDesigns(), language.get("GUI/Units"));
        refresh(city->getProducableOperations(), language.get("GUI/Operations"));
        refresh(city->getProducableBuildings(), language.get("GUI/Buildings"));
        refresh(city->getProducableInfiniteProducables(), language.get("GUI/Other"));
    }
    list->getScrollBar()->setScrolledLength(scrolled);
}

template <typename T>
void ProductionOptionsPanel::refresh(const std::vector<T*>& producables, const std::string& caption) {
    if (producables.empty()) {
        return;
    }
    list->addItem(getGUI().getFactory().createListItem("", orvek::video::Text("<style name='Heading'/>" + caption + ":"),
                                                       orvek::video::Text(""), orvek::video::Text("")),
                  true);
    const tarsune::client::gui::GUIFactory& factory = hud.getClientFactory();
    for (const T* producable : producables) {
        // The -1 stands where the queue panel passes a queue index, as these rows have no place in
        // the queue; purchase sends the same value.
        auto ownedItem = factory.createListItem(*producable, hud.getCity(), -1);
        tarsune::client::gui::ProductionListItem* item = ownedItem.get();
        if (item->getPurchaseButton() != nullptr) {
            item->getPurchaseButton()->addReceiver(this);
        }
        list->addItem(std::move(ownedItem), true);
    }
}

void ProductionOptionsPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    // This also guards the methods below: addProduction and purchase dereference the city without
    // a test of their own. While the blend factor is 0, a closing workshop causes no refresh here
    // either.
    if (getBlendFactor() == 0.0 || hud.getCity() == nullptr) {
        return;
    }
    orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    if (sender == list) {
        if (type == orvek::gui::MessageType::SELECTED) {
            const int id = list->getSelectedItemID();
            // Rows without a name are passed over, since addProduction would have nothing to name
            // in its command.
            if (hud.isEditable() && (id >= 0 && static_cast<unsigned int>(id) < list->getItemCount()) && !list->getItem(static_cast<unsigned int>(id))->getName().empty()) {
                addProduction(list->getItem(static_cast<unsigned int>(id))->getName());
            }
        }
    } else if (sender == workshopButton) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            if (orvek::gui::Panel* workshop = hud.getWorldHUD().getWorkshopPanel()) {
                workshop->toggleVisible(true);
                workshop->bringToFront();
            }
        }
    } else if (sender != nullptr && sender == hud.getWorldHUD().getWorkshopPanel()) {
        // The rows are rebuilt when the workshop closes, so that they match the designs the city
        // can build by then. The null test on the sender keeps a message without one from matching
        // a workshop panel that is itself null.
        if (type == orvek::gui::MessageType::HIDDEN) {
            refresh();
        }
    } else if (type == orvek::gui::MessageType::ACTIVATED && hud.isEditable()) {
        // An ACTIVATED message from a sender not matched above is taken for a row's purchase
        // button. Another button that reports to this panel needs its own branch before this one,
        // or pressing it would buy something.
        purchase();
    }
}

void ProductionOptionsPanel::addProduction(const std::string& name) {
    ServerCommand::perform(getGUI(), tarsune::world::AddProduction(*hud.getCity(), name), hud.getWorld());
}

void ProductionOptionsPanel::purchase() {
    // A purchase button outside any row leaves no handled row: nothing to buy.
    const int id = list->getHandledItemID();
    if (!(id >= 0 && static_cast<unsigned int>(id) < list->getItemCount())) {
        return;
    }
    // The handled row is used rather than the selected one, so the purchase concerns the row whose
    // button was pressed.
    orvek::gui::AbstractListItem* item = list->getItem(static_cast<unsigned int>(id));
    if (item->getName().empty()) {
        return;
    }
    ServerCommand::send(getGUI(), tarsune::world::PurchaseProduction(*hud.getCity(), item->getName(), -1));
}

} // namespace tarsune::client::gui::world::city
