// One update pass of a scene over 10,000 components in one update queue: the
// tree walk that enlists them, then the queue's pass, on one thread and on as
// many threads as the machine has. Each component turns its own small
// transformation a few times, about the work of an animated part. Needs a
// window system (run under xvfb-run -a): the scene stands on a video module.

#include "engine/Core/CPU.h"
#include "engine/Core/Matrix.h"
#include "engine/Core/Vector.h"
#include "engine/Input/Input.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Scene/UpdateQueue.h"
#include "engine/Video/Video.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int COMPONENTS = 10000;
constexpr unsigned int QUEUE = 20;

class Spinner : public orvek::scene::Component {
public:
    explicit Spinner(orvek::scene::Scene& scene) : orvek::scene::Component(scene, orvek::core::Vector()) {
        addToUpdateQueue(QUEUE, 0);
    }
    void update(unsigned int elapsed) override {
        const float angle = 0.001f * static_cast<float>(elapsed);
        const orvek::core::Matrix step(std::cos(angle), -std::sin(angle), 0.0f, 0.0f, std::sin(angle), std::cos(angle),
                                       0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        for (int i = 0; i < 16; ++i) {
            pose = pose * step;
        }
        benchmark::DoNotOptimize(pose);
    }

private:
    orvek::core::Matrix pose;
};

void updatePass(benchmark::State& state) {
    const unsigned int threads = static_cast<unsigned int>(state.range(0));
    orvek::input::Input input;
    orvek::video::Video video(input);
    orvek::scene::Scene scene(video, nullptr, nullptr, nullptr);
    scene.addUpdateQueue(scene.getFactory()->createUpdateQueue(QUEUE, threads));
    for (int i = 0; i < COMPONENTS; ++i) {
        scene.addChild(new Spinner(scene));
    }
    for (auto _ : state) {
        scene.update(16);
    }
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
    state.counters["threads"] = threads;
}

// The queue's pass alone, the items enlisted by hand before each pass.
void queuePass(benchmark::State& state) {
    const unsigned int threads = static_cast<unsigned int>(state.range(0));
    orvek::input::Input input;
    orvek::video::Video video(input);
    orvek::scene::Scene scene(video, nullptr, nullptr, nullptr);
    orvek::scene::UpdateQueue queue(QUEUE, threads);
    for (int i = 0; i < COMPONENTS; ++i) {
        scene.addChild(new Spinner(scene));
    }
    for (auto _ : state) {
        queue.clear();
        for (orvek::scene::Component* child : scene.getChildren()) {
            queue.add(child->getUpdateQueueItems()[0]);
        }
        queue.update(16);
    }
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
    state.counters["threads"] = threads;
}

BENCHMARK(queuePass)->Arg(1)->Arg(orvek::core::CPU::getHardwareConcurrency())->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(updatePass)->Arg(1)->Arg(orvek::core::CPU::getHardwareConcurrency())->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
