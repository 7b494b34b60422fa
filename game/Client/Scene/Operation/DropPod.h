#pragma once

#include "engine/Core/StateMachine.h"
#include "engine/Core/Vector.h"
#include "game/Client/Scene/Operation/Operation.h"

namespace orvek::scene {
class AnimatedModel;
class ColorAffector;
class ScaleAffector;
class SimpleParticleSystem;
} // namespace orvek::scene

namespace tarsune::client::scene::operation {

// A pod (drop pods and colony pods) that falls from the sky onto its target,
// opens with a burst of dust and, as the operation disappears, sinks into
// the ground. Its landing is timed by a machine of its own inside Deploy.
class DropPod : public Operation {
public:
    // Deploy's inner steps: 0 not started, 1 falling, 2 opening.
    class Deploy : public orvek::core::StateMachine {
    public:
        enum State : unsigned int { START = 0, LAND = 1, OPEN = 2 };
        explicit Deploy(DropPod& pod);

    protected:
        void onStateEnter() override;
        void onStateExit() override;
        void onStateUpdate(unsigned int elapsed) override;

    private:
        DropPod& pod;
    };

    DropPod(const tarsune::world::Operation& operation, WorldScene& scene);
    ~DropPod() override;

    const Deploy& getDeploy() const { return deploy; }
    orvek::scene::AnimatedModel* getModel() const { return model; }
    orvek::scene::SimpleParticleSystem* getDust() const { return dust; }
    const orvek::core::Vector& getLandingPosition() const { return landingPosition; }
    const orvek::core::Vector& getStartPosition() const { return startPosition; }

protected:
    void onStateEnter() override;
    void onStateExit() override;
    void onStateUpdate(unsigned int elapsed) override;

private:
    Deploy deploy;
    orvek::scene::SimpleParticleSystem* dust;
    orvek::scene::ColorAffector* dustColorAffector;
    orvek::scene::SphereEmitter* dustEmitter;
    orvek::scene::ScaleAffector* dustScaleAffector;
    orvek::core::Vector landingPosition;
    orvek::scene::AnimatedModel* model;
    orvek::core::Vector startPosition;
};

} // namespace tarsune::client::scene::operation
