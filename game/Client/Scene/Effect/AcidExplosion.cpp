/*
 * Configures a limited animated splash effect whose nested emitter sets sprites down on the
 * terrain around the system. Bursts land around wherever the system stands when they are emitted,
 * so it has to be placed before its first update.
 */
#include "game/Client/Scene/Effect/AcidExplosion.h"

#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

// The base is written with effect:: because inside this class the plain name means the nested
// emitter itself.
AcidExplosion::GroundEmitter::GroundEmitter(WorldScene& scene)
    : effect::GroundEmitter(scene, Vector(0.0f, 0.0f, 50.0f, 1.0f)) {}

AcidExplosion::AcidExplosion(WorldScene& scene)
    : orvek::scene::AnimatedParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)), emitter(nullptr) {
    addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/AcidExplosion", 0);
    setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    setFrameCount(8, 4);
    emitter = new GroundEmitter(scene);
    addEmitter(emitter);
    emitter->setParticleLifeTime(1000, 1500);
    emitter->setParticleDimensionSquared(true);
    emitter->setParticleDimension(Vector(25.0f, 25.0f, 0.0f, 1.0f), Vector(75.0f, 75.0f, 0.0f, 1.0f));
    emitter->setParticleVelocity(0.0f, 0.0f);
    // Five sprites every 500 ms, so the five bursts are spread over about two seconds.
    emitter->setParticleRate(5, 500);
    emitter->setShots(5);
}

} // namespace tarsune::client::scene::effect
