#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/EntityManager.h"
#include "game/World/Player.h"

namespace tarsune::world {

class Faction;
class World;

// The world's table of the 16 player slots; a player's ID is its slot. It
// answers what the turn engine and the screens ask of all players together,
// processes the players' turns, decides victories and defeats and runs the
// computer players' passes on its worker threads and the calling thread.
class PlayerManager : public orvek::core::EntityManager<Player> {
public:
    // Runs the computer players' passes on the calling thread and one worker
    // fewer than the thread count, which start at the first pass: a world
    // that never runs one (the client's, a lobby's) holds no idle thread. A
    // count of 0 throws "barrier constructor: count cannot be zero.".
    PlayerManager(World& world, unsigned int threadCount);
    // Ends the workers, also when they wait in the middle of a pass, then
    // deletes the players.
    ~PlayerManager() override;
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    // Starts the workers now, as the first pass otherwise does (the game
    // server, which is there to run games, readies them at its start); does
    // nothing once they run. Should the system refuse a thread, the passes
    // run on the calling thread alone, with an error in the log.
    void startWorkers();

    const std::vector<Player*>& getItems() const { return entities; }
    unsigned int getThreadCount() const { return threadCount; }
    unsigned int getPass() const { return pass; }

    // A new player of the world with the name and no faction in the free
    // slot of the ID; null, with nothing changed, when the slot is taken or
    // out of the table.
    Player* create(World& world, unsigned int id, const std::string& name);
    // The lowest free ID; all bits set when every slot is taken.
    unsigned int getAvailableID() const;

    // Counts.
    unsigned int getPlayerCount() const;
    unsigned int getHumanPlayerCount() const;
    unsigned int getNonAIPlayerCount() const;
    unsigned int getNonNativePlayerCount() const;
    // Players that are not native and are computer- or human-controlled.
    unsigned int getControlledNonNativePlayerCount() const;
    unsigned int getUndefeatedHumanPlayerCount() const;

    std::vector<Player*> getHumanControlledPlayers() const;
    // The first player whose faction bears the faction's name.
    Player* getPlayer(const Faction& faction) const;
    // The non-native factions in display order that no player has.
    std::vector<Faction*> getAvailablePlayerFactions() const;
    Player* getWinner() const;

    // Every undefeated human player is ready; when every human is defeated,
    // every human must be. Computer and native players never count.
    bool allPlayersReady() const;
    void setReadyForAll(bool ready, bool announce);
    // Player::addEvent of the type for every player, in slot order.
    void addEvent(unsigned int type);
    // Draws the random difficulties and the factions of players without one.
    void resolveRandomSettings() const;

    // The start of a new game: every player, then the statistics.
    void initialize();
    void processStatistics() const;
    // One turn of every player, then statistics, victories and elimination.
    void process();
    // Research, then economy, then military victory, then elimination.
    void processVictoryAndDefeat() const;
    // While nobody has won: every non-native player without cities and
    // units is defeated and eliminated, and the others are told.
    void processElimination() const;
    // One computer-player pass over every player, on the workers and this
    // thread; returns when every player's pass has finished.
    void processAI(unsigned int pass);

    // When the world's entities go and its players stay: every player keeps
    // its slot and starts afresh (Player::reset), holding nothing of the
    // entities that left.
    void reset();
    // Before a new game: the native players, whom the generator makes for
    // every game, leave their slots, each announced with PLAYER_REMOVED and
    // then deleted.
    void removeNativePlayers();

private:
    class Threads;

    void processResearchVictory() const;
    void processEconomyVictory() const;
    void processMilitaryVictory() const;
    // Decides one victory kind among the players whose progress reached 1.
    void processVictory(unsigned int victory) const;
    // A new event of the type for the receiver, with an optional payload.
    void raise(unsigned int type, const Player& receiver, const orvek::core::Packet* data = nullptr) const;
    // One cycle between the two barrier waits: takes players from the queue
    // until it is empty. False when the manager is ending.
    bool processAIThreaded();
    void processAIThreadMain();

    World& world;
    unsigned int pass;
    unsigned int threadCount;
    std::unique_ptr<Threads> threads;
    bool workersStarted = false;
};

} // namespace tarsune::world
