/*
 * Shows the city's production queue as list rows and turns a click on a row into a removal and a
 * press of its button into a purchase. refresh adds the rows in queue order, and remove and
 * purchase rely on that, as they take the row's ID for the queue index. Both check the index
 * against the command's limit and the list's size before they build a command.
 */
#include "game/Client/GUI/World/City/ProductionQueuePanel.h"

#include <string>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/World/City.h"
#include "game/World/Commands/PurchaseProduction.h"
#include "game/World/Commands/RemoveProduction.h"
#include "game/World/ProductionItem.h"
#include "game/World/ProductionQueue.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::city {

using orvek::core::Vector;

ProductionQueuePanel::ProductionQueuePanel(CityHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(static_cast<float>(CityHUD::SIDE_PANEL_WIDTH), 222.0f),
                        hud.getWorld().getLanguageManager().get("GUI/ProductionQueue"),
                        std::make_unique<orvek::gui::FlowLayout>(0, orvek::gui::Layout::GAP_DEFAULT)),
      hud(hud) {
    createList();
}

ProductionQueuePanel::~ProductionQueuePanel() = default;

void ProductionQueuePanel::createList() {
    list = addChild(getGUI().getFactory().createList());
    list->setDimension(getContent().getDimension());
    list->setHighlight(false);
    list->addReceiver(this);
}

// Without a city the list is left empty and the title counts 0.
void ProductionQueuePanel::refresh() {
    list->clearItems();
    if (tarsune::world::City* city = hud.getCity()) {
        const tarsune::client::gui::GUIFactory& factory = hud.getClientFactory();
        // Counts along with the rows added, so that each item is created with the index its row
        // will have in the list.
        int index = 0;
        for (const tarsune::world::ProductionItem& entry : city->getProductionQueue()) {
            auto ownedItem = factory.createListItem(entry.getProducable(), city, index);
            tarsune::client::gui::ProductionListItem* item = ownedItem.get();
            // An entry the command's byte cannot name is shown but offers
            // neither removal nor purchase.
            if (orvek::gui::ImageButton* button = item->getPurchaseButton()) {
                if (isPurchasable(index)) {
                    button->addReceiver(this);
                } else {
                    button->setEnabled(false);
                    button->setInteractive(false);
                }
            }
            // Tested apart from the purchase button because the two commands each have their own
            // limit; a row may allow one and not the other.
            if (!isRemovable(index)) {
                item->setInteractive(false);
            }
            list->addItem(std::move(ownedItem), true);
            ++index;
        }
    }
    refreshTitle();
}

// The sign is tested before the cast, since -1 as an unsigned number would be 4294967295.
bool ProductionQueuePanel::isRemovable(int index) {
    return index >= 0 && static_cast<unsigned int>(index) <= tarsune::world::RemoveProduction::INDEX_MAX;
}

// The options panel sends -1 as the index of a purchase outside the queue. Here it is refused, as
// a queue row's index starts at 0.
bool ProductionQueuePanel::isPurchasable(int index) {
    return index >= 0 && index <= tarsune::world::PurchaseProduction::INDEX_MAX;
}

// The number comes from the list and not from the city, so the rows must be in place before this
// runs; refresh therefore calls it last. Three rows give a title ending in "(3)".
void ProductionQueuePanel::refreshTitle() {
    getTitle()->setCaption(orvek::video::Text(hud.getWorld().getLanguageManager().get("GUI/ProductionQueue") + " (" +
                                              std::to_string(list->getItemCount()) + ")"),
                           true);
}

void ProductionQueuePanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    if (!hud.isEditable()) {
        return;
    }
    if (message.getSender() == list) {
        if (message.getType() == orvek::gui::MessageType::SELECTED) {
            remove();
        }
    } else if (message.getType() == orvek::gui::MessageType::ACTIVATED) {
        // The sender is not looked at: whatever reports ACTIVATED here, other than the list,
        // counts as a purchase button, and purchase asks the list which row it was in.
        purchase();
    }
}

void ProductionQueuePanel::remove() {
    // Only an entry the client's copy still holds is removed and sent.
    const int index = list->getSelectedItemID();
    tarsune::world::City& city = *hud.getCity();
    // The index has to fit both the list and the queue, because the rows date from the last
    // refresh and the queue may have become shorter since.
    if (!isRemovable(index) || static_cast<unsigned int>(index) >= list->getItemCount() ||
        static_cast<std::size_t>(index) >= city.getProductionQueue().size()) {
        return;
    }
    // The row goes before the command changes the queue. Were the list rebuilt from the shortened
    // queue first, the same index would hit the next entry: with A, B, C and index 1, it would
    // take out C after B had already gone.
    list->removeItem(static_cast<unsigned int>(index));
    ServerCommand::perform(getGUI(), tarsune::world::RemoveProduction(city, static_cast<unsigned int>(index)),
                           hud.getWorld());
}

void ProductionQueuePanel::purchase() {
    const int index = list->getHandledItemID();
    if (!isPurchasable(index) || static_cast<unsigned int>(index) >= list->getItemCount()) {
        return;
    }
    const std::string name = list->getItem(static_cast<unsigned int>(index))->getName();
    // Name and index both go out: the same item may stand in the queue more than once, and the
    // index tells which entry is meant.
    ServerCommand::send(getGUI(), tarsune::world::PurchaseProduction(*hud.getCity(), name, index));
}

} // namespace tarsune::client::gui::world::city
