/*
 * Checks that a sphere emitter places and launches particles inside the bounds it is given. Both
 * bounds are vectors of azimuth in degrees, elevation in degrees and radius. Each test builds
 * emitters on the fixture's scene, passes fresh particles to transformParticle and reads back
 * where they are and how they move. The first two tests draw many times and assert ranges; the
 * last one gives every range a single value, so it can compare whole vectors.
 */
#include "engine/Scene/SphereEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Scene/SimpleParticleSystem.h"
#include "tests/engine/Scene/ParticleTesting.h"
#include "tests/engine/Scene/SceneTesting.h"

namespace {

using orvek::core::Vector;
using orvek::scene::Particle;
using orvek::scene::SphereEmitter;
using scenetesting::near;

class SphereEmitterTest : public ::testing::Test {
protected:
    // The stage must stay declared ahead of the reference, because members are initialised in
    // declaration order and the reference is bound from it.
    scenetesting::Stage stage;
    orvek::scene::Scene& scene = stage.getScene();
    particletesting::SeededRandom random;
};

TEST_F(SphereEmitterTest, AnElevationOf90EmitsAlongTheLocalUpAxis) {
    // At 90 degrees the cosine of the elevation is 0, so the full azimuth range has no effect and
    // x and y stay 0 within rounding. Only the radius, from 2 up to but not including 5, shows in
    // z.
    SphereEmitter emitter(scene, Vector(0.0f, 90.0f, 2.0f), Vector(360.0f, 90.0f, 5.0f));
    emitter.setParticleVelocity(10.0f, 30.0f);
    for (bool excentric : {true, false}) {
        emitter.setExcentricFlow(excentric);
        emitter.setFlowDirection(Vector(0.0f, 2.0f, 0.0f, 1.0f));
        for (int i = 0; i < 50; ++i) {
            Particle particle(1000, Vector(1.0f, 1.0f), 0, 0);
            emitter.transformParticle(particle);
            const Vector& p = particle.getPosition();
            EXPECT_NEAR(p.getX(), 0.0f, 1e-5f);
            EXPECT_NEAR(p.getY(), 0.0f, 1e-5f);
            EXPECT_GE(p.getZ(), 2.0f);
            EXPECT_LT(p.getZ(), 5.0f);
            const Vector& d = particle.getDirection();
            if (excentric) {
                // Straight out from the centre.
                EXPECT_NEAR(d.getX(), 0.0f, 1e-4f);
                EXPECT_NEAR(d.getY(), 0.0f, 1e-4f);
                EXPECT_GE(d.getZ(), 10.0f - 1e-4f);
                EXPECT_LT(d.getZ(), 30.0f);
            } else {
                // The flow direction as given (not normalised) times the speed.
                EXPECT_NEAR(d.getX(), 0.0f, 1e-5f);
                // Speeds from 10 up to 30 times a flow of length 2 give 20 up to 60.
                EXPECT_GE(d.getY(), 20.0f);
                EXPECT_LT(d.getY(), 60.0f);
                EXPECT_NEAR(d.getZ(), 0.0f, 1e-5f);
            }
        }
    }
}

TEST_F(SphereEmitterTest, AzimuthAndElevationBoundTheShell) {
    // A quarter ring in the xy plane between +x and +y, radius 3.
    SphereEmitter emitter(scene, Vector(0.0f, 0.0f, 3.0f), Vector(90.0f, 0.0f, 3.0f));
    for (int i = 0; i < 100; ++i) {
        Particle particle(1000, Vector(1.0f, 1.0f), 0, 0);
        emitter.transformParticle(particle);
        const Vector& p = particle.getPosition();
        EXPECT_NEAR(std::hypot(p.getX(), p.getY()), 3.0f, 1e-4f);
        EXPECT_NEAR(p.getZ(), 0.0f, 1e-4f);
        EXPECT_GE(p.getX(), -1e-4f);
        EXPECT_GE(p.getY(), -1e-4f);
    }
    // Bounds given the wrong way round are put in order.
    emitter.setEmissionVolume(Vector(90.0f, 10.0f, 4.0f), Vector(0.0f, -10.0f, 1.0f));
    EXPECT_TRUE(near(emitter.getMinimum(), Vector(0.0f, -10.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(near(emitter.getMaximum(), Vector(90.0f, 10.0f, 4.0f, 1.0f)));
}

TEST_F(SphereEmitterTest, ParticlesLiveInTheSystemsSpaceOrInTheWorld) {
    for (bool origin : {true, false}) {
        orvek::scene::SimpleParticleSystem system(scene, Vector(10.0f, 0.0f, 0.0f, 1.0f));
        if (!origin) {
            system.setParticleOrigin(nullptr);
        }
        // Straight up at radius 1, from an emitter 2 above the system whose
        // up axis is turned to the world's +x.
        auto* emitter = new SphereEmitter(scene, Vector(0.0f, 90.0f, 1.0f), Vector(0.0f, 90.0f, 1.0f));
        emitter->setPosition(Vector(0.0f, 0.0f, 2.0f, 1.0f));
        emitter->setRotation(orvek::core::Matrix(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1));
        emitter->setParticleVelocity(5.0f, 5.0f);
        system.addEmitter(emitter);
        Particle particle(1000, Vector(1.0f, 1.0f), 0, 0);
        emitter->transformParticle(particle);
        // The rotation takes (0, 0, 1) to (1, 0, 0) and the emitter's offset adds 2 in z, giving
        // (1, 0, 2). With the origin removed the system's x of 10 is added too, giving 11. The
        // direction is turned but not shifted, so it is the same in both passes.
        const Vector expected = origin ? Vector(1.0f, 0.0f, 2.0f, 1.0f) : Vector(11.0f, 0.0f, 2.0f, 1.0f);
        EXPECT_TRUE(near(particle.getPosition(), expected)) << origin;
        EXPECT_TRUE(near(particle.getDirection(), Vector(5.0f, 0.0f, 0.0f, 1.0f))) << origin;
    }
}

} // namespace
