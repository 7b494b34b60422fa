// Weapons on the unit models: the volley's timing and sounds, the factory's
// classes, the muzzle effects on their bones, and where barrages aim.

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "engine/Scene/AnimatedParticleSystem.h"
#include "engine/Scene/ParticleSystem.h"
#include "game/Client/Scene/Effect/AcidBarrage.h"
#include "game/Client/Scene/Effect/Beam.h"
#include "game/Client/Scene/Effect/Fire.h"
#include "game/Client/Scene/Effect/MissileBarrage.h"
#include "game/Client/Scene/Effect/MuzzleFlash.h"
#include "game/Client/Scene/Weapon/AcidLauncher.h"
#include "game/Client/Scene/Weapon/Artillery.h"
#include "game/Client/Scene/Weapon/Cannon.h"
#include "game/Client/Scene/Weapon/Flak.h"
#include "game/Client/Scene/Weapon/FlameThrower.h"
#include "game/Client/Scene/Weapon/Laser.h"
#include "game/Client/Scene/Weapon/MachineGun.h"
#include "game/Client/Scene/Weapon/MissileLauncher.h"
#include "game/Client/Scene/Weapon/SniperRifle.h"
#include "game/Client/Scene/Weapon/Weapon.h"
#include "game/Client/Scene/Weapon/WeaponFactory.h"
#include "game/Client/Scene/WorkshopScene.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "tests/game/Client/Scene/WeaponTesting.h"

namespace {

using orvek::core::Vector;
using tarsune::client::scene::weapon::Weapon;
using weapontesting::WorldUnit;

// Reaches a world unit's weapon through its model, so that tests can step the weapon itself with
// chosen times.
class WeaponViewTest : public weapontesting::WeaponTest {
protected:
    // Each entry pairs a weapon with the bone it sits on. Use it where a weapon is expected; for a
    // unit without one, look at getWeapons() itself.
    Weapon& weapon(const WorldUnit& unit, std::size_t i = 0) const { return *member(unit).getWeapons().at(i).first; }
};

// Follows one gun through a full volley in 16 ms steps, then uses it again in Windup and in Fire.
// A type with a Windup of 0.5 ms and a gun out of the player's sight cover the untimed and the
// silent case.
TEST_F(WeaponViewTest, AVolleyRunsWindupFireWinddownOnTheBranchTimesWithOneSoundEach) {
    weapontesting::addMesh("Test/Gun", {{"Muzzle0", Vector(10, 0, 0)}}, gameData());
    writeWeapon("TestGun", "Automatic", {"Tank"}, "Test/Gun");
    // Below 1 ms a state has no time limit.
    writeWeapon("TestStuck", "Automatic", {"Tank"}, "Test/Gun", 0.5, 200, 400);
    singleMembers({"Tank0"});
    start();
    WorldUnit& unit = addUnit("Tank0", at(0, 0), 0, "TestGun");
    Weapon& w = weapon(unit);
    // Sounds depend on sight, so without this check the silence expected of the idle gun would
    // prove nothing.
    ASSERT_TRUE(world->getController().hasSightedTerritory(*unit.getTerritory()));
    EXPECT_TRUE(w.hasState(Weapon::IDLE));
    // 30 x 16 = 480 ms is longer than the Windup of 300 ms, so a gun that started on its own would
    // have left Idle and been heard.
    for (int i = 0; i < 30; ++i) {
        w.update(16);
    }
    // Never used: idle and silent.
    EXPECT_TRUE(w.hasState(Weapon::IDLE));
    EXPECT_TRUE(soundsPlayed.of(w).empty());

    // The state changes within use() itself, before the next update.
    w.use(1.0f);
    EXPECT_TRUE(w.hasState(Weapon::WINDUP));
    EXPECT_EQ(w.getStateDuration(), 300u);
    std::vector<std::pair<unsigned int, unsigned int>> entered;  // (state, update number)
    unsigned int last = w.getState();
    // 80 x 16 = 1280 ms outlasts the volley of 300 + 200 + 400 = 900 ms, which leaves time for an
    // unwanted second volley to show up in the list.
    for (unsigned int n = 1; n <= 80; ++n) {
        w.update(16);
        if (w.getState() != last) {
            entered.emplace_back(w.getState(), n);
            last = w.getState();
        }
    }
    // 18 x 16 = 288 < 300: Fire in the 19th update, the 4 ms beyond dropped;
    // 13 x 16 = 208 >= 200: Winddown 13 updates later; 25 x 16 = 400: Idle 25 later.
    const std::vector<std::pair<unsigned int, unsigned int>> expected = {
        {Weapon::FIRE, 19}, {Weapon::WINDDOWN, 32}, {Weapon::IDLE, 57}};
    EXPECT_EQ(entered, expected);
    // One entry per state shows that a sound belongs to entering a state and is not repeated by
    // the updates within it.
    EXPECT_EQ(soundsPlayed.of(w), (std::vector<std::string>{"Weapons/Windup", "Weapons/Cannon", "Weapons/Fire"}));

    // A use in Windup only takes the volume; in Fire it goes back to Windup.
    w.use(1.0f);
    // Leaves the gun 100 ms into Windup, so that a restart by the next use would show as a
    // progress of 0.
    w.update(100);
    w.use(0.0f);
    EXPECT_EQ(w.getStateProgress(), 100u);
    EXPECT_FLOAT_EQ(w.getEffectVolume(), 0.0f);
    // 100 + 200 = 300 ms reaches the end of Windup exactly, which is enough to enter Fire.
    w.update(200);
    ASSERT_TRUE(w.hasState(Weapon::FIRE));
    // Three sounds from the first volley and one from the second Windup make four; the Fire just
    // entered adds none.
    const std::size_t heard = soundsPlayed.of(w).size();
    w.use(1.0f);
    EXPECT_TRUE(w.hasState(Weapon::WINDUP));
    EXPECT_EQ(w.getStateProgress(), 0u);
    // Volume 0 kept the Fire state silent; the new Windup is heard.
    EXPECT_EQ(heard, 4u);
    EXPECT_EQ(soundsPlayed.of(w).size(), 5u);

    // Stuck in an untimed Windup, further uses change nothing.
    WorldUnit& stuck = addUnit("Tank0", at(1, 0), 0, "TestStuck");
    Weapon& s = weapon(stuck);
    s.use(1.0f);
    // 1600 ms pass, far more than the 0.5 ms in the type's file, and the gun must still be in
    // Windup.
    for (int i = 0; i < 100; ++i) {
        s.update(16);
    }
    EXPECT_TRUE(s.hasState(Weapon::WINDUP));
    // The 0.5 ms arrive as 0 whole milliseconds, and 0 stands for no limit rather than for a state
    // that ends at once.
    EXPECT_EQ(s.getStateDuration(), 0u);
    s.use(1.0f);
    // The one sound is that of the first use; the second neither restarts Windup nor plays it
    // again.
    EXPECT_EQ(soundsPlayed.of(s).size(), 1u);

    // On a territory the controlling player has not sighted nothing is heard.
    tarsune::world::Territory* far = nullptr;
    // Looks along one row away from the focus and stops at the first territory out of sight. If
    // the row has none, far stays null and the assertion below ends the test.
    for (int dx = 4; dx < 12 && far == nullptr; ++dx) {
        if (!world->getController().hasSightedTerritory(at(dx, 4))) {
            far = &at(dx, 4);
        }
    }
    ASSERT_NE(far, nullptr);
    // The unit belongs to player 1, so that it gives player 0 no sight of its own territory.
    // addUnit() works out the sight anew, which is why it is checked once more afterwards.
    WorldUnit& hidden = addUnit("Tank0", *far, 1, "TestGun");
    ASSERT_FALSE(world->getController().hasSightedTerritory(*hidden.getTerritory()));
    Weapon& h = weapon(hidden);
    h.use(1.0f);
    for (int i = 0; i < 80; ++i) {
        h.update(16);
    }
    // The full volley has run in these 1280 ms: missing sight silences the gun but does not stop
    // its states.
    EXPECT_TRUE(h.hasState(Weapon::IDLE));
    EXPECT_TRUE(soundsPlayed.of(h).empty());

    // The weapon's model wears the branch's mesh and the owner's colour.
    EXPECT_EQ(w.getModel().getMesh()->getName(), "Test/Gun");
    EXPECT_EQ(w.getFactionColor(), unit.getPlayer()->getColor());
}

// One table of categories and expected classes serves both ways of making a weapon: for a unit on
// the map and for a spec in the workshop. A null class means that no weapon may come out.
TEST_F(WeaponViewTest, TheFactoryBuildsTheClassOfEachCategoryAndNoneWhereDataIsMissing) {
    const std::vector<std::pair<std::string, const std::type_info*>> categories = {
        {"Artillery", &typeid(tarsune::client::scene::weapon::Artillery)},
        {"Automatic", &typeid(tarsune::client::scene::weapon::MachineGun)},
        {"Cannon", &typeid(tarsune::client::scene::weapon::Cannon)},
        {"Flak", &typeid(tarsune::client::scene::weapon::Flak)},
        {"Flame", &typeid(tarsune::client::scene::weapon::FlameThrower)},
        {"Laser", &typeid(tarsune::client::scene::weapon::Laser)},
        {"Missile", &typeid(tarsune::client::scene::weapon::MissileLauncher)},
        {"None", nullptr},
        {"Sniper", &typeid(tarsune::client::scene::weapon::SniperRifle)},
        {"Acid", &typeid(tarsune::client::scene::weapon::AcidLauncher)},
    };
    weapontesting::addMesh("Test/Gun", {{"Muzzle0", Vector(10, 0, 0)}}, gameData());
    for (const auto& [category, kind] : categories) {
        writeWeapon("Test" + category, category, {"Tank"}, "Test/Gun");
    }
    // No branch for tanks, and a branch without Winddown.
    writeWeapon("TestNoBranch", "Cannon", {"Mech"}, "Test/Gun");
    // The three zeros are unused, because the states are given as text; that text leaves out
    // Winddown.
    writeWeapon("TestNoWinddown", "Cannon", {"Tank"}, "Test/Gun", 0, 0, 0,
                "        <state name=\"Windup\" duration=\"300\"/>\n        <state name=\"Fire\" duration=\"300\"/>\n");
    singleMembers({"Tank0"});
    start();
    int column = 0;
    for (const auto& [category, kind] : categories) {
        SCOPED_TRACE(category);
        // Fills rows of six, for example column 7 goes to at(1, 1). The ten categories and the two
        // broken types take columns 0 to 11, so every unit has a territory to itself.
        WorldUnit& unit = addUnit("Tank0", at(column % 6, column / 6), 0, "Test" + category);
        ++column;
        const auto& weapons = member(unit).getWeapons();
        if (kind == nullptr) {
            EXPECT_TRUE(weapons.empty());
            continue;
        }
        ASSERT_EQ(weapons.size(), 1u);
        // typeid compares the exact class of the object, where a dynamic_cast would also accept a
        // class derived from the expected one.
        EXPECT_EQ(typeid(*weapons[0].first), *kind);
        // The map form: the unit and the world scene, no spec.
        EXPECT_EQ(weapons[0].first->getUnit(), &unit);
        EXPECT_EQ(weapons[0].first->getSpec(), nullptr);
    }
    for (const char* broken : {"TestNoBranch", "TestNoWinddown"}) {
        SCOPED_TRACE(broken);
        WorldUnit& unit = addUnit("Tank0", at(column % 6, column / 6), 0, broken);
        ++column;
        EXPECT_TRUE(member(unit).getWeapons().empty());
        // Asking the factory directly shows that the empty list above comes from the factory
        // returning null.
        EXPECT_EQ(tarsune::client::scene::weapon::WeaponFactory::create(unit, *scene), nullptr);
    }
    // The workshop form of the same table.
    maptesting::Window& window = maptesting::Window::get();
    tarsune::client::scene::WorkshopScene workshop(*world, window.getVideo(), nullptr, nullptr, &window.getInput(),
                                                   "Test", Vector(64.0f, 64.0f, 0.0f, 1.0f));
    // The workshop is a scene of its own and needs the recorder too, or the sound check below
    // would find nothing.
    workshop.setSoundListener(&soundsPlayed);
    for (const auto& [category, kind] : categories) {
        SCOPED_TRACE(category);
        // The weapon keeps a pointer to this spec, as the getSpec() check shows. The spec is
        // declared before the weapon so that it is destroyed after it.
        const tarsune::world::UnitSpec spec(*world, world->getUnitTypeManager().get("Tank0"),
                                            world->getWeaponTypeManager().get("Test" + category),
                                            world->getDeviceTypeManager().get("None"),
                                            world->getArmorTypeManager().get("None"));
        // create() hands over a raw pointer that the test has to delete; on the map the unit's
        // model holds the weapon instead.
        std::unique_ptr<Weapon> made(tarsune::client::scene::weapon::WeaponFactory::create(spec, workshop));
        if (kind == nullptr) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), *kind);
        EXPECT_EQ(made->getSpec(), &spec);
        EXPECT_EQ(made->getWorldScene(), nullptr);
        // In the workshop sounds play whatever the sight.
        made->use(1.0f);
        EXPECT_EQ(soundsPlayed.of(*made), std::vector<std::string>{"Weapons/Windup"});
        EXPECT_EQ(made->getFactionColor(), workshop.getColor());
    }
}

// Checks which bones get an effect, where the effects sit and when they are switched on. The laser
// at the end shows that a beam keeps its own length whatever the length of Fire.
TEST_F(WeaponViewTest, EffectsSitOnTheMuzzlesUpToTheFirstMissingNumberAndFollowTheFireState) {
    // Number 2 is missing, so the search ends there and Muzzle3 gets no effect although the bone
    // exists.
    weapontesting::addMesh("Test/Gap", {{"Muzzle0", Vector(10, 2, 1)}, {"Muzzle1", Vector(10, -2, 1)},
                                        {"Muzzle3", Vector(10, 0, 5)}},
                           gameData());
    weapontesting::addMesh("Test/Muzzleless", {{"Barrel", Vector(10, 0, 0)}}, gameData());
    writeWeapon("TestGap", "Artillery", {"Tank"}, "Test/Gap");
    writeWeapon("TestMuzzleless", "Artillery", {"Tank"}, "Test/Muzzleless");
    // No mesh of this name is added, which gives the case of a weapon without a mesh.
    writeWeapon("TestMeshless", "Flame", {"Tank"}, "Test/NoSuchMesh");
    writeWeapon("TestLaser", "Laser", {"Tank"}, "Test/Gap", 100, 3000, 100);
    singleMembers({"Tank0"});
    start();
    using Flash = tarsune::client::scene::effect::MuzzleFlash;
    using Guns = tarsune::client::scene::weapon::GenericWeapon<Flash>;
    struct Case {
        std::string weapon;
        std::vector<std::string> bones;
    };
    const std::vector<Case> cases = {{"TestGap", {"Muzzle0", "Muzzle1"}}, {"TestMuzzleless", {}}};
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // The cast to a reference throws std::bad_cast if the weapon does not carry muzzle
        // flashes, so a wrong class fails the test here.
        auto& gun = dynamic_cast<Guns&>(weapon(addUnit("Tank0", at(column++, 0), 0, c.weapon)));
        std::vector<std::string> bones;
        for (const auto& [bone, effect] : gun.getEffects()) {
            bones.push_back(bone);
            EXPECT_FALSE(effect->isVisible());
            // The weapon is the parent, so an effect's position is relative to the weapon. That is
            // why the bone's own coordinates can be expected further down, wherever the unit
            // stands.
            EXPECT_EQ(effect->getParent(), &gun);
        }
        EXPECT_EQ(bones, c.bones);
    }
    // Without a mesh: one effect at the weapon's origin.
    auto& flamer = dynamic_cast<tarsune::client::scene::weapon::GenericWeapon<tarsune::client::scene::effect::Fire>&>(
        weapon(addUnit("Tank0", at(column++, 0), 0, "TestMeshless")));
    ASSERT_EQ(flamer.getEffects().size(), 1u);
    // An empty bone name marks the effect that sits at the origin.
    EXPECT_EQ(flamer.getEffects()[0].first, "");

    // Fire places the flashes on their muzzles and switches them on; a use
    // in Fire keeps them on; the end of Fire switches them off.
    auto& gun = dynamic_cast<Guns&>(weapon(addUnit("Tank0", at(column++, 0), 0, "TestGap")));
    gun.use(1.0f);
    // One step of exactly the Windup's 300 ms enters Fire.
    gun.update(300);
    ASSERT_TRUE(gun.hasState(Weapon::FIRE));
    const Flash& first = *gun.getEffects()[0].second;
    EXPECT_TRUE(first.isVisible());
    EXPECT_NEAR(first.getPosition().getX(), 10.0f, 1e-4f);
    EXPECT_NEAR(first.getPosition().getY(), 2.0f, 1e-4f);
    EXPECT_NEAR(gun.getEffects()[1].second->getPosition().getY(), -2.0f, 1e-4f);
    gun.use(1.0f);
    EXPECT_TRUE(gun.hasState(Weapon::WINDUP));
    EXPECT_TRUE(first.isVisible());
    // Runs through the second Windup into Fire again; the next 200 ms end that Fire, and the
    // flashes go out on the way into Winddown.
    gun.update(300);
    gun.update(200);
    EXPECT_TRUE(gun.hasState(Weapon::WINDDOWN));
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(gun.getEffects()[1].second->isVisible());

    // A laser Fire of 3 s shows one beam of 2 s; so does one of 0.5 s.
    for (double fire : {3000.0, 500.0}) {
        SCOPED_TRACE(fire);
        auto& laser = dynamic_cast<tarsune::client::scene::weapon::Laser&>(
            weapon(addUnit("Tank0", at(column++, 0), 0, "TestLaser")));
        const tarsune::client::scene::effect::Beam& beam = *laser.getEffects()[0].second;
        laser.use(1.0f);
        laser.update(100);
        ASSERT_TRUE(laser.hasState(Weapon::FIRE));
        unsigned int emitted = 0;
        unsigned int shown = 0;
        // The weapon stands still while its beam's particles move on in steps of 10 ms. 4000 ms
        // cover the longer Fire and leave time after it for a late beam to appear.
        for (unsigned int t = 0; t < 4000; t += 10) {
            if (t == static_cast<unsigned int>(fire)) {
                // With a duration of 1 ms, the update of 1 ms is enough to end Fire at this
                // moment, so 500 cuts it off while the beam is still showing.
                laser.setStateDuration(1);
                laser.update(1);
            }
            beam.getSystem()->update(10);
            const std::size_t alive = beam.getSystem()->getParticles().size();
            if (alive > 0) {
                shown += 10;
                // The largest number alive at once catches overlapping beams. Beams that follow
                // each other are caught by the time shown, which would grow beyond 2000 ms.
                emitted = std::max<unsigned int>(emitted, static_cast<unsigned int>(alive));
            }
        }
        EXPECT_EQ(emitted, 1u);
        // The beam is sampled every 10 ms, so a tolerance of 20 allows two samples more or less.
        EXPECT_NEAR(double(shown), 2000.0, 20.0);
    }
}

// Checks three things about barrages: when each muzzle launches, how high the shots arc for a kind
// of unit, and where they aim. Targets are relative to the shooter's position, which both aiming
// checks at the end rely on.
TEST_F(WeaponViewTest, LaunchersFireTheirMuzzlesInTurnAtTheOpponentTheShorterWayRound) {
    weapontesting::addMesh("Test/Pod", {{"Muzzle0", Vector(8, -4, 0)}, {"Muzzle1", Vector(8, 0, 0)},
                                        {"Muzzle2", Vector(8, 4, 0)}},
                           gameData());
    writeWeapon("TestAcid", "Acid", {"Tank", "ATV"}, "Test/Pod", 100, 800, 100);
    writeWeapon("TestMissile", "Missile", {"Tank", "ATV"}, "Test/Pod", 100, 800, 100);
    singleMembers({"Tank0", "ATV0"});
    start();
    using Acid = tarsune::client::scene::effect::AcidBarrage;
    using Missiles = tarsune::client::scene::effect::MissileBarrage;
    auto& acid = dynamic_cast<tarsune::client::scene::weapon::AcidLauncher&>(
        weapon(addUnit("Tank0", at(0, 0), 0, "TestAcid")));
    ASSERT_EQ(acid.getEffects().size(), 3u);
    acid.use(1.0f);
    // Ends Windup exactly, so the barrages are set up by entering Fire before their first update
    // in the loop.
    acid.update(100);
    ASSERT_TRUE(acid.hasState(Weapon::FIRE));
    // The barrages are updated after the weapon in each frame.
    std::vector<int> launched(3, -1);
    // The last step is at 784 ms, so the weapon is still within its Fire of 800 ms when all three
    // launches have been noted.
    for (int t = 16; t <= 784; t += 16) {
        for (std::size_t i = 0; i < 3; ++i) {
            Acid& barrage = *acid.getEffects()[i].second;
            const std::size_t before = barrage.getEmitters().size();
            barrage.update(16);
            // A growing number of emitters means a launch. The value -1 stands for none yet, so
            // later launches do not overwrite the first time.
            if (barrage.getEmitters().size() > before && launched[i] < 0) {
                launched[i] = t;
            }
        }
        acid.update(16);
    }
    // Delays 0, 250 and 500 ms: the first update, and the updates at which
    // 250 and 500 ms have passed.
    EXPECT_EQ(launched, (std::vector<int>{16, 256, 512}));
    // These values hold for every muzzle alike; the barrages differ in their delays.
    for (const auto& entry : acid.getEffects()) {
        EXPECT_FLOAT_EQ(entry.second->getArc(), 2.0f);
        EXPECT_FLOAT_EQ(entry.second->getFlightTime(), 800.0f);
        EXPECT_FLOAT_EQ(entry.second->getInterval(), 3000.0f);
    }

    // Missiles arc only from tanks.
    struct Case {
        std::string type;
        float arc;
    };
    // Starts at 1 because the acid launcher's tank already stands at at(0, 0).
    int column = 1;
    // The missile type has a branch for either unit category with the same mesh and times, so the
    // difference in arc comes from the unit.
    for (const Case& c : std::vector<Case>{{"Tank0", 1.0f}, {"ATV0", 0.0f}}) {
        SCOPED_TRACE(c.type);
        auto& launcher = dynamic_cast<tarsune::client::scene::weapon::MissileLauncher&>(
            weapon(addUnit(c.type, at(column++, 0), 0, "TestMissile")));
        for (const auto& entry : launcher.getEffects()) {
            EXPECT_FLOAT_EQ(entry.second->getArc(), c.arc);
        }
    }

    // Without an opponent: the ground just beside the unit's own centre.
    WorldUnit& lone = addUnit("Tank0", at(0, 2), 0, "TestMissile");
    auto& lonely = dynamic_cast<tarsune::client::scene::weapon::MissileLauncher&>(weapon(lone));
    lonely.use(1.0f);
    // The target is read after Fire has begun, since the aim is taken on entering that state.
    lonely.update(100);
    const Missiles& aimed = *lonely.getEffects()[0].second;
    // Adding the facing moves the point a little ahead of the centre, so the shot has a direction
    // even without an opponent.
    const Vector beside = lone.getTerritory()->getPosition() + lone.getFacing();
    // The point is first brought to the ground, then the unit's position is taken off, because the
    // barrage keeps its target relative to the shooter.
    const Vector ground = scene->getTopography().getClampedPositionByPosition(beside) - lone.getTerritory()->getPosition();
    weapontesting::expectNear(aimed.getTarget(), ground, 1e-3f);

    // An opponent across the map's wrap is aimed at the shorter way.
    const unsigned int width = static_cast<unsigned int>(world->getParameters().getDimension().getX());
    tarsune::world::Territory& west = *world->getTerritoryManager().containsByCoordinates(Vector(0, 4, 0, 1));
    // The last column of the same row, which touches column 0 across the wrap.
    tarsune::world::Territory& east =
        *world->getTerritoryManager().containsByCoordinates(Vector(float(width - 1), 4, 0, 1));
    WorldUnit& shooter = addUnit("Tank0", west, 0, "TestMissile");
    WorldUnit::Record record;
    // The record's other territories are all the shooter's own, so the opponent is the one
    // reference that leads elsewhere. The state is left out, since use() starts the volley
    // directly.
    record.references = true;
    record.player = 0;
    record.territory = west.getID();
    record.previousTerritory = west.getID();
    record.target = west.getID();
    record.opponentTerritory = east.getID();
    shooter.apply(record);
    // Makes sure the ID in the record was resolved to the territory; otherwise the aim would fall
    // back to the ground beside the unit.
    ASSERT_EQ(shooter.getOpponentTerritory(), &east);
    auto& wrapped = dynamic_cast<tarsune::client::scene::weapon::MissileLauncher&>(weapon(shooter));
    wrapped.use(1.0f);
    wrapped.update(100);
    // Territories lie 256 apart in x. A plain difference of positions would give (width - 1) x 256
    // to the east, while the way across the wrap gives -256.
    const Missiles& across = *wrapped.getEffects()[0].second;
    // One territory west, not the map's width east.
    EXPECT_NEAR(across.getTarget().getX(), -256.0f, 1.0f);
}

} // namespace
