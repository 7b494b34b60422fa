/*
 * Configures a continuous particle jet that follows a weapon. Placement moves only the point and
 * direction of emission, and the on/off switch acts on the system as a whole. Colour and scale
 * affectors shape each flame over its own life.
 */
#include "game/Client/Scene/Effect/Fire.h"

#include "engine/Scene/ColorAffector.h"
#include "engine/Scene/ScaleAffector.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/Effect/Placement.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

Fire::Fire(orvek::scene::Scene& scene)
    : orvek::scene::SimpleParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      colorAffector(new orvek::scene::ColorAffector()),
      emitter(new orvek::scene::SphereEmitter(scene, Vector(-180.0f, -90.0f, 0.1f, 1.0f),
                                              Vector(180.0f, 90.0f, 1.0f, 1.0f))),
      scaleAffector(new orvek::scene::ScaleAffector()) {
    addToUpdateQueue(WorldScene::UpdateQueueID::WEAPON_EFFECTS, 0);
    addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/Fire", 0);
    // Flames leave the weapon behind: they live in scene coordinates.
    setParticleOrigin(nullptr);
    setVariationCount(Vector(2.0f, 2.0f, 0.0f, 1.0f));
    addEmitter(emitter);
    emitter->setParticleLifeTime(750, 1000);
    emitter->setParticleVelocity(300.0f, 320.0f);
    // The 5 degrees to either side in both angles are what narrows the jet to a cone; the full
    // sphere given to the constructor is only the tiny region around the muzzle.
    emitter->setEmissionVolume(Vector(-5.0f, -5.0f, 0.1f, 1.0f), Vector(5.0f, 5.0f, 1.0f, 1.0f));
    // Two particles every 20 ms are 100 a second, so with lives of 750 to 1000 ms about 75 to 100
    // flames burn at once.
    emitter->setParticleRate(2, 20);
    emitter->setParticleDimension(Vector(48.0f, 0.0f, 0.0f, 1.0f), Vector(48.0f, 0.0f, 0.0f, 1.0f));
    colorAffector->setStartColor(Vector(1.0f, 0.66f, 0.0f, 0.4f));
    // Opacity is full from a quarter to three quarters of the life while green drops from 0.66 to
    // 0.33, which turns orange to red.
    colorAffector->addIntermediateColor(Vector(1.0f, 0.66f, 0.0f, 1.0f), 0.25f);
    colorAffector->addIntermediateColor(Vector(1.0f, 0.33f, 0.0f, 1.0f), 0.75f);
    colorAffector->setEndColor(Vector(0.0f, 0.0f, 0.0f, 0.0f));
    addAffector(colorAffector);
    // Flames grow from almost a point to full size by the end of their life.
    scaleAffector->setStartScale(Vector(0.001f, 0.001f, 0.0f, 1.0f));
    scaleAffector->setEndScale(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    addAffector(scaleAffector);
}

void Fire::setActive(bool value) {
    setEnabled(value);
}

// With no particle origin set, this affects only flames emitted from now on.
void Fire::setFromTransformation(const orvek::core::Matrix& matrix) {
    place(*this, matrix);
}

} // namespace tarsune::client::scene::effect
