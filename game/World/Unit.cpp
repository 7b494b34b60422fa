#include "game/World/Unit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/ArmorType.h"
#include "game/World/Attribute.h"
#include "game/World/City.h"
#include "game/World/Diplomacy.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Feature.h"
#include "engine/Core/Formatter.h"
#include "game/World/Formatter.h"
#include "game/World/Operation.h"
#include "game/World/OperationType.h"
#include "game/World/Order.h"
#include "game/World/Reward.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/RewardType.h"
#include "game/World/UnitSpecManager.h"
#include "engine/Core/Rand.h"
#include "game/World/Combat.h"
#include "game/World/CityManager.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/RecordWriter.h"
#include "game/World/Rounding.h"
#include "game/World/Territory.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

const double Unit::EXPERIENCE_PER_RANK = 2.0;
const double Unit::POWER_PER_RANK = 0.1;
const double Unit::FLANKING_MODIFIER = 0.25;
const unsigned int Unit::RANK_MAX = 9;

namespace {

const std::array<std::pair<const char*, unsigned int>, 9>& stateNames() {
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

// The battle states that the power queries running on this thread assume,
// innermost last. The units themselves are only read, so other threads may
// query the same units meanwhile.
struct AssumedBattleState {
    const Unit* unit;
    unsigned int state;
};

thread_local std::vector<AssumedBattleState> assumedBattleStates;

class AssumedBattleStates {
public:
    AssumedBattleStates(const Unit& unit, unsigned int state, const Unit* opponent, unsigned int opponentState)
        : size(assumedBattleStates.size()) {
        assumedBattleStates.push_back({&unit, state});
        if (opponent != nullptr) {
            assumedBattleStates.push_back({opponent, opponentState});
        }
    }
    ~AssumedBattleStates() { assumedBattleStates.resize(size); }
    AssumedBattleStates(const AssumedBattleStates&) = delete;
    AssumedBattleStates& operator=(const AssumedBattleStates&) = delete;

private:
    std::size_t size;
};


// Feature types a founded city clears, and the vegetation a pollution
// reward destroys.
constexpr unsigned int FEATURE_VEGETATION = 3;

const std::string UNIT_NATIVE_ATTRIBUTE = "Native";
const std::string FEATURE_SOURCE = "GUI/Feature";
// What springs on a unit exploring a ruin or the remains of a hive.
const std::string TRAP_SOURCE = "GUI/Trap";

std::string number(double value) {
    return orvek::core::Formatter::formatDecimal(value, 1, false);
}

std::string flag(bool value) {
    return orvek::core::toString(value ? 1 : 0);
}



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
    static const std::array<std::string, 9> names = {"Idle",      "Appear", "Endure", "Remove", "Die",
                                                     "Disappear", "Move",   "Work",   "Fight"};
    for (std::size_t i = 0; i < stateNames().size(); ++i) {
        if (stateNames()[i].second == id) {
            return names[i];
        }
    }
    ORVEK_THROW("Unknown state \"" + orvek::core::toString(id) + "\".");
}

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
    if (transport != nullptr && transport->freight == this) {
        transport->freight = nullptr;
    }
    if (freight != nullptr && freight->transport == this) {
        freight->transport = nullptr;
    }
}

std::string Unit::getName() const {
    return name.empty() ? getDefaultName() : name;
}

std::string Unit::getDefaultName() const {
    return spec.getDisplayName();
}

std::string Unit::getEventName() const {
    const UnitType* type = getType();
    if (!name.empty() || type == nullptr || spec.getDisplayName() != type->getDisplayName()) {
        return getName();
    }
    return type->getDirectory() + type->getName();
}

unsigned int Unit::getPlayerID() const {
    return RecordWriter::idOf(player);
}

bool Unit::belongsToController() const {
    return !world.hasController() || player == &world.getController();
}

void Unit::setArmorType(const ArmorType& value) {
    spec.setArmorType(value);
    setBestArmorType();
}

void Unit::setBestArmorType() {
    if (player == nullptr || spec.getArmorType() == nullptr || spec.getArmorType()->getName() != ArmorType::BEST) {
        return;
    }
    if (const ArmorType* best = player->getBestArmor(spec)) {
        spec.setArmorType(*best);
    }
}

void Unit::setExperience(double value) {
    oldExperience = experience;
    experience = value;
}

void Unit::sufferExperienceGained() {
    oldExperience = experience;
    experience += experienceGained;
    experienceGained = 0.0;
}

void Unit::setHealth(double value) {
    oldHealth = health;
    health = std::clamp(value, 0.0, 1.0);
}

void Unit::setHealthDamageTaken(double value) {
    healthDamageTaken = std::min(value, 1.0);
}

unsigned int Unit::getRank() const {
    return std::min(static_cast<unsigned int>(experience / EXPERIENCE_PER_RANK), RANK_MAX);
}

unsigned int Unit::getOldRank() const {
    return std::min(static_cast<unsigned int>(oldExperience / EXPERIENCE_PER_RANK), RANK_MAX);
}

void Unit::setRank(unsigned int rank) {
    experience = rank * EXPERIENCE_PER_RANK;
}

std::string Unit::getOrderName() const {
    return order == nullptr ? std::string() : order->getName();
}

unsigned int Unit::getRemainingOrderDuration() const {
    if (order == nullptr || order->getDuration() <= orderDuration) {
        return 0;
    }
    return order->getDuration() - orderDuration;
}

void Unit::placeOn(Territory* value) {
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
    if (value == territory) {
        return;
    }
    previousTerritory = territory;
    if (territory != nullptr) {
        territory->removeUnit(*this);
    }
    territory = value;
    if (freight != nullptr) {
        freight->setTerritory(value);
    }
    if (territory != nullptr) {
        // Arrival: warnings, discoveries, ruins, capture and guards on a
        // server world, and the controlling city's refresh.
        territory->addUnit(*this, true, true);
    }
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
    opponentTerritory = value == nullptr ? nullptr : value->territory;
}

unsigned int Unit::getTransportID() const {
    return RecordWriter::idOf(transport);
}

unsigned int Unit::getFreightID() const {
    return RecordWriter::idOf(freight);
}

void Unit::setFreight(Unit* value) {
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
        health = freight->health;
        experience = freight->experience;
    }
}

bool Unit::isTransport() const {
    return getType() != nullptr && getType()->getCategory() == UnitType::TRANSPORT;
}

// States.

bool Unit::hasPersistentState() const {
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
        setState(DISAPPEAR, true, false, false);
        break;
    case DISAPPEAR:
        setState(REMOVE, true, false, false);
        break;
    case FIGHT:
    case ENDURE:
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
    double sight = spec.getSight(player);
    if (territory != nullptr) {
        territory->getModifiers().modifySight(sight, spec);
        if (territory->getCity() != nullptr) {
            territory->getCity()->getBuildingModifiers().modifySight(sight, spec);
        }
    }
    return sight > 0.0 ? static_cast<unsigned int>(sight) : 0u;
}

// Power and combat.

// The property texts of a battle, written with its battle states assumed.
std::string Unit::getAttackingProperties(const Unit* defender) const {
    const AssumedBattleStates assumed(*this, ATTACKING, defender, DEFENDING);
    return getProperties(defender);
}

std::string Unit::getDefendingProperties(const Unit* attacker) const {
    const AssumedBattleStates assumed(*this, DEFENDING, attacker, ATTACKING);
    return getProperties(attacker);
}

unsigned int Unit::getBattleState() const {
    for (auto assumed = assumedBattleStates.rbegin(); assumed != assumedBattleStates.rend(); ++assumed) {
        if (assumed->unit == this) {
            return assumed->state;
        }
    }
    return battleState;
}

namespace {

// The modifier sources a unit's power passes through, in their order.
class ModifierSources {
public:
    void push_back(const Modifiers* source) { items[size++] = source; }
    const Modifiers* const* begin() const { return items.data(); }
    const Modifiers* const* end() const { return items.data() + size; }

private:
    std::array<const Modifiers*, 7> items{};
    std::size_t size = 0;
};

} // namespace

double Unit::getFullPower(const Unit* opponent, const Operation* operation) const {
    const UnitType* unitType = getType();
    if (unitType == nullptr) {
        return 0.0;
    }
    const bool armorCounts = !(getBattleState() == ATTACKING && hasAttribute(Attribute::NO_ENEMY_RETALIATION));
    const bool weaponCounts = opponent != nullptr ? !(getBattleState() == DEFENDING &&
                                                      opponent->hasAttribute(Attribute::NO_ENEMY_RETALIATION))
                                                  : operation == nullptr;
    const Modifiers* cityModifiers = nullptr;
    if (territory != nullptr && territory->getCity() != nullptr) {
        cityModifiers = &territory->getCity()->getBuildingModifiers();
    }

    // The sources in their order; the territory and the buildings of a city
    // on it only face an opponent unit.
    // At most seven of them: kept on the stack, as this runs for every look
    // at a unit's power.
    ModifierSources sources;
    sources.push_back(&unitType->getModifiers());
    if (armorCounts && getArmorType() != nullptr) {
        sources.push_back(&getArmorType()->getModifiers());
    }
    if (weaponCounts && getWeaponType() != nullptr) {
        sources.push_back(&getWeaponType()->getModifiers());
    }
    if (spec.getDeviceType() != nullptr) {
        sources.push_back(&spec.getDeviceType()->getModifiers());
    }
    if (player != nullptr) {
        sources.push_back(&player->getModifiers());
    }
    if (opponent != nullptr && territory != nullptr) {
        sources.push_back(&territory->getModifiers());
        if (cityModifiers != nullptr) {
            sources.push_back(cityModifiers);
        }
    }

    double power = unitType->getPower(nullptr);
    double factor = 1.0;
    for (const Modifiers* source : sources) {
        source->modifyBasePowerMultiplier(factor, *this, opponent);
    }
    power *= factor;
    for (const Modifiers* source : sources) {
        source->modifyBasePower(power, *this, opponent);
    }

    if (operation != nullptr) {
        // Against an operation the weapon never takes part, and the
        // territory and the buildings always do.
        ModifierSources against;
        against.push_back(&unitType->getModifiers());
        if (armorCounts && getArmorType() != nullptr) {
            against.push_back(&getArmorType()->getModifiers());
        }
        if (spec.getDeviceType() != nullptr) {
            against.push_back(&spec.getDeviceType()->getModifiers());
        }
        if (player != nullptr) {
            against.push_back(&player->getModifiers());
        }
        if (territory != nullptr) {
            against.push_back(&territory->getModifiers());
            if (cityModifiers != nullptr) {
                against.push_back(cityModifiers);
            }
        }
        factor = 1.0;
        for (const Modifiers* source : against) {
            source->modifyPowerMultiplier(factor, *operation);
        }
        factor += getRankPowerModifier();
        power *= factor;
        for (const Modifiers* source : against) {
            source->modifyPower(power, *operation);
        }
        return power;
    }

    factor = 1.0;
    for (const Modifiers* source : sources) {
        source->modifyPowerMultiplier(factor, *this, opponent);
    }
    factor += getRankPowerModifier() + getFlankingPowerModifier(opponent);
    power *= factor;
    for (const Modifiers* source : sources) {
        source->modifyPower(power, *this, opponent);
    }
    return power;
}

double Unit::getPower(const Unit* opponent, const Operation* operation) const {
    return getFullPower(opponent, operation) * health;
}

double Unit::getPower(unsigned int ownState, const Unit* opponent, unsigned int opponentState,
                      const Operation* operation) const {
    const AssumedBattleStates assumed(*this, ownState, opponent, opponentState);
    return getPower(opponent, operation);
}

double Unit::getIdlePower(const Unit* opponent, const Operation* operation) const {
    return getPower(NO_BATTLE, opponent, NO_BATTLE, operation);
}

double Unit::getAttackingPower(const Unit* defender) const {
    return getPower(ATTACKING, defender, DEFENDING, nullptr);
}

double Unit::getDefendingPower(const Unit* attacker, const Operation* operation) const {
    return getPower(DEFENDING, attacker, ATTACKING, operation);
}

double Unit::getMaxPower() const {
    // The power before the health factor, so that a unit of health 0 has
    // the power it would have at full health.
    const AssumedBattleStates assumed(*this, NO_BATTLE, nullptr, NO_BATTLE);
    return getFullPower(nullptr, nullptr);
}

double Unit::getOldPower() const {
    return getMaxPower() * oldHealth;
}

double Unit::getRankPowerModifier() const {
    if (freight != nullptr) {
        return 0.0;
    }
    return getRank() * POWER_PER_RANK;
}

double Unit::getFlankingPowerModifier(const Unit* opponent) const {
    if (opponent == nullptr || opponent->territory == nullptr || territory == nullptr ||
        opponent->player == nullptr) {
        return 0.0;
    }
    std::vector<const Territory*> flanks;
    for (const Territory* neighbor : opponent->territory->getNeighbors()) {
        if (neighbor != territory && neighbor->hasEnemyUnits(*opponent->player) &&
            world.getTileDistance(*neighbor, *territory) == 2) {
            flanks.push_back(neighbor);
        }
    }
    for (std::size_t i = 0; i < flanks.size(); ++i) {
        for (std::size_t j = i + 1; j < flanks.size(); ++j) {
            if (world.getTileDistance(*flanks[i], *flanks[j]) == 2) {
                return 2.0 * FLANKING_MODIFIER;
            }
        }
    }
    return flanks.empty() ? 0.0 : FLANKING_MODIFIER;
}

double Unit::getBasePower() const {
    return spec.getBasePower(player, true, true) * health;
}

double Unit::getAttackingBasePower() const {
    return spec.getBasePower(player, !hasAttribute(Attribute::NO_ENEMY_RETALIATION), true) * health;
}

double Unit::getDefendingBasePower(const Unit* attacker, const Operation* operation) const {
    bool weapon = operation == nullptr;
    if (attacker != nullptr) {
        weapon = !(getBattleState() == DEFENDING && attacker->hasAttribute(Attribute::NO_ENEMY_RETALIATION));
    }
    return spec.getBasePower(player, true, weapon) * health;
}

bool Unit::canAttack() const {
    static const std::string NONE = "None";
    if (getWeaponType() != nullptr && getWeaponType()->getName() != NONE) {
        return true;
    }
    return freight != nullptr && freight->getWeaponType() != nullptr && freight->getWeaponType()->getName() != NONE;
}

bool Unit::canAttackFromTerritoryToTarget(const Territory& from, const Territory& to) const {
    const Unit& attacker = freight != nullptr ? *freight : *this;
    if (!attacker.canAttack() || attacker.getType() == nullptr || attacker.getWeaponType() == nullptr) {
        return false;
    }
    const unsigned int field = attacker.getType()->getField();
    if ((field == UnitType::LAND && !from.isLand()) || (field == UnitType::WATER && !from.isWater())) {
        return false;
    }
    const unsigned int distance = world.getTileDistance(from, to);
    return distance >= attacker.getWeaponType()->getRangeMin() && distance <= attacker.getWeaponType()->getRangeMax();
}

bool Unit::isInAttackRange(const Territory& other) const {
    return territory != nullptr && getWeaponType() != nullptr &&
           getWeaponType()->canAttackAtRange(world.getTileDistance(*territory, other));
}

// Attributes and relations.

bool Unit::canMove() const {
    return movement > 0.0 && !isDestroyed();
}

bool Unit::isIdle() const {
    return canMove() && order == nullptr && !automatized;
}

bool Unit::isSelectable() const {
    return !isDestroyed() && transport == nullptr && !hasState(DISAPPEAR) && !hasState(REMOVE);
}

bool Unit::operator<(const Unit& other) const {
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
    return lessByKey(first, second, [](const Unit& unit) { return unit.getHealth(); });
}

bool Unit::LessByMovement::operator()(const Unit* first, const Unit* second) const {
    return lessByKey(first, second, [](const Unit& unit) { return unit.getMovement(); });
}

bool Unit::LessByUpkeep::operator()(const Unit* first, const Unit* second) const {
    return lessByKey(first, second, [](const Unit& unit) { return unit.getUpkeep(); });
}

bool Unit::LessByPower::operator()(const Unit* first, const Unit* second) const {
    return lessByKey(first, second, [](const Unit& unit) { return unit.getPower(); });
}

bool Unit::LessBySight::operator()(const Unit* first, const Unit* second) const {
    return lessByKey(first, second, [](const Unit& unit) { return unit.getSight(); });
}

bool Unit::LessByOrder::operator()(const Unit* first, const Unit* second) const {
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
    return value > 0.0 ? static_cast<unsigned int>(value) : 0u;
}

bool Unit::hasEnemy(const Player& other) const {
    return player != nullptr && player != &other && other.getDiplomacy().hasEnemy(*player);
}

bool Unit::isAlly(const Player& other) const {
    return player != nullptr && player != &other && other.getDiplomacy().hasAlly(*player);
}

// Damage, healing and rewards.

std::string Unit::getTitle() const {
    return (getType() == nullptr ? std::string() : getType()->getIconTag(16)) + " " + getEventName();
}

std::string Unit::getClosestCityName() const {
    if (territory == nullptr) {
        return std::string();
    }
    std::vector<City*> cities;
    for (City* city : world.getCityManager().getItems()) {
        if (city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
            cities.push_back(city);
        }
    }
    const City* closest = territory->getClosestCityByTileDistance(cities);
    return closest == nullptr ? std::string() : closest->getName();
}

void Unit::raiseEvent(unsigned int type, const std::vector<std::string>& texts) {
    if (player == nullptr) {
        return;
    }
    orvek::core::Packet data;
    data.encode(static_cast<unsigned int>(getID()), 2);
    data.encode(static_cast<unsigned int>(territory == nullptr ? -1 : territory->getID()), 4);
    world.getEventManager().raise(type, static_cast<int>(player->getID()), texts, &data);
}

void Unit::sufferHealthDamage(double damage, const std::string& source, const std::string& /*second*/,
                              const Player* damager, bool suffer) {
    if (transport != nullptr || !(damage > 0.0)) {
        return;
    }
    const double maxPower = getMaxPower();
    setHealth(getPower() <= 0.0 ? 0.0 : health - damage);
    canHealFlag = false;
    if (player != nullptr && player->isNative() && damager != nullptr) {
        player->getDiplomacy().provokeBy(*damager, 1.0);
        if (!hasAttribute(Attribute::NO_ATTACKER)) {
            home = nullptr;
        }
    }
    const bool destroyed = isDestroyed();
    if (!source.empty()) {
        const unsigned int type = damager == player ? (destroyed ? Event::OtherKilledUnit : Event::OtherDamagedUnit)
                                                    : (destroyed ? Event::UnitKilledByOther
                                                                 : Event::UnitDamagedByOther);
        raiseEvent(type, {getTitle(), source, number(maxPower * damage), number(getPower()), flag(destroyed),
                          getClosestCityName()});
    }
    if (destroyed) {
        setState(DIE, true, false, false);
    } else if (suffer) {
        setState(SUFFER, true, false, false);
    }
}

void Unit::sufferBasePowerDamage(double power, const std::string& source, const std::string& second,
                                 const Player* damager, bool suffer) {
    sufferHealthDamage(Combat::getDamage(health, getPower(), power, true), source, second, damager, suffer);
}

void Unit::sufferOperationPowerDamage(double power, const Operation& operation) {
    const OperationType& type = operation.getType();
    const std::string source = OperationType::DIRECTORY + type.getName();
    const std::string second = type.getIconTag(16);
    const double damage = Combat::getDamage(health, getIdlePower(nullptr, &operation), power, true);
    sufferHealthDamage(damage, source, second, operation.getPlayer(), false);
}

void Unit::sufferDamageTaken() {
    const double damage = healthDamageTaken;
    const double maxPower = getMaxPower();
    setHealth(health - damage);
    canHealFlag = false;
    healthDamageTaken = 0.0;
    if (order != nullptr && order->getName() == Order::GUARD) {
        setOrder(nullptr, true);
    }
    if (opponent != nullptr) {
        const bool destroyed = isDestroyed();
        const bool opponentBeaten = isDestroyed(opponentPowerLeft);
        const unsigned int type =
            getBattleState() == ATTACKING ? (opponentBeaten ? Event::UnitKilledUnit : Event::UnitAttackedUnit)
                                          : (destroyed ? Event::UnitKilledByUnit : Event::UnitAttackedByUnit);
        raiseEvent(type, {getTitle(), opponent->getEventName(), number(maxPower * damage),
                          number(opponent->getMaxPower() * damageDealt), number(getPower()),
                          number(opponentPowerLeft), flag(destroyed), flag(opponentBeaten), getClosestCityName()});
    }
    if (!isDestroyed()) {
        setState(SUFFER, true, false, false);
        return;
    }
    if (hasAttribute(UNIT_NATIVE_ATTRIBUTE) && opponent != nullptr && opponent->hasAttribute(Attribute::CONVERT_NATIVE) &&
        opponent->player != nullptr && opponent->player->getConversionsAvailable() > 0) {
        // The native joins the side that beat it.
        setHealth(0.1);
        player = opponent->player;
        if (conversionTurn == 0) {
            conversionTurn = world.getParameters().getTurn();
        }
        movement = 0.0;
        lastPath.clear();
        lastPath.push_back(territory);
        Territory* destination = territory;
        if (opponent->territory != nullptr && canEnterTerritory(*opponent->territory)) {
            destination = opponent->territory;
        } else if (territory != nullptr) {
            for (Territory* neighbor : territory->getNeighbors()) {
                if (neighbor->isLand() && !neighbor->hasEnemy(*player)) {
                    destination = neighbor;
                    break;
                }
            }
        }
        lastPath.push_back(destination);
        setTerritory(destination);
        setOrder(nullptr, true);
        setState(MOVE, true, false, false);
        return;
    }
    setState(DIE, true, false, false);
}

bool Unit::kill() {
    setHealth(0.0);
    setState(DIE, true, false, false);
    announce();
    return true;
}

void Unit::heal(bool area) {
    if (area && hasAttribute(Attribute::HEAL_AREA) && territory != nullptr) {
        const std::vector<Unit*> stack = territory->getUnits();
        for (Unit* other : stack) {
            if (other != this) {
                other->heal(false);
            }
        }
    }
    health = std::clamp(health + getHealingRate(), 0.0, 1.0);
}

double Unit::getHealingRate() const {
    double rate = spec.getHealingRate(player);
    if (territory != nullptr) {
        territory->getModifiers().modifyHealingRate(rate, spec);
        if (territory->getCity() != nullptr) {
            territory->getCity()->getBuildingModifiers().modifyHealingRate(rate, spec);
        }
    }
    return rate;
}

bool Unit::canHealInTerritory(const Territory& place) const {
    return (player != nullptr && player->isNative()) || !place.hasFeature(Feature::FUNGUS);
}

Reward Unit::consumeReward(const Reward& reward) {
    Reward told = reward;
    if (player == nullptr) {
        return told;
    }
    applyReward(reward, told);
    return told;
}

void Unit::applyReward(const Reward& reward, Reward& told) {
    const double value = Rounding::halfAwayFromZero(reward.getValue());
    switch (reward.getType()) {
    case RewardType::CREDITS:
        player->setCredits(player->getCredits() + value);
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
        return;
    case RewardType::FOOD:
        player->setFood(static_cast<int>(player->getFood() + value));
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
        return;
    case RewardType::MINERALS:
        // Stock never goes below nothing.
        player->setMinerals(static_cast<unsigned int>(std::max(0.0, player->getMinerals() + value)));
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
        return;
    case RewardType::POLLUTE: {
        if (territory == nullptr) {
            return;
        }
        territory->removeFeatureWithType(FEATURE_VEGETATION);
        territory->addFeature(Feature::POLLUTION, 0);
        // Each neighbour is polluted with a chance of the value (1 in
        // 1 / value); nothing spreads for a value of 0 or below, every
        // neighbour for a value of 1 or more.
        const double share = reward.getValue();
        if (!(share > 0.0)) {
            return;
        }
        const double odds = std::floor(1.0 / share - 1.0);
        const unsigned int range = odds > 0.0 ? static_cast<unsigned int>(std::min(odds, 4294967294.0)) : 0u;
        for (Territory* neighbor : territory->getNeighbors()) {
            if (neighbor->canBePolluted() && orvek::core::getThreadRand()._get(0u, range) == 0) {
                neighbor->pollute();
            }
        }
        return;
    }
    case RewardType::RESEARCH:
        // A whole number of points; a negative reward takes no more than
        // there is.
        player->setResearchLeftOver(
            static_cast<unsigned int>(std::min(std::max(0.0, player->getResearchLeftOver() + value), 4294967295.0)));
        player->processResearch();
        player->acquireAdvancements();
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
        return;
    case RewardType::TECHNOLOGY:
        if (Technology* technology = world.getTechnologyManager().contains(reward.getName())) {
            player->completeResearch(*technology);
        } else {
            ORVEK_WARNING("Technology reward names the unknown technology \"" + reward.getName() + "\".");
        }
        return;
    case RewardType::UNIT: {
        if (territory == nullptr) {
            return;
        }
        const auto count = static_cast<long>(value);
        const UnitSpec* bug = nullptr;
        try {
            bug = world.getUnitSpecManager().get("Bug0", "Bug0", "None", "None");
        } catch (const orvek::core::Exception& error) {
            // The turn goes on without the creatures.
            ORVEK_WARNING(std::string("Unit reward skipped: ") + error.what());
            return;
        }
        for (long i = 0; i < count; ++i) {
            auto* unit = new Unit(world, *bug, *territory, *player);
            unit->setState(APPEAR, true, false, false);
            addToWorld(*unit);
        }
        return;
    }
    case RewardType::UNIT_DAMAGE: {
        const double before = health;
        sufferBasePowerDamage(reward.getValue(), TRAP_SOURCE, std::string(), nullptr, true);
        told.setValue(std::max(0.0, before - health));
        announce();
        return;
    }
    case RewardType::UNIT_RANK:
        oldExperience = experience;
        experience += EXPERIENCE_PER_RANK * value;
        announce();
        return;
    default:
        return;
    }
}

// Orders.

void Unit::setOrder(const Order* value, bool propagate) {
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
            passed = transport->getType()->getOrderByName(value->getName());
            if (passed == nullptr) {
                passed = transport->getType()->getOrderByName(Order::MOVE);
            }
        }
        transport->setOrder(passed, false);
    }
    if (freight != nullptr) {
        const Order* passed = nullptr;
        if (value != nullptr && freight->getType() != nullptr) {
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
    setTarget(territory, true);
    if (hasPersistentState()) {
        setState(IDLE, true, false, false);
    }
    announce();
}

bool Unit::setNamedOrderHere(const std::string& orderName) {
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
    return health == 1.0;
}

unsigned int Unit::getStackedOrderDuration() const {
    unsigned int duration = orderDuration;
    if (territory == nullptr || order == nullptr) {
        return duration;
    }
    for (const Unit* other : territory->getUnits()) {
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
    if (!current->getActions().canExecute(*this)) {
        return;
    }
    double duration = current->getDuration();
    if (duration > 0.0) {
        if (player != nullptr) {
            player->getModifiers().modifyLandscapeDuration(duration);
        }
        duration = Rounding::halfAwayFromZero(duration);
    }
    const double stacked = getStackedOrderDuration();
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
    if (current->getActions().execute(*this)) {
        cancelOrder();
    }
}

// The attack.

bool Unit::attack() {
    if (target == nullptr || player == nullptr || !target->hasEnemy(*player)) {
        cancelOrder();
        return false;
    }
    if (freight != nullptr) {
        // A loaded transport does not fight; it carries its freight on.
        return move();
    }
    if (!canAttack()) {
        cancelOrder();
        return false;
    }
    if (!isReadyToStrike()) {
        return false;
    }
    Unit* defender = target->getDefender(*this);
    if (defender == nullptr) {
        return move();
    }
    spendAttackMovement(*defender);
    revealBattle(*defender);
    const bool noRetaliation = hasAttribute(Attribute::NO_ENEMY_RETALIATION);
    const std::vector<Unit*> targets = meetDefenders(*defender, noRetaliation);
    strike(targets, noRetaliation);
    std::vector<Unit*> participants = targets;
    participants.push_back(this);
    const std::vector<bool> killed = markKilled(participants);
    endFight(participants, killed, noRetaliation);
    rewardKills(participants, killed);
    return true;
}

bool Unit::isReadyToStrike() const {
    if (!canMove() || territory == nullptr || getWeaponType() == nullptr ||
        !getWeaponType()->canAttackAtRange(world.getTileDistance(*territory, *target))) {
        return false;
    }
    return !territory->hasUnitOrOperationWithStallingState() && !target->hasUnitOrOperationWithStallingState();
}

void Unit::spendAttackMovement(const Unit& defender) {
    if (!defender.hasAttribute(Attribute::VULNERABLE)) {
        if (hasAttribute(Attribute::AGILE)) {
            movement -= 1.0;
        } else {
            movement = 0.0;
        }
    }
}

void Unit::revealBattle(const Unit& defender) {
    Territory* defenderTerritory = defender.territory;
    player->addRevealedTerritory(*territory);
    player->addRevealedTerritory(*defenderTerritory);
    if (!player->isAIControlled()) {
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
    }
    if (Player* other = defender.player) {
        other->addRevealedTerritory(*territory);
        other->addRevealedTerritory(*defenderTerritory);
        if (!other->isAIControlled()) {
            world.sendMessage(WorldMessage::PLAYER_CHANGED, other);
        }
    }
}

std::vector<Unit*> Unit::meetDefenders(Unit& defender, bool noRetaliation) {
    Territory* defenderTerritory = defender.territory;
    battleState = ATTACKING;
    opponent = &defender;
    opponentTerritory = defenderTerritory;
    opponentWeaponExplosion =
        noRetaliation || defender.getWeaponType() == nullptr ? 0u : defender.getWeaponType()->getExplosion();

    std::vector<Unit*> targets;
    if (hasAttribute(Attribute::SPLASH_ATTACK)) {
        targets = defenderTerritory->getUnits();
    } else {
        targets.push_back(&defender);
    }
    return targets;
}

void Unit::strike(const std::vector<Unit*>& targets, bool noRetaliation) {
    damageDealt = 0.0;
    opponentPowerLeft = 0.0;

    for (Unit* struck : targets) {
        if (struck->player != nullptr && !struck->player->isAIControlled()) {
            struck->setOrder(nullptr, true);
            struck->setTarget(territory, true);
        }
        struck->battleState = DEFENDING;
        struck->opponent = this;
        struck->opponentTerritory = territory;
        struck->opponentWeaponExplosion = getWeaponType()->getExplosion();

        const double attacking = getAttackingPower(struck);
        const double roll = orvek::core::getThreadRand()._get(Combat::RANDOM_MIN, Combat::RANDOM_MAX);
        const double defending = struck->getDefendingPower(this, nullptr);
        const double strength = roll * attacking;
        double damage = 0.0;
        if (noRetaliation) {
            damage = Combat::getDamage(struck->health, defending, struck->health * strength, true);
        } else {
            if (!(hasAttribute(Attribute::FIRST_STRIKE) && strength >= defending)) {
                healthDamageTaken = Combat::getDamage(health, strength, defending, true);
            }
            struck->damageDealt = healthDamageTaken;
            struck->opponentPowerLeft = getMaxPower() * (health - healthDamageTaken);
            damage = Combat::getDamage(struck->health, defending, strength, true);
        }
        struck->healthDamageTaken = damage;
        damageDealt += damage;
        opponentPowerLeft += struck->getMaxPower() * (struck->health - struck->healthDamageTaken);
        if (struck->player != nullptr && struck->player->isNative()) {
            struck->player->getDiplomacy().provokeBy(*player, 1.0);
            if (!struck->hasAttribute(Attribute::NO_ATTACKER)) {
                struck->home = nullptr;
            }
        }
    }
}

std::vector<bool> Unit::markKilled(const std::vector<Unit*>& participants) {
    std::vector<bool> killed;
    for (Unit* participant : participants) {
        const bool dies =
            isDestroyed(participant->getPower() - participant->getMaxPower() * participant->healthDamageTaken);
        if (dies) {
            participant->healthDamageTaken = std::min(participant->health, 1.0);
        }
        killed.push_back(dies);
    }
    return killed;
}

void Unit::endFight(const std::vector<Unit*>& participants, const std::vector<bool>& killed, bool noRetaliation) {
    for (std::size_t i = 0; i < participants.size(); ++i) {
        Unit* participant = participants[i];
        if (killed[i] && participant->getType() != nullptr) {
            for (std::size_t j = 0; j < participants.size(); ++j) {
                if (!killed[j]) {
                    participants[j]->experienceGained +=
                        participants[j]->getExperienceGain() * participant->getType()->getExperienceWorth();
                }
            }
        }
        participant->canHealFlag = false;
        participant->setState(participant != this && noRetaliation ? ENDURE : FIGHT, true, false, false);
        participant->announce();
    }
}

void Unit::rewardKills(const std::vector<Unit*>& participants, const std::vector<bool>& killed) {
    for (std::size_t i = 0; i < participants.size(); ++i) {
        const UnitType* type = participants[i]->getType();
        if (!killed[i] || type == nullptr || type->getTechnologyReward().empty()) {
            continue;
        }
        for (Unit* participant : participants) {
            if (participant->player == nullptr || participant->player->isNative()) {
                continue;
            }
            if (type->getName() == "Leviathan") {
                participant->player->addEvent(Event::FlavorSpecialAlienKilled);
            }
            if (Technology* technology = world.getTechnologyManager().contains(type->getTechnologyReward())) {
                participant->player->completeResearch(*technology);
            } else {
                ORVEK_WARNING("Unit type \"" + type->getName() + "\" rewards the unknown technology \"" +
                              type->getTechnologyReward() + "\".");
            }
        }
    }
}

// The turn, disbanding, selling and refitting.

void Unit::process() {
    if (isDestroyed() || hasState(APPEAR) || hasState(DIE) || hasState(DISAPPEAR) || hasState(REMOVE)) {
        return;
    }
    if (territory != nullptr) {
        double damage = 0.0;
        territory->getModifiers().modifyDamage(damage, *this);
        sufferBasePowerDamage(damage, FEATURE_SOURCE, std::string(), nullptr, false);
        if (isDestroyed()) {
            return;
        }
    }
    if ((movement == static_cast<double>(getMovementMax()) && canHealFlag) || hasAttribute(Attribute::ALWAYS_HEAL)) {
        heal(true);
    }
    resetMovement();
    canHealFlag = true;
    setOpponent(nullptr);
    if (getOrderName() == Order::SKIP) {
        setOrder(nullptr, true);
    }
    if (!hasPersistentState()) {
        setState(IDLE, true, false, false);
    }
}

bool Unit::disband(bool credit) {
    if (credit && player != nullptr) {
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
    if (!force) {
        const Player* controlling = territory == nullptr ? nullptr : territory->getControllingPlayer();
        if (controlling == nullptr || player == nullptr ||
            (controlling != player && !controlling->getDiplomacy().hasAlly(*player))) {
            return 0.0;
        }
    }
    return getCost() * City::SELL_MULTIPLIER * City::CREDITS_PER_PRODUCTION * health;
}

double Unit::getRefitCost(const std::vector<Unit*>& units, const UnitSpec& design) {
    double cost = 0.0;
    for (const Unit* unit : units) {
        if (unit != nullptr && unit->player != nullptr) {
            cost += unit->spec.getRefitCost(design, *unit->player);
        }
    }
    return cost;
}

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
    const std::string featureName = feature->getName();
    movement = 0.0;
    territory->removeFeature(featureName);
    const City* controlling = territory->getControllingCity();
    if (controlling != nullptr && controlling->getPlayer() != nullptr && controlling->getPlayer() != player) {
        orvek::core::Packet data;
        data.encode(static_cast<unsigned int>(territory->getID()), 4);
        world.getEventManager().raise(Event::ImprovementLost, static_cast<int>(controlling->getPlayer()->getID()),
                                      {featureName, controlling->getName()}, &data);
    }
    return true;
}

void Unit::resetMovement() {
    movement = transport != nullptr ? 0.0 : static_cast<double>(getMovementMax());
}

// Where the unit may go and what it sees.

bool Unit::canEnterTerritory(const Territory& to) const {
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
    if (player == nullptr || !player->isNative() || home == nullptr) {
        return true;
    }
    return world.getTileDistance(*home, to) <= getLeashRange();
}

unsigned int Unit::getLeashRange() const {
    const WorldParameters& parameters = world.getParameters();
    const double growth = std::max(1.0, parameters.getAlienAggressionModifier() *
                                            std::pow(2.0, 0.02 * parameters.getTurn() - 1.0));
    const double range = (getType() == nullptr ? 0.0 : static_cast<double>(getType()->getLeashRange())) * growth;
    return static_cast<unsigned int>(Rounding::halfAwayFromZero(range));
}

bool Unit::canHarborInTerritory(const Territory& to) const {
    const City* city = to.getCity();
    return city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative();
}

void Unit::setTransport(Unit* value) {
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
    if (territory != nullptr && opponentTerritory != nullptr) {
        orvek::core::Vector d = opponentTerritory->getPositionWrapped(*territory) - territory->getPosition();
        return d.normalize();
    }
    if (territory != nullptr && lastPath.size() >= 2) {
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
    sighted.insert(territory);
    explored.insert(territory);
    const unsigned int sight = getSight();
    const TerritoryList& candidates =
        sight <= 2 ? territory->getNeighborsNearby() : territory->getNeighborsInTheArea();
    for (Territory* candidate : candidates) {
        if (candidate->isBoundary()) {
            continue;
        }
        const unsigned int distance = world.getTileDistance(*territory, *candidate);
        if (distance < 2) {
            sighted.insert(candidate);
            explored.insert(candidate);
        } else if (sight >= distance) {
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
    if (target == territory) {
        return true;
    }
    if (!canMove() || territory == nullptr || target == nullptr || player == nullptr ||
        territory->hasUnitOrOperationWithStallingState()) {
        return false;
    }
    const Pathfinder::Path route = player->getPathfinder().getPath(
        *territory, *target, this, static_cast<unsigned int>(Pathfinder::DEFAULT_MAX_LENGTH));
    if (route.size() < 2) {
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
        if (next == nullptr || next->hasUnitOrOperationWithStallingState() || next->hasEnemyUnits(*player)) {
            break;
        }
        // Shores are crossed only on the first step of a move: the territory
        // measured from is the one the move began on.
        const bool disembarking = freight != nullptr && next->isLand();
        const bool embarking = !disembarking && landUnit && next->isWater() && !territory->isWater();
        if ((disembarking || embarking) && world.getTileDistance(*territory, *next) > 1) {
            break;
        }
        destination = next;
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
        movement = std::max(0.0, movement - next->getMovementCost(*this));
        if (!(movement > 0.0)) {
            break;
        }
    }
    if (destination == nullptr) {
        if (lastPath != pathBefore) {
            announce();
        }
        return false;
    }
    return arrive(*destination);
}

bool Unit::arrive(Territory& to) {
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
    return territory == target;
}

bool Unit::disembark(Territory& to) {
    Unit& carried = *freight;
    carried.setTransport(nullptr);
    carried.overlayFloatingChanges = false;
    world.sendMessage(WorldMessage::UNIT_CHANGED, &carried);
    carried.overlayFloatingChanges = true;

    Territory* from = territory;
    carried.setTerritory(&to);
    carried.setOrder(target == nullptr ? nullptr : carried.getSmartOrderForTarget(*target), true);
    carried.setTarget(target, true);
    carried.lastPath = {from, &to};
    carried.movement = 0.0;
    carried.setState(MOVE, true, false, false);
    carried.announce();

    overlayFloatingChanges = false;
    setFreight(nullptr);
    setTarget(territory, true);
    disband(true);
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
    setOrder(nullptr, true);
    auto* carrier = new Unit(world);
    carrier->spec = *boat;
    carrier->player = player;
    carrier->territory = &to;
    carrier->previousTerritory = territory;
    carrier->lastPath = {territory, &to};
    carrier->movement = 0.0;
    movement = 0.0;

    carrier->setFreight(this);
    transport = carrier;
    carrier->setOrderByName(Order::MOVE, true);
    carrier->setTarget(target, true);
    carrier->setState(APPEAR, true, false, false);
    world.getUnitManager().add(carrier);
    world.sendMessage(WorldMessage::UNIT_CREATED, carrier);
    to.addUnit(*carrier, true, true);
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
    lastPath = {previousTerritory, territory};
    setState(DISPLACE, true, false, false);
    announce();
    return true;
}

bool Unit::drop() {
    if (target == territory) {
        return true;
    }
    if (territory == nullptr || target == nullptr || player == nullptr || territory->getCity() == nullptr ||
        territory->getCity()->getPlayer() != player) {
        return false;
    }
    const std::vector<Operation*> pods = player->getOperationsWithCategory(OperationType::DROP_POD);
    if (pods.empty()) {
        return false;
    }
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
    Territory* const original = target;
    Territory* found = nullptr;
    if (dropOrder->getActions().canExecute(*this)) {
        found = original;
    } else {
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
    return player == nullptr ? nullptr : territory->getClosestCityByTileDistance(player->getCities());
}

City* Unit::getClosestAlliedCityByPathLength() const {
    if (territory == nullptr || player == nullptr) {
        return nullptr;
    }
    City* here = territory->getCity();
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
        if (distance > 0 && distance < best) {
            best = distance;
            closest = city;
        }
    }
    return closest;
}

// Landscaping and founding.

void Unit::setLandscapingOrder() {
    Territory* place = transport != nullptr ? transport->target : target;
    if (place == nullptr || player == nullptr || getType() == nullptr) {
        return;
    }
    const std::vector<std::pair<double, const Order*>> orders = getType()->getLandscapingOrders(*player, *place);
    if (!orders.empty()) {
        setOrder(orders.front().second, true);
    }
}

bool Unit::hasLandscapingOrder() const {
    return order != nullptr && player != nullptr && target != nullptr &&
           order->getActions().getLandscapingPriority(*player, *target) < 0.0;
}

unsigned int Unit::getTargetTileDistance() const {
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
    player->setSightedTerritories();
    player->addEvent(Event::FlavorCityBuilt);
}

} // namespace tarsune::world
