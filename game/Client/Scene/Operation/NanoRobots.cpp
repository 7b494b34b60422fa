/*
 * Keeps a swarm of small flat particles over the target for the length of DEPLOY. The system is
 * built switched off, enabled on entering DEPLOY and disabled on leaving it; no territory is
 * revealed, so DISAPPEAR needs no handling.
 */
#include "game/Client/Scene/Operation/NanoRobots.h"

#include "engine/Scene/AnimatedParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Operation.h"

namespace tarsune::client::scene::operation {

using orvek::core::Vector;

NanoRobots::NanoRobots(const tarsune::world::Operation& operation, WorldScene& scene) : Operation(operation, scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
    system = addSystem<orvek::scene::AnimatedParticleSystem>("Effects/NanoRobots");
    system->setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    system->setFrameCount(8, 4);
    system->setBillboarded(false);
    system->facePoint(Vector(0.0f, 0.0f, 1.0f, 1.0f), Vector(1.0f, 0.0f, 0.0f, 1.0f));
    // Specks appear in any direction, 1 to 128 units out; with velocity 0 they stay there, so the
    // swarm's spread comes from this range alone.
    emitter = makeEmitter(180.0f, 90.0f, 1.0f, 128.0f);
    emitter->setParticleLifeTime(1000, 1000);
    emitter->setParticleDimension(Vector(25.0f, 25.0f, 0.0f, 1.0f), Vector(50.0f, 50.0f, 0.0f, 1.0f));
    emitter->setParticleVelocity(0.0f, 0.0f);
    emitter->setParticleRate(5, 10);
    emitter->setShots(-1);
    system->addEmitter(emitter);
    system->setEnabled(false);
}

NanoRobots::~NanoRobots() = default;

void NanoRobots::onStateEnter() {
    if (!hasState(tarsune::world::Operation::DEPLOY)) {
        return;
    }
    // The view must be in place before the sound, whose territory is looked up from its absolute
    // position.
    setPosition(getGroundOffset(true) + Vector(0.0f, 0.0f, 16.0f, 0.0f));
    playStateSound("Deploy");
    system->setEnabled(true);
}

void NanoRobots::onStateExit() {
    if (hasState(tarsune::world::Operation::DEPLOY)) {
        system->setEnabled(false);
    }
}

} // namespace tarsune::client::scene::operation
