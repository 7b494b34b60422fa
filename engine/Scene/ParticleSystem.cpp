/*
 * Runs emitters, particles and affectors through one fixed sequence per update and works out the
 * quad corners that the vertices are built from. The particle list is the shared state: emitters
 * append to it, update ages, moves and removes its entries, and affectors edit them in place.
 * Emitters and affectors are held as raw pointers that the destructor deletes, so the add methods
 * refuse duplicates and the remove methods give ownership back.
 */
#include "engine/Scene/ParticleSystem.h"

#include <algorithm>

#include "engine/Scene/Camera.h"
#include "engine/Scene/ParticleAffector.h"
#include "engine/Scene/ParticleEmitter.h"
#include "engine/Scene/Scene.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Video.h"

namespace orvek::scene {

ParticleSystem::ParticleSystem(Scene& scene, const orvek::core::Vector& position)
    : Container(scene, position),
      alignment(orvek::core::Alignment::CENTER),
      billboarded(true),
      alignmentFactors(0.5f, 0.5f, 0.5f, 0.5f),
      enabled(true),
      particleOrigin(&getTransformation()),
      variationCount(1.0f, 1.0f, 0.0f, 1.0f),
      variationDimension(1.0f, 1.0f, 0.0f, 1.0f) {
    setAlignment(orvek::core::Alignment::CENTER);
    setVariationCount(orvek::core::Vector(1.0f, 1.0f, 0.0f, 1.0f));
}

ParticleSystem::~ParticleSystem() {
    // Each emitter leaves the child list as it goes.
    const std::vector<ParticleEmitter*> owned = emitters;
    // Deleting an emitter can lead to forgetWatched, which erases from this list; looping over the
    // copy keeps the iteration valid.
    emitters.clear();
    for (ParticleEmitter* emitter : owned) {
        delete emitter;
    }
    for (ParticleAffector* affector : affectors) {
        delete affector;
    }
    affectors.clear();
}

void ParticleSystem::update(unsigned int elapsed) {
    // New particles join before the ageing loop, so they are aged and moved by the full elapsed
    // time in the same update, and one with a shorter life time can vanish before any affector
    // sees it.
    for (ParticleEmitter* emitter : emitters) {
        emitter->emit(particles, elapsed);
    }
    // Velocities are per second: 16 ms at a speed of 100 moves a particle by 1.6 units.
    const float seconds = static_cast<float>(elapsed) * 0.001f;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        Particle& particle = particles[i];
        particle.setAge(particle.getAge() + elapsed);
        // A particle whose age equals its life time survives this update. Removal does not keep
        // the order of the list.
        if (particle.getAge() > particle.getLifeTime()) {
            // The last particle takes the place; it is aged from the next update on.
            particle = particles.back();
            particles.pop_back();
            continue;
        }
        orvek::core::Vector position = particle.getPosition();
        position += particle.getDirection() * seconds;
        particle.setPosition(position);
    }
    for (ParticleAffector* affector : affectors) {
        affector->affect(particles, elapsed);
    }
    buildVertices();
}

void ParticleSystem::bind(orvek::video::Material* material) {
    if (particles.empty()) {
        return;
    }
    // getCorners has already applied the particle origin, so a further model transformation would
    // move the quads twice.
    getVideo().getRenderer()->setModelMatrix(orvek::core::Matrix());
    Component::bind(material);
}

void ParticleSystem::addEmitter(ParticleEmitter* emitter) {
    // An emitter listed twice would emit twice per update and be deleted twice by the destructor.
    if (emitter == nullptr || std::find(emitters.begin(), emitters.end(), emitter) != emitters.end()) {
        return;
    }
    emitter->setSystem(this);
    emitter->setVariationCount(variationCount);
    emitters.push_back(emitter);
    // The watch is what lets forgetWatched drop the pointer when the emitter is deleted elsewhere.
    emitter->addWatcher(*this);
    addChild(emitter);
}

void ParticleSystem::forgetWatched(const orvek::core::Watched& watched) {
    std::erase_if(emitters, [&watched](const ParticleEmitter* emitter) {
        // Only addresses are compared, with the emitter converted to its Watched base so that both
        // pointers refer to the same subobject.
        return static_cast<const orvek::core::Watched*>(emitter) == &watched;
    });
}

void ParticleSystem::removeEmitter(ParticleEmitter* emitter) {
    const auto found = std::find(emitters.begin(), emitters.end(), emitter);
    if (found == emitters.end()) {
        return;
    }
    removeChild(emitter);
    emitters.erase(found);
    // Ends the watch set up in addEmitter, since the emitter's later deletion no longer concerns
    // this system.
    emitter->removeWatcher(*this);
    emitter->setSystem(nullptr);
}

void ParticleSystem::addAffector(ParticleAffector* affector) {
    if (affector == nullptr || std::find(affectors.begin(), affectors.end(), affector) != affectors.end()) {
        return;
    }
    affectors.push_back(affector);
}

void ParticleSystem::removeAffector(ParticleAffector* affector) {
    affectors.erase(std::remove(affectors.begin(), affectors.end(), affector), affectors.end());
}

// Only emission depends on this: update does not test the flag, so living particles go on ageing
// and moving. Each emitter also restarts its timing.
void ParticleSystem::setEnabled(bool value) {
    enabled = value;
    for (ParticleEmitter* emitter : emitters) {
        emitter->setEnabled(value);
    }
}

bool ParticleSystem::isClear() const {
    // Without emitters, an empty particle list is enough. An emitter with unlimited shots keeps
    // the system from ever being clear.
    return particles.empty() &&
           std::all_of(emitters.begin(), emitters.end(), [](const ParticleEmitter* emitter) { return emitter->isEmpty(); });
}

void ParticleSystem::setAlignment(unsigned int value) {
    alignment = value;
    if (value <= 8) {
        static const float columns[3] = {0.0f, 0.5f, 1.0f};
        static const float rows[3] = {1.0f, 0.5f, 0.0f};
        // The code counts row by row from the top left: 5 is column 2, row 1, giving a = 1 and b =
        // 0.5, the middle of the right edge.
        alignmentFactors.setX(columns[value % 3]);
        alignmentFactors.setY(rows[value / 3]);
    }
    alignmentFactors.setZ(1.0f - alignmentFactors.getX());
    alignmentFactors.setW(1.0f - alignmentFactors.getY());
}

// Raising both counts to at least 1 keeps the divisions defined; 4 by 2 cells give a cell size of
// 0.25 by 0.5. Emitters already added keep the count they received in addEmitter.
void ParticleSystem::setVariationCount(const orvek::core::Vector& value) {
    const float columns = std::max(1.0f, value.getX());
    const float rows = std::max(1.0f, value.getY());
    variationCount = orvek::core::Vector(columns, rows, 0.0f, 1.0f);
    variationDimension = orvek::core::Vector(1.0f / columns, 1.0f / rows, 0.0f, 1.0f);
}

void ParticleSystem::getOrientation(orvek::core::Vector& front, orvek::core::Vector& left, orvek::core::Vector& up) const {
    const Camera* camera = getScene().getCamera();
    // Without a camera, billboards fall back to the system's own axes.
    if (billboarded && camera != nullptr) {
        front = camera->getFront() * -1.0f;
        left = camera->getLeft() * -1.0f;
        up = camera->getUp();
    } else {
        front = getAbsoluteFront();
        left = getAbsoluteLeft();
        up = getAbsoluteUp();
    }
}

void ParticleSystem::getCorners(const orvek::core::Vector& position, const orvek::core::Vector& dimensionAndScale,
                                const orvek::core::Vector& left, const orvek::core::Vector& up,
                                orvek::core::Vector& corner1, orvek::core::Vector& corner2,
                                orvek::core::Vector& corner3, orvek::core::Vector& corner4) const {
    // Only the position goes through the origin matrix. The axes are used as given, so they must
    // already be in the space of the result, and the origin's scale does not change the quad size.
    const orvek::core::Vector p = particleOrigin != nullptr ? *particleOrigin * position : position;
    const orvek::core::Vector h = left * (dimensionAndScale.getX() * dimensionAndScale.getZ());
    const orvek::core::Vector v = up * (dimensionAndScale.getY() * dimensionAndScale.getW());
    const float a = alignmentFactors.getX();
    const float b = alignmentFactors.getY();
    const float a2 = alignmentFactors.getZ();
    const float b2 = alignmentFactors.getW();
    // A centred 10 by 20 quad at scale 1 reaches 5 along left and 10 along up to either side of p.
    // With b = 1 the lower corners lie a full height below p, which puts p on the top edge.
    corner1 = p - h * a - v * b;
    corner2 = p + h * a2 - v * b;
    corner3 = p + h * a2 + v * b2;
    corner4 = p - h * a + v * b2;
}

} // namespace orvek::scene
