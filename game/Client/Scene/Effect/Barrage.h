#pragma once

#include <string>
#include <vector>

#include "engine/Core/Matrix.h"
#include "engine/Core/Vector.h"
#include "engine/Scene/Container.h"

namespace orvek::scene {
class ColorAffector;
class ScaleAffector;
class SimpleParticleSystem;
class SphereEmitter;
} // namespace orvek::scene

namespace tarsune::client::scene::effect {

// Projectiles launched at a fixed rhythm from a muzzle towards a target
// point while switched on. Each projectile is an emitter that flies from the
// muzzle to the scattered target in the flight time, along the straight line
// lifted by a half sine of arc x 64, and leaves a trail of particles. Paths
// are kept in the frame of the unit's territory node, so they do not swing
// with the unit once launched. Without that frame (the workshop preview)
// nothing is launched.
class Barrage : public orvek::scene::Container {
public:
    // One projectile in flight.
    struct Emitter {
        orvek::core::Vector direction;
        orvek::scene::SphereEmitter* emitter = nullptr;
        orvek::core::Vector start;
        float progress = 0.0f;
    };

    void update(unsigned int elapsed) override;
    // Switching off resets the countdown to the delay; projectiles in flight still land.
    void setActive(bool value);
    // Moves the barrage to the matrix's translation; the rotation is ignored.
    void setFromTransformation(const orvek::core::Matrix& matrix);
    void setTarget(const orvek::core::Vector& value) { target = value; }
    // The territory node's matrix (owned by the node, read at every launch), or null.
    void setTerritoryNodeTransformation(const orvek::core::Matrix* value);

    bool isActive() const { return active; }
    float getArc() const { return arc; }
    float getFlightTime() const { return flightTime; }
    float getDelay() const { return delay; }
    float getInterval() const { return interval; }
    float getCountdown() const { return countdown; }
    const orvek::core::Vector& getTarget() const { return target; }
    const std::vector<Emitter>& getEmitters() const { return emitters; }
    orvek::scene::SimpleParticleSystem& getSystem() const { return *system; }

protected:
    Barrage(orvek::scene::Scene& scene, float arc, float flightTime, float interval, float delay,
            const std::string& material, unsigned int shortestLifeTime, unsigned int longestLifeTime);
    orvek::scene::ScaleAffector& getScaleAffector() const { return *scaleAffector; }

private:
    void launch();

    bool active = false;
    orvek::scene::ColorAffector* colorAffector;
    float arc;
    std::vector<Emitter> emitters;
    float flightTime;
    float delay;
    float countdown;
    float interval;
    orvek::scene::ScaleAffector* scaleAffector;
    orvek::scene::SimpleParticleSystem* system;
    orvek::core::Vector target;
    bool framed = false;
    unsigned int shortestLifeTime;
    unsigned int longestLifeTime;
};

} // namespace tarsune::client::scene::effect
