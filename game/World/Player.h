#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/Serializable.h"
#include "game/World/Modifiers.h"

namespace tarsune::world {

class Diplomacy;
class Faction;
class Operation;
class Technology;
class TieredEntity;
class World;

// One participant of a game: a human, a computer player or the natives. Its
// ID is its slot in the world's player table.
class Player : public orvek::core::Serializable, public orvek::core::Entity {
public:
    // A player of the world; a non-empty faction name must name a loaded
    // faction.
    Player(World& world, const std::string& name, const std::string& factionName);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    World& getWorld() const { return world; }
    Diplomacy& getDiplomacy() const { return *diplomacy; }
    bool isAIControlled() const { return aiControlled; }
    void setAIControlled(bool value) { aiControlled = value; }
    bool isHumanControlled() const { return humanControlled; }
    void setHumanControlled(bool value) { humanControlled = value; }
    // The player leads the native creatures' faction.
    bool isNative() const;
    const std::string& getName() const { return name; }
    const Faction* getFaction() const { return faction; }
    void setFaction(const Faction* value);
    const std::set<Technology*>& getTechnologies() const { return technologies; }
    void addTechnology(Technology& technology);
    // The unit, weapon, device, armour, operation and building types and
    // the advancements, each kind in display order, whose requirements the
    // player meets with the technology but not without it. The technology
    // set is changed for the test and left as it was found.
    std::vector<TieredEntity*> getNewOptions(Technology& technology);
    double getFood() const { return food; }
    void setFood(int value) { food = value; }
    double getMinerals() const { return minerals; }
    void setMinerals(unsigned int value) { minerals = value; }
    // The names of the orders this player has switched off for its
    // automated former units.
    const std::set<std::string>& getDisabledFormerOrders() const { return disabledFormerOrders; }
    // The modifiers gathered from the player's faction, technologies and
    // other sources; shared, owning none.
    const Modifiers& getModifiers() const { return modifiers; }
    // The operations of the world's operation table that belong to this
    // player, in table order.
    std::vector<Operation*> getOperations() const;

private:
    bool aiControlled;
    Diplomacy* diplomacy;
    std::set<std::string> disabledFormerOrders;
    const Faction* faction;
    double food;
    bool humanControlled;
    double minerals;
    Modifiers modifiers;
    std::string name;
    std::set<Technology*> technologies;
    World& world;
};

} // namespace tarsune::world
