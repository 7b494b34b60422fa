/*
 * Configures a short burst of animated sprites scattered in a shell around the system's position,
 * all of it in the constructor.
 */
#include "game/Client/Scene/Effect/ClusterExplosion.h"

#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

// The third components are radii: sprites appear 32 to 96 units from the centre, in any direction,
// so the middle itself stays free.
ClusterExplosion::ClusterExplosion(orvek::scene::Scene& scene)
    : orvek::scene::AnimatedParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      emitter(new orvek::scene::SphereEmitter(scene, Vector(-180.0f, -90.0f, 32.0f, 1.0f),
                                              Vector(180.0f, 90.0f, 96.0f, 1.0f))) {
    addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/ClusterExplosion", 10);
    setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    setFrameCount(8, 4);
    emitter->setParticleLifeTime(2000, 2000);
    emitter->setParticleDimension(Vector(50.0f, 50.0f, 0.0f, 1.0f), Vector(100.0f, 100.0f, 0.0f, 1.0f));
    emitter->setParticleVelocity(0.0f, 0.0f);
    // Three sprites every 50 ms over five shots give the fifteen sprites in 250 ms; changing
    // either call changes both the count and the length of the burst.
    emitter->setParticleRate(3, 50);
    emitter->setShots(5);
    addEmitter(emitter);
}

} // namespace tarsune::client::scene::effect
