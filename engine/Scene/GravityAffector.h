#pragma once

#include "engine/Scene/ParticleAffector.h"

namespace orvek::scene {

// A pull that grows with age: every update moves each particle by the force
// times its age in seconds, whatever time has passed.
class GravityAffector : public ParticleAffector {
public:
    explicit GravityAffector(const orvek::core::Vector& force);

    void affect(std::vector<Particle>& particles, unsigned int elapsed) override;

    const orvek::core::Vector& getForce() const { return force; }
    void setForce(const orvek::core::Vector& value) { force = value; }

private:
    orvek::core::Vector force;
};

} // namespace orvek::scene
