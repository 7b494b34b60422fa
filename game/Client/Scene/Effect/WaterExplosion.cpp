/*
 * Builds a short run of animated splashes around the emitter. Its shots are limited, so the system
 * runs empty in the end, which is what ExplosionView waits for before it sweeps the effect away.
 */
#include "game/Client/Scene/Effect/WaterExplosion.h"

#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

WaterExplosion::WaterExplosion(orvek::scene::Scene& scene)
    : orvek::scene::AnimatedParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)), emitter(nullptr) {
    addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/WaterExplosion", 0);
    setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    setFrameCount(4, 4);
    // The first component spans the full circle and the second stays 0, which flattens the sphere
    // to a ring.
    emitter = new orvek::scene::SphereEmitter(scene, Vector(-180.0f, 0.0f, 32.0f, 1.0f),
                                              Vector(180.0f, 0.0f, 96.0f, 1.0f));
    addEmitter(emitter);
    emitter->setParticleLifeTime(1000, 1500);
    emitter->setParticleDimensionSquared(false);
    emitter->setParticleDimension(Vector(50.0f, 50.0f, 0.0f, 1.0f), Vector(100.0f, 100.0f, 0.0f, 1.0f));
    emitter->setParticleVelocity(0.0f, 0.0f);
    // 5 particles a shot, times the 5 shots set below, give the 25 splashes.
    emitter->setParticleRate(5, 500);
    emitter->setShots(5);
}

} // namespace tarsune::client::scene::effect
