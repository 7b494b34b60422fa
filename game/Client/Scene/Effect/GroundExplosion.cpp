/*
 * Configures a limited series of animated fireballs that a GroundEmitter sets on the terrain. The
 * emitter reads the system's position at each burst, so the effect has to be placed before its
 * first update.
 */
#include "game/Client/Scene/Effect/GroundExplosion.h"

#include "game/Client/Scene/Effect/GroundEmitter.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

GroundExplosion::GroundExplosion(WorldScene& scene)
    : orvek::scene::AnimatedParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)), emitter(nullptr) {
    addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/GroundExplosion", 0);
    setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    setFrameCount(8, 4);
    // Raises each sprite's centre 50 above the ground.
    emitter = new GroundEmitter(scene, Vector(0.0f, 0.0f, 50.0f, 1.0f));
    addEmitter(emitter);
    emitter->setParticleLifeTime(1000, 1500);
    // The sprites are twice as tall as wide, from 50 by 100 to 100 by 200, so they must not be
    // forced square.
    emitter->setParticleDimensionSquared(false);
    emitter->setParticleDimension(Vector(50.0f, 100.0f, 0.0f, 1.0f), Vector(100.0f, 200.0f, 0.0f, 1.0f));
    emitter->setParticleVelocity(0.0f, 0.0f);
    // Five sprites every 500 ms for five shots, about two seconds from first to last.
    emitter->setParticleRate(5, 500);
    emitter->setShots(5);
}

} // namespace tarsune::client::scene::effect
