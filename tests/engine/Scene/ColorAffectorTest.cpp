/*
 * Checks how an affector colours particles from a table of colours keyed by the fraction of life
 * that has passed. Each colouring test builds particles of a given life time and age, runs affect
 * over them once and reads the colours back; another inspects the sorted table itself. The edge
 * cases are a finished life and a life time of zero.
 */
#include "engine/Scene/ColorAffector.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/Scene/SceneTesting.h"

namespace {

using orvek::core::Vector;
using orvek::scene::ColorAffector;
using orvek::scene::Particle;
using scenetesting::near;

// The grey start colour matches none of the expected results, so a particle the affector skipped
// would show up.
Particle aged(unsigned int lifeTime, unsigned int age) {
    Particle particle(lifeTime, Vector(1.0f, 1.0f), 0, 0);
    particle.setAge(age);
    particle.setColor(Vector(0.3f, 0.3f, 0.3f, 0.3f));
    return particle;
}

TEST(ColorAffector, ColoursFollowTheTableOverTheLife) {
    ColorAffector affector;
    affector.setStartColor(Vector(1.0f, 0.0f, 0.0f, 1.0f));
    affector.addIntermediateColor(Vector(0.0f, 0.0f, 1.0f, 0.5f), 0.5f);
    affector.setEndColor(Vector(0.0f, 1.0f, 0.0f, 0.0f));
    const struct {
        unsigned int age;
        Vector expected;
    } cases[] = {
        {0, {1.0f, 0.0f, 0.0f, 1.0f}},
        {250, {0.5f, 0.0f, 0.5f, 0.75f}},
        {500, {0.0f, 0.0f, 1.0f, 0.5f}},
        {750, {0.0f, 0.5f, 0.5f, 0.25f}},
        // At the end of the life no segment holds it: the end colour.
        {1000, {0.0f, 1.0f, 0.0f, 0.0f}},
    };
    std::vector<Particle> particles;
    for (const auto& each : cases) {
        particles.push_back(aged(1000, each.age));
    }
    // The expected colours come from the ages as set, without the 16 passed here. Age 250 of 1000
    // is 0.25, halfway through the segment from 0 to 0.5, hence half red, half blue and alpha
    // 0.75.
    affector.affect(particles, 16);
    for (std::size_t i = 0; i < particles.size(); ++i) {
        EXPECT_TRUE(near(particles[i].getColor(), cases[i].expected)) << cases[i].age;
    }
}

TEST(ColorAffector, AFreshAffectorTurnsParticlesWhite) {
    ColorAffector affector;
    std::vector<Particle> particles = {aged(1000, 100), aged(1000, 1000), aged(0, 0)};
    affector.affect(particles, 16);
    for (const Particle& particle : particles) {
        EXPECT_TRUE(near(particle.getColor(), Vector(1.0f, 1.0f, 1.0f, 1.0f)));
    }
}

TEST(ColorAffector, IntermediatesOnlyStrictlyInsideTheLifeAndSorted) {
    ColorAffector affector;
    // Both ends and positions beyond them are refused, leaving just the start and end entries.
    for (float position : {0.0f, 1.0f, -0.5f, 1.5f}) {
        affector.addIntermediateColor(Vector(0.0f, 0.0f, 0.0f, 1.0f), position);
    }
    EXPECT_EQ(affector.getColors().size(), 2u);
    affector.addIntermediateColor(Vector(0.0f, 0.0f, 1.0f, 1.0f), 0.75f);
    affector.addIntermediateColor(Vector(0.0f, 1.0f, 0.0f, 1.0f), 0.25f);
    // Same position as the entry before: both are kept, neither replaces the other.
    affector.addIntermediateColor(Vector(0.0f, 0.5f, 0.0f, 1.0f), 0.25f);
    const auto& table = affector.getColors();
    ASSERT_EQ(table.size(), 5u);
    const float keys[] = {0.0f, 0.25f, 0.25f, 0.75f, 1.0f};
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].first, keys[i]);
    }
    // Ties go by the colour's components.
    EXPECT_EQ(table[1].second.getY(), 0.5f);
    EXPECT_EQ(table[2].second.getY(), 1.0f);
}

// The age cannot be divided by a life time of zero, so such a particle counts as finished.
TEST(ColorAffector, AParticleWithoutLifeTimeTakesTheEndColour) {
    ColorAffector affector;
    affector.setEndColor(Vector(0.0f, 0.0f, 1.0f, 1.0f));
    std::vector<Particle> particles = {aged(0, 0)};
    affector.affect(particles, 0);
    EXPECT_TRUE(near(particles[0].getColor(), Vector(0.0f, 0.0f, 1.0f, 1.0f)));
}

} // namespace
