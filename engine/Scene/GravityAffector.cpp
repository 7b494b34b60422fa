/*
 * Shifts each particle's position by an offset scaled with its age.
 */
#include "engine/Scene/GravityAffector.h"

namespace orvek::scene {

GravityAffector::GravityAffector(const orvek::core::Vector& force) : force(force) {}

void GravityAffector::affect(std::vector<Particle>& particles, unsigned int) {
    for (Particle& particle : particles) {
        orvek::core::Vector position = particle.getPosition();
        // At age 500 the factor is 0.5, so a force y of -10 moves it by -5.
        position += force * (static_cast<float>(particle.getAge()) * 0.001f);
        particle.setPosition(position);
    }
}

} // namespace orvek::scene
