/*
 * Places one animated particle system on the territory and lets it flicker with no further help
 * from this class. The constructor sets up the system, then its ground emitter, then a colour
 * affector that fades the sparks in and out. The update and render queues drive everything
 * afterwards.
 */
#include "game/Client/Scene/Feature/Blackout.h"

#include "engine/Scene/AnimatedParticleSystem.h"
#include "engine/Scene/ColorAffector.h"
#include "game/Client/Scene/Effect/GroundEmitter.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using orvek::core::Vector;

Blackout::Blackout(WorldScene& scene, const tarsune::world::Territory& territory,
                   const tarsune::world::Feature& feature)
    : Feature(scene, territory, &feature),
      system(new orvek::scene::AnimatedParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f))) {
    addChild(system);
    system->addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    system->addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/Sparks", 0);
    system->setFrameCount(4, 4);
    system->setVariationCount(Vector(2.0f, 2.0f, 0.0f, 1.0f));

    auto* emitter = new effect::GroundEmitter(scene, Vector(0.0f, 0.0f, 25.0f, 1.0f));
    // Children are placed relative to the territory, so its position is taken off the ground
    // point. The subtraction does not keep the w of a point, hence the reset to 1.
    Vector at = scene.getTopography().getPositionByPosition2D(territory.getPosition()) - territory.getPosition();
    at.setW(1.0f);
    emitter->setPosition(at);
    emitter->setParticleLifeTime(1000, 1500);
    emitter->setParticleDimension(Vector(16.0f, 16.0f, 0.0f, 1.0f), Vector(64.0f, 64.0f, 0.0f, 1.0f));
    emitter->setParticleDimensionSquared(true);
    emitter->setParticleVelocity(0.0f, 0.0f);
    emitter->setParticleRate(2, 100);
    system->addEmitter(emitter);

    auto* color = new orvek::scene::ColorAffector();
    color->setStartColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    // Two equal keys hold full opacity between them: a spark that lives 1000 fades in until 250,
    // stays opaque until 750 and then fades out.
    color->addIntermediateColor(Vector(1.0f, 1.0f, 1.0f, 1.0f), 0.25f);
    color->addIntermediateColor(Vector(1.0f, 1.0f, 1.0f, 1.0f), 0.75f);
    color->setEndColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    color->compileColors();
    system->addAffector(color);
}

} // namespace tarsune::client::scene::feature
