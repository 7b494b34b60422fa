#pragma once

// The first turns of a single-player game as a newcomer starts it: a Small
// map, the human's faction and four computer players, the natives the
// generator adds. The computer players' agents play the human's side too
// (its player is marked AI-controlled as well as human-controlled, as the
// server marks a human who left), so that a seed decides the whole game.
// What the human's side meets is gathered turn by turn: its cities the
// natives raze, the turn it first meets another faction, and its economy:
// its food and mineral stocks and its mineral balance, its first three
// cities' colonists and production and the notices that a stock is running
// out. Played as a human plays it (NewcomerSide::Human), the side seeks
// five cities from its first turns, each founded at the nearest free site
// its rover found, and attacks the creatures that come beside its cities,
// and the game counts what the natives do to it and what its economy loses.

#include <algorithm>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Core/Messenger.h"
#include "engine/Core/Packet.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/AIPass.h"
#include "game/World/AI/Agent.h"
#include "game/World/AI/AllocationAgent.h"
#include "game/World/AI/MoveTurns.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/ProductionItem.h"
#include "game/World/ProductionQueue.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/Order.h"
#include "game/World/Pathfinder.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/support/TurnPlaying.h"

namespace testsupport {

struct NewcomerGame {
    // Turns played, the first included.
    unsigned int turns = 0;
    // The human side's cities founded, and those the natives razed.
    unsigned int founded = 0;
    unsigned int razed = 0;
    // Of its cities founded within its start area (4 tiles of the start, the
    // land the generator keeps free of creatures), those founded early
    // enough to have their first 10 turns within the game, and how many of
    // those the natives razed in their first 10 turns.
    unsigned int startAreaCities = 0;
    unsigned int startAreaRazedEarly = 0;
    // The turn the human side first met another faction; 0 for none.
    unsigned int firstContact = 0;
    // One of the human side's first cities at the end of a turn.
    struct CityEconomy {
        // Whether it stands (founded and not fallen) and is the human's.
        bool standing = false;
        unsigned int population = 0;
        unsigned int miners = 0;
        unsigned int workers = 0;
        double production = 0.0;
        // The part of the production the mineral shortage took (0 or less).
        double shortage = 0.0;
        // The growth hunger takes from it a turn (0 or less).
        double starvation = 0.0;
    };
    // The first three cities are followed.
    static constexpr unsigned int CITIES = 3;
    // The human side's economy at the end of each turn played, the first
    // included: its stocks, its mineral balance (what its cities mine less
    // what their production uses up) and its first cities (the first one's
    // figures repeated in the fields below, 0 before that city stands or
    // after it fell).
    struct Economy {
        unsigned int turn = 0;
        double minerals = 0.0;
        double mineralsPerTurn = 0.0;
        double food = 0.0;
        CityEconomy cities[CITIES];
        bool firstCity = false;
        // Of all the human side's cities: those producing nothing and those
        // whose growth hunger takes.
        unsigned int idleCities = 0;
        unsigned int starvingCities = 0;
        // Of those producing nothing, the cities not all of whose colonists
        // mine: a city's one colonist may mine while the faction's minerals
        // would not last with it working.
        unsigned int idleCitiesNotMining = 0;
        unsigned int population = 0;
        unsigned int workers = 0;
        double production = 0.0;
        double shortage = 0.0;
    };
    // The turns in which each of the first cities was founded; 0 for a
    // city not founded.
    unsigned int cityTurns[CITIES] = {0, 0, 0};
    std::vector<Economy> economy;
    // The turn the human side founded its first city; 0 for none.
    unsigned int firstCityTurn = 0;
    // The notices it received that its minerals or its food are running out.
    unsigned int mineralsRunningOut = 0;
    unsigned int foodRunningOut = 0;
    // The turn of the first native raid on one of its cities (a creature's
    // attack on a city of the side), and of the first report warning of the
    // natives' raids; 0 for none.
    unsigned int firstRaid = 0;
    unsigned int firstWarning = 0;
    // Its cities the natives razed before turn 30.
    unsigned int razedEarly = 0;
    // Over all its cities and turns: the production its cities would make,
    // the part the mineral shortage took, and the cities that lost a
    // colonist to hunger.
    double grossProduction = 0.0;
    double productionLost = 0.0;
    unsigned int starved = 0;
    // Its cities standing at turn 15, and its natives it attacked.
    unsigned int citiesAtTurn15 = 0;
    unsigned int attacksOnNatives = 0;
    // From the turn after its first city's founding on: the city-turns of
    // its cities left without a colonist, the turns that ended with its
    // minerals used up, and the city-turns in which all of a city's
    // colonists mined while twenty or more minerals stood in stock.
    unsigned int emptyCityTurns = 0;
    // Its cities razed that had a guard at the end of the turn before.
    unsigned int razedGuarded = 0;
    unsigned int turnsWithoutMinerals = 0;
    unsigned int miningCityTurnsWithStock = 0;
    // The side's units the natives' creatures destroyed.
    unsigned int unitsLost = 0;
};

// The stock of minerals at or above which a city whose colonists all mine
// counts as one that mines what is not needed.
constexpr double NEWCOMER_MINERALS_AT_HAND = 20.0;

// Who plays the newcomer's side: the computer players' agents all game
// (Computer); the agents but the colonists, which the cities' governor
// places (Governed); or played as a human plays it (Human): the governor's
// colonists, the agents' research, production and units, and on top
// settlers built and bought until it has five cities, each led to the
// nearest free site, its rover exploring, and attacks on the creatures
// beside its cities.
// GuardedHuman plays it as Human does and keeps a guard in each city.
enum class NewcomerSide { Computer, Governed, Human, GuardedHuman };

class NewcomerWatcher : public orvek::core::Messenger {
public:
    NewcomerWatcher(tarsune::world::World& world, const tarsune::world::Player& human, NewcomerGame& seen,
                    unsigned int lastTurn)
        : world(world), human(human), seen(seen), lastTurn(lastTurn) {}

    void onMessage(const orvek::core::Message& message) override {
        if (message.getType() == tarsune::world::WorldMessage::CITY_CREATED) {
            const auto* city = static_cast<const tarsune::world::City*>(message.getData());
            if (city != nullptr && city->getPlayer() == &human && city->getTerritory() != nullptr) {
                ++seen.founded;
                const unsigned int turn = world.getParameters().getTurn();
                const tarsune::world::Territory* start = human.getStartTerritory();
                const bool inStartArea =
                    start != nullptr && world.getTileDistance(*start, *city->getTerritory()) <= START_AREA;
                founding[city->getTerritory()->getID()] = {turn, inStartArea};
                if (seen.firstCityTurn == 0) {
                    seen.firstCityTurn = turn;
                    firstCity = city->getID();
                }
                if (followed < NewcomerGame::CITIES) {
                    seen.cityTurns[followed] = turn;
                    cities[followed] = city->getID();
                    ++followed;
                }
                seen.startAreaCities += inStartArea && turn + EARLY_TURNS <= lastTurn + 1 ? 1 : 0;
            }
        } else if (message.getType() == tarsune::world::WorldMessage::EVENT_CREATED) {
            const auto* event = static_cast<const tarsune::world::Event*>(message.getData());
            if (event != nullptr && event->getType() == tarsune::world::Event::OutOfResource &&
                event->getReceiver() == static_cast<int>(human.getID()) && !event->getStrings().empty()) {
                seen.mineralsRunningOut += event->getStrings().front() == "Minerals" ? 1 : 0;
                seen.foodRunningOut += event->getStrings().front() == "Food" ? 1 : 0;
                return;
            }
            if (event != nullptr && event->getReceiver() == static_cast<int>(human.getID()) &&
                event->getType() == tarsune::world::Event::FlavorAlienAggressionImminent && seen.firstWarning == 0) {
                seen.firstWarning = event->getTurn();
            }
            if (event != nullptr && event->getType() == tarsune::world::Event::UnitKilledByUnit &&
                event->getReceiver() == static_cast<int>(human.getID()) && event->getStrings().size() > 1 &&
                killedByNatives(event->getStrings()[1])) {
                ++seen.unitsLost;
                return;
            }
            // A faction takes a city it conquers; only the natives raze one
            // with a unit.
            if (event == nullptr || event->getType() != tarsune::world::Event::CityRazedByUnit ||
                event->getReceiver() != static_cast<int>(human.getID())) {
                return;
            }
            ++seen.razed;
            seen.razedEarly += event->getTurn() < RAZED_EARLY_TURN ? 1 : 0;
            raid(event->getTurn());
            orvek::core::Packet data(event->getData().getData());
            unsigned int territory = 0;
            data.decode(territory, 4);
            seen.razedGuarded += guarded.count(territory) != 0 ? 1 : 0;
            const auto found = founding.find(territory);
            if (found != founding.end() && found->second.inStartArea &&
                event->getTurn() < found->second.turn + EARLY_TURNS &&
                found->second.turn + EARLY_TURNS <= lastTurn + 1) {
                ++seen.startAreaRazedEarly;
            }
        }
    }

    // The human side's first city, while it stands and is the human's.
    const tarsune::world::City* getFirstCity() const {
        if (seen.firstCityTurn == 0) {
            return nullptr;
        }
        const tarsune::world::City* city = world.getCityManager().contains(firstCity);
        return city != nullptr && city->getPlayer() == &human ? city : nullptr;
    }

    // The human side's n-th city (0 the first), while it stands and is the
    // human's; null before it is founded or after it fell.
    const tarsune::world::City* getCity(unsigned int n) const {
        if (n >= followed) {
            return nullptr;
        }
        const tarsune::world::City* city = world.getCityManager().contains(cities[n]);
        return city != nullptr && city->getPlayer() == &human ? city : nullptr;
    }

    // Notes the side's cities that have a guard at the end of a turn.
    void noteGuards(const std::vector<unsigned int>& territories) {
        guarded = std::set<unsigned int>(territories.begin(), territories.end());
    }

    // Whether the unit named in a report of a fight (its event name) is one
    // of the natives' creatures: no faction of the game has a unit type of
    // that name it can build.
    bool killedByNatives(const std::string& name) const {
        const std::string prefix = "Units/";
        if (name.rfind(prefix, 0) != 0) {
            return false;
        }
        const tarsune::world::UnitType* type = world.getUnitTypeManager().contains(name.substr(prefix.size()));
        return type != nullptr && type->getAttributes().count("Native") != 0;
    }

    // Counts a native raid on a city of the side in the turn.
    void raid(unsigned int turn) {
        if (seen.firstRaid == 0 || turn < seen.firstRaid) {
            seen.firstRaid = turn;
        }
    }

    static constexpr unsigned int START_AREA = 4;
    static constexpr unsigned int EARLY_TURNS = 10;
    static constexpr unsigned int RAZED_EARLY_TURN = 30;

private:
    struct Founding {
        unsigned int turn;
        bool inStartArea;
    };
    tarsune::world::World& world;
    const tarsune::world::Player& human;
    NewcomerGame& seen;
    unsigned int lastTurn;
    std::map<unsigned int, Founding> founding;
    std::set<unsigned int> guarded;
    unsigned int firstCity = 0;
    unsigned int cities[NewcomerGame::CITIES] = {0, 0, 0};
    unsigned int followed = 0;
};

// The agents of the player's computer controller that run in the pass (a
// mask of ai::AIPass) and not for humans too, the colonist allocation left
// out: as the player's turn runs them, for a player who is marked human.
inline void runAgentsButAllocation(tarsune::world::Player& player, unsigned int pass) {
    const bool controlled = player.isAIControlled();
    player.setAIControlled(true);
    // What the player can build, which the turn keeps only for a computer
    // player.
    player.refreshProducables();
    for (tarsune::world::ai::Agent* agent : player.getAI().getAgents()) {
        if ((agent->getPass() & pass) == 0 || agent->isAppliedToHumans() ||
            dynamic_cast<tarsune::world::ai::AllocationAgent*>(agent) != nullptr) {
            continue;
        }
        agent->process();
    }
    player.getDiplomacy().performQueuedActions();
    player.setAIControlled(controlled);
}

// The Small map's size and the factions of the newcomer's game.
constexpr unsigned int SMALL_SIZE = 1;
inline const char* const NEWCOMER_FACTIONS[] = {"Concord", "Forge", "Verdant", "Bastion", "Tideborn"};

// Plays a new game from the seed to the last turn at that native aggression
// (0 very peaceful to 4 very aggressive) in a loaded world without players.
// Governed, the agents play the human's side as a newcomer does, all but the
// colonists: they choose research and production and lead the units, and
// the cities' own governor places the colonists, since the human is not
// AI-controlled while the turn runs. The agents then give their orders
// around the turn, research and production before it, the units' orders
// after it, where they would run inside it.
// The newcomer's first cities, as a human founds them: while the side has
// fewer than that many cities and settlers, each of its cities builds a
// settler first, and buys it out when the credits allow; it seeks them in
// the first fifteen turns and, where its cities' growth and production or
// the free land held it back, goes on until it has them. (At about two
// production a turn against a settler's 20, eight credits for each point
// bought against some four credits a turn, and a faction's colonists growing
// by about one in six turns while each settler takes one, a side founds
// two to four by turn 15 where the land near its start has room, two on
// Small maps crowded with water, neighbours and creatures; the computer
// players have two each by then.)
constexpr unsigned int NEWCOMER_CITIES = 5;
constexpr unsigned int NEWCOMER_FOUNDING_TURNS = 15;

// Whether the unit can guard a city: a military land unit.
inline bool canGuard(const tarsune::world::Unit& unit) {
    return !unit.isDestroyed() && unit.getType() != nullptr && !unit.getType()->isCivilian() &&
           unit.getType()->getField() == tarsune::world::UnitType::LAND;
}

// The military units of the human standing in the city.
inline std::vector<tarsune::world::Unit*> guardsOf(const tarsune::world::City& city,
                                                    const tarsune::world::Player& human) {
    std::vector<tarsune::world::Unit*> guards;
    for (tarsune::world::Unit* unit : city.getTerritory()->getUnits()) {
        if (unit->getPlayer() == &human && canGuard(*unit)) {
            guards.push_back(unit);
        }
    }
    return guards;
}

// A newcomer who guards keeps a guard in each city: a city without one, and
// without one on its way there, builds a rifle squad first and buys it when
// the credits allow; given before the settlers of foundCitiesAsANewcomer,
// which then wait in the queue behind it.
inline void guardCitiesAsANewcomer(tarsune::world::World& world, tarsune::world::Player& human) {
    const tarsune::world::UnitSpec* guard = world.getUnitSpecManager().get("Trooper0", "Rifle", "None", "None");
    if (guard == nullptr) {
        return;
    }
    for (tarsune::world::City* city : human.getCities()) {
        if (!guardsOf(*city, human).empty()) {
            continue;
        }
        bool coming = false;
        for (const tarsune::world::Unit* unit : human.getUnits()) {
            coming = coming || (canGuard(*unit) && unit->getTarget() == city->getTerritory());
        }
        if (coming) {
            continue;
        }
        const tarsune::world::ProductionQueue& queue = city->getProductionQueue();
        if (queue.empty() || !(queue.at(0) == guard->getName())) {
            city->clearProduction();
            city->addProduction(guard->getName());
        }
        const tarsune::world::ProductionQueue& head = city->getProductionQueue();
        if (!head.empty() && city->canPurchase(head.at(0).getProducable())) {
            city->purchaseProduction(guard->getName(), 0);
        }
    }
}

// After the agents' orders: in a city whose guards are all sent away, the
// first stays.
inline void keepTheGuardsAsANewcomer(tarsune::world::Player& human) {
    for (tarsune::world::City* city : human.getCities()) {
        const std::vector<tarsune::world::Unit*> guards = guardsOf(*city, human);
        bool staying = false;
        for (const tarsune::world::Unit* unit : guards) {
            staying = staying || unit->getOrder() == nullptr || unit->getTarget() == nullptr ||
                      unit->getTarget() == city->getTerritory();
        }
        if (!guards.empty() && !staying) {
            guards.front()->setOrderByName(tarsune::world::Order::HOLD_POSITION, true);
            guards.front()->setTarget(city->getTerritory(), true);
        }
    }
}

inline void foundCitiesAsANewcomer(tarsune::world::World& world, tarsune::world::Player& human,
                                   bool guarding = false) {
    const tarsune::world::UnitSpec* settler = world.getUnitSpecManager().get("Settler", "None", "None", "None");
    std::size_t planned = human.getCities().size() + human.getUnits(tarsune::world::UnitType::COLONIZER).size();
    for (tarsune::world::City* city : human.getCities()) {
        const tarsune::world::ProductionQueue& queue = city->getProductionQueue();
        const bool building = !queue.empty() && queue.at(0) == settler->getName();
        if (building) {
            ++planned;
        }
    }
    const tarsune::world::UnitSpec* guard = world.getUnitSpecManager().get("Trooper0", "Rifle", "None", "None");
    for (tarsune::world::City* city : human.getCities()) {
        const tarsune::world::ProductionQueue& queue = city->getProductionQueue();
        if (planned >= NEWCOMER_CITIES) {
            break;
        }
        // A guard first, for a newcomer who guards.
        if (guarding && guard != nullptr && !queue.empty() && queue.at(0) == guard->getName()) {
            continue;
        }
        if (queue.empty() || !(queue.at(0) == settler->getName())) {
            city->clearProduction();
            city->addProduction(settler->getName());
            ++planned;
        }
        const tarsune::world::ProductionQueue& head = city->getProductionQueue();
        if (!head.empty() && city->canPurchase(head.at(0).getProducable())) {
            city->purchaseProduction(settler->getName(), 0);
        }
    }
}

// Whether a creature stands on the territory.
inline bool holdsACreature(const tarsune::world::Territory& territory) {
    return !territory.getUnits().empty() && territory.getUnits().front()->getPlayer() != nullptr &&
           territory.getUnits().front()->getPlayer()->isNative();
}

// A newcomer's settlers found nearby: each walks to the free site it reaches
// in the fewest turns (the better site of those equally near), none beside a
// creature nor at or near the site another settler heads for, and founds
// there. Given
// after the agents' passes, whose colonization prefers the best site of the
// land to the nearest.
inline void leadSettlersAsANewcomer(tarsune::world::Player& human) {
    std::vector<tarsune::world::Unit*> settlers = human.getUnits(tarsune::world::UnitType::COLONIZER);
    std::vector<const tarsune::world::Territory*> taken;
    std::vector<tarsune::world::Territory*> explored(human.getExploredTerritories().begin(),
                                                     human.getExploredTerritories().end());
    std::sort(explored.begin(), explored.end(), tarsune::world::Territory::LessByID());
    const auto nearCreature = [](const tarsune::world::Territory& site) {
        if (holdsACreature(site)) {
            return true;
        }
        for (const tarsune::world::Territory* neighbor : site.getNeighbors()) {
            if (holdsACreature(*neighbor)) {
                return true;
            }
        }
        return false;
    };
    // A site another settler heads for, or one so near it that the other's
    // city would leave no room for a city there.
    const auto tooClose = [&taken](const tarsune::world::Territory& site) {
        for (const tarsune::world::Territory* other : taken) {
            const auto& nearby = other->getNeighborsNearby();
            if (other == &site || std::find(nearby.begin(), nearby.end(), &site) != nearby.end()) {
                return true;
            }
        }
        return false;
    };
    for (tarsune::world::Unit* settler : settlers) {
        if (settler == nullptr || settler->isDestroyed() || settler->getTerritory() == nullptr) {
            continue;
        }
        tarsune::world::Territory* best = nullptr;
        double bestTurns = 0.0;
        double bestPriority = 0.0;
        for (tarsune::world::Territory* site : explored) {
            if (!site->canAddCity(human) || nearCreature(*site) || tooClose(*site)) {
                continue;
            }
            const double priority = site->getColonizationPriority();
            if (!(priority < 0.0)) {
                continue;
            }
            const int distance = human.getPathfinder().getEstimatedDistance(*settler->getTerritory(), *site, settler);
            if (distance < 0) {
                continue;
            }
            const double turns = tarsune::world::ai::getMoveTurns(distance, settler->getMovementMax());
            if (best == nullptr || turns < bestTurns || (turns == bestTurns && priority < bestPriority)) {
                best = site;
                bestTurns = turns;
                bestPriority = priority;
            }
        }
        if (best == nullptr) {
            continue;
        }
        taken.push_back(best);
        if (settler->getOrderName() != tarsune::world::Order::BUILD_CITY || settler->getTarget() != best) {
            settler->setOrderByName(tarsune::world::Order::BUILD_CITY, true);
            settler->setTarget(best, true);
        }
    }
}

// A newcomer sends its fastest unit, the rover it starts with, to look over
// the land around: to the nearest tile it has seen beside one it has not,
// none a creature or a stranger holds, while each of its cities keeps
// another guard.
inline void exploreAsANewcomer(tarsune::world::Player& human) {
    tarsune::world::Unit* scout = nullptr;
    for (tarsune::world::Unit* unit : human.getUnits()) {
        if (unit != nullptr && !unit->isDestroyed() && unit->getType() != nullptr && !unit->getType()->isCivilian() &&
            unit->getType()->getField() == tarsune::world::UnitType::LAND && unit->getTerritory() != nullptr &&
            unit->getOrderName() != tarsune::world::Order::ATTACK &&
            (scout == nullptr || unit->getMovementMax() > scout->getMovementMax())) {
            scout = unit;
        }
    }
    if (scout == nullptr || scout->getMovementMax() < 2) {
        return;
    }
    if (scout->getOrderName() == tarsune::world::Order::MOVE && scout->getTarget() != nullptr &&
        scout->getTarget() != scout->getTerritory()) {
        return;
    }
    // No city is left bare: while one has no other guard, the rover stays
    // with the agents, which send it to guard.
    for (const tarsune::world::City* city : human.getCities()) {
        bool guarded = false;
        for (const tarsune::world::Unit* unit : city->getTerritory()->getUnits()) {
            guarded = guarded || (unit != scout && unit->getPlayer() == &human && unit->getType() != nullptr &&
                                  !unit->getType()->isCivilian());
        }
        if (!guarded) {
            return;
        }
    }
    std::vector<tarsune::world::Territory*> explored(human.getExploredTerritories().begin(),
                                                     human.getExploredTerritories().end());
    std::sort(explored.begin(), explored.end(), tarsune::world::Territory::LessByID());
    tarsune::world::Territory* best = nullptr;
    int bestDistance = 0;
    for (tarsune::world::Territory* territory : explored) {
        if (territory == scout->getTerritory() || !territory->isLand() || !human.canEnterTerritory(*territory) ||
            territory->hasNonAllied(human)) {
            continue;
        }
        bool edge = false;
        for (const tarsune::world::Territory* neighbor : territory->getNeighbors()) {
            edge = edge || !human.hasExploredTerritory(*neighbor);
        }
        if (!edge) {
            continue;
        }
        const int distance = human.getPathfinder().getEstimatedDistance(*scout->getTerritory(), *territory, scout);
        if (distance >= 0 && (best == nullptr || distance < bestDistance)) {
            best = territory;
            bestDistance = distance;
        }
    }
    if (best != nullptr) {
        scout->setOrderByName(tarsune::world::Order::MOVE, true);
        scout->setTarget(best, true);
    }
}

// A human's military units attack the creatures that stand on its cities'
// land or beside its cities, the nearest unit first, one unit a creature.
inline unsigned int attackNativesBesideTheCities(tarsune::world::World& world, tarsune::world::Player& human) {
    std::vector<tarsune::world::Territory*> targets;
    for (tarsune::world::Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory == nullptr || !holdsACreature(*territory)) {
            continue;
        }
        bool beside = territory->getControllingPlayer() == &human;
        for (const tarsune::world::Territory* neighbor : territory->getNeighbors()) {
            beside = beside || (neighbor->getCity() != nullptr && neighbor->getCity()->getPlayer() == &human);
        }
        if (beside) {
            targets.push_back(territory);
        }
    }
    unsigned int attacks = 0;
    std::vector<tarsune::world::Unit*> units = human.getUnits();
    for (tarsune::world::Territory* target : targets) {
        tarsune::world::Unit* nearest = nullptr;
        unsigned int distance = 0;
        for (tarsune::world::Unit* unit : units) {
            if (unit == nullptr || unit->isDestroyed() || unit->getType() == nullptr || unit->getType()->isCivilian() ||
                unit->getTerritory() == nullptr || unit->getOrderName() == tarsune::world::Order::ATTACK) {
                continue;
            }
            const unsigned int d = world.getTileDistance(*unit->getTerritory(), *target);
            if (d <= 3 && (nearest == nullptr || d < distance)) {
                nearest = unit;
                distance = d;
            }
        }
        if (nearest != nullptr) {
            nearest->setOrderByName(tarsune::world::Order::ATTACK, true);
            nearest->setTarget(target, true);
            ++attacks;
        }
    }
    return attacks;
}

// Whether a creature is on its way to attack a city of the human.
inline bool nativesRaid(const tarsune::world::World& world, const tarsune::world::Player& human) {
    for (const tarsune::world::Unit* unit : world.getUnitManager().getItems()) {
        if (unit == nullptr || unit->getPlayer() == nullptr || !unit->getPlayer()->isNative() ||
            unit->getOrderName() != tarsune::world::Order::ATTACK || unit->getTarget() == nullptr) {
            continue;
        }
        const tarsune::world::City* city = unit->getTarget()->getCity();
        if (city != nullptr && city->getPlayer() == &human) {
            return true;
        }
    }
    return false;
}

inline NewcomerGame playNewcomerGame(tarsune::world::World& world, unsigned int seed, unsigned int aggression,
                                     unsigned int lastTurn, NewcomerSide side, unsigned int pace = 1);

inline NewcomerGame playNewcomerGame(tarsune::world::World& world, unsigned int seed, unsigned int aggression,
                                     unsigned int lastTurn, bool governed = false) {
    return playNewcomerGame(world, seed, aggression, lastTurn,
                            governed ? NewcomerSide::Governed : NewcomerSide::Computer);
}

inline NewcomerGame playNewcomerGame(tarsune::world::World& world, unsigned int seed, unsigned int aggression,
                                     unsigned int lastTurn, NewcomerSide side, unsigned int pace) {
    const bool governed = side != NewcomerSide::Computer;
    const bool asHuman = side == NewcomerSide::Human || side == NewcomerSide::GuardedHuman;
    const bool guarding = side == NewcomerSide::GuardedHuman;
    world.getParameters().setSize(SMALL_SIZE);
    world.getParameters().setAlienAggression(aggression);
    world.getParameters().setPace(pace);
    tarsune::world::Player* human = nullptr;
    for (const char* faction : NEWCOMER_FACTIONS) {
        auto* player = new tarsune::world::Player(world, human == nullptr ? "Ada" : "", faction);
        player->setHumanControlled(human == nullptr);
        player->setAIControlled(true);
        world.getPlayerManager().add(player);
        human = human == nullptr ? player : human;
    }
    NewcomerGame seen;
    NewcomerWatcher watcher(world, *human, seen, lastTurn);
    world.addReceiver(&watcher);
    world.create(seed);
    // The pods land in the steps of the first turn.
    for (int step = 0; step < 200; ++step) {
        world.update(10000);
        if (!world.getUnitManager().hasUnitWithStallingState() &&
            !world.getOperationManager().hasOperationWithStallingState()) {
            break;
        }
    }
    const auto meet = [&] {
        if (seen.firstContact != 0) {
            return;
        }
        for (const tarsune::world::Player* other : human->getContacts()) {
            if (other != nullptr && !other->isNative()) {
                seen.firstContact = world.getParameters().getTurn();
                return;
            }
        }
    };
    // Each city's population and growth from hunger at the end of the turn
    // before.
    std::map<unsigned int, std::pair<unsigned int, double>> hungry;
    const auto book = [&] {
        NewcomerGame::Economy economy;
        economy.turn = world.getParameters().getTurn();
        economy.minerals = human->getMinerals();
        economy.food = human->getFood();
        economy.mineralsPerTurn = human->getMineralsPerTurn();
        for (unsigned int n = 0; n < NewcomerGame::CITIES; ++n) {
            if (const tarsune::world::City* city = watcher.getCity(n)) {
                NewcomerGame::CityEconomy& each = economy.cities[n];
                each.standing = true;
                each.population = city->getPopulation();
                each.miners = city->getMiners();
                each.workers = city->getWorkers();
                each.production = city->getProductionPerTurn();
                each.shortage = city->getProductionPerTurnFromMineralShortage();
                each.starvation = city->getGrowthPerTurnFromStarvation();
            }
        }
        // Every city of the human side at the end of the turn: those making
        // nothing and those going hungry.
        for (const tarsune::world::City* city : human->getCities()) {
            if (city->getProductionPerTurn() <= 0.0) {
                ++economy.idleCities;
                economy.idleCitiesNotMining += city->getMiners() < city->getPopulation() ? 1 : 0;
            }
            if (city->getGrowthPerTurnFromStarvation() < 0.0) {
                ++economy.starvingCities;
            }
        }
        // The whole side's production and the cities that lost a colonist
        // to hunger since the turn before.
        std::map<unsigned int, std::pair<unsigned int, double>> now;
        for (const tarsune::world::City* city : human->getCities()) {
            seen.grossProduction += city->getGrossProductionPerTurn();
            seen.productionLost -= city->getProductionPerTurnFromMineralShortage();
            const auto before = hungry.find(city->getID());
            if (before != hungry.end() && before->second.second < 0.0 &&
                city->getPopulation() < before->second.first) {
                ++seen.starved;
            }
            now[city->getID()] = {city->getPopulation(), city->getGrowthPerTurnFromStarvation()};
        }
        hungry = now;
        std::vector<unsigned int> guardedCities;
        for (const tarsune::world::City* city : human->getCities()) {
            if (!guardsOf(*city, *human).empty()) {
                guardedCities.push_back(city->getTerritory()->getID());
            }
        }
        watcher.noteGuards(guardedCities);
        if (seen.firstCityTurn != 0 && economy.turn > seen.firstCityTurn) {
            seen.turnsWithoutMinerals += human->getMinerals() < 0.5 ? 1 : 0;
            for (const tarsune::world::City* city : human->getCities()) {
                seen.emptyCityTurns += city->getPopulation() == 0 ? 1 : 0;
                seen.miningCityTurnsWithStock += city->getPopulation() > 0 &&
                                                         city->getMiners() == city->getPopulation() &&
                                                         human->getMinerals() >= NEWCOMER_MINERALS_AT_HAND
                                                     ? 1
                                                     : 0;
            }
        }
        if (economy.turn == NEWCOMER_FOUNDING_TURNS) {
            seen.citiesAtTurn15 = static_cast<unsigned int>(human->getCities().size());
        }
        if (const tarsune::world::City* city = watcher.getFirstCity()) {
            economy.firstCity = true;
            economy.population = city->getPopulation();
            economy.workers = city->getWorkers();
            economy.production = city->getProductionPerTurn();
            economy.shortage = city->getProductionPerTurnFromMineralShortage();
        }
        seen.economy.push_back(economy);
    };
    meet();
    book();
    if (governed) {
        human->setAIControlled(false);
    }
    while (world.getParameters().getTurn() < lastTurn) {
        if (governed) {
            runAgentsButAllocation(*human, tarsune::world::ai::PrePass);
            if (guarding) {
                guardCitiesAsANewcomer(world, *human);
            }
            if (asHuman) {
                foundCitiesAsANewcomer(world, *human, guarding);
                leadSettlersAsANewcomer(*human);
            }
            world.process();
            if (nativesRaid(world, *human)) {
                watcher.raid(world.getParameters().getTurn());
            }
            runAgentsButAllocation(*human, tarsune::world::ai::PostPass);
            if (asHuman) {
                leadSettlersAsANewcomer(*human);
                exploreAsANewcomer(*human);
                seen.attacksOnNatives += attackNativesBesideTheCities(world, *human);
            }
            if (guarding) {
                keepTheGuardsAsANewcomer(*human);
            }
            settle(world);
            // A human's units move once the computer players' have.
            const auto moving = [&world] {
                for (const tarsune::world::Unit* unit : world.getUnitManager().getItems()) {
                    if (unit != nullptr && unit->getPlayer() != nullptr && unit->getPlayer()->isAIControlled() &&
                        tarsune::world::UnitManager::isStillMoving(*unit)) {
                        return true;
                    }
                }
                return false;
            };
            for (int step = 0; step < 200 && moving(); ++step) {
                world.update(10000);
                if (nativesRaid(world, *human)) {
                    watcher.raid(world.getParameters().getTurn());
                }
            }
            settle(world);
        } else {
            playTurn(world);
        }
        meet();
        book();
    }
    world.removeReceiver(&watcher);
    seen.turns = world.getParameters().getTurn();
    return seen;
}

// The table of the newcomer's games at one native aggression: the side's
// cities razed before turn 30, the turn of the first raid (earliest and
// median of the games with one; "-" for none), how many of those raids a
// report warned of in an earlier turn, the share of production lost to
// shortages, the cities starved, and the side's cities standing at turn 15
// and founded by turn 30 (averages).
class NewcomerTable {
public:
    static constexpr const char* HEADER =
        "aggression | games | razed before 30 | first raid: games, earliest, median | warned before | "
        "production lost | cities starved | cities at turn 15 | founded by turn 30";

    void add(const NewcomerGame& game) {
        ++games;
        razed += game.razedEarly;
        starved += game.starved;
        gross += game.grossProduction;
        lost += game.productionLost;
        cities += game.citiesAtTurn15;
        founded += game.founded;
        if (game.firstRaid != 0) {
            raids.push_back(game.firstRaid);
            warned += game.firstWarning != 0 && game.firstWarning < game.firstRaid ? 1 : 0;
        }
    }

    std::string row(unsigned int aggression) const {
        std::vector<unsigned int> sorted = raids;
        std::sort(sorted.begin(), sorted.end());
        std::ostringstream text;
        text << aggression << " | " << games << " | " << razed << " | " << sorted.size() << ", ";
        if (sorted.empty()) {
            text << "-, -";
        } else {
            text << sorted.front() << ", " << sorted[sorted.size() / 2];
        }
        text << " | " << warned << " of " << sorted.size() << " | " << std::fixed << std::setprecision(1)
             << (gross > 0.0 ? 100.0 * lost / gross : 0.0) << " % | " << starved << " | "
             << (games == 0 ? 0.0 : static_cast<double>(cities) / games) << " | "
             << (games == 0 ? 0.0 : static_cast<double>(founded) / games);
        return text.str();
    }

    static std::string describe(const NewcomerGame& game) {
        std::ostringstream text;
        text << std::fixed << std::setprecision(1) << "cities at turn 15 " << game.citiesAtTurn15 << ", founded "
             << game.founded << ", razed before 30 " << game.razedEarly << ", first raid "
             << (game.firstRaid == 0 ? std::string("none") : std::to_string(game.firstRaid)) << ", first warning "
             << (game.firstWarning == 0 ? std::string("none") : std::to_string(game.firstWarning))
             << ", attacks on natives " << game.attacksOnNatives << ", production lost " << game.productionLost
             << " of " << game.grossProduction << ", cities starved " << game.starved << ", razed " << game.razed << " (guarded " << game.razedGuarded << ")"
             << ", city-turns without colonists " << game.emptyCityTurns << ", turns without minerals "
             << game.turnsWithoutMinerals << ", city-turns all mining with " << NEWCOMER_MINERALS_AT_HAND
             << " minerals or more " << game.miningCityTurnsWithStock;
        return text.str();
    }

    unsigned int getRazed() const { return razed; }
    unsigned int getStarved() const { return starved; }
    double getLostShare() const { return gross > 0.0 ? lost / gross : 0.0; }
    double getCitiesAtTurn15() const { return games == 0 ? 0.0 : static_cast<double>(cities) / games; }
    double getFoundedByTheLastTurn() const { return games == 0 ? 0.0 : static_cast<double>(founded) / games; }
    unsigned int getEarliestRaid() const {
        return raids.empty() ? 0 : *std::min_element(raids.begin(), raids.end());
    }

private:
    unsigned int games = 0;
    unsigned int razed = 0;
    unsigned int starved = 0;
    unsigned int cities = 0;
    unsigned int founded = 0;
    unsigned int warned = 0;
    double gross = 0.0;
    double lost = 0.0;
    std::vector<unsigned int> raids;
};

// The table of the newcomer's games at one pace, played as a human plays
// them with a guard in each city: cities founded, razed (and of those,
// guarded), the first raid (earliest, median), the fewest turns a warning
// came ahead of it, the city-turns without colonists, the turns ending
// without minerals, and the city-turns whose colonists all mined over a
// stock of twenty minerals or more (sums over the games).
class NewcomerPaceTable {
public:
    static constexpr const char* HEADER =
        "pace | games | founded | razed (guarded) | first raid: games, earliest, median | fewest turns warned "
        "ahead | city-turns without colonists | turns without minerals | city-turns all mining over 20";

    void add(const NewcomerGame& game) {
        ++games;
        founded += game.founded;
        razed += game.razed;
        razedGuarded += game.razedGuarded;
        empty += game.emptyCityTurns;
        withoutMinerals += game.turnsWithoutMinerals;
        mining += game.miningCityTurnsWithStock;
        if (game.firstRaid != 0) {
            raids.push_back(game.firstRaid);
            const int ahead = game.firstWarning == 0 ? 0
                                                     : static_cast<int>(game.firstRaid) -
                                                           static_cast<int>(game.firstWarning);
            warned = raids.size() == 1 ? ahead : std::min(warned, ahead);
        }
    }

    std::string row(unsigned int pace) const {
        std::vector<unsigned int> sorted = raids;
        std::sort(sorted.begin(), sorted.end());
        std::ostringstream text;
        text << pace << " | " << games << " | " << founded << " | " << razed << " (" << razedGuarded << ") | "
             << sorted.size() << ", ";
        if (sorted.empty()) {
            text << "-, - | -";
        } else {
            text << sorted.front() << ", " << sorted[sorted.size() / 2] << " | " << warned;
        }
        text << " | " << empty << " | " << withoutMinerals << " | " << mining;
        return text.str();
    }

private:
    unsigned int games = 0;
    unsigned int founded = 0;
    unsigned int razed = 0;
    unsigned int razedGuarded = 0;
    unsigned int empty = 0;
    unsigned int withoutMinerals = 0;
    unsigned int mining = 0;
    int warned = 0;
    std::vector<unsigned int> raids;
};

// The natives' ladder: at one pace and natives setting, what a side met over
// the seeds' games (its cities founded and razed, its units the creatures
// destroyed), for the share of razed cities and the units lost a game.
class NewcomerLadderTable {
public:
    static constexpr const char* HEADER =
        "pace | natives | side | games | founded | razed (guarded) | razed share | units lost | lost a game";

    void add(const NewcomerGame& game) {
        ++games;
        founded += game.founded;
        razed += game.razed;
        razedGuarded += game.razedGuarded;
        unitsLost += game.unitsLost;
    }

    double getRazedShare() const { return founded == 0 ? 0.0 : static_cast<double>(razed) / founded; }
    double getUnitsLostAGame() const { return games == 0 ? 0.0 : static_cast<double>(unitsLost) / games; }
    unsigned int getRazedGuarded() const { return razedGuarded; }

    std::string row(unsigned int pace, unsigned int natives, bool guarded) const {
        std::ostringstream text;
        text << pace << " | " << natives << " | " << (guarded ? "guarded" : "unguarded") << " | " << games << " | "
             << founded << " | " << razed << " (" << razedGuarded << ") | " << std::fixed << std::setprecision(1)
             << 100.0 * getRazedShare() << " % | " << unitsLost << " | " << std::setprecision(2)
             << getUnitsLostAGame();
        return text.str();
    }

private:
    unsigned int games = 0;
    unsigned int founded = 0;
    unsigned int razed = 0;
    unsigned int razedGuarded = 0;
    unsigned int unitsLost = 0;
};

} // namespace testsupport
