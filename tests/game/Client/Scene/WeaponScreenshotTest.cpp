// What a player sees of weapons and operations, drawn under Xvfb into the
// artefacts folder: units firing at their opponents (weapons on the models,
// muzzle flashes, flames, beams, barrages in flight, explosions at the
// targets), and each operation kind on its territory.

#include <gtest/gtest.h>

#include <cmath>

#include "game/Client/Scene/ExplosionView.h"
#include "game/Client/Scene/Weapon/Weapon.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "tests/game/Client/Scene/WeaponTesting.h"

namespace {

using orvek::core::Vector;
using tarsune::client::scene::weapon::Weapon;
using tarsune::world::Operation;
using weapontesting::WorldUnit;

class WeaponScreenshotTest : public weapontesting::WeaponTest {
protected:
    // The unit turns to its opponent and fights it.
    void fight(WorldUnit& unit, tarsune::world::Territory& opponent) {
        WorldUnit::Record record;
        record.references = true;
        record.player = unit.getPlayerID();
        record.territory = unit.getTerritory()->getID();
        record.previousTerritory = unit.getTerritory()->getID();
        record.target = unit.getTerritory()->getID();
        record.opponentTerritory = opponent.getID();
        record.hasState = true;
        record.state = WorldUnit::FIGHT;
        unit.apply(record);
        world->sendMessage(tarsune::world::WorldMessage::UNIT_CHANGED, &unit);
    }

    // The share of bright, warm pixels (flashes, flames, fireballs).
    static double glowing(const std::vector<unsigned char>& pixels) {
        std::size_t count = 0;
        for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
            if (pixels[i] > 230 && pixels[i + 1] > 150 && pixels[i + 2] < 200) {
                ++count;
            }
        }
        return double(count) / double(pixels.size() / 3);
    }
};

TEST_F(WeaponScreenshotTest, UnitsFireTheirWeaponsAtTheirOpponents) {
    singleMembers({"Tank0", "Tank1", "ATV1", "Mech1", "Trooper1", "SpitterBug", "Watercraft0"});
    start();
    struct Shooter {
        std::string type;
        std::string weapon;
        int x, y;
        int ox, oy;
    };
    const std::vector<Shooter> shooters = {
        {"Tank0", "Cannon", -1, -1, 1, -1}, {"ATV1", "Missile2", -1, 0, 1, 1},  {"Mech1", "Laser1", -1, 1, 1, 1},
        {"Trooper1", "Flame1", 0, -1, 1, -1}, {"SpitterBug", "Spitter", 0, 1, 1, 1}, {"Tank1", "Flak2", -2, 0, 0, 0},
    };
    std::vector<WorldUnit*> units;
    for (const Shooter& s : shooters) {
        WorldUnit& unit = addUnit(s.type, at(s.x, s.y), s.type == "SpitterBug" ? 1 : 0, s.weapon);
        units.push_back(&unit);
    }
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    std::size_t armed = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        armed += member(*units[i]).getWeapons().size();
        fight(*units[i], at(shooters[i].ox, shooters[i].oy));
    }
    // Every shooter carries its weapon.
    EXPECT_EQ(armed, units.size());
    // Into the Fire state of the volleys, with projectiles in flight.
    for (int i = 0; i < 24; ++i) {
        frame();
    }
    for (const Shooter& s : shooters) {
        scene->getExplosionView().addExplosion(1, at(s.ox, s.oy));
    }
    for (int i = 0; i < 6; ++i) {
        frame();
    }
    unsigned int firing = 0;
    for (WorldUnit* unit : units) {
        for (const auto& [weapon, bone] : member(*unit).getWeapons()) {
            firing += weapon->hasState(Weapon::FIRE) ? 1 : 0;
        }
    }
    EXPECT_GT(firing, 3u);
    maptesting::Window::get().save("WeaponsFiring");
    EXPECT_GT(glowing(maptesting::Window::get().pixels()), 0.0005);
    for (int i = 0; i < 12; ++i) {
        frame();
    }
    maptesting::Window::get().save("WeaponsBarragesLanding");
}

TEST_F(WeaponScreenshotTest, EachOperationKindPlaysOutOnItsTerritory) {
    const std::string states = "    <state name=\"Deploy\" duration=\"3000\"/>\n"
                               "    <state name=\"Disappear\" duration=\"3000\"/>\n";
    for (const char* category : {"BlackHole", "EMPBeam", "Growth", "NanoRobots", "Promotion", "Satellite",
                                 "Bombardment", "Missile"}) {
        writeOperation(std::string("Test") + category, category, states);
    }
    writeOperation("TestDropPod", "DropPod",
                   states + "    <state name=\"Deploy/Land\" duration=\"600\"/>\n"
                            "    <state name=\"Deploy/Open\" duration=\"1400\"/>\n");
    start();
    struct Shot {
        std::string name;
        std::vector<std::string> types;
        unsigned int state;
        unsigned int frames;
    };
    const std::vector<Shot> shots = {
        {"OperationsDeploying", {"TestBlackHole", "TestGrowth", "TestNanoRobots", "TestPromotion", "TestEMPBeam"},
         Operation::DEPLOY, 12},
        {"OperationsDropPodAndMissileFalling", {"TestDropPod", "TestMissile"}, Operation::DEPLOY, 20},
        {"OperationsDropPodOpenAndMissileImpact", {"TestDropPod", "TestMissile"}, Operation::DEPLOY, 150},
        {"OperationsScanAndDischarge", {"TestSatellite", "TestEMPBeam", "TestBombardment"}, Operation::DISAPPEAR, 40},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        std::vector<Operation*> launched;
        int column = -static_cast<int>(shot.types.size()) / 2;
        for (const std::string& type : shot.types) {
            Operation& operation = launch(type, &at(column, column % 2 == 0 ? 0 : 1), 0);
            column += 1;
            if (shot.state == Operation::DISAPPEAR) {
                operation.setState(Operation::DEPLOY, true, false, false);
            }
            operation.setState(shot.state, true, false, false);
            launched.push_back(&operation);
        }
        for (unsigned int i = 0; i < shot.frames; ++i) {
            frame();
        }
        maptesting::Window::get().save(shot.name);
        for (Operation* operation : launched) {
            world->sendMessage(tarsune::world::WorldMessage::OPERATION_REMOVED, operation);
        }
    }
}

} // namespace
