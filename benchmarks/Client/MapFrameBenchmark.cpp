// One frame of the map (the scene's update and render, finished on the GPU) at
// 1280 x 720 on the largest map of the data set (the "huge" entry, fixed
// seed), at the default zoom and fully zoomed out. Each view is timed twice in
// the same run: culled, as the game draws it, and with every territory node
// hung into the scene by the benchmark, the reference that shows what the
// culling saves (the every-node case's "ratio" counter: its time over the culled time).
// A third benchmark splits the culled frame into its render passes: the scene's
// queues run one by one, each finished on the GPU before the next, and each
// pass's milliseconds and its number of items (draws) are counters of their own.
// Needs a display (xvfb-run -a; Mesa's llvmpipe with LP_NUM_THREADS=0).

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "benchmarks/support/HugeMap.h"
#include "engine/Core/Color.h"
#include "engine/Core/Rand.h"
#include "engine/Input/Input.h"
#include "engine/Scene/Camera.h"
#include "engine/Scene/LightManager.h"
#include "engine/Scene/RenderQueue.h"
#include "engine/Scene/Container.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/TextureManager.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/CullManager.h"
#include "game/Client/Scene/HeightfieldManager.h"
#include "game/Client/Scene/Video.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/ResearchTree.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldParameters.h"

namespace {

using orvek::core::Vector;
using tarsune::client::scene::CameraManager;
using tarsune::client::scene::WorldScene;

struct Map : tarsune::benchmarking::HugeMap {
    Map() {
        scene = std::make_unique<WorldScene>(world, *video, *video->getHeightfieldManager(), nullptr, nullptr,
                                             input.get());
        scene->build();
        world.sendCreationMessages();
        const Vector& dimension = world.getParameters().getDimension();
        scene->getCameraManager().setFocusTarget(Vector(dimension.getX() * 128.0f, dimension.getY() * 111.0f), true);
        defaultZoom = scene->getCameraManager().getZoom();
    }

    ~Map() {
        scene.reset();
    }

    // Glides to the zoom and lets the view settle.
    void zoomTo(float zoom) {
        CameraManager& camera = scene->getCameraManager();
        if (std::abs(camera.getZoom() - zoom) > 0.001f) {
            // The wheel distance that moves the zoom's target exactly onto the zoom.
            camera.setMouseWheelScrollDistance((camera.getZoomTarget() - zoom) / CameraManager::ZOOM_DELTA);
            for (int i = 0; i < 300 && std::abs(camera.getZoom() - zoom) > 0.001f; ++i) {
                scene->update(17);
            }
        }
        // Warm-up: textures, shaders and meshes reach the driver before the timing.
        for (int i = 0; i < 3; ++i) {
            frame(false);
            frame(true);
        }
    }

    void frame(bool everyNode) {
        scene->update(17);
        if (everyNode) {
            orvek::scene::Container& visible = scene->getVisibleTerritoryNode();
            visible.clearChildren();
            for (std::size_t id = 0; id < scene->getTerritoryNodeCount(); ++id) {
                if (orvek::scene::Container* node = scene->getTerritoryNode(static_cast<unsigned int>(id))) {
                    visible.addChild(node);
                }
            }
        }
        orvek::video::Renderer& renderer = *video->getRenderer();
        video->getDisplay()->getFBO().bind();
        renderer.setViewport(Vector(0.0f, 0.0f), Vector(WIDTH, HEIGHT));
        renderer.setClearColor(orvek::core::Color(0.05f, 0.07f, 0.1f, 1.0f));
        renderer.clearColorAndDepthBuffer();
        scene->render();
        glFinish();
    }

    // The culled frame as Scene::render draws it, the queues one at a time:
    // adds each pass's milliseconds (GPU work finished) and items to the tables.
    void framePerPass(std::map<unsigned int, double>& milliseconds, std::map<unsigned int, double>& items) {
        scene->update(17);
        orvek::video::Renderer& renderer = *video->getRenderer();
        video->getDisplay()->getFBO().bind();
        renderer.setViewport(Vector(0.0f, 0.0f), Vector(WIDTH, HEIGHT));
        renderer.setClearColor(orvek::core::Color(0.05f, 0.07f, 0.1f, 1.0f));
        renderer.clearColorAndDepthBuffer();
        orvek::scene::Scene& base = *scene;
        base.getCamera()->enable();
        base.getLightManager()->transformToEyeSpace();
        base.registerForRendering();
        glFinish();
        for (unsigned int id = 0; id < 64; ++id) {
            orvek::scene::RenderQueue* queue = base.getRenderQueue(id);
            if (queue == nullptr) {
                continue;
            }
            const auto start = std::chrono::steady_clock::now();
            items[id] += static_cast<double>(queue->getItems().size());
            queue->sort();
            queue->bind();
            queue->render();
            queue->unbind();
            glFinish();
            milliseconds[id] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        video->getDisplay()->setDefaultProjection();
    }

    std::unique_ptr<WorldScene> scene;
    float defaultZoom = 0.0f;
};

Map& map() {
    static Map* shared = new Map();
    return *shared;
}

// The last culled time per view, for the reference's ratio.
std::map<int, double> culledMilliseconds;

// Arguments: the view (0 default zoom, 1 fully zoomed out) and whether every node hangs in the scene.
void BM_MapFrame(benchmark::State& state) {
    Map& m = map();
    const bool zoomedOut = state.range(0) == 1;
    const bool everyNode = state.range(1) == 1;
    m.zoomTo(zoomedOut ? CameraManager::ZOOM_MAX : m.defaultZoom);
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        m.frame(everyNode);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double perFrame = total * 1000.0 / static_cast<double>(state.iterations());
    const std::size_t culled = m.scene->getCullManager().getVisibilitySet().size();
    state.counters["territories"] = static_cast<double>(everyNode ? m.scene->getTerritoryNodeCount() : culled);
    state.counters["zoom"] = m.scene->getCameraManager().getZoom();
    if (!everyNode) {
        culledMilliseconds[int(state.range(0))] = perFrame;
    } else if (culledMilliseconds.count(int(state.range(0))) != 0) {
        state.counters["ratio"] = perFrame / culledMilliseconds[int(state.range(0))];
    }
    const Vector& dimension = m.world.getParameters().getDimension();
    state.SetLabel(std::string(zoomedOut ? "zoomed out" : "default zoom") + (everyNode ? ", every node" : ", culled") +
                   ", " + std::to_string(int(dimension.getX())) + "x" + std::to_string(int(dimension.getY())));
}
// The culled frame at the default zoom and zoomed out, pass by pass.
void BM_MapFramePasses(benchmark::State& state) {
    Map& m = map();
    m.zoomTo(state.range(0) == 1 ? CameraManager::ZOOM_MAX : m.defaultZoom);
    using ID = WorldScene::RenderQueueID;
    const std::map<unsigned int, const char*> names = {
        {ID::SHADOW, "shadow"},       {ID::GROUND_DEPTH, "groundDepth"}, {ID::GROUND, "ground"},
        {ID::OPAQUE, "opaque"},       {ID::WATER_MASK, "waterMask"},     {ID::WATER, "water"},
        {ID::FISH, "fish"},           {ID::ROADS, "roads"},              {ID::VEGETATION, "vegetation"},
        {ID::OVERLAY, "overlay"},     {ID::OVERLAY_TOP, "overlayTop"},   {ID::EFFECTS, "effects"},
        {ID::POST_EFFECTS, "post"},   {ID::FOG_OF_WAR, "fogOfWar"}};
    std::map<unsigned int, double> milliseconds;
    std::map<unsigned int, double> items;
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        m.framePerPass(milliseconds, items);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double frames = static_cast<double>(state.iterations());
    for (const auto& [id, value] : milliseconds) {
        const auto name = names.find(id);
        const std::string label = name != names.end() ? name->second : "queue" + std::to_string(id);
        state.counters[label] = value / frames;
        state.counters[label + "Items"] = items[id] / frames;
    }
    state.SetLabel(std::string(state.range(0) == 1 ? "zoomed out" : "default zoom") + ", culled, ms per pass");
}
BENCHMARK(BM_MapFramePasses)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// Culled first, so that each reference can report its ratio to it.
BENCHMARK(BM_MapFrame)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

} // namespace
