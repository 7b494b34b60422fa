#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/Serializable.h"
#include "game/World/ByID.h"
#include "game/World/Modifiers.h"
#include "game/World/ReportScheduler.h"

namespace orvek::core {
class Color;
class Packet;
} // namespace orvek::core

namespace tarsune::world {

class Advancement;
class BuildingType;
class City;
class Diplomacy;
class Faction;
class Feature;
class Operation;
class OperationType;
class Pathfinder;
class RecordContext;
class Statistics;
class Technology;
class Territory;
class TieredEntity;
class Unit;
class UnitDesignManager;
class UnitSpec;
class UnitType;
class ArmorType;
class World;

namespace ai {
class AI;
}

// One participant of a game: a human, a computer player or the natives. Its
// ID is its slot in the world's player table.
class Player : public orvek::core::Serializable, public orvek::core::Entity {
public:
    // Orders definitions by name, so that what is written from the sets is
    // the same on every run.
    template <typename T>
    struct LessByName {
        bool operator()(const T* a, const T* b) const { return a->getName() < b->getName(); }
    };
    // Players by their factions' display names, byte-wise; a player without
    // a faction goes first.
    struct LessByFaction {
        bool operator()(const Player* a, const Player* b) const;
    };
    // Players by their latest total score; equal scores go by faction as in
    // LessByFaction.
    struct LessByTotalScore {
        bool operator()(const Player* a, const Player* b) const;
    };
    // What it costs to buy the player out: its cities' and its units' buyout
    // costs summed.
    double getBuyoutCost() const;

    // What one player record body carries, read and checked before anything
    // of the world changes.
    struct Record {
        unsigned int pass = 0;
        bool identity = false;
        std::string name;
        const Faction* faction = nullptr;
        bool admin = false;
        bool humanControlled = false;
        bool aiControlled = false;
        unsigned int difficulty = 0;
        bool ready = false;
        bool defeated = false;
        bool eliminated = false;
        bool winner = false;
        unsigned int era = 0;
        unsigned int taxRate = 0;
        double food = 0.0;
        double minerals = 0.0;
        double researchLeftOver = 0.0;
        double credits = 0.0;
        std::vector<Advancement*> advancements;
        bool values = false;
        std::set<unsigned int> sentEvents;
        std::vector<Advancement*> completedAdvancements;
        std::vector<std::pair<Advancement*, unsigned int>> advancementDurations;
        std::vector<Feature*> discoveredFeatures;
        std::vector<UnitType*> discoveredUnitTypes;
        bool references = false;
        unsigned short headquarters = 0xFFFF;
        std::set<unsigned int> revealedTerritories;
        std::vector<unsigned int> contacts;
        std::vector<std::pair<Technology*, double>> researchProgress;
        Technology* researchingTechnology = nullptr;
        bool ownReferences = false;
        bool explored = false;
        std::set<unsigned int> exploredTerritories;
        std::vector<Technology*> technologies;
        // The start territory's ID, or the centre tile's for a stream of
        // version "1.0.0"; all bits set for none.
        unsigned int startTerritory = 0xFFFFFFFF;
        ReportScheduler::Delivered reports;
        bool ping = false;
        double pingValue = 0.0;
    };

    static const unsigned int DIFFICULTY_MAX;
    static const unsigned int ERA_MAX;
    static const unsigned int TAX_RATE_MAX;
    // The most strategy weights a saved player may hold.
    static const unsigned int STRATEGIES_MAX;

    // A player of the world; a non-empty faction name must name a loaded
    // faction.
    Player(World& world, const std::string& name, const std::string& factionName);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    World& getWorld() const { return world; }
    Diplomacy& getDiplomacy() const { return *diplomacy; }
    ReportScheduler& getReportScheduler() const { return *reportScheduler; }
    // Statistics: the player's score histories and victory progress.
    Statistics& getStatistics() const { return *statistics; }
    // The player's unit designs, loaded from the design folders when the
    // player is made and replaced by the records of the world-state stream.
    UnitDesignManager& getUnitDesignManager() const { return *unitDesignManager; }

    // Identity and display.
    // "AI" for a computer player, otherwise the stored name.
    std::string getName() const;
    void setName(const std::string& value) { name = value; }
    std::string getFactionName() const;
    const Faction* getFaction() const { return faction; }
    bool hasFaction() const { return faction != nullptr; }
    void setFaction(const Faction* value);
    // The player leads the native creatures' faction.
    bool isNative() const;
    const orvek::core::Color& getColor() const;
    bool isControlled() const { return aiControlled || humanControlled; }
    bool isController() const;
    bool isSpectator() const { return defeated; }
    double getPing() const { return ping; }
    void setPing(double value) { ping = value; }
    const orvek::core::Color& getPingColor() const;
    std::string getPingTexture() const { return "GUI/Latency"; }

    // Flags.
    bool isAdmin() const { return admin; }
    void setAdmin(bool value) { admin = value; }
    bool isAIControlled() const { return aiControlled; }
    void setAIControlled(bool value) { aiControlled = value; }
    bool isHumanControlled() const { return humanControlled; }
    void setHumanControlled(bool value) { humanControlled = value; }
    bool isReady() const { return ready; }
    void setReady(bool value) { ready = value; }
    bool isDefeated() const { return defeated; }
    void setDefeated(bool value) { defeated = value; }
    bool isEliminated() const { return eliminated; }
    bool isWinner() const { return winner; }
    void setWinner(bool value) { winner = value; }
    unsigned int getDifficulty() const { return difficulty; }
    void setDifficulty(unsigned int value) { difficulty = value; }
    unsigned int getEra() const { return era; }

    // Sets.
    const SetByName<Advancement>& getAdvancements() const { return advancements; }
    const SetByName<Advancement>& getCompletedAdvancements() const { return completedAdvancements; }
    const std::map<Advancement*, unsigned int, LessByName<Advancement>>& getAdvancementDurations() const {
        return advancementDurations;
    }
    const SetByName<Technology>& getTechnologies() const { return technologies; }
    SetByName<Technology>& getTechnologies() { return technologies; }
    void setTechnologies(const SetByName<Technology>& value) { technologies = value; }
    void addTechnology(Technology& technology);
    // The unit, weapon, device, armour, operation and building types and
    // the advancements, each kind in display order, whose requirements the
    // player meets with the technology but not without it. The technology
    // set is changed for the test and left as it was found.
    std::vector<TieredEntity*> getNewOptions(Technology& technology);
    const SetByID<Player>& getContacts() const { return contacts; }
    const std::set<std::string>& getDisabledFormerOrders() const { return disabledFormerOrders; }
    void setDisabledFormerOrders(const std::set<std::string>& value) { disabledFormerOrders = value; }
    const SetByName<Feature>& getDiscoveredFeatures() const { return discoveredFeatures; }
    const SetByName<UnitType>& getDiscoveredUnitTypes() const { return discoveredUnitTypes; }
    const std::set<unsigned int>& getSentEvents() const { return sentEvents; }
    // Raises the once-per-player event of the type for this player in the
    // current turn, without texts or payload; nothing when the player has
    // had one of that type already in this game.
    void addEvent(unsigned int type);
    // Map knowledge: membership tests, and insertion into the sighted or
    // revealed set of a territory that is not a boundary territory (a
    // revealed territory is explored as well).
    bool hasExploredTerritory(const Territory& territory) const;
    bool hasSightedTerritory(const Territory& territory) const;
    void addSightedTerritory(Territory& territory);
    void addRevealedTerritory(Territory& territory);
    // Remembers a discoverable unit type seen at the territory; a server
    // world that is not loading tells the player with an event.
    void discoverUnitType(UnitType& unitType, const Territory& territory);
    // Units with "ConvertNative" less the converted natives among the
    // player's units.
    int getConversionsAvailable() const;
    const SetByID<Territory>& getExploredTerritories() const { return exploredTerritories; }
    const SetByID<Territory>& getRevealedTerritories() const { return revealedTerritories; }
    const SetByID<Territory>& getSightedTerritories() const { return sightedTerritories; }
    std::set<unsigned int> getExploredTerritoriesByID() const;
    std::set<unsigned int> getRevealedTerritoriesByID() const;
    std::vector<unsigned int> getContactsByID() const;
    // Replace the sets by the entities of the IDs; an ID without entity
    // throws, leaving the set as it was.
    void setExploredTerritoriesByID(const std::set<unsigned int>& ids);
    // The revealed territories are explored as well.
    void setRevealedTerritoriesByID(const std::set<unsigned int>& ids);
    void setContactsByID(const std::vector<unsigned int>& ids);
    // Forgets a player that leaves the world.
    void removeContact(Player& player) { contacts.erase(&player); }

    // What diplomacy asks of the player: contacts made, credits moved
    // between players, maps shared and massed troops.
    bool hasContact(const Player& other) const { return contacts.count(const_cast<Player*>(&other)) != 0; }
    // Adds the contact when it is new, announces the player and, in the
    // server's world, raises ContactEstablished for it.
    void addContact(Player& other);
    // Moves the smaller of the amount and the own credits to the receiver
    // and announces both players.
    void transferCredits(Player& receiver, double amount);
    void addExploredTerritories(const SetByID<Territory>& territories);
    // The credits per turn from the units' upkeep and, with pacts, from the
    // trading pacts; cities yield no credits in this library yet.
    double getCreditsPerTurn(bool withPacts) const;
    double getCreditsPerTurnFromTradingPact(const Player& partner) const;
    double getCreditsPerTurnFromTradingPacts() const;
    // Three or more military units of this player stand outside its own
    // land next to land of the other player.
    bool hasTroopConcentrationsAtBordersOfPlayer(const Player& other) const;

    // Places.
    Territory* getStartTerritory() const { return startTerritory; }
    void setStartTerritory(Territory* value) { startTerritory = value; }
    City* getHeadquarters() const { return headquarters; }

    // Resources and research.
    double getCredits() const { return credits; }
    void setCredits(double value) { credits = value; }
    double getFood() const { return food; }
    void setFood(int value) { food = value; }
    double getMinerals() const { return minerals; }
    void setMinerals(unsigned int value) { minerals = value; }
    double getFoodPenalty() const { return foodPenalty; }
    double getMineralsPenalty() const { return mineralsPenalty; }
    unsigned int getTaxRate() const { return taxRate; }
    double getResearchLeftOver() const { return researchLeftOver; }
    void setResearchLeftOver(unsigned int value) { researchLeftOver = value; }
    Technology* getResearchingTechnology() const { return researchingTechnology; }
    std::string getResearchingTechnologyName() const;
    const std::map<Technology*, double, LessByName<Technology>>& getResearchProgress() const {
        return researchProgress;
    }

    // The modifiers gathered from the player's faction, technologies and
    // other sources; shared, owning none.
    const Modifiers& getModifiers() const { return modifiers; }
    // The operations of the world's operation table that belong to this
    // player, in table order.
    std::vector<Operation*> getOperations() const;
    // Those of them of the operation type category that are still idle.
    std::vector<Operation*> getOperationsWithCategory(unsigned int category) const;

    // Map knowledge, access and routes.
    // The player's units may enter a territory that nobody controls, that
    // the player controls, or that an open-borders partner, an ally or an
    // enemy controls.
    bool canEnterTerritory(const Territory& territory) const;
    bool hasTravelOnWater() const { return travelOnWater; }
    void setTravelOnWater(bool value) { travelOnWater = value; }
    // Rebuilds the sighted territories from the player's units and revealed
    // territories (every territory for a defeated player); what comes into
    // sight is explored. On a server, a human player whose explored
    // territories grew is announced with them (announceExploredTerritories).
    void setSightedTerritories();
    // The sight rebuild of a world that reads the server's records: on a
    // client the explored territories are the server's, which its records
    // bring, and stay as they are; on a server as setSightedTerritories.
    void setSightedTerritoriesAsRead();
    // Announces the player as a partial record: its explored territories.
    void announceExploredTerritories();
    // The player's route search; made on first use, with nodes for the
    // territory table as it is then, and laid out again whenever the table
    // has changed size since.
    Pathfinder& getPathfinder();
    // Route search over a replaced territory table: lays the path finder out
    // over the table as it is now, so that it keeps no territory that left;
    // the next getPathfinder lays it out again once the table is refilled.
    void releasePathfinderNodes();

    // Map knowledge, contacts, headquarters, the player's turn and its lists.
    // The computer-player controller, made with the player.
    ai::AI& getAI() const { return *ai; }
    // Stores the flag; an eliminated player's pacts and alliances end and its
    // units are disbanded.
    void setEliminated(bool value);
    // Remembers a discoverable feature seen at the territory; a server world
    // that is not loading tells the player with an event.
    void discoverFeature(Feature& feature, const Territory& territory);
    // Every territory that is not a boundary territory becomes revealed, or
    // explored.
    void revealAllTerritories();
    void exploreAllTerritories();
    // Some contact is a player that is not native.
    bool hasContactWithAnyHumanFaction() const;
    // Meets the controlling players of the sighted territories and the
    // owners of the units on them, territories in ID order.
    void setContacts();
    // Some explored territory takes a city of the player and is worth it.
    bool hasRoomToExpand() const;
    // With moveBuilding the headquarters building leaves the old city and
    // enters the new one; without it only the pointer changes.
    void setHeadquarters(City* city, bool moveBuilding);
    // Chooses the new headquarters after the old one was lost: size and
    // nearness to the lost one count.
    void relocateHeadquarters();
    // The start of a new game for the player.
    void initialize();
    // One turn of the player, on the server.
    void process();
    // Stage 0 of every city, then stage 1 of every city.
    void processCities();
    // The end-of-turn warnings on resources, unrest, pollution and habitat.
    void processEvents();
    // Disbands every unit of the player without credit.
    void disbandAllUnits();
    // Lists, each walking the world's tables in ID order.
    std::vector<City*> getCities() const;
    std::vector<City*> getCitiesSorted() const;
    std::vector<std::pair<City*, BuildingType*>> getBuildings() const;
    // The units that are not destroyed, all or of one unit category.
    std::vector<Unit*> getUnits() const;
    std::vector<Unit*> getUnits(unsigned int category) const;
    std::vector<Unit*> getUnitsIdle() const;
    std::vector<Unit*> getSelectableUnits() const;
    std::vector<Unit*> getSelectableUnits(unsigned int category) const;
    std::vector<Unit*> getUnitsSorted() const;
    unsigned int getCityAndColonizerCount() const;
    std::vector<Operation*> getOperationsWithType(const OperationType& type) const;
    // The nearest city, or selectable idle unit, of the player not left out;
    // the first in table order wins ties; null when none remains.
    City* getClosestCity(const Territory& territory, const SetByID<City>& excluded) const;
    Unit* getClosestIdleUnit(const Territory& territory, const SetByID<Unit>& excluded) const;
    // The operations that recorded themselves with the player, in the order
    // they did; independent of getOperations.
    const std::vector<Operation*>& getRecordedOperations() const { return recordedOperations; }
    void addOperation(Operation& operation);
    void removeOperation(Operation& operation);
    // Economy: the player's own parts of its yields.
    // The growth of the cities that pool theirs, shared among them in
    // proportion to their weights during one output refresh.
    class GrowthPool {
    public:
        void addGrowth(double growth, double weight);
        // The share of the weight; nothing while nothing is pooled.
        double getGrowth(double weight) const;
        void clear();

    private:
        double growth = 0.0;
        double weight = 0.0;
    };
    GrowthPool& getGrowthPool();
    // The growth a city gathers for its next colonist: round((1 - 0.95^P) x
    // 120) x pace for the player's population P.
    double getGrowthThreshold() const;
    // The cities' populations summed.
    double getPopulation() const;
    // Minus the upkeep of the player's units.
    double getCreditsPerTurnFromUnitUpkeep() const;
    // The player's converted natives, and its units that can convert.
    unsigned int getConversionsCount() const;
    unsigned int getConversionsCap() const;
    // 7 less half the tax rate.
    double getMoraleFromTaxes() const;
    // Sums of the same values of the player's cities.
    double getResearchPerTurnFromTerritories() const;
    double getResearchPerTurnFromScientists() const;
    double getResearchPerTurnFromMorale() const;
    double getResearchPerTurnFromFaction() const;
    double getResearchPerTurnFromBuildings() const;
    double getResearchPerTurnFromAdvancements() const;
    double getProductionPerTurnFromWorkers() const;
    double getProductionPerTurnFromBuildings() const;
    double getGrossProductionPerTurn() const;
    double getMineralsPerTurnFromMiners() const;
    double getMineralsPerTurnFromMorale() const;
    double getMineralsPerTurnFromBuildings() const;
    double getMineralsPerTurn() const;
    double getGrossMineralsPerTurn() const;
    double getFoodPerTurnFromPopulation() const;
    double getFoodPerTurnFromMorale() const;
    double getFoodPerTurnFromFarmers() const;
    double getFoodPerTurnFromBuildings() const;
    double getFoodPerTurn() const;
    double getGrossFoodPerTurn() const;
    double getCreditsPerTurnFromTerritories() const;
    double getCreditsPerTurnFromTaxes() const;
    double getCreditsPerTurnFromFaction() const;
    double getCreditsPerTurnFromBuildings() const;
    double getCreditsPerTurnFromAdvancements() const;
    double getCreditsPerTurnFromBuildingUpkeep() const;
    double getMoraleFromBuildings() const;
    // The cities' morale summed, not averaged.
    double getMorale() const;
    double getPollution() const;
    // The lowest morale and habitat of the cities, 0 without cities; the
    // highest pollution per turn, never below 0.
    double getMoraleMin() const;
    double getHabitatMin() const;
    double getPollutionMax() const;
    double getResearchPerTurn(bool withPacts) const;
    double getResearchPerTurnFromResearchPact(const Player& partner) const;
    double getResearchPerTurnFromResearchPacts() const;
    // On a client the new rate is shown at once; the server takes it at the
    // next refresh.
    void setTaxRate(unsigned int value);
    double getMoraleFromDifficulty() const;
    // The food and minerals shortages, 0 while stock and gross income cover
    // the demand, toward 1 as the cover shrinks.
    void refreshPenalties();
    // The cities' output in two stages, with the penalties between them.
    void refreshResourceOutput();
    // The research and trading pact income, before any player's turn.
    void giveResourcesFromPacts();
    // Books one turn's yields; a second turn in debt forces sales.
    void processResources();
    // Disbands units and dismantles buildings that cost upkeep, drawn at
    // random, until their value covers the deficit or nothing is left.
    void disbandAndDismantle(double deficit);

    // Research and advancements.
    // The research toward the current target: what is left over plus what
    // was spent on the target before.
    double getResearch() const;
    // Takes a new target (or none) whose requirements the player meets;
    // anything else leaves the target as it is. Research already spent on a
    // technology stays with it.
    void setResearchingTechnology(Technology* value);
    // One research step: completes the target when the research covers its
    // cost; otherwise a human player's research goes onto the target.
    void processResearch();
    // Gives the technology with everything it announces: the era, the
    // completion and what it makes available. Nothing for an owned one.
    void completeResearch(Technology& technology);
    void removeTechnology(Technology& technology);
    // Turns until the technology is researched at the current rate, at most
    // 99, or the infinity text when no research comes in.
    std::string getResearchTurnsRequired(const Technology& technology) const;
    std::vector<Technology*> getResearchableTechnologies() const;
    std::vector<Technology*> getTechnologiesWithReward(unsigned int reward) const;
    // The owned technologies' costs without the player's modifiers.
    double getAccumulatedResearchCost() const;
    // The entries of the list, in list order, that the technology makes
    // available: met with it, not met without it. Only the technology set is
    // touched for the test and it is left as it was found. For unit,
    // weapon, device, armour, operation and building types, advancements and
    // tiered entities.
    template <typename T>
    std::vector<T*> getNewOptions(const std::vector<T*>& list, Technology& technology);
    // One event of the type for the player per entry, named by the entry.
    template <typename T>
    void sendEvents(const std::vector<T*>& list, unsigned int type);
    // Acquires every advancement, in registry order, whose requirements the
    // player meets and that it neither holds nor has completed.
    void acquireAdvancements();
    // Counts the held advancements' turns down; those that run out are
    // completed for good.
    void proceedAdvancementDurations();
    // Rebuilds the modifiers from the held advancements and the faction,
    // then the attributes and the travel on water.
    void refreshModifiers();
    // On the server, the unit specs a computer player may produce.
    void refreshProducables();
    bool hasAttribute(const std::string& name) const { return attributes.count(name) != 0; }
    const std::set<std::string>& getAttributes() const { return attributes; }
    const Modifiers& getAdvancementModifiers() const { return advancementModifiers; }
    const Modifiers& getFactionModifiers() const { return factionModifiers; }
    const std::vector<UnitSpec*>& getProducableUnitSpecs() const { return producableUnitSpecs; }
    // The strongest armour for the player that the unit spec may carry, never the
    // "Best" placeholder; the first of equals in registry order; null when
    // none fits.
    ArmorType* getBestArmor(const UnitSpec& spec) const;

    // The record body for a pass: 1 everything, 2 values, 3 references, 10 the
    // explored territories; other passes carry the report scheduler's (empty)
    // body alone.
    void serialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Reads and applies a body; throws orvek::core::Exception, with the player
    // unchanged, when the body is short, out of range or names what does not
    // exist.
    void deserialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Reads a body without changing anything; throws as deserialize does.
    static Record read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context);
    // Applies a body that read accepted.
    void apply(const Record& record);

    // A new game for a player the lobby keeps: its ID, name, faction,
    // admin and control flags, difficulty, readiness and latency stay; all it
    // held of the previous game (resources, research, advancements, map
    // knowledge, contacts, events, diplomacy, statistics, reports, unit
    // designs, route search and computer-player state) returns to a fresh
    // player's.
    void reset();

private:
    // Economy.
    double sumOverCities(double (City::*value)() const) const;
    GrowthPool growthPool;
    // Research and advancements.
    Modifiers advancementModifiers;
    Modifiers factionModifiers;
    std::set<std::string> attributes;
    std::vector<UnitSpec*> producableUnitSpecs;

    bool admin;
    std::map<Advancement*, unsigned int, LessByName<Advancement>> advancementDurations;
    SetByName<Advancement> advancements;
    bool aiControlled;
    SetByName<Advancement> completedAdvancements;
    SetByID<Player> contacts;
    double credits;
    bool defeated;
    unsigned int difficulty;
    Diplomacy* diplomacy;
    std::set<std::string> disabledFormerOrders;
    SetByName<Feature> discoveredFeatures;
    SetByName<UnitType> discoveredUnitTypes;
    bool eliminated;
    unsigned int era;
    SetByID<Territory> exploredTerritories;
    const Faction* faction;
    double food;
    double foodPenalty;
    City* headquarters;
    bool humanControlled;
    double minerals;
    double mineralsPenalty;
    Modifiers modifiers;
    std::string name;
    Pathfinder* pathfinder;
    double ping;
    bool ready;
    ReportScheduler* reportScheduler;
    std::map<Technology*, double, LessByName<Technology>> researchProgress;
    double researchLeftOver;
    Technology* researchingTechnology;
    SetByID<Territory> revealedTerritories;
    std::set<unsigned int> sentEvents;
    SetByID<Territory> sightedTerritories;
    Territory* startTerritory;
    // Statistics.
    Statistics* statistics;
    unsigned int taxRate;
    SetByName<Technology> technologies;
    bool travelOnWater;
    UnitDesignManager* unitDesignManager;
    bool winner;
    World& world;
    // Map knowledge, contacts, headquarters, the player's turn and its lists.
    ai::AI* ai;
    std::vector<Operation*> recordedOperations;
    // The tiles one unit sees and explores from a tile with a sight range,
    // by territory ID, kept while the map's sight layout stays as it was.
    struct SightView {
        std::vector<unsigned int> sighted;
        std::vector<unsigned int> explored;
    };
    // By tile ID (high half) and sight range; only looked up, never walked.
    std::unordered_map<std::uint64_t, SightView> sightViews;
    std::uint64_t sightViewsLayout = 0;
    std::uint64_t sightRebuilds = 0;
    // The view a unit's sight counts, by unit ID, and the rebuild that last
    // met the unit.
    struct SightAccount {
        std::uint64_t key;
        std::uint64_t rebuild;
    };
    std::unordered_map<unsigned int, SightAccount> sightUnits;
    // By territory ID: the views and other sources that show the tile, and
    // the last rebuild that counted it as a city's, revealed or defeat tile.
    std::vector<std::uint32_t> sightCounts;
    std::vector<std::uint64_t> sightExtraStamps;
    // Those tiles of the last rebuild, which it numbered.
    std::vector<unsigned int> sightExtras;
    std::uint64_t sightExtrasRebuild = 0;
    // The counts hold what the last rebuild saw; that rebuild explored what
    // was in view.
    bool sightCounted = false;
    bool sightExplored = false;
    // Changes of the sighted and explored sets made other than by a rebuild,
    // and those the last rebuild had met.
    std::uint64_t sightedChanges = 0;
    std::uint64_t sightSeenChanges = 0;
    std::uint64_t exploredResets = 0;
    std::uint64_t sightExploredResets = 0;
    // The neighbours of the player's cities' tiles, each once, in the order
    // the cities (in table order), their tiles and the tiles' neighbours
    // meet them; made for the cities listed, the map's sight layout and the
    // world's city tiles count named.
    std::vector<const City*> sightCities;
    std::vector<const City*> sightChangedCities;
    std::vector<Territory*> sightCityNeighbors;
    std::uint64_t sightCityLayout = 0;
    std::uint64_t sightCityTiles = 0;
    bool sightCityNeighborsMade = false;
    // The rebuild's lists, kept for their memory.
    std::vector<unsigned int> sightChanged;
    std::vector<unsigned int> sightToExplore;
    // The sight rebuild; what comes into sight is explored when asked.
    void rebuildSight(bool explore);
    // Its steps. The counts of the last rebuild stand for the layout, or
    // everything is counted anew (false).
    struct SightRebuild;
    bool keepSightCounts(std::uint64_t layout);
    // A tile's count, up and down; the tiles whose counts left or reached 0
    // go to sightChanged.
    void countSight(unsigned int id);
    void uncountSight(unsigned int id);
    // The view of a unit on the tile and with the range of the key, kept.
    const SightView& getSightView(const Unit& unit, std::uint64_t key);
    void countSightView(const SightView& view, bool explore);
    void uncountSightView(std::uint64_t key);
    // The units' views, then the defeat's, the revealed and the cities' tiles.
    void countUnitSight(const SightRebuild& rebuild);
    void countExtraSight(SightRebuild& rebuild);
    void countExtraTile(Territory& territory, SightRebuild& rebuild);
    void refreshSightCityNeighbors(std::uint64_t layout);
    // The sighted set from the counts, the explored set from what came into
    // view, the tiles outside the table, and the server's discoveries.
    void refreshSightedTerritories(bool counted);
    void exploreInSight();
    void keepUnmarkedSight(const SightRebuild& rebuild);
    void discoverSightedTerritories();
};

} // namespace tarsune::world
