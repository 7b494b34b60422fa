#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/Serializable.h"
#include "game/World/Modifiers.h"
#include "game/World/ProductionQueue.h"

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class BuildingType;
class Operation;
class Player;
class RecordContext;
class Territory;
class World;

// The colonist pools of a city.
enum class ColonistPool : unsigned int { Farmers = 0, Miners = 1, Workers = 2, Scientists = 3 };

// What a city does with its growth.
struct CityGrowthPolicy {
    static constexpr unsigned int Grow = 0;
    static constexpr unsigned int Raze = 1;
};

// A city on the map. Its ID is its slot in the world's city table.
class City : public orvek::core::Entity, public orvek::core::Serializable {
public:
    // The share of a price paid back when something is sold or replaced.
    static const double SELL_MULTIPLIER;
    static const double BUYOUT_MULTIPLIER;
    // Credits per point of production when buying.
    static const double CREDITS_PER_PRODUCTION;
    static const double CREDITS_PER_RESEARCH;
    static const double PRODUCTION_PER_WORKER;
    static const double RESEARCH_PER_SCIENTIST;
    static const double POLLUTION_THRESHOLD;
    static const double TAKEOVER_MORALE_PENALTY;
    static const int TAKEOVER_MORALE_DURATION;
    static const int POPULATION_PER_TIER;
    static const int INFLUENCE_RANGE_MAX;
    static const int INFLUENCE_RANGE_MAX_NATIVE;
    // "Food", "Minerals", "Production", "Research", by colonist pool.
    static const std::string RESOURCE_NAMES[4];
    // The largest count a byte of the record carries; larger counts are
    // written as this value, never wrapped.
    static constexpr unsigned int BYTE_MAX = 255;

    // What one city record body carries, read and checked before anything of
    // the world changes.
    struct Record {
        explicit Record(World& world) : productionQueue(world) {}

        bool values = false;
        std::string feature;
        std::string name;
        unsigned int growthPolicy = CityGrowthPolicy::Grow;
        unsigned int population = 1;
        unsigned int territoriesAcquired = 1;
        double growth = 0.0;
        unsigned int farmers = 0;
        unsigned int miners = 0;
        unsigned int workers = 0;
        unsigned int scientists = 0;
        std::map<std::string, double> productionProgress;
        double productionLeftOver = 0.0;
        ProductionQueue productionQueue;
        bool purchasedProductionThisTurn = false;
        bool soldThisTurn = false;
        double pollution = 0.0;
        std::vector<bool> colonistLocks;
        double moraleFromTakeover = 0.0;
        std::set<BuildingType*> buildings;
        std::map<BuildingType*, unsigned int> buildingCooldowns;
        bool references = false;
        unsigned int player = 0xFF;
        unsigned int playerTakenFrom = 0xFF;
        unsigned int territory = 0xFFFF;
        unsigned int territoryToAcquire = 0xFFFF;
        std::vector<unsigned int> harvestableTerritories;
        bool links = false;
    };

    // Orders cities by a value, equal values by name.
    struct LessByName {
        bool operator()(const City* first, const City* second) const;
    };
    struct LessByPopulation {
        bool operator()(const City* first, const City* second) const;
    };

    // The empty city that a record fills.
    explicit City(World& world);
    // A city founded with the map feature on the territory for the player,
    // not yet linked to the territory; draws its name and throws "Out of
    // city names." when none is free.
    City(World& world, const std::string& feature, Territory& territory, Player& player);
    // Leaves every territory it stands on or controls without it.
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
    Player* getPlayerTakenFrom() const { return playerTakenFrom; }
    Territory* getTerritory() const { return territory; }
    // Stands the city on the territory: the territory's city and controlling
    // city become this city.
    void setTerritory(Territory* value);
    Territory* getTerritoryToAcquire() const { return territoryToAcquire; }
    const std::string& getFeature() const { return feature; }
    const std::set<BuildingType*>& getBuildings() const { return buildings; }
    const Modifiers& getBuildingModifiers() const { return buildingModifiers; }
    const Modifiers& getTerritoryModifiers() const { return territoryModifiers; }
    // Turns left until the building fires again; -1 without an entry.
    int getBuildingCooldown(const BuildingType* building) const;
    // The city's territory has a water neighbour.
    bool hasCoast() const;

    unsigned int getPopulation() const { return population; }
    // The population's power when the city's tile is struck: the population
    // itself, against an operation through the power modifiers of the
    // territory and then of the buildings.
    double getPopulationBasePower() const;
    double getPopulationPower(const Operation* operation) const;
    double getPopulationDefendingPower(const Operation* operation) const;
    // Sets the population and the tier with it.
    void setPopulation(unsigned int value);
    unsigned int getTier() const { return tier; }
    void setTier(unsigned int value) { tier = value; }
    unsigned int getTerritoriesAcquired() const { return territoriesAcquired; }
    double getGrowth() const { return growth; }
    void setGrowth(double value) { growth = value; }
    unsigned int getGrowthPolicy() const { return growthPolicy; }
    void setGrowthPolicy(unsigned int value) { growthPolicy = value; }
    double getPollution() const { return pollution; }
    double getMoraleFromTakeover() const { return moraleFromTakeover; }

    // Colonists by pool (0 for a pool above 3).
    unsigned int getColonists(unsigned int pool) const;
    unsigned int getFarmers() const { return farmers; }
    unsigned int getFarmersMax() const { return farmersMax; }
    unsigned int getMiners() const { return miners; }
    unsigned int getMinersMax() const { return minersMax; }
    unsigned int getWorkers() const { return workers; }
    unsigned int getScientists() const { return scientists; }
    void setProductionColonists(unsigned int value) { workers = value; }
    void setResearchColonists(unsigned int value) { scientists = value; }
    const std::vector<bool>& getColonistLocks() const { return colonistLocks; }

    const std::map<std::string, double>& getProductionProgress() const { return productionProgress; }
    double getProductionLeftOver() const { return productionLeftOver; }
    void setProduction(double value) { productionLeftOver = value; }
    const ProductionQueue& getProductionQueue() const { return productionQueue; }
    ProductionQueue& getProductionQueue() { return productionQueue; }
    bool hasPurchasedProductionThisTurn() const { return purchasedProductionThisTurn; }
    bool hasSoldThisTurn() const { return soldThisTurn; }

    // Territories whose controlling city this city is; kept in step by
    // Territory::setControllingCity.
    const std::set<Territory*>& getControlledTerritories() const { return controlledTerritories; }
    void addControlledTerritory(Territory* value);
    void removeControlledTerritory(Territory* value);
    const std::set<Territory*>& getHarvestableTerritories() const { return harvestableTerritories; }

    // Tier + 1, at most 1 for a native owner and 3 otherwise.
    unsigned int getInfluenceRange() const;
    // Tier + 1, tier + 2 for a native owner.
    unsigned int getRecommendedDefenderCount() const;
    // 1,000,000 for priority 4, the priority itself otherwise.
    static double getWeightFromPriority(unsigned int priority);
    // Nothing to deplete.
    void deplete() {}

    // Rebuilds the modifiers of all buildings, in the buildings' order.
    void refreshBuildingModifiers();

    // Buildings that the owner's headquarters moves (declared here for the
    // player's headquarters; built with the city's production).
    void addBuilding(BuildingType& building);
    void removeBuilding(BuildingType& building);

    // Names byte by byte; a prefix comes first.
    bool operator<(const City& other) const { return name < other.name; }

    // The record body for a pass: 1 values and references, 2 values, 3
    // references, 4 nothing.
    void serialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Reads and applies a body; throws orvek::core::Exception, with the city
    // unchanged, when the body is short, out of range or names what does not
    // exist.
    void deserialize(orvek::core::Packet& packet, unsigned int pass) override;
    static Record read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context);
    void apply(const Record& record);

private:
    std::map<BuildingType*, unsigned int> buildingCooldowns;
    Modifiers buildingModifiers;
    std::set<BuildingType*> buildings;
    std::vector<bool> colonistLocks;
    std::set<Territory*> controlledTerritories;
    unsigned int farmers;
    unsigned int farmersMax;
    std::string feature;
    double growth;
    unsigned int growthPolicy;
    std::set<Territory*> harvestableTerritories;
    int idleColonists;
    unsigned int miners;
    unsigned int minersMax;
    double moraleFromTakeover;
    std::string name;
    Player* player;
    Player* playerTakenFrom;
    double pollution;
    unsigned int population;
    // Kept by name so that records list it in the same order everywhere.
    std::map<std::string, double> productionProgress;
    double productionLeftOver;
    ProductionQueue productionQueue;
    bool purchasedProductionThisTurn;
    unsigned int scientists;
    bool soldThisTurn;
    unsigned int territoriesAcquired;
    Territory* territory;
    bool territoryChanged;
    Modifiers territoryModifiers;
    Territory* territoryToAcquire;
    unsigned int tier;
    unsigned int workers;
    World& world;
};

} // namespace tarsune::world
