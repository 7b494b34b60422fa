#pragma once

#include <memory>
#include <string>

#include "engine/Core/Entity.h"
#include "engine/Core/StateMachine.h"
#include "engine/Core/Vector.h"
#include "engine/Scene/Container.h"
#include "game/World/ByID.h"

namespace orvek::audio {
class SoundSource;
}

namespace orvek::scene {
class SphereEmitter;
}

namespace tarsune::world {
class Operation;
class Territory;
} // namespace tarsune::world

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::operation {

// The view of one world operation: hung below the node of the operation's
// target territory, it mirrors the operation's state with a clock of its own
// and plays the operation's sounds from its own source. The kinds do their
// work in the state hooks; a view's reveals of the fog of war go with it.
class Operation : public orvek::scene::Container, public orvek::core::Entity, public orvek::core::StateMachine {
public:
    Operation(const tarsune::world::Operation& operation, WorldScene& scene);
    ~Operation() override;

    void update(unsigned int elapsed) override;
    // Re-parents the view to the target territory's node (or detaches it)
    // and mirrors the world operation's state and its duration.
    virtual void refresh();
    // Plays the sound where the local player may hear it: for the local
    // player's own operations, or on a territory the local player sights;
    // the scene's sound listener is told of it.
    void playSound(const std::string& name);

    const tarsune::world::Operation& getOperation() const { return operation; }
    WorldScene& getScene() const { return scene; }
    orvek::audio::SoundSource* getSoundSource() const { return soundSource.get(); }
    // The state's normalized progress; an untimed state counts as complete (1).
    float getProgress() const;

protected:
    // Reveals the territories in the fog of war for the local player's own operations.
    void reveal(const tarsune::world::SetByID<tarsune::world::Territory>& territories);
    // Reveals the target territory and its six neighbours.
    void revealNeighbourhood();
    void clearReveals();
    // The target's ground point as an offset in its node: on the ground or
    // the water surface (clamped), or on the bare ground (unclamped).
    orvek::core::Vector getGroundOffset(bool clamped) const;
    // Moves the source to the view and plays the sound of the operation type's state of that name.
    void playStateSound(const std::string& state);
    // The duration of the operation type's state of that name, in ms.
    unsigned int getTypeStateDuration(const std::string& state) const;
    bool isOwnedByController() const;

    // A particle system at the view's origin, a child of the view, updated
    // in the parallel queue and drawn with the effects.
    template <typename System>
    System* addSystem(const std::string& material, int priority = 0) {
        auto* system = new System(orvek::scene::Container::getScene(), orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f));
        addChild(system);
        system->addToUpdateQueue(PARALLEL_QUEUE, 0);
        system->addToRenderQueue(EFFECTS_QUEUE, material, priority);
        return system;
    }
    // A sphere emitter over the azimuth, elevation and radius ranges.
    orvek::scene::SphereEmitter* makeEmitter(float azimuth, float elevation, float shortest, float longest) const;

private:
    static constexpr unsigned int PARALLEL_QUEUE = 20;
    static constexpr unsigned int EFFECTS_QUEUE = 40;

    const tarsune::world::Operation& operation;
    WorldScene& scene;
    std::unique_ptr<orvek::audio::SoundSource> soundSource;
};

} // namespace tarsune::client::scene::operation
