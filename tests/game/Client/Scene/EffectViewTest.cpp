// The scene's effects: muzzle flashes pulsing, barrages flying, and the
// ready-made particle presets of units and operations.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Core/Math.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/Effect/AcidBarrage.h"
#include "game/Client/Scene/Effect/Blood.h"
#include "game/Client/Scene/Effect/ClusterExplosion.h"
#include "game/Client/Scene/Effect/MissileBarrage.h"
#include "game/Client/Scene/Effect/MuzzleFlash.h"
#include "game/Client/Scene/Effect/Ripples.h"
#include "game/Client/Scene/Effect/Smoke.h"
#include "tests/game/Client/Scene/WeaponTesting.h"

namespace {

using orvek::core::Vector;
using namespace tarsune::client::scene::effect;

class EffectViewTest : public weapontesting::WeaponTest {};

// Steps a system in 10 ms updates and returns the most particles alive at once.
std::size_t peak(orvek::scene::ParticleSystem& system, unsigned int duration) {
    std::size_t most = 0;
    for (unsigned int t = 0; t < duration; t += 10) {
        system.update(10);
        most = std::max(most, system.getParticles().size());
    }
    return most;
}

TEST_F(EffectViewTest, MuzzleFlashesGrowShrinkAndPauseOnTheirOwnClock) {
    start();
    struct Case {
        double interval;
        // The flash scale after each 16 ms update.
        std::vector<float> scales;
    };
    const std::vector<Case> cases = {
        // Grows 80 ms, shrinks 20 ms; the 7th update (4 ms left) starts the next flash at once.
        {0.0, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.2f, 0.001f, 0.2f}},
        // After the flash the size rests for the 400 ms of pause (25 updates).
        {400.0, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.2f, 0.001f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        MuzzleFlash flash(*scene, 100.0, c.interval);
        EXPECT_FLOAT_EQ(flash.getFlashScale(), 0.001f);
        flash.setActive(true);
        float angle = flash.getAngle();
        for (std::size_t i = 0; i < c.scales.size(); ++i) {
            flash.update(16);
            EXPECT_NEAR(flash.getFlashScale(), c.scales[i], 1e-5f) << i;
            if (i == 6) {
                // A new roll for each flash.
                EXPECT_NE(flash.getAngle(), angle);
                EXPECT_EQ(flash.getRemaining(), 100u);
                EXPECT_EQ(flash.getPause(), static_cast<unsigned int>(c.interval));
            } else if (i < 6) {
                EXPECT_EQ(flash.getAngle(), angle);
            }
        }
        if (c.interval > 0.0) {
            for (int i = 0; i < 24; ++i) {
                flash.update(16);
                EXPECT_FLOAT_EQ(flash.getFlashScale(), 0.001f);
            }
            flash.update(16);
            EXPECT_EQ(flash.getPause(), 0u);
            flash.update(16);
            EXPECT_NEAR(flash.getFlashScale(), 0.2f, 1e-5f);
        }
        // Switched off it keeps its state; switched on it starts afresh.
        flash.setActive(false);
        const unsigned int left = flash.getRemaining();
        flash.update(16);
        EXPECT_EQ(flash.getRemaining(), left);
        flash.setActive(true);
        EXPECT_EQ(flash.getRemaining(), 100u);
        EXPECT_EQ(flash.getPause(), 0u);
        // Placed on a muzzle with its size in the rotation.
        flash.update(16);
        flash.update(16);
        flash.setFromTransformation(orvek::core::Math::getTranslation(Vector(5.0f, 6.0f, 7.0f, 1.0f)));
        weapontesting::expectNear(flash.getPosition(), Vector(5.0f, 6.0f, 7.0f, 1.0f), 1e-4f);
        const Vector front = flash.getRotation() * Vector(1.0f, 0.0f, 0.0f, 0.0f);
        EXPECT_NEAR(front.getX(), 0.4f, 1e-4f);
    }
}

TEST_F(EffectViewTest, BarragesFlyTheirTimeOnASineArcAndLaunchAtMostOncePerUpdate) {
    start();
    orvek::scene::Container& node = *scene->getTerritoryNode(at(0, 0).getID());
    // A barrage on the node at (10, 0, 20); its particle origin is the node.
    auto* acid = new AcidBarrage(*scene, 2.0f, 800.0f, 3000.0f, 0.0f);
    node.addChild(acid);
    acid->setFromTransformation(orvek::core::Math::getTranslation(Vector(10.0f, 0.0f, 20.0f, 1.0f)));
    acid->setTerritoryNodeTransformation(&node.getTransformation());
    acid->setTarget(Vector(512.0f, 0.0f, 0.0f, 1.0f));
    acid->setActive(true);
    acid->update(16);
    ASSERT_EQ(acid->getEmitters().size(), 1u);
    const AcidBarrage::Emitter launched = acid->getEmitters()[0];
    // Launched from the muzzle's place in the node's frame, at the scattered target.
    weapontesting::expectNear(launched.start, Vector(10.0f, 0.0f, 20.0f, 1.0f), 1e-3f);
    const Vector aim = launched.start + launched.direction;
    EXPECT_GE(aim.getX(), 512.0f - 64.0f);
    EXPECT_LE(aim.getX(), 512.0f + 64.0f);
    EXPECT_GE(aim.getY(), -64.0f);
    EXPECT_LE(aim.getY(), 64.0f);
    EXPECT_NEAR(aim.getZ(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(launched.progress, 0.0f);
    // +0.02 a 16 ms update at 800 ms; 128 above the line at half time.
    float expected = 0.0f;
    bool landed = false;
    for (int n = 0; n < 60 && !landed; ++n) {
        expected += 16.0f / 800.0f;
        acid->update(16);
        ASSERT_EQ(acid->getEmitters().size(), expected > 1.0f ? 0u : 1u) << n;
        if (expected > 1.0f) {
            landed = true;
            break;
        }
        const AcidBarrage::Emitter& flying = acid->getEmitters()[0];
        EXPECT_FLOAT_EQ(flying.progress, expected);
        const Vector line = flying.start + flying.direction * flying.progress;
        const Vector at = flying.emitter->getPosition();
        EXPECT_NEAR(at.getX(), line.getX(), 1e-3f);
        EXPECT_NEAR(at.getZ() - line.getZ(), std::sin(flying.progress * orvek::core::Math::PI) * 128.0f, 1e-2f);
        if (std::fabs(flying.progress - 0.5f) < 1e-4f) {
            EXPECT_NEAR(at.getZ() - line.getZ(), 128.0f, 1e-2f);
        }
    }
    EXPECT_TRUE(landed);
    // Its blobs outlive it.
    EXPECT_FALSE(acid->getSystem().getParticles().empty());

    // One launch in an update of several seconds; what passes 1 lands in it.
    acid->update(4000);
    EXPECT_EQ(acid->getEmitters().size(), 1u);
    acid->update(4000);
    EXPECT_EQ(acid->getEmitters().size(), 1u);
    EXPECT_FLOAT_EQ(acid->getEmitters()[0].progress, 0.0f);

    // Switched off: no more launches; the countdown is back at the delay.
    auto* missiles = new MissileBarrage(*scene, 0.0f, 800.0f, 3000.0f, 500.0f);
    node.addChild(missiles);
    missiles->setTerritoryNodeTransformation(&node.getTransformation());
    missiles->setActive(true);
    for (int i = 0; i < 31; ++i) {
        missiles->update(16);
    }
    EXPECT_TRUE(missiles->getEmitters().empty());
    missiles->update(16);
    ASSERT_EQ(missiles->getEmitters().size(), 1u);
    // The 12 ms past the delay count toward the next launch: the rhythm keeps its interval.
    EXPECT_FLOAT_EQ(missiles->getCountdown(), 3000.0f - 12.0f);
    // Arc 0: a straight line.
    missiles->update(16);
    const MissileBarrage::Emitter& straight = missiles->getEmitters()[0];
    EXPECT_NEAR(straight.emitter->getPosition().getZ(),
                (straight.start + straight.direction * straight.progress).getZ(), 1e-3f);
    missiles->setActive(false);
    EXPECT_FLOAT_EQ(missiles->getCountdown(), 500.0f);
    for (int i = 0; i < 60; ++i) {
        missiles->update(16);
    }
    EXPECT_TRUE(missiles->getEmitters().empty());

    // Without the node's frame (the workshop preview) nothing is launched.
    auto* preview = new AcidBarrage(*scene, 2.0f, 800.0f, 3000.0f, 0.0f);
    node.addChild(preview);
    preview->setTerritoryNodeTransformation(nullptr);
    preview->setActive(true);
    preview->update(16);
    preview->update(5000);
    EXPECT_TRUE(preview->getEmitters().empty());
    node.removeChild(acid);
    node.removeChild(missiles);
    node.removeChild(preview);
    delete acid;
    delete missiles;
    delete preview;
}

TEST_F(EffectViewTest, PresetsBurstTheirCountsAndLeaveTheirParticlesWhereTheyWereLaid) {
    start();
    // A cluster explosion shows 15 sprites, and none when enabled again.
    ClusterExplosion cluster(*scene);
    EXPECT_EQ(peak(cluster, 2600), 15u);
    EXPECT_TRUE(cluster.getParticles().empty());
    cluster.setEnabled(false);
    cluster.setEnabled(true);
    EXPECT_EQ(peak(cluster, 1000), 0u);

    // Blood: 50 drops, all out within 250 ms.
    Blood blood(*scene);
    blood.setEnabled(true);
    EXPECT_EQ(peak(blood, 300), 50u);

    // Ripples stay in the world as the boat moves on.
    orvek::scene::Container boat(*scene, Vector(100.0f, 100.0f, 0.0f, 1.0f));
    auto* ripples = new Ripples(*scene);
    boat.addChild(ripples);
    for (int i = 0; i < 3; ++i) {
        ripples->update(10);
    }
    ASSERT_FALSE(ripples->getParticles().empty());
    const Vector laid = ripples->getParticles()[0].getPosition();
    EXPECT_NEAR(laid.getX(), 100.0f, 1.0f);
    boat.setPosition(Vector(400.0f, 100.0f, 0.0f, 1.0f));
    ripples->update(10);
    weapontesting::expectNear(ripples->getParticles()[0].getPosition(), laid, 1e-4f);
    // A ring laid now lies at the boat's new place.
    for (int i = 0; i < 4; ++i) {
        ripples->update(10);
    }
    EXPECT_NEAR(ripples->getParticles().back().getPosition().getX(), 400.0f, 1.0f);

    // Smoke puffs rest inside the system while its emitter moves on.
    Smoke smoke(*scene);
    smoke.update(10);
    ASSERT_FALSE(smoke.getParticles().empty());
    const Vector puff = smoke.getParticles()[0].getPosition();
    smoke.getEmitter()->setPosition(Vector(0.0f, 0.0f, 300.0f, 1.0f));
    smoke.update(10);
    weapontesting::expectNear(smoke.getParticles()[0].getPosition(), puff, 1e-4f);
    EXPECT_GT(smoke.getParticles().back().getPosition().getZ(), 299.0f);
}

} // namespace
