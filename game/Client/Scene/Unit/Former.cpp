/*
 * Adds two effects to a unit member, dust for the WORK state and cluster explosions for the DIE
 * state. setUp() builds both and leaves them disabled; onStateEnter() and onStateExit() then
 * switch them in pairs, so whatever a state turns on is turned off when it is left. Entering WORK
 * also changes the member's placement, sound and animation.
 */
#include "game/Client/Scene/Unit/Former.h"

#include "engine/Scene/ColorAffector.h"
#include "engine/Scene/SimpleParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/Effect/ClusterExplosion.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/EntityState.h"
#include "game/World/Unit.h"

namespace tarsune::client::scene::unit {

using orvek::core::Vector;

Former::Former(const tarsune::world::Unit& unit, WorldScene& scene) : Unit(unit, scene) {
    setUp();
}

Former::Former(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : Unit(spec, scene) {
    setUp();
}

void Former::setUp() {
    dust = new orvek::scene::SimpleParticleSystem(getScene(), Vector(0.0f, 0.0f, 0.0f, 1.0f));
    addChild(dust);
    dust->setVariationCount(Vector(2.0f, 2.0f, 0.0f, 1.0f));
    dust->addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    dust->addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/Dust", 0);
    dustEmitter = new orvek::scene::SphereEmitter(getScene(), Vector(-180.0f, 0.0f, 0.1f, 1.0f),
                                                  Vector(180.0f, 10.0f, 1.0f, 1.0f));
    dustEmitter->setParticleLifeTime(1500, 2000);
    dustEmitter->setParticleDimension(Vector(32.0f, 32.0f, 0.0f, 1.0f), Vector(128.0f, 128.0f, 0.0f, 1.0f));
    dustEmitter->setParticleVelocity(50.0f, 100.0f);
    dustEmitter->setParticleRate(1, 10);
    dust->addEmitter(dustEmitter);
    dustColorAffector = new orvek::scene::ColorAffector();
    // The colour stays the same and the alpha alone changes, from 0 up to 1 at the 0.2 mark and
    // back to 0, so that particles fade in quickly and out slowly instead of popping.
    dustColorAffector->setStartColor(Vector(1.0f, 0.8f, 0.6f, 0.0f));
    dustColorAffector->addIntermediateColor(Vector(1.0f, 0.8f, 0.6f, 1.0f), 0.2f);
    dustColorAffector->setEndColor(Vector(1.0f, 0.8f, 0.6f, 0.0f));
    dust->addAffector(dustColorAffector);
    dust->setEnabled(false);
    clusterExplosion = new effect::ClusterExplosion(getScene());
    addChild(clusterExplosion);
    clusterExplosion->setEnabled(false);
}

Former::~Former() = default;

orvek::scene::ParticleSystem* Former::getDust() const {
    return dust;
}

void Former::onStateEnter() {
    Unit::onStateEnter();
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(true);
    } else if (getState() == tarsune::world::Unit::WORK) {
        // Without a world unit there is no facing to take, and the member keeps its
        // transformation.
        if (getUnit() != nullptr) {
            setTransformationForPosition(Vector(0.0f, 0.0f, 0.0f, 1.0f), getUnit()->getFacing());
        }
        if (const tarsune::world::EntityState* work = getEntityState("Work")) {
            playSound(work->getSound());
            // Earlier animations are dropped first, so that the work loop does not share the list
            // with them.
            getModel().clearAnimations();
            getModel().addAnimation(work->getAnimation(), orvek::scene::AnimatedModel::LOOP, 1.0);
        }
        // Outside the check above, so dust rises even where there is no "Work" entity state to
        // give a sound and an animation.
        dust->setEnabled(true);
    }
}

void Former::onStateExit() {
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(false);
    } else if (getState() == tarsune::world::Unit::WORK) {
        dust->setEnabled(false);
        // Takes back the LOOP mode set on entry, so that the work animation does not go on
        // repeating after the work.
        getModel().setPlayback(orvek::scene::AnimatedModel::ONCE);
    }
}

} // namespace tarsune::client::scene::unit
