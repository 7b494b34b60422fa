/*
 * Stores a unit's order and target and carries the order out step by step. Setting either can be
 * passed on to a linked transport or freight, translated to the orders that unit's type knows.
 * executeOrder checks that the order is valid, closes in on the target, counts work over several
 * calls and then runs the order's actions; cancelOrder is the common way out. Trial checks write
 * to the same fields and restore them.
 */
#include "game/World/Unit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "game/World/City.h"
#include "game/World/Event.h"
#include "game/World/Feature.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Rounding.h"
#include "game/World/Territory.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"

namespace tarsune::world {

// A unit's orders: setting them, carrying them out, landscaping and founding a city.

// Orders.

void Unit::setOrder(const Order* value, bool propagate) {
    // Giving the same order again keeps orderDuration, so repeated clicks or calls do not lose
    // work already done.
    if (value != order) {
        previousOrder = order;
        order = value;
        orderDuration = 0;
    }
    if (!propagate) {
        return;
    }
    if (transport != nullptr) {
        const Order* passed = nullptr;
        if (value != nullptr && transport->getType() != nullptr) {
            // Orders belong to a unit type, so the transport needs its own type's order of that
            // name. If it has none it gets a move: a passenger told to work ashore still makes the
            // boat sail.
            passed = transport->getType()->getOrderByName(value->getName());
            if (passed == nullptr) {
                passed = transport->getType()->getOrderByName(Order::MOVE);
            }
        }
        // Passed on with false, because the transport's freight points back here and the two would
        // call one another without end.
        transport->setOrder(passed, false);
    }
    if (freight != nullptr) {
        const Order* passed = nullptr;
        if (value != nullptr && freight->getType() != nullptr) {
            // Unlike the transport, freight has no move to fall back on and is left without an
            // order if its type lacks this one.
            passed = freight->getType()->getOrderByName(value->getName());
        }
        freight->setOrder(passed, false);
    }
}

void Unit::setOrderByName(const std::string& orderName, bool propagate) {
    setOrder(getType() == nullptr ? nullptr : getType()->getOrderByName(orderName), propagate);
}

void Unit::setTarget(Territory* value, bool propagate) {
    previousTarget = target;
    target = value;
    if (!propagate) {
        return;
    }
    if (transport != nullptr) {
        transport->setTarget(value, false);
    }
    if (freight != nullptr) {
        freight->setTarget(value, false);
    }
}

void Unit::cancelOrder() {
    setOrder(nullptr, true);
    // The unit's own tile as target means there is nowhere left to go, which is how move and
    // isStillMoving recognise a finished unit.
    setTarget(territory, true);
    if (hasPersistentState()) {
        setState(IDLE, true, false, false);
    }
    announce();
}

bool Unit::setNamedOrderHere(const std::string& orderName) {
    // Repeating a running order changes nothing and sends no message. The false result says that
    // such an order does not finish by itself.
    if (getOrderName() != orderName) {
        setOrderByName(orderName, true);
        setTarget(territory, true);
        announce();
    }
    return false;
}

bool Unit::holdPosition() {
    return setNamedOrderHere(Order::HOLD_POSITION);
}

bool Unit::guard() {
    return setNamedOrderHere(Order::GUARD);
}

bool Unit::skip() {
    return setNamedOrderHere(Order::SKIP);
}

bool Unit::holdPositionUntilHealed() {
    setNamedOrderHere(Order::HEAL);
    // An exact comparison, so healing has to end on 1.0 itself and not just near it.
    return health == 1.0;
}

unsigned int Unit::getStackedOrderDuration() const {
    unsigned int duration = orderDuration;
    if (territory == nullptr || order == nullptr) {
        return duration;
    }
    for (const Unit* other : territory->getUnits()) {
        // Orders are compared by pointer, so units add up when they share the same order object. A
        // unit with 2 steps done beside one with 1 gives 3.
        if (other != this && other->order == order && !other->isDestroyed()) {
            duration += other->orderDuration;
        }
    }
    return duration;
}

const Order* Unit::getSmartOrderForTarget(const Territory& place) const {
    if (&place == territory || player == nullptr || getType() == nullptr || !player->hasExploredTerritory(place)) {
        return nullptr;
    }
    // Enemy units count only when the place is in sight. For an explored but unseen place the
    // answer is a move, which does not betray who stands there.
    if (place.hasEnemyCity(*player) || (player->hasSightedTerritory(place) && place.hasEnemyUnits(*player))) {
        return canAttack() ? getType()->getOrderByName(Order::ATTACK) : nullptr;
    }
    return getType()->getOrderByName(Order::MOVE);
}

bool Unit::isValidOrderForTarget(const std::string& orderName, Territory& place) {
    const Order* tried = getType() == nullptr ? nullptr : getType()->getOrderByName(orderName);
    if (tried == nullptr) {
        return false;
    }
    // The order and target are tried on the unit and every field the trial
    // touched, on this unit and on its transport and freight, is put back.
    struct Saved {
        Unit* unit;
        const Order* order;
        const Order* previousOrder;
        unsigned int orderDuration;
        Territory* target;
        Territory* previousTarget;
    };
    std::vector<Saved> saved;
    for (Unit* unit : {this, transport, freight}) {
        if (unit != nullptr) {
            saved.push_back({unit, unit->order, unit->previousOrder, unit->orderDuration, unit->target,
                             unit->previousTarget});
        }
    }
    setOrder(tried, true);
    setTarget(&place, true);
    const bool valid = tried->getActions().isValid(*this);
    // Restored field by field, because the setters would shift the previous values and reset the
    // duration once more.
    for (const Saved& entry : saved) {
        entry.unit->order = entry.order;
        entry.unit->previousOrder = entry.previousOrder;
        entry.unit->orderDuration = entry.orderDuration;
        entry.unit->target = entry.target;
        entry.unit->previousTarget = entry.previousTarget;
    }
    return valid;
}

void Unit::executeOrder() {
    // A carried unit does not act for itself; its transport runs the order that was passed to it.
    if (order == nullptr || transport != nullptr || isDestroyed()) {
        return;
    }
    const Order* current = order;
    if (!current->getActions().isValid(*this)) {
        // A unit whose moves are spent for this turn keeps its order: a
        // work that needs moves (a farm, a mine) goes on when the next turn
        // gives them back, and is tested again then.
        if (canMove()) {
            cancelOrder();
        }
        return;
    }
    // Out of range the unit approaches; a move that finds no route cancels
    // the order, which then stays cancelled.
    if (!current->moveInExecutionRange(*this) || order != current) {
        return;
    }
    // In range but not able to act yet: the order stays and is tried again at the next call.
    if (!current->getActions().canExecute(*this)) {
        return;
    }
    double duration = current->getDuration();
    if (duration > 0.0) {
        if (player != nullptr) {
            player->getModifiers().modifyLandscapeDuration(duration);
        }
        // Modifiers can leave a fraction, while work is counted in whole steps; 2.5 becomes 3.
        duration = Rounding::halfAwayFromZero(duration);
    }
    const double stacked = getStackedOrderDuration();
    // With duration 3, a lone unit has 0, 1 and 2 steps behind it on three calls; the first two
    // return early, and on the third 2 + 1 reaches 3 and the actions run. A second unit on the
    // same order adds its steps, so the work ends sooner. A duration of 0 skips this block.
    if (duration > stacked) {
        ++orderDuration;
        movement = 0.0;
        if (current->getDurationState() != 0) {
            setState(current->getDurationState(), true, false, false);
        }
        announce();
        if (stacked + 1.0 < duration) {
            return;
        }
    }
    // True means the order is done and is cleared; false keeps it for another round.
    if (current->getActions().execute(*this)) {
        cancelOrder();
    }
}

// Landscaping and founding.

void Unit::setLandscapingOrder() {
    // A carried unit is bound for wherever its transport is going.
    Territory* place = transport != nullptr ? transport->target : target;
    if (place == nullptr || player == nullptr || getType() == nullptr) {
        return;
    }
    const std::vector<std::pair<double, const Order*>> orders = getType()->getLandscapingOrders(*player, *place);
    if (!orders.empty()) {
        // The first entry wins, so the choice rests on the order in which the type returns its
        // list.
        setOrder(orders.front().second, true);
    }
}

bool Unit::hasLandscapingOrder() const {
    return order != nullptr && player != nullptr && target != nullptr &&
           order->getActions().getLandscapingPriority(*player, *target) < 0.0;
}

unsigned int Unit::getTargetTileDistance() const {
    // Also 0 when the territory or target is missing, so 0 alone does not prove that the unit has
    // arrived.
    return territory != nullptr && target != nullptr ? world.getTileDistance(*territory, *target) : 0;
}

void Unit::buildCity() {
    if (territory == nullptr || player == nullptr || territory->getCity() != nullptr) {
        return;
    }
    for (unsigned int type : {Feature::MODIFICATION, Feature::RESOURCE_BONUS, Feature::ROAD, Feature::VEGETATION}) {
        territory->removeFeatureWithType(type);
    }
    try {
        territory->addCity(Feature::CITY, *player);
    } catch (const orvek::core::Exception& exception) {
        // No free name: the settler stays a settler.
        ORVEK_WARNING(exception.what());
        return;
    }
    // Reached only once the city exists, so the rebuilt sight can take it into account.
    player->setSightedTerritories();
    player->addEvent(Event::FlavorCityBuilt);
}

} // namespace tarsune::world
