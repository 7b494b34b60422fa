/*
 * Builds a smoke effect once, in the constructor, and keeps no per-frame code of its own. A
 * particle system becomes a child of the feature, emitters are spread over the ground around the
 * territory's position, and two affectors then change colour and size over a particle's life. The
 * random generator is used as it stands, without a seed, so the places differ from one
 * construction to the next.
 */
#include "game/Client/Scene/Feature/Pollution.h"

#include "engine/Core/Rand.h"
#include "engine/Scene/ColorAffector.h"
#include "engine/Scene/ScaleAffector.h"
#include "engine/Scene/SimpleParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using orvek::core::Vector;

Pollution::Pollution(WorldScene& scene, const tarsune::world::Territory& territory,
                     const tarsune::world::Feature& feature)
    : Feature(scene, territory, &feature),
      system(new orvek::scene::SimpleParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f))) {
    addChild(system);
    system->addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    system->addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/Smoke", 0);
    system->setVariationCount(Vector(2.0f, 2.0f, 0.0f, 1.0f));

    orvek::core::Rand& random = orvek::core::getThreadRand();
    const unsigned int count = random._get(6u, 8u);
    // The drift is a diagonal made unit length; w is set afterwards so that the division cannot
    // leave another value there.
    Vector flow(-1.0f, 1.0f, 1.0f, 1.0f);
    flow = flow / flow.getLength();
    flow.setW(1.0f);
    for (unsigned int i = 0; i < count; ++i) {
        auto* emitter =
            new orvek::scene::SphereEmitter(scene, Vector(0.0f, 0.0f, 0.1f, 1.0f), Vector(0.0f, 0.0f, 0.2f, 1.0f));
        const float dy = random._get(-111.0f, 111.0f);
        const float dx = random._get(-128.0f, 128.0f);
        // The ground is looked up in world coordinates, then the territory's position is taken off
        // again, because emitters are placed relative to it.
        Vector at = scene.getTopography().getPositionByPosition2D(territory.getPosition() +
                                                                  Vector(dx, dy, 0.0f, 0.0f)) -
                    territory.getPosition();
        at.setW(1.0f);
        emitter->setPosition(at);
        emitter->setExcentricFlow(false);
        emitter->setFlowDirection(flow);
        emitter->setParticleLifeTime(10000, 12500);
        // One draw serves both sizes, which keeps particles square: 4 gives 4 to 6, and 8 gives 8
        // to 12.
        const float s = random._get(4.0f, 8.0f);
        emitter->setParticleDimension(Vector(s, s, 0.0f, 1.0f), Vector(1.5f * s, 1.5f * s, 0.0f, 1.0f));
        emitter->setParticleVelocity(4.0f, 6.0f);
        emitter->setParticleRate(1, 1000);
        system->addEmitter(emitter);
    }

    auto* color = new orvek::scene::ColorAffector();
    color->setStartColor(Vector(0.5f, 1.0f, 0.75f, 0.0f));
    // Only alpha changes, from 0 to 1 at the 0.2 mark and back to 0, so smoke neither pops in nor
    // vanishes abruptly.
    color->addIntermediateColor(Vector(0.5f, 1.0f, 0.75f, 1.0f), 0.2f);
    color->setEndColor(Vector(0.5f, 1.0f, 0.75f, 0.0f));
    color->compileColors();
    system->addAffector(color);
    auto* scale = new orvek::scene::ScaleAffector();
    scale->setStartScale(Vector(0.5f, 0.5f, 0.0f, 1.0f));
    scale->setEndScale(Vector(10.0f, 10.0f, 0.0f, 1.0f));
    scale->compileScales();
    system->addAffector(scale);
}

} // namespace tarsune::client::scene::feature
