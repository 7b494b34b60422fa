/*
 * Combines a ground decal with a particle system that gives off drifting steam. The constructor
 * builds the whole chain: the emitter sets where particles start, how they move and how long they
 * live, and the two affectors then fade and enlarge them over that life. Nothing is recomputed
 * later, as refresh is not overridden.
 */
#include "game/Client/Scene/Feature/HotSprings.h"

#include "engine/Scene/ColorAffector.h"
#include "engine/Scene/ScaleAffector.h"
#include "engine/Scene/SimpleParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/Feature/GroundDecal.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using orvek::core::Vector;

HotSprings::HotSprings(WorldScene& scene, const tarsune::world::Territory& territory,
                       const tarsune::world::Feature& feature)
    : Feature(scene, territory, &feature),
      groundDecal(new GroundDecal(scene, territory, "Terrain/HotSprings", 1)),
      system(nullptr),
      emitter(nullptr),
      colorAffector(nullptr),
      scaleAffector(nullptr) {
    addChild(groundDecal);
    system = new orvek::scene::SimpleParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    addChild(system);
    system->facePoint(Vector(0.0f, 0.0f, 1.0f, 1.0f), Vector(-1.0f, 0.0f, 0.0f, 1.0f));
    // Subtracting the territory's position turns the world position on the terrain into a local
    // one, moved by 16 and 32 units from the centre. The arithmetic need not leave w at 1, so it
    // is set again to make this a point.
    Vector at = scene.getTopography().getPositionByPosition2D(territory.getPosition()) - territory.getPosition() +
                Vector(16.0f, 32.0f, 0.0f, 0.0f);
    at.setW(1.0f);
    system->setPosition(at);
    system->setBillboarded(false);
    system->setVariationCount(Vector(2.0f, 2.0f, 0.0f, 1.0f));
    system->addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    system->addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/Dust", 0);

    emitter = new orvek::scene::SphereEmitter(scene, Vector(-180.0f, -90.0f, 0.1f, 1.0f),
                                              Vector(180.0f, 90.0f, 1.0f, 1.0f));
    system->addEmitter(emitter);
    emitter->facePoint(Vector(0.0f, 0.0f, -1.0f, 1.0f), Vector(1.0f, 0.0f, 0.0f, 1.0f));
    // Replaces the sphere given to the constructor: with the second angle fixed at 0 the volume is
    // a flat disc, its radius reaching 128, half the width of a 256-unit tile.
    emitter->setEmissionVolume(Vector(-180.0f, 0.0f, 0.1f, 1.0f), Vector(180.0f, 0.0f, 128.0f, 1.0f));
    emitter->setExcentricFlow(false);
    Vector flow(-1.0f, 1.0f, 1.0f, 1.0f);
    // Scaled to unit length so that the direction does not change the speed set below. The steam
    // leans toward negative x and positive y as it rises.
    flow = flow / flow.getLength();
    flow.setW(1.0f);
    emitter->setFlowDirection(flow);
    emitter->setParticleLifeTime(2500, 3000);
    emitter->setParticleDimension(Vector(32.0f, 32.0f, 0.0f, 1.0f), Vector(128.0f, 128.0f, 0.0f, 1.0f));
    emitter->setParticleVelocity(8.0f, 12.0f);
    emitter->setParticleRate(1, 20);

    colorAffector = new orvek::scene::ColorAffector();
    // The alpha runs from 0 to 1 at a fifth of the life and back to 0, so particles neither pop up
    // nor vanish abruptly. A life of 2500 peaks at 500.
    colorAffector->setStartColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    colorAffector->addIntermediateColor(Vector(1.0f, 1.0f, 1.0f, 1.0f), 0.2f);
    colorAffector->setEndColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    colorAffector->compileColors();
    system->addAffector(colorAffector);
    scaleAffector = new orvek::scene::ScaleAffector();
    // Doubling over the life takes quads from 32 to 128 wide at the start to 64 to 256 at the end.
    scaleAffector->setStartScale(Vector(1.0f, 1.0f, 1.0f, 1.0f));
    scaleAffector->setEndScale(Vector(2.0f, 2.0f, 2.0f, 1.0f));
    scaleAffector->compileScales();
    system->addAffector(scaleAffector);
}

} // namespace tarsune::client::scene::feature
