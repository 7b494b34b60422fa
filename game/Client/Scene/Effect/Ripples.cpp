/*
 * Lays flat rings that widen and fade where they were emitted. As the particles live in world
 * space, a moving system leaves a trail of rings behind it. Everything is set in the constructor;
 * afterwards only the system's position matters.
 */
#include "game/Client/Scene/Effect/Ripples.h"

#include "engine/Scene/ColorAffector.h"
#include "engine/Scene/ScaleAffector.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

// Zero angles and a radius of 0.1 to 0.2 make the emitter practically a point, so rings start
// centred on the system.
Ripples::Ripples(orvek::scene::Scene& scene)
    : orvek::scene::SimpleParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      colorAffector(new orvek::scene::ColorAffector()),
      emitter(new orvek::scene::SphereEmitter(scene, Vector(0.0f, 0.0f, 0.1f, 1.0f), Vector(0.0f, 0.0f, 0.2f, 1.0f))),
      scaleAffector(new orvek::scene::ScaleAffector()) {
    addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/Ripples", 0);
    setBillboarded(false);
    // Rings stay where they were laid in the world.
    setParticleOrigin(nullptr);
    // Facing +Z, the height axis, lays the rings level instead of turning them to the camera.
    facePoint(Vector(0.0f, 0.0f, 1.0f, 1.0f), Vector(1.0f, 0.0f, 0.0f, 1.0f));
    setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    emitter->setParticleLifeTime(2000, 2000);
    emitter->setParticleDimension(Vector(24.0f, 24.0f, 0.0f, 1.0f), Vector(40.0f, 40.0f, 0.0f, 1.0f));
    emitter->setParticleVelocity(0.0f, 0.0f);
    // One ring every 20 ms with a life of 2000 ms keeps about 100 rings alive.
    emitter->setParticleRate(1, 20);
    emitter->setShots(-1);
    addEmitter(emitter);
    colorAffector->setStartColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    // Rings are clearest halfway through, after 1000 ms, and invisible at both ends, so they
    // neither pop in nor vanish abruptly.
    colorAffector->addIntermediateColor(Vector(1.0f, 1.0f, 1.0f, 1.0f), 0.5f);
    colorAffector->setEndColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    addAffector(colorAffector);
    scaleAffector->setStartScale(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    // Sizes of 24 to 40 end at 120 to 200.
    scaleAffector->setEndScale(Vector(5.0f, 5.0f, 0.0f, 1.0f));
    addAffector(scaleAffector);
}

} // namespace tarsune::client::scene::effect
