/*
 * Lists the controller's units and keeps the list's selection and the map's selection in step, in
 * both directions. Rows are named by unit ID, which is how a row leads back to its unit and a unit
 * to its row. The map and the world are followed only between SHOWN and HIDDEN, so a hidden panel
 * does no work, and each showing rebuilds the list first. Changes of units, the end of processing
 * and a new sort order rebuild it as well, while a selection change on the map only marks rows
 * afresh.
 */
#include "game/Client/GUI/World/MilitaryPanel.h"

#include <algorithm>
#include <exception>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Message.h"
#include "engine/Core/Profiler.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/World/AdviceGrade.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/RefitPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/Player.h"
#include "game/World/Statistics.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::gui::world {

using orvek::input::Key;

namespace {

using orvek::core::Vector;
using tarsune::world::Unit;

const Vector SORT_LIST_DIMENSION(180.0f, 20.0f);

// One row per sort order: the name identifies the entry in the drop list and is what sort() looks
// up, while the key finds its visible text. The comparison is always an ascending "less"; the flag
// alone turns the order round.
struct SortKey {
    const char* name;
    const char* key;
    bool descending;
    bool (*less)(const Unit*, const Unit*);
};

// Wraps a comparison class in a plain function, so that different classes fit the one pointer type
// in the table.
template <typename Less>
bool by(const Unit* a, const Unit* b) {
    return Less()(a, b);
}

const SortKey SORT_KEYS[] = {
    {"Class", "GUI/SortByClass", false, &by<Unit::LessByClass>},
    {"Device", "GUI/SortByDevice", false, &by<Unit::LessByDevice>},
    {"Design", "GUI/SortByDesign", false, &by<Unit::LessByDesign>},
    {"Health", "GUI/SortByHealth", true, &by<Unit::LessByHealth>},
    {"Movement", "GUI/SortByMovement", true, &by<Unit::LessByMovement>},
    {"Order", "GUI/SortByOrder", false, &by<Unit::LessByOrder>},
    {"Power", "GUI/SortByPower", true, &by<Unit::LessByPower>},
    {"Sight", "GUI/SortBySight", true, &by<Unit::LessBySight>},
    {"Upkeep", "GUI/SortByUpkeep", true, &by<Unit::LessByUpkeep>},
    {"Weapon", "GUI/SortByWeapon", false, &by<Unit::LessByWeapon>},
};

} // namespace

// Message receiving is suppressed while the children are built, so that nothing they send reaches
// onMessage() before unitList, sortList and refitButton are all set.
MilitaryPanel::MilitaryPanel(WorldHUD& hud)
    : AdvisorPanel(hud.getGUI(), Vector(WIDTH, HEIGHT),
                   hud.getScreen().getWorld().getLanguageManager().get("GUI/Military")),
      hud(hud) {
    setSuppressMessageReceiving(true);
    createAdvisorColumn("Advisors/Military", orvek::video::Text(""));
    createUnitList();
    createButtonBar();
    addReceiver(this);
    setSuppressMessageReceiving(false);
}

// The messenger base unlinks the panel from the map HUD and the world.
MilitaryPanel::~MilitaryPanel() = default;

void MilitaryPanel::createUnitList() {
    auto ownedUnitList = getFactory().createList();
    unitList = ownedUnitList.get();
    unitList->setDimension(getRoomBesideAdvisor());
    unitList->setMultiSelect(true);
    addChild(std::move(ownedUnitList));
    unitList->addReceiver(this);
}

void MilitaryPanel::createButtonBar() {
    const orvek::core::LanguageManager& language = hud.getScreen().getWorld().getLanguageManager();
    auto ownedSortList = getFactory().createDropList(Vector(0.0f, 0.0f), SORT_LIST_DIMENSION);
    sortList = ownedSortList.get();
    for (const SortKey& key : SORT_KEYS) {
        sortList->addItem(getFactory().createListItem(key.name, orvek::video::Text(language.get(key.key)),
                                                      orvek::video::Text(""), orvek::video::Text("")));
    }
    // The starting order must be one of the names in SORT_KEYS. It is chosen before the panel
    // becomes a receiver below, so it starts no refresh.
    sortList->setSelectedItem("Design", false);
    auto ownedRefitButton = getFactory().createButton(orvek::video::Text(language.get("Orders/Refit")));
    refitButton = ownedRefitButton.get();
    std::vector<std::unique_ptr<orvek::gui::Component>> buttons;
    buttons.push_back(std::move(ownedSortList));
    buttons.push_back(std::move(ownedRefitButton));
    // The base class takes ownership of both controls, and the raw pointers kept in the fields are
    // used from here on.
    AdvisorPanel::createButtonBar(std::move(buttons), language.get("GUI/Close"));
    sortList->addReceiver(this);
    refitButton->addReceiver(this);
}

// Works on its own copy, so the player's unit order is untouched. A key that matches no entry,
// such as the empty one used when nothing is selected, returns the units as they came. Units that
// compare equal may end up in any order.
std::vector<Unit*> MilitaryPanel::sort(std::vector<Unit*> units, const std::string& key) {
    for (const SortKey& sortKey : SORT_KEYS) {
        if (key != sortKey.name) {
            continue;
        }
        if (sortKey.descending) {
            // Sorting the reversed range in ascending order leaves the vector descending: values
            // 3, 9, 5 become 9, 5, 3. The comparison stays a strict "less", as std::sort requires;
            // negating it would make equal units compare as true.
            std::sort(units.rbegin(), units.rend(), sortKey.less);
        } else {
            std::sort(units.begin(), units.end(), sortKey.less);
        }
        break;
    }
    return units;
}

// Reads the row name back as a unit ID, so "17" looks up unit 17. A name that is not a number
// gives null instead of an exception, and callers have to expect null.
Unit* MilitaryPanel::unitOf(const std::string& name) const {
    try {
        return hud.getScreen().getWorld().getUnitManager().contains(orvek::core::toUnsignedInt(name));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Called with true on SHOWN and false on HIDDEN, so the two calls pair up.
void MilitaryPanel::follow(bool on) {
    tarsune::world::World& world = hud.getScreen().getWorld();
    map::MapHUD* map = hud.getMapHUD();
    if (on) {
        if (map != nullptr) {
            map->addReceiver(this);
        }
        world.addReceiver(this);
    } else {
        if (map != nullptr) {
            map->removeReceiver(this);
        }
        world.removeReceiver(this);
    }
}

// Rebuilds the rows from nothing, which loses the list's selection; refreshSelection() then
// restores it from the map. Without a controller the list stays empty and the advice keeps its
// last text.
void MilitaryPanel::refresh() {
    orvek::core::Profiler profiler("MilitaryPanel::refresh", true);
    // Emptying the list tells of a selection change that is not the player's.
    refreshing = true;
    unitList->clearItems();
    refreshing = false;
    tarsune::world::World& world = hud.getScreen().getWorld();
    if (!world.hasController()) {
        refreshSelection();
        return;
    }
    const tarsune::world::Player& player = world.getController();
    const std::string key = sortList->getSelectedItemID() >= 0 ? sortList->getSelectedItem()->getName() : "";
    // The rows are the factory's unit rows, as the army panel's.
    city::CityHUD* cityHUD = hud.getCityHUD();
    for (Unit* unit : sort(player.getUnits(), key)) {
        // Units that cannot be selected get no row, since choosing a row selects the unit on the
        // map. The rows come from the city HUD's factory, so without that HUD there are none.
        if (!unit->isSelectable() || cityHUD == nullptr) {
            continue;
        }
        unitList->addItem(cityHUD->getClientFactory().createListItem(*unit), true);
    }
    refreshSelection();
    // The grade is appended to the language key: a grade of 2 would look up "Advisors/Military2".
    getAdviceLabel()->setCaption(
        orvek::video::Text(world.getLanguageManager().get(
            "Advisors/Military" + orvek::core::toString(AdviceGrade::military(world, player)))),
        true);
}

// Takes the map's selection as the truth and copies it into the list. A selected unit without a
// row is not marked but still counts for the refit button.
void MilitaryPanel::refreshSelection() {
    unitList->clearSelection();
    refitButton->setEnabled(false);
    map::MapHUD* map = hud.getMapHUD();
    if (map == nullptr) {
        return;
    }
    for (Unit* unit : map->getSelectedUnits()) {
        if (unit == nullptr) {
            continue;
        }
        const std::string name = orvek::core::toString(unit->getID());
        if (unitList->getItem(name) != nullptr) {
            unitList->addToSelection(name, false);
        }
        const tarsune::world::Territory* territory = unit->getTerritory();
        // One fitting unit is enough: with three selected and one of them able to move in a
        // territory with a city, refitting is offered.
        if (unit->canMove() && territory != nullptr && territory->getCity() != nullptr) {
            refitButton->setEnabled(true);
        }
    }
}

void MilitaryPanel::onMessage(const orvek::core::Message& message) {
    AdvisorPanel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    tarsune::world::World& world = hud.getScreen().getWorld();
    map::MapHUD* map = hud.getMapHUD();
    if (sender == this) {
        if (type == orvek::gui::MessageType::SHOWN) {
            refresh();
            // Followed only after the rows are built; changes made while the panel was hidden are
            // already covered by the refresh above.
            follow(true);
        } else if (type == orvek::gui::MessageType::HIDDEN) {
            follow(false);
        }
    } else if (sender == refitButton) {
        if (type == orvek::gui::MessageType::ACTIVATED && map != nullptr && map->getRefitPanel() != nullptr) {
            map->getRefitPanel()->setVisible(true, true);
            map->getRefitPanel()->bringToFront();
        }
    } else if (sender == sortList) {
        if (type == orvek::gui::MessageType::VALUE_CHANGED) {
            refresh();
        }
    } else if (sender == unitList) {
        // Clearing the list in refresh() reports a selection change, and passing that on would
        // empty the map's selection, which refreshSelection() is about to read.
        if (refreshing || map == nullptr || !world.hasController()) {
            return;
        }
        if (type == orvek::gui::MessageType::DOUBLE_PRESSED) {
            if (unitList->getSelectedItemID() < 0) {
                return;
            }
            const Unit* unit = unitOf(unitList->getSelectedItem()->getName());
            if (unit == nullptr || unit->getType() == nullptr) {
                return;
            }
            // A double press widens the choice to the controller's selectable units of the same
            // category, not just those of the same type.
            const std::vector<Unit*> same = world.getController().getSelectableUnits(unit->getType()->getCategory());
            const orvek::input::Keyboard* keyboard = getInput().getKeyboard();
            const bool add = keyboard != nullptr && (keyboard->isKeyActive(Key::LEFT_CONTROL) ||
                                                     keyboard->isKeyActive(Key::LEFT_SHIFT) ||
                                                     keyboard->isKeyActive(Key::RIGHT_SHIFT));
            // With left Control or either Shift held, the units join the map's selection;
            // otherwise they replace it.
            if (add) {
                map->addToSelection(same);
            } else {
                map->setSelection(same, false, true);
            }
        } else if (type == orvek::gui::MessageType::BRING_TO_BACK) {
            orvek::gui::AbstractListItem* handled = unitList->getHandledItem();
            if (handled != nullptr) {
                // Takes the row being handled out of the map's selection, whichever other rows are
                // selected.
                map->removeFromSelection(unitOf(handled->getName()));
            }
        } else if (type == orvek::gui::MessageType::SELECTED) {
            const auto& ids = unitList->getSelectedItemsIDs();
            // A single row goes through the overload for one unit, whose second argument is true
            // only if that unit is already the map's selected one.
            if (ids.size() == 1) {
                Unit* unit = unitOf(unitList->getItem(*ids.begin())->getName());
                if (unit != nullptr) {
                    map->setSelection(unit, unit == map->getSelectedUnit(), true);
                }
                return;
            }
            // Reached with no row or with several. No rows give an empty vector, so clearing the
            // list's selection clears the map's too; rows whose unit is no longer found are left
            // out.
            map::MapHUD::Units units;
            for (unsigned int id : ids) {
                if (Unit* unit = unitOf(unitList->getItem(id)->getName())) {
                    units.push_back(unit);
                }
            }
            map->setSelection(units, false, true);
        }
    } else if (sender == map) {
        // The map's selection changed, not the units, so marking the rows again is enough and the
        // list is not rebuilt.
        if (type == orvek::gui::MessageType::ACTIVATED) {
            refreshSelection();
        }
    } else if (sender == &world) {
        // Any unit's change rebuilds the list, whoever owns the unit; refresh() reads only the
        // controller's units anyway.
        if (type == tarsune::world::WorldMessage::UNIT_CREATED || type == tarsune::world::WorldMessage::UNIT_CHANGED ||
            type == tarsune::world::WorldMessage::UNIT_REMOVED ||
            type == tarsune::world::WorldMessage::PROCESSING_FINISHED) {
            refresh();
        }
    }
}

} // namespace tarsune::client::gui::world
