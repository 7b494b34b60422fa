#include "game/World/Unit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/City.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Order.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/RecordContext.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponType.h"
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

constexpr unsigned int NONE_16 = 0xFFFF;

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

void checkRead(const orvek::core::Packet& packet) {
    if (!packet.isGood()) {
        ORVEK_THROW("Unit record ends early.");
    }
}

double readFinite(orvek::core::Packet& packet, const char* what) {
    double value = 0.0;
    packet >> value;
    checkRead(packet);
    if (!std::isfinite(value)) {
        ORVEK_THROW(std::string("Unit ") + what + " is not a number.");
    }
    return value;
}

unsigned int read16(orvek::core::Packet& packet) {
    unsigned short value = 0;
    packet >> value;
    checkRead(packet);
    return value;
}

// A territory reference: none, or a territory that exists.
unsigned int readTerritory(orvek::core::Packet& packet, const RecordContext& context, const char* what) {
    const unsigned int id = read16(packet);
    if (id != NONE_16 && !context.has(RecordContext::TERRITORY, id)) {
        ORVEK_THROW(std::string("Unit ") + what + " " + orvek::core::toString(id) + " does not exist.");
    }
    return id;
}

template <typename T>
unsigned int idOf(const T* entity) {
    return entity == nullptr ? static_cast<unsigned int>(-1) : entity->getID();
}

void write16(orvek::core::Packet& packet, unsigned int id) {
    packet << static_cast<unsigned short>(id > NONE_16 ? NONE_16 : id);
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
    this->spec.setUnitType(*spec.getUnitType());
    this->spec.setWeaponType(*spec.getWeaponType());
    this->spec.setDeviceType(*spec.getDeviceType());
    this->spec.setArmorType(*spec.getArmorType());
    this->player = &player;
    previousTerritory = &territory;
    target = &territory;
    movement = std::floor(this->spec.getMovement(&player));
    if (player.isNative()) {
        home = &territory;
    }
    setTerritory(&territory);
    previousTerritory = &territory;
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
    return name.empty() ? spec.getDisplayName() : name;
}

unsigned int Unit::getPlayerID() const {
    return idOf(player);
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
        territory->addUnit(*this);
    }
    opponent = nullptr;
    opponentTerritory = nullptr;
}

unsigned int Unit::getOpponentID() const {
    return idOf(opponent);
}

unsigned int Unit::getOpponentTerritoryID() const {
    return idOf(opponentTerritory);
}

void Unit::setOpponent(Unit* value) {
    opponent = value;
    opponentTerritory = value == nullptr ? nullptr : value->territory;
}

unsigned int Unit::getTransportID() const {
    return idOf(transport);
}

unsigned int Unit::getFreightID() const {
    return idOf(freight);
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

void Unit::releaseFreight() {
    if (freight == nullptr) {
        return;
    }
    Unit* carried = freight;
    carried->health = health;
    carried->experience = experience;
    carried->transport = nullptr;
    freight = nullptr;
    carried->setState(REMOVE, true, false, false);
    carried->announce();
}

void Unit::onStateEnter() {
    switch (getState()) {
    case IDLE:
    case WORK:
        setStateDuration(0);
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
        releaseFreight();
        return;
    case DISAPPEAR:
        setStateDuration(1000);
        releaseFreight();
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
    default:
        break;
    }
    announce();
}

// Record.

void Unit::serialize(orvek::core::Packet& packet, unsigned int pass) {
    const bool values = pass == Serializer::Pass::FULL || pass == Serializer::Pass::VALUES;
    const bool references = pass == Serializer::Pass::FULL || pass == Serializer::Pass::REFERENCES;
    const bool state = pass == Serializer::Pass::FULL || pass == Serializer::Pass::LINKS;
    if (values) {
        packet << name << spec.getUnitType()->getName() << spec.getWeaponType()->getName()
               << spec.getDeviceType()->getName() << spec.getArmorType()->getName() << getOrderName() << orderDuration
               << health << movement << automatized << experience << static_cast<unsigned short>(conversionTurn)
               << opponentWeaponExplosion << overlayFloatingChanges;
    }
    if (pass == Serializer::Pass::VALUES) {
        packet << static_cast<unsigned char>(canHealFlag ? 1 : 0);
    }
    if (references) {
        packet << static_cast<unsigned char>(player == nullptr ? 0xFF : player->getID());
        write16(packet, idOf(territory));
        write16(packet, idOf(previousTerritory));
        write16(packet, idOf(target));
        write16(packet, getOpponentID());
        write16(packet, getOpponentTerritoryID());
        write16(packet, getTransportID());
        write16(packet, getFreightID());
        write16(packet, idOf(home));
        packet << static_cast<unsigned short>(lastPath.size());
        for (const Territory* step : lastPath) {
            write16(packet, step->getID());
        }
    }
    if (state) {
        packet << static_cast<unsigned char>(getState());
    }
}

Unit::Record Unit::read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context) {
    const World& world = context.getWorld();
    Record record;
    record.values = pass == Serializer::Pass::FULL || pass == Serializer::Pass::VALUES;
    record.references = pass == Serializer::Pass::FULL || pass == Serializer::Pass::REFERENCES;
    record.hasState = pass == Serializer::Pass::FULL || pass == Serializer::Pass::LINKS;
    if (record.values) {
        std::string unitType;
        std::string weaponType;
        std::string deviceType;
        std::string armorType;
        packet >> record.name >> unitType >> weaponType >> deviceType >> armorType >> record.orderName >>
            record.orderDuration;
        checkRead(packet);
        record.unitType = &world.getUnitTypeManager().get(unitType);
        record.weaponType = &world.getWeaponTypeManager().get(weaponType);
        record.deviceType = &world.getDeviceTypeManager().get(deviceType);
        record.armorType = &world.getArmorTypeManager().get(armorType);
        record.health = readFinite(packet, "health");
        if (record.health < 0.0 || record.health > 1.0) {
            ORVEK_THROW("Unit health " + orvek::core::toString(record.health) + " is out of range.");
        }
        record.movement = readFinite(packet, "movement");
        packet >> record.automatized;
        checkRead(packet);
        record.experience = readFinite(packet, "experience");
        unsigned short conversion = 0;
        packet >> conversion >> record.opponentWeaponExplosion >> record.overlayFloatingChanges;
        checkRead(packet);
        record.conversionTurn = conversion;
    }
    if (pass == Serializer::Pass::VALUES) {
        unsigned char flag = 0;
        packet >> flag;
        checkRead(packet);
        record.hasCanHeal = true;
        record.canHealFlag = flag != 0;
    }
    if (record.references) {
        unsigned char owner = 0;
        packet >> owner;
        checkRead(packet);
        if (!context.has(RecordContext::PLAYER, owner)) {
            ORVEK_THROW("Unit owner " + orvek::core::toString(static_cast<unsigned int>(owner)) + " does not exist.");
        }
        record.player = owner;
        record.territory = readTerritory(packet, context, "territory");
        record.previousTerritory = readTerritory(packet, context, "previous territory");
        record.target = readTerritory(packet, context, "target");
        record.opponent = read16(packet);
        record.opponentTerritory = read16(packet);
        record.transport = read16(packet);
        record.freight = read16(packet);
        record.home = read16(packet);
        const unsigned int count = read16(packet);
        for (unsigned int i = 0; i < count; ++i) {
            record.lastPath.push_back(readTerritory(packet, context, "path territory"));
        }
    }
    if (record.hasState) {
        unsigned char state = 0;
        packet >> state;
        checkRead(packet);
        if (state < IDLE || state > STATE_MAX) {
            ORVEK_THROW("Unit state " + orvek::core::toString(static_cast<unsigned int>(state)) + " is out of range.");
        }
        record.state = state;
    }
    return record;
}

void Unit::apply(const Record& record) {
    if (record.values) {
        name = record.name;
        spec.setUnitType(*record.unitType);
        spec.setWeaponType(*record.weaponType);
        spec.setDeviceType(*record.deviceType);
        spec.setArmorType(*record.armorType);
        order = record.orderName.empty() ? nullptr : record.unitType->getOrderByName(record.orderName);
        orderDuration = record.orderDuration;
        setHealth(record.health);
        movement = record.movement;
        oldExperience = experience;
        automatized = record.automatized;
        experience = record.experience;
        conversionTurn = record.conversionTurn;
        opponentWeaponExplosion = record.opponentWeaponExplosion;
        overlayFloatingChanges = record.overlayFloatingChanges;
    }
    if (record.hasCanHeal) {
        canHealFlag = record.canHealFlag;
    }
    if (record.references) {
        TerritoryManager& territories = world.getTerritoryManager();
        UnitManager& units = world.getUnitManager();
        player = world.getPlayerManager().contains(record.player);
        previousTerritory = territories.contains(record.previousTerritory);
        target = territories.contains(record.target);
        opponent = units.contains(record.opponent);
        opponentTerritory = territories.contains(record.opponentTerritory);
        Unit* newTransport = units.contains(record.transport);
        if (newTransport != transport) {
            if (transport != nullptr && transport->freight == this) {
                transport->freight = nullptr;
            }
            transport = newTransport;
        }
        Unit* newFreight = units.contains(record.freight);
        if (newFreight != freight) {
            if (freight != nullptr && freight->transport == this) {
                freight->transport = nullptr;
            }
            freight = newFreight;
        }
        home = territories.contains(record.home);
        lastPath.clear();
        for (unsigned int id : record.lastPath) {
            if (Territory* step = territories.contains(id)) {
                lastPath.push_back(step);
            }
        }
        placeOn(territories.contains(record.territory));
    }
    if (record.hasState) {
        setState(record.state, true, false, false);
    }
}

void Unit::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    const RecordContext context(world);
    apply(read(packet, pass, context));
}

double Unit::getCost() const {
    return spec.getCost(&world.getParameters(), player);
}

double Unit::getUpkeep() const {
    return spec.getUpkeep(player);
}

double Unit::getPower() const {
    return spec.getPower(player);
}

bool Unit::isDestroyed() const {
    if (freight == nullptr) {
        return isDestroyed(getPower());
    }
    // The freight's power at full health; a freight without health has none
    // to scale back, so its spec's power stands for it.
    const double freightHealth = freight->getHealth();
    const double freightPower =
        freightHealth > 0.0 ? freight->getPower() / freightHealth : freight->getSpec().getPower(freight->getPlayer());
    return isDestroyed(freightPower * health);
}

unsigned int Unit::getSight() const {
    double sight = spec.getSight(player);
    if (territory != nullptr) {
        territory->getModifiers().modifySight(sight, spec);
    }
    return sight > 0.0 ? static_cast<unsigned int>(sight) : 0u;
}

// Movement and transport.

unsigned int Unit::getMovementMax() const {
    const double value = spec.getMovement(player);
    return value > 0.0 ? static_cast<unsigned int>(value) : 0u;
}

bool Unit::hasAttribute(const std::string& attribute) const {
    const TieredEntity* parts[] = {spec.getUnitType(), spec.getWeaponType(), spec.getDeviceType(),
                                   spec.getArmorType()};
    for (const TieredEntity* part : parts) {
        if (part != nullptr && part->getAttributes().count(attribute) != 0) {
            return true;
        }
    }
    return false;
}

bool Unit::canAttackFromTerritoryToTarget(const Territory& from, const Territory& to) const {
    const Unit& striker = freight != nullptr ? *freight : *this;
    const UnitType* type = striker.getType();
    const WeaponType* weapon = striker.getWeaponType();
    if (type == nullptr || weapon == nullptr) {
        return false;
    }
    if ((type->getField() == UnitType::LAND && !from.isLand()) ||
        (type->getField() == UnitType::WATER && !from.isWater())) {
        return false;
    }
    const unsigned int distance = world.getTileDistance(from, to);
    return distance >= weapon->getRangeMin() && distance <= weapon->getRangeMax();
}

void Unit::resetMovement() {
    movement = transport != nullptr ? 0.0 : static_cast<double>(getMovementMax());
}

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
    // std::round rounds halves away from zero.
    return static_cast<unsigned int>(std::round(range));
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

void Unit::buildSightedAndExploredTerritories(std::set<Territory*>& sighted, std::set<Territory*>& explored) const {
    if (territory == nullptr) {
        return;
    }
    sighted.insert(territory);
    explored.insert(territory);
    const unsigned int sight = getSight();
    const Territory::Set& candidates =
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

} // namespace tarsune::world
