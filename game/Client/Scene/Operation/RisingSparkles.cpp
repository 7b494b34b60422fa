/*
 * Builds a complete particle effect once, in the constructor, and leaves it switched off. The
 * state hooks then only place it and switch it on when DEPLOY is entered, and off when DEPLOY is
 * left.
 */
#include "game/Client/Scene/Operation/RisingSparkles.h"

#include "engine/Scene/ColorAffector.h"
#include "engine/Scene/SimpleParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Operation.h"

namespace tarsune::client::scene::operation {

using orvek::core::Vector;

RisingSparkles::RisingSparkles(const tarsune::world::Operation& operation, WorldScene& scene,
                               const std::string& material, const Vector& color)
    : Operation(operation, scene), colorAffector(new orvek::scene::ColorAffector()) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
    system = addSystem<orvek::scene::SimpleParticleSystem>(material);
    system->setVariationCount(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    system->facePoint(Vector(0.0f, 1.0f, 0.0f, 1.0f));
    emitter = makeEmitter(180.0f, 90.0f, 1.0f, 128.0f);
    emitter->setParticleLifeTime(1000, 1000);
    emitter->setParticleDimension(Vector(16.0f, 16.0f, 0.0f, 1.0f), Vector(32.0f, 32.0f, 0.0f, 1.0f));
    emitter->setParticleVelocity(20.0f, 25.0f);
    emitter->setParticleRate(5, 10);
    emitter->setShots(-1);
    emitter->setExcentricFlow(false);
    emitter->setFlowDirection(Vector(0.0f, 0.0f, 1.0f, 1.0f));
    system->addEmitter(emitter);
    // The two copies differ only in alpha, so a sparkle fades without changing its hue: alpha
    // climbs from 0 to 1 by 0.1, holds until 0.5 and falls back to 0 at the end.
    Vector clear = color;
    clear.setW(0.0f);
    Vector full = color;
    full.setW(1.0f);
    colorAffector->setStartColor(clear);
    colorAffector->addIntermediateColor(full, 0.1f);
    colorAffector->addIntermediateColor(full, 0.5f);
    colorAffector->setEndColor(clear);
    system->addAffector(colorAffector);
    // Without this the effect would start enabled, before the operation deploys.
    system->setEnabled(false);
}

RisingSparkles::~RisingSparkles() = default;

void RisingSparkles::onStateEnter() {
    if (!hasState(tarsune::world::Operation::DEPLOY)) {
        return;
    }
    // The position is set before the sound because playStateSound moves the sound source to the
    // view.
    setPosition(getGroundOffset(true));
    playStateSound("Deploy");
    system->setEnabled(true);
}

void RisingSparkles::onStateExit() {
    // Relies on the state machine still reporting the state being left while this hook runs.
    if (hasState(tarsune::world::Operation::DEPLOY)) {
        system->setEnabled(false);
    }
}

} // namespace tarsune::client::scene::operation
