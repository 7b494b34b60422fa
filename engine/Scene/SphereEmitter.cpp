/*
 * Gives each new particle a random start on a spherical shell and a launch direction with a random
 * speed. Both are worked out in the emitter's local space first and then carried over by the same
 * placement matrix, so that they agree on the space the particle lives in.
 */
#include "engine/Scene/SphereEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Math.h"
#include "engine/Core/Matrix.h"
#include "engine/Scene/ParticleSystem.h"

namespace orvek::scene {

SphereEmitter::SphereEmitter(Scene& scene, const orvek::core::Vector& minimum, const orvek::core::Vector& maximum)
    : ParticleEmitter(scene), excentricFlow(true) {
    setEmissionVolume(minimum, maximum);
}

void SphereEmitter::setEmissionVolume(const orvek::core::Vector& low, const orvek::core::Vector& high) {
    // Sorting each component apart lets callers pass the corners in either order and gives draw
    // its lower limit first.
    minimum = orvek::core::Vector(std::min(low.getX(), high.getX()), std::min(low.getY(), high.getY()),
                                  std::min(low.getZ(), high.getZ()), 1.0f);
    maximum = orvek::core::Vector(std::max(low.getX(), high.getX()), std::max(low.getY(), high.getY()),
                                  std::max(low.getZ(), high.getZ()), 1.0f);
}

void SphereEmitter::transformParticle(Particle& particle) {
    const float radius = draw(minimum.getZ(), maximum.getZ());
    // The polar angle is measured from +z, so elevation is subtracted from 90 and the limits swap:
    // elevations 0 to 30 become polar angles 60 to 90.
    const float polar = orvek::core::Math::toRadians(draw(90.0f - maximum.getY(), 90.0f - minimum.getY()));
    const float azimuth = orvek::core::Math::toRadians(draw(minimum.getX(), maximum.getX()));
    const orvek::core::Vector local(radius * std::sin(polar) * std::cos(azimuth),
                                    radius * std::sin(polar) * std::sin(azimuth), radius * std::cos(polar), 1.0f);
    // Particles live in the system's space when it has a particle origin,
    // otherwise in the world's.
    const ParticleSystem* owner = getSystem();
    const orvek::core::Matrix& placement =
        owner != nullptr && owner->getParticleOrigin() != nullptr ? getRelativeTransformation() : getTransformation();
    particle.setPosition(placement * local);

    const float speed = draw(getLowestVelocity(), getHighestVelocity());
    orvek::core::Vector launch = excentricFlow ? orvek::core::Vector(local).normalize() : getFlowDirection();
    launch.setW(1.0f);
    // Only the rotation applies to a direction; the emitter's position must not bend it.
    orvek::core::Vector direction = placement.getRotation() * launch;
    direction *= speed;
    direction.setW(1.0f);
    particle.setDirection(direction);
}

} // namespace orvek::scene
