/*
 * Chooses which own unit the player is taken to next and hands it to the map HUD as the new
 * selection. Two records steer the choice: visited holds the units already offered in this cycle,
 * and history holds the own units selected so far, oldest first. The HUD reports a new selection
 * back through refresh(unit, resetCycle), so a choice made here reaches the history by way of
 * setSelection. Keys arrive in handle, while world messages and the scene's SETTLED notification
 * drive the automatic steps and take removed units out of the records.
 */
#include "game/Client/GUI/World/Map/IdleUnitsButton.h"

#include <algorithm>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/Video/Text.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Image.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/SelectionPanel.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world::map {

using tarsune::world::Unit;
using tarsune::world::WorldMessage;

namespace {

bool isOwn(const Unit* unit) {
    return unit != nullptr && unit->getPlayer() != nullptr && unit->getPlayer()->isController();
}

// The state of a unit that fades out after its death or disbanding.
constexpr unsigned int DISAPPEAR = 6;

} // namespace

IdleUnitsButton::IdleUnitsButton(MapHUD& hud) : orvek::gui::ImageButton(hud.getGUI()), hud(hud) {
    setDimension(orvek::core::Vector(36.0f, 36.0f));
    setBlendFactor(0.0);
    getImage()->setTexture("Orders/Idle");
    getImage()->setColor(orvek::core::Color(1.0f, 1.0f, 1.0f, 0.2f));
    addStringStyle("<style name='Heading'/>");
    setHint(orvek::video::Text(hud.getWorld().getLanguageManager().get("GUI/IdleUnitsHint")), true);
    setForceHandle(true);
    setVisible(false, false);
    hud.getWorld().addReceiver(this);
    if (tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene()) {
        scene->addReceiver(this);
    }
}

IdleUnitsButton::~IdleUnitsButton() = default;

// A missing core, config manager or "AutoCycleUnits" entry counts as off.
bool IdleUnitsButton::isAutoCycle() const {
    orvek::core::Core* core = getCore();
    return core != nullptr && core->getConfigManager() != nullptr &&
           core->getConfigManager()->contains("AutoCycleUnits") != nullptr &&
           core->getConfigManager()->getBool("AutoCycleUnits");
}

// A null unit is passed on as well and leaves the selection empty. The last argument is false so
// that stepping keeps visited; with true the cycle would restart at each Tab and forget which
// units it had already offered.
void IdleUnitsButton::select(Unit* unit) {
    hud.setSelection(unit, true, false);
}

void IdleUnitsButton::refresh() {
    setVisible(false, true);
}

void IdleUnitsButton::refresh(Unit* unit, bool resetCycle) {
    if (history.size() > HISTORY_MAX) {
        history.pop_front();
    }
    // A unit selected twice in a row is stored once; otherwise Shift+Tab would step back to the
    // unit that is already selected.
    if (isOwn(unit) && (history.empty() || history.back() != unit)) {
        history.push_back(unit);
    }
    if (resetCycle && !visited.empty()) {
        visited.clear();
    }
    if (resetCycle || cycleStart == nullptr) {
        cycleStart = unit;
    }
}

Unit* IdleUnitsButton::getNextIdleUnit() {
    tarsune::world::World& world = hud.getWorld();
    if (!world.hasController()) {
        return nullptr;
    }
    tarsune::world::Player& player = world.getController();
    if (Unit* selected = hud.getSelectedUnit()) {
        if (isOwn(selected)) {
            visited.insert(selected);
        }
        if (selected->getTerritory() != nullptr) {
            const tarsune::world::SetByID<Unit> excluded = visited;
            if (Unit* closest = player.getClosestIdleUnit(*selected->getTerritory(), excluded)) {
                return closest;
            }
        }
        // No unvisited idle unit was found, so the round is over. The history is searched from its
        // oldest entry, and visited is emptied so that a new round can offer the same units again.
        // With A, B and C idle and selected in that order, Tab on C returns A.
        Unit* oldest = nullptr;
        for (Unit* unit : history) {
            if (unit->isIdle() && isOwn(unit)) {
                oldest = unit;
                break;
            }
        }
        visited.clear();
        return oldest;
    }
    // With nothing selected a new cycle starts from the view: the territory at the camera's centre
    // takes the place of the selected unit's territory. No scene, or no territory there, means no
    // unit.
    visited.clear();
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    if (scene == nullptr) {
        return nullptr;
    }
    const orvek::core::Vector coordinates = tarsune::client::scene::Topography::getTerritoryCoordinatesByPosition(
        scene->getCameraManager().getCenterPosition());
    tarsune::world::Territory* territory = world.getTerritoryManager().containsByCoordinates(coordinates);
    if (territory == nullptr) {
        return nullptr;
    }
    return player.getClosestIdleUnit(*territory, visited);
}

Unit* IdleUnitsButton::getPreviousUnit() {
    Unit* candidate = hud.getSelectedUnit();
    // The returned unit is taken off the history too, because selecting it records it again. With
    // history A, B, C and C selected, C is popped, B is popped and returned, and the selection
    // then makes the history A, B. C also leaves visited, so Tab can offer it again.
    do {
        if (history.size() < 2) {
            break;
        }
        if (Unit* selected = hud.getSelectedUnit()) {
            visited.erase(selected);
            history.pop_back();
        }
        candidate = history.back();
        history.pop_back();
    } while (!isOwn(candidate));
    return candidate;
}

bool IdleUnitsButton::handle() {
    // The unit name box takes the keys while the player types a name.
    if (SelectionPanel* selection = hud.getSelectionPanel(); selection != nullptr && selection->isNameInput()) {
        return orvek::gui::Button::handle();
    }
    const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
    if (keyboard.isKeysPress(orvek::input::Key::TAB, std::vector<int>{})) {
        select(getNextIdleUnit());
        return true;
    }
    if (keyboard.isKeysPress(orvek::input::Key::TAB, std::vector<int>{orvek::input::Key::LEFT_SHIFT})) {
        select(getPreviousUnit());
        return true;
    }
    return orvek::gui::Button::handle();
}

void IdleUnitsButton::onMessage(const orvek::core::Message& message) {
    orvek::gui::Button::onMessage(message);
    tarsune::world::World& world = hud.getWorld();
    if (message.getSender() == &world) {
        switch (message.getType()) {
        case WorldMessage::PROCESSING_FINISHED: {
            // A new turn starts with fresh records: the history keeps just the selected unit, if
            // it is an own one, and all units may be offered again.
            history.clear();
            Unit* selected = hud.getSelectedUnit();
            if (isOwn(selected)) {
                history.push_back(selected);
            }
            visited.clear();
            refresh();
            break;
        }
        case WorldMessage::UNIT_REMOVED: {
            auto* unit = static_cast<Unit*>(message.getData());
            if (unit == nullptr) {
                break;
            }
            // The records hold plain pointers, so a removed unit has to leave history, visited and
            // cycleStart alike. The history may contain it several times, since only direct
            // repeats are filtered out when units are recorded.
            history.erase(std::remove(history.begin(), history.end(), unit), history.end());
            visited.erase(unit);
            if (cycleStart == unit) {
                cycleStart = nullptr;
            }
            if (world.hasController() && unit->getPlayer() == &world.getController()) {
                refresh();
            }
            break;
        }
        case WorldMessage::UNIT_CHANGED: {
            auto* unit = static_cast<Unit*>(message.getData());
            if (unit == nullptr) {
                break;
            }
            if (hud.isUnitSelected(unit)) {
                // A unit selected alone hands over to the next idle unit; one of a group is just
                // dropped from it. If one of three selected units is told to hold its position,
                // the other two stay selected.
                const bool single = hud.getSelectedUnits().size() == 1;
                if (unit->getState() == DISAPPEAR) {
                    if (isAutoCycle() && single) {
                        select(getNextIdleUnit());
                    } else {
                        hud.removeFromSelection(unit);
                    }
                } else if (isAutoCycle()) {
                    const std::string& order = unit->getOrderName();
                    // A unit counts as done when it cannot move any more or has an order that
                    // keeps it where it is. A unit under another order with movement left stays
                    // selected.
                    const bool done = !unit->canMove() || order == tarsune::world::Order::GUARD ||
                                      order == tarsune::world::Order::HOLD_POSITION ||
                                      order == tarsune::world::Order::HEAL || order == tarsune::world::Order::SKIP;
                    if (done && unit->hasPersistentState()) {
                        if (single) {
                            select(getNextIdleUnit());
                        } else {
                            hud.removeFromSelection(unit);
                        }
                    }
                }
            }
            if (isOwn(unit)) {
                refresh();
            }
            break;
        }
        default:
            break;
        }
        return;
    }
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    if (scene != nullptr && message.getSender() == scene &&
        message == tarsune::client::scene::WorldScene::Notification::SETTLED) {
        if (!isAutoCycle() || world.getParameters().getTurn() < 2) {
            return;
        }
        // Units still idle from the previous selection come first: the selection shrinks to them,
        // and the next idle unit is looked up only when none is left.
        MapHUD::Units idle;
        for (Unit* unit : hud.getSelectedUnits()) {
            if (unit->isIdle()) {
                idle.push_back(unit);
            }
        }
        if (!idle.empty()) {
            hud.setSelection(idle, true, false);
        } else {
            select(getNextIdleUnit());
        }
    }
}

} // namespace tarsune::client::gui::world::map
