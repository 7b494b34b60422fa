#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/Serializable.h"
#include "game/World/ByID.h"
#include "game/World/Modifiers.h"
#include "game/World/ProductionQueue.h"

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class ArmorType;
class BuildingType;
class InfiniteProducable;
class Operation;
class OperationType;
class Producable;
class ProductionItem;
class Unit;
class UnitDesign;
class UnitType;
class WeaponType;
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
    // Orders territories by entity ID, so that every walk over a city's
    // territories is the same on every run.
    using TerritoryLess = LessByID;
    using TerritorySet = SetByID<Territory>;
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
        SetByName<BuildingType> buildings;
        MapByName<BuildingType, unsigned int> buildingCooldowns;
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
    // Credits per turn, gross food and minerals, growth, habitat, morale,
    // pollution, production and research per turn.
    struct LessByCredits {
        bool operator()(const City* first, const City* second) const;
    };
    struct LessByFood {
        bool operator()(const City* first, const City* second) const;
    };
    struct LessByGrowth {
        bool operator()(const City* first, const City* second) const;
    };
    struct LessByHabitat {
        bool operator()(const City* first, const City* second) const;
    };
    struct LessByMinerals {
        bool operator()(const City* first, const City* second) const;
    };
    struct LessByMorale {
        bool operator()(const City* first, const City* second) const;
    };
    struct LessByPollution {
        bool operator()(const City* first, const City* second) const;
    };
    struct LessByProduction {
        bool operator()(const City* first, const City* second) const;
    };
    struct LessByResearch {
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
    // Changes the owner; on the server a change from one owner to another is
    // a capture with its consequences, a first owner is only taken.
    void setPlayer(Player* value);
    Player* getPlayerTakenFrom() const { return playerTakenFrom; }
    Territory* getTerritory() const { return territory; }
    // Stands the city on the territory: the territory's city and controlling
    // city become this city.
    void setTerritory(Territory* value);
    Territory* getTerritoryToAcquire() const { return territoryToAcquire; }
    const std::string& getFeature() const { return feature; }
    const SetByName<BuildingType>& getBuildings() const { return buildings; }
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
    const TerritorySet& getControlledTerritories() const { return controlledTerritories; }
    void addControlledTerritory(Territory* value);
    void removeControlledTerritory(Territory* value);
    const TerritorySet& getHarvestableTerritories() const { return harvestableTerritories; }

    // Tier + 1, at most 1 for a native owner and 3 otherwise.
    unsigned int getInfluenceRange() const;
    // Tier + 1, tier + 2 for a native owner.
    unsigned int getRecommendedDefenderCount() const;
    // 1,000,000 for priority 4, the priority itself otherwise.
    static double getWeightFromPriority(unsigned int priority);
    // 1 - 0.5^(d / 16) for the owner's modified tile distance d from its
    // headquarters; 0 without headquarters.
    double getFrontierPenalty() const;
    // Nothing to deplete.
    void deplete() {}

    // Rebuilds the modifiers of all buildings, in the buildings' order.
    void refreshBuildingModifiers();

    // Colonists, harvesting, territory acquisition and yields per turn.
    // What the colonists of one territory harvest of one resource.
    struct Harvest {
        explicit Harvest(double value);
        // The next colonist harvests what is left; a territory takes one.
        void addColonist();
        void removeAllColonists();

        int colonists;
        double maxYield;
        double nextYield;
        double yield;
    };
    // One place where the computer player's allocation may put a colonist.
    struct ResourceSource {
        City* city = nullptr;
        double yield = 0.0;
        double baseYield = 0.0;
        double priority = 0.0;
        // Colonists it can still take; -1 without limit.
        int capacity = 0;

        bool operator<(const ResourceSource& other) const { return priority < other.priority; }
    };
    using HarvestMap = std::map<Territory*, Harvest, TerritoryLess>;

    // The founding steps once the city is in the city table: its feature on
    // the tile, the tile and its free neighbours under control, the next
    // tile to acquire, the headquarters or a first worker, the colonists.
    void initialize();
    // Flips a pool's lock and announces the city; a pool above 3 is ignored.
    void toggleColonistLock(unsigned int pool);
    // Moves up to count colonists between two pools (farmers and miners up
    // to their caps); returns how many moved, 0 for a pool above 3.
    unsigned int transferColonists(unsigned int from, unsigned int to, unsigned int count);
    // The player moves colonists by hand: the pool they join locks, so that
    // the governor leaves them there; moving them back where they came from
    // opens the lock that move had set again. Returns how many moved.
    unsigned int placeColonistsByHand(unsigned int from, unsigned int to, unsigned int count);
    // Why one of the city's colonists mines rather than works: while the
    // city's miners are the governor's (their pool unlocked) and the
    // faction's minerals would not last the governor's look-ahead with one
    // of them at work, the turn (1 for the next) in which they would run
    // out then; 0 otherwise.
    unsigned int getMineralShortageTurnWithoutMiner();
    // Gives every colonist without a pool one, or takes surplus colonists out
    // of the largest pools, then places the harvesters.
    void allocateIdleColonists();
    // Spreads the whole population anew to cover the owner's food and
    // mineral needs.
    void allocateAllColonists();
    void refreshHarvestableTerritories();
    // The harvest tables, their caps and the tiles' modifiers from the
    // harvestable tiles, no colonist placed yet.
    void refreshHarvests();
    // Places the farmers and miners, then refreshes the owner's output.
    void refreshHarvestingTerritories();
    // Places count colonists on the richest territories of the map, nearer
    // ones and then lower IDs first between equal yields.
    void refreshHarvestingTerritories(HarvestMap& harvests, unsigned int count) const;
    bool hasHarvestableTerritory(const Territory& value) const;
    const HarvestMap& getFoodHarvestingTerritories() const { return foodHarvestingTerritories; }
    const HarvestMap& getMineralHarvestingTerritories() const { return mineralHarvestingTerritories; }
    void buildFoodScources(std::vector<ResourceSource>& sources);
    void buildMineralScources(std::vector<ResourceSource>& sources);
    void buildProductionScources(std::vector<ResourceSource>& sources);
    void buildResearchScources(std::vector<ResourceSource>& sources);
    // The colonist pools and constant yields that the computer player's
    // allocation reads and writes directly (the constants as last refreshed).
    int getIdleColonists() const { return idleColonists; }
    void setIdleColonists(int value) { idleColonists = value; }
    void setFarmers(unsigned int value) { farmers = value; }
    void setMiners(unsigned int value) { miners = value; }
    double getFoodPerTurnConstant() const { return foodPerTurnConstant; }
    double getMineralsPerTurnConstant() const { return mineralsPerTurnConstant; }
    double getProductionPerTurnConstant() const { return productionPerTurnConstant; }
    // Takes control of every free neighbour of the city's territory.
    void acquireNeighbors();
    // Takes control of the territory to acquire while fewer territories were
    // acquired than the city has colonists.
    void acquireTerritory();
    // Takes the territory when the city may acquire it; otherwise (and for
    // none) chooses the best one within four tiles, or none.
    void setTerritoryToAcquire(Territory* value);
    std::string getTerritoryAcquireTurnsLeft() const;
    // Gives up control of every controlled territory.
    void releaseTerritories();
    void buildSightedAndExploredTerritories(SetByID<Territory>& sighted, SetByID<Territory>& explored) const;

    // Pass 0: habitat, pollution, morale, growth, food, minerals, production
    // and research; pass 1: growth, the mineral shortage and credits.
    void refreshResourceOutput(unsigned int pass);
    void refreshHabitat();
    void refreshPollutionPerTurn();
    void refreshMorale();
    void refreshFoodPerTurn();
    void refreshMineralsPerTurn();
    void refreshProductionPerTurn(unsigned int pass);
    void refreshResearchPerTurn();
    void refreshCreditsPerTurn();
    // 5 % of the colonists' output per point of morale, nothing at -20.
    void applyMorale(double& value) const;
    // A native hive produces creatures until enough defenders call it home.
    double getProductionPerTurn() const;
    // 0 for a native owner.
    double getMorale() const;
    double getPollutionPerTurn() const;
    double getResearchPerTurn() const;

    double getCreditsPerTurn() const { return creditsPerTurn; }
    double getCreditsPerTurnFromAdvancements() const { return creditsPerTurnFromAdvancements; }
    double getCreditsPerTurnFromBuildings() const { return creditsPerTurnFromBuildings; }
    double getCreditsPerTurnFromBuildingUpkeep() const { return creditsPerTurnFromBuildingUpkeep; }
    double getCreditsPerTurnFromFaction() const { return creditsPerTurnFromFaction; }
    double getCreditsPerTurnFromMorale() const { return creditsPerTurnFromMorale; }
    double getCreditsPerTurnFromProduction() const { return creditsPerTurnFromProduction; }
    double getCreditsPerTurnFromTaxes() const { return creditsPerTurnFromTaxes; }
    double getCreditsPerTurnFromTerritories() const { return creditsPerTurnFromTerritories; }
    double getFoodPerTurn() const { return foodPerTurn; }
    double getGrossFoodPerTurn() const { return grossFoodPerTurn; }
    double getFoodPerTurnFromBuildings() const { return foodPerTurnFromBuildings; }
    double getFoodPerTurnFromFarmers() const { return foodPerTurnFromFarmers; }
    double getFoodPerTurnFromMorale() const { return foodPerTurnFromMorale; }
    double getFoodPerTurnFromPopulation() const { return foodPerTurnFromPopulation; }
    double getMineralsPerTurn() const { return mineralsPerTurn; }
    double getGrossMineralsPerTurn() const { return grossMineralsPerTurn; }
    double getMineralsPerTurnFromBuildings() const { return mineralsPerTurnFromBuildings; }
    double getMineralsPerTurnFromMiners() const { return mineralsPerTurnFromMiners; }
    double getMineralsPerTurnFromMorale() const { return mineralsPerTurnFromMorale; }
    double getGrossProductionPerTurn() const { return grossProductionPerTurn; }
    double getProductionPerTurnFromAdvancements() const { return productionPerTurnFromAdvancements; }
    double getProductionPerTurnFromBuildings() const { return productionPerTurnFromBuildings; }
    double getProductionPerTurnFromFaction() const { return productionPerTurnFromFaction; }
    double getProductionPerTurnFromMineralShortage() const { return productionPerTurnFromMineralShortage; }
    double getProductionPerTurnFromMorale() const { return productionPerTurnFromMorale; }
    double getProductionPerTurnFromTerritories() const { return productionPerTurnFromTerritories; }
    double getProductionPerTurnFromWorkers() const { return productionPerTurnFromWorkers; }
    double getResearchPerTurnFromAdvancements() const { return researchPerTurnFromAdvancements; }
    double getResearchPerTurnFromBuildings() const { return researchPerTurnFromBuildings; }
    double getResearchPerTurnFromFaction() const { return researchPerTurnFromFaction; }
    double getResearchPerTurnFromMorale() const { return researchPerTurnFromMorale; }
    double getResearchPerTurnFromScientists() const { return researchPerTurnFromScientists; }
    double getResearchPerTurnFromTerritories() const { return researchPerTurnFromTerritories; }
    double getHabitat() const { return habitat; }
    double getHabitatFromAdvancements() const { return habitatFromAdvancements; }
    double getHabitatFromBuildings() const { return habitatFromBuildings; }
    double getHabitatFromCity() const { return habitatFromCity; }
    double getHabitatFromFaction() const { return habitatFromFaction; }
    double getHabitatFromPopulation() const { return habitatFromPopulation; }
    double getMoraleFromAdvancements() const { return moraleFromAdvancements; }
    double getMoraleFromBuildings() const { return moraleFromBuildings; }
    double getMoraleFromFaction() const { return moraleFromFaction; }
    double getMoraleFromHabitat() const { return moraleFromHabitat; }
    double getMoraleFromPollution() const { return moraleFromPollution; }
    double getMoraleFromRazing() const { return moraleFromRazing; }
    double getMoraleFromTerritories() const { return moraleFromTerritories; }
    double getPollutionPerTurnFromAdvancements() const { return pollutionPerTurnFromAdvancements; }
    double getPollutionPerTurnFromBuildings() const { return pollutionPerTurnFromBuildings; }
    double getPollutionPerTurnFromFaction() const { return pollutionPerTurnFromFaction; }
    double getPollutionPerTurnFromFood() const { return pollutionPerTurnFromFood; }
    double getPollutionPerTurnFromMinerals() const { return pollutionPerTurnFromMinerals; }
    double getPollutionPerTurnFromProduction() const { return pollutionPerTurnFromProduction; }
    double getPollutionPerTurnFromResearch() const { return pollutionPerTurnFromResearch; }
    double getPollutionPerTurnFromTerritories() const { return pollutionPerTurnFromTerritories; }

    // Growth, production and purchase, the city's turn, damage and razing.
    // Pass 0: natural growth and the share in the owner's growth pool; pass
    // 1: migration, modifiers, production, starvation and razing.
    void refreshGrowthPerTurn(unsigned int pass);
    // 0 for a native owner.
    double getGrowthPerTurn() const;
    double getGrowthPerTurnFromAdvancements() const { return growthPerTurnFromAdvancements; }
    double getGrowthPerTurnFromBuildings() const { return growthPerTurnFromBuildings; }
    double getGrowthPerTurnFromFaction() const { return growthPerTurnFromFaction; }
    double getGrowthPerTurnFromMigration() const { return growthPerTurnFromMigration; }
    double getGrowthPerTurnFromNaturalGrowth() const { return growthPerTurnFromNaturalGrowth; }
    double getGrowthPerTurnFromProduction() const { return growthPerTurnFromProduction; }
    double getGrowthPerTurnFromRazing() const { return growthPerTurnFromRazing; }
    double getGrowthPerTurnFromStarvation() const { return growthPerTurnFromStarvation; }
    double getGrowthPerTurnFromTerritories() const { return growthPerTurnFromTerritories; }
    // 2^((morale + habitat) / 8): the city's share of the owner's migration.
    double getGrowthWeight() const;
    // The growth step of the turn: colonists are born for every threshold
    // reached (one CityGrown event each) and die while the store is negative.
    void grow();
    // Turns until the population changes (1 to 99), 0 when it does not.
    unsigned int getGrowthTurnsLeft() const;
    // The same as text, red when shrinking, "-" when static.
    std::string getGrowthTurnsLeftCaption() const;

    // Queue edits; none announces anything.
    void addProduction(const std::string& name);
    // Replaces the head item.
    void setProduction(const std::string& name);
    // An index outside the queue is logged and changes nothing.
    void removeProduction(unsigned int index);
    void clearProduction() { productionQueue.clear(); }
    // The production available to the head item: the stored production and
    // the head's kept progress.
    double getProduction() const;
    // The production step of the turn: completes the head item when paid.
    void produce();
    // Creates what the item produces; false when nothing could be created.
    // Throws "Invalid production." for an item of no known kind.
    bool spawnProduction(const ProductionItem& item);
    void addBuilding(BuildingType& building);
    void removeBuilding(BuildingType& building);
    bool canSell(const BuildingType& building) const;
    // Whether the city is the controlling player's (always, in a world
    // without a controller), as for units.
    bool belongsToController() const;
    void sell(BuildingType& building);
    double getSellValue(const BuildingType& building) const;
    double getBuyoutCost() const;
    double getPurchaseCost(const Producable& producable) const;
    // The purchase cost in the whole credits the owner is shown and pays:
    // rounded up, so that a purchase never takes more than its price.
    unsigned int getPurchasePrice(const Producable& producable) const;
    bool canPurchase(const Producable& producable) const;
    // Buys the named item out; index is its queue position, -1 when it is not
    // queued. Nothing happens when it was refused. Without announce the city
    // and its owner are not announced changed (a computer player's pass runs
    // on a worker thread, which must not send world messages).
    void purchaseProduction(const std::string& name, int index, bool announce = true);
    // Counts building cooldowns down and lets the takeover penalty recover.
    void cooldown();
    std::string getProductionTurnsRequired(double missing) const;
    std::string getProductionTurnsRequired(const Producable& producable, int index) const;
    // The turns until the head of the queue is done; a standing item at the
    // head (one that is never done) reads as going on ("GUI/StandingProduction").
    std::string getProductionTurnsLeft() const;
    // The first standing item (one that is never done, so that nothing behind
    // it starts) among the queue's entries before the index; null when none
    // is, or for an index below 1.
    const InfiniteProducable* getStandingProductionBefore(int index) const;
    std::vector<BuildingType*> getProducableBuildings() const;
    std::vector<InfiniteProducable*> getProducableInfiniteProducables() const;
    std::vector<OperationType*> getProducableOperations() const;
    std::vector<UnitDesign*> getProducableUnitDesigns() const;
    std::vector<UnitType*> getProducableUnitTypes() const;
    std::vector<WeaponType*> getProducableWeapons() const;
    std::vector<ArmorType*> getProducableArmors() const;

    // The city's turn on the server: pass 0 production and growth, pass 1
    // territory, colonists, cooldowns and announcements.
    void process(unsigned int pass);
    // Removes the city from the world and deletes it; the unit and the
    // razing player may be null. The city must not be used afterwards.
    void raze(Unit* unit, const std::string& reason, const Player* razingPlayer);
    // A native unit attacks: the city survives and kills it, or is razed.
    void sufferPowerDamage(Unit& unit);
    // The population loses the fraction; a city that may not be razed stays
    // at population 0.
    void sufferHealthDamage(double fraction, const std::string& source, const Player* damagingPlayer, bool mayRaze);
    void sufferOperationPowerDamage(double power, const Operation& operation, bool mayRaze);
    // 50 x (2 - the world's pollution intensity), rounded.
    double getPollutionThreshold() const;
    // The pollution step: the pollution per turn is gathered, and every
    // threshold's worth pollutes one harvested tile at random and raises
    // every native player's aggression against the owner by 1. Nothing for
    // a native or owner-less city.
    void pollute();
    // Turns until the gathered pollution passes the threshold, 1 to 99, or
    // the infinity text when it never will at the current rate.
    std::string getPollutionTurnsLeft() const;

    // Names byte by byte; a prefix comes first.
    bool operator<(const City& other) const { return name < other.name; }

    // What the stream does not carry, rebuilt once a world is loaded: the
    // harvest tables, their caps and the tiles' modifiers from the
    // harvestable tiles as read, and the farmers and miners placed on them.
    // The pools and the harvestable tiles stay as read.
    void refreshAfterLoad();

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
    // The pool a player's city gives its next idle colonist for the
    // faction's needs (food, minerals, the city's first worker), -1 for
    // none; the pools' counts and this run's caps, indexed by ColonistPool.
    int getNeededPool(unsigned int* const pools[], const unsigned int caps[]);
    // Whether the faction's minerals last with one more worker in this city,
    // the pools as they stand.
    bool workerLasts();
    // The governor's moves of placed colonists between a player's unlocked
    // pools (a locked pool holds what the player placed by hand), once in
    // each turn of the city: to the farmers while the faction's food would
    // not last, to the miners while its minerals would not (the city's first
    // worker included), and into the city's first worker while it has none
    // and the food and minerals last with it; each move keeps what the
    // faction needed before it.
    void rebalanceColonists();

    MapByName<BuildingType, unsigned int> buildingCooldowns;
    Modifiers buildingModifiers;
    SetByName<BuildingType> buildings;
    std::vector<bool> colonistLocks;
    // The player's last move of colonists by hand, so that a move back can
    // open the lock it set: its pools, the colonists it placed that have not
    // gone back yet (0 for none) and whether it locked the pool they joined.
    // Kept while the city lives, not stored: after a load a move back locks
    // as any other move.
    struct HandPlacement {
        unsigned int from = 0;
        unsigned int to = 0;
        unsigned int count = 0;
        bool locked = false;
    } handPlacement;
    TerritorySet controlledTerritories;
    unsigned int farmers;
    unsigned int farmersMax;
    std::string feature;
    double growth;
    unsigned int growthPolicy;
    TerritorySet harvestableTerritories;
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
    // Growth, production and purchase, the city's turn, damage and razing.
    double growthPerTurn = 0.0;
    double growthPerTurnFromAdvancements = 0.0;
    double growthPerTurnFromBuildings = 0.0;
    double growthPerTurnFromFaction = 0.0;
    double growthPerTurnFromMigration = 0.0;
    double growthPerTurnFromNaturalGrowth = 0.0;
    double growthPerTurnFromProduction = 0.0;
    double growthPerTurnFromRazing = 0.0;
    double growthPerTurnFromStarvation = 0.0;
    double growthPerTurnFromTerritories = 0.0;
    // The population that survived damage, with the map, the colonists and
    // the announcements that follow it.
    void setSurvivingPopulation(unsigned int remaining);
    // Raises an event of the type for the receiver, with its texts and
    // data.
    void raiseEvent(unsigned int type, const Player& receiver, const std::vector<std::string>& texts,
                    const orvek::core::Packet* data) const;
    // Colonists, harvesting and yields per turn: the harvests and the cached
    // values with their parts by source, all 0 until the first refresh.
    HarvestMap foodHarvestingTerritories;
    HarvestMap mineralHarvestingTerritories;
    double creditsPerTurn = 0.0, creditsPerTurnFromAdvancements = 0.0, creditsPerTurnFromBuildings = 0.0,
           creditsPerTurnFromBuildingUpkeep = 0.0, creditsPerTurnFromFaction = 0.0, creditsPerTurnFromMorale = 0.0,
           creditsPerTurnFromProduction = 0.0, creditsPerTurnFromTaxes = 0.0, creditsPerTurnFromTerritories = 0.0;
    double foodPerTurn = 0.0, foodPerTurnCoefficient = 0.0, foodPerTurnConstant = 0.0, foodPerTurnFromBuildings = 0.0,
           foodPerTurnFromBuildingsCoefficient = 0.0, foodPerTurnFromBuildingsConstant = 0.0,
           foodPerTurnFromFarmers = 0.0, foodPerTurnFromMorale = 0.0, foodPerTurnFromPopulation = 0.0;
    double grossFoodPerTurn = 0.0, grossMineralsPerTurn = 0.0, grossProductionPerTurn = 0.0;
    double habitat = 0.0, habitatFromAdvancements = 0.0, habitatFromBuildings = 0.0, habitatFromCity = 0.0,
           habitatFromFaction = 0.0, habitatFromPopulation = 0.0;
    double mineralsPerTurn = 0.0, mineralsPerTurnCoefficient = 0.0, mineralsPerTurnConstant = 0.0,
           mineralsPerTurnFromBuildings = 0.0, mineralsPerTurnFromBuildingsCoefficient = 0.0,
           mineralsPerTurnFromBuildingsConstant = 0.0, mineralsPerTurnFromMiners = 0.0,
           mineralsPerTurnFromMorale = 0.0;
    double morale = 0.0, moraleFromAdvancements = 0.0, moraleFromBuildings = 0.0, moraleFromFaction = 0.0,
           moraleFromHabitat = 0.0, moraleFromPollution = 0.0, moraleFromTerritories = 0.0, moraleFromRazing = 0.0;
    double pollutionPerTurn = 0.0, pollutionPerTurnFromAdvancements = 0.0, pollutionPerTurnFromBuildings = 0.0,
           pollutionPerTurnFromFaction = 0.0, pollutionPerTurnFromFood = 0.0, pollutionPerTurnFromMinerals = 0.0,
           pollutionPerTurnFromProduction = 0.0, pollutionPerTurnFromResearch = 0.0,
           pollutionPerTurnFromTerritories = 0.0;
    double productionPerTurn = 0.0, productionPerTurnCoefficient = 0.0, productionPerTurnConstant = 0.0,
           productionPerTurnFromAdvancements = 0.0, productionPerTurnFromAdvancementsCoefficient = 0.0,
           productionPerTurnFromAdvancementsConstant = 0.0, productionPerTurnFromBuildings = 0.0,
           productionPerTurnFromBuildingsCoefficient = 0.0, productionPerTurnFromBuildingsConstant = 0.0,
           productionPerTurnFromFaction = 0.0, productionPerTurnFromFactionCoefficient = 0.0,
           productionPerTurnFromFactionConstant = 0.0, productionPerTurnFromMineralShortage = 0.0,
           productionPerTurnFromMorale = 0.0, productionPerTurnFromTerritories = 0.0,
           productionPerTurnFromTerritoriesCoefficient = 0.0, productionPerTurnFromTerritoriesConstant = 0.0,
           productionPerTurnFromWorkers = 0.0;
    double researchPerTurn = 0.0, researchPerTurnCoefficient = 0.0, researchPerTurnConstant = 0.0,
           researchPerTurnFromAdvancements = 0.0, researchPerTurnFromAdvancementsCoefficient = 0.0,
           researchPerTurnFromAdvancementsConstant = 0.0, researchPerTurnFromBuildings = 0.0,
           researchPerTurnFromBuildingsCoefficient = 0.0, researchPerTurnFromBuildingsConstant = 0.0,
           researchPerTurnFromFaction = 0.0, researchPerTurnFromFactionCoefficient = 0.0,
           researchPerTurnFromFactionConstant = 0.0, researchPerTurnFromMorale = 0.0,
           researchPerTurnFromScientists = 0.0, researchPerTurnFromTerritories = 0.0,
           researchPerTurnFromTerritoriesCoefficient = 0.0, researchPerTurnFromTerritoriesConstant = 0.0;
    World& world;
};

} // namespace tarsune::world
