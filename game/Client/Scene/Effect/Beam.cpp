/*
 * Fires a single long sprite from a container that is moved and turned with the muzzle. The
 * container only carries the placement; the child system is queued for update and rendering
 * itself. The emitter holds one shot at a time, so firing again depends on setActive loading a new
 * one.
 */
#include "game/Client/Scene/Effect/Beam.h"

#include "engine/Core/Alignment.h"
#include "engine/Scene/AnimatedParticleSystem.h"
#include "engine/Scene/ColorAffector.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/Effect/Placement.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

Beam::Beam(orvek::scene::Scene& scene)
    : orvek::scene::Container(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      colorAffector(new orvek::scene::ColorAffector()),
      emitter(new orvek::scene::SphereEmitter(scene, Vector(-180.0f, -90.0f, 0.1f, 1.0f),
                                              Vector(180.0f, 90.0f, 1.0f, 1.0f))),
      system(new orvek::scene::AnimatedParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f))) {
    addChild(system);
    system->addToUpdateQueue(WorldScene::UpdateQueueID::WEAPON_EFFECTS, 0);
    system->addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/LaserBeam", 0);
    system->setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    system->setFrameCount(1, 18);
    // Anchored at the middle of its left edge, the beam reaches forward.
    system->setAlignment(orvek::core::Alignment::CENTER_LEFT);
    // A billboard would turn to the camera and lose its aim. Facing +Z with +Y up, the quad keeps
    // its length along the container's x axis, and the container's rotation points it.
    system->setBillboarded(false);
    system->facePoint(Vector(0.0f, 0.0f, 1.0f, 1.0f), Vector(0.0f, 1.0f, 0.0f, 1.0f));
    system->addEmitter(emitter);
    emitter->setParticleLifeTime(2000, 2000);
    // Width and height differ, 768 by 32, so the sprite must not be forced square.
    emitter->setParticleDimensionSquared(false);
    emitter->setParticleDimension(Vector(768.0f, 32.0f, 0.0f, 1.0f), Vector(768.0f, 32.0f, 0.0f, 1.0f));
    emitter->setParticleVelocity(0.0f, 0.0f);
    // Equal limits for life and size make every beam the same; one particle in one shot is the
    // whole beam.
    emitter->setParticleRate(1, 1);
    emitter->setShots(1);
    colorAffector->setStartColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    // Over the 2000 ms life this is fully visible from 400 ms to 1500 ms.
    colorAffector->addIntermediateColor(Vector(1.0f, 1.0f, 1.0f, 1.0f), 0.2f);
    colorAffector->addIntermediateColor(Vector(1.0f, 1.0f, 1.0f, 1.0f), 0.75f);
    colorAffector->setEndColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    system->addAffector(colorAffector);
}

// The shot is loaded on every call, off included, so the emitter is ready for the next activation.
// A call with true while already on loads another shot too.
void Beam::setActive(bool value) {
    system->setEnabled(value);
    emitter->setShots(1);
}

void Beam::setFromTransformation(const orvek::core::Matrix& matrix) {
    place(*this, matrix);
}

} // namespace tarsune::client::scene::effect
