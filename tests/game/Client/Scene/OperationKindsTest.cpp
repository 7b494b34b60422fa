// The operation views on the map: the base's clock, sounds and reveals, and
// what each kind shows as its operation deploys and disappears.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Core/Math.h"
#include "engine/Scene/AnimatedModel.h"
#include "engine/Scene/AnimatedParticleSystem.h"
#include "engine/Scene/SimpleModel.h"
#include "engine/Scene/SimpleParticleSystem.h"
#include "game/Client/Scene/Effect/Smoke.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/ExplosionView.h"
#include "game/Client/Scene/FogOfWarView.h"
#include "game/Client/Scene/Operation/BlackHole.h"
#include "game/Client/Scene/Operation/DropPod.h"
#include "game/Client/Scene/Operation/EMPBeam.h"
#include "game/Client/Scene/Operation/Growth.h"
#include "game/Client/Scene/Operation/Missile.h"
#include "game/Client/Scene/Operation/NanoRobots.h"
#include "game/Client/Scene/Operation/OperationView.h"
#include "game/Client/Scene/Operation/Promotion.h"
#include "game/Client/Scene/Operation/Satellite.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "tests/game/Client/Scene/WeaponTesting.h"
#include "tests/support/Found.h"

namespace {

using orvek::core::Vector;
using tarsune::client::scene::Topography;
using tarsune::world::Operation;
namespace view = tarsune::client::scene::operation;

const std::string TIMED = "    <state name=\"Deploy\" duration=\"1000\" sound=\"Operations/BlackHoleDeploy\"/>\n"
                          "    <state name=\"Disappear\" duration=\"1000\" sound=\"Operations/SatelliteDeploy\"/>\n";

class OperationKindsTest : public weapontesting::WeaponTest {
protected:
    void writeKinds() {
        for (const char* category : {"BlackHole", "EMPBeam", "Growth", "NanoRobots", "Promotion", "Satellite",
                                     "Bombardment", "Missile"}) {
            writeOperation(std::string("Test") + category, category, TIMED);
        }
        writeOperation("TestDropPod", "DropPod",
                       TIMED + "    <state name=\"Deploy/Land\" duration=\"600\" sound=\"Operations/DropPodLand\"/>\n"
                               "    <state name=\"Deploy/Open\" duration=\"400\"/>\n");
    }

    view::Operation& shown(const Operation& operation) const {
        return testsupport::found(scene->getOperationView().getOperation(operation.getID()), "the operation's view");
    }

    // A territory near the focus that the controlling player does not sight.
    tarsune::world::Territory& unsighted() const {
        for (int dy = 3; dy < 8; ++dy) {
            for (int dx = 3; dx < 12; ++dx) {
                if (!world->getController().hasSightedTerritory(at(dx, dy))) {
                    return at(dx, dy);
                }
            }
        }
        ADD_FAILURE() << "no unsighted territory";
        return at(0, 0);
    }

    static void step(view::Operation& v, unsigned int duration, unsigned int elapsed = 10) {
        for (unsigned int t = 0; t < duration; t += elapsed) {
            v.update(elapsed);
        }
    }
};

TEST_F(OperationKindsTest, TheBaseMirrorsTheStateRevealsForItsOwnerAndPlaysWhereTheLocalPlayerHears) {
    writeKinds();
    singleMembers({"Tank0"});
    start();
    weapontesting::addMesh("Test/Nothing", {{"Body", Vector(0, 0, 0)}}, gameData());
    // Player 0 sights the territory of its unit.
    addUnit("Tank0", at(0, 0), 0, "None");
    tarsune::world::Territory& far = unsighted();

    // A black hole of player 0 on unsighted ground: revealed, heard.
    Operation& own = launch("TestBlackHole", &far, 0);
    auto& hole = dynamic_cast<view::BlackHole&>(shown(own));
    EXPECT_EQ(hole.getParent(), scene->getTerritoryNode(far.getID()));
    own.setState(Operation::DEPLOY, true, false, false);
    EXPECT_TRUE(hole.hasState(Operation::DEPLOY));
    EXPECT_EQ(hole.getStateDuration(), 1000u);
    EXPECT_TRUE(scene->getFogOfWarView().getRevealedTerritories().count(&far));
    for (const auto* neighbour : far.getNeighborsNearby()) {
        EXPECT_TRUE(scene->getFogOfWarView().getRevealedTerritories().count(const_cast<tarsune::world::Territory*>(neighbour)));
    }
    EXPECT_EQ(soundsPlayed.of(hole), std::vector<std::string>{"Operations/BlackHoleDeploy"});
    EXPECT_TRUE(hole.getSystem()->isEnabled());
    // Placed 64 above the ground point.
    const Vector ground = scene->getTopography().getClampedPositionByPosition(far.getPosition()) - far.getPosition();
    EXPECT_NEAR(hole.getPosition().getZ(), ground.getZ() + 64.0f, 1e-3f);
    // Its own timer ends Deploy's effect; the world's move runs the exit again harmlessly.
    step(hole, 1000);
    EXPECT_FALSE(hole.getSystem()->isEnabled());
    own.setState(Operation::DISAPPEAR, true, false, false);
    EXPECT_FALSE(hole.getSystem()->isEnabled());
    // Deleting the view removes its reveals.
    world->sendMessage(tarsune::world::WorldMessage::OPERATION_REMOVED, &own);
    EXPECT_FALSE(scene->getFogOfWarView().getRevealedTerritories().count(&far));

    // Player 1's operation on unsighted ground reveals nothing and is not heard;
    // on sighted ground it is heard.
    struct Case {
        tarsune::world::Territory* target;
        bool heard;
    };
    for (const Case& c : std::vector<Case>{{&far, false}, {&at(0, 0), true}}) {
        Operation& other = launch("TestNanoRobots", c.target, 1);
        auto& nano = dynamic_cast<view::NanoRobots&>(shown(other));
        other.setState(Operation::DEPLOY, true, false, false);
        EXPECT_TRUE(nano.getSystem()->isEnabled());
        EXPECT_EQ(soundsPlayed.of(nano).size(), c.heard ? 1u : 0u);
        EXPECT_TRUE(scene->getFogOfWarView().getRevealedTerritories().empty());
        world->sendMessage(tarsune::world::WorldMessage::OPERATION_REMOVED, &other);
    }

    // A first change already in Disappear skips the Deploy hooks: the pod
    // sinks from the node's origin and never fell.
    Operation& late = launch("TestDropPod", &at(1, 0), 0);
    auto& pod = dynamic_cast<view::DropPod&>(shown(late));
    late.setState(Operation::DISAPPEAR, true, false, false);
    EXPECT_TRUE(pod.hasState(Operation::DISAPPEAR));
    EXPECT_TRUE(pod.getDeploy().hasState(view::DropPod::Deploy::START));
    step(pod, 500);
    EXPECT_NEAR(pod.getModel()->getPosition().getZ(), -128.0f, 3.0f);
    EXPECT_FALSE(pod.getDust()->isEnabled());

    // No target: detached, the state mirrored, the clock stopped.
    Operation& aimless = launch("TestGrowth", nullptr, 0);
    view::Operation& lost = shown(aimless);
    aimless.setState(Operation::DEPLOY, true, false, false);
    EXPECT_EQ(lost.getParent(), nullptr);
    EXPECT_TRUE(lost.hasState(Operation::DEPLOY));
    for (int i = 0; i < 10; ++i) {
        scene->update(17);
    }
    EXPECT_EQ(lost.getStateProgress(), 0u);
    // A change repeating the state runs no hook and keeps the progress.
    Operation& growth = launch("TestGrowth", &at(0, 0), 0);
    auto& green = dynamic_cast<view::Growth&>(shown(growth));
    growth.setState(Operation::DEPLOY, true, false, false);
    step(green, 300);
    green.getSystem()->setEnabled(false);
    world->sendMessage(tarsune::world::WorldMessage::OPERATION_CHANGED, &growth);
    EXPECT_EQ(green.getStateProgress(), 300u);
    EXPECT_FALSE(green.getSystem()->isEnabled());
}

TEST_F(OperationKindsTest, KindsShowTheirEffectsOverTheirStates) {
    writeKinds();
    start();
    tarsune::world::Territory& far = unsighted();

    // Satellite: the scan fades in over a quarter, out over the last one, and turns once a second.
    Operation& scan = launch("TestSatellite", &at(0, 0), 0);
    auto& satellite = dynamic_cast<view::Satellite&>(shown(scan));
    scan.setState(Operation::DEPLOY, true, false, false);
    scan.setState(Operation::DISAPPEAR, true, false, false);
    EXPECT_TRUE(satellite.isVisible());
    EXPECT_NEAR(satellite.getPosition().getZ(), Topography::GRID_BASE, 1e-4f);
    EXPECT_EQ(soundsPlayed.of(satellite), std::vector<std::string>{"Operations/SatelliteDeploy"});
    const orvek::core::Matrix turned = satellite.getScan().getRotation();
    const std::vector<std::pair<unsigned int, float>> alphas = {
        {0, 0.0f}, {120, 0.48f}, {250, 1.0f}, {500, 1.0f}, {750, 1.0f}, {880, 0.48f}};
    unsigned int now = 0;
    for (const auto& [t, alpha] : alphas) {
        step(satellite, t - now);
        now = t;
        EXPECT_NEAR(satellite.getScan().getAlpha(), alpha, 1e-4f) << t;
    }
    step(satellite, 1000 - now - 10);
    // One turn after a second (the last 10 ms of the second still to come).
    const Vector x = satellite.getScan().getRotation() * Vector(1, 0, 0, 0);
    const Vector x0 = orvek::core::Math::getRotation(Vector(0, 0, 1, 1), 3.6f) * (turned * Vector(1, 0, 0, 0));
    weapontesting::expectNear(x, x0, 1e-3f);
    satellite.update(10);
    EXPECT_NEAR(satellite.getScan().getAlpha(), 0.0f, 1e-4f);
    EXPECT_FALSE(satellite.isVisible());

    // Bombardment: an explosion only where the local player sees; its sound only for its own player.
    struct Bomb {
        tarsune::world::Territory* target;
        unsigned int player;
        std::size_t sounds;
    };
    for (const Bomb& b : std::vector<Bomb>{{&far, 1, 0}, {&far, 0, 1}}) {
        Operation& bomb = launch("TestBombardment", b.target, b.player);
        const std::size_t before = scene->getExplosionView().getExplosions().size();
        bomb.setState(Operation::DEPLOY, true, false, false);
        EXPECT_EQ(scene->getExplosionView().getExplosions().size(), before);
        EXPECT_EQ(soundsPlayed.of(shown(bomb)).size(), b.sounds);
    }

    // Growth, promotion and nano robots sparkle through Deploy; exit twice changes nothing.
    for (const char* type : {"TestGrowth", "TestPromotion", "TestNanoRobots"}) {
        SCOPED_TRACE(type);
        Operation& operation = launch(type, &at(1, 0), 0);
        view::Operation& v = shown(operation);
        orvek::scene::ParticleSystem* system = nullptr;
        if (auto* g = dynamic_cast<view::Growth*>(&v)) {
            system = g->getSystem();
        } else if (auto* p = dynamic_cast<view::Promotion*>(&v)) {
            system = p->getSystem();
        } else {
            system = dynamic_cast<view::NanoRobots&>(v).getSystem();
        }
        EXPECT_FALSE(system->isEnabled());
        operation.setState(Operation::DEPLOY, true, false, false);
        EXPECT_TRUE(system->isEnabled());
        system->update(100);
        step(v, 1000);
        EXPECT_FALSE(system->isEnabled());
        operation.setState(Operation::DISAPPEAR, true, false, false);
        EXPECT_FALSE(system->isEnabled());
        // Sparkles alive finish their life.
        EXPECT_FALSE(system->getParticles().empty());
        system->update(100);
        EXPECT_FALSE(system->getParticles().empty());
    }

    // EMP: the beam in Deploy, the discharge in Disappear with Deploy's sound.
    Operation& emp = launch("TestEMPBeam", &at(2, 0), 0);
    auto& beam = dynamic_cast<view::EMPBeam&>(shown(emp));
    emp.setState(Operation::DEPLOY, true, false, false);
    EXPECT_TRUE(beam.getBeam()->isEnabled());
    EXPECT_FALSE(beam.getExplosion()->isEnabled());
    EXPECT_TRUE(soundsPlayed.of(beam).empty());
    beam.getBeam()->update(100);
    emp.setState(Operation::DISAPPEAR, true, false, false);
    EXPECT_TRUE(beam.getExplosion()->isEnabled());
    EXPECT_EQ(soundsPlayed.of(beam), std::vector<std::string>{"Operations/BlackHoleDeploy"});
    step(beam, 1000);
    EXPECT_FALSE(beam.getBeam()->isEnabled());
    EXPECT_FALSE(beam.getExplosion()->isEnabled());
    // The one beam sprite lives out its 500 ms.
    EXPECT_EQ(beam.getBeam()->getParticles().size(), 1u);
}

TEST_F(OperationKindsTest, PodsFallOpenAndSinkAndMissilesStrikeTheSurfaceOnce) {
    writeKinds();
    start();
    // The pod: 1500 above its landing point, there at the end of Land, 256 below it at the end of Disappear.
    Operation& drop = launch("TestDropPod", &at(0, 0), 0);
    auto& pod = dynamic_cast<view::DropPod&>(shown(drop));
    drop.setState(Operation::DEPLOY, true, false, false);
    const Vector landing = pod.getLandingPosition();
    const Vector bare = scene->getTopography().getPositionByPosition2D(at(0, 0).getPosition()) - at(0, 0).getPosition();
    EXPECT_NEAR(landing.getZ(), bare.getZ(), 1e-3f);
    EXPECT_EQ(soundsPlayed.of(pod), std::vector<std::string>{"Operations/DropPodLand"});
    weapontesting::expectNear(pod.getModel()->getPosition(), landing + Vector(0, 0, 1500, 0), 1e-3f);
    step(pod, 300);
    EXPECT_NEAR(pod.getModel()->getPosition().getZ(), landing.getZ() + 750.0f, 30.0f);
    step(pod, 300);
    ASSERT_TRUE(pod.getDeploy().hasState(view::DropPod::Deploy::OPEN));
    step(pod, 10);
    weapontesting::expectNear(pod.getModel()->getPosition(), landing, 1e-3f);
    EXPECT_TRUE(pod.getDust()->isEnabled());
    EXPECT_TRUE(pod.getModel()->hasAnimation("Operations/DropPodOpening"));
    // One burst of 30 clouds.
    EXPECT_EQ(pod.getDust()->getParticles().size(), 0u);
    std::size_t clouds = 0;
    for (int i = 0; i < 50; ++i) {
        pod.getDust()->update(10);
        clouds = std::max(clouds, pod.getDust()->getParticles().size());
    }
    EXPECT_EQ(clouds, 30u);
    drop.setState(Operation::DISAPPEAR, true, false, false);
    step(pod, 1000);
    weapontesting::expectNear(pod.getModel()->getPosition(), landing - Vector(0, 0, 256, 0), 1e-2f);

    // The missile: 1500 above the impact at p = 0, touching it at p = 1, its trail at it all along.
    tarsune::world::Territory* sea = nullptr;
    for (tarsune::world::Territory* t : world->getTerritoryManager().getItems()) {
        if (t != nullptr && scene->getTopography().getHeightByPosition2D(t->getPosition()) < Topography::WATER - 1.0f) {
            sea = t;
            break;
        }
    }
    ASSERT_NE(sea, nullptr);
    for (tarsune::world::Territory* target : {&at(1, 0), sea}) {
        Operation& strike = launch("TestMissile", target, 0);
        auto& missile = dynamic_cast<view::Missile&>(shown(strike));
        strike.setState(Operation::DEPLOY, true, false, false);
        const Vector impact = missile.getTargetPosition();
        const Vector surface =
            scene->getTopography().getClampedPositionByPosition(target->getPosition()) - target->getPosition();
        EXPECT_NEAR(impact.getZ(), surface.getZ(), 1e-3f);
        if (target == sea) {
            EXPECT_NEAR(impact.getZ(), Topography::WATER, 1e-3f);
        }
        weapontesting::expectNear(missile.getModel()->getPosition(), impact + Vector(0, 0, 1500, 0), 1e-3f);
        EXPECT_TRUE(missile.getTrail()->isEnabled());
        for (unsigned int t = 0; t < 990; t += 10) {
            missile.update(10);
            const Vector trail = missile.getTrail()->getPosition() + missile.getTrail()->getEmitter()->getPosition();
            weapontesting::expectNear(trail, missile.getModel()->getPosition(), 1e-3f);
        }
        // Each update places it by the progress before the update: 980 of 1000 ms.
        EXPECT_NEAR(missile.getModel()->getPosition().getZ(), impact.getZ() + 1500.0f * 0.02f, 1e-2f);
        EXPECT_FALSE(missile.getExplosion()->isEnabled());
        missile.update(10);
        // The impact: hidden missile, four systems fired.
        EXPECT_FALSE(missile.getModel()->isVisible());
        EXPECT_FALSE(missile.getTrail()->isEnabled());
        for (auto* system : std::vector<orvek::scene::ParticleSystem*>{missile.getExplosion(), missile.getSmoke1(),
                                                                      missile.getSmoke2(), missile.getShockwave()}) {
            EXPECT_TRUE(system->isEnabled());
        }
        std::size_t fireballs = 0;
        for (int i = 0; i < 20; ++i) {
            missile.getExplosion()->update(10);
            fireballs = std::max(fireballs, missile.getExplosion()->getParticles().size());
        }
        // Exit Deploy again (the world's move): each single shot is already spent.
        strike.setState(Operation::DISAPPEAR, true, true, false);
        for (int i = 0; i < 20; ++i) {
            missile.getExplosion()->update(10);
            fireballs = std::max(fireballs, missile.getExplosion()->getParticles().size());
        }
        EXPECT_EQ(fireballs, 1u);
    }
    // A Deploy without a duration counts as complete: the missile at the impact, never a NaN.
    Operation& untimed = launch("TestMissile", &at(2, 0), 0);
    auto& quick = dynamic_cast<view::Missile&>(shown(untimed));
    untimed.setState(Operation::DEPLOY, true, false, false);
    quick.setStateDuration(0);
    quick.update(10);
    EXPECT_FALSE(std::isnan(quick.getModel()->getPosition().getZ()));
    weapontesting::expectNear(quick.getModel()->getPosition(), quick.getTargetPosition(), 1e-3f);
}

} // namespace
