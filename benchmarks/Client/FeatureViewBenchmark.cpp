// Building the map's feature views for the largest map of the data set (the
// "huge" entry, fixed seed) after the scene's own build: the world's creation
// messages delivered to a fresh world scene, with the vertices of the merged
// meshes counted per kind, so that a heavy mesh shows at once. Needs a display
// (xvfb-run -a).

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "benchmarks/support/HugeMap.h"
#include "engine/Core/Rand.h"
#include "engine/Input/Input.h"
#include "engine/Video/Display.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/TextureManager.h"
#include "game/Client/Scene/Feature/Buildings.h"
#include "game/Client/Scene/Feature/City.h"
#include "game/Client/Scene/Feature/FarmMine.h"
#include "game/Client/Scene/Feature/FeatureView.h"
#include "game/Client/Scene/Feature/Roads.h"
#include "game/Client/Scene/Feature/Rocks.h"
#include "game/Client/Scene/Feature/Streets.h"
#include "game/Client/Scene/Feature/Vegetation.h"
#include "game/Client/Scene/HeightfieldManager.h"
#include "game/Client/Scene/Video.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/ResearchTree.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldParameters.h"

namespace {

namespace feature = tarsune::client::scene::feature;

using Map = tarsune::benchmarking::HugeMap;

// Vertices of the merged meshes of the scene's feature views, by kind.
std::map<std::string, double> countVertices(const tarsune::client::scene::WorldScene& scene,
                                            const tarsune::world::World& world) {
    std::map<std::string, double> counts{{"Rocks", 0}, {"Vegetation", 0}, {"Buildings", 0}, {"Streets", 0},
                                         {"Roads", 0}};
    for (const tarsune::world::Territory* territory : world.getTerritoryManager().getItems()) {
        const feature::FeatureGroup* group =
            territory != nullptr ? scene.getFeatureView().getGroup(territory->getID()) : nullptr;
        if (group == nullptr) {
            continue;
        }
        for (const auto& [worldFeature, view] : group->getViews()) {
            if (auto* rocks = dynamic_cast<feature::Rocks*>(view)) {
                counts["Rocks"] += rocks->getMergedMesh().getVertexCount();
            } else if (auto* plants = dynamic_cast<feature::Vegetation*>(view)) {
                counts["Vegetation"] += plants->getMergedMesh().getVertexCount();
            } else if (auto* city = dynamic_cast<feature::City*>(view)) {
                counts["Buildings"] += city->getBuildings().getMergedMesh().getVertexCount();
                counts["Streets"] += city->getStreets().getStreetMesh().getVertexCount();
                counts["Roads"] += city->getRoads().getRoadMesh().getVertexCount();
            } else if (auto* farm = dynamic_cast<feature::FarmMine*>(view)) {
                counts["Buildings"] += farm->getBuildings().getMergedMesh().getVertexCount();
            } else if (auto* roads = dynamic_cast<feature::Roads*>(view)) {
                counts["Roads"] += roads->getRoadMesh().getVertexCount();
            }
        }
    }
    return counts;
}

void BM_FeatureViewsOfTheHugeMap(benchmark::State& state) {
    static Map map;
    std::map<std::string, double> counts;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<tarsune::client::scene::WorldScene>(
            map.world, *map.video, *map.video->getHeightfieldManager(), nullptr, nullptr, map.input.get());
        scene->build();
        state.ResumeTiming();
        map.world.sendCreationMessages();
        state.PauseTiming();
        counts = countVertices(*scene, map.world);
        scene.reset();
        state.ResumeTiming();
    }
    for (const auto& [kind, count] : counts) {
        state.counters[kind + "Vertices"] = count;
    }
    const auto& dimension = map.world.getParameters().getDimension();
    state.SetLabel(std::to_string(int(dimension.getX())) + "x" + std::to_string(int(dimension.getY())));
}
BENCHMARK(BM_FeatureViewsOfTheHugeMap)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
