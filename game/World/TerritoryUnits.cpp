/*
 * Keeps the order of a tile's unit stack, answers who stands on or controls the tile, and carries
 * out what follows when a unit enters or control changes. The back of units is the top of the
 * stack: addUnit and bringToTop push there, and the selection and display lists read from that
 * end. On the server an arrival passes through warn, discoverUnitType, exploreFeatures,
 * captureCity and wakeUpNearbyGuardingUnits in that order. Methods whose action on a unit may
 * change the stack work from a copy or a gathered list. The link to the controlling city is held
 * on both sides and has to change on both.
 */
#include "game/World/Territory.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "game/World/Feature.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Reward.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

// The units on a tile: the stack, who stands there, what arrives and who is displaced.

namespace {

// A unit that is disappearing or being removed counts as moving too, so getNonMovingUnits leaves
// out those about to go.
bool isMoving(const Unit& unit) {
    return unit.hasState(Unit::MOVE) || unit.hasState(Unit::DISAPPEAR) || unit.hasState(Unit::REMOVE);
}

// Orders by the units' own operator<. Sorting the pointers without it would order them by address.
bool lessUnit(const Unit* a, const Unit* b) {
    return *a < *b;
}

} // namespace

// Units on the tile and the controlling city.

void Territory::addUnit(Unit& unit, bool enter, bool refresh) {
    // Adding a unit that is already here does nothing at all: it is not stacked twice, its arrival
    // is not played again and the controlling city is not refreshed.
    if (std::find(units.begin(), units.end(), &unit) != units.end()) {
        return;
    }
    // On a client, enter has no effect: the unit is stacked, but ruins, captures and warnings are
    // left to the server.
    const bool arrive = enter && world.isServer();
    if (arrive) {
        // Before the unit is on the stack, so that only those already here
        // count.
        warn(unit);
    }
    // From here on the tile counts the unit as present, so the arrival steps below work with a
    // stack that includes it.
    units.push_back(&unit);
    if (arrive) {
        if (unit.getType() != nullptr) {
            discoverUnitType(*unit.getType());
        }
        exploreFeatures(unit);
        captureCity(unit);
        wakeUpNearbyGuardingUnits(unit);
    }
    if (refresh) {
        // An enemy standing here keeps the controlling city off the tile.
        refreshControllingCity(unit);
    }
}

void Territory::removeUnit(Unit& unit) {
    const auto found = std::find(units.begin(), units.end(), &unit);
    if (found == units.end()) {
        return;
    }
    // The erase keeps the order of the units that stay, and it comes before the refresh so that
    // the leaving unit is no longer found on the tile.
    units.erase(found);
    refreshControllingCity(unit);
}

unsigned int Territory::getCityID() const {
    // No city gives the largest unsigned value, 4294967295 for a 32-bit unsigned int, so it cannot
    // be mistaken for a city with ID 0.
    return city == nullptr ? static_cast<unsigned int>(-1) : city->getID();
}

// Sets the controlling city, or none for null. On the server an unchanged value still makes nearby
// cities drop this tile as their target; the territory message and the displacement need a real
// change.
void Territory::setControllingCity(City* value) {
    // Both sides stay in step: the city's set of controlled territories.
    const bool changed = controllingCity != value;
    if (changed) {
        // The old city gives the tile up before the new one takes it, so the two never both list
        // it.
        if (controllingCity != nullptr) {
            controllingCity->removeControlledTerritory(this);
        }
        controllingCity = value;
        if (controllingCity != nullptr) {
            controllingCity->addControlledTerritory(this);
        }
    }
    // A client's mirror only keeps the lists right; the server's records
    // bring everything else.
    if (!world.isServer()) {
        return;
    }
    // Cities nearby that meant to take this tile choose again.
    for (Territory* each : neighborsInTheArea) {
        City* other = each->city;
        // The city that now controls the tile is passed over, so its own target is not cleared
        // here even when it is this tile.
        if (other != nullptr && other != value && other->getTerritoryToAcquire() == this) {
            other->setTerritoryToAcquire(nullptr);
            world.sendMessage(WorldMessage::CITY_CHANGED, other);
        }
    }
    if (changed) {
        world.sendMessage(WorldMessage::TERRITORY_CHANGED, this);
        // Units are checked only when a city takes the tile. Setting null frees it, and everyone
        // stays where they are.
        if (value != nullptr) {
            displaceUnitsWithoutPermissionToEnter();
        }
    }
}

// Unlike setControllingCity(nullptr), this cuts the link on both sides and does nothing more: no
// messages are sent and no nearby city drops its target.
void Territory::clearControllingCity() {
    if (controllingCity != nullptr) {
        controllingCity->removeControlledTerritory(this);
        controllingCity = nullptr;
    }
}

Player* Territory::getControllingPlayer() const {
    return controllingCity == nullptr ? nullptr : controllingCity->getPlayer();
}

// The stack and who stands on the tile.

void Territory::bringToTop(Unit& unit) {
    const auto at = std::find(units.begin(), units.end(), &unit);
    if (at == units.end()) {
        return;
    }
    // The other units keep their order: with a at the bottom, [a, b, c] becomes [b, c, a]. This
    // can also change the front unit, which getPlayer goes by when there is no city.
    units.erase(at);
    units.push_back(&unit);
}

void Territory::killAllUnits() {
    // A copy, because a kill may take the unit off this tile and removeUnit would then erase from
    // the vector being walked.
    const std::vector<Unit*> stack = units;
    for (Unit* unit : stack) {
        unit->kill();
    }
}

std::vector<Unit*> Territory::getIdleUnits() const {
    std::vector<Unit*> result;
    std::copy_if(units.begin(), units.end(), std::back_inserter(result), [](const Unit* u) { return u->isIdle(); });
    return result;
}

std::vector<Unit*> Territory::getUnitsWithoutTransport() const {
    std::vector<Unit*> result;
    std::copy_if(units.begin(), units.end(), std::back_inserter(result),
                 [](const Unit* u) { return u->getTransport() == nullptr; });
    return result;
}

std::vector<Unit*> Territory::getMovableUnits() const {
    std::vector<Unit*> result;
    std::copy_if(units.begin(), units.end(), std::back_inserter(result), [](const Unit* u) { return u->canMove(); });
    return result;
}

std::vector<Unit*> Territory::getNonMovingUnits() const {
    std::vector<Unit*> result;
    std::copy_if(units.begin(), units.end(), std::back_inserter(result),
                 [](const Unit* u) { return !isMoving(*u) && u->getTransport() == nullptr; });
    return result;
}

std::vector<Unit*> Territory::getNonMovingUnitsSorted() const {
    std::vector<Unit*> result = getNonMovingUnits();
    // The sort is stable, so units that compare equal stay in stack order and the list does not
    // shuffle between calls.
    std::stable_sort(result.begin(), result.end(), lessUnit);
    return result;
}

std::vector<Unit*> Territory::getUnitsSorted() const {
    std::vector<Unit*> result = units;
    std::stable_sort(result.begin(), result.end(), lessUnit);
    return result;
}

std::vector<Unit*> Territory::getSelectableControllerUnits() const {
    std::vector<Unit*> result;
    // Walked from the top of the stack down, so the first entry is the uppermost unit the
    // controller can select.
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
        if ((*unit)->getPlayer() != nullptr && (*unit)->getPlayer()->isController() && (*unit)->isSelectable()) {
            result.push_back(*unit);
        }
    }
    return result;
}

std::vector<Unit*> Territory::getSelectableControllerUnits(unsigned int category) const {
    std::vector<Unit*> result = getSelectableControllerUnits();
    // Removal keeps the top-first order of the list. A unit without a type belongs to no category
    // and drops out.
    result.erase(std::remove_if(result.begin(), result.end(),
                                [category](const Unit* u) {
                                    return u->getType() == nullptr || u->getType()->getCategory() != category;
                                }),
                 result.end());
    return result;
}

// Only the player's own units count, not those of allies, and only while their order is to hold
// position. Units carried by a transport do not defend.
std::vector<Unit*> Territory::getAllMilitaryDefenders(const Player& player) const {
    std::vector<Unit*> result;
    for (Unit* unit : units) {
        if (unit->getPlayer() == &player && unit->getOrderName() == Order::HOLD_POSITION && unit->getType() != nullptr &&
            !unit->getType()->isCivilian() && unit->getType()->getCategory() != UnitType::TRANSPORT &&
            !unit->isDestroyed() && unit->getTransport() == nullptr) {
            result.push_back(unit);
        }
    }
    return result;
}

// Gives every unit that is moving, being displaced or disappearing, and one representative for all
// the others. The topmost of the others is taken first, but one that fights, endures, suffers or
// dies replaces it, and among several of these the lowest in the stack wins. From bottom to top, a
// fighting, b idle and c moving give [c, a].
std::vector<Unit*> Territory::getVisibleUnits() const {
    std::vector<Unit*> result;
    Unit* representative = nullptr;
    for (auto at = units.rbegin(); at != units.rend(); ++at) {
        Unit* unit = *at;
        // Cargo stays hidden inside its transport except while it has the move state itself.
        if (unit == nullptr || (unit->getTransport() != nullptr && !unit->hasState(Unit::MOVE))) {
            continue;
        }
        if (unit->hasState(Unit::MOVE) || unit->hasState(Unit::DISPLACE) || unit->hasState(Unit::DISAPPEAR)) {
            result.push_back(unit);
        } else if (representative == nullptr || unit->hasState(Unit::FIGHT) || unit->hasState(Unit::ENDURE) ||
                   unit->hasState(Unit::SUFFER) || unit->hasState(Unit::DIE)) {
            representative = unit;
        }
    }
    // Added last on purpose: getSelectableUnit reads the list from the back and so tries the
    // representative before any unit in motion.
    if (representative != nullptr) {
        result.push_back(representative);
    }
    return result;
}

Unit* Territory::getSelectableUnit() const {
    const std::vector<Unit*> visible = getVisibleUnits();
    // If the representative cannot be selected, the units in motion follow, the lowest in the
    // stack first.
    for (auto at = visible.rbegin(); at != visible.rend(); ++at) {
        if ((*at)->isSelectable()) {
            return *at;
        }
    }
    return nullptr;
}

Player* Territory::getPlayer() const {
    // A city decides alone: if it has no player the answer is null, even with units on the tile.
    // Without a city the bottom unit of the stack speaks for all.
    if (city != nullptr) {
        return city->getPlayer();
    }
    return units.empty() ? nullptr : units.front()->getPlayer();
}

Player* Territory::getPlayerOrControllingPlayer() const {
    Player* result = getPlayer();
    return result != nullptr ? result : getControllingPlayer();
}

// Whom the player meets on this tile, with the controlling player asked first. Control shows on a
// tile the player has merely explored, while a city or unit standing here needs the tile in sight.
// The player itself is never returned.
Player* Territory::getContact(const Player& player) const {
    Player* controlling = getControllingPlayer();
    if (controlling != nullptr && controlling != &player && player.hasExploredTerritory(*this)) {
        return controlling;
    }
    Player* standing = getPlayer();
    if (standing != nullptr && standing != &player && player.hasSightedTerritory(*this)) {
        return standing;
    }
    return nullptr;
}

bool Territory::hasPlayerUnits(const Player& player) const {
    // Destroyed units still on the stack count here, whereas the enemy, non-enemy and non-allied
    // checks below skip them.
    return std::any_of(units.begin(), units.end(), [&player](const Unit* u) { return u->getPlayer() == &player; });
}

bool Territory::hasPlayer(const Player& player) const {
    return (city != nullptr && city->getPlayer() == &player) || hasPlayerUnits(player);
}

bool Territory::hasAllyUnits(const Player& player) const {
    return std::any_of(units.begin(), units.end(), [&player](const Unit* u) { return u->isAlly(player); });
}

bool Territory::hasEnemyCity(const Player& player) const {
    return city != nullptr && city->getPlayer() != nullptr && player.getDiplomacy().hasEnemy(*city->getPlayer());
}

bool Territory::hasEnemyUnits(const Player& player) const {
    return std::any_of(units.begin(), units.end(), [&player](const Unit* u) {
        return u->getPlayer() != nullptr && u->getPlayer() != &player &&
               player.getDiplomacy().hasEnemy(*u->getPlayer()) && !u->isDestroyed();
    });
}

bool Territory::hasEnemy(const Player& player) const {
    return hasEnemyCity(player) || hasEnemyUnits(player);
}

// The tile's own stack is asked first, then those of neighborsNearby; enemy cities play no part.
bool Territory::hasEnemyUnitsNearby(const Player& player) const {
    return hasEnemyUnits(player) || std::any_of(neighborsNearby.begin(), neighborsNearby.end(),
                                                [&player](const Territory* t) { return t->hasEnemyUnits(player); });
}

// Not the opposite of hasEnemyCity: both are false for a tile without a city and for a city
// without a player, and the player's own city is no match here either.
bool Territory::hasNonEnemyCity(const Player& player) const {
    return city != nullptr && city->getPlayer() != nullptr && city->getPlayer() != &player &&
           !player.getDiplomacy().hasEnemy(*city->getPlayer());
}

bool Territory::hasNonEnemyUnits(const Player& player) const {
    return std::any_of(units.begin(), units.end(), [&player](const Unit* u) {
        return u->getPlayer() != nullptr && u->getPlayer() != &player &&
               !player.getDiplomacy().hasEnemy(*u->getPlayer()) && !u->isDestroyed();
    });
}

bool Territory::hasNonEnemy(const Player& player) const {
    return hasNonEnemyCity(player) || hasNonEnemyUnits(player);
}

// Wider than the enemy check: a player who is neither ally nor enemy counts as non-allied, and
// counts as non-enemy above as well.
bool Territory::hasNonAlliedCity(const Player& player) const {
    return city != nullptr && city->getPlayer() != nullptr && city->getPlayer() != &player &&
           !player.getDiplomacy().hasAlly(*city->getPlayer());
}

bool Territory::hasNonAlliedUnits(const Player& player) const {
    return std::any_of(units.begin(), units.end(), [&player](const Unit* u) {
        return u->getPlayer() != nullptr && u->getPlayer() != &player &&
               !player.getDiplomacy().hasAlly(*u->getPlayer()) && !u->isDestroyed();
    });
}

bool Territory::hasNonAllied(const Player& player) const {
    return hasNonAlliedCity(player) || hasNonAlliedUnits(player);
}

bool Territory::hasNonNativeLifeNearby() const {
    // Each tile is judged through getPlayer, so by its city or else its bottom unit, and a tile
    // without an owner does not count.
    const auto nonNative = [](const Territory* t) {
        const Player* owner = t->getPlayer();
        return owner != nullptr && !owner->isNative();
    };
    return nonNative(this) || std::any_of(neighborsNearby.begin(), neighborsNearby.end(), nonNative);
}

bool Territory::hasNonNativeLifeInTheArea() const {
    const auto nonNative = [](const Territory* t) {
        const Player* owner = t->getPlayer();
        return owner != nullptr && !owner->isNative();
    };
    // The same test as for the nearby tiles, over the set in neighborsInTheArea.
    return nonNative(this) || std::any_of(neighborsInTheArea.begin(), neighborsInTheArea.end(), nonNative);
}

bool Territory::hasUnitOrOperationWithStallingState() const {
    if (std::any_of(units.begin(), units.end(), [](const Unit* u) { return u->hasStallingState(); })) {
        return true;
    }
    // Operations are kept in one table for the whole world, so they are filtered by tile, and only
    // after the units on the stack gave no answer. The table may hold null slots.
    const std::vector<Operation*>& operations = world.getOperationManager().getItems();
    return std::any_of(operations.begin(), operations.end(), [this](const Operation* o) {
        return o != nullptr && o->getTerritory() == this && o->hasStallingState();
    });
}

bool Territory::isVisibleToHumanPlayer() const {
    for (const Player* player : world.getPlayerManager().getItems()) {
        if (player == nullptr || !player->isHumanControlled()) {
            continue;
        }
        // Sight of a neighbouring tile is enough, so the answer stays true one step beyond what a
        // human player sees.
        if (player->hasSightedTerritory(*this) ||
            std::any_of(neighbors.begin(), neighbors.end(),
                        [player](const Territory* t) { return player->hasSightedTerritory(*t); })) {
            return true;
        }
    }
    return false;
}

City* Territory::getClosestCityByTileDistance(const std::vector<City*>& cities) const {
    City* closest = nullptr;
    unsigned int best = 0;
    for (City* candidate : cities) {
        if (candidate == nullptr || candidate->getTerritory() == nullptr) {
            continue;
        }
        const unsigned int distance = world.getTileDistance(*this, *candidate->getTerritory());
        // The first usable city is taken whatever its distance, since best means nothing before
        // that. The strict comparison keeps the earlier city on a tie: distances 4, 2, 2 give the
        // second one.
        if (closest == nullptr || distance < best) {
            closest = candidate;
            best = distance;
        }
    }
    return closest;
}

// Arrival.

void Territory::warn(const Unit& unit) {
    Player* owner = getControllingPlayer();
    // The controlling player hears only of the first enemy on the tile. While that unit stands
    // here, a second one finds hasEnemyUnits true and raises nothing.
    if (owner == nullptr || !unit.hasEnemy(*owner) || hasEnemyUnits(*owner)) {
        return;
    }
    std::vector<City*> cities;
    for (City* candidate : world.getCityManager().getItems()) {
        if (candidate != nullptr && candidate->getPlayer() == owner) {
            cities.push_back(candidate);
        }
    }
    // Searched among all cities of the player, so it need not be the one controlling this tile.
    // With none found, the event carries an empty name.
    const City* nearest = getClosestCityByTileDistance(cities);
    orvek::core::Packet data;
    data.encode(static_cast<unsigned int>(getID()), 4);
    world.getEventManager().raise(Event::EnemyDetected, static_cast<int>(owner->getID()),
                                  {unit.getEventName(), nearest == nullptr ? std::string() : nearest->getName()}, &data);
}

void Territory::discoverUnitType(const UnitType& unitType) {
    if (!unitType.isDiscoverable()) {
        return;
    }
    for (Player* player : world.getPlayerManager().getItems()) {
        // Only sight at this moment counts: a human player who does not see the tile now gains
        // nothing from this arrival.
        if (player != nullptr && player->isHumanControlled() && player->hasSightedTerritory(*this)) {
            player->discoverUnitType(const_cast<UnitType&>(unitType), *this);
        }
    }
}

void Territory::exploreFeatures(Unit& unit) {
    Player* owner = unit.getPlayer();
    // Natives, cargo and aircraft leave the ruins untouched, so these remain for a later unit. A
    // unit without a type is not taken for an aircraft.
    if (owner == nullptr || owner->isNative() || unit.getTransport() != nullptr ||
        (unit.getType() != nullptr && unit.getType()->getField() == UnitType::AIR)) {
        return;
    }
    if (hasFeature(Feature::OBSERVATORY)) {
        owner->addEvent(Event::FlavorObservatoryExplored);
    }
    // Gathered first because removeFeature changes the tile's features, which must not happen
    // while they are being walked.
    std::vector<Feature*> ruins;
    for (Feature* feature : features) {
        if (feature->getName() == Feature::RUIN || feature->getName() == Feature::SUNKEN_RUIN) {
            ruins.push_back(feature);
        }
    }
    // Every ruin is off the tile before any reward is given, so nothing a reward sets off can
    // explore it again. The next loop still reads these pointers, which means removeFeature must
    // leave the feature objects alive.
    for (const Feature* ruin : ruins) {
        removeFeature(ruin->getName());
    }
    for (const Feature* ruin : ruins) {
        if (ruin->getRewards().isEmpty()) {
            // A ruin without a reward table gives nothing; the turn goes on.
            ORVEK_WARNING("No rewards set for " + ruin->getName() + "; the ruin at " + getCoordinatesString() +
                          " gives nothing.");
            continue;
        }
        const std::optional<Reward> reward = ruin->getRewards().pick(*owner, world.getParameters().getTurn());
        // Added even when the pick came back empty; the exploration then ends with this event and
        // no reward.
        owner->addEvent(Event::FlavorExploringTheRuin);
        if (!reward) {
            continue;
        }
        const bool sunken = ruin->getName() == Feature::SUNKEN_RUIN;
        // Reported as the unit received it (a trap's damage as the health lost).
        orvek::core::Packet data;
        unit.consumeReward(*reward).serialize(data);
        world.getEventManager().raise(sunken ? Event::RewardSunkenRuinExplored : Event::RewardRuinExplored,
                                      static_cast<int>(owner->getID()), {}, &data);
    }
}

void Territory::captureCity(Unit& unit) {
    Player* owner = unit.getPlayer();
    // The test is for not being allied, not for being an enemy, so the city of a neutral player is
    // captured too.
    if (city == nullptr || owner == nullptr || city->getPlayer() == nullptr || city->getPlayer() == owner ||
        owner->getDiplomacy().hasAlly(*city->getPlayer())) {
        return;
    }
    // A native attacker damages the city; a hive is razed by the arrival.
    if (owner->isNative()) {
        city->sufferPowerDamage(unit);
        return;
    }
    if (city->getPlayer()->isNative()) {
        city->raze(&unit, unit.getEventName(), owner);
        return;
    }
    // Remembered before the city changes hands, because the second event is addressed to the
    // player who loses it.
    Player* previous = city->getPlayer();
    orvek::core::Packet captured;
    captured.encode(static_cast<unsigned int>(city->getID()), 2);
    captured.encode(static_cast<unsigned int>(getID()), 4);
    world.getEventManager().raise(Event::UnitCapturedCity, static_cast<int>(owner->getID()),
                                  {unit.getEventName(), city->getName()}, &captured);
    orvek::core::Packet lost;
    lost.encode(static_cast<unsigned int>(getID()), 4);
    world.getEventManager().raise(Event::CityCapturedByPlayer, static_cast<int>(previous->getID()),
                                  {city->getName(), owner->getFactionName()}, &lost);
    // Done last, so both events are raised while the city still belongs to its previous player.
    city->setPlayer(owner);
}

void Territory::wakeUpNearbyGuardingUnits(const Unit& unit) {
    if (unit.getPlayer() == nullptr) {
        return;
    }
    for (Territory* nearby : neighborsNearby) {
        // A copy keeps the walk valid should a cancelled order change that tile's stack.
        const std::vector<Unit*> stack = nearby->units;
        for (Unit* guard : stack) {
            Player* owner = guard->getPlayer();
            // Hostility is asked from the guard's side, and its player has to see this tile: an
            // unseen arrival wakes nobody.
            if (owner == nullptr || guard->isDestroyed() || guard->getOrderName() != Order::GUARD ||
                !owner->hasSightedTerritory(*this) || !owner->getDiplomacy().hasEnemy(*unit.getPlayer())) {
                continue;
            }
            // A guard on an adjoining tile wakes even when its attack range does not cover this
            // one.
            if (guard->isInAttackRange(*this) || world.getTileDistance(*nearby, *this) <= 1) {
                guard->cancelOrder();
            }
        }
    }
}

// Adds the owners of what was hit to players. The set comes from the caller and is never cleared
// here, so calls for several tiles can share it and each player is still listed once.
void Territory::damage(double power, bool includeCity, const Operation& operation, SetByID<Player>& players) {
    const std::vector<Unit*> stack = units;
    for (Unit* unit : stack) {
        // Cargo takes no damage of its own here; only units outside a transport are hit directly.
        if (unit->getTransport() != nullptr) {
            continue;
        }
        if (unit->getPlayer() != nullptr) {
            players.insert(unit->getPlayer());
        }
        unit->sufferOperationPowerDamage(power, operation);
        world.sendMessage(WorldMessage::UNIT_CHANGED, unit);
    }
    // A city without a player is spared, whereas a unit without one is still damaged above and
    // merely adds nobody to the set.
    if (includeCity && city != nullptr && city->getPlayer() != nullptr) {
        players.insert(city->getPlayer());
        city->sufferOperationPowerDamage(power, operation, true);
    }
}

// Displacement.

void Territory::displaceUnitsWithoutPermissionToEnter() {
    // Gathered before anyone moves, since displace may take units off the stack being walked.
    // Natives and cargo are never displaced from here.
    std::vector<Unit*> displaced;
    for (Unit* unit : units) {
        if (unit->getTransport() == nullptr && unit->getPlayer() != nullptr && !unit->getPlayer()->isNative() &&
            !unit->canEnterTerritory(*this)) {
            displaced.push_back(unit);
        }
    }
    for (Unit* unit : displaced) {
        unit->displace();
    }
}

// A breadth-first search over neighbour links, so the result is the fewest steps away; on a tie
// the tile queued first wins. It starts with this tile, which is returned if the unit can enter
// it, and it passes through tiles the unit cannot enter. Boundary tiles are not searched beyond
// the start. Null means that nothing reachable will do.
Territory* Territory::getClosestTerritoryThatCanBeEntered(const Unit& unit) const {
    // One visited bit per slot of the territory table.
    const std::size_t slots =
        std::max<std::size_t>(world.getTerritoryManager().getItems().size(), static_cast<std::size_t>(getID()) + 1);
    std::vector<bool> visited(slots, false);
    // Marks the tile and tells whether this was its first visit. Calling it on queueing keeps a
    // tile from entering the queue twice, which also makes the search end on a map that wraps.
    const auto visit = [&visited](const Territory& t) {
        if (t.getID() >= visited.size()) {
            visited.resize(static_cast<std::size_t>(t.getID()) + 1, false);
        }
        const bool seen = visited[t.getID()];
        visited[t.getID()] = true;
        return !seen;
    };
    std::deque<const Territory*> queue;
    visit(*this);
    queue.push_back(this);
    while (!queue.empty()) {
        const Territory* t = queue.front();
        queue.pop_front();
        if (unit.canEnterTerritory(*t)) {
            return const_cast<Territory*>(t);
        }
        for (const Territory* neighbor : t->neighbors) {
            if (!neighbor->isBoundary() && visit(*neighbor)) {
                queue.push_back(neighbor);
            }
        }
    }
    return nullptr;
}

} // namespace tarsune::world
