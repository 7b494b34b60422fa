#pragma once

#include <memory>

#include "engine/Core/Entity.h"
#include "engine/Core/StateMachine.h"
#include "engine/Scene/Container.h"

namespace orvek::audio {
class SoundSource;
}

namespace tarsune::world {
class Operation;
}

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::operation {

// The view of one world operation: hung below the node of the operation's
// target territory, it mirrors the operation's state with a clock of its own.
// The kinds do their work in the state hooks.
class Operation : public orvek::scene::Container, public orvek::core::Entity, public orvek::core::StateMachine {
public:
    Operation(const tarsune::world::Operation& operation, WorldScene& scene);
    ~Operation() override;

    void update(unsigned int elapsed) override;
    // Re-parents the view to the target territory's node (or detaches it)
    // and mirrors the world operation's state and its duration.
    virtual void refresh();

    const tarsune::world::Operation& getOperation() const { return operation; }
    WorldScene& getScene() const { return scene; }
    orvek::audio::SoundSource* getSoundSource() const { return soundSource.get(); }

private:
    const tarsune::world::Operation& operation;
    WorldScene& scene;
    std::unique_ptr<orvek::audio::SoundSource> soundSource;
};

} // namespace tarsune::client::scene::operation
