// The heap a server world takes: the largest map created from the seed with
// six computer players and the natives the generator adds, as the turn
// benchmark makes it. Every allocation of the program passes through the
// counting operators below; the counters give the bytes the world holds once
// created ("held_MB": in use after the creation less before it) and the
// highest use while it was made ("peak_MB", likewise).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "benchmarks/support/WorldBenchmarking.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Rand.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace {

std::atomic<long long> inUse{0};
std::atomic<long long> highest{0};

void* counted(void* block) {
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    const long long now = inUse.fetch_add(static_cast<long long>(malloc_usable_size(block))) +
                          static_cast<long long>(malloc_usable_size(block));
    long long seen = highest.load();
    while (now > seen && !highest.compare_exchange_weak(seen, now)) {
    }
    return block;
}

void uncounted(void* block) {
    if (block != nullptr) {
        inUse.fetch_sub(static_cast<long long>(malloc_usable_size(block)));
        std::free(block);
    }
}

std::size_t rounded(std::size_t size, std::size_t alignment) {
    return (std::max<std::size_t>(size, 1) + alignment - 1) / alignment * alignment;
}

} // namespace

void* operator new(std::size_t size) { return counted(std::malloc(std::max<std::size_t>(size, 1))); }
void* operator new[](std::size_t size) { return counted(std::malloc(std::max<std::size_t>(size, 1))); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    const auto a = static_cast<std::size_t>(alignment);
    return counted(std::aligned_alloc(a, rounded(size, a)));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    const auto a = static_cast<std::size_t>(alignment);
    return counted(std::aligned_alloc(a, rounded(size, a)));
}
void operator delete(void* block) noexcept { uncounted(block); }
void operator delete[](void* block) noexcept { uncounted(block); }
void operator delete(void* block, std::size_t) noexcept { uncounted(block); }
void operator delete[](void* block, std::size_t) noexcept { uncounted(block); }
void operator delete(void* block, std::align_val_t) noexcept { uncounted(block); }
void operator delete[](void* block, std::align_val_t) noexcept { uncounted(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { uncounted(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { uncounted(block); }

namespace {

constexpr unsigned int LARGEST_SIZE = 4;
constexpr unsigned int COMPUTER_PLAYERS = 6;
constexpr unsigned int SEED = 20261216u;

void BM_WorldCreateHeap(benchmark::State& state) {
    // The language tables and the content are loaded before the count starts.
    auto& language = tarsune::benchmarking::sharedLanguage();
    double held = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
        auto world = std::make_unique<tarsune::world::World>(language, true, 1);
        tarsune::benchmarking::loadWorld(*world, tarsune::benchmarking::repositoryData());
        world->setSuppressMessageSending(true);
        world->getParameters().setSize(LARGEST_SIZE);
        world->getParameters().setShape(1);
        tarsune::benchmarking::addComputerPlayers(*world, COMPUTER_PLAYERS);
        const long long before = inUse.load();
        highest.store(before);
        world->create(SEED);
        held = static_cast<double>(inUse.load() - before) / (1024.0 * 1024.0);
        peak = static_cast<double>(highest.load() - before) / (1024.0 * 1024.0);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["held_MB"] = held;
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_WorldCreateHeap)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
