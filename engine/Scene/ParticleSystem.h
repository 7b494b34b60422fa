#pragma once

#include <vector>

#include "engine/Core/Alignment.h"
#include "engine/Core/Matrix.h"
#include "engine/Core/Vector.h"
#include "engine/Core/Watcher.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/Particle.h"

namespace orvek::scene {

class ParticleAffector;
class ParticleEmitter;

// A scene component that owns short-lived particles: on every update its
// emitters make new ones, all are aged and moved (those past their life time
// removed), its affectors change them, and the vertices of one textured quad
// per particle are rebuilt. Quads face the camera (billboards) or lie in the
// system's plane. By default particles live in the system's space (the
// particle origin is the system's absolute transformation) and follow it;
// with a null origin they live in world space. Emitters and affectors belong
// to the system; emitters are also its children, so they move with it. An
// emitter deleted in another way (registered for deletion, say) leaves the
// system's list.
class ParticleSystem : public Container, public orvek::core::Watcher {
public:
    ParticleSystem(Scene& scene, const orvek::core::Vector& position);
    // Deletes the emitters and the affectors.
    ~ParticleSystem() override;

    // Emission, ageing and motion, affectors, vertices.
    void update(unsigned int elapsed) override;
    // Nothing without particles; otherwise an identity model matrix (the
    // vertices are in world space) and the material.
    void bind(orvek::video::Material* material) override;
    // Rebuilds the drawable kind's vertices from the particles.
    virtual void buildVertices() = 0;

    // Nothing when already added; the emitter takes the system's variation count now.
    void addEmitter(ParticleEmitter* emitter);
    void forgetWatched(const orvek::core::Watched& watched) override;
    // The emitter is not deleted and belongs to the caller again.
    void removeEmitter(ParticleEmitter* emitter);
    void addAffector(ParticleAffector* affector);
    // The affector is not deleted.
    void removeAffector(ParticleAffector* affector);
    const std::vector<ParticleEmitter*>& getEmitters() const { return emitters; }
    const std::vector<ParticleAffector*>& getAffectors() const { return affectors; }

    // Passed on to every emitter.
    void setEnabled(bool value);
    bool isEnabled() const { return enabled; }
    // No particle left and every emitter empty.
    bool isClear() const;

    void setBillboarded(bool value) { billboarded = value; }
    bool isBillboarded() const { return billboarded; }
    // Where the particle's position lies in its quad (Alignment codes 0 to 8); a
    // code above 8 is stored but keeps the previous placement.
    void setAlignment(unsigned int value);
    unsigned int getAlignment() const { return alignment; }
    // (a, b, 1 - a, 1 - b): a = 0, 0.5, 1 for left, centre, right; b = 1, 0.5, 0
    // for top, middle, bottom.
    const orvek::core::Vector& getAlignmentFactors() const { return alignmentFactors; }
    void setParticleOrigin(const orvek::core::Matrix* value) { particleOrigin = value; }
    const orvek::core::Matrix* getParticleOrigin() const { return particleOrigin; }
    std::vector<Particle>& getParticles() { return particles; }
    const std::vector<Particle>& getParticles() const { return particles; }
    // Columns and rows of the atlas of variations, each at least 1.
    void setVariationCount(const orvek::core::Vector& value);
    const orvek::core::Vector& getVariationCount() const { return variationCount; }
    // The size of one atlas cell in texture coordinates.
    const orvek::core::Vector& getVariationDimension() const { return variationDimension; }

    // Billboards face the scene's camera (left pointing to the screen's right);
    // otherwise the system's own absolute axes.
    void getOrientation(orvek::core::Vector& front, orvek::core::Vector& left, orvek::core::Vector& up) const;
    // The corners of a particle's quad in the order bottom left, bottom right,
    // top right, top left (as seen with billboards).
    void getCorners(const orvek::core::Vector& position, const orvek::core::Vector& dimensionAndScale,
                    const orvek::core::Vector& left, const orvek::core::Vector& up, orvek::core::Vector& corner1,
                    orvek::core::Vector& corner2, orvek::core::Vector& corner3, orvek::core::Vector& corner4) const;

protected:
    // Calls the function with each particle and its four corners, in particle order.
    template <typename Function>
    void forEachQuad(Function function) const;

private:
    std::vector<ParticleAffector*> affectors;
    unsigned int alignment;
    bool billboarded;
    orvek::core::Vector alignmentFactors;
    std::vector<ParticleEmitter*> emitters;
    bool enabled;
    std::vector<Particle> particles;
    const orvek::core::Matrix* particleOrigin;
    orvek::core::Vector variationCount;
    orvek::core::Vector variationDimension;
};

template <typename Function>
void ParticleSystem::forEachQuad(Function function) const {
    if (particles.empty()) {
        return;
    }
    orvek::core::Vector front;
    orvek::core::Vector left;
    orvek::core::Vector up;
    getOrientation(front, left, up);
    orvek::core::Vector corners[4];
    for (const Particle& particle : particles) {
        getCorners(particle.getPosition(), particle.getDimensionAndScale(), billboarded ? left : particle.getLeft(),
                   billboarded ? up : particle.getUp(), corners[0], corners[1], corners[2], corners[3]);
        function(particle, corners);
    }
}

} // namespace orvek::scene
