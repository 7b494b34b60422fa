/*
 * Carries one operation through its states and moves it in and out of record packets. executeOrder
 * starts the deployment when the order allows it; from then on the state hooks drive the rest,
 * with onStateEnter setting how long a state lasts and onStateExit running the order's actions and
 * choosing the next state. Durations come from the type, so a type has to be present before a
 * timed state is entered. Incoming records are parsed completely by read before apply touches the
 * operation, and ownership changes go through setPlayer so that the player's own list stays in
 * step.
 */
#include "game/World/Operation.h"

#include <functional>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/Actions.h"
#include "game/World/Advancement.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/EntityState.h"
#include "game/World/Faction.h"
#include "game/World/Feature.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/RecordContext.h"
#include "game/World/RecordReader.h"
#include "game/World/RecordWriter.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

namespace {

// Appends a piece of text after a line break when both are non-empty.
void join(std::string& text, const std::string& piece) {
    // Joining "A", an empty piece and "B" in turn gives A and B with one break between them, so
    // sources without text leave no blank lines.
    if (!text.empty() && !piece.empty()) {
        text += "<br/>";
    }
    text += piece;
}

} // namespace

// The ID starts as the largest unsigned value because the operation has no slot in the table yet.
Operation::Operation(World& world)
    : orvek::core::Entity(static_cast<unsigned int>(-1)),
      orvek::core::StateMachine(IDLE),
      buildingType(nullptr),
      city(nullptr),
      order(nullptr),
      player(nullptr),
      territory(nullptr),
      type(nullptr),
      world(world) {}

Operation::Operation(World& world, const OperationType& type, Player& player)
    : orvek::core::Entity(static_cast<unsigned int>(-1)),
      orvek::core::StateMachine(IDLE),
      buildingType(nullptr),
      city(nullptr),
      order(nullptr),
      player(nullptr),
      territory(nullptr),
      type(&type),
      world(world) {
    // The member starts as null so that setPlayer sees a change and registers the operation with
    // the player; initialising it to the player directly would skip the registration.
    setPlayer(&player);
}

Operation::~Operation() {
    // The player records its operations; a destroyed one leaves the record.
    if (player != nullptr) {
        player->removeOperation(*this);
    }
}

void Operation::setPlayer(Player* value) {
    // Setting the same owner again does nothing, so the operation is neither removed nor added
    // twice. Null is accepted and leaves the operation without an owner.
    if (value != player) {
        if (player != nullptr) {
            player->removeOperation(*this);
        }
        player = value;
        if (player != nullptr) {
            player->addOperation(*this);
        }
    }
}

const OperationType& Operation::getType() const {
    if (type == nullptr) {
        ORVEK_THROW("Operation has no type.");
    }
    return *type;
}

void Operation::setOrderByName(const std::string& name) {
    order = getType().getOrder(name);
}

int Operation::getTerritoryID() const {
    return territory == nullptr ? -1 : static_cast<int>(territory->getID());
}

bool Operation::belongsToController() const {
    // Owners are compared by address; while a controller exists, an operation without an owner
    // belongs to nobody and gives false.
    return !world.hasController() || player == &world.getController();
}

bool Operation::hasStallingState() const {
    return hasState(DEPLOY);
}

bool Operation::canExecuteOrderForTerritory(const std::string& name, Territory* target) {
    // The check receives only the operation, so the candidate order and target are put into it for
    // the call and taken out again. Every return has to restore what was changed up to that point:
    // the early one restores just the order, as the target is still untouched there.
    const Order* previousOrder = order;
    setOrderByName(name);
    if (order == nullptr) {
        order = previousOrder;
        return false;
    }
    Territory* previousTarget = territory;
    territory = target;
    const bool result = order->getActions().canExecute(*this);
    order = previousOrder;
    territory = previousTarget;
    return result;
}

double Operation::getBasePower() const {
    return getType().getBasePower(player);
}

double Operation::getPower(const Territory* /*target*/) const {
    return getBasePower();
}

std::string Operation::getProperties(const Territory& target) const {
    std::string text;
    if (player != nullptr) {
        for (const Advancement* advancement : player->getAdvancements()) {
            join(text, getProperties(*advancement));
        }
    }
    for (const Feature* feature : target.getFeatures()) {
        join(text, getProperties(*feature));
    }
    // This is the city standing in the target territory, not the city member of the operation.
    if (const City* standing = target.getCity()) {
        for (const BuildingType* building : standing->getBuildings()) {
            join(text, getProperties(*building));
        }
    }
    if (player != nullptr && player->getFaction() != nullptr) {
        join(text, getProperties(*player->getFaction()));
    }
    return text;
}

std::string Operation::getProperties(const TieredEntity& /*entity*/) const {
    return std::string();
}

void Operation::executeOrder() {
    // Requiring IDLE keeps a repeated call from restarting a deployment that is under way. The
    // order is tested for null here because the next check dereferences it.
    if (!hasState(IDLE) || territory == nullptr || order == nullptr) {
        return;
    }
    if (!order->getActions().canExecute(*this)) {
        return;
    }
    setState(DEPLOY, true, false, false);
}

bool Operation::operator<(const Operation& other) const {
    if (type == nullptr) {
        return false;
    }
    if (other.type == nullptr) {
        return true;
    }
    // std::less gives a total order even for unrelated pointers, which the plain operator does not
    // promise. The order follows addresses, so it groups equal types but means nothing beyond
    // that. Operations without a type sort behind the others and are equivalent to each other.
    return std::less<const OperationType*>()(type, other.type);
}

void Operation::announce() {
    world.sendMessage(WorldMessage::OPERATION_CHANGED, this);
}

void Operation::onStateEnter() {
    const std::string* name = nullptr;
    if (hasState(DEPLOY)) {
        name = &OperationType::DEPLOY_STATE;
    } else if (hasState(DISAPPEAR)) {
        name = &OperationType::DISAPPEAR_STATE;
    } else {
        // IDLE and FINISHED have no duration and are not announced.
        return;
    }
    const unsigned int duration = OperationType::toMilliseconds(getType().getStates().get(*name).getDuration());
    setStateDuration(duration);
    // The message goes out before a possible move to FINISHED, so even a disappearance of zero
    // length is announced while the state is still DISAPPEAR.
    announce();
    // An untimed disappearance would never end: it ends at once.
    if (duration == 0 && hasState(DISAPPEAR)) {
        setState(FINISHED, true, false, false);
    }
}

void Operation::onStateExit() {
    if (hasState(DEPLOY)) {
        // The record does not carry the order, so an operation restored in DEPLOY may have none;
        // it then disappears without acting. The actions run before the state moves on to
        // DISAPPEAR.
        if (order != nullptr) {
            order->getActions().execute(*this);
        }
        setState(DISAPPEAR, true, false, false);
    } else if (hasState(DISAPPEAR)) {
        setState(FINISHED, true, false, false);
    }
}

// Record.

void Operation::serialize(orvek::core::Packet& packet, unsigned int pass) {
    // The blocks and their fields must keep the same sequence as in read, since nothing in the
    // packet marks where one ends.
    const bool values = Serializer::Pass::hasValues(pass);
    const bool references = Serializer::Pass::hasReferences(pass);
    const bool state = Serializer::Pass::hasLinks(pass);
    if (values) {
        packet << getType().getName();
    }
    if (references) {
        // The owner takes one byte, with 0xFF standing for no owner, so a player ID has to stay
        // below 255 to be told apart.
        packet << static_cast<unsigned char>(player == nullptr ? 0xFF : player->getID());
        RecordWriter::write16(packet, RecordWriter::idOf(territory));
        RecordWriter::write16(packet, RecordWriter::idOf(city));
        packet << (buildingType == nullptr ? std::string() : buildingType->getName());
    }
    if (state) {
        packet << static_cast<unsigned char>(getState());
    }
}

Operation::Record Operation::read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context) {
    const World& world = context.getWorld();
    RecordReader in(packet, "Operation");
    Record record;
    record.values = Serializer::Pass::hasValues(pass);
    record.references = Serializer::Pass::hasReferences(pass);
    record.hasState = Serializer::Pass::hasLinks(pass);
    if (record.values) {
        record.type = &world.getOperationTypeManager().get(in.readText());
    }
    if (record.references) {
        record.player = in.readID(1, context, RecordContext::PLAYER, "owner", false);
        record.territory = in.read16();
        record.city = in.read16();
        record.buildingType = in.readText();
    }
    if (record.hasState) {
        const unsigned int state = in.read8();
        // FINISHED is the highest state: 3 is accepted and 4 throws.
        if (state > FINISHED) {
            ORVEK_THROW("Operation state " + orvek::core::toString(state) + " is out of range.");
        }
        record.state = state;
    }
    return record;
}

void Operation::apply(const Record& record) {
    if (record.values) {
        type = record.type;
    }
    if (record.references) {
        // Territory, city and building type are looked up only at this point, so read does not
        // vouch for them.
        setPlayer(world.getPlayerManager().contains(record.player));
        territory = world.getTerritoryManager().contains(record.territory);
        city = world.getCityManager().contains(record.city);
        buildingType = world.getBuildingTypeManager().contains(record.buildingType);
    }
    if (record.hasState) {
        // The state comes last because entering DEPLOY or DISAPPEAR asks the type for its
        // duration, and that type may have arrived in this same record.
        setState(record.state, true, false, false);
    }
}

void Operation::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    const RecordContext context(world);
    // A body with only the state brings no type, so the check below also accepts one set earlier.
    // It runs before apply, which leaves the operation unchanged when it throws.
    const Record record = read(packet, pass, context);
    // Deploying and disappearing take their time from the type.
    if (record.hasState && (record.state == DEPLOY || record.state == DISAPPEAR) && type == nullptr &&
        record.type == nullptr) {
        ORVEK_THROW("Operation " + orvek::core::toString(getID()) + " has no type to enter state " +
                    orvek::core::toString(record.state) + " with.");
    }
    apply(record);
}

} // namespace tarsune::world
