#include "game/Client/Scene/Effect/GroundEmitter.h"

#include "engine/Core/Rand.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/Particle.h"
#include "engine/Scene/ParticleSystem.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

GroundEmitter::GroundEmitter(WorldScene& scene, const Vector& offset)
    : orvek::scene::ParticleEmitter(scene), offset(offset), topography(scene.getTopography()) {}

void GroundEmitter::transformParticle(orvek::scene::Particle& particle) {
    if (!orvek::core::rng) {
        orvek::core::rng.reset(new orvek::core::Rand(0));
    }
    const float y = orvek::core::rng->_get(-100.0f, 100.0f);
    const float x = orvek::core::rng->_get(-100.0f, 100.0f);
    const Vector origin = getParent() != nullptr ? getParent()->getAbsolutePosition() : Vector(0.0f, 0.0f, 0.0f, 1.0f);
    Vector point(origin.getX() + x, origin.getY() + y, 0.0f, 1.0f);
    point.setZ(topography.getHeightByPosition2D(point));
    point = point + offset;
    const Vector system = getSystem() != nullptr ? getSystem()->getAbsolutePosition() : Vector(0.0f, 0.0f, 0.0f, 1.0f);
    Vector relative = point - system;
    relative.setW(1.0f);
    particle.setPosition(relative);
    particle.setDirection(Vector(0.0f, 0.0f, 0.0f, 1.0f));
}

} // namespace tarsune::client::scene::effect
