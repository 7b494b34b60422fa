/*
 * Moves units over the map and keeps their sight, links and last path in step with it. move asks
 * the owner's pathfinder for a route, walks it while movement lasts, and ends in arrive, embark or
 * disembark; drop and displace change the territory without a route. On water a land unit is
 * carried by a transport unit made for the crossing and disbanded on landing, and the two point at
 * one another through transport and freight. Some queries briefly change the unit's order or
 * target and put it back before they return.
 */
#include "game/World/Unit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "game/World/City.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Feature.h"
#include "game/World/Operation.h"
#include "game/World/OperationType.h"
#include "game/World/Order.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/Rounding.h"
#include "game/World/Territory.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

// A unit on the move: movement points, where it may go and what it sees, moves, transport, displacement
// and drop pods.

// Features and movement points.

bool Unit::destroyFeatureWithType(unsigned int type) {
    if (territory == nullptr) {
        return false;
    }
    const Feature* feature = nullptr;
    for (const Feature* candidate : territory->getFeatures()) {
        if (candidate->getType() == type) {
            feature = candidate;
            break;
        }
    }
    if (feature == nullptr) {
        return false;
    }
    // A copy, because the feature's name is still needed for the event after the feature has been
    // removed.
    const std::string featureName = feature->getName();
    // Clearing a feature uses up whatever movement the unit has left.
    movement = 0.0;
    territory->removeFeature(featureName);
    const City* controlling = territory->getControllingCity();
    // Only another player's city raises the event; clearing a feature around one's own city stays
    // silent.
    if (controlling != nullptr && controlling->getPlayer() != nullptr && controlling->getPlayer() != player) {
        orvek::core::Packet data;
        data.encode(static_cast<unsigned int>(territory->getID()), 4);
        world.getEventManager().raise(Event::ImprovementLost, static_cast<int>(controlling->getPlayer()->getID()),
                                      {featureName, controlling->getName()}, &data);
    }
    return true;
}

void Unit::resetMovement() {
    // A carried unit gets no points of its own, since its transport does the moving.
    movement = transport != nullptr ? 0.0 : static_cast<double>(getMovementMax());
}

// Where the unit may go and what it sees.

bool Unit::canEnterTerritory(const Territory& to) const {
    // The tests run from the map's edge and the leash to the type's rules, the owner's rules and
    // the terrain. A missing type or owner skips its tests, so a unit without an owner is not
    // stopped by others standing there. The step from shore to water is decided in move, not by
    // the terrain test here.
    if (to.isBoundary() || !hasLeashToTerritory(to)) {
        return false;
    }
    const UnitType* type = getType();
    if (type != nullptr && !type->canEnterTerritory(to)) {
        return false;
    }
    if (player != nullptr && !player->canEnterTerritory(to)) {
        return false;
    }
    if (type != nullptr && ((type->getField() == UnitType::LAND && to.isWater()) ||
                            (type->getField() == UnitType::WATER && to.isLand()))) {
        return false;
    }
    return player == nullptr || !to.hasNonAllied(*player);
}

bool Unit::hasLeashToTerritory(const Territory& to) const {
    // The leash binds native units that have a home; others may roam freely.
    if (player == nullptr || !player->isNative() || home == nullptr) {
        return true;
    }
    return world.getTileDistance(*home, to) <= getLeashRange();
}

unsigned int Unit::getLeashRange() const {
    const WorldParameters& parameters = world.getParameters();
    // The range starts to grow once modifier * 2^(0.02 * turn - 1) passes 1. With modifier 1 the
    // factor is 1 up to turn 50, 2 at turn 100 and 4 at turn 150, so a type with leash 3 reaches 6
    // tiles at turn 100 and 12 at turn 150.
    const double growth = std::max(1.0, parameters.getAlienAggressionModifier() *
                                            std::pow(2.0, 0.02 * parameters.getTurn() - 1.0));
    const double range = (getType() == nullptr ? 0.0 : static_cast<double>(getType()->getLeashRange())) * growth;
    return static_cast<unsigned int>(Rounding::halfAwayFromZero(range));
}

// Whose city it is does not matter here, as long as it has an owner who is not native.
bool Unit::canHarborInTerritory(const Territory& to) const {
    const City* city = to.getCity();
    return city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative();
}

void Unit::setTransport(Unit* value) {
    // During the voyage the transport's health and experience stand for those of its passenger.
    // They are copied back when the link changes, so the old transport must still exist at this
    // point.
    if (transport != nullptr) {
        health = transport->health;
        experience = transport->experience;
    }
    transport = value;
}

bool Unit::hasPathToTarget(const Territory& to) const {
    if (player == nullptr || territory == nullptr) {
        return false;
    }
    return player->getPathfinder().getDistance(*territory, to, this) > 1;
}

orvek::core::Vector Unit::getFacing() const {
    // An opponent's direction comes before the direction of travel. Positions are taken wrapped
    // relative to the other tile, so that neighbours across the map's seam do not give a vector
    // round the whole world.
    if (territory != nullptr && opponentTerritory != nullptr) {
        orvek::core::Vector d = opponentTerritory->getPositionWrapped(*territory) - territory->getPosition();
        return d.normalize();
    }
    if (territory != nullptr && lastPath.size() >= 2) {
        // The last entry is where the unit stands, so the one before it is where it came from.
        const Territory& from = *lastPath[lastPath.size() - 2];
        orvek::core::Vector d = territory->getPosition() - from.getPositionWrapped(*territory);
        return d.normalize();
    }
    static const orvek::core::Vector fixed = orvek::core::Vector(1.0f, -1.0f, 0.0f, 0.0f).normalize();
    return fixed;
}

void Unit::buildSightedAndExploredTerritories(SetByID<Territory>& sighted, SetByID<Territory>& explored) const {
    if (territory == nullptr) {
        return;
    }
    // The unit's own tile is added by hand and does not depend on the sight range or the neighbour
    // list.
    sighted.insert(territory);
    explored.insert(territory);
    const unsigned int sight = getSight();
    // The smaller list is enough up to sight 2; larger ranges need the wider area.
    const TerritoryList& candidates =
        sight <= 2 ? territory->getNeighborsNearby() : territory->getNeighborsInTheArea();
    for (Territory* candidate : candidates) {
        if (candidate->isBoundary()) {
            continue;
        }
        const unsigned int distance = world.getTileDistance(*territory, *candidate);
        // Adjacent tiles are seen whatever the sight and the terrain. Farther ones need both range
        // and a line of sight: with sight 3, a tile at distance 2 is tested and one at distance 4
        // is skipped.
        if (distance < 2) {
            sighted.insert(candidate);
            explored.insert(candidate);
        } else if (sight >= distance) {
            // The two results are separate, so a tile can become explored without being in sight.
            bool seesExplored = false;
            bool seesSighted = false;
            world.getLineOfSight(*territory, *candidate, static_cast<double>(sight), seesExplored, seesSighted);
            if (seesExplored) {
                explored.insert(candidate);
            }
            if (seesSighted) {
                sighted.insert(candidate);
            }
        }
    }
}

// Moves, embarking, disembarking, displacement and drop pods.

bool Unit::move() {
    // True means the target is reached. A false result covers a partial move, a refusal and a
    // handover between unit and transport alike.
    if (target == territory) {
        return true;
    }
    // These refusals leave the order standing, so the unit can try again later; a missing route
    // further down cancels it.
    if (!canMove() || territory == nullptr || target == nullptr || player == nullptr ||
        territory->hasUnitOrOperationWithStallingState()) {
        return false;
    }
    const Pathfinder::Path route = player->getPathfinder().getPath(
        *territory, *target, this, static_cast<unsigned int>(Pathfinder::DEFAULT_MAX_LENGTH));
    // The route begins with the unit's own tile, so fewer than two entries hold no step to take.
    if (route.size() < 2) {
        // The order ends; its player hears why, and which unit stands in
        // the way when one does.
        if (world.isServer() && player->isHumanControlled() && !player->isNative()) {
            std::vector<std::string> texts{getEventName()};
            // The blocking unit is named only if the player has the target in sight; otherwise the
            // message would give away a hidden unit. The first match is enough.
            for (const Unit* other : target->getUnits()) {
                if (other != nullptr && other != this && other->getPlayer() != player &&
                    player->hasSightedTerritory(*target)) {
                    texts.push_back(other->getEventName());
                    break;
                }
            }
            raiseEvent(Event::UnitMoveBlocked, texts);
        }
        // executeOrder compares the order before and after the approach, and this change tells it
        // to stop.
        cancelOrder();
        return false;
    }
    // A move that ends where it began still leaves its start as the last
    // path: the unit is then announced, so that its record carries it.
    const std::vector<Territory*> pathBefore = lastPath;
    lastPath.assign(1, route.front()->territory);
    const bool landUnit = getType() != nullptr && getType()->getField() == UnitType::LAND;
    Territory* destination = nullptr;
    for (std::size_t i = 1; i < route.size(); ++i) {
        Territory* next = route[i]->territory;
        // A blocked tile ends the walk but keeps the steps before it, so the unit goes as far as
        // it can.
        if (next == nullptr || next->hasUnitOrOperationWithStallingState() || next->hasEnemyUnits(*player)) {
            break;
        }
        // Shores are crossed only on the first step of a move: the territory
        // measured from is the one the move began on.
        const bool disembarking = freight != nullptr && next->isLand();
        // A transport with freight that meets land disembarks; a land unit that leaves land for
        // water embarks.
        const bool embarking = !disembarking && landUnit && next->isWater() && !territory->isWater();
        // If the shore comes later in the route, the unit halts on the tile before it. On a route
        // land, land, water it ends on the second land tile and embarks with its next move.
        if ((disembarking || embarking) && world.getTileDistance(*territory, *next) > 1) {
            break;
        }
        destination = next;
        // Added before the crossing is tried, which is why embark takes the entry off again when
        // it fails.
        lastPath.push_back(next);
        if (disembarking) {
            return disembark(*next);
        }
        if (embarking) {
            const bool embarked = embark(*next);
            if (transport == nullptr && lastPath != pathBefore) {
                announce();
            }
            return embarked;
        }
        // Entering needs some movement, not the full cost: with 1 point left, a tile that costs 3
        // is still entered and leaves 0. With 2 points and costs of 1 the unit takes two tiles.
        movement = std::max(0.0, movement - next->getMovementCost(*this));
        if (!(movement > 0.0)) {
            break;
        }
    }
    // The very first step was blocked, so the path holds just the starting tile.
    if (destination == nullptr) {
        if (lastPath != pathBefore) {
            announce();
        }
        return false;
    }
    return arrive(*destination);
}

bool Unit::arrive(Territory& to) {
    // The position has to change first, since the sight and contacts rebuilt below depend on where
    // the player's units stand.
    setTerritory(&to);
    if (freight != nullptr) {
        world.sendMessage(WorldMessage::UNIT_CHANGED, freight);
    }
    if (player != nullptr) {
        player->setSightedTerritories();
        player->setContacts();
    }
    setState(MOVE, true, false, false);
    announce();
    // False after a move that ran out of points on the way, so the order goes on next time.
    return territory == target;
}

bool Unit::disembark(Territory& to) {
    // The reference is taken now because setFreight clears the pointer further down, while the
    // carried unit is still needed.
    Unit& carried = *freight;
    // Cutting this link first gives the passenger back its health and experience, and keeps the
    // orders set on it below from flowing back to the transport.
    carried.setTransport(nullptr);
    carried.overlayFloatingChanges = false;
    world.sendMessage(WorldMessage::UNIT_CHANGED, &carried);
    carried.overlayFloatingChanges = true;

    Territory* from = territory;
    carried.setTerritory(&to);
    // Asked after the passenger has landed, because the choice depends on where it stands: a
    // target it has just reached gives no order, and a target with visible enemies may give an
    // attack.
    carried.setOrder(target == nullptr ? nullptr : carried.getSmartOrderForTarget(*target), true);
    carried.setTarget(target, true);
    carried.lastPath = {from, &to};
    // Landing costs the rest of the passenger's turn.
    carried.movement = 0.0;
    carried.setState(MOVE, true, false, false);
    carried.announce();

    overlayFloatingChanges = false;
    // Must come before the transport's own target changes, or that change would overwrite the
    // passenger's target.
    setFreight(nullptr);
    setTarget(territory, true);
    disband(true);
    // This writes to the transport after disband, so disband must not free the object at once.
    overlayFloatingChanges = true;
    return false;
}

bool Unit::embark(Territory& to) {
    if (player == nullptr || !player->hasTravelOnWater()) {
        // Nothing moves: the route stays as it was when the move began.
        lastPath.pop_back();
        return false;
    }
    const UnitSpec* boat = nullptr;
    try {
        boat = world.getUnitSpecManager().get("Transport", "None", "None", "None");
    } catch (const orvek::core::Exception& exception) {
        // Content without the boat: the unit stays ashore, as it was.
        ORVEK_WARNING(exception.what());
        lastPath.pop_back();
        return false;
    }
    // Cleared while the unit has no transport yet; done after the linking, it would wipe the order
    // of the new carrier too.
    setOrder(nullptr, true);
    // The unit manager takes the carrier over at add below, so no path may return between here and
    // there.
    auto* carrier = new Unit(world);
    carrier->spec = *boat;
    carrier->player = player;
    carrier->territory = &to;
    carrier->previousTerritory = territory;
    carrier->lastPath = {territory, &to};
    carrier->movement = 0.0;
    movement = 0.0;

    // Both links are set before the carrier's order and target, so that these also reach the
    // passenger through its freight pointer.
    carrier->setFreight(this);
    transport = carrier;
    carrier->setOrderByName(Order::MOVE, true);
    carrier->setTarget(target, true);
    carrier->setState(APPEAR, true, false, false);
    // The carrier joins the table before it is announced and placed on its tile, so whoever hears
    // of it can find it there.
    world.getUnitManager().add(carrier);
    world.sendMessage(WorldMessage::UNIT_CREATED, carrier);
    to.addUnit(*carrier, true, true);
    // The passenger takes the same tile as its carrier; the result is true if that tile was the
    // target.
    return arrive(to);
}

bool Unit::displace() {
    if (territory == nullptr) {
        return false;
    }
    Territory* to = territory->getClosestTerritoryThatCanBeEntered(*this);
    if (to == nullptr || to == territory) {
        return false;
    }
    setTerritory(to);
    // Relies on setTerritory having stored the tile just left as previousTerritory. Movement is
    // not spent, since the unit did not choose to go.
    lastPath = {previousTerritory, territory};
    setState(DISPLACE, true, false, false);
    announce();
    return true;
}

bool Unit::drop() {
    if (target == territory) {
        return true;
    }
    // A drop starts from a city of the unit's own player and uses up one pod operation; without
    // either nothing changes.
    if (territory == nullptr || target == nullptr || player == nullptr || territory->getCity() == nullptr ||
        territory->getCity()->getPlayer() != player) {
        return false;
    }
    const std::vector<Operation*> pods = player->getOperationsWithCategory(OperationType::DROP_POD);
    if (pods.empty()) {
        return false;
    }
    // The last pod of the list is taken and sent to the target, where its deploy order plays out
    // alongside the landing unit.
    Operation& pod = *pods.back();
    pod.setTerritory(target);
    pod.setOrderByName(Order::DEPLOY);
    world.sendMessage(WorldMessage::OPERATION_CHANGED, &pod);

    setTerritory(target);
    lastPath = {previousTerritory, territory};
    movement = 0.0;
    player->setSightedTerritories();
    player->setContacts();
    setState(DROP, true, false, false);
    announce();
    return true;
}

Territory* Unit::getDropTarget() {
    const Order* dropOrder = getType() == nullptr ? nullptr : getType()->getOrderByName(Order::DROP);
    if (dropOrder == nullptr || target == nullptr) {
        return nullptr;
    }
    // canExecute looks at the unit's own target, so each candidate is written there in turn and
    // the original restored afterwards. The field is set directly, because setTarget would also
    // change previousTarget.
    Territory* const original = target;
    Territory* found = nullptr;
    if (dropOrder->getActions().canExecute(*this)) {
        found = original;
    } else {
        // The first neighbour that passes is taken, not the nearest or best one.
        for (Territory* neighbor : original->getNeighbors()) {
            target = neighbor;
            if (dropOrder->getActions().canExecute(*this)) {
                found = neighbor;
                break;
            }
        }
    }
    target = original;
    return found;
}

int Unit::getEstimatedAttackDistance(const Territory& to) {
    if (player == nullptr || territory == nullptr) {
        return -1;
    }
    // The pathfinder is handed this unit, so the attack order is swapped in for the estimate.
    // setOrder would reset the work already done on the real order.
    const Order* const original = order;
    order = getType() == nullptr ? nullptr : getType()->getOrderByName(Order::ATTACK);
    const int distance = player->getPathfinder().getEstimatedDistance(*territory, to, this);
    order = original;
    return distance;
}

// The owner's cities.

City* Unit::getClosestAlliedCityByTileDistance() const {
    if (territory == nullptr) {
        return nullptr;
    }
    // Despite the name, the candidates are the owner's own cities; allies' cities are not looked
    // at.
    return player == nullptr ? nullptr : territory->getClosestCityByTileDistance(player->getCities());
}

City* Unit::getClosestAlliedCityByPathLength() const {
    if (territory == nullptr || player == nullptr) {
        return nullptr;
    }
    City* here = territory->getCity();
    // A city on the unit's own tile wins at once, and here an ally's city counts as well.
    if (here != nullptr && here->getPlayer() != nullptr &&
        (here->getPlayer() == player || player->getDiplomacy().hasAlly(*here->getPlayer()))) {
        return here;
    }
    City* closest = nullptr;
    int best = std::numeric_limits<int>::max();
    for (City* city : player->getCities()) {
        if (city->getTerritory() == nullptr) {
            continue;
        }
        const int distance = player->getPathfinder().getEstimatedDistance(*territory, *city->getTerritory(), this);
        // Estimates of 0 or less are passed over, and a tie keeps the earlier city: for 0, 7, 5, 5
        // the first 5 is chosen.
        if (distance > 0 && distance < best) {
            best = distance;
            closest = city;
        }
    }
    return closest;
}

} // namespace tarsune::world
