/*
 * Places each new particle at a random point of the terrain around its particle system. The height
 * lookup needs world coordinates, so the point is built in the world first and moved into the
 * system's space last.
 */
#include "game/Client/Scene/Effect/GroundEmitter.h"

#include "engine/Scene/Particle.h"
#include "engine/Scene/ParticleSystem.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

GroundEmitter::GroundEmitter(WorldScene& scene, const Vector& offset)
    : orvek::scene::ParticleEmitter(scene), worldScene(scene), offset(offset) {}

// Without a system the emitter's own position is the centre.
void GroundEmitter::transformParticle(orvek::scene::Particle& particle) {
    const orvek::scene::ParticleSystem* system = getSystem();
    const Vector origin = system != nullptr ? system->getAbsolutePosition() : getAbsolutePosition();
    // Separate statements fix the order of the random draws, y before x.
    const float dy = draw(-REACH, REACH);
    const float dx = draw(-REACH, REACH);
    Vector at(origin.getX() + dx, origin.getY() + dy, 0.0f, 1.0f);
    // The height is read at the drawn point, before the x and y offset is added. Ground at 30 with
    // an offset of 50 gives z 80.
    at.setZ(worldScene.getTopography().getHeightByPosition2D(at) + offset.getZ());
    at = at + Vector(offset.getX(), offset.getY(), 0.0f, 0.0f);
    // Particles of a system with a particle origin live in its space.
    if (system != nullptr && system->getParticleOrigin() != nullptr) {
        // For a system at z 20 that 80 becomes 60.
        at = at - origin;
        at.setW(1.0f);
    }
    particle.setPosition(at);
    particle.setDirection(Vector(0.0f, 0.0f, 0.0f, 1.0f));
}

} // namespace tarsune::client::scene::effect
