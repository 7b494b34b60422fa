#pragma once

// A loader that only loads a world's content, on the calling thread; shared
// by the world library's tests and benchmarks.

#include <string>

#include "game/Core/Data.h"
#include "game/World/World.h"

namespace testsupport {

class WorldLoader : public tarsune::core::Data {
public:
    explicit WorldLoader(tarsune::world::World& world) : world(world) {}
    ~WorldLoader() override { stopLoading(); }

    void loadThreadMain(const std::string& directory) override {
        world.setFromDirectory(*this, directory);
        setLoadingComplete();
    }

private:
    tarsune::world::World& world;
};

} // namespace testsupport
