/*
 * Shows a standing beam over the target in DEPLOY and adds a flash in DISAPPEAR. Both systems are
 * built switched off and hang from this view, so placing the view once on entering DEPLOY places
 * them together. Leaving DEPLOY changes nothing: the beam stays enabled through DISAPPEAR, and
 * leaving that state switches both off.
 */
#include "game/Client/Scene/Operation/EMPBeam.h"

#include "engine/Scene/AnimatedParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Operation.h"

namespace tarsune::client::scene::operation {

using orvek::core::Vector;

EMPBeam::EMPBeam(const tarsune::world::Operation& operation, WorldScene& scene) : Operation(operation, scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
    beam = addSystem<orvek::scene::AnimatedParticleSystem>("Effects/EMPBeam");
    beam->setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    beam->setFrameCount(16, 1);
    beam->facePoint(Vector(0.0f, -1.0f, 0.0f, 1.0f), Vector(0.0f, 0.0f, 1.0f, 1.0f));
    // A particle 2048 high centred at 1152 spans 128 to 2176, so its lower end meets the flash,
    // which sits at 128.
    beam->setPosition(Vector(0.0f, 0.0f, 1152.0f, 1.0f));
    beam->setBillboarded(false);
    beamEmitter = makeEmitter(180.0f, 90.0f, 0.1f, 1.0f);
    beamEmitter->setParticleLifeTime(500, 500);
    // The beam is far taller than wide, 32 by 2048, so its dimension must not be forced square.
    beamEmitter->setParticleDimensionSquared(false);
    beamEmitter->setParticleDimension(Vector(32.0f, 2048.0f, 0.0f, 1.0f), Vector(32.0f, 2048.0f, 0.0f, 1.0f));
    beamEmitter->setParticleVelocity(0.0f, 0.0f);
    beamEmitter->setParticleRate(1, 1);
    beamEmitter->setShots(1);
    beam->addEmitter(beamEmitter);
    beam->setEnabled(false);

    explosion = addSystem<orvek::scene::AnimatedParticleSystem>("Effects/EMPExplosion");
    explosion->setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    explosion->setFrameCount(8, 4);
    explosion->facePoint(Vector(0.0f, 0.0f, 1.0f, 1.0f), Vector(1.0f, 0.0f, 0.0f, 1.0f));
    explosion->setPosition(Vector(0.0f, 0.0f, 128.0f, 1.0f));
    explosionEmitter = makeEmitter(180.0f, 90.0f, 0.1f, 1.0f);
    explosionEmitter->setParticleLifeTime(1000, 1000);
    explosionEmitter->setParticleDimension(Vector(512.0f, 512.0f, 0.0f, 1.0f), Vector(512.0f, 512.0f, 0.0f, 1.0f));
    explosionEmitter->setParticleVelocity(0.0f, 0.0f);
    explosionEmitter->setParticleRate(1, 1);
    explosionEmitter->setShots(1);
    explosion->addEmitter(explosionEmitter);
    explosion->setEnabled(false);
}

EMPBeam::~EMPBeam() = default;

void EMPBeam::onStateEnter() {
    if (hasState(tarsune::world::Operation::DEPLOY)) {
        // The systems' own heights add to this offset: the flash ends up 128 above the clamped
        // ground.
        setPosition(getGroundOffset(true));
        beam->setEnabled(true);
    } else if (hasState(tarsune::world::Operation::DISAPPEAR)) {
        explosion->setEnabled(true);
        // The discharge's sound is the Deploy state's.
        playStateSound("Deploy");
    }
}

void EMPBeam::onStateExit() {
    if (hasState(tarsune::world::Operation::DISAPPEAR)) {
        beam->setEnabled(false);
        explosion->setEnabled(false);
    }
}

} // namespace tarsune::client::scene::operation
