/*
 * Flies trail emitters along arcs and launches new ones on a countdown. Each update moves the
 * projectiles in flight, then launches if one is due, and last updates the particle system, so
 * trails are emitted from the new positions. The system and both affectors are shared by all
 * projectiles; derived classes supply the material, the lifetimes and the scale keys.
 */
#include "game/Client/Scene/Effect/Barrage.h"

#include <cmath>

#include "engine/Core/Math.h"
#include "engine/Scene/ColorAffector.h"
#include "engine/Scene/ScaleAffector.h"
#include "engine/Scene/SimpleParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "engine/Core/Rand.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

Barrage::Barrage(orvek::scene::Scene& scene, float arc, float flightTime, float interval, float delay,
                 const std::string& material, unsigned int shortestLifeTime, unsigned int longestLifeTime)
    : orvek::scene::Container(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      colorAffector(new orvek::scene::ColorAffector()),
      arc(arc),
      flightTime(flightTime),
      delay(delay),
      countdown(delay),
      interval(interval),
      scaleAffector(new orvek::scene::ScaleAffector()),
      system(new orvek::scene::SimpleParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f))),
      target(0.0f, 0.0f, 0.0f, 1.0f),
      shortestLifeTime(shortestLifeTime),
      longestLifeTime(longestLifeTime) {
    addToUpdateQueue(WorldScene::UpdateQueueID::WEAPON_EFFECTS, 0);
    addChild(system);
    // The barrage updates its system itself.
    system->addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, material, 0);
    system->setVariationCount(Vector(2.0f, 2.0f, 0.0f, 1.0f));
    colorAffector->setStartColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    colorAffector->addIntermediateColor(Vector(1.0f, 1.0f, 1.0f, 1.0f), 0.2f);
    colorAffector->setEndColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    system->addAffector(colorAffector);
    system->addAffector(scaleAffector);
}

// Switching on leaves the countdown alone, so repeated calls with true do not disturb the rhythm.
void Barrage::setActive(bool value) {
    active = value;
    if (!value) {
        countdown = delay;
    }
}

void Barrage::setFromTransformation(const orvek::core::Matrix& matrix) {
    Vector position = matrix.getTranslation();
    position.setW(1.0f);
    setPosition(position);
}

// Null stops further launches, while the countdown keeps running.
void Barrage::setTerritoryNodeTransformation(const orvek::core::Matrix* value) {
    system->setParticleOrigin(value);
    framed = value != nullptr;
}

void Barrage::update(unsigned int elapsed) {
    // Progress runs from 0 at the muzzle to 1 at the target. Without a flight time the step of 2
    // overshoots 1 at once, so the projectile lands on the first update after its launch, and
    // nothing is divided by zero.
    const float step = flightTime > 0.0f ? float(elapsed) / flightTime : 2.0f;
    for (auto it = emitters.begin(); it != emitters.end();) {
        it->progress += step;
        if (it->progress > 1.0f) {
            // Landed: its particles live out their lifetime.
            system->removeEmitter(it->emitter);
            // Deleted only after the system has let go of it, or the system would be left with a
            // dangling pointer.
            delete it->emitter;
            it = emitters.erase(it);
            continue;
        }
        // The sine is zero at both ends and 1 halfway, so an arc of 2 lifts the path by 128 at
        // progress 0.5 and leaves start and target untouched.
        Vector at = it->start + it->direction * it->progress +
                    Vector(0.0f, 0.0f, std::sin(it->progress * orvek::core::Math::PI) * arc * 64.0f, 0.0f);
        at.setW(1.0f);
        it->emitter->setPosition(at);
        ++it;
    }
    if (active) {
        countdown -= float(elapsed);
        if (countdown <= 0.0f) {
            // Adding the interval instead of assigning it carries the overshoot along: with an
            // interval of 100, a countdown of 10 and 25 elapsed, it goes to -15 and then 85. At
            // most one projectile leaves per update.
            countdown += interval;
            launch();
        }
    }
    system->update(elapsed);
}

void Barrage::launch() {
    const orvek::core::Matrix* origin = system->getParticleOrigin();
    // The system's origin alone is not enough: framed is true only when a territory node's matrix
    // was handed in.
    if (!framed || origin == nullptr) {
        return;
    }
    // Only the node's translation is taken off, not its rotation. The target is used in the same
    // frame, so a muzzle at x 500 with the node at x 400 starts at x 100.
    Vector start = getAbsolutePosition() - origin->getTranslation();
    start.setW(1.0f);
    orvek::core::Rand& random = orvek::core::getThreadRand();
    const Vector scatter(float(random._get(-64, 64)), float(random._get(-64, 64)), 0.0f, 1.0f);
    Vector direction = (target + scatter) - start;
    direction.setW(1.0f);
    auto* emitter = new orvek::scene::SphereEmitter(getScene(), Vector(-180.0f, -90.0f, 0.1f, 1.0f),
                                                    Vector(180.0f, 90.0f, 1.0f, 1.0f));
    emitter->setPosition(start);
    emitter->setParticleLifeTime(shortestLifeTime, longestLifeTime);
    emitter->setParticleDimension(Vector(12.0f, 12.0f, 0.0f, 1.0f), Vector(20.0f, 20.0f, 0.0f, 1.0f));
    emitter->setParticleVelocity(0.0f, 0.0f);
    // One particle every 2 ms for each projectile, so a life of 1200 ms means up to about 600
    // particles in a single trail.
    emitter->setParticleRate(1, 2);
    emitters.push_back(Emitter{direction, emitter, start, 0.0f});
    system->addEmitter(emitter);
}

} // namespace tarsune::client::scene::effect
