/*
 * Shows fish through a particle system that emits a single motionless particle with a very long
 * life, so the emitter serves to place one looping animated quad. The constructor does all the
 * setup, and the view does not override refresh, so later territory changes leave it as it is.
 */
#include "game/Client/Scene/Feature/Fish.h"

#include "engine/Scene/AnimatedParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::feature {

using orvek::core::Vector;

// The view stays at its territory node's origin like every other kind.
Fish::Fish(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature& feature)
    : Feature(scene, territory, &feature),
      emitter(nullptr),
      system(new orvek::scene::AnimatedParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f))) {
    addChild(system);
    system->facePoint(Vector(0.0f, 0.0f, 1.0f, 1.0f), Vector(-1.0f, 0.0f, 0.0f, 1.0f));
    system->setBillboarded(false);
    // The height is the water level, not the terrain height, so the quad does not follow the
    // ground below.
    system->setPosition(Vector(0.0f, 0.0f, Topography::WATER, 1.0f));
    system->addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    system->addToRenderQueue(WorldScene::RenderQueueID::FISH, "Terrain/Fish", 0);
    system->setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    system->setFrameCount(8, 8);
    system->setLoops(1000000.0);

    emitter = new orvek::scene::SphereEmitter(scene, Vector(-180.0f, -90.0f, 0.1f, 1.0f),
                                              Vector(180.0f, 90.0f, 1.0f, 1.0f));
    system->addEmitter(emitter);
    // The value fits an unsigned 32-bit integer (at most 4,294,967,295) but not a signed one,
    // hence the suffix.
    emitter->setParticleLifeTime(4000000000u, 4000000000u);
    emitter->setParticleDimension(Vector(256.0f, 256.0f, 0.0f, 1.0f), Vector(256.0f, 256.0f, 0.0f, 1.0f));
    // Equal minimum and maximum leave no spread in speed, and zero keeps the quad where it was
    // emitted.
    emitter->setParticleVelocity(0.0f, 0.0f);
    emitter->setParticleRate(1, 1);
    emitter->setShots(1);
}

} // namespace tarsune::client::scene::feature
