#pragma once

// Shared by the particle tests: a seeded generator for the test's thread, an
// emitter that places particles at its own origin, and helpers that count
// deletions.

#include <memory>

#include "engine/Core/Rand.h"
#include "engine/Scene/ParticleAffector.h"
#include "engine/Scene/ParticleEmitter.h"
#include "engine/Scene/Scene.h"

namespace particletesting {

// Gives the calling thread a generator with a fixed seed and puts back the
// one it had.
class SeededRandom {
public:
    explicit SeededRandom(unsigned int seed = 7) : saved(std::move(orvek::core::rng)) {
        orvek::core::rng = std::make_unique<orvek::core::Rand>(seed);
    }
    ~SeededRandom() { orvek::core::rng = std::move(saved); }
    SeededRandom(const SeededRandom&) = delete;
    SeededRandom& operator=(const SeededRandom&) = delete;

private:
    std::unique_ptr<orvek::core::Rand> saved;
};

// Places every particle at the emitter's absolute position, still; counts
// its placements and notes its deletion.
class PointEmitter : public orvek::scene::ParticleEmitter {
public:
    explicit PointEmitter(orvek::scene::Scene& scene, bool* deleted = nullptr)
        : orvek::scene::ParticleEmitter(scene), deleted(deleted) {}
    ~PointEmitter() override {
        if (deleted != nullptr) {
            *deleted = true;
        }
    }
    void transformParticle(orvek::scene::Particle& particle) override {
        ++placed;
        particle.setPosition(getAbsolutePosition());
    }
    int placed = 0;

private:
    bool* deleted;
};

// Does nothing to particles; notes its deletion.
class NoteAffector : public orvek::scene::ParticleAffector {
public:
    explicit NoteAffector(bool& deleted) : deleted(deleted) {}
    ~NoteAffector() override { deleted = true; }
    void affect(std::vector<orvek::scene::Particle>&, unsigned int) override { ++calls; }
    int calls = 0;

private:
    bool& deleted;
};

} // namespace particletesting
