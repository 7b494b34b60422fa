/*
 * Groups the controlling player's idle operations by type and keeps the list in step with the
 * world and the HUD. World messages lead to refresh(), which recounts everything, adds one row per
 * type through addOperation() and then sizes and shows the panel with refreshDimension(). Each row
 * is named after the ID of the operation it stands for, and that name links both directions of
 * selection: a chosen row is looked up in the operation manager and handed to the HUD, and the
 * HUD's ACTIVATED message marks the matching row here.
 */
#include "game/Client/GUI/World/Map/OperationsPanel.h"

#include <algorithm>
#include <vector>

#include "engine/Core/Alignment.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/World/Map/ArmyPanel.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/Player.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::gui::world::map {

using orvek::core::Vector;
using tarsune::world::Operation;
using tarsune::world::WorldMessage;

namespace {

// The width of a row's icon, the list's least row height.
constexpr unsigned int ICON_SIZE = 32;

} // namespace

// The panel starts hidden and registers with the world, the HUD and its own list; the first
// refresh() that finds a waiting operation shows it. The world must already exist, since the title
// text comes from its language manager.
OperationsPanel::OperationsPanel(MapHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(350.0f, 184.0f),
                        hud.getWorld().getLanguageManager().get("GUI/Operations"), nullptr),
      hud(hud) {
    list = addChild(getFactory().createList());
    list->setDimension(getContent().getDimension());
    list->setMinItemHeight(ICON_SIZE);
    setVisible(false, false);
    addReceiver(this);
    list->addReceiver(this);
    hud.getWorld().addReceiver(this);
    hud.addReceiver(this);
}

OperationsPanel::~OperationsPanel() = default;

// Accepts null and operations without a player, so callers can pass message data straight in and
// rely on a true result meaning that the pointer may be used.
bool OperationsPanel::isOwn(const Operation* operation) const {
    return operation != nullptr && operation->getPlayer() != nullptr && operation->getPlayer()->isController();
}

// Rebuilds the list from nothing instead of patching rows. With operations A1, B1 and A2 of the
// types A and B, the rows stand for A1 and B1, the counts are 2 and 1, and the total is 3.
void OperationsPanel::refresh() {
    // Read before the rows are cleared, so that the scroll position can be put back once the new
    // rows are in place.
    const unsigned int scrolled = list->getScrollBar() != nullptr ? list->getScrollBar()->getScrolledLength() : 0;
    list->clearItems();
    counts.clear();
    total = 0;
    std::vector<const Operation*> firsts;
    for (const Operation* operation : hud.getWorld().getOperationManager().getItems()) {
        // The test for a type has to come before getType() is used, both here and in the count
        // below.
        if (operation == nullptr || !operation->hasType() || operation->getType().isHidden() || !isOwn(operation) ||
            !operation->hasState(Operation::IDLE)) {
            continue;
        }
        // A type not met before is inserted with a count of 0, which marks this operation as the
        // first of its type and the one its row will stand for.
        unsigned int& count = counts[&operation->getType()];
        if (count == 0) {
            firsts.push_back(operation);
        }
        ++count;
        ++total;
    }
    // Rows follow the operations' own ordering; those that compare equal keep the order in which
    // the manager lists them.
    std::stable_sort(firsts.begin(), firsts.end(), [](const Operation* a, const Operation* b) { return *a < *b; });
    for (const Operation* operation : firsts) {
        // Caught per row, so one operation that cannot be shown does not cost the player the
        // remaining rows.
        try {
            addOperation(*operation);
        } catch (const orvek::core::Exception& exception) {
            ORVEK_WARNING(std::string("An operation row could not be built: ") + exception.what());
        }
    }
    // The order matters: this call decides the visibility, and setSelection() does nothing on a
    // hidden panel, so the mark is set last.
    refreshDimension();
    list->setScrolledLength(scrolled);
    setSelection(hud.getSelectedOperation());
}

// Relies on the counts that refresh() has filled beforehand; a type without an entry would be
// shown with 0.
void OperationsPanel::addOperation(const Operation& operation) {
    tarsune::world::World& world = hud.getWorld();
    const tarsune::world::OperationType& type = operation.getType();
    std::string name = type.getName();
    try {
        name = world.getLanguageManager().get("Operations/" + type.getName());
    } catch (const orvek::core::Exception&) {
        // The type's own name stands in for a missing text.
    }
    const auto found = counts.find(&type);
    const unsigned int count = found != counts.end() ? found->second : 0;
    // A type whose icon the data set lacks keeps its row, without icon and
    // without the hint that shows the icon.
    orvek::video::TextureManager* textures = getVideo().getTextureManager();
    const bool drawn = textures != nullptr && textures->contains(type.getIcon()) != nullptr;
    if (!drawn) {
        ORVEK_WARNING("The operation type " + type.getName() + " has no icon texture.");
    }
    // The icon at the rows' own height: at the texture's size it made the
    // row taller than the panel's room for it.
    const std::string icon = drawn ? type.getIconTag(ICON_SIZE) : std::string();
    // The ID as the row's name is the key that setSelection() and onMessage() use to get from a
    // row to its operation and back. The visible text is the name with the number waiting, such as
    // "Name (3)".
    auto ownedRow =
        getFactory().createListItem(orvek::core::toString(operation.getID()),
                                    orvek::video::Text::fromPlainLine(name + " (" + orvek::core::toString(count) + ")"),
                                    orvek::video::Text(icon), orvek::video::Text(""));
    orvek::gui::ListItem* row = ownedRow.get();
    // Null in a world without a controller, in which case the hint is asked for without a player.
    const tarsune::world::Player* player = world.hasController() ? &world.getController() : nullptr;
    if (drawn) {
        row->setHint(orvek::video::Text(type.getHint(&world.getParameters(), player)), true);
    }
    // A type that cannot be deployed at present still has its row and its count, but the row is
    // disabled.
    row->setEnabled(type.isDeployable());
    list->addItem(std::move(ownedRow), true);
}

void OperationsPanel::refreshDimension() {
    const unsigned int rows = list->getItemCount();
    // The height grows with the rows up to four: two rows give 2 * 38 + 4 = 80, six rows give 4 *
    // 38 + 4 = 156, and the others are reached by scrolling. The width stays as it is.
    setContentDimension(Vector(getContent().getDimension().getX(), static_cast<float>(std::min(rows, 4u)) * 38.0f + 4.0f));
    list->setDimension(getContent().getDimension());
    setVisible(rows > 0, true);
    align(orvek::core::Alignment::TOP_LEFT);
    if (orvek::gui::Label* title = getTitle()) {
        title->setCaption(orvek::video::Text::fromPlainText(hud.getWorld().getLanguageManager().get("GUI/Operations") +
                                                            " (" + orvek::core::toString(total) + ")"),
                          false);
    }
    // Done last, when this panel's new height and visibility are settled. The pointer is null as
    // long as the HUD has no army panel.
    if (ArmyPanel* army = hud.getArmyPanel()) {
        army->refreshDimension();
    }
}

void OperationsPanel::setSelection(const Operation* operation) {
    if (!isVisible()) {
        return;
    }
    if (operation != nullptr) {
        list->setSelectedItem(orvek::core::toString(operation->getID()), false);
    } else {
        list->setSelectedItemID(-1, false);
    }
}

void OperationsPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    tarsune::world::World& world = hud.getWorld();
    if (sender == &hud) {
        if (message == orvek::gui::MessageType::ACTIVATED) {
            setSelection(hud.getSelectedOperation());
        }
        return;
    }
    if (sender == &world) {
        // Only the operation messages carry an operation, so the pointer must not be used in the
        // other cases.
        const auto* operation = static_cast<const Operation*>(message.getData());
        switch (message.getType()) {
        case WorldMessage::PROCESSING_FINISHED:
            refresh();
            break;
        case WorldMessage::OPERATION_CREATED:
        case WorldMessage::OPERATION_REMOVED:
            if (isOwn(operation)) {
                refresh();
            }
            break;
        case WorldMessage::OPERATION_CHANGED:
            // Other changes leave the rows alone; an operation that goes into deployment alters
            // the number waiting. The ownership test comes first because it also rules out null.
            if (isOwn(operation) && operation->hasState(Operation::DEPLOY)) {
                refresh();
            }
            break;
        default:
            break;
        }
        return;
    }
    if (sender == list && message == orvek::gui::MessageType::SELECTED) {
        orvek::gui::AbstractListItem* row = list->getSelectedItem();
        if (row == nullptr || row->getName().empty()) {
            return;
        }
        try {
            // Looked up again by ID instead of keeping a pointer in the row, so an operation that
            // no longer exists selects nothing.
            if (Operation* operation = world.getOperationManager().contains(orvek::core::toUnsignedInt(row->getName()))) {
                hud.setSelection(operation);
            }
        } catch (const orvek::core::Exception&) {
            // A row name that is not a number names nothing.
        }
    }
}

} // namespace tarsune::client::gui::world::map
