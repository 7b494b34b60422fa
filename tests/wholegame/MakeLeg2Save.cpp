// Writes the saved games of the whole-game run's second and third legs.
// That of the second leg comes from a seeded game that the computer plays
// headless on the server's own engine:
//
//   wholegame_make_save PATH
//
// Three computer factions play the first turns of the smallest map from a
// fixed seed, on the turn thread alone, so that the file is the same at
// every run. Then the game is arranged for the run:
//
// - The first faction that has not met another one becomes the local
//   player: human-controlled and the saved game's own player, so that the
//   game server gives it to the client that loads the file.
// - One unit of the faction it has not met is set down within the local
//   player's sight, off every city and unit. Setting a unit down tells
//   nobody of it; the two sides meet when the next turn has each player look
//   around, and the local player's client opens the dialogue of the first
//   meeting.
// - The turn counter goes to 48 and the local player's credits to three
//   times what the others' cities and units would cost to buy, so that its
//   economy victory comes with the second turn after the load, the first
//   turn from 50 on. It does not come with the first: a victory defeats every
//   other player, and a defeated player can no longer be met in a dialogue
//   nor be declared war on, which the run does in the turn between.
// - The local player's cities have nothing in their production queues, so
//   that the turn button asks for production before the turn can end and
//   opens the city screen.
//
// The tool then proves the arrangement on the file it wrote: it loads it as
// the game server does, plays the first turn (the meeting, and no victory
// yet), declares war on the faction met (as the dialogue's answer does) and
// plays the second turn (the local player's economy victory).
//
//   wholegame_make_save --situations PATH
//
// writes the third leg's saved game from the same seeded game instead: the
// first faction with a city and a military unit becomes the local player, at
// war with another faction; its military unit stands near its first city,
// with a military unit of the enemy on the next territory east, and is its
// only idle unit (the others have spent their moves), so that Space selects
// it; the enemy's unit is damaged, so that the local one is favoured; it
// owns a missile operation. A second military unit of the local player
// holds its position alone in the first city, its moves left, and the
// player may refit it to its only design of the same category; the city's
// neighbour on its row that the unit is sent to in the next turn is free
// land. The proof on the file: the right-click's
// order, an attack, is carried out between turns, the missile deploys where
// the enemy's unit stood, and the server takes the refit at its cost.
//
//   wholegame_make_save --inspect PATH
//
// reads a saved game (the run's own, or one the game wrote) and prints what
// it holds of the human player, a line a fact: "turn N", "credits N",
// "unit ID X Y SPEC ORDER" for each unit (ORDER "-" for none) and
// "city ID X Y FARMERS MINERS WORKERS SCIENTISTS LOCKS POLICY" for each city.
//
// It exits 0 when all of that happened, 1 with the reason when not, 2 on a
// bad command line. Run it in the folder of the programs, where "../Data/"
// is the game's data.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Project.h"
#include "engine/Core/Rand.h"
#include "game/Core/Data.h"
#include "game/Server/Data.h"
#include "game/World/City.h"
#include "game/World/Combat.h"
#include "game/World/Commands/RefitUnit.h"
#include "game/World/Diplomacy.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/SavedGames.h"
#include "game/World/Serializer.h"
#include "game/World/Statistics.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace {

using tarsune::world::Event;
using tarsune::world::Operation;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::World;

constexpr unsigned int SEED = 20261217u;
// The turns the computer plays before the arrangement: every faction has
// landed and founded its first city, and no two have met all others yet.
constexpr unsigned int TURNS_PLAYED = 6;
// The turn of the saved game: the victory needs a turn of 50 or later, and
// the first turn after the load (49) is the one of the meeting.
constexpr unsigned int SAVED_TURN = 48;
constexpr unsigned int ECONOMY_VICTORY = 1;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void require(bool condition, const std::string& what) {
    if (!condition) {
        throw Failure(what);
    }
}

// A world of the server's kind with the game's content, its computer
// players' passes on the turn thread alone.
std::unique_ptr<World> makeWorld(orvek::core::LanguageManager& language) {
    auto world = std::make_unique<World>(language, true, 1);
    tarsune::server::Data data(language, *world);
    data.load(tarsune::core::Data::DIRECTORY);
    return world;
}

// The game steps after a turn, as the game server runs them until no order
// or operation holds the next turn up: two calm steps in a row end it.
void step(World& world) {
    unsigned int calm = 0;
    for (int count = 0; count < 200 && calm < 2; ++count) {
        world.update(10000);
        const bool stalling = world.getUnitManager().hasUnitWithStallingState() ||
                              world.getOperationManager().hasOperationWithStallingState();
        calm = stalling ? 0 : calm + 1;
    }
}

void playTurn(World& world) {
    world.process();
    step(world);
}

bool isFaction(const Player* player) { return player != nullptr && !player->isNative(); }

// The other player's ID in the data of a contact event.
int contactOf(const Event& event) {
    orvek::core::Packet data(event.getData().getData());
    unsigned int other = 0;
    data.decode(other, 1);
    return data.isGood() ? static_cast<int>(other) : -1;
}

// Whether an event of the type for the receiver was raised in the turn and,
// when given, names the other player as a contact event does.
bool hasEvent(const World& world, unsigned int type, const Player& receiver, unsigned int turn,
              const Player* other = nullptr) {
    for (const Event* event : world.getEventManager().getItems()) {
        if (event != nullptr && event->getType() == type && event->getReceiver() == static_cast<int>(receiver.getID()) &&
            event->getTurn() == turn && (other == nullptr || contactOf(*event) == static_cast<int>(other->getID()))) {
            return true;
        }
    }
    return false;
}

double othersBuyoutCost(const World& world, const Player& player) {
    double sum = 0.0;
    for (const Player* other : world.getPlayerManager().getItems()) {
        if (isFaction(other) && other != &player) {
            sum += std::max(0.0, other->getBuyoutCost());
        }
    }
    return sum;
}

// A unit of the player that walks on land alone: no transport, no freight,
// standing idle.
Unit* walkerOf(const Player& player) {
    for (Unit* unit : player.getUnits()) {
        if (unit->getTransport() == nullptr && unit->getFreight() == nullptr && !unit->isTransport() &&
            unit->hasState(Unit::IDLE) && unit->getTerritory() != nullptr && unit->getTerritory()->isLand()) {
            return unit;
        }
    }
    return nullptr;
}

// A land territory the local player sees, nearest to its first city among
// those that hold no city and no unit and that the unit may enter.
Territory* meetingPlace(const Player& local, const Unit& unit) {
    const std::vector<tarsune::world::City*> cities = local.getCities();
    if (cities.empty()) {
        return nullptr;
    }
    const Territory& home = *cities.front()->getTerritory();
    for (unsigned int range = 1; range <= 3; ++range) {
        for (Territory* territory : home.getNeighborsInRange(range)) {
            if (territory->isLand() && territory->getCity() == nullptr && territory->getUnits().empty() &&
                local.hasSightedTerritory(*territory) && unit.canEnterTerritory(*territory)) {
                return territory;
            }
        }
    }
    return nullptr;
}

// The seeded game both saved games start from: the computer plays its first
// turns.
void playSeededGame(World& world) {
    world.getParameters().setSize(0);
    world.getParameters().setShape(1);
    for (const char* faction : {"Concord", "Forge", "Verdant"}) {
        auto* player = new Player(world, "", faction);
        player->setHumanControlled(false);
        player->setAIControlled(true);
        world.getPlayerManager().add(player);
    }
    world.create(SEED);
    step(world);
    for (unsigned int turn = 2; turn <= TURNS_PLAYED; ++turn) {
        playTurn(world);
    }
}

// Gives the player to the client that loads the file: human-controlled and
// the saved game's own player.
void makeLocal(World& world, Player& local) {
    local.setHumanControlled(true);
    local.setAIControlled(false);
    local.setName("Local");
    world.setControllerID(static_cast<int>(local.getID()));
}

// Plays the seeded game and arranges it; returns the local player's and the
// other faction's IDs.
std::pair<unsigned int, unsigned int> makeGame(World& world) {
    playSeededGame(world);

    Player* local = nullptr;
    Player* met = nullptr;
    for (Player* player : world.getPlayerManager().getItems()) {
        for (Player* other : world.getPlayerManager().getItems()) {
            if (local == nullptr && isFaction(player) && isFaction(other) && player != other &&
                !player->hasContact(*other) && !other->hasContact(*player) && !player->getCities().empty() &&
                walkerOf(*other) != nullptr) {
                local = player;
                met = other;
            }
        }
    }
    require(local != nullptr, "every faction has met every other one by turn " + std::to_string(TURNS_PLAYED));
    Unit* walker = walkerOf(*met);
    Territory* place = meetingPlace(*local, *walker);
    require(place != nullptr, "no free land beside the first city of " + local->getFactionName());
    walker->setTerritory(place);
    walker->cancelOrder();

    makeLocal(world, *local);
    world.getParameters().setTurn(SAVED_TURN);
    local->setCredits(3.0 * othersBuyoutCost(world, *local) + 1000.0);
    for (tarsune::world::City* city : local->getCities()) {
        city->clearProduction();
    }
    // The statistics as of the new turn: their histories reach it and the
    // economy victory shows as near, not yet as reached.
    world.getPlayerManager().processStatistics();
    return {local->getID(), met->getID()};
}

// Loads the file as the game server loads a saved game and plays the two
// turns of the run on it.
void check(const std::string& path, unsigned int localID, unsigned int metID) {
    orvek::core::LanguageManager language("language");
    auto world = makeWorld(language);
    tarsune::world::SavedGames::load(*world, path);
    Player& local = world->getPlayerManager().get(localID);
    Player& met = world->getPlayerManager().get(metID);
    require(local.isHumanControlled() && !local.isAIControlled(), "the local player is not the human one");
    require(world->getParameters().getTurn() == SAVED_TURN, "the saved game is not at turn 48");
    require(!local.hasContact(met) && !met.hasContact(local), "the two factions have met before the load");
    require(world->getPlayerManager().getWinner() == nullptr, "the saved game has a winner");
    bool producing = false;
    for (const tarsune::world::City* city : local.getCities()) {
        require(city->getProductionQueue().empty(), "a city of the local player has something in its queue");
        producing = producing || city->getProductionPerTurn() > 0.0;
    }
    require(producing, "no city of the local player produces anything: the turn button would not ask for production");

    orvek::core::rng->seed(50u);
    playTurn(*world);
    const unsigned int meeting = SAVED_TURN + 1;
    require(local.hasContact(met) && met.hasContact(local), "the first turn brought no meeting");
    require(hasEvent(*world, Event::ContactEstablished, local, meeting, &met),
            "the local player had no contact event of the meeting in turn 49");
    require(world->getPlayerManager().getWinner() == nullptr && world->getParameters().getVictory() == 0,
            "the game was decided in the turn of the meeting");
    require(!met.isDefeated(), "the faction met is defeated");

    // The dialogue's answer, as the game server takes it from the client.
    tarsune::world::Diplomacy& diplomacy = local.getDiplomacy();
    require(diplomacy.canPerformAction(tarsune::world::DiplomacyAction::DeclareWar, met),
            "the local player may not declare war on the faction met");
    require(diplomacy.performAction(tarsune::world::DiplomacyAction::DeclareWar, met, "", "", ""),
            "the declaration of war was refused");
    require(hasEvent(*world, Event::WarEntered, local, meeting), "the declaration of war raised no WarEntered event");

    playTurn(*world);
    const unsigned int victory = meeting + 1;
    require(local.isWinner(), "the second turn brought no victory of the local player");
    require(world->getParameters().getVictory() == ECONOMY_VICTORY, "the victory is not the economy victory");
    require(hasEvent(*world, Event::FlavorEconomyVictory, local, victory),
            "the local player had no economy victory event in turn 50");
}

// The situations on the map of the third leg: a fight, an operation with a
// target and the city screen, all before the next turn.

// The operation the local player is given: a missile that damages every
// unit within one territory of its target, which must be an enemy's or
// nobody's. Its flight and its explosion show on the map.
constexpr const char* SITUATION_OPERATION = "Nuke";
// The enemy's unit has taken damage before: the fight's preview gives the
// local player's unit the better chance.
constexpr double DEFENDER_HEALTH = 0.4;
constexpr double LEAST_VICTORY_CHANCE = 0.7;
// The refit: a unit of the first spec, whose weapon the player cannot build
// yet, holds its position in the first city, and the player may refit it
// to the second, its own design of the same unit type, the only one of that
// category it can build. No technology is given: the city's production
// options stay those of the seeded game.
constexpr const char* REFIT_FROM = "-Trooper0+Automatic0+None+None";
constexpr const char* REFIT_TO = "-Trooper0+Rifle+None+None";
// The first city's name, before every name of the data set's city lists.
constexpr const char* FIRST_CITY_NAME = "Abbey";
// How far from the first city no native unit stands in the third leg's game.
constexpr unsigned int NATIVES_CLEARED_RANGE = 4;

// A military unit of the player that fights on land alone: armed, not a
// civilian, no transport and no freight.
Unit* fighterOf(const Player& player) {
    for (Unit* unit : player.getUnits()) {
        if (unit->getType() != nullptr && !unit->getType()->isCivilian() && unit->canAttack() &&
            unit->getTransport() == nullptr && unit->getFreight() == nullptr && !unit->isTransport() &&
            !unit->isDestroyed() && unit->getTerritory() != nullptr && unit->getTerritory()->isLand()) {
            return unit;
        }
    }
    return nullptr;
}

// Whether the territory is the other's neighbour to the east: on its row,
// one further on. The run finds the enemy's unit there on the screen.
bool isEastOf(const Territory& territory, const Territory& other) {
    const orvek::core::Vector& a = territory.getCoordinates();
    const orvek::core::Vector& b = other.getCoordinates();
    return a.getY() == b.getY() && a.getX() == b.getX() + 1.0f;
}

bool isFree(const Player& local, const Territory& territory, const Unit& unit) {
    return territory.isLand() && territory.getCity() == nullptr && territory.getUnits().empty() &&
           local.hasSightedTerritory(territory) && unit.canEnterTerritory(territory);
}

// Whether the attacker would attack the defender when ordered onto the
// defender's territory, as a right-click orders it.
bool wouldAttack(const Unit& attacker, const Unit& defender) {
    const Territory& target = *defender.getTerritory();
    const tarsune::world::Order* order = attacker.getSmartOrderForTarget(target);
    return order != nullptr && order->getName() == tarsune::world::Order::ATTACK &&
           target.getDefender(attacker) == &defender;
}

struct Situation {
    unsigned int local = 0;
    unsigned int enemy = 0;
    unsigned int attacker = 0;
    unsigned int defender = 0;
    unsigned int operation = 0;
    unsigned int refitted = 0;
    // Whether the refitted unit goes to the city's neighbour east, else west.
    bool moveEast = false;
};

// Plays the seeded game and arranges the situations; returns their IDs.
Situation makeSituations(World& world) {
    playSeededGame(world);

    Player* local = nullptr;
    Player* enemy = nullptr;
    for (Player* player : world.getPlayerManager().getItems()) {
        for (Player* other : world.getPlayerManager().getItems()) {
            if (local == nullptr && isFaction(player) && isFaction(other) && player != other &&
                !player->getCities().empty() && fighterOf(*player) != nullptr && fighterOf(*other) != nullptr) {
                local = player;
                enemy = other;
            }
        }
    }
    require(local != nullptr, "no two factions with a city and a military unit by turn " +
                                  std::to_string(TURNS_PLAYED));
    makeLocal(world, *local);

    // The two sides know each other and are at war, with no meeting left for
    // the next turn.
    for (auto [from, to] : {std::pair{local, enemy}, std::pair{enemy, local}}) {
        std::vector<unsigned int> contacts = from->getContactsByID();
        if (!from->hasContact(*to)) {
            contacts.push_back(to->getID());
        }
        from->setContactsByID(contacts);
    }
    tarsune::world::Diplomacy& diplomacy = local->getDiplomacy();
    if (!diplomacy.hasEnemy(*enemy)) {
        require(diplomacy.canPerformAction(tarsune::world::DiplomacyAction::DeclareWar, *enemy),
                "the local player may not declare war on " + enemy->getFactionName());
        require(diplomacy.performAction(tarsune::world::DiplomacyAction::DeclareWar, *enemy, "", "", ""),
                "the declaration of war was refused");
    }

    // The local fighter near the local player's first city, the enemy's east
    // of it; both within the local player's sight.
    Unit* attacker = fighterOf(*local);
    Unit* defender = fighterOf(*enemy);
    const Territory& home = *local->getCities().front()->getTerritory();
    bool placed = false;
    for (unsigned int range = 1; range <= 3 && !placed; ++range) {
        for (Territory* from : home.getNeighborsInRange(range)) {
            // The city's neighbours on its row stay free for the unit
            // refitted there to move to.
            if (placed || !isFree(*local, *from, *attacker) || isEastOf(*from, home) || isEastOf(home, *from)) {
                continue;
            }
            for (Territory* to : from->getNeighbors()) {
                // The enemy's unit stands off the city's neighbours: the
                // missile on it leaves the city out of its reach.
                if (placed || to == from || !isEastOf(*to, *from) || to == &home ||
                    home.getNeighbors().count(to) != 0 || !isFree(*local, *to, *defender)) {
                    continue;
                }
                attacker->setTerritory(from);
                defender->setTerritory(to);
                placed = wouldAttack(*attacker, *defender);
            }
        }
    }
    require(placed, "no two free land territories beside the first city of " + local->getFactionName() +
                        " where its unit would attack");
    attacker->cancelOrder();
    attacker->resetMovement();
    defender->cancelOrder();
    defender->setHealth(DEFENDER_HEALTH);
    // The fighter is the local player's only idle unit: the others have
    // spent their moves, so that Space selects the fighter.
    for (Unit* unit : local->getUnits()) {
        if (unit != attacker) {
            unit->setMovement(0.0);
        }
    }

    // The unit to refit stands in the first city, alone there, with its
    // moves left; it holds its position, so it is not idle and Space still
    // selects the fighter first.
    tarsune::world::City& city = *local->getCities().front();
    Territory& cityTerritory = *city.getTerritory();
    // The territory the unit refitted in the city is sent to in the next
    // turn: the city's neighbour on its row, east or west, free land.
    Territory* moveTarget = nullptr;
    bool moveEast = false;
    for (Territory* next : cityTerritory.getNeighbors()) {
        if (next->isLand() && next->getCity() == nullptr && next->getUnits().empty() &&
            (isEastOf(*next, cityTerritory) || isEastOf(cityTerritory, *next)) &&
            (moveTarget == nullptr || isEastOf(*next, cityTerritory))) {
            moveTarget = next;
            moveEast = isEastOf(*next, cityTerritory);
        }
    }
    require(moveTarget != nullptr, "neither neighbour of the first city on its row is free land");
    for (Unit* unit : std::vector<Unit*>(cityTerritory.getUnits().begin(), cityTerritory.getUnits().end())) {
        require(unit->getPlayer() == local && unit != attacker, "a unit of another player stands in the first city");
        // Beside the city, off the missile's reach around the enemy's unit.
        Territory* aside = nullptr;
        for (Territory* next : cityTerritory.getNeighbors()) {
            if (aside == nullptr && next != attacker->getTerritory() && next != defender->getTerritory() &&
                defender->getTerritory()->getNeighbors().count(next) == 0 && next != moveTarget &&
                next->getCity() == nullptr && unit->canEnterTerritory(*next)) {
                aside = next;
            }
        }
        require(aside != nullptr, "no territory beside the first city takes its unit " + unit->getName());
        unit->setTerritory(aside);
    }
    const tarsune::world::UnitDesign from(world, REFIT_FROM);
    auto* refitted = new Unit(world, from, cityTerritory, *local);
    world.getUnitManager().add(refitted);
    refitted->resetMovement();
    refitted->setOrderByName(tarsune::world::Order::HOLD_POSITION, true);
    require(refitted->getOrder() != nullptr, std::string("the unit type of ") + REFIT_FROM + " cannot hold its position");
    const tarsune::world::UnitDesign to(world, REFIT_TO);
    require(to.getRequirements().isSatisfied(*local), std::string("the local player may not build ") + REFIT_TO);
    require(!from.getRequirements().isSatisfied(*local),
            std::string("the local player may build ") + REFIT_FROM + ", which the refit panel would offer too");

    // The first city builds nothing yet, so that the unit its city screen
    // queues heads its row in the economy window, and that row comes first
    // there (the window sorts by name).
    city.clearProduction();
    city.setName(FIRST_CITY_NAME);
    // Its colonists mine: the leg's city screen moves one to the farmers, the
    // economy window's row one from there to the workers. (Pools: farmers,
    // miners, workers, scientists.)
    for (const unsigned int pool : {0u, 2u, 3u}) {
        city.transferColonists(pool, 1u, city.getPopulation());
    }
    require(city.getMiners() > 0 && city.getFarmers() + city.getWorkers() + city.getScientists() == 0,
            "the first city's colonists do not all mine");

    // The natives keep off the arrangement: their units near the first city
    // idle in the pictures the leg compares, so they are taken off the map.
    std::vector<unsigned int> natives;
    for (Territory* near : home.getNeighborsInRange(NATIVES_CLEARED_RANGE)) {
        for (Unit* unit : near->getUnits()) {
            if (unit->getPlayer() != nullptr && unit->getPlayer()->isNative()) {
                natives.push_back(unit->getID());
            }
        }
    }
    for (unsigned int id : natives) {
        world.getUnitManager().remove(id, true);
    }

    const tarsune::world::OperationType* type = world.getOperationTypeManager().contains(SITUATION_OPERATION);
    require(type != nullptr, std::string("the data has no operation ") + SITUATION_OPERATION);
    auto* operation = new Operation(world, *type, *local);
    world.getOperationManager().add(operation);

    local->setCredits(local->getCredits() + 2000.0);
    world.getPlayerManager().processStatistics();
    return {local->getID(), enemy->getID(), attacker->getID(), defender->getID(), operation->getID(),
            refitted->getID(), moveEast};
}

// Loads the file as the game server does and proves the situations: war,
// the fighter the only idle unit, beside the enemy's and favoured, the
// attack that a right-click orders carried out, and the missile deployed
// where the enemy's unit stood.
void checkSituations(const std::string& path, const Situation& situation) {
    orvek::core::LanguageManager language("language");
    auto world = makeWorld(language);
    tarsune::world::SavedGames::load(*world, path);
    Player& local = world->getPlayerManager().get(situation.local);
    Player& enemy = world->getPlayerManager().get(situation.enemy);
    require(local.isHumanControlled() && !local.isAIControlled(), "the local player is not the human one");
    require(local.getDiplomacy().hasEnemy(enemy) && enemy.getDiplomacy().hasEnemy(local),
            "the two factions are not at war");
    require(!local.getCities().empty(), "the local player has no city");
    for (const tarsune::world::City* city : local.getCities()) {
        require(city == local.getCities().front() || FIRST_CITY_NAME < city->getName(),
                "the first city's row does not come first by name");
    }
    require(local.getCities().front()->getProductionQueue().empty(), "the first city builds something");
    require(local.getCities().front()->getMiners() > 0, "no colonist of the first city mines");
    for (Territory* near : local.getCities().front()->getTerritory()->getNeighborsInRange(NATIVES_CLEARED_RANGE)) {
        for (Unit* unit : near->getUnits()) {
            require(unit->getPlayer() == nullptr || !unit->getPlayer()->isNative(),
                    "a native unit stands near the first city");
        }
    }
    Unit* attacker = world->getUnitManager().contains(situation.attacker);
    Unit* defender = world->getUnitManager().contains(situation.defender);
    require(attacker != nullptr && defender != nullptr, "a unit of the fight is missing");
    require(attacker->getPlayer() == &local && defender->getPlayer() == &enemy, "a unit of the fight changed sides");
    for (Unit* unit : local.getUnits()) {
        require(unit->isIdle() == (unit == attacker), "the fighter is not the local player's only idle unit");
    }
    require(attacker->getTerritory()->getNeighbors().count(defender->getTerritory()) != 0 &&
                isEastOf(*defender->getTerritory(), *attacker->getTerritory()),
            "the enemy's unit does not stand east of the local player's");
    require(wouldAttack(*attacker, *defender), "a right-click would not attack the enemy's unit");
    require(tarsune::world::Combat::getOutcome(*attacker, *defender).victoryChance >= LEAST_VICTORY_CHANCE,
            "the local player's unit is not favoured in the fight");
    Operation* operation = world->getOperationManager().contains(situation.operation);
    require(operation != nullptr && operation->getPlayer() == &local && operation->hasState(Operation::IDLE),
            "the local player has no idle operation");
    Territory* target = defender->getTerritory();
    require(operation->canExecuteOrderForTerritory(tarsune::world::Order::DEPLOY, target),
            "the operation cannot be deployed on the enemy's unit");

    // The unit to refit: alone in the first city, holding its position with
    // its moves left, its Refit order open to it, and the design to refit
    // to among the player's, of the same category and affordable.
    Unit* refitted = world->getUnitManager().contains(situation.refitted);
    require(refitted != nullptr && refitted->getPlayer() == &local, "the local player has no unit to refit");
    const Territory& cityTerritory = *local.getCities().front()->getTerritory();
    require(refitted->getTerritory() == &cityTerritory && cityTerritory.getUnits().size() == 1,
            "the unit to refit does not stand alone in the first city");
    require(refitted->canMove() && !refitted->isIdle() && refitted->getOrder() != nullptr,
            "the unit to refit is idle or has no moves left");
    require(refitted->getSpec() == tarsune::world::UnitDesign(*world, REFIT_FROM),
            std::string("the unit to refit is no ") + REFIT_FROM);
    const tarsune::world::Order* refitOrder = refitted->getType()->getOrderByName(tarsune::world::Order::REFIT);
    require(refitOrder != nullptr && refitOrder->isAdditional(), "the unit's type has no additional Refit order");
    refitted->setTarget(refitted->getTerritory(), true);
    const bool refitValid = refitOrder->getActions().isValid(*refitted);
    refitted->setTarget(refitted->getPreviousTarget(), true);
    require(refitValid, "the Refit order is not valid for the unit in its city");
    const tarsune::world::UnitDesign* design = local.getUnitDesignManager().contains(REFIT_TO);
    if (design == nullptr) {
        std::string names;
        for (const tarsune::world::UnitDesign* held : local.getUnitDesignManager().getAll()) {
            names += " \"" + held->getName() + "\"";
        }
        throw Failure(std::string("the local player has no design ") + REFIT_TO + "; its designs:" + names);
    }
    require(design->getRequirements().isSatisfied(local), std::string("the local player may not build ") + REFIT_TO);
    require(design->getUnitType()->getCategory() == refitted->getType()->getCategory(),
            "the design to refit to is of another category");
    const double refitCost = refitted->getSpec().getRefitCost(*design, local);
    require(refitCost > 0.0 && refitCost <= local.getCredits(), "the refit costs nothing or more than the player has");

    // The territory the refitted unit goes to: free land beside the city.
    const Territory* moveTarget = nullptr;
    for (const Territory* next : cityTerritory.getNeighbors()) {
        if (situation.moveEast ? isEastOf(*next, cityTerritory) : isEastOf(cityTerritory, *next)) {
            moveTarget = next;
        }
    }
    require(moveTarget != nullptr && moveTarget->isLand() && moveTarget->getCity() == nullptr &&
                moveTarget->getUnits().empty(),
            "the territory the refitted unit goes to is not free land beside the first city");

    // The right-click's order, carried out between turns as the game server
    // carries it out.
    const unsigned int turn = world->getParameters().getTurn();
    orvek::core::rng->seed(50u);
    attacker->setOrder(attacker->getSmartOrderForTarget(*target), true);
    attacker->setTarget(target, true);
    step(*world);
    require(hasEvent(*world, Event::UnitAttackedUnit, local, turn) || hasEvent(*world, Event::UnitKilledUnit, local, turn),
            "the attack was not carried out");
    // The missile then goes where the enemy's unit stood, whether it is
    // still there or not.
    require(operation->canExecuteOrderForTerritory(tarsune::world::Order::DEPLOY, target),
            "after the fight the operation cannot be deployed where the enemy's unit stood");
    operation->setOrderByName(tarsune::world::Order::DEPLOY);
    operation->setTerritory(target);
    step(*world);
    Operation* left = world->getOperationManager().contains(situation.operation);
    require(left == nullptr || !left->hasState(Operation::IDLE), "the operation was not deployed");

    // The refit, as the game server takes the client's command: the credits
    // fall by its cost and the unit takes the design's parts.
    require(refitted->canMove(), "the unit to refit lost its moves in the fight");
    tarsune::world::UnitDesign chosen(*design);
    orvek::core::Packet command = tarsune::world::RefitUnit(*refitted, chosen).write();
    const double credits = local.getCredits();
    const double cost = refitted->getSpec().getRefitCost(chosen, local);
    require(!tarsune::world::RefitUnit().receive(*world, command, local.getID()), "the server refused the refit");
    require(std::abs(local.getCredits() - (credits - cost)) < 1e-6, "the refit did not cost what it should");
    require(refitted->getSpec() == chosen, std::string("the refitted unit is no ") + REFIT_TO);
}

// Prints what a saved game holds of the human player, a line a fact, for
// the run to compare with what the client showed: its credits, each unit
// with its place, spec and order, each city with its place, colonists by
// job, locks and growth policy.
void inspect(const std::string& path) {
    orvek::core::LanguageManager language("language");
    auto world = makeWorld(language);
    tarsune::world::SavedGames::load(*world, path);
    Player* local = nullptr;
    for (Player* player : world->getPlayerManager().getItems()) {
        if (local == nullptr && isFaction(player) && player->isHumanControlled()) {
            local = player;
        }
    }
    require(local != nullptr, "the saved game has no human player");
    const auto place = [](const Territory* territory) {
        if (territory == nullptr) {
            return std::string("none");
        }
        const orvek::core::Vector& at = territory->getCoordinates();
        return std::to_string(static_cast<int>(at.getX())) + " " + std::to_string(static_cast<int>(at.getY()));
    };
    std::printf("turn %u\n", world->getParameters().getTurn());
    std::printf("credits %.0f\n", std::floor(local->getCredits()));
    for (const Unit* unit : local->getUnits()) {
        const std::string order = unit->getOrderName();
        std::printf("unit %u %s %s %s\n", unit->getID(), place(unit->getTerritory()).c_str(),
                    unit->getSpec().getName().c_str(), order.empty() ? "-" : order.c_str());
    }
    for (const tarsune::world::City* city : local->getCities()) {
        std::string locks;
        for (const bool lock : city->getColonistLocks()) {
            locks += lock ? '1' : '0';
        }
        std::printf("city %u %s %u %u %u %u %s %u\n", city->getID(), place(city->getTerritory()).c_str(),
                    city->getFarmers(), city->getMiners(), city->getWorkers(), city->getScientists(),
                    locks.empty() ? "-" : locks.c_str(), city->getGrowthPolicy());
    }
}

} // namespace

namespace {

// Writes the world to the file as the game writes a saved game.
void write(World& world, const std::string& path) {
    orvek::core::Packet saved;
    world.save(saved);
    tarsune::world::SavedGames::write(world, saved.getData(), path);
}

int run(const std::string& mode, const std::string& path) {
    if (mode == "--inspect") {
        inspect(path);
        return 0;
    }
    if (mode == "--situations") {
        Situation situation;
        {
            orvek::core::LanguageManager language("language");
            auto world = makeWorld(language);
            situation = makeSituations(*world);
            write(*world, path);
            const tarsune::world::PlayerManager& players = world->getPlayerManager();
            const auto place = [&world](unsigned int unit) {
                return world->getUnitManager().get(unit).getTerritory()->getCoordinatesString();
            };
            std::printf("wholegame_make_save: %s: %s (player %u) is at war with %s (player %u); its unit %u at %s "
                        "stands beside their unit %u at %s; its operation %u waits; its unit %u to refit at %s; "
                        "it then goes %s\n",
                        path.c_str(), players.get(situation.local).getFactionName().c_str(), situation.local,
                        players.get(situation.enemy).getFactionName().c_str(), situation.enemy, situation.attacker,
                        place(situation.attacker).c_str(), situation.defender, place(situation.defender).c_str(),
                        situation.operation, situation.refitted, place(situation.refitted).c_str(),
                        situation.moveEast ? "east" : "west");
        }
        checkSituations(path, situation);
        return 0;
    }
    unsigned int localID = 0;
    unsigned int metID = 0;
    {
        orvek::core::LanguageManager language("language");
        auto world = makeWorld(language);
        const auto [local, met] = makeGame(*world);
        localID = local;
        metID = met;
        write(*world, path);
        std::printf("wholegame_make_save: %s: %s (player %u) meets %s (player %u) in turn %u and wins by its "
                    "economy in turn %u\n",
                    path.c_str(), world->getPlayerManager().get(local).getFactionName().c_str(), local,
                    world->getPlayerManager().get(met).getFactionName().c_str(), met, SAVED_TURN + 1,
                    SAVED_TURN + 2);
    }
    check(path, localID, metID);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (argc != 2 && mode != "--situations" && mode != "--inspect") {
        std::fprintf(stderr, "usage: wholegame_make_save PATH\n"
                             "       wholegame_make_save --situations PATH\n"
                             "       wholegame_make_save --inspect PATH\n");
        return 2;
    }
    const std::string path = argv[argc - 1];
    orvek::core::Project::setAuthor("Orvek Studios");
    orvek::core::Project::setName("Tarsune");
    orvek::core::Project::setBranch("");
    orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
    try {
        run(mode, path);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "wholegame_make_save: %s\n", failure.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wholegame_make_save: %s\n", error.what());
        return 1;
    }
    if (mode != "--inspect") {
        std::printf("wholegame_make_save: the saved game plays as arranged\n");
    }
    return 0;
}
