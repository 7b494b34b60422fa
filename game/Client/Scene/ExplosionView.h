#pragma once

#include <utility>
#include <vector>

#include "engine/Core/Messenger.h"
#include "engine/Scene/Component.h"

namespace orvek::scene {
class ParticleSystem;
}

namespace tarsune::world {
class Territory;
}

namespace tarsune::client::scene {

class WorldScene;

// Plays short explosions on territories in view that the controlled player
// has sighted, and sweeps each one away once it has burnt out.
class ExplosionView : public orvek::scene::Component, public orvek::core::Messenger {
public:
    explicit ExplosionView(WorldScene& scene);
    ~ExplosionView() override;

    // Kind 1 is the default (land or water), kind 2 acid; 0 and unknown kinds show nothing.
    void addExplosion(unsigned int kind, const tarsune::world::Territory& territory);
    void update(unsigned int elapsed) override;
    void onMessage(const orvek::core::Message& message) override;

    const std::vector<std::pair<const tarsune::world::Territory*, orvek::scene::ParticleSystem*>>& getExplosions()
        const {
        return explosions;
    }

private:
    std::vector<std::pair<const tarsune::world::Territory*, orvek::scene::ParticleSystem*>> explosions;
    WorldScene& scene;
};

} // namespace tarsune::client::scene
