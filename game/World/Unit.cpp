/*
 * Runs one unit on the map: its design, owner and place, its health and experience, its pairing
 * with a carrier or freight, and the states that time its actions. The constructor sets design and
 * owner before it places the unit, and addToWorld then registers it and refreshes the owner's
 * sight. Once a turn, process applies the territory's damage, heals, refills movement and settles
 * the unit in a lasting state. The end of a unit is a chain of states, DIE to DISAPPEAR to REMOVE,
 * and the last of them takes it off its territory. Carrier and freight point at each other, so
 * code that ends one side must also clear the other's pointer.
 */
#include "game/World/Unit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "game/World/ArmorType.h"
#include "game/World/Attribute.h"
#include "game/World/City.h"
#include "game/World/DeviceType.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/Feature.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/RecordWriter.h"
#include "game/World/Territory.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

const double Unit::EXPERIENCE_PER_RANK = 2.0;
const double Unit::POWER_PER_RANK = 0.1;
const double Unit::FLANKING_MODIFIER = 0.25;
// Rank is experience divided by EXPERIENCE_PER_RANK, so this cap is reached at an experience of
// 18.0; more experience is kept but raises the rank no further.
const unsigned int Unit::RANK_MAX = 9;

namespace {

const std::array<std::pair<const char*, unsigned int>, 9>& stateNames() {
    // The numbers are written out because they are not consecutive (7 is absent), so an entry's
    // position in the table is not its id.
    static const std::array<std::pair<const char*, unsigned int>, 9> states = {{{"Idle", 1},
                                                                              {"Appear", 2},
                                                                              {"Endure", 3},
                                                                              {"Remove", 4},
                                                                              {"Die", 5},
                                                                              {"Disappear", 6},
                                                                              {"Move", 8},
                                                                              {"Work", 9},
                                                                              {"Fight", 10}}};
    return states;
}

const std::string FEATURE_SOURCE = "GUI/Feature";

} // namespace

unsigned int Unit::getStateIDFromName(const std::string& name) {
    for (const auto& state : stateNames()) {
        if (name == state.first) {
            return state.second;
        }
    }
    ORVEK_THROW("Unknown state \"" + name + "\".");
}

const std::string& Unit::getStateNameFromID(unsigned int id) {
    // Must keep the order of stateNames, since the index found there picks the name here. The
    // strings are static because the caller receives a reference that has to outlive the call.
    static const std::array<std::string, 9> names = {"Idle",      "Appear", "Endure", "Remove", "Die",
                                                     "Disappear", "Move",   "Work",   "Fight"};
    for (std::size_t i = 0; i < stateNames().size(); ++i) {
        if (stateNames()[i].second == id) {
            return names[i];
        }
    }
    ORVEK_THROW("Unknown state \"" + orvek::core::toString(id) + "\".");
}

// Sets a neutral start: full health, no owner, no territory, no links. The other constructor
// delegates here, so the object counts as constructed before that body runs; if the body throws,
// the destructor still runs and takes the unit off its territory.
Unit::Unit(World& world)
    : orvek::core::Entity(static_cast<unsigned int>(-1)),
      orvek::core::StateMachine(IDLE),
      automatized(false),
      battleState(NO_BATTLE),
      canHealFlag(true),
      conversionTurn(0),
      experience(0.0),
      experienceGained(0.0),
      freight(nullptr),
      health(1.0),
      healthDamageTaken(0.0),
      home(nullptr),
      movement(0.0),
      moveEfficiency(0.0),
      oldExperience(0.0),
      oldHealth(1.0),
      opponent(nullptr),
      opponentTerritory(nullptr),
      opponentWeaponExplosion(0),
      order(nullptr),
      orderDuration(0),
      overlayFloatingChanges(true),
      player(nullptr),
      previousTerritory(nullptr),
      spec(world),
      target(nullptr),
      territory(nullptr),
      transport(nullptr),
      world(world) {}

Unit::Unit(World& world, const UnitSpec& spec, Territory& territory, Player& player) : Unit(world) {
    // Design and owner come first, because the steps below read them: setBestArmorType does
    // nothing without an owner, and setTerritory triggers the arrival, which should meet a
    // finished unit.
    this->spec = spec;
    this->player = &player;
    previousTerritory = &territory;
    target = &territory;
    resetMovement();
    if (player.isNative()) {
        home = &territory;
    }
    setBestArmorType();
    setTerritory(&territory);
    // Written again because setTerritory stores the territory being left, which is null for a new
    // unit.
    previousTerritory = &territory;
    // The owner's sight as it stands; the unit adds its own view once the
    // unit table holds it (addToWorld). The natives' creatures, which the
    // world generator places by the hundred, see again in their owner's next
    // turn: a rebuild for each of them would walk every unit each time.
    if (!player.isNative()) {
        player.setSightedTerritories();
        player.setContacts();
    }
}

void Unit::addToWorld(Unit& unit) {
    // Registration precedes the message and the sight refresh, so both find the unit already in
    // the manager.
    unit.world.getUnitManager().add(&unit);
    unit.world.sendMessage(WorldMessage::UNIT_CREATED, &unit);
    // What the unit sees is its owner's at once: left to the owner's next
    // turn, a saved game would lack what it explores, and the load, which
    // builds every sight anew, would differ from the game it was saved from.
    if (unit.player != nullptr && !unit.player->isNative()) {
        unit.player->setSightedTerritories();
        unit.player->setContacts();
    }
}

Unit::~Unit() {
    if (territory != nullptr) {
        territory->removeUnit(*this);
    }
    // Clears the partner's pointer back to this unit, which would otherwise dangle.
    dropLinks();
}

std::string Unit::getName() const {
    return name.empty() ? getDefaultName() : name;
}

std::string Unit::getDefaultName() const {
    return spec.getDisplayName();
}

std::string Unit::getEventName() const {
    const UnitType* type = getType();
    // A name of its own, or a design whose text differs from its type's, is passed on as text.
    // Otherwise the result is the type's folder and name, the parts a language key is made of,
    // instead of a text in the current language.
    if (!name.empty() || type == nullptr || spec.getDisplayName() != type->getDisplayName()) {
        return getName();
    }
    return type->getDirectory() + type->getName();
}

unsigned int Unit::getPlayerID() const {
    return RecordWriter::idOf(player);
}

bool Unit::belongsToController() const {
    // In a world without a controller, every unit counts as the controller's.
    return !world.hasController() || player == &world.getController();
}

void Unit::setArmorType(const ArmorType& value) {
    spec.setArmorType(value);
    setBestArmorType();
}

void Unit::setBestArmorType() {
    // BEST stands in for a real armor and is resolved against what the owner has. Without an
    // owner, or when getBestArmor finds nothing, the design keeps the armor it has.
    if (player == nullptr || spec.getArmorType() == nullptr || spec.getArmorType()->getName() != ArmorType::BEST) {
        return;
    }
    if (const ArmorType* best = player->getBestArmor(spec)) {
        spec.setArmorType(*best);
    }
}

void Unit::setExperience(double value) {
    // The earlier value is kept so that getOldRank can be compared with getRank after the change.
    oldExperience = experience;
    experience = value;
}

void Unit::sufferExperienceGained() {
    oldExperience = experience;
    experience += experienceGained;
    // Cleared so that a second call does not add the same gain again.
    experienceGained = 0.0;
}

void Unit::setHealth(double value) {
    oldHealth = health;
    // Health is a fraction of full strength: 1.3 is stored as 1.0 and -0.2 as 0.0.
    health = std::clamp(value, 0.0, 1.0);
}

void Unit::setHealthDamageTaken(double value) {
    healthDamageTaken = std::min(value, 1.0);
}

unsigned int Unit::getRank() const {
    // The cast drops the fraction, so an experience of 5.0 gives 2.5 and thus rank 2, while 25.0
    // gives 12 and is cut to 9.
    return std::min(static_cast<unsigned int>(experience / EXPERIENCE_PER_RANK), RANK_MAX);
}

unsigned int Unit::getOldRank() const {
    return std::min(static_cast<unsigned int>(oldExperience / EXPERIENCE_PER_RANK), RANK_MAX);
}

void Unit::setRank(unsigned int rank) {
    // Sets the least experience that gives the rank, such as 6.0 for rank 3, and leaves
    // oldExperience alone.
    experience = rank * EXPERIENCE_PER_RANK;
}

std::string Unit::getOrderName() const {
    return order == nullptr ? std::string() : order->getName();
}

unsigned int Unit::getRemainingOrderDuration() const {
    // The comparison comes before the subtraction because both values are unsigned: a duration of
    // 5 with 3 turns done leaves 2, while 5 with 6 done would wrap to a huge number.
    if (order == nullptr || order->getDuration() <= orderDuration) {
        return 0;
    }
    return order->getDuration() - orderDuration;
}

void Unit::placeOn(Territory* value) {
    // Changes the territory without the consequences of an arrival: previousTerritory, the freight
    // and the opponent stay as they are. REMOVE uses it with null to take the unit off the map.
    if (value == territory) {
        return;
    }
    if (territory != nullptr) {
        territory->removeUnit(*this);
    }
    territory = value;
    if (territory != nullptr) {
        territory->addUnit(*this);
    }
}

void Unit::setTerritory(Territory* value) {
    // Staying put is no arrival: nothing is triggered again and the opponent is kept.
    if (value == territory) {
        return;
    }
    previousTerritory = territory;
    if (territory != nullptr) {
        territory->removeUnit(*this);
    }
    territory = value;
    // The freight travels along and goes through its own arrival before the carrier is added to
    // the territory.
    if (freight != nullptr) {
        freight->setTerritory(value);
    }
    if (territory != nullptr) {
        // Arrival: warnings, discoveries, ruins, capture and guards on a
        // server world, and the controlling city's refresh.
        territory->addUnit(*this, true, true);
    }
    // An opponent is tied to the place where it was met, so a move ends the pairing.
    opponent = nullptr;
    opponentTerritory = nullptr;
}

unsigned int Unit::getOpponentID() const {
    return RecordWriter::idOf(opponent);
}

unsigned int Unit::getOpponentTerritoryID() const {
    return RecordWriter::idOf(opponentTerritory);
}

void Unit::setOpponent(Unit* value) {
    opponent = value;
    // Records where the opponent stands now; the value does not follow if the opponent moves
    // later.
    opponentTerritory = value == nullptr ? nullptr : value->territory;
}

unsigned int Unit::getTransportID() const {
    return RecordWriter::idOf(transport);
}

unsigned int Unit::getFreightID() const {
    return RecordWriter::idOf(freight);
}

void Unit::setFreight(Unit* value) {
    // The old freight is released only if it still names this unit as its carrier, so one that has
    // since boarded another keeps its new link. Passing null just unloads and leaves name, health
    // and experience unchanged.
    if (freight != nullptr && freight->transport == this) {
        freight->transport = nullptr;
    }
    freight = value;
    if (freight != nullptr) {
        freight->transport = this;
        try {
            name = freight->getName() + " " + (getType() == nullptr ? std::string() : getType()->getDisplayName());
        } catch (const orvek::core::Exception& exception) {
            // A text missing from the language table leaves the name as it was.
            ORVEK_WARNING(exception.what());
        }
        // From here the pair shares the freight's condition; releaseLinks copies it back when the
        // carrier comes to its end.
        health = freight->health;
        experience = freight->experience;
    }
}

bool Unit::forget(const Unit& leaving) {
    // Clears this unit's own pointers to the leaving unit and tells the caller whether there was
    // one. The leaving unit itself is not touched.
    bool named = false;
    if (transport == &leaving) {
        transport = nullptr;
        named = true;
    }
    if (freight == &leaving) {
        freight = nullptr;
        named = true;
    }
    if (opponent == &leaving) {
        setOpponent(nullptr);
        named = true;
    }
    return named;
}

void Unit::dropLinks() {
    // Each partner's pointer is cleared only if it still leads here. Unlike releaseLinks, this
    // changes no state and sends no message, which suits its use in the destructor.
    if (transport != nullptr && transport->freight == this) {
        transport->freight = nullptr;
    }
    if (freight != nullptr && freight->transport == this) {
        freight->transport = nullptr;
    }
    transport = nullptr;
    freight = nullptr;
}

bool Unit::isTransport() const {
    return getType() != nullptr && getType()->getCategory() == UnitType::TRANSPORT;
}

// States.

bool Unit::hasPersistentState() const {
    // These two states get a duration of 0 in onStateEnter and may last across turns; process
    // turns the others it meets into IDLE.
    return hasState(IDLE) || hasState(WORK);
}

bool Unit::hasStallingState() const {
    switch (getState()) {
    case APPEAR:
    case DIE:
    case DISAPPEAR:
    case DISPLACE:
    case ENDURE:
    case FIGHT:
    case SUFFER:
    case DROP:
        return true;
    case MOVE:
        // Only the first quarter of a step holds the turn.
        return getNormalizedStateProgress() < 0.25f;
    default:
        return false;
    }
}

bool Unit::hasOverlayState() const {
    return !hasState(DISAPPEAR) && !hasState(DROP) && !hasState(DISPLACE);
}

void Unit::announce() {
    world.sendMessage(WorldMessage::UNIT_CHANGED, this);
}

void Unit::releaseLinks() {
    // The carried unit receives the pair's condition and is removed at once. Its transport pointer
    // must be null before REMOVE is entered, or the REMOVE branch of onStateEnter would pull this
    // carrier out with it and cut its ending short.
    if (freight != nullptr) {
        Unit* carried = freight;
        carried->health = health;
        carried->experience = experience;
        carried->transport = nullptr;
        freight = nullptr;
        carried->setState(REMOVE, true, false, false);
        carried->announce();
    }
    if (transport != nullptr) {
        // The pair leaves together: the carrier is disbanded with its sell
        // value, and this unit goes at once instead of playing its end.
        Unit* carrier = transport;
        // Must be cleared before disband: that enters DISAPPEAR, which calls releaseLinks on the
        // carrier, and a freight still set there would lead back to this unit.
        carrier->freight = nullptr;
        carrier->disband(true);
        health = carrier->health;
        experience = carrier->experience;
        transport = nullptr;
        setState(REMOVE, true, false, false);
        announce();
    }
}

void Unit::onStateEnter() {
    switch (getState()) {
    case IDLE:
    case WORK:
        setStateDuration(0);
        // Deaths are found here: a unit that settles into IDLE or WORK with too little power left
        // goes on to DIE. It is announced before and after, so both states are reported.
        if (isDestroyed()) {
            announce();
            setState(DIE, true, false, false);
            announce();
        }
        return;
    case DISPLACE:
        setStateDuration(250);
        return;
    case DROP:
    case FIGHT:
    case ENDURE:
    case SUFFER:
        setStateDuration(2000);
        return;
    case MOVE:
        setStateDuration(1250);
        return;
    case REMOVE:
        // A carried unit that is removed takes its carrier along. Both pointers are cut first, so
        // the carrier's own REMOVE does not come back here.
        if (transport != nullptr) {
            Unit* carrier = transport;
            carrier->freight = nullptr;
            transport = nullptr;
            health = carrier->health;
            experience = carrier->experience;
            carrier->setState(REMOVE, true, false, false);
            carrier->announce();
        }
        placeOn(nullptr);
        return;
    case DIE:
        setStateDuration(2000);
        // Partners are settled when the ending starts, not when it is over, so the DISAPPEAR that
        // follows DIE finds no links left.
        releaseLinks();
        return;
    case DISAPPEAR:
        setStateDuration(1000);
        releaseLinks();
        return;
    case APPEAR:
        setStateDuration(500);
        return;
    default:
        setStateDuration(1000);
        return;
    }
}

void Unit::onStateExit() {
    switch (getState()) {
    case APPEAR:
    case SUFFER:
    case REMOVE:
    case DISPLACE:
    case MOVE:
    case DROP:
        setState(IDLE, true, false, false);
        break;
    case DIE:
        // Dying takes two timed steps, 2000 for DIE and 1000 for DISAPPEAR, before REMOVE clears
        // the territory.
        setState(DISAPPEAR, true, false, false);
        break;
    case DISAPPEAR:
        setState(REMOVE, true, false, false);
        break;
    case FIGHT:
    case ENDURE:
        // The outcome of a fight is held back while the state plays and takes effect as it ends,
        // for the attacking and the enduring side alike.
        sufferExperienceGained();
        sufferDamageTaken();
        break;
    default:
        break;
    }
    announce();
}

// Cost, upkeep, power and sight.

double Unit::getCost() const {
    return spec.getCost(&world.getParameters(), player);
}

double Unit::getBuyoutCost() const {
    return 2.0 * getCost();
}

double Unit::getUpkeep() const {
    return spec.getUpkeep(player);
}

double Unit::getPower() const {
    return getIdlePower(nullptr, nullptr);
}

bool Unit::isDestroyed() const {
    if (freight == nullptr) {
        return isDestroyed(getPower());
    }
    // A loaded transport stands for its freight at the pair's health.
    return isDestroyed(freight->getMaxPower() * health);
}

unsigned int Unit::getSight() const {
    // The modifiers work one after another on the same value: first the territory's, then those of
    // the buildings of a city standing there.
    double sight = spec.getSight(player);
    if (territory != nullptr) {
        territory->getModifiers().modifySight(sight, spec);
        if (territory->getCity() != nullptr) {
            territory->getCity()->getBuildingModifiers().modifySight(sight, spec);
        }
    }
    // The fraction is dropped, so 2.9 becomes 2. The test for a positive value is needed because
    // converting a negative double to unsigned is undefined.
    return sight > 0.0 ? static_cast<unsigned int>(sight) : 0u;
}

// Attributes and relations.

bool Unit::canMove() const {
    return movement > 0.0 && !isDestroyed();
}

bool Unit::isIdle() const {
    // A unit with an order or under automation is not waiting for its player, even if it can still
    // move.
    return canMove() && order == nullptr && !automatized;
}

bool Unit::isSelectable() const {
    // Freight is reached through its carrier, so a unit with a transport cannot be selected
    // itself.
    return !isDestroyed() && transport == nullptr && !hasState(DISAPPEAR) && !hasState(REMOVE);
}

bool Unit::operator<(const Unit& other) const {
    // Design first, then name. Two units with the same design and name are equivalent, so an
    // ordered set using this order would keep only one of them.
    if (spec != other.spec) {
        return spec < other.spec;
    }
    return getName() < other.getName();
}

namespace {

// The key first; equal keys fall back to the units' own order.
template <typename Key>
bool lessByKey(const Unit* first, const Unit* second, Key key) {
    const auto a = key(*first);
    const auto b = key(*second);
    if (a != b) {
        return a < b;
    }
    return *first < *second;
}

// Part types compare by their own order, equal when they are the same part.
template <typename Part>
bool lessByPart(const Unit* first, const Unit* second, const Part* (Unit::*part)() const) {
    const Part* a = (first->*part)();
    const Part* b = (second->*part)();
    // The pointers are compared first, which spares the comparison of the parts when both units
    // share the same one.
    if (a != b && a != nullptr && b != nullptr && !(*a == *b)) {
        return *a < *b;
    }
    return *first < *second;
}

} // namespace

bool Unit::LessByDesign::operator()(const Unit* first, const Unit* second) const {
    return *first < *second;
}

bool Unit::LessByClass::operator()(const Unit* first, const Unit* second) const {
    return lessByPart(first, second, &Unit::getType);
}

bool Unit::LessByWeapon::operator()(const Unit* first, const Unit* second) const {
    return lessByPart(first, second, &Unit::getWeaponType);
}

bool Unit::LessByDevice::operator()(const Unit* first, const Unit* second) const {
    return lessByPart(first, second, &Unit::getDeviceType);
}

bool Unit::LessByHealth::operator()(const Unit* first, const Unit* second) const {
    // Ascending, so the most damaged unit comes first; units at the same health are grouped by
    // design and name.
    return lessByKey(first, second, [](const Unit& unit) { return unit.getHealth(); });
}

bool Unit::LessByMovement::operator()(const Unit* first, const Unit* second) const {
    return lessByKey(first, second, [](const Unit& unit) { return unit.getMovement(); });
}

bool Unit::LessByUpkeep::operator()(const Unit* first, const Unit* second) const {
    return lessByKey(first, second, [](const Unit& unit) { return unit.getUpkeep(); });
}

bool Unit::LessByPower::operator()(const Unit* first, const Unit* second) const {
    // The power is worked out anew for both units in each comparison, so it must not change while
    // a list is being sorted.
    return lessByKey(first, second, [](const Unit& unit) { return unit.getPower(); });
}

bool Unit::LessBySight::operator()(const Unit* first, const Unit* second) const {
    return lessByKey(first, second, [](const Unit& unit) { return unit.getSight(); });
}

bool Unit::LessByOrder::operator()(const Unit* first, const Unit* second) const {
    // Units without an order have an empty order name and therefore come first.
    return lessByKey(first, second, [](const Unit& unit) { return unit.getOrderName(); });
}

bool Unit::hasAttribute(const std::string& attribute) const {
    // What the owner's advancements and faction grant reaches every unit.
    if (player != nullptr && player->hasAttribute(attribute)) {
        return true;
    }
    return getType() != nullptr && spec.hasAttribute(attribute);
}

double Unit::getExperienceGain() const {
    return spec.getExperienceGain(player);
}
// Movement and transport.

unsigned int Unit::getMovementMax() const {
    const double value = spec.getMovement(player);
    // Whole points only: 3.8 becomes 3, and a negative value becomes 0. The result is also what
    // process compares movement with.
    return value > 0.0 ? static_cast<unsigned int>(value) : 0u;
}

bool Unit::hasEnemy(const Player& other) const {
    // The other player's diplomacy decides, not the owner's. A unit without an owner, or one of
    // the other player's own, is never an enemy.
    return player != nullptr && player != &other && other.getDiplomacy().hasEnemy(*player);
}

bool Unit::isAlly(const Player& other) const {
    return player != nullptr && player != &other && other.getDiplomacy().hasAlly(*player);
}

// The turn, disbanding, selling and refitting.

void Unit::process() {
    // Units that are appearing or on their way out are left alone, so the reset to IDLE further
    // down cannot interrupt their ending.
    if (isDestroyed() || hasState(APPEAR) || hasState(DIE) || hasState(DISAPPEAR) || hasState(REMOVE)) {
        return;
    }
    if (territory != nullptr) {
        double damage = 0.0;
        territory->getModifiers().modifyDamage(damage, *this);
        // Damage comes before healing, so a unit destroyed by its territory gets no chance to
        // recover.
        sufferBasePowerDamage(damage, FEATURE_SOURCE, std::string(), nullptr, false);
        if (isDestroyed()) {
            return;
        }
    }
    // Has to run before resetMovement: only untouched movement shows that the unit rested, and
    // after the refill that trace is gone. ALWAYS_HEAL overrides both the movement test and
    // canHealFlag.
    if ((movement == static_cast<double>(getMovementMax()) && canHealFlag) || hasAttribute(Attribute::ALWAYS_HEAL)) {
        heal(true);
    }
    resetMovement();
    canHealFlag = true;
    setOpponent(nullptr);
    // Skipping lasts for one turn; without its order the unit can count as idle again.
    if (getOrderName() == Order::SKIP) {
        setOrder(nullptr, true);
    }
    if (!hasPersistentState()) {
        setState(IDLE, true, false, false);
    }
}

bool Unit::disband(bool credit) {
    if (credit && player != nullptr) {
        // The value is read before DISAPPEAR is entered, because releaseLinks may overwrite the
        // health it depends on. Where getSellValue gives 0.0 the unit still disbands, just without
        // credit.
        const double value = getSellValue(false);
        if (value > 0.0) {
            player->setCredits(player->getCredits() + value);
            world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
        }
    }
    setState(DISAPPEAR, true, false, false);
    announce();
    return true;
}

double Unit::getSellValue(bool force) const {
    // Unless forced, a sale needs a territory controlled by the owner or by a player whose
    // diplomacy lists the owner as an ally; anywhere else the value is 0.0.
    if (!force) {
        const Player* controlling = territory == nullptr ? nullptr : territory->getControllingPlayer();
        if (controlling == nullptr || player == nullptr ||
            (controlling != player && !controlling->getDiplomacy().hasAlly(*player))) {
            return 0.0;
        }
    }
    // The price falls with health, so a unit at 0.5 brings half of what it would bring undamaged.
    return getCost() * City::SELL_MULTIPLIER * City::CREDITS_PER_PRODUCTION * health;
}

double Unit::getRefitCost(const std::vector<Unit*>& units, const UnitSpec& design) {
    double cost = 0.0;
    for (const Unit* unit : units) {
        // Null entries and units without an owner add nothing, and an empty list costs 0.0. Each
        // unit is priced for its own owner.
        if (unit != nullptr && unit->player != nullptr) {
            cost += unit->spec.getRefitCost(design, *unit->player);
        }
    }
    return cost;
}

} // namespace tarsune::world
