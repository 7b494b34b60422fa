#pragma once

#include <string>

#include "engine/Core/Entity.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Serializable.h"
#include "engine/Core/StateMachine.h"

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class BuildingType;
class City;
class OperationType;
class Order;
class Player;
class RecordContext;
class Territory;
class TieredEntity;
class World;

// An operation in play: a strike or effect of an operation type that its
// owner points at a target territory with an order. It waits idle until the
// order can execute, then deploys for the type's "Deploy" time, carries out
// the order's actions, disappears for the type's "Disappear" time and
// finishes, upon which the world removes it. Its ID is its slot in the
// operation table. Runs on the thread that runs its world; nothing is locked.
class Operation : public orvek::core::Entity,
                  public orvek::core::Serializable,
                  public orvek::core::StateMachine,
                  public orvek::core::Messenger {
public:
    enum STATE : unsigned int {
        IDLE = 0,
        DEPLOY = 1,
        DISAPPEAR = 2,
        FINISHED = 3,
    };

    // What one operation record body carries, read and checked before
    // anything of the world changes.
    struct Record {
        bool values = false;
        const OperationType* type = nullptr;
        bool references = false;
        unsigned int player = 0;
        unsigned int territory = 0xFFFF;
        unsigned int city = 0xFFFF;
        std::string buildingType;
        bool hasState = false;
        unsigned int state = IDLE;
    };

    // The empty operation that a record fills.
    explicit Operation(World& world);
    // A new idle operation of the type for the player, not yet in the world's
    // operation table.
    Operation(World& world, const OperationType& type, Player& player);
    ~Operation() override;
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    World& getWorld() const { return world; }
    Player* getPlayer() const { return player; }
    // Changes the owner; the owners' lists of operations follow the table's
    // operations by their owner.
    void setPlayer(Player* value);
    // The type; throws "Operation has no type." for an empty operation that
    // no record filled.
    const OperationType& getType() const;
    bool hasType() const { return type != nullptr; }
    void setType(const OperationType* value) { type = value; }
    // The building type and city that granted the operation, or null.
    BuildingType* getBuildingType() const { return buildingType; }
    void setBuildingType(BuildingType* value) { buildingType = value; }
    City* getCity() const { return city; }
    void setCity(City* value) { city = value; }
    const Order* getOrder() const { return order; }
    void setOrder(const Order* value) { order = value; }
    // The type's order of that name, or none when the type has none.
    void setOrderByName(const std::string& name);
    // The target, or null; its ID, -1 without target.
    Territory* getTerritory() const { return territory; }
    int getTerritoryID() const;
    void setTerritory(Territory* value) { territory = value; }

    // True without a local controller (the server) or when the owner is the
    // world's controller.
    bool belongsToController() const;
    // True while deploying: the turn waits for it.
    bool hasStallingState() const;
    // Whether the order of that name could execute against the territory now;
    // the operation's order and target are as before afterwards.
    bool canExecuteOrderForTerritory(const std::string& name, Territory* target);
    double getBasePower() const;
    // The power against a territory; the territory does not change it.
    double getPower(const Territory* target) const;
    // The texts that the owner's advancements and faction, the territory's
    // features and its city's buildings give to this operation against the
    // territory, joined by line breaks.
    std::string getProperties(const Territory& target) const;
    // The text of a content definition for an operation: empty.
    std::string getProperties(const TieredEntity& entity) const;

    // Starts deploying when idle with target and order and the order's
    // actions can execute; otherwise nothing changes.
    void executeOrder();

    // Operations of one type stand together; an operation without a type is
    // never less than another.
    bool operator<(const Operation& other) const;

    // The record body for a pass: 1 everything, 2 the type, 3 the owner,
    // target, city and building type, 4 the state.
    void serialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Reads and applies a body; throws orvek::core::Exception, with the
    // operation unchanged, when the body is short or out of range or names an
    // operation type or a player that does not exist.
    void deserialize(orvek::core::Packet& packet, unsigned int pass) override;
    static Record read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context);
    // Applies a body that read accepted.
    void apply(const Record& record);

protected:
    // Deploy and Disappear take their entity state's time and are announced.
    void onStateEnter() override;
    // The end of Deploy carries out the order's actions and disappears; the
    // end of Disappear finishes.
    void onStateExit() override;

private:
    void announce();

    BuildingType* buildingType;
    City* city;
    const Order* order;
    Player* player;
    Territory* territory;
    const OperationType* type;
    World& world;
};

} // namespace tarsune::world
