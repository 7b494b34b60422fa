#include "engine/Scene/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/Scene/SimpleParticleSystem.h"
#include "tests/engine/Scene/ParticleTesting.h"
#include "tests/engine/Scene/SceneTesting.h"

namespace {

using orvek::core::Vector;
using orvek::scene::Particle;
using particletesting::PointEmitter;
using particletesting::SeededRandom;

class ParticleEmitterTest : public ::testing::Test {
protected:
    scenetesting::Stage stage;
    orvek::scene::Scene& scene = stage.getScene();
    SeededRandom random;
};

TEST_F(ParticleEmitterTest, TheDefaultsKeepOneWindowBeyondTheClockDrawn) {
    PointEmitter emitter(scene);
    std::vector<Particle> particles;
    emitter.emit(particles, 16);
    // Windows [0, 1000] and [1000, 2000], 5 times each.
    EXPECT_EQ(emitter.getBufferedUntil(), 2000u);
    EXPECT_EQ(emitter.getClock(), 16u);
    EXPECT_EQ(particles.size() + emitter.getSpawnTimes().size(), 10u);
    const auto& times = emitter.getSpawnTimes();
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    EXPECT_GT(times.front(), 16u);
    EXPECT_LE(times.back(), 2000u);
    const auto firstWindow = std::count_if(times.begin(), times.end(), [](unsigned int t) { return t <= 1000; });
    EXPECT_LE(firstWindow + particles.size(), 6u);
    EXPECT_GE(firstWindow + particles.size(), 5u);

    // Particles appear in the updates in which the clock passes their times,
    // with the defaults: 10 wide and high, 1000 ms of life, in cell (0, 0).
    std::size_t total = particles.size();
    for (int update = 0; update < 62; ++update) {
        const std::size_t before = particles.size();
        const unsigned int earliest = emitter.getSpawnTimes().front();
        emitter.emit(particles, 16);
        if (earliest <= emitter.getClock()) {
            EXPECT_GT(particles.size(), before);
        }
        EXPECT_TRUE(emitter.getSpawnTimes().empty() || emitter.getSpawnTimes().front() > emitter.getClock());
        total = particles.size();
    }
    // 1008 ms have passed: every time of the first window has passed.
    EXPECT_GE(total, 5u);
    for (const Particle& particle : particles) {
        EXPECT_EQ(particle.getLifeTime(), 1000u);
        EXPECT_TRUE(scenetesting::near(particle.getDimensionAndScale(), Vector(10.0f, 10.0f, 1.0f, 1.0f)));
        EXPECT_EQ(particle.getVariationColumn() + particle.getVariationRow(), 0u);
        EXPECT_EQ(particle.getAge(), 0u);
    }
    EXPECT_EQ(emitter.placed, static_cast<int>(total));
}

TEST_F(ParticleEmitterTest, LimitedShotsRunOutAndCanBeGivenAgain) {
    PointEmitter emitter(scene);
    EXPECT_FALSE(emitter.isEmpty());
    emitter.setShots(1);
    std::vector<Particle> particles;
    for (int update = 0; update < 70; ++update) {
        emitter.emit(particles, 16);
    }
    EXPECT_EQ(particles.size(), 5u);
    EXPECT_EQ(emitter.getShots(), 0);
    EXPECT_TRUE(emitter.isEmpty());
    // An empty emitter's clock stands still.
    const unsigned int clock = emitter.getClock();
    emitter.emit(particles, 16);
    EXPECT_EQ(emitter.getClock(), clock);

    emitter.setShots(1);
    EXPECT_FALSE(emitter.isEmpty());
    // The clock stood still since the last time passed; the new window starts
    // where the last one ended, at 1000.
    for (int update = 0; update < 140; ++update) {
        emitter.emit(particles, 16);
    }
    EXPECT_EQ(particles.size(), 10u);
    EXPECT_TRUE(emitter.isEmpty());
}

TEST_F(ParticleEmitterTest, DisablingStopsAndRestartsTheTiming) {
    PointEmitter emitter(scene);
    std::vector<Particle> particles;
    emitter.emit(particles, 500);
    emitter.setEnabled(false);
    EXPECT_EQ(emitter.getClock(), 0u);
    EXPECT_EQ(emitter.getBufferedUntil(), 0u);
    EXPECT_TRUE(emitter.getSpawnTimes().empty());
    const std::size_t before = particles.size();
    emitter.emit(particles, 5000);
    EXPECT_EQ(particles.size(), before);
    EXPECT_EQ(emitter.getClock(), 0u);
    // Not empty: a disabled emitter that never ran again has its clock at 0.
    EXPECT_FALSE(emitter.isEmpty());
    emitter.setEnabled(true);
    emitter.emit(particles, 1);
    EXPECT_EQ(emitter.getBufferedUntil(), 2000u);
}

TEST_F(ParticleEmitterTest, RangesAreDrawnInclusiveAndInEitherOrder) {
    PointEmitter emitter(scene);
    emitter.setParticleRate(200, 10);
    emitter.setParticleLifeTime(2000, 500);
    emitter.setParticleDimension(Vector(6.9f, 2.0f), Vector(4.7f, 3.9f));
    emitter.setParticleDimensionSquared(false);
    emitter.setVariationCount(Vector(3.0f, 2.0f));
    float lowest = 0.0f;
    float highest = 0.0f;
    emitter.setParticleVelocity(50.0f, 20.0f);
    emitter.getParticleVelocity(lowest, highest);
    EXPECT_EQ(lowest, 20.0f);
    EXPECT_EQ(highest, 50.0f);

    std::vector<Particle> particles;
    for (int update = 0; update < 10; ++update) {
        emitter.emit(particles, 10);
    }
    ASSERT_GT(particles.size(), 1000u);
    std::set<float> widths;
    std::set<float> heights;
    std::set<unsigned int> columns;
    std::set<unsigned int> rows;
    unsigned int shortest = 1u << 31;
    unsigned int longest = 0;
    for (const Particle& particle : particles) {
        widths.insert(particle.getDimensionAndScale().getX());
        heights.insert(particle.getDimensionAndScale().getY());
        columns.insert(particle.getVariationColumn());
        rows.insert(particle.getVariationRow());
        shortest = std::min(shortest, particle.getLifeTime());
        longest = std::max(longest, particle.getLifeTime());
    }
    EXPECT_EQ(widths, (std::set<float>{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(heights, (std::set<float>{2.0f, 3.0f}));
    EXPECT_EQ(columns, (std::set<unsigned int>{0, 1, 2}));
    EXPECT_EQ(rows, (std::set<unsigned int>{0, 1}));
    EXPECT_GE(shortest, 500u);
    EXPECT_LE(longest, 2000u);
    EXPECT_LT(shortest, 600u);
    EXPECT_GT(longest, 1900u);

    // Squared: the height is the width.
    emitter.setParticleDimensionSquared(true);
    particles.clear();
    emitter.emit(particles, 10);
    ASSERT_FALSE(particles.empty());
    for (const Particle& particle : particles) {
        EXPECT_EQ(particle.getDimensionAndScale().getX(), particle.getDimensionAndScale().getY());
    }
}

TEST_F(ParticleEmitterTest, AWindowOfZeroIsTakenAsOneMillisecond) {
    scenetesting::QuietWarnings quiet;
    PointEmitter emitter(scene);
    emitter.setParticleRate(1, 0);
    EXPECT_NE(quiet.last().find("1 ms"), std::string::npos);
    std::vector<Particle> particles;
    emitter.emit(particles, 10);
    // One particle per millisecond, the times up to the clock made at once.
    EXPECT_GE(particles.size(), 9u);
    EXPECT_LE(particles.size(), 11u);
    EXPECT_EQ(emitter.getBufferedUntil(), 11u);
}

TEST_F(ParticleEmitterTest, ParticlesOfPlaneSystemsKeepTheOrientationOfTheirBirth) {
    orvek::scene::SimpleParticleSystem system(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    auto* emitter = new PointEmitter(scene);
    emitter->setParticleRate(10, 1);
    system.addEmitter(emitter);
    system.setBillboarded(false);
    system.facePoint(Vector(0.0f, 1.0f, 0.0f, 1.0f), Vector(0.0f, 0.0f, 1.0f, 1.0f));
    system.update(1);
    ASSERT_FALSE(system.getParticles().empty());
    EXPECT_TRUE(scenetesting::near(system.getParticles()[0].getLeft(), Vector(-1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(scenetesting::near(system.getParticles()[0].getUp(), Vector(0.0f, 0.0f, 1.0f, 1.0f)));
    // Billboards leave them unset.
    system.getParticles().clear();
    system.setBillboarded(true);
    system.update(1);
    ASSERT_FALSE(system.getParticles().empty());
    EXPECT_TRUE(scenetesting::near(system.getParticles()[0].getLeft(), Vector(0.0f, 0.0f, 0.0f, 1.0f)));
}

} // namespace
