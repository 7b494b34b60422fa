/*
 * Shows one flat particle over the target while its operation deploys, and lifts the fog around it
 * if the controller owns the operation. The constructor builds the effect switched off; entering
 * DEPLOY reveals, places and enables, and leaving DEPLOY switches the effect off. The reveal lasts
 * longer, until DISAPPEAR is left.
 */
#include "game/Client/Scene/Operation/BlackHole.h"

#include "engine/Scene/AnimatedParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Operation.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::operation {

using orvek::core::Vector;

BlackHole::BlackHole(const tarsune::world::Operation& operation, WorldScene& scene) : Operation(operation, scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
    system = addSystem<orvek::scene::AnimatedParticleSystem>("Effects/BlackHole");
    system->setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    system->setFrameCount(8, 8);
    // With billboarding off the sprite keeps the direction given to facePoint, straight up, and so
    // lies flat instead of turning to the camera.
    system->setBillboarded(false);
    system->facePoint(Vector(0.0f, 0.0f, 1.0f, 1.0f), Vector(1.0f, 0.0f, 0.0f, 1.0f));
    emitter = makeEmitter(180.0f, 90.0f, 0.1f, 1.0f);
    emitter->setParticleLifeTime(2000, 2000);
    emitter->setParticleDimension(Vector(1000.0f, 1000.0f, 0.0f, 1.0f), Vector(1000.0f, 1000.0f, 0.0f, 1.0f));
    emitter->setParticleVelocity(0.0f, 0.0f);
    emitter->setParticleRate(1, 1);
    emitter->setShots(1);
    system->addEmitter(emitter);
    system->setEnabled(false);
}

BlackHole::~BlackHole() = default;

void BlackHole::onStateEnter() {
    if (!hasState(tarsune::world::Operation::DEPLOY)) {
        return;
    }
    if (const tarsune::world::Territory* target = getOperation().getTerritory()) {
        // A copy, because the target is added to it and must not end up in the territory's own
        // neighbour set.
        tarsune::world::Territory::Set territories(target->getNeighborsNearby().begin(),
                                                   target->getNeighborsNearby().end());
        territories.insert(const_cast<tarsune::world::Territory*>(target));
        reveal(territories);
    }
    // Placed before the sound, since playSound finds the territory from the view's absolute
    // position. The added w of 0 leaves the sum's w at 1.
    setPosition(getGroundOffset(true) + Vector(0.0f, 0.0f, 64.0f, 0.0f));
    playStateSound("Deploy");
    system->setEnabled(true);
}

void BlackHole::onStateExit() {
    if (hasState(tarsune::world::Operation::DEPLOY)) {
        system->setEnabled(false);
    } else if (hasState(tarsune::world::Operation::DISAPPEAR)) {
        clearReveals();
    }
}

} // namespace tarsune::client::scene::operation
