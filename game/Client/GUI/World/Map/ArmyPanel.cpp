/*
 * Keeps a list of the units on one territory in step with the map HUD's selection, in both
 * directions. The territory field is the shared state: refreshSelection() takes it from the first
 * selected unit, refresh() rebuilds the rows from it, and refreshDimension() then sizes and places
 * the panel. World and HUD messages lead into these methods, while list messages go the other way
 * and change the HUD's selection. Rows carry unit IDs as names, and unitOf() turns them back into
 * units.
 */
#include "game/Client/GUI/World/Map/ArmyPanel.h"

#include <algorithm>
#include <exception>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/LanguageText.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/OperationsPanel.h"
#include "game/Client/GUI/World/Map/SelectionPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::gui::world::map {

using orvek::core::Vector;
using orvek::input::Key;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;

namespace {

// The height refreshDimension() reckons for each row. It is not measured from the rows, so a
// change to their real height has to be made here too.
constexpr float ROW_HEIGHT = 38.0f;

} // namespace

ArmyPanel::ArmyPanel(MapHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(350.0f, 184.0f),
                        languageText(hud.getWorld().getLanguageManager(), "GUI/Army"), nullptr),
      hud(hud) {
    auto ownedList = getGUI().getFactory().createList();
    list = ownedList.get();
    list->setDimension(getContent().getDimension());
    list->setMinItemHeight(32);
    // Rows follow each other without a gap: each takes its 38 pixels.
    list->setItemSpacing(0);
    list->setMultiSelect(true);
    addChild(std::move(ownedList));
    addReceiver(this);
    list->addReceiver(this);
    hud.getWorld().addReceiver(this);
    hud.addReceiver(this);
}

ArmyPanel::~ArmyPanel() = default;

// Looks the unit up by ID each time instead of keeping pointers in the rows, so a row whose unit
// is no longer in the manager gives null, and callers must check for that.
Unit* ArmyPanel::unitOf(const orvek::gui::AbstractListItem* row) const {
    if (row == nullptr || row->getName().empty()) {
        return nullptr;
    }
    try {
        return hud.getWorld().getUnitManager().contains(orvek::core::toUnsignedInt(row->getName()));
    } catch (const std::exception&) {
        // A row name that is not a number names no unit.
        return nullptr;
    }
}

bool ArmyPanel::standsHere(const Unit* unit) const {
    // The check of territory matters: without it, a unit that has no territory would match a panel
    // that shows none.
    return unit != nullptr && territory != nullptr && unit->getTerritory() == territory;
}

void ArmyPanel::addUnit(const Unit& unit) {
    // Units that cannot be selected get no row, so they are missing from the count in the title as
    // well.
    if (!unit.isSelectable()) {
        return;
    }
    tarsune::client::gui::world::city::CityHUD* city = hud.getWorldHUD().getCityHUD();
    if (city == nullptr) {
        return;
    }
    list->addItem(city->getClientFactory().createListItem(unit), true);
}

void ArmyPanel::refresh() {
    // The rows are cleared before the territory is checked, so a hidden panel keeps none from the
    // last territory. The order at the end matters too: the size depends on the number of rows,
    // and the selection can only be marked on rows that exist.
    list->clearItems();
    if (territory == nullptr) {
        setVisible(false, true);
        return;
    }
    const std::vector<Unit*> units = territory->getUnitsSorted();
    setVisible(true, true);
    for (const Unit* unit : units) {
        if (unit != nullptr) {
            addUnit(*unit);
        }
    }
    refreshDimension();
    refreshSelection();
}

void ArmyPanel::refreshSelection() {
    const Unit* first = hud.getSelectedUnit();
    const tarsune::world::Territory* shown = first != nullptr ? first->getTerritory() : nullptr;
    // This method and refresh() call each other. Storing the new territory before refresh() ends
    // the recursion: refresh() comes back here, finds the territories equal and goes on to mark
    // the rows. With no selected unit, shown is null and refresh() hides the panel.
    if (shown != territory) {
        territory = shown;
        refresh();
        return;
    }
    if (shown == nullptr) {
        return;
    }
    list->clearSelection();
    const MapHUD::Units& selected = hud.getSelectedUnits();
    if (selected.size() == 1) {
        list->setSelectedItem(orvek::core::toString(selected.front()->getID()), false);
        return;
    }
    for (const Unit* unit : selected) {
        const std::string name = orvek::core::toString(unit->getID());
        // Selected units may have no row here, since the list covers only the territory of the
        // first one. They are skipped and stay selected in the HUD.
        if (list->getItemID(name) >= 0) {
            list->addToSelection(name, false);
        }
    }
}

void ArmyPanel::refreshDimension() {
    const unsigned int rows = list->getItemCount();
    // The content takes its full height first and the panel is cut to the room afterwards. Five
    // rows ask for 5 * 38 + 4 = 194 pixels.
    setContentDimension(
        Vector(getContent().getDimension().getX(), static_cast<float>(rows) * ROW_HEIGHT + 4.0f));
    OperationsPanel* operations = hud.getOperationsPanel();
    SelectionPanel* selection = hud.getSelectionPanel();
    // The room between the operations panel (when it shows) and the
    // selection panel, 6 pixels from each.
    float room = hud.getDimension().getY() - 6.0f;
    if (operations != nullptr && operations->isVisible()) {
        room -= operations->getDimension().getY() + 6.0f;
    }
    float selectionY = hud.getDimension().getY();
    if (selection != nullptr) {
        room -= selection->getDimension().getY();
        selectionY = selection->getPosition().getY();
    }
    // With a HUD 1080 high, a visible operations panel of 200 and a selection panel of 184, the
    // room is 1080 - 6 - 206 - 184 = 684 pixels. A panel that needs less keeps its own height.
    const float height = std::min(getDimension().getY(), room);
    setDimension(Vector(getDimension().getX(), height));
    list->setDimension(getContent().getDimension());
    // The position is worked out from the final height, so the lower edge stays 6 pixels above the
    // selection panel while the upper edge moves with the number of rows.
    setPosition(Vector(0.0f, selectionY - getDimension().getY() - 6.0f));
    if (orvek::gui::Label* title = getTitle()) {
        title->setCaption(orvek::video::Text::fromPlainText(languageText(hud.getWorld().getLanguageManager(),
                                                                         "GUI/Army") +
                                                            " (" + orvek::core::toString(rows) + ")"),
                          true);
    }
}

bool ArmyPanel::handle() {
    const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
    // The shortcut is taken only while a territory is shown; otherwise the key press goes to the
    // base panel.
    if (territory != nullptr &&
        (keyboard.isKeysPress(Key::A, Key::LEFT_CONTROL) || keyboard.isKeysPress(Key::A, Key::RIGHT_CONTROL))) {
        hud.setSelection(territory->getSelectableControllerUnits(), false, true);
        return true;
    }
    return orvek::gui::Panel::handle();
}

void ArmyPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    if (sender == &hud) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            refreshSelection();
        }
        return;
    }
    if (sender == &hud.getWorld()) {
        // The cast is made before the type is known, so the pointer may be used only in the cases
        // whose messages carry a unit. PROCESSING_FINISHED does not touch it.
        const auto* unit = static_cast<const Unit*>(message.getData());
        switch (type) {
        case WorldMessage::PROCESSING_FINISHED:
            refresh();
            break;
        case WorldMessage::UNIT_CREATED:
        case WorldMessage::UNIT_REMOVED:
            // This relies on a removed unit still reporting its territory when the message
            // arrives.
            if (standsHere(unit)) {
                refresh();
            }
            break;
        case WorldMessage::UNIT_CHANGED: {
            const Unit* selected = hud.getSelectedUnit();
            // The selected unit has moved, so the panel follows it to its new territory. Setting
            // the field before refresh() lets refreshSelection() find both territories equal and
            // spares a second rebuild.
            if (unit != nullptr && selected != nullptr && selected->getID() == unit->getID() &&
                unit->getTerritory() != territory) {
                territory = unit->getTerritory();
                refresh();
            } else if (standsHere(unit)) {
                refresh();
            }
            break;
        }
        default:
            break;
        }
        return;
    }
    if (sender != list) {
        return;
    }
    if (type == orvek::gui::MessageType::DOUBLE_PRESSED) {
        // The row is read only when an item is selected, and its unit may be gone by now. The
        // unit's type is needed as well, because its category decides which units are taken.
        const Unit* unit = list->getSelectedItemID() >= 0 ? unitOf(list->getSelectedItem()) : nullptr;
        if (unit == nullptr || unit->getType() == nullptr || territory == nullptr) {
            return;
        }
        const std::vector<Unit*> units = territory->getSelectableControllerUnits(unit->getType()->getCategory());
        const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
        // With one of these keys held the units join the present selection; without them they
        // replace it.
        if (keyboard.isKeyActive(Key::LEFT_CONTROL) || keyboard.isKeyActive(Key::LEFT_SHIFT) ||
            keyboard.isKeyActive(Key::RIGHT_SHIFT)) {
            hud.addToSelection(units);
        } else {
            hud.setSelection(units, false, true);
        }
    } else if (type == 0) {
        // Here the unit comes from the handled row, not from the selected one, and only that unit
        // leaves the selection.
        if (Unit* unit = list->getHandledItemID() >= 0 ? unitOf(list->getHandledItem()) : nullptr) {
            hud.removeFromSelection(unit);
        }
    } else if (type == orvek::gui::MessageType::SELECTED) {
        const auto& ids = list->getSelectedItemsIDs();
        if (ids.size() == 1) {
            Unit* unit = unitOf(list->getItem(*ids.begin()));
            if (unit != nullptr) {
                hud.setSelection(unit, unit == hud.getSelectedUnit(), true);
            }
        } else if (ids.size() > 1) {
            // The HUD's selection is rebuilt from all marked rows, leaving out those whose unit
            // can no longer be found.
            MapHUD::Units units;
            for (const unsigned int id : ids) {
                if (Unit* unit = unitOf(list->getItem(id))) {
                    units.push_back(unit);
                }
            }
            hud.setSelection(units, false, true);
        }
    }
}

} // namespace tarsune::client::gui::world::map
