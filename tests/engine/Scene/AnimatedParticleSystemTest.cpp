#include "engine/Scene/AnimatedParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/Scene/SceneTesting.h"

namespace {

using orvek::core::Vector;
using orvek::scene::AnimatedParticleSystem;
using orvek::scene::Particle;

TEST(AnimatedParticleSystem, FramesRunOverTheLifeBlendingNeighbours) {
    scenetesting::Stage stage;
    AnimatedParticleSystem system(stage.getScene(), Vector(0.0f, 0.0f, 0.0f, 1.0f));
    system.setFrameCount(4, 4);
    EXPECT_EQ(system.getFrameCount(), 16u);
    struct Case {
        unsigned int lifeTime;
        unsigned int age;
        double loops;
        Vector atlas;          // variation columns and rows
        unsigned int column;   // the particle's cell
        unsigned int row;
        float current[2];      // corner 4 (origin) of the current frame
        float next[2];
        float weight;
    };
    const Case cases[] = {
        // x = 7.5: frames 7 (column 3, row 1) and 8 (column 0, row 2).
        {1000, 500, 1.0, {1.0f, 1.0f}, 0, 0, {0.75f, 0.25f}, {0.0f, 0.5f}, 0.5f},
        // x = 15: the last frame twice.
        {1000, 1000, 1.0, {1.0f, 1.0f}, 0, 0, {0.75f, 0.75f}, {0.75f, 0.75f}, 0.0f},
        {1000, 0, 1.0, {1.0f, 1.0f}, 0, 0, {0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f},
        // Two loops at 3/4 of the life: x = 22.5, frames 6 and 7.
        {1000, 750, 2.0, {1.0f, 1.0f}, 0, 0, {0.5f, 0.25f}, {0.75f, 0.25f}, 0.5f},
        // In cell (1, 0) of a 2 x 1 atlas: frames are an eighth wide.
        {1000, 500, 1.0, {2.0f, 1.0f}, 1, 0, {0.875f, 0.25f}, {0.5f, 0.5f}, 0.5f},
        // Without life time the particle stands at its end.
        {0, 0, 1.0, {1.0f, 1.0f}, 0, 0, {0.75f, 0.75f}, {0.75f, 0.75f}, 0.0f},
    };
    for (const Case& each : cases) {
        system.setVariationCount(each.atlas);
        system.setLoops(each.loops);
        system.getParticles().clear();
        Particle particle(each.lifeTime, Vector(1.0f, 1.0f), each.column, each.row);
        particle.setAge(each.age);
        system.getParticles().push_back(particle);
        system.buildVertices();
        const std::vector<float>& v = system.getVertices();
        ASSERT_EQ(v.size(), 4u * AnimatedParticleSystem::VERTEX_FLOATS);
        const float* fourth = v.data() + 3 * AnimatedParticleSystem::VERTEX_FLOATS;
        const std::string label = "age " + std::to_string(each.age) + " loops " + std::to_string(each.loops);
        EXPECT_FLOAT_EQ(fourth[3], each.current[0]) << label;
        EXPECT_FLOAT_EQ(fourth[4], each.current[1]) << label;
        EXPECT_FLOAT_EQ(fourth[5], each.next[0]) << label;
        EXPECT_FLOAT_EQ(fourth[6], each.next[1]) << label;
        EXPECT_FLOAT_EQ(fourth[7], each.weight) << label;
        // Corner 1 lies one frame height further down.
        const float frameHeight = 1.0f / each.atlas.getY() / 4.0f;
        EXPECT_FLOAT_EQ(v[4], each.current[1] + frameHeight) << label;
        EXPECT_FLOAT_EQ(v[6], each.next[1] + frameHeight) << label;
    }
}

} // namespace
