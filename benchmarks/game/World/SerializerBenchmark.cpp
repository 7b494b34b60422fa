/*
 * Measures what it costs to send a whole world through the serializer: writing and reading
 * together, reading alone, and a bare memory copy of equal size as a lower mark to compare with.
 * All three use one pair of worlds, built at the first call of worlds(), and take their bytes from
 * the server world, which the measured loops leave unchanged. The client world is read into again
 * and again.
 */
#include "game/World/Serializer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "benchmarks/support/WorldBenchmarking.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldParameters.h"

namespace {

// A server world of the largest map size with every player slot taken, every
// player knowing half the map and owning every technology, and two units on
// every land tile; and an empty client mirror that reads its stream.
struct Worlds {
    Worlds() : language("language"), server(language, true), client(language, false) {
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
        // Both worlds get the same data and the same map size before the server generates
        // anything, so that the client has the same basis for the stream it reads.
        for (tarsune::world::World* world : {&server, &client}) {
            tarsune::benchmarking::loadWorld(*world, tarsune::benchmarking::repositoryData());
            world->getParameters().setSize(tarsune::world::WorldParameters::SIZE_RANDOM - 1);
        }
        server.getGenerator().generateTerritories();
        const auto& territories = server.getTerritoryManager().getItems();
        for (std::size_t i = 0; i < territories.size(); ++i) {
            // Overrides the generated terrain with a fixed pattern: tiles 0, 3 and 6 are water,
            // tiles 1, 2, 4 and 5 are land. Two thirds of the tiles therefore carry units.
            territories[i]->setLand(i % 3 != 0);
        }
        std::set<unsigned int> half;
        // Takes the even numbers 0, 2, 4 and so on as territory IDs, which relies on the IDs
        // running from 0 without gaps.
        for (unsigned int i = 0; i < territories.size(); i += 2) {
            half.insert(i);
        }
        for (int p = 0; p < tarsune::world::World::PLAYERS_MAX; ++p) {
            auto* player = new tarsune::world::Player(server, "Player " + std::to_string(p), "");
            server.getPlayerManager().add(player);
            player->setExploredTerritoriesByID(half);
            for (tarsune::world::Technology* technology : server.getTechnologyManager().getAll()) {
                player->addTechnology(*technology);
            }
        }
        // Comes after the terrain pattern and the players, because the units are placed by the
        // first and owned by the second.
        for (tarsune::world::Territory* territory : territories) {
            if (!territory->isLand()) {
                continue;
            }
            for (int u = 0; u < 2; ++u) {
                auto* unit = new tarsune::world::Unit(server);
                // Spreads the units over players 0 to 15 by tile: territory 17 gives 17 % 16 = 1,
                // so both of its units belong to player 1. At least 16 players must exist.
                unit->setPlayer(&server.getPlayerManager().get(territory->getID() % 16));
                unit->setTerritory(territory);
                server.getUnitManager().add(unit);
            }
        }
        // The mirror holds the world once, so that every read is an update.
        orvek::core::Packet first;
        server.getSerializer().serializeWorld(first);
        client.getSerializer().deserialize(first);
    }

    orvek::core::LanguageManager language;
    tarsune::world::World server;
    tarsune::world::World client;
};

Worlds& worlds() {
    static Worlds instance;
    return instance;
}

void writeAndReadWholeWorld(benchmark::State& state) {
    Worlds& w = worlds();
    std::size_t bytes = 0;
    for (auto _ : state) {
        orvek::core::Packet packet;
        w.server.getSerializer().serializeWorld(packet);
        // Overwritten in every iteration rather than summed, so it holds the size of one stream,
        // which the counter below reports.
        bytes = packet.getData().size();
        w.client.getSerializer().deserialize(packet);
        benchmark::DoNotOptimize(packet.getData().data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    // Counts the stream once per iteration although it is both written and read, so the rate is
    // that of the full round trip.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(writeAndReadWholeWorld)->Unit(benchmark::kMillisecond);

// The mirror's read of the whole world alone, from one packet written before.
void readWholeWorld(benchmark::State& state) {
    Worlds& w = worlds();
    orvek::core::Packet written;
    w.server.getSerializer().serializeWorld(written);
    for (auto _ : state) {
        // Every read gets a new packet made from the same bytes and so starts at their beginning.
        // Making it is part of the measured time.
        orvek::core::Packet packet(written.getData());
        w.client.getSerializer().deserialize(packet);
        benchmark::DoNotOptimize(packet.getData().data());
    }
    state.counters["bytes"] = static_cast<double>(written.getData().size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written.getData().size()));
}
BENCHMARK(readWholeWorld)->Unit(benchmark::kMillisecond);

// The same number of bytes copied twice, as writing and reading them would.
void copyTheSameBytes(benchmark::State& state) {
    Worlds& w = worlds();
    orvek::core::Packet packet;
    w.server.getSerializer().serializeWorld(packet);
    const std::string source = packet.getData();
    // Both targets have their full size before the loop, so that no allocation is measured.
    std::string written(source.size(), '\0');
    std::string read(source.size(), '\0');
    for (auto _ : state) {
        std::memcpy(written.data(), source.data(), source.size());
        std::memcpy(read.data(), written.data(), written.size());
        benchmark::DoNotOptimize(read.data());
        // Makes the compiler treat the memory as used, so that it cannot drop copies whose result
        // is never looked at.
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(source.size());
    // Counts the bytes once for the two copies, as writeAndReadWholeWorld does for its write and
    // read, which keeps the two rates comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(copyTheSameBytes)->Unit(benchmark::kMillisecond);

} // namespace
