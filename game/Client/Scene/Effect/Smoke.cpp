/*
 * Configures a particle system in which one emitter lays puffs that have no speed of their own,
 * while a colour and a scale affector change them over their life. The constructor does all the
 * setup; from then on the owner steers the effect through the emitter alone.
 */
#include "game/Client/Scene/Effect/Smoke.h"

#include "engine/Scene/ColorAffector.h"
#include "engine/Scene/ScaleAffector.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

Smoke::Smoke(orvek::scene::Scene& scene)
    : orvek::scene::SimpleParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      colorAffector(new orvek::scene::ColorAffector()),
      emitter(new orvek::scene::SphereEmitter(scene, Vector(-45.0f, -45.0f, 0.1f, 1.0f),
                                              Vector(45.0f, 45.0f, 0.2f, 1.0f))),
      scaleAffector(new orvek::scene::ScaleAffector()) {
    addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/Smoke", 0);
    setVariationCount(Vector(2.0f, 2.0f, 0.0f, 1.0f));
    emitter->setParticleLifeTime(1000, 1500);
    emitter->setParticleDimension(Vector(8.0f, 8.0f, 0.0f, 1.0f), Vector(32.0f, 32.0f, 0.0f, 1.0f));
    // Without velocity a puff stays where it was born, so a moving emitter leaves a trail behind
    // it.
    emitter->setParticleVelocity(0.0f, 0.0f);
    emitter->setParticleRate(1, 2);
    emitter->setShots(-1);
    addEmitter(emitter);
    colorAffector->setStartColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    colorAffector->addIntermediateColor(Vector(1.0f, 1.0f, 1.0f, 1.0f), 0.2f);
    colorAffector->setEndColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    addAffector(colorAffector);
    // The scale applies to the size drawn at birth: a puff of 8 grows from 4 to 16, one of 32 from
    // 16 to 64.
    scaleAffector->setStartScale(Vector(0.5f, 0.5f, 0.0f, 1.0f));
    scaleAffector->setEndScale(Vector(2.0f, 2.0f, 0.0f, 1.0f));
    addAffector(scaleAffector);
}

} // namespace tarsune::client::scene::effect
