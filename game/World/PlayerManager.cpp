/*
 * Keeps the table of players by slot and runs what concerns them all: counts and searches, the
 * settings left to chance, the turn, victory and defeat, and the computer players' passes. A slot
 * may be null, so each walk over the table checks for it. process() works in a fixed order, as
 * victory is judged by statistics processed just before it. processAI() fills a queue that the
 * turn thread and the workers empty together between two meetings at a barrier. What follows the
 * second meeting runs on the turn thread alone, while the workers wait for the next pass.
 */
#include "game/World/PlayerManager.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/AI/AI.h"
#include "game/World/Diplomacy.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "game/World/Operation.h"
#include "game/World/OperationType.h"
#include "game/World/Sorter.h"
#include "game/World/Statistics.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

namespace {

constexpr unsigned int NO_ID = 0xFFFFFFFF;
constexpr unsigned int DIFFICULTY_RANDOM = 5;
// Stays below DIFFICULTY_RANDOM, so a drawn difficulty is not taken for a request and drawn again.
constexpr unsigned int DIFFICULTY_DRAWN_MAX = 4;

// The values are also what processVictory() stores in the world's parameters, so renumbering them
// changes what is recorded there.
enum Victory : unsigned int { ECONOMY = 1, MILITARY = 2, RESEARCH = 3 };

// How one kind of victory is decided and told.
struct VictoryKind {
    unsigned int code;
    // Pointers to member functions let one processVictory() serve every kind; they are called on
    // the world's parameters and on each player's statistics.
    bool (WorldParameters::*allowed)() const;
    // A result of 1.0 or more counts as the victory reached.
    double (Statistics::*progress)() const;
    unsigned int winnerEvent;
    unsigned int loserEvent;
    // The natives lose too.
    bool nativesLose;
    // Each loser is announced before its event.
    bool announceLosers;
};

// The reference points into a static table and stays valid; a code without an entry throws instead
// of returning a default.
const VictoryKind& getVictoryKind(unsigned int code) {
    static const VictoryKind kinds[] = {
        {ECONOMY, &WorldParameters::hasAllowEconomyVictory, &Statistics::getEconomyVictoryProgress,
         Event::FlavorEconomyVictory, Event::FlavorEconomyDefeat, true, false},
        {MILITARY, &WorldParameters::hasAllowMilitaryVictory, &Statistics::getMilitaryVictoryProgress,
         Event::FlavorMilitaryVictory, Event::FlavorMilitaryDefeat, false, true},
        {RESEARCH, &WorldParameters::hasAllowResearchVictory, &Statistics::getResearchVictoryProgress,
         Event::FlavorResearchVictory, Event::FlavorResearchDefeat, true, true},
    };
    for (const VictoryKind& kind : kinds) {
        if (kind.code == code) {
            return kind;
        }
    }
    ORVEK_THROW("Unknown victory " + std::to_string(code) + ".");
}

} // namespace

// The barrier the turn thread and the workers meet at, the queue of players
// waiting for their pass and the workers. Ending wakes every waiter.
class PlayerManager::Threads {
public:
    explicit Threads(unsigned int participants) : participants(participants) {}

    // Waits until every participant has arrived; false when the manager ends
    // before that.
    bool wait() {
        std::unique_lock<std::mutex> lock(barrierMutex);
        if (ending) {
            return false;
        }
        // The round is remembered because a released thread may arrive for the next round before a
        // slower one has woken. With three participants, two sleep in generation 0; the third sets
        // arrived back to 0 and generation to 1, and both sleepers see that their round is over,
        // whatever arrived has grown to since.
        const unsigned long cycle = generation;
        if (++arrived == participants) {
            arrived = 0;
            ++generation;
            released.notify_all();
            return true;
        }
        released.wait(lock, [&] { return generation != cycle || ending; });
        // A round completed just before the end still counts as completed, even if the waiter
        // wakes after ending was set.
        return generation != cycle;
    }

    void end() {
        {
            // Set under the barrier's mutex, so that a thread that has just found ending false
            // cannot fall asleep after the notification and miss it.
            std::lock_guard<std::mutex> lock(barrierMutex);
            ending = true;
        }
        released.notify_all();
    }

    bool isEnding() {
        std::lock_guard<std::mutex> lock(barrierMutex);
        return ending;
    }

    // Guards the queue only. It is separate from the barrier's mutex, so taking a player never
    // holds up a thread that is arriving.
    std::mutex queueMutex;
    std::deque<Player*> queue;
    std::vector<std::thread> workers;

private:
    std::mutex barrierMutex;
    std::condition_variable released;
    // Includes the turn thread: a count of 4 means three workers.
    unsigned int participants;
    unsigned int arrived = 0;
    unsigned long generation = 0;
    bool ending = false;
};

PlayerManager::PlayerManager(World& world, unsigned int threadCount)
    : world(world), pass(2), threadCount(threadCount) {
    resize(static_cast<unsigned int>(World::PLAYERS_MAX));
    // With no participants the arrival count would never match, and the first wait would not
    // return.
    if (threadCount == 0) {
        ORVEK_THROW("barrier constructor: count cannot be zero.");
    }
    threads = std::make_unique<Threads>(threadCount);
}

// Called at the start of each AI pass, so the threads come into being with the first pass and not
// with the manager.
void PlayerManager::startWorkers() {
    if (workersStarted) {
        return;
    }
    // Set before the attempt, so a failed start is not tried again on later passes.
    workersStarted = true;
    try {
        // Starts at 1 because the turn thread is a participant itself. With a count of 1 no worker
        // is made, and the turn thread passes the barrier alone.
        for (unsigned int i = 1; i < threadCount; ++i) {
            threads->workers.emplace_back(&PlayerManager::processAIThreadMain, this);
        }
    } catch (const std::exception& e) {
        // The workers already started wait for a number of arrivals that cannot be reached any
        // more. Ending releases them with false, which ends their loop and lets them be joined.
        threads->end();
        for (std::thread& worker : threads->workers) {
            worker.join();
        }
        // Replaced only after the joins, as the workers reach the old object through this same
        // pointer. The new barrier has one participant and so never blocks.
        threads = std::make_unique<Threads>(1);
        ORVEK_ERROR(std::string("The computer players' worker threads could not be started (") + e.what() +
                    "); their passes run on the turn thread alone.");
    }
}

PlayerManager::~PlayerManager() {
    // Wakes the workers waiting at the barrier. One that is still busy finishes its work on the
    // queue first and then gets false from its wait; only after the joins may the barrier be
    // destroyed.
    threads->end();
    for (std::thread& worker : threads->workers) {
        worker.join();
    }
    threads.reset();
}

Player* PlayerManager::create(World& in, unsigned int id, const std::string& name) {
    // An occupied slot is never replaced. NO_ID, which getAvailableID() returns for a full table,
    // fails the range check and also gives null.
    if (id >= entities.size() || entities[id] != nullptr) {
        return nullptr;
    }
    auto* player = new Player(in, name, "");
    player->setID(id);
    add(player);
    return player;
}

// The lowest empty slot wins, so the ID of a removed player can be given out again.
unsigned int PlayerManager::getAvailableID() const {
    for (unsigned int id = 0; id < entities.size(); ++id) {
        if (entities[id] == nullptr) {
            return id;
        }
    }
    return NO_ID;
}

unsigned int PlayerManager::getPlayerCount() const {
    unsigned int count = 0;
    for (const Player* player : entities) {
        count += player != nullptr ? 1 : 0;
    }
    return count;
}

unsigned int PlayerManager::getHumanPlayerCount() const {
    unsigned int count = 0;
    for (const Player* player : entities) {
        count += player != nullptr && player->isHumanControlled() ? 1 : 0;
    }
    return count;
}

unsigned int PlayerManager::getNonAIPlayerCount() const {
    unsigned int count = 0;
    for (const Player* player : entities) {
        // Not the same as the human count: a player controlled by neither a human nor the AI is
        // counted here too.
        count += player != nullptr && !player->isAIControlled() ? 1 : 0;
    }
    return count;
}

unsigned int PlayerManager::getNonNativePlayerCount() const {
    unsigned int count = 0;
    for (const Player* player : entities) {
        count += player != nullptr && !player->isNative() ? 1 : 0;
    }
    return count;
}

unsigned int PlayerManager::getControlledNonNativePlayerCount() const {
    unsigned int count = 0;
    for (const Player* player : entities) {
        if (player != nullptr && !player->isNative() && (player->isAIControlled() || player->isHumanControlled())) {
            ++count;
        }
    }
    return count;
}

unsigned int PlayerManager::getUndefeatedHumanPlayerCount() const {
    unsigned int count = 0;
    for (const Player* player : entities) {
        count += player != nullptr && player->isHumanControlled() && !player->isDefeated() ? 1 : 0;
    }
    return count;
}

std::vector<Player*> PlayerManager::getHumanControlledPlayers() const {
    std::vector<Player*> players;
    for (Player* player : entities) {
        if (player != nullptr && player->isHumanControlled()) {
            players.push_back(player);
        }
    }
    return players;
}

Player* PlayerManager::getPlayer(const Faction& faction) const {
    for (Player* player : entities) {
        // Factions are matched by name. Null means that nobody plays the faction, which is how
        // getAvailablePlayerFactions() finds the free ones.
        if (player != nullptr && player->getFactionName() == faction.getName()) {
            return player;
        }
    }
    return nullptr;
}

std::vector<Faction*> PlayerManager::getAvailablePlayerFactions() const {
    std::vector<Faction*> factions;
    for (Faction* faction : world.getSorter().getFactions()) {
        if (!faction->isNative() && getPlayer(*faction) == nullptr) {
            factions.push_back(faction);
        }
    }
    return factions;
}

// Null while the game is undecided; once there is a winner, victories and eliminations are no
// longer processed.
Player* PlayerManager::getWinner() const {
    for (Player* player : entities) {
        if (player != nullptr && player->isWinner()) {
            return player;
        }
    }
    return nullptr;
}

bool PlayerManager::allPlayersReady() const {
    // Defeated humans do not hold up the turn while another human still plays. With one defeated
    // and not ready and one undefeated and ready, the answer is true; if both are defeated, both
    // must be ready. Without any human the answer is true.
    const bool undefeatedLeft = getUndefeatedHumanPlayerCount() > 0;
    for (const Player* player : entities) {
        if (player == nullptr || !player->isHumanControlled()) {
            continue;
        }
        if (player->isDefeated() && undefeatedLeft) {
            continue;
        }
        if (!player->isReady()) {
            return false;
        }
    }
    return true;
}

void PlayerManager::setReadyForAll(bool ready, bool announce) {
    for (Player* player : entities) {
        if (player != nullptr) {
            player->setReady(ready);
            if (announce) {
                world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
            }
        }
    }
}

void PlayerManager::addEvent(unsigned int type) {
    for (Player* player : entities) {
        if (player != nullptr) {
            player->addEvent(type);
        }
    }
}

void PlayerManager::resolveRandomSettings() const {
    for (Player* player : entities) {
        if (player == nullptr) {
            continue;
        }
        // Remembers a drawn difficulty, so that a player who gets no faction here is announced
        // only if something changed.
        bool drawn = false;
        if (player->getDifficulty() == DIFFICULTY_RANDOM) {
            player->setDifficulty(orvek::core::getThreadRand()._get(0u, DIFFICULTY_DRAWN_MAX));
            drawn = true;
        }
        if (player->hasFaction()) {
            if (drawn) {
                world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
            }
            continue;
        }
        // Listed anew for each player, because the faction given to the previous one is no longer
        // free. Factions already held by players in later slots are left out as well.
        const std::vector<Faction*> available = getAvailablePlayerFactions();
        if (available.empty()) {
            // More players than playable factions: the player stays without
            // one rather than sharing another's.
            ORVEK_WARNING("No free faction is left for player " + player->getName() + ".");
            if (drawn) {
                world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
            }
            continue;
        }
        // The list is not empty here, so the subtraction cannot wrap; with one free faction the
        // range is 0 to 0.
        const unsigned int index = orvek::core::getThreadRand()._get(0u, static_cast<unsigned int>(available.size() - 1));
        player->setFaction(available[index]);
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
    }
}

void PlayerManager::initialize() {
    for (Player* player : entities) {
        if (player != nullptr) {
            player->initialize();
        }
    }
    // Done after the whole walk, so no statistics are processed while a later slot still waits to
    // be initialized.
    processStatistics();
}

void PlayerManager::processStatistics() const {
    for (Player* player : entities) {
        if (player != nullptr) {
            player->getStatistics().process();
        }
    }
}

void PlayerManager::process() {
    // Every pact pays before any player's turn, so that the order of the
    // slots does not decide who has the income in time.
    for (Player* player : entities) {
        if (player != nullptr) {
            player->giveResourcesFromPacts();
        }
    }
    for (Player* player : entities) {
        if (player != nullptr) {
            player->process();
        }
    }
    // Must come before the victory check, which reads its progress from the statistics; the other
    // way round it would judge by the turn before.
    processStatistics();
    processVictoryAndDefeat();
    setReadyForAll(false, false);
}

// The order decides between victories reached in the same turn. If one player completes research
// and another the economy, research is checked first, and the later checks stop at the winner it
// has set.
void PlayerManager::processVictoryAndDefeat() const {
    processResearchVictory();
    processEconomyVictory();
    processMilitaryVictory();
    processElimination();
}

void PlayerManager::processResearchVictory() const {
    processVictory(RESEARCH);
}

void PlayerManager::processEconomyVictory() const {
    processVictory(ECONOMY);
}

void PlayerManager::processMilitaryVictory() const {
    processVictory(MILITARY);
}

void PlayerManager::processVictory(unsigned int victory) const {
    const VictoryKind& kind = getVictoryKind(victory);
    if (!(world.getParameters().*kind.allowed)() || getWinner() != nullptr) {
        return;
    }
    // A defeated player is out of the game and cannot win it, whatever its
    // statistics still show.
    std::vector<Player*> candidates;
    for (Player* player : entities) {
        if (player != nullptr && !player->isNative() && !player->isDefeated() &&
            (player->getStatistics().*kind.progress)() >= 1.0) {
            candidates.push_back(player);
        }
    }
    if (candidates.empty()) {
        return;
    }
    // Several players may reach the goal in the same turn; chance picks one, so the lower slot has
    // no advantage.
    Player* winner = candidates[orvek::core::getThreadRand()._get(0u, static_cast<unsigned int>(candidates.size() - 1))];
    winner->setWinner(true);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, winner);
    world.getParameters().setVictory(kind.code);
    world.sendMessage(WorldMessage::PARAMETERS_CHANGED, nullptr);
    raise(kind.winnerEvent, *winner);
    for (Player* loser : entities) {
        // After a military victory the natives stay undefeated and get no event.
        if (loser == nullptr || loser == winner || (loser->isNative() && !kind.nativesLose)) {
            continue;
        }
        loser->setDefeated(true);
        if (kind.announceLosers) {
            world.sendMessage(WorldMessage::PLAYER_CHANGED, loser);
        }
        raise(kind.loserEvent, *loser);
    }
}

void PlayerManager::raise(unsigned int type, const Player& receiver, const orvek::core::Packet* data) const {
    world.getEventManager().raise(type, static_cast<int>(receiver.getID()), {}, data);
}

namespace {

// A colony pod of the player, whether it waits for its order or is on its
// way down.
bool holdsColonyPod(const Player& player) {
    for (const Operation* operation : player.getOperations()) {
        if (operation->getType().getCategory() == OperationType::COLONY_POD) {
            return true;
        }
    }
    return false;
}

} // namespace

// Cities, units and colony pods must all be gone: a player with no city but a single unit left
// stays in the game.
void PlayerManager::processElimination() const {
    if (getWinner() != nullptr) {
        return;
    }
    for (Player* player : entities) {
        // A player whose colony pod has not landed yet (every player at the
        // start of a game) still has its whole game before it.
        if (player == nullptr || player->isNative() || player->isDefeated() || !player->getCities().empty() ||
            !player->getUnits().empty() || holdsColonyPod(*player)) {
            continue;
        }
        // Also keeps the player from being eliminated a second time on the next turn, since
        // defeated players are skipped above.
        player->setDefeated(true);
        player->setEliminated(true);
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
        raise(Event::FlavorEliminationDefeat, *player);
        orvek::core::Packet data;
        data.encode(player->getID(), 1);
        // The news goes to every other player in the table, natives and defeated ones included.
        for (Player* other : entities) {
            if (other == nullptr || other == player) {
                continue;
            }
            raise(Event::NewsFactionEliminated, *other, &data);
            player->getDiplomacy().performAction(DiplomacyAction::Eliminated, *other, "", "", "");
        }
    }
}

void PlayerManager::processAI(unsigned int value) {
    // Comes before the queue is filled, because a failed start replaces the object that holds the
    // queue.
    startWorkers();
    {
        std::lock_guard<std::mutex> lock(threads->queueMutex);
        threads->queue.clear();
        for (Player* player : entities) {
            if (player != nullptr) {
                threads->queue.push_back(player);
            }
        }
    }
    // Written without a lock: the workers are held at the first barrier until this thread arrives
    // there too, and read the value only afterwards.
    pass = value;
    const bool prePass = value == 1;
    orvek::core::logger.logInfo(prePass ? "Processing AI (pre-pass) ..." : "Processing AI (post-pass) ...");
    // Returns only when every queued player has had its pass, as this thread takes part in the
    // work and then waits for the others.
    processAIThreaded();
    orvek::core::logger.logInfo(prePass ? "AI (pre-pass) processed." : "AI (post-pass) processed.");
    // Messages and queued diplomatic actions are left until the threads have met again, so they
    // follow the order of the slots and not the order in which the passes happened to finish.
    for (Player* player : entities) {
        if (player != nullptr) {
            world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
            player->getDiplomacy().performQueuedActions();
        }
    }
}

// Run by the turn thread and the workers alike. The first wait starts the pass for all at once;
// false means that the manager is ending.
bool PlayerManager::processAIThreaded() {
    if (!threads->wait()) {
        return false;
    }
    for (;;) {
        Player* player = nullptr;
        {
            // Held only while a player is taken, not during its pass; otherwise the passes would
            // run one after another.
            std::lock_guard<std::mutex> lock(threads->queueMutex);
            if (threads->queue.empty()) {
                break;
            }
            player = threads->queue.front();
            threads->queue.pop_front();
        }
        // One player's failure must neither end the thread nor keep the
        // others from their pass.
        try {
            player->getAI().process(pass);
        } catch (const std::exception& e) {
            ORVEK_ERROR("Computer player " + std::to_string(player->getID()) + " failed: " + e.what());
        }
    }
    // A thread that finds the queue empty may be early, with others still busy on their last
    // player; none goes on before all have arrived.
    return threads->wait();
}

void PlayerManager::processAIThreadMain() {
    // Made once, ahead of the loop, so the random numbers run on from pass to pass instead of
    // starting over.
    orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
    while (processAIThreaded()) {
    }
}

// A new game on a used world.

void PlayerManager::reset() {
    for (Player* player : entities) {
        if (player != nullptr) {
            player->reset();
        }
    }
}

void PlayerManager::removeNativePlayers() {
    // A copy is walked, since remove() changes the table during the loop.
    const std::vector<Player*> items = entities;
    for (Player* player : items) {
        if (player == nullptr || !player->isNative()) {
            continue;
        }
        // The player is still needed for the message and is deleted below, so this call must leave
        // the object itself alive.
        remove(player->getID(), false);
        world.sendMessage(WorldMessage::PLAYER_REMOVED, player);
        // Last, because the message before it carries the pointer.
        delete player;
    }
}

} // namespace tarsune::world
