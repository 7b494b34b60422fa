/*
 * Turns a city's production into buildings, operations and units, and trades production for
 * credits. Production sits in two stores: a left-over amount open to whatever is built, and
 * progress kept per item under its translated name; completion, prices and turn estimates add the
 * two. Each call of produce gathers one turn's output, and once the head of the queue is covered,
 * spawnProduction makes it and the queue moves on. A purchase makes nothing by itself: it fills
 * the item's progress and puts it at the head, so that the next produce completes it. The
 * remaining functions sell buildings, run cooldowns and list what the city may build.
 */
#include "game/World/City.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/ArmorType.h"
#include "game/World/CityHelpers.h"
#include "game/World/Event.h"
#include "game/World/InfiniteProducable.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/ProductionItem.h"
#include "game/World/Sorter.h"
#include "game/World/Unit.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"
#include "game/World/WorldMessage.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/Territory.h"
#include "game/World/World.h"
#include "game/World/Producable.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/BuildAgent.h"

namespace tarsune::world {

// Production and purchase.

namespace {

// The turns as the city screen shows them: at least 1, at most 99.
std::string cappedTurns(double turns) {
    // The clamp comes before the cast, so a huge quotient still fits an int: 0.2 gives 1, 3.1
    // gives 4 and 250 gives 99.
    const double capped = std::clamp(std::ceil(turns), 1.0, 99.0);
    return orvek::core::toString(static_cast<int>(capped));
}

} // namespace

void City::addProduction(const std::string& itemName) {
    productionQueue.push_back(ProductionItem(world, itemName));
}

// Replaces only the head and keeps the rest of the queue in order. The item is built before the
// old head is erased, so a constructor that throws leaves the queue as it was. Progress gathered
// for the old head stays in productionProgress and counts again when that item returns.
void City::setProduction(const std::string& itemName) {
    ProductionItem item(world, itemName);
    if (!productionQueue.empty()) {
        productionQueue.erase(0);
    }
    productionQueue.insert(0, item);
}

void City::removeProduction(unsigned int index) {
    // An index that erase refuses costs a warning and changes nothing.
    if (!productionQueue.erase(index)) {
        ORVEK_WARNING("Invalid item ID \"" + orvek::core::toString(index) + "\".");
    }
}

// What can be spent on the head of the queue: with 5 left over and 12 gathered under the head's
// name the result is 17. Progress of items further back is not counted, and an empty queue gives
// the left-over alone.
double City::getProduction() const {
    double result = productionLeftOver;
    if (!productionQueue.empty()) {
        const auto found = productionProgress.find(productionQueue.at(0).getProducable().getTranslatedName(player));
        if (found != productionProgress.end()) {
            result += found->second;
        }
    }
    return result;
}

void City::produce() {
    if (productionQueue.empty()) {
        return;
    }
    // Kept for the catch below, which has to undo this turn's gathering as well as the payment.
    const double before = productionLeftOver;
    productionLeftOver += getProductionPerTurn();
    const double available = getProduction();
    // A copy, so that the item and the producable taken from it do not depend on the queue's
    // storage while the item is made.
    const ProductionItem head = productionQueue.at(0);
    const Producable& producable = head.getProducable();
    // Standing production has no completion and stays at the head. Its output is turned into
    // credits or growth by the yield refresh, so the points are dropped here; keeping them would
    // let the same production be spent twice.
    if (dynamic_cast<const InfiniteProducable*>(&producable) != nullptr) {
        productionLeftOver = 0.0;
        return;
    }
    const std::string key = producable.getTranslatedName(player);
    const double cost = producable.getCost(&world.getParameters(), player);
    // With 2 left over, 10 made this turn and 20 of progress, 32 are available; a cost of 30
    // leaves 2 as the new left-over.
    if (cost <= available) {
        const double stored = productionLeftOver;
        productionLeftOver = available - cost;
        bool made = false;
        try {
            made = spawnProduction(head);
        } catch (...) {
            // Production the data cannot make is refused with the city as it
            // was: neither paid for nor this turn's production gathered.
            productionLeftOver = before;
            throw;
        }
        if (made) {
            // The surplus is already in the left-over, so the progress must go or it would pay for
            // a second item of that name. The finished item leaves the queue before the build
            // agent runs, and the message comes last so that it follows both changes.
            productionProgress.erase(key);
            removeProduction(0);
            player->getAI().getBuildAgent().process(*this);
            world.sendMessage(WorldMessage::CITY_CHANGED, this);
        } else {
            // Nothing was made, so nothing is paid: a colonizer waiting for a
            // colonist keeps the city's production.
            productionLeftOver = stored;
        }
        return;
    }
    // For an owner the computer does not control, the points are bound to the head's name and stay
    // with that item if the queue is rearranged. Otherwise they remain in the left-over and follow
    // whatever stands at the head next.
    if (player != nullptr && !player->isAIControlled()) {
        productionProgress[key] += productionLeftOver;
        productionLeftOver = 0.0;
    }
    // The production gathered toward the head of the queue, and the head the
    // computer players' build agents pick in their passes, are part of the
    // city's record: the clients follow them.
    world.sendMessage(WorldMessage::CITY_CHANGED, this);
}

// Makes the item and raises the owner's event. True means it was made and must be paid for; false
// means nothing was made and the caller keeps the production; an exception means that the data
// cannot make it.
bool City::spawnProduction(const ProductionItem& item) {
    const Producable& producable = item.getProducable();
    if (player == nullptr) {
        return false;
    }
    const unsigned int territoryID = territory != nullptr ? territory->getID() : 0u;
    if (const auto* building = dynamic_cast<const BuildingType*>(&producable)) {
        // The item gives only a const type, while the city's set holds mutable pointers, so the
        // manager's own entry is looked up by name.
        BuildingType* shared = world.getBuildingTypeManager().contains(building->getName());
        if (shared == nullptr) {
            ORVEK_THROW("Invalid production.");
        }
        // A headquarters is handed to the player instead of going through addBuilding. The city
        // that held it before changes too and needs its own message, because produce reports only
        // the city that built.
        if (shared->getName() == BuildingType::HEADQUARTERS) {
            City* former = player->getHeadquarters();
            player->setHeadquarters(this, true);
            if (former != nullptr && former != this) {
                world.sendMessage(WorldMessage::CITY_CHANGED, former);
            }
        } else {
            addBuilding(*shared);
        }
        const orvek::core::Packet data = eventData({{getID(), 2}, {territoryID, 4}});
        raiseEvent(Event::BuildingProductionComplete, *player, {name, shared->getName()}, &data);
        return true;
    }
    if (const auto* type = dynamic_cast<const OperationType*>(&producable)) {
        // The operation goes to its manager before the message and the event that refer to it;
        // nothing here deletes it.
        auto* operation = new Operation(world, *type, *player);
        world.getOperationManager().add(operation);
        world.sendMessage(WorldMessage::OPERATION_CREATED, operation);
        const orvek::core::Packet data = eventData({{operation->getID(), 2}});
        raiseEvent(Event::OperationProductionComplete, *player, {name, type->getName()}, &data);
        return true;
    }
    const UnitDesign* design = item.getUnitDesign();
    // These tests stand before the colonist is taken, so a design that cannot be made costs the
    // city no population.
    if (design == nullptr || territory == nullptr || design->getUnitType() == nullptr) {
        ORVEK_THROW("Invalid production.");
    }
    // The names first: a unit type that the language table does not name
    // throws before anything of the city or the map has changed.
    const std::string designName = design->getDisplayName();
    // The qualified call asks for UnitSpec's version of the name. Only a design whose own name
    // differs from that one passes its name on to the unit.
    const bool named = designName != design->UnitSpec::getDisplayName();
    // A colonizer takes one colonist with it: a population of 3 becomes 2. At 0 the answer is
    // false, and produce tries again on its next call.
    if (design->getUnitType()->getCategory() == UnitType::COLONIZER) {
        if (population == 0) {
            return false;
        }
        setPopulation(population - 1);
        territoryChanged = true;
    }
    auto* unit = new Unit(world, *design, *territory, *player);
    if (named) {
        unit->setName(designName);
    }
    // The modifiers work on a double. A negative result is raised to 0 first, since converting it
    // to unsigned would be undefined, and a fraction is cut off: 2.7 becomes rank 2.
    double rank = static_cast<double>(unit->getRank());
    buildingModifiers.modifyUnitRank(rank);
    unit->setRank(static_cast<unsigned int>(std::max(rank, 0.0)));
    unit->setState(Unit::APPEAR, true, false, false);
    // Name, rank and state are set by now, so the unit enters the world complete.
    Unit::addToWorld(*unit);
    const orvek::core::Packet data = eventData({{unit->getID(), 2}, {territoryID, 4}});
    raiseEvent(Event::UnitProductionComplete, *player, {name, unit->getEventName(), design->getUnitType()->getName()},
               &data);
    return true;
}

void City::addBuilding(BuildingType& building) {
    // Only a building with a cooldown gets an entry. emplace leaves an existing entry alone, so
    // adding the same building again does not restart its count.
    if (building.getCooldown() != 0) {
        buildingCooldowns.emplace(&building, building.getCooldown());
    }
    buildings.insert(&building);
    // The modifiers are derived from the set of buildings and must be refreshed after each change
    // to it, before a yield is computed from them.
    refreshBuildingModifiers();
    if (player == nullptr) {
        return;
    }
    // Two buildings are announced to the world: the owner gets the flavor event and the other
    // players the news. Any other building returns without an event.
    unsigned int flavor = 0;
    unsigned int news = 0;
    if (building.getName() == BuildingType::BLACK_HOLE_GENERATOR) {
        flavor = Event::FlavorWeBuiltBlackHoleGenerator;
        news = Event::NewsBlackHoleGeneratorBuilt;
    } else if (building.getName() == BuildingType::NUCLEAR_LAUNCH_CENTER) {
        flavor = Event::FlavorWeBuiltNuclearLaunchCenter;
        news = Event::NewsNuclearLaunchCenterBuilt;
    } else {
        return;
    }
    player->addEvent(flavor);
    const orvek::core::Packet data = eventData({{player->getID(), 1}});
    for (const Player* other : world.getPlayerManager().getItems()) {
        // Slots of the player table can be null and are skipped.
        if (other != nullptr && other != player) {
            raiseEvent(news, *other, {}, &data);
        }
    }
}

// Takes the building away without payment or message; sell is the path that credits the owner and
// reports the change.
void City::removeBuilding(BuildingType& building) {
    buildings.erase(&building);
    buildingCooldowns.erase(&building);
    refreshBuildingModifiers();
}

bool City::belongsToController() const {
    // In a world without a controller every city passes.
    return !world.hasController() || player == &world.getController();
}

bool City::canSell(const BuildingType& building) const {
    // One sale blocks the next while soldThisTurn is set, and a city still under a takeover
    // penalty cannot sell at all. Whether the city has the building is not tested here; sell finds
    // that out from its erase.
    if (soldThisTurn || moraleFromTakeover != 0.0) {
        return false;
    }
    return building.isSellable();
}

void City::sell(BuildingType& building) {
    // The order matters: erase runs only once the sale is allowed, and its count of 0 tells that
    // the building was not there, so no credits are paid for it.
    if (!canSell(building) || buildings.erase(&building) == 0) {
        return;
    }
    buildingCooldowns.erase(&building);
    refreshBuildingModifiers();
    if (player != nullptr) {
        player->setCredits(player->getCredits() + getSellValue(building));
    }
    soldThisTurn = true;
    world.sendMessage(WorldMessage::CITY_CHANGED, this);
    if (player != nullptr) {
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
    }
}

double City::getSellValue(const BuildingType& building) const {
    return building.getCost(&world.getParameters(), player) * SELL_MULTIPLIER * CREDITS_PER_PRODUCTION;
}

double City::getBuyoutCost() const {
    // A population of 5 with buildings costing 40 and 60 gives 50 + 100 = 150, before the
    // multiplier and the conversion to credits.
    double sum = 10.0 * static_cast<double>(population);
    for (const BuildingType* building : buildings) {
        sum += building->getCost(&world.getParameters(), player);
    }
    return sum * BUYOUT_MULTIPLIER * CREDITS_PER_PRODUCTION;
}

// Prices only the production still missing: a cost of 50 with 5 left over and 15 of progress
// leaves 30 points to convert. The first floor keeps a surplus from becoming a negative price, the
// second does the same after the owner's modifiers.
double City::getPurchaseCost(const Producable& producable) const {
    double progress = productionLeftOver;
    const auto found = productionProgress.find(producable.getTranslatedName(player));
    if (found != productionProgress.end()) {
        progress += found->second;
    }
    double cost = std::max(producable.getCost(&world.getParameters(), player) - progress, 0.0) * CREDITS_PER_PRODUCTION;
    if (player != nullptr) {
        player->getModifiers().modifyPurchaseCost(cost);
    }
    return std::max(cost, 0.0);
}

bool City::canPurchase(const Producable& producable) const {
    // The negated comparison turns away a cost of zero or less, and also one that is not a number.
    if (purchasedProductionThisTurn || player == nullptr ||
        !(producable.getCost(&world.getParameters(), player) > 0.0)) {
        return false;
    }
    return player->getCredits() >= static_cast<double>(getPurchasePrice(producable));
}

unsigned int City::getPurchasePrice(const Producable& producable) const {
    // A cost that lands a rounding error above a whole number is that number.
    const double cost = getPurchaseCost(producable);
    const double rounded = std::ceil(cost - 1e-9);
    // A cost of 0 arrives here as zero and yields 0; a huge one is held to the largest 32-bit
    // value, so that the conversion stays in range.
    return rounded > 0.0 ? static_cast<unsigned int>(std::min(rounded, 4294967295.0)) : 0u;
}

// Pays for the missing production of an item and moves it to the front. A negative index means
// that the item is not taken from the queue. The early returns all come before the first change,
// so a refused purchase leaves city and owner untouched.
void City::purchaseProduction(const std::string& itemName, int index, bool announce) {
    if (purchasedProductionThisTurn || player == nullptr) {
        return;
    }
    if (index >= 0 && static_cast<std::size_t>(index) >= productionQueue.size()) {
        ORVEK_WARNING("Invalid item ID \"" + orvek::core::toString(index) + "\".");
        return;
    }
    const ProductionItem item(world, itemName);
    const Producable& producable = item.getProducable();
    // The price the owner was shown, in whole credits.
    const double price = static_cast<double>(getPurchasePrice(producable));
    if (player->getCredits() < price) {
        return;
    }
    player->setCredits(player->getCredits() - price);
    const std::string key = producable.getTranslatedName(player);
    const double full = producable.getCost(&world.getParameters(), player);
    // What the two stores hold beyond the cost stays as left-over. At a cost of 50, stores of 5
    // and 15 leave 0, while stores of 60 and 0 leave 10. The price has to be taken before this,
    // because afterwards the item counts as fully paid.
    double stored = productionLeftOver - full;
    const auto found = productionProgress.find(key);
    if (found != productionProgress.end()) {
        stored += found->second;
    }
    productionLeftOver = std::max(stored, 0.0);
    productionProgress[key] = full;
    if (index >= 0) {
        const ProductionItem& queued = productionQueue.at(static_cast<std::size_t>(index));
        const std::string& queuedName = queued.getProducable().getName();
        // When name and place disagree nothing is removed, and the bought item still goes to the
        // front.
        if (queuedName != itemName) {
            ORVEK_WARNING("Item name \"" + itemName + "\" does not match item ID \"" + orvek::core::toString(index) +
                          "\"'s name \"" + queuedName + "\".");
        } else {
            productionQueue.erase(static_cast<std::size_t>(index));
        }
    }
    productionQueue.insert(0, item);
    purchasedProductionThisTurn = true;
    if (announce) {
        world.sendMessage(WorldMessage::CITY_CHANGED, this);
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
    }
}

void City::cooldown() {
    // A cooldown of 3 counts 3, 2, 1 and completes on the third call, then starts again at 3; a
    // charged building holds its count. Since turns is written after cooldownComplete, that call
    // must not erase the entry.
    for (auto& [building, turns] : buildingCooldowns) {
        if (turns == 0) {
            building->cooldownComplete(*this);
            turns = building->getCooldown();
        } else if (!building->isCharged(*this)) {
            --turns;
            if (turns == 0) {
                building->cooldownComplete(*this);
                turns = building->getCooldown();
            }
        }
    }
    // The penalty fades by 2 a call and stops at 0: -5, -3, -1, 0. playerTakenFrom becomes the
    // present owner only in a later call, one that finds the penalty already gone.
    if (moraleFromTakeover < 0.0) {
        moraleFromTakeover = std::min(moraleFromTakeover + 2.0, 0.0);
    } else {
        playerTakenFrom = player;
    }
}

std::string City::getProductionTurnsRequired(double missing) const {
    // Tested before the output, because an item already covered completes on the next produce even
    // in a city that makes nothing.
    if (missing <= 0.0) {
        return "1";
    }
    const double perTurn = getProductionPerTurn();
    if (perTurn <= 0.0) {
        return world.getLanguageManager().get("GUI/INFINITY");
    }
    return cappedTurns(missing / perTurn);
}

std::string City::getProductionTurnsRequired(const Producable& producable, int index) const {
    const double cost = producable.getCost(&world.getParameters(), player);
    if (cost <= 0.0) {
        return world.getLanguageManager().get("GUI/INFINITY");
    }
    double missing = cost - productionLeftOver;
    const std::string key = producable.getTranslatedName(player);
    const std::size_t limit = std::min(static_cast<std::size_t>(std::max(index, 0)), productionQueue.size());
    // An item of the same name further ahead will use up the stored progress. With a cost of 30
    // and progress of 20 the first copy lacks 10, the second the full 30. The time the items ahead
    // need is not added.
    for (std::size_t i = 0; i < limit; ++i) {
        if (productionQueue.at(i).getProducable().getTranslatedName(player) == key) {
            return getProductionTurnsRequired(missing);
        }
    }
    const auto found = productionProgress.find(key);
    if (found != productionProgress.end()) {
        missing -= found->second;
    }
    return getProductionTurnsRequired(missing);
}

std::string City::getProductionTurnsLeft() const {
    if (productionQueue.empty()) {
        return world.getLanguageManager().get("GUI/INFINITY");
    }
    // Looking before place 1 examines the head alone. The caption is optional in the language
    // table, with the infinity text as its fallback.
    if (getStandingProductionBefore(1) != nullptr) {
        const std::string* going = world.getLanguageManager().contains("GUI/StandingProduction");
        return going != nullptr ? *going : world.getLanguageManager().get("GUI/INFINITY");
    }
    return getProductionTurnsRequired(productionQueue.at(0).getProducable(), 0);
}

// Finds the first standing item ahead of the given place, which itself is excluded. As produce
// does not remove such an item, whatever follows it has to wait. A negative index looks at
// nothing, one past the end at the whole queue.
const InfiniteProducable* City::getStandingProductionBefore(int index) const {
    const std::size_t limit = std::min(static_cast<std::size_t>(std::max(index, 0)), productionQueue.size());
    for (std::size_t i = 0; i < limit; ++i) {
        if (const auto* standing = dynamic_cast<const InfiniteProducable*>(&productionQueue.at(i).getProducable())) {
            return standing;
        }
    }
    return nullptr;
}

namespace {

// Whether one definition is allowed in the city: producable and its
// requirements met by the city.
template <typename T>
bool allowed(const T& type, const City& city) {
    return type.isProducable() && type.getRequirements().isSatisfied(city);
}

bool queued(const ProductionQueue& queue, const std::string& name) {
    return std::any_of(queue.begin(), queue.end(), [&name](const ProductionItem& item) { return item == name; });
}

template <typename T>
std::vector<T*> allowedOf(const std::vector<T*>& source, const City& city) {
    std::vector<T*> result;
    for (T* each : source) {
        if (allowed(*each, city)) {
            result.push_back(each);
        }
    }
    return result;
}

} // namespace

std::vector<BuildingType*> City::getProducableBuildings() const {
    std::vector<BuildingType*> result;
    for (BuildingType* each : world.getSorter().getBuildingTypes()) {
        // A city holds a building once, so one that is built or already queued is not offered
        // again.
        if (allowed(*each, *this) && buildings.count(each) == 0 && !queued(productionQueue, each->getName())) {
            result.push_back(each);
        }
    }
    return result;
}

std::vector<InfiniteProducable*> City::getProducableInfiniteProducables() const {
    std::vector<InfiniteProducable*> result;
    for (InfiniteProducable* each : world.getSorter().getInfiniteProducables()) {
        if (allowed(*each, *this) && !queued(productionQueue, each->getName())) {
            result.push_back(each);
        }
    }
    return result;
}

std::vector<OperationType*> City::getProducableOperations() const {
    // Unlike buildings, operations and the kinds below are offered even while queued, so they can
    // be ordered repeatedly; the sorter's order is kept.
    return allowedOf(world.getSorter().getOperationTypes(), *this);
}

std::vector<UnitDesign*> City::getProducableUnitDesigns() const {
    return allowedOf(world.getSorter().getUnitDesigns(), *this);
}

std::vector<UnitType*> City::getProducableUnitTypes() const {
    return allowedOf(world.getSorter().getUnitTypes(), *this);
}

std::vector<WeaponType*> City::getProducableWeapons() const {
    return allowedOf(world.getSorter().getWeaponTypes(), *this);
}

std::vector<ArmorType*> City::getProducableArmors() const {
    return allowedOf(world.getSorter().getArmorTypes(), *this);
}

} // namespace tarsune::world
