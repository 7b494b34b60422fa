#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/Serializable.h"

namespace tarsune::world {

class BuildingType;
class Player;
class Territory;
class World;

// A city on the map. Its ID is its slot in the world's city table.
class City : public orvek::core::Entity, public orvek::core::Serializable {
public:
    // The share of a price paid back when something is sold or replaced.
    static const double SELL_MULTIPLIER;
    // Credits per point of production when buying.
    static const double CREDITS_PER_PRODUCTION;

    // The empty city that a record fills.
    explicit City(World& world);
    ~City() override;
    City(const City&) = delete;
    City& operator=(const City&) = delete;

    World& getWorld() const { return world; }
    const std::string& getName() const { return name; }
    // Takes the name; on the server an empty name draws a fresh one, and
    // when none is free the city keeps its name with a warning.
    void setName(const std::string& value);
    // Draws a name that no city of the world carries, from the owner's
    // faction list and, when that is used up or the owner is native, from the
    // neutral list. Throws "Out of city names." when none is free.
    void resetName();
    // The same draw without throwing: false when no name is free.
    bool chooseName(std::string& result) const;
    Player* getPlayer() const { return player; }
    void setPlayer(Player* value) { player = value; }
    Territory* getTerritory() const { return territory; }
    const std::set<BuildingType*>& getBuildings() const { return buildings; }
    // The city's territory has a water neighbour.
    bool hasCoast() const;
    // The city's current tier, a small number that grows with the city.
    unsigned int getTier() const { return tier; }
    void setTier(unsigned int value) { tier = value; }

private:
    std::set<BuildingType*> buildings;
    std::string name;
    Player* player;
    Territory* territory;
    unsigned int tier;
    World& world;
};

} // namespace tarsune::world
