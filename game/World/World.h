#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Messenger.h"
#include "engine/Core/Serializable.h"
#include "engine/Core/Vector.h"

namespace orvek::core {
class LanguageManager;
class Packet;
} // namespace orvek::core

namespace tarsune::core {
class Data;
}

namespace tarsune::world {

class AdvancementManager;
class ArmorTypeManager;
class BuildingTypeManager;
class CityManager;
class DeviceTypeManager;
class EventManager;
class FactionManager;
class FeatureManager;
class InfiniteProducableManager;
class ModificationTypeManager;
class OperationManager;
class OperationTypeManager;
class PlanetaryNews;
class Player;
class PlayerManager;
class Pollution;
class ResearchTree;
class Serializer;
class Sorter;
class TechnologyManager;
class Territory;
class TerritoryManager;
class UnitDesignFactory;
class UnitManager;
class UnitSpecManager;
class UnitTypeManager;
class WeaponTypeManager;
class WorldGenerator;
class WorldParameters;

// The root of the world state: the content managers, the entity tables, the
// parameters and every world-wide service. The client's mirror (server flag
// false) is filled from the server's stream; the server's world creates
// worlds and processes turns. Every change is announced to the receivers with
// a world message, the world itself being the first receiver.
class World : public orvek::core::Messenger, public orvek::core::Serializable {
public:
    static const int PLAYERS_MAX;
    static const int NON_NATIVE_PLAYERS_MAX;

    // The computer players' passes run on aiThreadCount threads, the calling
    // one included; 0 takes one per processor. With 1 the turn thread runs
    // every computer player itself, in ID order, so that a seed repeats a
    // whole game exactly.
    World(orvek::core::LanguageManager& languageManager, bool server, unsigned int aiThreadCount = 0);
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void onMessage(const orvek::core::Message& message) override;

    // Loads the content below directory + "World/" through the loader: the
    // eleven folders (user copies first), then the requirements, the world
    // parameters and the generator settings. Each folder's files are read on
    // up to `threads` workers: 0 for one per processor, 1 for the calling
    // thread alone.
    void setFromDirectory(tarsune::core::Data& data, std::string directory, unsigned int threads = 0);

    // Empties the world: operations, units, cities, territories, events and,
    // when asked, players, each announced as removed, then the world as
    // destroyed. The server's world announces nothing.
    void destroy(bool players);
    // Announces the whole world, ending with WORLD_CREATED.
    void sendCreationMessages();

    // The turn cycle of the server's world. create replaces the content by a
    // newly generated world at turn 1 from a seed drawn after reseeding the
    // thread's generator from the clock; the form with a seed generates from
    // that seed (the same seed, the same world) and is the one the first
    // calls. Both keep the player slots and store the auto-save.
    void create();
    void create(unsigned int seed);
    // One turn: the computer players' first pass, the players, the news,
    // the pollution, units, territories, the second pass, the auto-save,
    // then the first step of every order, between the processing messages.
    void process();
    // One game step of the elapsed milliseconds: a turn when every human is
    // ready and nothing stalls, otherwise the orders' steps; then operations
    // and units advance their states (10000 ms once everyone is ready or
    // where no human sees them, otherwise at most 40 ms) and the finished
    // ones leave the world.
    void update(unsigned int milliseconds);

    // Whole-world save and load. serialize appends the records of one pass:
    // every player with its diplomacy, statistics and (values pass) unit
    // designs, then territories, cities, units, operations, events and the
    // pollution, each table in ID order.
    void serialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Replaces the packet's content by the whole world.
    void save(orvek::core::Packet& packet);
    // Replaces the world by a whole-world packet (a saved-game header in
    // front is taken). The server's world then rebuilds what the stream does
    // not carry: neighbours, accessible water, every player's route search,
    // sight and threat field, and the research tree. A packet that cannot be
    // loaded throws orvek::core::Exception with the reason and leaves the
    // world empty (players removed, turn 0) and not loading.
    void load(orvek::core::Packet& packet);

    AdvancementManager& getAdvancementManager() const { return *advancementManager; }
    ArmorTypeManager& getArmorTypeManager() const { return *armorTypeManager; }
    // The packet the last create or process saved; empty before that.
    orvek::core::Packet& getAutoSave() const { return *autoSave; }
    BuildingTypeManager& getBuildingTypeManager() const { return *buildingTypeManager; }
    CityManager& getCityManager() const { return *cityManager; }
    DeviceTypeManager& getDeviceTypeManager() const { return *deviceTypeManager; }
    EventManager& getEventManager() const { return *eventManager; }
    FactionManager& getFactionManager() const { return *factionManager; }
    FeatureManager& getFeatureManager() const { return *featureManager; }
    WorldGenerator& getGenerator() const { return *generator; }
    InfiniteProducableManager& getInfiniteProducableManager() const { return *infiniteProducableManager; }
    orvek::core::LanguageManager& getLanguageManager() const { return languageManager; }
    ModificationTypeManager& getModificationTypeManager() const { return *modificationTypeManager; }
    OperationManager& getOperationManager() const { return *operationManager; }
    OperationTypeManager& getOperationTypeManager() const { return *operationTypeManager; }
    WorldParameters& getParameters() const { return *parameters; }
    PlayerManager& getPlayerManager() const { return *playerManager; }
    Pollution& getPollution() const { return *pollution; }
    ResearchTree& getResearchTree() const { return *researchTree; }
    Serializer& getSerializer() const { return *serializer; }
    Sorter& getSorter() const { return *sorter; }
    TechnologyManager& getTechnologyManager() const { return *technologyManager; }
    TerritoryManager& getTerritoryManager() const { return *territoryManager; }
    UnitDesignFactory& getUnitDesignFactory() const { return *unitDesignFactory; }
    UnitManager& getUnitManager() const { return *unitManager; }
    UnitSpecManager& getUnitSpecManager() const { return *unitSpecManager; }
    UnitTypeManager& getUnitTypeManager() const { return *unitTypeManager; }
    WeaponTypeManager& getWeaponTypeManager() const { return *weaponTypeManager; }

    bool isServer() const { return server; }
    // Counts every change to what a view over this world's map depends on:
    // a tile made, placed, removed or given other neighbours, or a tile
    // starting or ceasing to block sight. Views kept for a count are stale
    // once it moves; other worlds in the process keep their own count.
    std::uint64_t getSightLayoutVersion() const { return sightLayoutVersion.load(std::memory_order_relaxed); }
    void changeSightLayout() { sightLayoutVersion.fetch_add(1, std::memory_order_relaxed); }
    // Counts every change to which tiles the cities control and to whose
    // the cities are: a city made, removed or given another owner, a tile
    // given to a city or taken from it.
    std::uint64_t getCityTilesVersion() const { return cityTilesVersion.load(std::memory_order_relaxed); }
    void changeCityTiles() { cityTilesVersion.fetch_add(1, std::memory_order_relaxed); }
    // Statistics: the accumulated research cost that a research victory asks
    // for, 0.75 of the total cost of the technologies that are not hidden
    // under the parameters; computed at its first use, by one thread, and
    // kept for the rest of this world's game.
    double getResearchVictoryThreshold() const;
    // Planetary news: the world's schedule of planet-wide news items.
    PlanetaryNews& getPlanetaryNews() const { return *planetaryNews; }
    bool isLoading() const { return loading; }
    bool isProcessing() const { return processing; }
    bool isNew() const;

    void setControllerID(int id) { controllerID = id; }
    int getControllerID() const { return controllerID; }
    bool hasController() const;
    Player& getController() const;

    // Map geometry on the wrapping hex grid (tiles 256 by 222 map units, odd
    // rows shifted east by half a tile), with the dimension of the
    // parameters read at each call.
    orvek::core::Vector getPosition(const orvek::core::Vector& coordinates) const;
    orvek::core::Vector getCoordinatesByPosition(const orvek::core::Vector& position) const;
    orvek::core::Vector getCoordinatesWrapped(const orvek::core::Vector& coordinates) const;
    orvek::core::Vector getDeltaCoordinatesWrapped(const orvek::core::Vector& from, const orvek::core::Vector& to) const;
    orvek::core::Vector getDeltaPositionWrapped(const orvek::core::Vector& from, const orvek::core::Vector& to) const;
    void transformToWrappedSheerCoordinates(orvek::core::Vector& first, orvek::core::Vector& second) const;
    unsigned int getTileDistance(const orvek::core::Vector& from, const orvek::core::Vector& to) const;
    unsigned int getTileDistance(const Territory& from, const Territory& to) const;
    void getLineOfSight(const Territory& from, const Territory& to, double budget, bool& explored,
                        bool& sighted) const;

    // Debug commands, for tests and the admin of a development server; no
    // player's command reaches them.
    // Hands the player technologies ("Technology"), units ("Unit", placed on
    // the territory of the player's first unit) or operations ("Operation"):
    // the one of that name, or "all" of them. Names and categories are
    // compared exactly. True when something was added or "all" was asked
    // for; a request that adds nothing says why in the log.
    bool add(const std::string& category, const std::string& name, Player& player);
    // "playerResources": every player's stocks and incomes on standard
    // output; "technologies": the description of every technology that is
    // not hidden, for the player in slot 0, in the log. Other keywords do
    // nothing.
    void print(const std::string& keyword) const;

private:
    class Factories;

    AdvancementManager* advancementManager;
    ArmorTypeManager* armorTypeManager;
    orvek::core::Packet* autoSave;
    BuildingTypeManager* buildingTypeManager;
    CityManager* cityManager;
    int controllerID;
    DeviceTypeManager* deviceTypeManager;
    EventManager* eventManager;
    Factories* factories;
    FactionManager* factionManager;
    FeatureManager* featureManager;
    WorldGenerator* generator;
    InfiniteProducableManager* infiniteProducableManager;
    orvek::core::LanguageManager& languageManager;
    bool loading;
    ModificationTypeManager* modificationTypeManager;
    OperationManager* operationManager;
    OperationTypeManager* operationTypeManager;
    WorldParameters* parameters;
    PlanetaryNews* planetaryNews;
    PlayerManager* playerManager;
    Pollution* pollution;
    bool processing;
    ResearchTree* researchTree;
    Serializer* serializer;
    bool server;
    std::atomic<std::uint64_t> sightLayoutVersion;
    std::atomic<std::uint64_t> cityTilesVersion;
    Sorter* sorter;
    TechnologyManager* technologyManager;
    TerritoryManager* territoryManager;
    UnitDesignFactory* unitDesignFactory;
    UnitManager* unitManager;
    UnitSpecManager* unitSpecManager;
    UnitTypeManager* unitTypeManager;
    WeaponTypeManager* weaponTypeManager;
    // Statistics.
    struct ResearchVictoryThreshold;
    std::unique_ptr<ResearchVictoryThreshold> researchVictoryThreshold;
};

} // namespace tarsune::world
