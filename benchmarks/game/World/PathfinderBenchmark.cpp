/*
 * Times the search for four long routes across one generated map, once with the game's own path
 * finder and once with Boost's A* search. Both benchmarks share a single Map, built at the first
 * use of map() and therefore outside the timed loops. Territory IDs double as vertex numbers of
 * the Boost graph and as indices into the list of territories, which ties the two representations
 * together. Each benchmark reports its steps per iteration, so that the lengths of the routes can
 * be compared beside the times.
 */
#include "game/World/Pathfinder.h"

#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "benchmarks/support/WorldBenchmarking.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Rand.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldParameters.h"
#include "tests/support/GeneratorSettings.h"

namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, float>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

// Thrown by GoalVisitor to leave the search, since Boost's A* offers no other way to stop before
// the queue is empty.
struct Found {};

// The path finder's own estimate, in tile widths.
class Estimate : public boost::astar_heuristic<Graph, float> {
public:
    // Keeps pointers only, because Boost passes the heuristic by value and copies should stay
    // cheap. The path finder, the list and the goal must outlive the search.
    Estimate(const tarsune::world::Pathfinder& paths, const std::vector<tarsune::world::Territory*>& territories,
             const tarsune::world::Territory& goal)
        : paths(&paths), territories(&territories), goal(&goal) {}
    // Uses the vertex as an index, which holds as long as the territory with ID n stands at
    // position n of the list.
    float operator()(Vertex v) const { return paths->getPathCostEstimate(*(*territories)[v], *goal); }

private:
    const tarsune::world::Pathfinder* paths;
    const std::vector<tarsune::world::Territory*>* territories;
    const tarsune::world::Territory* goal;
};

class GoalVisitor : public boost::default_astar_visitor {
public:
    explicit GoalVisitor(Vertex goal) : goal(goal) {}
    // Called when a vertex leaves the queue, not when it is first seen. Stopping at the first
    // sight of the goal could leave it with a longer route than the best one, as a cheaper way to
    // it may still be waiting in the queue.
    void examine_vertex(Vertex v, const Graph&) const {
        if (v == goal) {
            throw Found();
        }
    }

private:
    Vertex goal;
};

// A server world of the largest map size (60 by 36) with one player who knows
// all of it, and the same tile graph as a Boost graph with the same step
// costs (1 per step, without a unit) and the same heuristic.
struct Map {
    Map() : folder("tarsune-path-benchmark"), language("language"), world(language, true) {
        // Replaces the shared random generator before the territories are generated, with the same
        // argument in every run, so that runs do not continue from some earlier state of it.
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
        // A small set of data files, written before loadWorld reads the folder, keeps this map
        // independent of the game's real data.
        folder.write("World/Armors/None.xml", "<armor/>");
        folder.write("World/Devices/None.xml", "<device/>");
        folder.write("World/Weapons/None.xml",
              "<weapon category=\"None\"><branches><branch unitCategory=\"Trooper\" icon=\"Weapons/None\"/>"
              "<branch unitCategory=\"Transport\" icon=\"Weapons/None\"/></branches></weapon>");
        folder.write("World/Units/Trooper0.xml", "<unit category=\"Trooper\" field=\"Land\" movement=\"1\" "
                                                   "power=\"1\" sight=\"1\" upkeep=\"1\"/>");
        folder.write("World/Units/Transport.xml", "<unit category=\"Transport\" field=\"Water\" movement=\"4\" "
                                                    "power=\"1\" sight=\"1\" upkeep=\"1\"/>");
        folder.write("World/WorldParameters.xml",
              "<worldParameters><size><tiny dimension=\"24 16\"/><small dimension=\"32 20\"/>"
              "<medium dimension=\"40 24\"/><large dimension=\"50 30\"/><huge dimension=\"60 36\"/></size>"
              "</worldParameters>");
        folder.write("World/WorldGenerator.xml", testsupport::GENERATOR_SETTINGS);
        tarsune::benchmarking::loadWorld(world, folder.getDirectory());
        // The last size before the random one. It has to be set before the territories are
        // generated.
        world.getParameters().setSize(tarsune::world::WorldParameters::SIZE_RANDOM - 1);
        world.getGenerator().generateTerritories();
        player = new tarsune::world::Player(world, "Ann", "");
        world.getPlayerManager().add(player);
        player->getPathfinder().init();

        const auto& territories = world.getTerritoryManager().getItems();
        // With vecS storage the vertices are the numbers 0 to size - 1, so territory IDs can be
        // used as vertices without a lookup table.
        graph = Graph(territories.size());
        for (tarsune::world::Territory* territory : territories) {
            for (tarsune::world::Territory* neighbor : territory->getNeighbors()) {
                // The graph is directed: each territory adds the edges that lead away from it, and
                // the way back comes from the neighbour's own list.
                boost::add_edge(territory->getID(), neighbor->getID(), 1.0f, graph);
            }
        }
        // Start and goal as x and y, all within 60 by 36. The first route, from (0, 0) to (30,
        // 18), spans half the map in both directions.
        const std::pair<int, int> routes[][2] = {
            {{0, 0}, {30, 18}}, {{10, 5}, {40, 23}}, {{5, 30}, {35, 12}}, {{50, 2}, {20, 20}}};
        for (const auto& route : routes) {
            pairs.emplace_back(&at(route[0].first, route[0].second), &at(route[1].first, route[1].second));
        }
    }

    tarsune::world::Territory& at(int x, int y) {
        return world.getTerritoryManager().getByCoordinates(
            orvek::core::Vector(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f));
    }

    // Members are built in this order and destroyed in reverse: the world is constructed with the
    // language, so the language has to stay above it.
    tarsune::benchmarking::DataFolder folder;
    orvek::core::LanguageManager language;
    tarsune::world::World world;
    tarsune::world::Player* player = nullptr;
    Graph graph;
    std::vector<std::pair<tarsune::world::Territory*, tarsune::world::Territory*>> pairs;
};

// The library may call a benchmark function several times to find its number of iterations. The
// static instance keeps the map from being built again for each call.
Map& map() {
    static Map instance;
    return instance;
}

void BM_PathfinderLongRoutes(benchmark::State& state) {
    Map& m = map();
    tarsune::world::Pathfinder& paths = m.player->getPathfinder();
    std::size_t steps = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : m.pairs) {
            const auto path = paths.getPath(*from, *to, nullptr, 0);
            steps += path.size();
            benchmark::DoNotOptimize(path.data());
        }
    }
    // The sum over all iterations divided by their number gives the steps of one pass over the
    // four routes.
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PathfinderLongRoutes);

void BM_BoostAStarLongRoutes(benchmark::State& state) {
    Map& m = map();
    const tarsune::world::Pathfinder& paths = m.player->getPathfinder();
    const auto& territories = m.world.getTerritoryManager().getItems();
    const std::size_t count = boost::num_vertices(m.graph);
    // Allocated once and reused. The search receives them as plain pointers, indexed by vertex, so
    // each needs one element per vertex.
    std::vector<Vertex> predecessors(count);
    std::vector<float> distances(count);
    std::vector<float> ranks(count);
    std::vector<boost::default_color_type> colors(count);
    std::size_t steps = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : m.pairs) {
            // Every search starts from a clean slate, as ours does.
            std::fill(colors.begin(), colors.end(), boost::white_color);
            std::fill(distances.begin(), distances.end(), std::numeric_limits<float>::max());
            std::fill(ranks.begin(), ranks.end(), std::numeric_limits<float>::max());
            for (std::size_t v = 0; v < count; ++v) {
                predecessors[v] = v;
            }
            // The variant without initialization expects the caller to prepare the maps. Without a
            // zero at the start, no step from it would count as shorter than the distances already
            // stored. The start's rank can stay at the maximum, because it is alone in the queue
            // when it is taken out.
            distances[from->getID()] = 0.0f;
            try {
                boost::astar_search_no_init(
                    m.graph, from->getID(),
                    Estimate(paths, territories, *to),
                    boost::visitor(GoalVisitor(to->getID()))
                        .predecessor_map(predecessors.data())
                        .distance_map(distances.data())
                        .rank_map(ranks.data())
                        .color_map(colors.data())
                        .distance_inf(std::numeric_limits<float>::max())
                        .distance_zero(0.0f));
            } catch (const Found&) {
            }
            // Walks back from the goal to the start. This relies on the goal having been reached:
            // an unreached vertex is its own predecessor, and the walk would not end.
            for (Vertex v = to->getID(); v != from->getID(); v = predecessors[v]) {
                ++steps;
            }
            // Adds the start, so that tiles are counted and not the moves between them: a route
            // over A, B and C gives 2 in the loop and 3 here.
            ++steps;
        }
    }
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BoostAStarLongRoutes);

} // namespace
