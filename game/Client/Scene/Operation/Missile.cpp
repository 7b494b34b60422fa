/*
 * Lets a missile fall on the target and replaces it with an explosion on impact. The constructor
 * builds all parts, with the effects switched off; entering DEPLOY places them around one target
 * position, and updates move the model and the trail's emitter down the fall. Leaving DEPLOY hides
 * the model and swaps the trail for fireball, smoke and shockwave. The parts are placed one by one
 * while the view itself is not moved, so their positions are relative to the territory's node. The
 * reveal made on entry ends when DISAPPEAR is left.
 */
#include "game/Client/Scene/Operation/Missile.h"

#include "engine/Scene/AnimatedParticleSystem.h"
#include "engine/Scene/ColorAffector.h"
#include "engine/Scene/ScaleAffector.h"
#include "engine/Scene/SimpleModel.h"
#include "engine/Scene/SimpleParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/Effect/Smoke.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Operation.h"

namespace tarsune::client::scene::operation {

using orvek::core::Vector;

Missile::Missile(const tarsune::world::Operation& operation, WorldScene& scene)
    : Operation(operation, scene), targetPosition(0.0f, 0.0f, 0.0f, 1.0f), startPosition(0.0f, 0.0f, 0.0f, 1.0f) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
    orvek::scene::Scene& base = orvek::scene::Container::getScene();

    model = new orvek::scene::SimpleModel(base, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    addChild(model);
    model->setMesh("Operations/Missile0");
    model->addToRenderQueue(WorldScene::RenderQueueID::OPAQUE, "Operations/Missile0", 0);
    model->addToRenderQueue(WorldScene::RenderQueueID::SHADOW, "SimpleModelDepth", 0);
    // Nose down.
    model->facePoint(Vector(0.0f, 0.0f, -1.0f, 1.0f), Vector(1.0f, 0.0f, 0.0f, 1.0f));

    trail = new effect::Smoke(base);
    addChild(trail);
    trail->setEnabled(false);

    // The priorities run 1 shockwave, 2 smoke2, 3 fireball, 4 smoke1, which puts the fireball
    // between the two smoke clouds.
    explosion = addSystem<orvek::scene::AnimatedParticleSystem>("Effects/NuclearExplosion0", 3);
    explosion->setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    explosion->setFrameCount(8, 8);
    explosionEmitter = makeEmitter(180.0f, 90.0f, 0.1f, 1.0f);
    explosionEmitter->setParticleLifeTime(3000, 3000);
    explosionEmitter->setParticleDimension(Vector(400.0f, 400.0f, 0.0f, 1.0f), Vector(400.0f, 400.0f, 0.0f, 1.0f));
    explosionEmitter->setParticleVelocity(0.0f, 0.0f);
    explosionEmitter->setParticleRate(1, 1);
    explosionEmitter->setShots(1);
    explosion->addEmitter(explosionEmitter);
    explosion->setEnabled(false);

    // The two clouds face opposite ways along y; each covers half a circle, so together they
    // spread to all sides.
    smoke2 = makeSmoke(2, Vector(0.0f, 1.0f, 0.0f, 1.0f));
    smoke1 = makeSmoke(4, Vector(0.0f, -1.0f, 0.0f, 1.0f));

    shockwave = addSystem<orvek::scene::SimpleParticleSystem>("Effects/Shockwave", 1);
    shockwave->setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    shockwave->facePoint(Vector(0.0f, 0.0f, 1.0f, 1.0f), Vector(0.0f, 1.0f, 0.0f, 1.0f));
    shockwave->setBillboarded(false);
    // Azimuth and elevation are 0 in both corners and the velocity is 0, so the single ring stays
    // in place; its spread comes from the scale affector alone.
    shockwaveEmitter = new orvek::scene::SphereEmitter(base, Vector(0.0f, 0.0f, 0.1f, 1.0f), Vector(0.0f, 0.0f, 1.0f, 1.0f));
    shockwaveEmitter->setParticleLifeTime(1000, 1000);
    shockwaveEmitter->setParticleDimension(Vector(100.0f, 100.0f, 0.0f, 1.0f), Vector(100.0f, 100.0f, 0.0f, 1.0f));
    shockwaveEmitter->setParticleRate(1, 1);
    shockwaveEmitter->setParticleVelocity(0.0f, 0.0f);
    shockwaveEmitter->setShots(1);
    shockwave->addEmitter(shockwaveEmitter);
    auto* color = new orvek::scene::ColorAffector();
    color->setStartColor(Vector(1.0f, 1.0f, 1.0f, 1.0f));
    color->setEndColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    shockwave->addAffector(color);
    auto* scale = new orvek::scene::ScaleAffector();
    scale->setStartScale(Vector(0.25f, 0.25f, 0.0f, 1.0f));
    // The size of 100 is scaled from 0.25 to 5, so the ring widens from 25 to 500 while its alpha
    // falls to 0.
    scale->setEndScale(Vector(5.0f, 5.0f, 0.0f, 1.0f));
    shockwave->addAffector(scale);
    shockwave->setEnabled(false);
}

Missile::~Missile() = default;

// Builds one smoke cloud on the given side and returns it switched off; onStateExit starts it on
// impact.
orvek::scene::SimpleParticleSystem* Missile::makeSmoke(int priority, const Vector& side) {
    auto* smoke = addSystem<orvek::scene::SimpleParticleSystem>("Effects/Smoke", priority);
    smoke->setVariationCount(Vector(2.0f, 2.0f, 0.0f, 1.0f));
    auto* emitter = new orvek::scene::SphereEmitter(orvek::scene::Container::getScene(),
                                                    Vector(-90.0f, 0.0f, 50.0f, 1.0f), Vector(90.0f, 45.0f, 75.0f, 1.0f));
    emitter->facePoint(side);
    emitter->setParticleLifeTime(3000, 3000);
    emitter->setParticleDimension(Vector(100.0f, 100.0f, 0.0f, 1.0f), Vector(100.0f, 100.0f, 0.0f, 1.0f));
    emitter->setParticleRate(25, 50);
    emitter->setParticleVelocity(50.0f, 75.0f);
    emitter->setShots(1);
    smoke->addEmitter(emitter);
    auto* color = new orvek::scene::ColorAffector();
    color->setStartColor(Vector(1.0f, 1.0f, 1.0f, 1.0f));
    // The puff is dark grey at 0.4 of its life, 1200 of 3000, and then fades to transparent black.
    color->addIntermediateColor(Vector(0.25f, 0.25f, 0.25f, 1.0f), 0.4f);
    color->setEndColor(Vector(0.0f, 0.0f, 0.0f, 0.0f));
    smoke->addAffector(color);
    auto* scale = new orvek::scene::ScaleAffector();
    scale->setStartScale(Vector(0.001f, 0.001f, 0.0f, 1.0f));
    scale->setEndScale(Vector(3.0f, 3.0f, 0.0f, 1.0f));
    smoke->addAffector(scale);
    smoke->setEnabled(false);
    return smoke;
}

// The emitter's position is relative to the trail, which stays at the target: a model 750 above
// the target gives (0, 0, 750). Subtracting two points leaves w at 0, so it is put back to 1.
void Missile::placeTrailEmitter() {
    Vector at = model->getPosition() - trail->getPosition();
    at.setW(1.0f);
    trail->getEmitter()->setPosition(at);
}

void Missile::onStateEnter() {
    if (!hasState(tarsune::world::Operation::DEPLOY)) {
        return;
    }
    revealNeighbourhood();
    // Over water the missile strikes the surface.
    targetPosition = getGroundOffset(true);
    startPosition = targetPosition + Vector(0.0f, 0.0f, 1500.0f, 0.0f);
    model->setPosition(startPosition);
    trail->setPosition(targetPosition);
    trail->setEnabled(true);
    // Needs model and trail in place first, as it works from their difference.
    placeTrailEmitter();
    explosion->setPosition(targetPosition + Vector(0.0f, 0.0f, 40.0f, 0.0f));
    smoke1->setPosition(targetPosition);
    smoke2->setPosition(targetPosition);
    // Lifted by 10 so that the flat ring does not lie in the surface itself.
    shockwave->setPosition(targetPosition + Vector(0.0f, 0.0f, 10.0f, 0.0f));
    playStateSound("Deploy");
}

void Missile::onStateUpdate(unsigned int) {
    if (!hasState(tarsune::world::Operation::DEPLOY)) {
        return;
    }
    // At progress 0.5 the missile is 750 above the target. Without a state duration getProgress
    // gives 1, which puts it on the target at once.
    model->setPosition(startPosition + (targetPosition - startPosition) * getProgress());
    placeTrailEmitter();
}

void Missile::onStateExit() {
    if (hasState(tarsune::world::Operation::DEPLOY)) {
        // The impact: the single shots are spent after the first time.
        model->setVisible(false);
        trail->setEnabled(false);
        explosion->setEnabled(true);
        smoke2->setEnabled(true);
        smoke1->setEnabled(true);
        shockwave->setEnabled(true);
    } else if (hasState(tarsune::world::Operation::DISAPPEAR)) {
        clearReveals();
    }
}

} // namespace tarsune::client::scene::operation
