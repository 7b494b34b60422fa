// What a player sees of weapons and operations, drawn under Xvfb into the
// artefacts folder: units firing at their opponents (weapons on the models,
// muzzle flashes, flames, beams, barrages in flight, explosions at the
// targets), and each operation kind on its territory.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/Client/Scene/ExplosionView.h"
#include "game/Client/Scene/Weapon/Weapon.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "tests/game/Client/Scene/WeaponTesting.h"

namespace {

using orvek::core::Vector;
using tarsune::client::scene::weapon::Weapon;
using tarsune::world::Operation;
using tarsune::client::scene::Topography;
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
    singleMembers({"Tank0", "Tank1", "ATV1", "Mech1", "Trooper1", "SpitterBug"});
    start();
    const std::vector<std::pair<std::string, std::string>> shooters = {
        {"Tank0", "Cannon"}, {"ATV1", "Missile2"},   {"Mech1", "Laser1"},
        {"Trooper1", "Flame1"}, {"SpitterBug", "Spitter"}, {"Tank1", "Flak2"},
    };
    // Land in view near the focus, each shooter with a land neighbour to fire at.
    std::vector<std::pair<tarsune::world::Territory*, tarsune::world::Territory*>> places;
    std::set<const tarsune::world::Territory*> taken;
    auto onLand = [this](const tarsune::world::Territory& t) {
        return scene->getTopography().getHeightByPosition2D(t.getPosition()) > Topography::WATER + 2.0f;
    };
    for (int dy : {0, -1, 1, -2, 2}) {
        for (int dx : {0, -1, 1, -2, 2, -3, 3}) {
            tarsune::world::Territory& t = at(dx, dy);
            if (places.size() == shooters.size() || taken.count(&t) || !onLand(t)) {
                continue;
            }
            for (tarsune::world::Territory* n : t.getNeighbors()) {
                if (!taken.count(n) && onLand(*n)) {
                    places.emplace_back(&t, n);
                    taken.insert(&t);
                    taken.insert(n);
                    break;
                }
            }
        }
    }
    ASSERT_EQ(places.size(), shooters.size());
    std::vector<WorldUnit*> units;
    for (std::size_t i = 0; i < shooters.size(); ++i) {
        units.push_back(&addUnit(shooters[i].first, *places[i].first, 0, shooters[i].second));
    }
    frame();
    const double calm = glowing(maptesting::Window::get().pixels());
    std::size_t armed = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        armed += member(*units[i]).getWeapons().size();
        fight(*units[i], *places[i].second);
    }
    // Every shooter carries its weapon.
    EXPECT_EQ(armed, units.size());
    // Into the Fire state of the volleys, with projectiles in flight.
    for (int i = 0; i < 22; ++i) {
        scene->update(17);
    }
    for (const auto& place : places) {
        scene->getExplosionView().addExplosion(1, *place.second);
    }
    for (int i = 0; i < 5; ++i) {
        scene->update(17);
    }
    unsigned int firing = 0;
    for (WorldUnit* unit : units) {
        for (const auto& [weapon, bone] : member(*unit).getWeapons()) {
            firing += weapon->hasState(Weapon::FIRE) ? 1 : 0;
        }
    }
    EXPECT_GT(firing, 3u);
    // Flashes, flames and fireballs light up the picture. Each effect's
    // particles come at random moments of its own, so a single frame may
    // fall between them: the volleys' frames are looked at one by one.
    double glow = 0.0;
    for (int i = 0; i < 8 && glow <= calm + 0.0002; ++i) {
        frame();
        glow = glowing(maptesting::Window::get().pixels());
    }
    maptesting::Window::get().save("WeaponsFiring");
    EXPECT_GT(glow, calm + 0.0002);
    for (int i = 0; i < 12; ++i) {
        scene->update(17);
    }
    frame();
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
    singleMembers({"Tank0"});
    start();
    // The player's own unit keeps the ground in sight.
    addUnit("Tank0", at(0, -1), 0, "None");
    struct Shot {
        std::string name;
        std::vector<std::string> types;
        unsigned int state;
        // Scene updates of 17 ms before the picture.
        unsigned int updates;
        // Whether the operations of the shot before go on.
        bool keep;
    };
    const std::vector<Shot> shots = {
        {"OperationsDeploying", {"TestBlackHole", "TestGrowth", "TestNanoRobots", "TestPromotion", "TestEMPBeam"},
         Operation::DEPLOY, 12, false},
        {"OperationsDropPodAndMissileFalling", {"TestDropPod", "TestMissile"}, Operation::DEPLOY, 20, false},
        {"OperationsDropPodOpenAndMissileImpact", {}, Operation::DEPLOY, 165, true},
        {"OperationsScanAndDischarge", {"TestSatellite", "TestEMPBeam", "TestBombardment"}, Operation::DISAPPEAR, 40,
         false},
    };
    std::vector<Operation*> launched;
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        if (!shot.keep) {
            for (Operation* operation : launched) {
                world->sendMessage(tarsune::world::WorldMessage::OPERATION_REMOVED, operation);
            }
            launched.clear();
        }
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
        for (unsigned int i = 0; i < shot.updates; ++i) {
            scene->update(17);
        }
        frame();
        maptesting::Window::get().save(shot.name);
    }
}

} // namespace
