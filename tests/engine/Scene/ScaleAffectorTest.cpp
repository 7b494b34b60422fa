/*
 * Ages particles by hand and checks the scale the affector gives them. The affector works from age
 * divided by life time and a table of scales, and it changes the scale but not the dimension.
 */
#include "engine/Scene/ScaleAffector.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/Scene/SceneTesting.h"

namespace {

using orvek::core::Vector;
using orvek::scene::Particle;
using orvek::scene::ScaleAffector;

// The starting scale of 7 by 8 appears in no table below, so a particle the affector left alone
// can be recognised.
Particle agedScaled(unsigned int lifeTime, unsigned int age) {
    Particle particle(lifeTime, Vector(2.0f, 3.0f), 0, 0);
    particle.setAge(age);
    particle.setScale(Vector(7.0f, 8.0f));
    return particle;
}

TEST(ScaleAffector, WithoutASetterScalesStay) {
    ScaleAffector affector;
    EXPECT_TRUE(affector.getScales().empty());
    std::vector<Particle> particles = {agedScaled(1000, 500)};
    affector.affect(particles, 16);
    EXPECT_TRUE(scenetesting::near(particles[0].getDimensionAndScale(), Vector(2.0f, 3.0f, 7.0f, 8.0f)));
}

TEST(ScaleAffector, ScalesFollowTheTableAndTheEndCountsAsTheStart) {
    ScaleAffector affector;
    affector.setStartScale(Vector(1.0f, 1.0f));
    affector.setEndScale(Vector(3.0f, 5.0f));
    // An intermediate scale at position 0 is not taken: the table keeps two entries, and age 0
    // still gives the start scale.
    affector.addIntermediateScale(Vector(2.0f, 2.0f), 0.0f);
    ASSERT_EQ(affector.getScales().size(), 2u);
    // Scales are interpolated linearly. Age 750 of 1000 is 0.75, so x = 1 + 0.75 * 2 = 2.5 and y =
    // 1 + 0.75 * 4 = 4.
    const struct {
        unsigned int age;
        float x;
        float y;
    } cases[] = {{0, 1.0f, 1.0f}, {500, 2.0f, 3.0f}, {750, 2.5f, 4.0f}, {1000, 1.0f, 1.0f}};
    std::vector<Particle> particles;
    for (const auto& each : cases) {
        particles.push_back(agedScaled(1000, each.age));
    }
    affector.affect(particles, 16);
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const Vector& size = particles[i].getDimensionAndScale();
        EXPECT_FLOAT_EQ(size.getZ(), cases[i].x) << cases[i].age;
        EXPECT_FLOAT_EQ(size.getW(), cases[i].y) << cases[i].age;
        // The dimension itself stays.
        EXPECT_EQ(size.getX(), 2.0f);
        EXPECT_EQ(size.getY(), 3.0f);
    }
}

} // namespace
