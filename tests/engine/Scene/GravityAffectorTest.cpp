#include "engine/Scene/GravityAffector.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/Scene/SceneTesting.h"

namespace {

using orvek::core::Vector;
using orvek::scene::GravityAffector;
using orvek::scene::Particle;

TEST(GravityAffector, ThePullGrowsWithAgeAndNotWithTheElapsedTime) {
    GravityAffector gravity(Vector(0.0f, 0.0f, -10.0f, 1.0f));
    std::vector<Particle> particles;
    for (unsigned int age : {0u, 500u, 2000u}) {
        Particle particle(5000, Vector(1.0f, 1.0f), 0, 0);
        particle.setAge(age);
        particle.setPosition(Vector(1.0f, 2.0f, 3.0f, 1.0f));
        particles.push_back(particle);
    }
    gravity.affect(particles, 16);
    gravity.affect(particles, 1000);
    const float expected[] = {3.0f, -7.0f, -37.0f};
    for (std::size_t i = 0; i < particles.size(); ++i) {
        EXPECT_TRUE(scenetesting::near(particles[i].getPosition(), Vector(1.0f, 2.0f, expected[i], 1.0f))) << i;
    }
    gravity.setForce(Vector(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(gravity.getForce().getX(), 1.0f);
}

} // namespace
