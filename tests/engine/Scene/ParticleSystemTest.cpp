/*
 * Drives a particle system by hand inside a scene stage and reads back what it leaves behind.
 * Particles are either pushed straight into the vector that getParticles() returns or placed by
 * emitters; then update or buildVertices runs, and the checks look at particles, vertex floats,
 * the renderer's model matrix or deletion flags. Time is counted in milliseconds and passed in as
 * the update step, so ages and distances can be worked out exactly. The last test leaves the
 * manual steps and lets the scene update many systems from the threads of one queue.
 */
#include "engine/Scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/Core/Matrix.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Scene/SimpleParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "engine/Scene/UpdateQueue.h"
#include "engine/Scene/ColorAffector.h"
#include "engine/Video/Renderer.h"
#include "tests/engine/Scene/ParticleTesting.h"
#include "tests/engine/Scene/SceneTesting.h"

namespace {

using orvek::core::Matrix;
using orvek::core::Vector;
using orvek::scene::Particle;
using orvek::scene::SimpleParticleSystem;
using scenetesting::near;

// Makes a particle of dimension 2 by 4 that is already some way into its life. The default
// direction has no x, y or z part, so such a particle stays put while it ages and only the tests
// that pass a direction see movement.
Particle made(unsigned int lifeTime, unsigned int age, const Vector& position,
              const Vector& direction = Vector(0.0f, 0.0f, 0.0f, 1.0f)) {
    Particle particle(lifeTime, Vector(2.0f, 4.0f), 0, 0);
    particle.setAge(age);
    particle.setPosition(position);
    particle.setDirection(direction);
    return particle;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    // The stage holds the scene that the next member refers to, so it has to be declared first.
    // Systems made as locals in a test body are destroyed before both.
    scenetesting::Stage stage;
    orvek::scene::Scene& scene = stage.getScene();
};

TEST_F(ParticleSystemTest, ParticlesLiveUpToAndIncludingTheirLifeTime) {
    SimpleParticleSystem system(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    system.getParticles().push_back(made(1000, 990, Vector(0.0f, 0.0f, 0.0f, 1.0f)));
    // 990 + 10 gives an age of exactly 1000, equal to the life time, and the particle stays. The
    // further 1 ms below makes 1001, which is past it.
    system.update(10);
    ASSERT_EQ(system.getParticles().size(), 1u);
    EXPECT_EQ(system.getParticles()[0].getAge(), 1000u);
    EXPECT_EQ(system.getVertices().size(), 4u * SimpleParticleSystem::VERTEX_FLOATS);
    system.update(1);
    EXPECT_TRUE(system.getParticles().empty());
    // The update rebuilds the vertices as well, so no quad of the removed particle is left to
    // draw.
    EXPECT_TRUE(system.getVertices().empty());
}

TEST_F(ParticleSystemTest, TheLastParticleTakesTheRemovedOnesPlace) {
    SimpleParticleSystem system(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    // A reference to the system's own vector, so the checks after the update see the removal.
    auto& particles = system.getParticles();
    // With a life time of 5 this one dies in the 10 ms step. The x positions 1, 2 and 3 tell the
    // particles apart afterwards.
    particles.push_back(made(5, 0, Vector(1.0f, 0.0f, 0.0f, 1.0f)));
    particles.push_back(made(1000, 0, Vector(2.0f, 0.0f, 0.0f, 1.0f), Vector(100.0f, 0.0f, 0.0f, 1.0f)));
    particles.push_back(made(1000, 0, Vector(3.0f, 0.0f, 0.0f, 1.0f)));
    system.update(10);
    ASSERT_EQ(particles.size(), 2u);
    // Removal fills the gap with the last element instead of shifting the rest, so x = 3 now
    // stands at index 0 and x = 2 keeps index 1. Code that holds indices or relies on the order of
    // particles can't do so across an update.
    EXPECT_EQ(particles[0].getPosition().getX(), 3.0f);
    // It takes the place without being aged in the same update.
    EXPECT_EQ(particles[0].getAge(), 0u);
    // The other one was aged and moved by its velocity for 10 ms.
    EXPECT_EQ(particles[1].getAge(), 10u);
    // The direction is in units per second: 100 for 10 ms is 1, which takes x from 2 to 3.
    EXPECT_TRUE(near(particles[1].getPosition(), Vector(3.0f, 0.0f, 0.0f, 1.0f)));
}

TEST_F(ParticleSystemTest, BindsOnlyWithParticlesAndThenWithAnIdentityModelMatrix) {
    scenetesting::Log log;
    auto* material = scenetesting::addMaterial(stage.getVideo(), "Sparks", log);
    orvek::video::Renderer& renderer = *stage.getVideo().getRenderer();
    const Matrix moved(1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1);
    // A matrix with a visible translation is set beforehand, so that a bind which leaves it alone
    // can be told from one which resets it.
    renderer.setModelMatrix(moved);
    SimpleParticleSystem system(scene, Vector(3.0f, 0.0f, 0.0f, 1.0f));
    system.update(16);
    system.bind(material);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(renderer.getModelMatrix(), moved);
    // Rendering without vertices draws nothing (no context is current here).
    system.render();
    // Unbinding reaches the material even though the bind before it was skipped for lack of
    // particles.
    system.unbind(material);
    EXPECT_EQ(log, (scenetesting::Log{"unbind Sparks"}));

    log.clear();
    // No update runs between this push and the bind, so the presence of a particle is enough for
    // binding.
    system.getParticles().push_back(made(1000, 0, Vector(0.0f, 0.0f, 0.0f, 1.0f)));
    system.bind(material);
    EXPECT_EQ(log, (scenetesting::Log{"bind Sparks"}));
    EXPECT_EQ(renderer.getModelMatrix(), Matrix());
}

TEST_F(ParticleSystemTest, AlignmentPlacesThePositionInTheQuad) {
    SimpleParticleSystem system(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    // With no origin set and the position passed in as zero, the expected corners are plain
    // offsets along the two axes.
    system.setParticleOrigin(nullptr);
    const Vector left(1.0f, 0.0f, 0.0f, 1.0f);
    const Vector up(0.0f, 0.0f, 1.0f, 1.0f);
    // Width 2 at scale 3 (6 wide), height 4 at scale 0.5 (2 high).
    const Vector size(2.0f, 4.0f, 3.0f, 0.5f);
    // Factors x and z are the shares of the width against and along the left axis, y and w the
    // shares of the height against and along the up axis. Code 0 has {0, 1, 1, 0}: corner 1 is at
    // x = -0 * 6 = 0 and z = -1 * 2 = -2, corner 3 at x = 1 * 6 = 6 and z = 0. In each row x + z
    // and y + w are 1, so the quad keeps its size of 6 by 2.
    struct Case {
        unsigned int code;
        Vector factors;
        Vector first;  // corner 1
        Vector third;  // corner 3
    };
    // The order of the rows matters: 9 expects the factors that 5 has just set, so it must come
    // directly after it.
    const Case cases[] = {
        {0, {0.0f, 1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -2.0f, 1.0f}, {6.0f, 0.0f, 0.0f, 1.0f}},
        {4, {0.5f, 0.5f, 0.5f, 0.5f}, {-3.0f, 0.0f, -1.0f, 1.0f}, {3.0f, 0.0f, 1.0f, 1.0f}},
        {8, {1.0f, 0.0f, 0.0f, 1.0f}, {-6.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.0f, 1.0f}},
        {5, {1.0f, 0.5f, 0.0f, 0.5f}, {-6.0f, 0.0f, -1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}},
        // Above 8 the previous placement stays.
        {9, {1.0f, 0.5f, 0.0f, 0.5f}, {-6.0f, 0.0f, -1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const Case& each : cases) {
        system.setAlignment(each.code);
        // The code is stored and reported even when it is 9 and the factors don't change.
        EXPECT_EQ(system.getAlignment(), each.code);
        EXPECT_TRUE(near(system.getAlignmentFactors(), each.factors)) << each.code;
        Vector c1, c2, c3, c4;
        system.getCorners(Vector(0.0f, 0.0f, 0.0f, 1.0f), size, left, up, c1, c2, c3, c4);
        EXPECT_TRUE(near(c1, each.first)) << each.code;
        EXPECT_TRUE(near(c3, each.third)) << each.code;
        // Corners 2 and 4 follow from the other two. Corner 2 has the x of corner 3 and the z of
        // corner 1, corner 4 the reverse, so the four form a rectangle in order around its edge.
        EXPECT_TRUE(near(c2, Vector(c3.getX(), 0.0f, c1.getZ(), 1.0f))) << each.code;
        EXPECT_TRUE(near(c4, Vector(c1.getX(), 0.0f, c3.getZ(), 1.0f))) << each.code;
    }
}

TEST_F(ParticleSystemTest, AtlasCellsGiveTheTextureCoordinates) {
    SimpleParticleSystem system(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    system.setVariationCount(Vector(4.0f, 2.0f));
    // Four columns and two rows make a cell 1/4 wide and 1/2 high.
    EXPECT_TRUE(near(system.getVariationDimension(), Vector(0.25f, 0.5f, 0.0f, 1.0f)));
    Particle particle = made(1000, 0, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    // Column 3 and row 1, both counted from zero: u runs from 3 * 0.25 = 0.75 to 1, v from 1 * 0.5
    // = 0.5 to 1.
    particle.setVariation(3, 1);
    particle.setColor(Vector(0.1f, 0.2f, 0.3f, 0.4f));
    system.getParticles().push_back(particle);
    system.buildVertices();
    const std::vector<float>& v = system.getVertices();
    // One quad has four corners of nine floats: position in 0 to 2, texture coordinates in 3 and
    // 4, colour in 5 to 8. A change to this layout has to be repeated in the offsets below.
    ASSERT_EQ(v.size(), 36u);
    // Corners 1 and 2 have the larger v and corners 3 and 4 the smaller one, while u goes up and
    // back down around the quad.
    const float expected[4][2] = {{0.75f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {0.75f, 0.5f}};
    for (int corner = 0; corner < 4; ++corner) {
        const float* vertex = v.data() + corner * 9;
        EXPECT_FLOAT_EQ(vertex[3], expected[corner][0]) << corner;
        EXPECT_FLOAT_EQ(vertex[4], expected[corner][1]) << corner;
        EXPECT_EQ(std::vector<float>(vertex + 5, vertex + 9), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    }
    // Counts below one are taken as one.
    system.setVariationCount(Vector(0.0f, -3.0f));
    // One by one makes the cell the whole texture. Dividing by the given 0 would give no usable
    // size.
    EXPECT_TRUE(near(system.getVariationDimension(), Vector(1.0f, 1.0f, 0.0f, 1.0f)));
}

TEST_F(ParticleSystemTest, TheParticleOriginDecidesWhetherParticlesFollowTheSystem) {
    // A system starts out with an origin that makes its particles follow it; setting null cuts
    // that link. Each round builds a new system so the default is in force again.
    for (bool follow : {true, false}) {
        SimpleParticleSystem system(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f));
        if (!follow) {
            system.setParticleOrigin(nullptr);
        }
        system.getParticles().push_back(made(1000, 0, Vector(1.0f, 0.0f, 0.0f, 1.0f)));
        system.buildVertices();
        // The first float is the x of corner 1. Only its change is compared, so the offset of the
        // corner from the particle's position cancels out.
        const float before = system.getVertices()[0];
        system.setPosition(Vector(10.0f, 0.0f, 0.0f, 1.0f));
        system.buildVertices();
        // The system moves from 0 to 10 while the particle's own position stays at 1, so the whole
        // difference comes from the origin.
        EXPECT_FLOAT_EQ(system.getVertices()[0] - before, follow ? 10.0f : 0.0f) << follow;
    }
}

TEST_F(ParticleSystemTest, BillboardsFaceTheCamera) {
    SimpleParticleSystem system(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    orvek::scene::PerspectiveCamera camera(scene);
    // The camera looks along +y with +z up, which differs from the system's own axes (front +x,
    // left +y) and so shows which of the two is used.
    camera.facePoint(Vector(0.0f, 1.0f, 0.0f, 1.0f), Vector(0.0f, 0.0f, 1.0f, 1.0f));
    Vector front, left, up;
    // Without a camera, the system's own axes.
    system.getOrientation(front, left, up);
    EXPECT_TRUE(near(left, Vector(0.0f, 1.0f, 0.0f, 1.0f)));
    scene.setCamera(&camera);
    system.getOrientation(front, left, up);
    // Front points back at the viewer, opposite to the camera's viewing direction.
    EXPECT_TRUE(near(front, Vector(0.0f, -1.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(near(left, Vector(1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(near(up, Vector(0.0f, 0.0f, 1.0f, 1.0f)));
    system.setBillboarded(false);
    system.getOrientation(front, left, up);
    // The camera is still set here, so the system's own axes return because of the flag alone.
    EXPECT_TRUE(near(front, Vector(1.0f, 0.0f, 0.0f, 1.0f)));
    // The camera is a local and ends before the fixture's scene, which must not be left pointing
    // at it.
    scene.setCamera(nullptr);
}

TEST_F(ParticleSystemTest, OwnsItsEmittersAndAffectors) {
    bool kept = false;
    bool owned = false;
    bool affectorGone = false;
    bool removedAffectorGone = false;
    // Made outside the inner block because it has to outlive the system. It is removed from the
    // system before the block ends, and the test then deletes it itself.
    auto* keptEmitter = new particletesting::PointEmitter(scene, &kept);
    {
        SimpleParticleSystem system(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f));
        // Set before the emitters are added: the check further down expects an added emitter to
        // have received these counts.
        system.setVariationCount(Vector(3.0f, 2.0f));
        auto* emitter = new particletesting::PointEmitter(scene, &owned);
        system.addEmitter(emitter);
        // Adding the same emitter again has no effect. Without that, the system would list it
        // twice and face deleting it twice.
        system.addEmitter(emitter);
        system.addEmitter(keptEmitter);
        EXPECT_EQ(system.getEmitters().size(), 2u);
        EXPECT_EQ(system.getChildren().size(), 2u);
        EXPECT_EQ(emitter->getSystem(), &system);
        EXPECT_TRUE(near(emitter->getVariationCount(), Vector(3.0f, 2.0f, 0.0f, 1.0f)));
        // Removing hands the emitter back to the caller undeleted and with no parent.
        system.removeEmitter(keptEmitter);
        EXPECT_EQ(system.getChildren().size(), 1u);
        EXPECT_EQ(keptEmitter->getParent(), nullptr);

        auto* affector = new particletesting::NoteAffector(affectorGone);
        // This one lives on the stack, so it must be taken out again before the system deletes the
        // affectors it holds.
        particletesting::NoteAffector removed(removedAffectorGone);
        system.addAffector(affector);
        system.addAffector(affector);
        system.addAffector(&removed);
        system.removeAffector(&removed);
        system.update(1);
        // Added twice but called once in the update, so repeated adding is ignored for affectors
        // as well.
        EXPECT_EQ(affector->calls, 1);
        EXPECT_EQ(removed.calls, 0);
    }
    EXPECT_TRUE(owned);
    EXPECT_TRUE(affectorGone);
    EXPECT_FALSE(kept);
    delete keptEmitter;
    EXPECT_TRUE(kept);
}

TEST_F(ParticleSystemTest, AnEmitterDeletedAnotherWayLeavesTheSystem) {
    bool registeredGone = false;
    bool directGone = false;
    auto* system = new SimpleParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    scene.addChild(system);
    auto* registered = new particletesting::PointEmitter(scene, &registeredGone);
    auto* direct = new particletesting::PointEmitter(scene, &directGone);
    auto* kept = new particletesting::PointEmitter(scene);
    for (particletesting::PointEmitter* emitter : {registered, direct, kept}) {
        // One particle per 10 ms, so the 100 ms update near the end is long enough for the
        // remaining emitter to place some.
        emitter->setParticleRate(1, 10);
        emitter->setParticleLifeTime(1000, 1000);
        system->addEmitter(emitter);
    }
    // Registration only queues the emitter; it goes at the end of the scene's update pass. The
    // other one is deleted on the spot, and both ways must take it out of the system's emitter
    // list and its children.
    registered->registerForDeletion();
    scene.update(1);
    EXPECT_TRUE(registeredGone);
    delete direct;
    EXPECT_TRUE(directGone);
    EXPECT_EQ(system->getEmitters(), std::vector<orvek::scene::ParticleEmitter*>{kept});
    EXPECT_EQ(system->getChildren(), std::vector<orvek::scene::Component*>{kept});
    // This goes through the emitter list, where a pointer left over from either deleted emitter
    // would be used after its end.
    system->update(100);
    EXPECT_GT(kept->placed, 0);
    // A system that goes first takes the rest with it.
    delete system;
    EXPECT_TRUE(scene.getChildren().empty());
}

TEST_F(ParticleSystemTest, IsClearOnceTheParticlesAreGoneAndTheEmittersEmpty) {
    // A fixed seed on this thread makes the run repeatable; the earlier generator comes back when
    // the local ends.
    particletesting::SeededRandom random;
    SimpleParticleSystem system(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    auto* emitter = new particletesting::PointEmitter(scene);
    emitter->setShots(1);
    emitter->setParticleRate(3, 100);
    emitter->setParticleLifeTime(50, 50);
    system.addEmitter(emitter);
    // There are no particles yet, but the emitter still has its one shot to give, and that is
    // enough to keep the system from being clear.
    EXPECT_FALSE(system.isClear());
    unsigned int updates = 0;
    // The limit turns a system that doesn't become clear into a failed check instead of an endless
    // loop. 100 updates cover 1000 ms, well past the 100 ms shot plus 50 ms of life.
    while (!system.isClear() && updates < 100) {
        system.update(10);
        ++updates;
    }
    EXPECT_TRUE(system.isClear());
    EXPECT_EQ(emitter->placed, 3);
    // Passed on: the emitters restart.
    system.setEnabled(false);
    EXPECT_FALSE(system.isEnabled());
    EXPECT_FALSE(emitter->isEnabled());
    EXPECT_EQ(emitter->getClock(), 0u);
}

TEST_F(ParticleSystemTest, SystemsUpdateConcurrentlyOnAnUpdateQueueWithFourThreads) {
    orvek::scene::SceneFactory& factory = *scene.getFactory();
    // Queue 21 gets four threads. It has to exist before the pass, because items that name a
    // number without a queue are skipped.
    ASSERT_TRUE(scene.addUpdateQueue(factory.createUpdateQueue(21, 4)));
    std::vector<SimpleParticleSystem*> systems;
    // Far more systems than threads, so several of them update at the same time.
    for (int i = 0; i < 24; ++i) {
        SimpleParticleSystem* system = factory.createSimpleParticleSystem(Vector(float(i), 0.0f, 0.0f, 1.0f));
        orvek::scene::SphereEmitter* emitter =
            factory.createSphereEmitter(Vector(0.0f, 0.0f, 1.0f), Vector(360.0f, 90.0f, 2.0f));
        emitter->setParticleRate(50, 100);
        system->addEmitter(emitter);
        system->addAffector(new orvek::scene::ColorAffector());
        system->addToUpdateQueue(21, 0);
        scene.addChild(system);
        systems.push_back(system);
    }
    for (int pass = 0; pass < 20; ++pass) {
        scene.update(10);
    }
    // 200 ms at 50 per 100 ms: about 100 particles each, all alive, each with its quad.
    for (const SimpleParticleSystem* system : systems) {
        // Wide bounds around the expected 100 leave room for variation in how many particles
        // appear.
        EXPECT_GE(system->getParticles().size(), 60u);
        EXPECT_LE(system->getParticles().size(), 150u);
        // Particles and vertices must agree within each system: 100 particles would need 100 * 4 *
        // VERTEX_FLOATS floats.
        EXPECT_EQ(system->getVertices().size(), system->getParticles().size() * 4 * SimpleParticleSystem::VERTEX_FLOATS);
    }
}

} // namespace
