// Turns through the game server beside the same turns on the world alone:
// six computer players on the largest map, turn 30 of a game from a fixed
// seed, played again from the same saved state in every iteration. Through the
// server each turn is also gathered into records, sent as RECORDS between
// the processing commands and read off the socket by one watching client;
// the counter recordBytesPerTurn is what that client receives in RECORDS
// per turn.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchmarks/support/WorldBenchmarking.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"
#include "game/Core/Command.h"
#include "game/Server/Client.h"
#include "game/Server/Data.h"
#include "game/Server/RecordBroadcaster.h"
#include "game/Server/Session.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace {

using tarsune::core::Command;

constexpr unsigned int SEED = 2026;
constexpr unsigned int MID_GAME = 30;

// A server world with the game's content and six computer players.
void prepare(orvek::core::LanguageManager& language, tarsune::world::World& world) {
    orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
    tarsune::server::Data data(language, world);
    data.load(tarsune::benchmarking::repositoryData());
}

// The saved state of turn 30 of one game: the same for both measurements.
const std::string& midGame() {
    static const std::string saved = [] {
        orvek::core::LanguageManager language("language");
        tarsune::world::World world(language, true, 1);
        prepare(language, world);
        world.getParameters().setSize(tarsune::world::WorldParameters::SIZE_RANDOM - 1);
        // The data set has three playable factions: each leads two players.
        const char* factions[] = {"Concord", "Forge", "Verdant"};
        for (unsigned int id = 0; id < 6; ++id) {
            auto* player = new tarsune::world::Player(world, "", factions[id % 3]);
            player->setAIControlled(true);
            world.getPlayerManager().add(player);
        }
        world.create(SEED);
        for (unsigned int turn = 1; turn < MID_GAME; ++turn) {
            world.process();
            world.update(0);
        }
        orvek::core::Packet packet;
        world.save(packet);
        return packet.getData();
    }();
    return saved;
}

class Game {
public:
    explicit Game(bool throughServer) : language("language"), world(language, true, 1) {
        prepare(language, world);
        if (throughServer) {
            network = std::make_unique<orvek::network::Network>();
            network->setMaxRunTime(0);
            network->getTCPServer().listen("127.0.0.1", 0, 4);
            session = std::make_unique<tarsune::server::Session>(world, network->getTCPServer(),
                                                                 tarsune::server::Session::Options());
            session->setPhase(tarsune::server::Session::Phase::GAME);
            network->getTCPClient().connect("127.0.0.1", network->getTCPServer().getLocalPort(), 0, -1);
            while (session->getClients().empty()) {
                session->update(0);
            }
            tarsune::server::Client& watcher = session->getClients().begin()->second;
            watcher.versionAccepted = true;
            watcher.name = "Watcher";
        }
        rewind();
        if (session) {
            session->sendWorld(session->getClients().begin()->second);
            session->getTCP().sendMessages();
            drain(Command::WORLD);
        }
    }

    // Back to the mid-game state, so that every measured turn is the same.
    void rewind() {
        orvek::core::Packet copy(midGame());
        world.load(copy);
        if (session) {
            session->getRecords().clear();
        }
    }

    // One turn and the server's step after it.
    void play() {
        world.process();
        if (session) {
            session->update(0);
            drain(Command::PROCESSING_FINISHED);
        } else {
            world.update(0);
        }
    }

    unsigned long long getRecordBytes() const { return session ? session->getRecords().getBytesSent() : 0; }

private:
    // Reads the client's inbox until the command has arrived.
    void drain(unsigned short until) {
        while (true) {
            orvek::network::NetworkMessage message = network->getTCPClient().getMessage(0);
            if (message && message.getCommand() == until) {
                return;
            }
        }
    }

    orvek::core::LanguageManager language;
    tarsune::world::World world;
    std::unique_ptr<orvek::network::Network> network;
    std::unique_ptr<tarsune::server::Session> session;
};

void turns(benchmark::State& state, bool throughServer) {
    Game game(throughServer);
    const unsigned long long before = game.getRecordBytes();
    for (auto _ : state) {
        state.PauseTiming();
        game.rewind();
        state.ResumeTiming();
        game.play();
    }
    state.counters["recordBytesPerTurn"] =
        benchmark::Counter(static_cast<double>(game.getRecordBytes() - before) / static_cast<double>(state.iterations()));
}

void BM_TurnThroughServer(benchmark::State& state) {
    turns(state, true);
}

void BM_TurnWorldAlone(benchmark::State& state) {
    turns(state, false);
}

} // namespace

BENCHMARK(BM_TurnWorldAlone)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnThroughServer)->Iterations(10)->Unit(benchmark::kMillisecond);
