#pragma once

#include "engine/Core/Vector.h"
#include "game/Client/Scene/Operation/Operation.h"

namespace orvek::scene {
class AnimatedParticleSystem;
class ColorAffector;
class ScaleAffector;
class SimpleModel;
class SimpleParticleSystem;
} // namespace orvek::scene

namespace tarsune::client::scene::effect {
class Smoke;
}

namespace tarsune::client::scene::operation {

// A missile strike: the missile falls nose down from 1500 above the target
// with a smoke trail while the operation deploys; at the end of Deploy it
// vanishes in a fireball, two spreading smoke clouds and a shockwave ring.
class Missile : public Operation {
public:
    Missile(const tarsune::world::Operation& operation, WorldScene& scene);
    ~Missile() override;

    const orvek::core::Vector& getTargetPosition() const { return targetPosition; }
    const orvek::core::Vector& getStartPosition() const { return startPosition; }
    orvek::scene::SimpleModel* getModel() const { return model; }
    effect::Smoke* getTrail() const { return trail; }
    orvek::scene::AnimatedParticleSystem* getExplosion() const { return explosion; }
    orvek::scene::SimpleParticleSystem* getSmoke1() const { return smoke1; }
    orvek::scene::SimpleParticleSystem* getSmoke2() const { return smoke2; }
    orvek::scene::SimpleParticleSystem* getShockwave() const { return shockwave; }

protected:
    void onStateEnter() override;
    void onStateExit() override;
    void onStateUpdate(unsigned int elapsed) override;

private:
    orvek::scene::SimpleParticleSystem* makeSmoke(int priority, const orvek::core::Vector& side);
    void placeTrailEmitter();

    orvek::core::Vector targetPosition;
    orvek::scene::AnimatedParticleSystem* explosion;
    orvek::scene::SphereEmitter* explosionEmitter;
    orvek::scene::SimpleParticleSystem* smoke1 = nullptr;
    orvek::scene::SimpleModel* model;
    orvek::scene::SimpleParticleSystem* shockwave;
    orvek::scene::SphereEmitter* shockwaveEmitter;
    effect::Smoke* trail;
    orvek::core::Vector startPosition;
    orvek::scene::SimpleParticleSystem* smoke2 = nullptr;
};

} // namespace tarsune::client::scene::operation
