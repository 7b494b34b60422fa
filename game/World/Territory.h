#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Serializable.h"
#include "engine/Core/Vector.h"
#include "game/World/ByID.h"
#include "game/World/Feature.h"
#include "game/World/Modifiers.h"
#include "game/World/TerritoryList.h"

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class City;
class Feature;
class Operation;
class Player;
class RecordContext;
class Unit;
class UnitType;
class World;

// One hexagonal tile of the map. Its ID is its slot in the territory table.
// It keeps its neighbourhoods (adjacent tiles and the tiles within 2 and 4
// steps), each ordered by territory ID so that every walk over them is the
// same on every run; the tiles within 10 steps are found when asked.
class Territory : public orvek::core::Messenger, public orvek::core::Entity, public orvek::core::Serializable {
public:
    static const double WIDTH;
    static const double HEIGHT;
    static const double HALF_WIDTH;
    static const double HALF_HEIGHT;
    static const int BOUNDARY;

    // Orders territories by entity ID.
    using LessByID = tarsune::world::LessByID;
    using Set = SetByID<Territory>;
    // Orders feature types by name, so that countdowns are written in the
    // same order on every run.
    struct LessByFeatureName {
        bool operator()(const Feature* a, const Feature* b) const;
    };
    using Durations = std::map<Feature*, unsigned int, LessByFeatureName>;

    // What one territory record body carries, read and checked before anything
    // of the world changes.
    struct Record {
        unsigned int pass = 0;
        bool values = false;
        unsigned short x = 0;
        unsigned short y = 0;
        bool land = false;
        bool landNeighbor = false;
        bool waterNeighbor = false;
        double mineralsAvailable = 1.0;
        std::vector<Feature*> features;
        bool durations = false;
        std::vector<std::pair<Feature*, unsigned int>> featureDurations;
        bool references = false;
        unsigned short city = 0xFFFF;
        unsigned short controllingCity = 0xFFFF;
    };

    explicit Territory(World& world);
    ~Territory() override;
    Territory(const Territory&) = delete;
    Territory& operator=(const Territory&) = delete;

    World& getWorld() const { return world; }
    const orvek::core::Vector& getCoordinates() const { return coordinates; }
    const orvek::core::Vector& getPosition() const { return position; }
    // Stores the tile coordinates, clears the boundary flag and places the
    // centre at the world's position of the tile.
    void setCoordinates(const orvek::core::Vector& value);
    bool isBoundary() const { return boundary; }
    bool isLand() const { return land; }
    bool isWater() const { return !land; }
    void setLand(bool value) { land = value; }
    bool hasLandNeighbor() const { return landNeighbor; }
    void setLandNeighbor(bool value) { landNeighbor = value; }
    bool hasWaterNeighbor() const { return waterNeighbor; }
    void setWaterNeighbor(bool value) { waterNeighbor = value; }
    double getMineralsAvailable() const { return mineralsAvailable; }
    void setMineralsAvailable(double value) { mineralsAvailable = value; }
    bool isObstructingSight() const { return obstructingSight; }
    const Modifiers& getModifiers() const { return modifiers; }

    // Features.
    const std::vector<Feature*>& getFeatures() const { return features; }
    const Durations& getFeatureDurations() const { return featureDurations; }
    // One of the features on the tile has the name.
    bool hasFeature(const std::string& name) const;
    // Turns left of a timed feature, 0 without a countdown.
    unsigned int getFeatureDuration(const Feature& feature) const;
    // Replaces the features in the given order and refreshes the modifiers.
    void setFeatures(const std::vector<Feature*>& value);
    // Rebuilds the union of the features' modifiers and whether one of them
    // blocks the line of sight.
    void refreshModifiers();
    // A feature goes first when its display priority is smaller.
    static bool compareFeatures(const Feature* a, const Feature* b);
    bool hasFeatureWithType(unsigned int type) const;
    // The first feature of the type in display order, or null.
    Feature* getFeatureWithType(unsigned int type) const;
    // Whether the feature may stand on the tile now.
    bool supportsFeature(const Feature& feature) const;
    bool canBePolluted() const;
    // Adds the feature of the name, for a number of turns (0: for good), when
    // it is not there yet and the tile supports it; announces the tile, the
    // tiles within the feature's update radius and, for a timed feature, the
    // new countdown as a partial record. An unknown name throws and changes
    // nothing.
    void addFeature(const std::string& name, unsigned int turns);
    void pollute();
    // Removes the first feature of the name; its countdown stays.
    void removeFeature(const std::string& name);
    void removeFeatureWithType(unsigned int type);
    // The turn step: counts the timed features down and removes those whose
    // time is up.
    void process();
    void proceedFeatureDurations();

    // Yields per turn, folded over the features in display order; the
    // player's modifiers are folded in last when a player is given.
    double getFood(const Player* player) const;
    double getMinerals(const Player* player) const;
    double getCredits() const;
    double getProduction() const;
    double getResearch() const;
    double getGrowth() const;
    double getMorale() const;
    double getPollution() const;
    double getMovementCost(const Unit& unit) const;

    // What the map views show of the tile. The features' display names and
    // properties texts in display order, each under a large heading.
    std::string getProperties() const;
    // The ambient sound of the feature with the highest type code that has
    // one (the last of equal codes); empty when none has.
    std::string getAmbientSound() const;
    // Merge the render data of every feature that has data of the kind into
    // the accumulator, in display order.
    void modifyBuildings(Feature::Buildings& combined) const;
    void modifyGround(Feature::Ground& combined) const;
    void modifyRocks(Feature::Rocks& combined) const;
    void modifyRoads(Feature::Roads& combined) const;
    void modifyVegetation(Feature::Vegetation& combined) const;
    // The vegetation merged from all features lets plants grow.
    bool hasVegetation() const;

    // Neighbourhoods.
    const Set& getNeighbors() const { return neighbors; }
    const TerritoryList& getNeighborsNearby() const { return neighborsNearby; }
    const TerritoryList& getNeighborsInTheArea() const { return neighborsInTheArea; }
    // The territory and every tile within 10 steps, walked out each time.
    TerritoryList getTerritoriesInTheRegion() const;
    // Links an adjacent tile; the territory itself is never its own neighbour.
    void addNeighbor(Territory& territory);
    // Fills the lists of tiles within 2 and 4 steps from the linked
    // neighbours.
    void setDistantNeighborsAndTerritories();
    // The adjacent tile in direction 0 to 5 (once around the hexagon, starting
    // at the lower left); any other direction gives the territory itself.
    Territory& getNeighbor(unsigned int direction) const;
    // Every tile 1 to range steps away.
    Set getNeighborsInRange(unsigned int range) const;
    // The territory and every one within the range of it, each once.
    Set getArea(unsigned int range) const;
    // The tiles reachable in at most range steps over the same surface (land
    // or water), the territory itself included.
    Set getConnectedNeighborsInRange(unsigned int range) const;
    unsigned int getAccessibleWaterTerritories() const { return accessibleWaterTerritories; }
    // Counts the water tiles reachable through water from this tile.
    void setAccessibleWaterTerritories();
    // Sets the count as the territory manager finds it for every tile at once.
    void setAccessibleWaterTerritories(unsigned int count) { accessibleWaterTerritories = count; }

    // Geometry and texts.
    // The centre moved by whole map sizes to lie nearest to the other tile.
    orvek::core::Vector getPositionWrapped(const Territory& other) const;
    // Tiles to the nearest map edge.
    int getEdgeDistance() const;
    // "(x, y)".
    std::string getCoordinatesString() const;
    // "XxYy".
    std::string getCoordinatesStringAlt() const;

    // Units and cities.
    const std::vector<Unit*>& getUnits() const { return units; }
    // Puts a unit on top of the stack; a unit already there stays where it
    // is. With enter, a server world runs the arrival: the enemy warning,
    // the discovery of the unit's type, the ruins, the city standing here and
    // the guards nearby.
    void addUnit(Unit& unit, bool enter = false, bool refresh = false);
    void removeUnit(Unit& unit);
    City* getCity() const { return city; }
    void setCity(City* value) { city = value; }
    // The ID of the city on the tile, all bits set without one.
    unsigned int getCityID() const;
    City* getControllingCity() const { return controllingCity; }
    void setControllingCity(City* value);
    // Only unlinks the controller, announcing nothing and making no city
    // choose again: for a city or territory being destroyed, whose
    // neighbours may be gone already.
    void clearControllingCity();
    Player* getControllingPlayer() const;

    // The stack, bottom first, and who stands on the tile.
    void bringToTop(Unit& unit);
    void killAllUnits();
    std::vector<Unit*> getIdleUnits() const;
    std::vector<Unit*> getUnitsWithoutTransport() const;
    std::vector<Unit*> getMovableUnits() const;
    // The tile's defenders: neither moving, vanishing nor carried.
    std::vector<Unit*> getNonMovingUnits() const;
    std::vector<Unit*> getNonMovingUnitsSorted() const;
    std::vector<Unit*> getUnitsSorted() const;
    // The controlled player's selectable units, top first; the category
    // variant keeps those of the unit category.
    std::vector<Unit*> getSelectableControllerUnits() const;
    std::vector<Unit*> getSelectableControllerUnits(unsigned int category) const;
    std::vector<Unit*> getAllMilitaryDefenders(const Player& player) const;
    // Every unit in motion and one unit for the standing stack.
    std::vector<Unit*> getVisibleUnits() const;
    Unit* getSelectableUnit() const;
    Player* getPlayer() const;
    Player* getPlayerOrControllingPlayer() const;
    Player* getContact(const Player& player) const;
    bool hasPlayerUnits(const Player& player) const;
    bool hasPlayer(const Player& player) const;
    bool hasAllyUnits(const Player& player) const;
    bool hasEnemyCity(const Player& player) const;
    bool hasEnemyUnits(const Player& player) const;
    bool hasEnemy(const Player& player) const;
    bool hasEnemyUnitsNearby(const Player& player) const;
    bool hasNonEnemyCity(const Player& player) const;
    bool hasNonEnemyUnits(const Player& player) const;
    bool hasNonEnemy(const Player& player) const;
    bool hasNonAlliedCity(const Player& player) const;
    bool hasNonAlliedUnits(const Player& player) const;
    bool hasNonAllied(const Player& player) const;
    bool hasNonNativeLifeNearby() const;
    bool hasNonNativeLifeInTheArea() const;
    bool hasUnitOrOperationWithStallingState() const;
    bool isVisibleToHumanPlayer() const;
    // The city nearest by tile distance; the first of equally near ones.
    City* getClosestCityByTileDistance(const std::vector<City*>& cities) const;

    // Arrival, operation damage and displacement (server side).
    void warn(const Unit& unit);
    void discoverUnitType(const UnitType& unitType);
    void exploreFeatures(Unit& unit);
    void captureCity(Unit& unit);
    void wakeUpNearbyGuardingUnits(const Unit& unit);
    // Strikes every uncarried unit (and the city, with includeCity) with an
    // operation's power; the struck players are added to the set.
    void damage(double power, bool includeCity, const Operation& operation, SetByID<Player>& players);
    void displaceUnitsWithoutPermissionToEnter();
    // The nearest tile, breadth first from this one, that the unit may enter.
    Territory* getClosestTerritoryThatCanBeEntered(const Unit& unit) const;

    // Defence values against an attacking unit or an operation (either may
    // be null); with city, the population of a non-native city counts.
    double getPower(bool withCity) const;
    double getDefendingPower(const Unit* attacker, const Operation* operation, bool withCity) const;
    double getEfficiency(double attackPower, double strength, const Unit* attacker, const Operation* operation,
                         bool withCity) const;
    double getCasualties(double strength, const Unit* attacker, const Operation* operation, bool withCity) const;
    // The units' mean health weighted by their full power.
    double getHealth() const;
    // One line of the defenders list: our own markup (the icons before, the
    // powers after) around a unit's or city's name, which is shown as
    // written and never read as markup.
    struct DefenderLine {
        std::string before;
        std::string name;
        std::string after;
        bool operator==(const DefenderLine& other) const = default;
    };
    // A line per defender in stack order (bottom first), then the city's
    // population when it counts.
    std::vector<DefenderLine> getDefendersString(const Unit* attacker, const Operation* operation,
                                                 bool withCity) const;
    // The enemy defender against which the attacker stands the worst chance,
    // with that chance; (0, null) without one.
    std::pair<double, Unit*> getDefenderAndAttackerVictoryChance(const Unit& attacker) const;
    Unit* getDefender(const Unit& attacker) const;

    // Control by cities.
    // Hands the tile to another city (or frees it) and refreshes both.
    void transferControl(City* value);
    // The controlling city takes its harvestable tiles and colonists anew.
    void refreshControllingCity();
    // The same after an enemy of the controlling city's owner entered or
    // left a tile without a city.
    void refreshControllingCity(const Unit& unit);
    // Free, within the city's influence, explored by its owner and next to
    // one of its tiles.
    bool canBeAcquiredByCity(const City& value) const;
    // Controlled by the city, without enemy or pollution.
    bool canBeHarvestedByCity(const City& value) const;
    // Founds a city of the player with the map feature here; null when a
    // city stands here already.
    City* addCity(const std::string& feature, Player& player);
    bool canAddCity(const Player& player) const;
    // What stands in the way of a city of the player here, as a key of the
    // language table ("Orders/BuildCity..."); empty exactly when canAddCity
    // holds.
    std::string getCityObstacle(const Player& player) const;
    // What keeps the feature from being added here (a farm on a city, a
    // mine on water, a second improvement), as a key of the language table
    // ("Orders/Feature..."); empty exactly when supportsFeature holds.
    std::string getFeatureObstacle(const Feature& feature) const;

    // Evaluation. Priorities are negative when worth taking, more negative
    // being better, and 0 when unsuitable.
    double getScore() const;
    double getColonizationPriority() const;
    double getStartPriority(const SetByID<Territory>& starts) const;
    // The tile distance to the nearest tile held by a non-native player or
    // in the set; all bits set without one.
    unsigned int getClosestPlayerDistance(const SetByID<Territory>& territories) const;
    double getLandscapePriorityToAddFeature(const Player& player, const Feature& feature) const;
    double getLandscapePriorityToRemoveFeature(const Player& player, const Feature& feature) const;
    // At most one modification or vegetation: the one raising the player's
    // yields here the most.
    std::vector<Feature*> getRecommendedImprovements(const Player& player) const;
    // The power of the player's enemies here as far as the player may know.
    double getEnemyPower(const Player& player) const;
    double getAdjacentEnemyPower(const Player& player) const;
    double getNearbyEnemyPower(const Player& player) const;
    double getEnemyPowerInTheArea(const Player& player) const;
    double getEnemyPowerInRange(const Player& player, unsigned int range) const;
    bool hasNativeLifeInRange(unsigned int range) const;
    bool hasCityInRange(unsigned int range) const;
    double getFeatureDensity(const std::vector<std::pair<std::string, double>>& weights) const;
    double getUnitDensity(const std::map<std::string, double>& weights) const;
    double getHivePopulationDensity(unsigned int range) const;

    // The record body for a pass: 1 values and references, 2 values and
    // countdowns, 3 references, 10 countdowns; nothing for other passes.
    void serialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Reads and applies a body; throws orvek::core::Exception, with the
    // territory unchanged, when the body is short or names what does not exist.
    void deserialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Reads a body without changing anything; throws on a short body, an
    // unknown feature or coordinates outside the context's map.
    static Record read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context);
    // Applies a body that read accepted.
    void apply(const Record& record);

    // The IDs of the tiles within 4 steps, in ID order: the area's tiles for
    // walks that need only their IDs.
    const std::vector<unsigned int>& getNeighborIDsInTheArea() const { return neighborIDsInTheArea; }

private:
    // Every tile 1 to range steps away, in ID order.
    std::vector<Territory*> collectNeighborsInRange(unsigned int range) const;
    // Announces the tile and every tile within the radius as changed.
    void announceAround(unsigned int radius);
    // Announces the tile's countdowns as a partial record.
    void announceCountdowns();

    World& world;
    orvek::core::Vector coordinates;
    orvek::core::Vector position;
    bool boundary;
    bool land;
    bool landNeighbor;
    bool waterNeighbor;
    double mineralsAvailable;
    std::vector<Feature*> features;
    Durations featureDurations;
    Modifiers modifiers;
    bool obstructingSight;
    Set neighbors;
    TerritoryList neighborsNearby;
    TerritoryList neighborsInTheArea;
    // Set once the lists above are filled; the region is empty before.
    bool neighborhoodsSet = false;
    unsigned int accessibleWaterTerritories;
    std::vector<Unit*> units;
    City* city;
    City* controllingCity;
    std::vector<unsigned int> neighborIDsInTheArea;
};

} // namespace tarsune::world
