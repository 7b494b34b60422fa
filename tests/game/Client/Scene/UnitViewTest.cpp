// Units on the map: formations, members following the world unit's states,
// the unit kinds' effects, explosions, and what is drawn of them.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/Core/Message.h"
#include "engine/Video/MeshManager.h"
#include "engine/Scene/ParticleSystem.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/CullManager.h"
#include "game/Client/Scene/ExplosionView.h"
#include "game/Client/Scene/Operation/BlackHole.h"
#include "game/Client/Scene/Operation/Bombardment.h"
#include "game/Client/Scene/Operation/DropPod.h"
#include "game/Client/Scene/Operation/Missile.h"
#include "game/Client/Scene/Operation/OperationView.h"
#include "game/Client/Scene/Operation/Satellite.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/Overlay/Selection.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/Unit/Aircraft.h"
#include "game/Client/Scene/Unit/BiologicalUnit.h"
#include "game/Client/Scene/Effect/AcidExplosion.h"
#include "game/Client/Scene/Effect/GroundExplosion.h"
#include "game/Client/Scene/Effect/WaterExplosion.h"
#include "game/Client/Scene/Unit/Former.h"
#include "game/Client/Scene/Unit/Mech.h"
#include "game/Client/Scene/Unit/Tank.h"
#include "game/Client/Scene/Unit/Unit.h"
#include "game/Client/Scene/Unit/UnitGroup.h"
#include "game/Client/Scene/Unit/UnitView.h"
#include "game/Client/Scene/Unit/Watercraft.h"
#include "game/Client/Scene/Weapon/Weapon.h"
#include "game/World/Faction.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/Scene/MapTesting.h"

namespace {

using orvek::core::Vector;
using SceneUnit = tarsune::client::scene::unit::Unit;
using tarsune::client::scene::unit::UnitGroup;
using tarsune::world::WorldMessage;
using WorldUnit = tarsune::world::Unit;

// Runs a scripted world against the map scene and checks what the unit, explosion, overlay and
// operation views make of it. Tests that edit the copied unit files with setGroup do so before
// start, which makes the scene and fixes the focus territory that at counts from. addUnit puts a
// unit into the world and announces it, apply gives it a server record and announces the change,
// and group and member then read the result back through the unit view. Time is advanced by hand
// in milliseconds, on a member or the whole scene, so expected places and switches can be worked
// out from the time passed.
class UnitViewTest : public maptesting::MapTest {
protected:
    // Rewrites one unit file of the copied data: its group element and,
    // when given, its model type.
    void setGroup(const std::string& type, const std::string& group, const std::string& kind = "") {
        const auto path = gameData() / "World" / "Units" / (type + ".xml");
        std::ifstream in(path);
        std::stringstream buffer;
        buffer << in.rdbuf();
        // The edit is textual and replaces every match. The pattern takes a self-closing group
        // element with a space after its name; a file without one is written back unchanged and no
        // error is raised. A dollar sign in the new element would be read as a regex reference,
        // not as text.
        std::string xml = std::regex_replace(buffer.str(), std::regex("<group [^>]*/>"), group);
        // An empty kind leaves the model type alone. Otherwise the type is replaced where it is
        // the first attribute of the model element and not empty.
        if (!kind.empty()) {
            xml = std::regex_replace(xml, std::regex("<model type=\"[^\"]+\""), "<model type=\"" + kind + "\"");
        }
        write(path, xml);
    }

    // The scene has to be made first, since the focus is read from its camera. The focus is taken
    // once, so moving the camera later does not change which territories at returns. Player 0
    // becomes the controller and is also addUnit's default owner, so units added without a player
    // belong to the viewer.
    void start() {
        makeScene();
        world->setControllerID(0);
        focus = Topography::getTerritoryCoordinatesByPosition(scene->getCameraManager().getCenterPosition());
    }

    // Adds whole territory steps to the focus, so at(0, 0) is the territory under the camera and
    // at(2, 0) lies two further along x. The lookup's result is dereferenced at once, so the
    // offsets must lead to a territory that exists.
    tarsune::world::Territory& at(int dx, int dy) const {
        Vector c(focus.getX() + float(dx), focus.getY() + float(dy), 0.0f, 1.0f);
        return *world->getTerritoryManager().containsByCoordinates(c);
    }

    // A unit of the type for the player on the territory, announced to the views.
    WorldUnit& addUnit(const std::string& type, tarsune::world::Territory& territory, unsigned int player = 0,
                       const std::string& weapon = "None") {
        const tarsune::world::UnitSpec spec(*world, world->getUnitTypeManager().get(type),
                                            world->getWeaponTypeManager().get(weapon),
                                            world->getDeviceTypeManager().get("None"),
                                            world->getArmorTypeManager().get("None"));
        // The player is looked up by number and dereferenced, so the number must belong to a
        // player of the world.
        auto* unit = new WorldUnit(*world, spec, territory, *world->getPlayerManager().contains(player));
        world->getUnitManager().add(unit);
        // Sight is refreshed for player 0 whoever owns the unit, and before the message goes out,
        // so a view that handles the creation can already ask what the controller sees. A unit of
        // player 1 therefore gives the controller no sight of its territory.
        world->getPlayerManager().contains(0)->setSightedTerritories();
        world->sendMessage(WorldMessage::UNIT_CREATED, unit);
        return *unit;
    }

    // A scripted server record: the unit's territory, previous territory,
    // path and state.
    void apply(WorldUnit& unit, unsigned int state, tarsune::world::Territory& territory,
               const std::vector<tarsune::world::Territory*>& path = {}) {
        WorldUnit::Record record;
        record.references = true;
        record.player = unit.getPlayerID();
        record.territory = territory.getID();
        // Read before unit.apply below, while the unit still stands on its old territory. For a
        // change of state in place the caller passes the unit's own territory, and the previous
        // territory, the new one and the target are then the same.
        record.previousTerritory = unit.getTerritory()->getID();
        record.target = territory.getID();
        for (const auto* step : path) {
            record.lastPath.push_back(step->getID());
        }
        record.hasState = true;
        record.state = state;
        unit.apply(record);
        // Sent after the record is applied, so the views find the new state, territory and path on
        // the unit when they react.
        world->sendMessage(WorldMessage::UNIT_CHANGED, &unit);
    }

    // The view returns null for a unit it has no group for, and this dereferences the result.
    // Tests that expect a group to be gone therefore call getUnitGroup themselves and compare with
    // null.
    UnitGroup& group(const WorldUnit& unit) const { return *scene->getUnitView().getUnitGroup(unit.getID()); }
    // The index is checked by at, so asking for a member of an empty group throws instead of
    // reading past the end.
    SceneUnit& member(const WorldUnit& unit, std::size_t i = 0) const { return *group(unit).getMembers().at(i); }

    // The member's idle place: its offset on the ground of its territory.
    static Vector groundPlace(SceneUnit& m) {
        // This moves the member as a side effect: it is put at the origin of its territory's node
        // with its present facing, and the place read back includes its offset and the ground's
        // height. Call it before starting the state under test, not in the middle of one.
        m.setTransformationForPosition(Vector(0.0f, 0.0f, 0.0f, 1.0f), m.getUnit()->getFacing());
        return m.getPosition();
    }

    using Topography = tarsune::client::scene::Topography;
    // Holds territory coordinates, not a position on the map, and is set by start.
    Vector focus;
};

// Compares x, y and z separately with the same absolute tolerance and ignores w. A difference is
// reported and the test goes on.
void expectNear(const Vector& a, const Vector& b, float tolerance = 0.05f) {
    EXPECT_NEAR(a.getX(), b.getX(), tolerance);
    EXPECT_NEAR(a.getY(), b.getY(), tolerance);
    EXPECT_NEAR(a.getZ(), b.getZ(), tolerance);
}

TEST_F(UnitViewTest, FormationsFillRowsFromTheFrontWithArcsAndSpreadCycles) {
    setGroup("Tank0", R"(<group size="5" rowSize="2" memberDeltaX="20" memberDeltaY="10" rowArc="0"/>)");
    setGroup("ATV0", R"(<group size="3" rowSize="3" memberDeltaX="20" memberDeltaY="10" rowArc="4"/>)");
    setGroup("Mech0", R"(<group size="4" rowSize="8" memberDeltaX="20" memberDeltaY="10" rowArc="0"/>)");
    setGroup("Colonizer", R"(<group size="0" rowSize="0"/>)");
    start();
    struct Case {
        std::string type;
        std::vector<std::pair<float, float>> offsets;
        std::vector<unsigned int> cycles;
    };
    // Rows are centred on both axes over the members they really hold. Five tanks in rows of two
    // make three rows at x 20, 0 and -20, with y 5 and -5, and the odd one in the last row stands
    // at y 0. An arc of 4 puts the middle of a row of three at x 2 and its ends at -2. Four mechs
    // in a row made for eight are centred as four. The cycles are 1 + i * (500 / size) in whole
    // numbers: for three members the step is 166, giving 1, 167 and 333.
    const std::vector<Case> cases = {
        {"Tank0", {{20, 5}, {20, -5}, {0, 5}, {0, -5}, {-20, 0}}, {1, 101, 201, 301, 401}},
        {"ATV0", {{-2, 10}, {2, 0}, {-2, -10}}, {1, 167, 333}},
        {"Mech0", {{0, 15}, {0, 5}, {0, -5}, {0, -15}}, {1, 126, 251, 376}},
        // Sizes of 0 count as 1.
        {"Colonizer", {{0, 0}}, {1}},
    };
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case gets a territory of its own, one step further along x, so no two formations
        // share a node.
        WorldUnit& unit = addUnit(c.type, at(column++, 0));
        const UnitGroup& g = group(unit);
        ASSERT_EQ(g.getMembers().size(), c.offsets.size());
        std::vector<unsigned int> cycles;
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            EXPECT_NEAR(g.getMembers()[i]->getOffset().getX(), c.offsets[i].first, 1e-4f) << i;
            EXPECT_NEAR(g.getMembers()[i]->getOffset().getY(), c.offsets[i].second, 1e-4f) << i;
            cycles.push_back(g.getMembers()[i]->getCycle());
        }
        // Which member gets which cycle is left open; sorting checks that the group as a whole has
        // the expected spread.
        std::sort(cycles.begin(), cycles.end());
        EXPECT_EQ(cycles, c.cycles);
        // The group hangs on its territory's node.
        EXPECT_EQ(g.getParent(), scene->getTerritoryNode(unit.getTerritory()->getID()));
    }
    EXPECT_EQ(scene->getUnitView().getUnitGroup(100000), nullptr);
}

TEST_F(UnitViewTest, ModelTypesPickTheirKindsAndANoneTypeGivesAnEmptyGroup) {
    setGroup("Aircraft0", R"(<group size="1" rowSize="1"/>)");
    // The group still asks for two members, so the empty group further down comes from the model
    // type None and not from the size.
    setGroup("Rover", R"(<group size="2" rowSize="2"/>)", "None");
    start();
    struct Case {
        std::string type;
        float weight;
        // A plain function pointer is enough because the lambdas capture nothing. A dynamic_cast
        // also accepts subclasses, so this asks whether the member is of the kind, not whether it
        // is exactly that class.
        bool (*kind)(SceneUnit*);
    };
    const std::vector<Case> cases = {
        {"Aircraft0", 0.0f, [](SceneUnit* u) { return dynamic_cast<tarsune::client::scene::unit::Aircraft*>(u) != nullptr; }},
        {"Mech0", 0.25f, [](SceneUnit* u) { return dynamic_cast<tarsune::client::scene::unit::Mech*>(u) != nullptr; }},
        {"Tank0", 0.75f, [](SceneUnit* u) { return dynamic_cast<tarsune::client::scene::unit::Tank*>(u) != nullptr; }},
        {"Watercraft0", 0.0f,
         [](SceneUnit* u) { return dynamic_cast<tarsune::client::scene::unit::Watercraft*>(u) != nullptr; }},
        {"Former", 0.75f, [](SceneUnit* u) { return dynamic_cast<tarsune::client::scene::unit::Former*>(u) != nullptr; }},
        {"Bug0", 0.25f,
         [](SceneUnit* u) { return dynamic_cast<tarsune::client::scene::unit::BiologicalUnit*>(u) != nullptr; }},
    };
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        WorldUnit& unit = addUnit(c.type, at(column++, 1));
        SceneUnit& m = member(unit);
        EXPECT_TRUE(c.kind(&m));
        EXPECT_FLOAT_EQ(m.getNormalWeight(), c.weight);
        // Upright members stand with z up whatever the slope.
        if (c.weight == 0.0f) {
            // Column 2 of the rotation is where the member's own z axis points. A z component of 1
            // means it is not tilted at all, which a normal weight of 0 has to give on sloping
            // ground too.
            EXPECT_NEAR(m.getRotation().getColumn(2).getZ(), 1.0f, 1e-5f);
        }
    }
    WorldUnit& none = addUnit("Rover", at(0, 2));
    EXPECT_TRUE(group(none).getMembers().empty());
    // There are no members to average here, so the group has to answer with the origin and w 1
    // instead of dividing by a count of zero.
    const Vector mean = group(none).getTransformedPosition();
    EXPECT_EQ(mean, Vector(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(UnitViewTest, AMoveRehangsTheGroupAndWalksTheEasedPathToTheNewCentre) {
    setGroup("Tank0", R"(<group size="1" rowSize="1"/>)");
    start();
    tarsune::world::Territory& from = at(0, 0);
    tarsune::world::Territory& via = at(1, 0);
    tarsune::world::Territory& to = at(2, 0);
    WorldUnit& unit = addUnit("Tank0", from);
    apply(unit, WorldUnit::MOVE, to, {&from, &via, &to});
    UnitGroup& g = group(unit);
    EXPECT_EQ(g.getParent(), scene->getTerritoryNode(to.getID()));
    SceneUnit& m = member(unit);
    ASSERT_EQ(m.getState(), WorldUnit::MOVE);
    const std::vector<Vector>& points = m.getWaypoints();
    // Three territories give four waypoints, all relative to the target's centre, because the
    // group already hangs on the target's node. The added one is points[2], three quarters of the
    // way from points[1] to the end: with points[1] at x -200 and the end at 0 it lies at x -50.
    // This is what eases the arrival.
    ASSERT_EQ(points.size(), 4u);
    const Vector centre = to.getPosition();
    expectNear(points[0], from.getPositionWrapped(to) - centre);
    expectNear(points[2], points[1] * 0.25f + points[3] * 0.75f);
    expectNear(points[3], Vector(0.0f, 0.0f, 0.0f, 1.0f));
    // It starts at the first territory and stands at the new centre over the last 250 ms.
    const unsigned int duration = m.getStateDuration();
    // Stops the test before duration - 250 is computed below; with a shorter state the unsigned
    // difference would wrap round to a huge time step.
    ASSERT_GT(duration, 250u);
    // No time has passed yet, so entering the state must itself have put the member at the first
    // waypoint. Height is left out because it follows the ground and not the path.
    EXPECT_LT(std::hypot(m.getPosition().getX() - points[0].getX(), m.getPosition().getY() - points[0].getY()), 1.0f);
    // A pass places the member by the progress the passes before it made.
    m.update(duration - 250);
    m.update(0);
    const Vector arrived = m.getPosition();
    EXPECT_NEAR(arrived.getX(), 0.0f, 0.5f);
    EXPECT_NEAR(arrived.getY(), 0.0f, 0.5f);
    m.update(250);
    m.update(0);
    expectNear(m.getPosition(), arrived, 1e-3f);

    // A one-territory path leaves it standing.
    apply(unit, WorldUnit::IDLE, to);
    // The Idle before it makes this a new entry into Move. With start and target the same there is
    // no way to walk, so the waypoints of the earlier move must be gone too. The member is the
    // same object throughout; rehanging the group does not replace it.
    apply(unit, WorldUnit::MOVE, to, {&to});
    EXPECT_TRUE(m.getWaypoints().empty());
}

TEST_F(UnitViewTest, TheSelectionRingStandsUnderItsGroupAlongTheMove) {
    start();
    tarsune::world::Territory& from = at(0, 0);
    tarsune::world::Territory& via = at(1, 0);
    tarsune::world::Territory& to = at(2, 0);
    WorldUnit& unit = addUnit("Tank0", from);
    tarsune::client::scene::overlay::OverlayView& overlay = scene->getOverlayView();
    const tarsune::client::scene::overlay::Selection& ring = overlay.getSelection();
    overlay.selectUnitGroup(&group(unit));
    EXPECT_EQ(overlay.getSelectedUnit(), &unit);
    // Flat on the ground under the members' mean place, wherever they are.
    auto expectUnderTheGroup = [&](const char* when) {
        SCOPED_TRACE(when);
        // Ring and group hang on the same territory node, so their positions can be compared
        // directly without going through map coordinates.
        const Vector members = group(unit).getTransformedPosition();
        EXPECT_NEAR(ring.getPosition().getX(), members.getX(), 1e-3f);
        EXPECT_NEAR(ring.getPosition().getY(), members.getY(), 1e-3f);
        EXPECT_EQ(ring.getPosition().getZ(), 0.0f);
    };
    // The ring is placed during the scene's update, so each change below is followed by one before
    // the ring is read.
    scene->update(17);
    EXPECT_EQ(ring.getParent(), scene->getTerritoryNode(from.getID()));
    expectUnderTheGroup("standing");

    // The move hangs the group under the target's node and walks it there
    // from the first territory; the ring goes with it, not ahead of it.
    apply(unit, WorldUnit::MOVE, to, {&from, &via, &to});
    scene->update(17);
    EXPECT_EQ(ring.getParent(), scene->getTerritoryNode(to.getID()));
    expectUnderTheGroup("setting out");
    const auto distance = [&ring] { return std::hypot(ring.getPosition().getX(), ring.getPosition().getY()); };
    // Positions are relative to the node the ring hangs on, which is now the target's. A ring put
    // straight at the target would read about 0; one still with its group at the first territory
    // is more than 400 away.
    EXPECT_GT(distance(), 400.0f) << "the ring jumped ahead to the target";
    float last = distance();
    const unsigned int duration = member(unit).getStateDuration();
    // Counting starts at 17 because the update above has already used that much of the move. The
    // steps run until the whole duration is covered: for a move of 1000 ms there are ten, and 1017
    // ms have passed at the end.
    for (unsigned int elapsed = 17; elapsed < duration; elapsed += 100) {
        scene->update(100);
        expectUnderTheGroup("on the way");
        // The ring may stand still between steps but must not move away from the target; the small
        // allowance is for rounding.
        EXPECT_LE(distance(), last + 1e-3f);
        last = distance();
    }
    EXPECT_LT(distance(), 64.0f) << "arrived with its group";

    // A group that leaves the view before the selection is cleared takes the
    // ring off the map, and nothing reads it again.
    world->sendMessage(WorldMessage::UNIT_REMOVED, &unit);
    scene->update(17);
    EXPECT_EQ(ring.getParent(), nullptr);
    EXPECT_EQ(overlay.getSelectedUnit(), nullptr);
    overlay.selectUnitGroup(nullptr);
}

TEST_F(UnitViewTest, AGroupFightsOneMemberAfterAnotherAndOnlyTheSoundingOneIsHeard) {
    setGroup("Tank0", R"(<group size="4" rowSize="4" memberDeltaX="0" memberDeltaY="30"/>)");
    start();
    WorldUnit& unit = addUnit("Tank0", at(0, 0), 0, "Cannon");
    // A fight on a territory the controller does not see would be silent, and the check for sounds
    // at the end would then fail for the wrong reason.
    ASSERT_TRUE(world->getController().hasSightedTerritory(*unit.getTerritory()));
    apply(unit, WorldUnit::FIGHT, *unit.getTerritory());
    const std::vector<SceneUnit*>& members = group(unit).getMembers();
    ASSERT_EQ(members.size(), 4u);
    for (SceneUnit* m : members) {
        ASSERT_EQ(m->getWeapons().size(), 1u);
        EXPECT_EQ(m->getWeapons()[0].second, "Weapon");
    }
    // One millisecond at a time: each member fires exactly at its cycle (its
    // weapon leaves Idle only when used).
    std::vector<unsigned int> fired(members.size(), 0);
    // Four members have cycles 1, 126, 251 and 376, so 400 ms reach every first shot. Steps of one
    // millisecond are needed to tell the exact moment; a longer step would blur it.
    for (unsigned int t = 1; t <= 400; ++t) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            members[i]->update(1);
            const tarsune::client::scene::weapon::Weapon& weapon = *members[i]->getWeapons()[0].first;
            // Zero means not fired yet, which is free for that use because t starts at 1. Later
            // departures from Idle do not overwrite the first.
            if (fired[i] == 0 && !weapon.hasState(tarsune::client::scene::weapon::Weapon::IDLE)) {
                fired[i] = t;
            }
        }
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(fired[i], members[i]->getCycle()) << i;
        const float volume = members[i]->getWeapons()[0].first->getEffectVolume();
        // The member with cycle 1 sounds for the whole group. The others still fire, but at volume
        // 0 and with no sound of their own, so a formation is not heard four times over.
        EXPECT_FLOAT_EQ(volume, members[i]->getCycle() == 1 ? 1.0f : 0.0f);
        const bool heard = !soundsPlayed.of(*members[i]).empty();
        EXPECT_EQ(heard, members[i]->getCycle() == 1) << i;
    }
}

TEST_F(UnitViewTest, RisingSinkingAndDyingFollowTheStateProgress) {
    setGroup("Tank0", R"(<group size="1" rowSize="1"/>)");
    setGroup("Bug0", R"(<group size="1" rowSize="1"/>)");
    start();
    WorldUnit& unit = addUnit("Tank0", at(0, 0));
    SceneUnit& m = member(unit);
    // Taken before the unit appears, since this call places the member itself and would disturb
    // the height being measured.
    const Vector ground = groundPlace(m);
    // The member's position is relative to its territory's node, so the territory's position is
    // added before asking the topography for the ground at that spot. Members stand 4 above that
    // height.
    const float height = scene->getTopography().getClampedPositionByPosition(
                             unit.getTerritory()->getPosition() + m.getPosition()).getZ();
    EXPECT_NEAR(ground.getZ(), height + 4.0f, 1e-3f);

    apply(unit, WorldUnit::APPEAR, *unit.getTerritory());
    ASSERT_GT(m.getStateDuration(), 0u);
    // Appearing starts 128 below the standing height and rises evenly with the state's progress,
    // so half the time leaves 64 to go.
    EXPECT_NEAR(m.getPosition().getZ(), ground.getZ() - 128.0f, 1e-3f);
    m.update(m.getStateDuration() / 2);
    m.update(0);
    EXPECT_NEAR(m.getPosition().getZ(), ground.getZ() - 64.0f, 1e-2f);
    // Together with the half before it this runs well past the end of the state; the member has to
    // stop at its standing height and not rise further.
    m.update(m.getStateDuration());
    m.update(0);
    EXPECT_NEAR(m.getPosition().getZ(), ground.getZ(), 1e-3f);

    // A dying tank bursts into explosions for its Die time and holds its pose.
    auto& tank = dynamic_cast<tarsune::client::scene::unit::Tank&>(m);
    apply(unit, WorldUnit::DIE, *unit.getTerritory());
    EXPECT_TRUE(tank.getClusterExplosion()->isEnabled());
    const unsigned int duration = m.getStateDuration();
    // Makes sure that the step of 1000 ms below ends while the tank is still dying.
    ASSERT_GT(duration, 1000u);
    m.update(1000);
    EXPECT_TRUE(m.getModel().hasAnimation("Units/Tank0/Die"));
    m.update(duration);
    EXPECT_FALSE(tank.getClusterExplosion()->isEnabled());
    EXPECT_TRUE(m.getModel().hasAnimation("Units/Tank0/Die"));

    // Blood runs from the end of a creature's die delay.
    WorldUnit& bug = addUnit("Bug0", at(1, 0));
    auto& creature = dynamic_cast<tarsune::client::scene::unit::BiologicalUnit&>(member(bug));
    apply(bug, WorldUnit::DIE, *bug.getTerritory());
    const int delay = creature.getDelay();
    // With a delay of 0 the blood must run as soon as the state is entered, before any update.
    EXPECT_EQ(creature.getBlood()->isEnabled(), delay == 0);
    // For a delay of 300 this goes to 299 ms, where there must be no blood yet, and the single
    // millisecond after it brings the blood. For a delay of 0 or 1 there is nothing to wait
    // through, and the test also avoids casting a negative number to unsigned.
    if (delay > 1) {
        creature.update(static_cast<unsigned int>(delay - 1));
        EXPECT_FALSE(creature.getBlood()->isEnabled());
    }
    creature.update(1);
    EXPECT_TRUE(creature.getBlood()->isEnabled());
}

TEST_F(UnitViewTest, UnsightedMembersAreSilentAndCullingHidesGroupsOutOfView) {
    setGroup("Tank0", R"(<group size="1" rowSize="1"/>)");
    start();
    // A unit of the other player far from the controller's units.
    tarsune::world::Territory* far = nullptr;
    for (tarsune::world::Territory* t : world->getTerritoryManager().getItems()) {
        if (t != nullptr && !world->getController().hasSightedTerritory(*t)) {
            far = t;
            break;
        }
    }
    ASSERT_NE(far, nullptr);
    // Belongs to player 1, so it adds nothing to what the controller sees and the territory stays
    // out of sight, as the next line confirms.
    WorldUnit& stranger = addUnit("Tank0", *far, 1);
    ASSERT_FALSE(world->getController().hasSightedTerritory(*far));
    apply(stranger, WorldUnit::DIE, *far);
    EXPECT_TRUE(soundsPlayed.of(member(stranger)).empty());
    // Visibility is decided in the scene's update, so it has to run once before isVisible is
    // asked.
    scene->update(17);
    EXPECT_FALSE(group(stranger).isVisible());
    WorldUnit& own = addUnit("Tank0", at(0, 0));
    scene->update(17);
    EXPECT_TRUE(group(own).isVisible());
    // Removal deletes the group at once.
    const unsigned int id = own.getID();
    world->sendMessage(WorldMessage::UNIT_REMOVED, &own);
    EXPECT_EQ(scene->getUnitView().getUnitGroup(id), nullptr);
}

TEST_F(UnitViewTest, ASecondCreationOfAUnitIsRefusedAndTheWorldsEndTakesEveryGroup) {
    start();
    WorldUnit& first = addUnit("Tank0", at(0, 0));
    WorldUnit& second = addUnit("Tank0", at(1, 0));
    UnitGroup* shown = scene->getUnitView().getUnitGroup(first.getID());
    ASSERT_NE(shown, nullptr);
    // The table keeps the group it has; the refused one never hangs on a node.
    const std::size_t hanging = scene->getTerritoryNode(first.getTerritory()->getID())->getChildren().size();
    world->sendMessage(WorldMessage::UNIT_CREATED, &first);
    EXPECT_EQ(scene->getUnitView().getUnitGroup(first.getID()), shown);
    EXPECT_EQ(scene->getTerritoryNode(first.getTerritory()->getID())->getChildren().size(), hanging);
    // Messages without a unit change nothing.
    world->sendMessage(WorldMessage::UNIT_REMOVED, nullptr);
    EXPECT_EQ(scene->getUnitView().getUnitGroup(first.getID()), shown);
    // Only the message is sent; the world and its units still exist, so their ids can be used to
    // show that the view let go of both groups.
    world->sendMessage(WorldMessage::WORLD_DESTROYED, nullptr);
    EXPECT_EQ(scene->getUnitView().getUnitGroup(first.getID()), nullptr);
    EXPECT_EQ(scene->getUnitView().getUnitGroup(second.getID()), nullptr);
}

TEST_F(UnitViewTest, ExplosionsOnlyWhereSeenOfTheirKindAndSweptWhenBurntOut) {
    start();
    // The visibility set is read next, so culling has to have run for the present camera.
    scene->update(17);
    tarsune::client::scene::ExplosionView& view = scene->getExplosionView();
    tarsune::world::Territory* land = nullptr;
    tarsune::world::Territory* water = nullptr;
    tarsune::world::Territory* unseen = nullptr;
    // Keeps the first land and the first water territory in view. Both are needed, since the same
    // explosion kind looks different on each.
    for (unsigned int id : scene->getCullManager().getVisibilitySet()) {
        tarsune::world::Territory* t = world->getTerritoryManager().contains(id);
        if (t != nullptr && t->isWater() && water == nullptr) {
            water = t;
        } else if (t != nullptr && t->isLand() && land == nullptr) {
            land = t;
        }
    }
    ASSERT_NE(land, nullptr);
    ASSERT_NE(water, nullptr);
    // Units of the controller make both seen; some territory in view stays unseen.
    addUnit("Tank0", *land);
    addUnit("Watercraft0", *water);
    // Has to come after the two units are added: they widen what the controller sees, and a
    // territory chosen earlier could have come into sight since. The last one found is used.
    for (unsigned int id : scene->getCullManager().getVisibilitySet()) {
        tarsune::world::Territory* t = world->getTerritoryManager().contains(id);
        if (t != nullptr && !world->getController().hasSightedTerritory(*t)) {
            unseen = t;
        }
    }
    ASSERT_NE(unseen, nullptr);
    tarsune::world::Territory& here = *land;
    // Out of sight, or of no or an unknown kind: nothing.
    view.addExplosion(1, *unseen);
    // Kinds 1 and 2 are the ones with an effect, so 0 and 3 test the numbers just outside that
    // range, on a territory where an explosion would be seen.
    view.addExplosion(0, here);
    view.addExplosion(3, here);
    EXPECT_TRUE(view.getExplosions().empty());
    view.addExplosion(1, here);
    view.addExplosion(2, here);
    ASSERT_EQ(view.getExplosions().size(), 2u);
    EXPECT_NE(dynamic_cast<tarsune::client::scene::effect::GroundExplosion*>(view.getExplosions()[0].second),
              nullptr);
    EXPECT_NE(dynamic_cast<tarsune::client::scene::effect::AcidExplosion*>(view.getExplosions()[1].second), nullptr);
    // On water kind 1 turns into a water explosion while kind 2 stays acid. New explosions are
    // added at the end of the list, so the indices 0 to 3 follow the order of the calls.
    view.addExplosion(1, *water);
    view.addExplosion(2, *water);
    ASSERT_EQ(view.getExplosions().size(), 4u);
    EXPECT_NE(dynamic_cast<tarsune::client::scene::effect::WaterExplosion*>(view.getExplosions()[2].second), nullptr);
    EXPECT_NE(dynamic_cast<tarsune::client::scene::effect::AcidExplosion*>(view.getExplosions()[3].second), nullptr);
    // 25 particles in five bursts, then swept.
    unsigned int most = 0;
    // The limit of 300 steps of 20 ms, 6 seconds in all, makes an explosion that never burns out
    // fail the check below instead of hanging the test.
    for (int i = 0; i < 300 && !view.getExplosions().empty(); ++i) {
        scene->update(20);
        for (const auto& [t, e] : view.getExplosions()) {
            // Keeps the highest count seen in any one explosion at any step, not the sum over all
            // four.
            most = std::max<unsigned int>(most, static_cast<unsigned int>(e->getParticles().size()));
        }
    }
    EXPECT_TRUE(view.getExplosions().empty());
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, 25u);
    // The world's end deletes running explosions at once.
    view.addExplosion(1, here);
    ASSERT_EQ(view.getExplosions().size(), 1u);
    world->sendMessage(WorldMessage::WORLD_DESTROYED, nullptr);
    EXPECT_TRUE(view.getExplosions().empty());
}

TEST_F(UnitViewTest, FormationsOfEveryKindAreDrawnInTheirFactionColours) {
    start();
    // The camera over the land territory with the most land around it.
    const auto& territories = world->getTerritoryManager().getItems();
    const tarsune::world::Territory* best = nullptr;
    // Starting at -1 lets the first land territory win whatever its count. Each one counts itself
    // too, and on a tie the earlier one stays.
    int most = -1;
    for (const tarsune::world::Territory* t : territories) {
        if (t == nullptr || !t->isLand()) {
            continue;
        }
        int count = 0;
        for (const tarsune::world::Territory* o : territories) {
            if (o != nullptr && o->isLand()) {
                // The other territory's position is taken relative to this one by the wrapped
                // lookup, and a neighbour counts when it lies less than 600 away on the ground.
                const Vector d = o->getPositionWrapped(*t) - t->getPosition();
                count += std::hypot(d.getX(), d.getY()) < 600.0f ? 1 : 0;
            }
        }
        if (count > most) {
            most = count;
            best = t;
        }
    }
    ASSERT_NE(best, nullptr);
    scene->getCameraManager().setFocusTarget(best->getPosition(), true);
    scene->update(17);
    scene->update(17);
    // The territories in view nearest the centre, land for the land units
    // and water for the boat.
    const Vector centre = scene->getCameraManager().getCenterPosition();
    // Holds the distance from the view's centre with each territory. Entries are set to null as
    // pick hands them out, so the pointers are checked before use.
    std::vector<std::pair<float, tarsune::world::Territory*>> nearest;
    for (unsigned int id : scene->getCullManager().getVisibilitySet()) {
        tarsune::world::Territory* t = world->getTerritoryManager().contains(id);
        const Vector d = t->getPosition() - centre;
        nearest.emplace_back(std::hypot(d.getX(), d.getY()), t);
    }
    std::sort(nearest.begin(), nearest.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Returns the nearest free land or water territory and clears its entry, so no territory is
    // given twice. The list is captured by reference, which is what makes the clearing last from
    // call to call. When nothing suitable is left it throws, which ends the test with a message
    // instead of returning an invalid reference.
    auto pick = [&nearest](bool land) -> tarsune::world::Territory& {
        for (auto& [distance, t] : nearest) {
            if (t != nullptr && t->isLand() == land && t->getUnits().empty()) {
                tarsune::world::Territory* found = t;
                t = nullptr;
                return *found;
            }
        }
        throw std::runtime_error("no free territory in view");
    };
    const std::vector<std::string> types = {"Tank0", "ATV0", "Mech0", "Aircraft0", "Colonizer",
                                            "Former", "Trooper0", "Bug0"};
    std::vector<WorldUnit*> units;
    for (const std::string& type : types) {
        units.push_back(&addUnit(type, pick(true)));
    }
    units.push_back(&addUnit("Watercraft0", pick(false)));
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    // The picture is saved for looking at; the test itself judges the pixels read below.
    maptesting::Window::get().save("UnitsIdle");
    const std::vector<unsigned char> pixels = maptesting::Window::get().pixels();
    const orvek::core::Color colour = world->getController().getFaction()->getColor();
    std::size_t painted = 0;
    // Three bytes make one pixel, red, green and blue.
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        const float r = pixels[i] / 255.0f, g = pixels[i + 1] / 255.0f, b = pixels[i + 2] / 255.0f;
        const float sum = r + g + b + 1e-3f;
        const float cs = colour.getRed() + colour.getGreen() + colour.getBlue() + 1e-3f;
        // Dividing by the sum compares hue and not brightness, so shaded parts count too: a colour
        // of (0.8, 0.2, 0) and the same at half light, (0.4, 0.1, 0), both have shares 0.8 and
        // 0.2. Blue follows from the other two. Dark pixels are left out because rounding to bytes
        // makes their shares unreliable, and the 1e-3 in the sums keeps black from dividing by
        // zero.
        if (std::abs(r / sum - colour.getRed() / cs) < 0.03f && std::abs(g / sum - colour.getGreen() / cs) < 0.03f &&
            sum > 0.3f) {
            ++painted;
        }
    }
    EXPECT_GT(painted, 500u);

    // Mid-move towards the next territory, then a fight with explosions and a death.
    tarsune::world::Territory& next = pick(true);
    apply(*units[0], WorldUnit::MOVE, next, {units[0]->getTerritory(), &next});
    // Thirty steps of 17 ms advance the move by 510 ms before the picture is taken.
    for (int i = 0; i < 30; ++i) {
        scene->update(17);
    }
    frame();
    maptesting::Window::get().save("UnitsMoving");
    scene->getExplosionView().addExplosion(1, *units[1]->getTerritory());
    scene->getExplosionView().addExplosion(2, *units[2]->getTerritory());
    // By their place in the list, unit 4 is the Colonizer and unit 5 the Former; the explosions
    // above are on the territories of the ATV and the Mech.
    apply(*units[4], WorldUnit::DIE, *units[4]->getTerritory());
    apply(*units[5], WorldUnit::FIGHT, *units[5]->getTerritory());
    for (int i = 0; i < 40; ++i) {
        scene->update(17);
    }
    frame();
    maptesting::Window::get().save("UnitsFightingAndDying");
}

TEST_F(UnitViewTest, WeaponsMountOnTheNamedBonesUpToTheFirstMissingNumber) {
    // A mesh of our own with the bones Weapon, Weapon0, Weapon1 and Weapon3.
    std::string mesh = "<?xml version=\"1.0\"?>\n<mesh version=\"1.0\">\n<bones count=\"5\">\n";
    // Weapon2 is left out on purpose: mounting has to stop at that gap, so Weapon3 must stay
    // without a weapon although the bone exists.
    for (const char* bone : {"Body", "Weapon", "Weapon0", "Weapon1", "Weapon3"}) {
        // The sixteen numbers are the bone's matrix, with its translation in the last four: every
        // bone stands at (0, 0, 10). That is the height checked for the weapons below.
        mesh += std::string(bone) + " 1 0 0 0 0 1 0 0 0 0 1 0 0 0 10 1\n";
    }
    // A vertex has 3 + 4 + 4 = 11 numbers. The one triangle is bound with full weight to bone 0,
    // Body.
    mesh += "</bones>\n<vertexLayout>\nvertexPosition 3\nvertexBoneWeights 4\nvertexBoneIndices 4\n</vertexLayout>\n"
            "<vertices count=\"3\">\n0 0 0 1 0 0 0 0 0 0 0\n1 0 0 1 0 0 0 0 0 0 0\n0 1 0 1 0 0 0 0 0 0 0\n"
            "</vertices>\n</mesh>\n";
    write(gameData() / "ArmedTank.xml", mesh);
    orvek::video::MeshManager& meshes = *maptesting::Window::get().getVideo().getMeshManager();
    // The mesh manager belongs to the window the tests share and not to this fixture, so the mesh
    // is registered under a name of its own and removed again at the end.
    meshes.setFromFile("Test/ArmedTank", (gameData() / "ArmedTank.xml").string());
    meshes.rebuild();
    {
        const auto path = gameData() / "World" / "Units" / "Tank0.xml";
        std::ifstream in(path);
        std::stringstream buffer;
        buffer << in.rdbuf();
        // Points the tank at the new mesh. setGroup reads the file again afterwards, so both edits
        // are kept, and both are made before the scene starts.
        write(path, std::regex_replace(buffer.str(), std::regex("mesh=\"Units/Tank0\""), "mesh=\"Test/ArmedTank\""));
    }
    setGroup("Tank0", R"(<group size="1" rowSize="1"/>)");
    start();
    struct Case {
        std::string weapon;
        std::vector<std::string> bones;
    };
    const std::vector<Case> cases = {
        {"Cannon", {"Weapon", "Weapon0", "Weapon1"}},
        // Without a weapon, or with one of no view, nothing is mounted.
        {"None", {}},
    };
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        WorldUnit& unit = addUnit("Tank0", at(column++, 0), 0, c.weapon);
        std::vector<std::string> bones;
        // The list is compared in order, so Weapon has to come first and the numbered bones after
        // it, counting up.
        for (const auto& [weapon, bone] : member(unit).getWeapons()) {
            bones.push_back(bone);
            // Each weapon stands at its bone.
            EXPECT_NEAR(weapon->getPosition().getZ(), 10.0f, 1e-4f);
        }
        EXPECT_EQ(bones, c.bones);
        // A weapon bone's own part of the mesh shows only with a weapon on it.
        for (const char* bone : {"Weapon", "Weapon0", "Weapon1"}) {
            EXPECT_EQ(member(unit).getModel().isBoneShown(bone), !c.bones.empty()) << bone;
        }
        EXPECT_TRUE(member(unit).getModel().isBoneShown("Body"));
        // Shown in both cases: hiding applies to bones that mounting can reach, and Weapon3 lies
        // behind the gap.
        EXPECT_TRUE(member(unit).getModel().isBoneShown("Weapon3"));
    }
    // Otherwise the mesh would stay in the shared manager for the tests that follow.
    meshes.remove("Test/ArmedTank", true);
}

TEST_F(UnitViewTest, KindsSwitchTheirEffectsWithTheirStates) {
    for (const char* type : {"Watercraft0", "Former", "Tank0"}) {
        setGroup(type, R"(<group size="1" rowSize="1"/>)");
    }
    start();
    WorldUnit& boat = addUnit("Watercraft0", at(0, 0));
    auto& watercraft = dynamic_cast<tarsune::client::scene::unit::Watercraft&>(member(boat));
    EXPECT_FALSE(watercraft.getRipples()->isEnabled());
    apply(boat, WorldUnit::MOVE, at(1, 0), {&at(0, 0), &at(1, 0)});
    EXPECT_TRUE(watercraft.getRipples()->isEnabled());
    // Goes to one millisecond before the end of the move and then over it, which ties the ripples
    // to the exact length of the state and not to the next change of state.
    watercraft.update(watercraft.getStateDuration() - 1);
    EXPECT_TRUE(watercraft.getRipples()->isEnabled());
    watercraft.update(1);
    EXPECT_FALSE(watercraft.getRipples()->isEnabled());
    EXPECT_FALSE(watercraft.getWaterExplosion()->isEnabled());

    WorldUnit& digger = addUnit("Former", at(2, 0));
    auto& former = dynamic_cast<tarsune::client::scene::unit::Former&>(member(digger));
    EXPECT_FALSE(former.getDust()->isEnabled());
    apply(digger, WorldUnit::WORK, *digger.getTerritory());
    EXPECT_TRUE(former.getDust()->isEnabled());
    EXPECT_FALSE(former.getClusterExplosion()->isEnabled());
    apply(digger, WorldUnit::IDLE, *digger.getTerritory());
    EXPECT_FALSE(former.getDust()->isEnabled());

    // Drop: half way the member waits 128 below the territory it left.
    WorldUnit& tank = addUnit("Tank0", at(0, 1));
    SceneUnit& m = member(tank);
    tarsune::world::Territory& from = *tank.getTerritory();
    // No path is given, because a drop does not walk: where the tank came from is known from the
    // record's previous territory. The unit now belongs to the target, so from was kept
    // beforehand.
    apply(tank, WorldUnit::DROP, at(2, 1));
    const unsigned int duration = m.getStateDuration();
    ASSERT_GT(duration, 0u);
    // Frame by frame to the half: the last change came near a quarter.
    for (unsigned int t = 0; t < duration / 2; t += 10) {
        m.update(10);
    }
    // The member already hangs on the target's node, so the place it left has to be expressed
    // relative to the target's position.
    const Vector left = from.getPositionWrapped(*tank.getTerritory()) - tank.getTerritory()->getPosition();
    EXPECT_NEAR(m.getPosition().getX(), left.getX(), 1.0f);
    EXPECT_NEAR(m.getPosition().getY(), left.getY(), 1.0f);
    const float ground =
        scene->getTopography().getClampedPositionByPosition(from.getPosition()).getZ() + 4.0f;
    // The tolerance allows for one pass of lag. Sinking 128 within a quarter of the duration is a
    // speed of 128 * 4 / duration, and a step is 10 ms: for 2000 ms that gives 2.56, plus 0.5 for
    // the ground.
    EXPECT_NEAR(m.getPosition().getZ(), ground - 128.0f, 128.0f * 4.0f * 10.0f / float(duration) + 0.5f);

    // Re-entering Idle keeps an idle animation that is playing.
    apply(tank, WorldUnit::MOVE, *tank.getTerritory(), {tank.getTerritory()});
    m.getModel().clearAnimations();
    m.getModel().addAnimation("Units/Tank0/Idle", orvek::scene::AnimatedModel::LOOP, 1.0);
    m.getModel().update(300);
    const double running = m.getModel().getTime();
    // The time has to be above 0, or an animation restarted from the beginning could not be told
    // from one that went on.
    ASSERT_GT(running, 0.0);
    apply(tank, WorldUnit::IDLE, *tank.getTerritory());
    EXPECT_TRUE(m.getModel().hasAnimation("Units/Tank0/Idle"));
    EXPECT_DOUBLE_EQ(m.getModel().getTime(), running);
    // Another animation is cleared on entering Idle.
    apply(tank, WorldUnit::MOVE, *tank.getTerritory(), {tank.getTerritory()});
    EXPECT_TRUE(m.getModel().hasAnimation("Units/Tank0/Move"));
    apply(tank, WorldUnit::IDLE, *tank.getTerritory());
    EXPECT_FALSE(m.getModel().hasAnimation("Units/Tank0/Move"));
}

TEST_F(UnitViewTest, ShortStatesMoveOverTheirWholeLength) {
    setGroup("Tank0", R"(<group size="1" rowSize="1"/>)");
    start();
    WorldUnit& tank = addUnit("Tank0", at(0, 0));
    SceneUnit& m = member(tank);
    struct Case {
        unsigned int duration;
        unsigned int progress;
        float expected;
    };
    // The last 250 ms of a state are held back for standing still, so 500 of 1250 ms is 500 / 1000
    // = 0.5, and 1100 is cut off at 1. A state of 250 ms or less has no room for that and uses its
    // whole length: 50 of 200 is 0.25. A length of 0 counts as finished and must not be divided
    // by.
    for (const Case& c : std::vector<Case>{{0, 0, 1.0f}, {200, 50, 0.25f}, {250, 250, 1.0f}, {1250, 500, 0.5f},
                                            {1250, 1100, 1.0f}}) {
        SCOPED_TRACE(c.duration);
        // Entering the state again for each case sets its progress back to zero; without that the
        // times of earlier cases would add up. The length is set after it.
        m.setState(WorldUnit::SUFFER, false, false, true);
        m.setStateDuration(c.duration);
        // The qualified name calls the state machine's own update directly, so the state's clock
        // moves on without the scene unit's update placing or animating the member.
        m.orvek::core::StateMachine::update(c.progress);
        EXPECT_FLOAT_EQ(m.getBufferedNormalizedStateProgress(), c.expected);
    }
}

TEST_F(UnitViewTest, EachOperationGetsTheViewOfItsCategoryAndShieldsNone) {
    // A shield operation type of our own: no view exists for it.
    {
        std::ifstream in(gameData() / "World" / "Operations" / "ColonyPod.xml");
        std::stringstream buffer;
        buffer << in.rdbuf();
        // Copies a working operation file and changes nothing but the category, so what sets this
        // type apart is the kind of view it asks for. It is written before start, like the other
        // edits of the data.
        write(gameData() / "World" / "Operations" / "TestShield.xml",
              std::regex_replace(buffer.str(), std::regex("category=\"ColonyPod\""), "category=\"Shield\""));
    }
    start();
    tarsune::client::scene::operation::OperationView& view = scene->getOperationView();
    // Adds the operation to its manager before announcing it, in the same order as addUnit. No
    // territory is set, which is why a new view has no parent at first.
    auto launch = [this](const std::string& type) -> tarsune::world::Operation& {
        auto* operation = new tarsune::world::Operation(*world, world->getOperationTypeManager().get(type),
                                                        *world->getPlayerManager().contains(0));
        world->getOperationManager().add(operation);
        world->sendMessage(WorldMessage::OPERATION_CREATED, operation);
        return *operation;
    };
    struct Case {
        std::string type;
        bool (*kind)(tarsune::client::scene::operation::Operation*);
    };
    using tarsune::client::scene::operation::BlackHole;
    using tarsune::client::scene::operation::DropPod;
    using tarsune::client::scene::operation::Missile;
    using tarsune::client::scene::operation::Operation;
    using tarsune::client::scene::operation::Satellite;
    // ColonyPod and DropPod share one view class, so the choice is not one class for each type.
    const std::vector<Case> cases = {
        {"ColonyPod", [](Operation* o) { return dynamic_cast<DropPod*>(o) != nullptr; }},
        {"DropPod", [](Operation* o) { return dynamic_cast<DropPod*>(o) != nullptr; }},
        {"BlackHole", [](Operation* o) { return dynamic_cast<BlackHole*>(o) != nullptr; }},
        {"Nuke", [](Operation* o) { return dynamic_cast<Missile*>(o) != nullptr; }},
        {"SurveySatellite", [](Operation* o) { return dynamic_cast<Satellite*>(o) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        tarsune::world::Operation& operation = launch(c.type);
        Operation* shown = view.getOperation(operation.getID());
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(c.kind(shown));
        EXPECT_EQ(shown->getParent(), nullptr);
        // A change with a target hangs the view on the target's node.
        operation.setTerritory(&at(0, 0));
        world->sendMessage(WorldMessage::OPERATION_CHANGED, &operation);
        // The view made at creation is kept and only hung up; the pointer from before the change
        // is still the one checked.
        EXPECT_EQ(shown->getParent(), scene->getTerritoryNode(at(0, 0).getID()));
        world->sendMessage(WorldMessage::OPERATION_REMOVED, &operation);
        EXPECT_EQ(view.getOperation(operation.getID()), nullptr);
    }
    // A shield gets no view and the message delivery goes on.
    tarsune::world::Operation& shield = launch("TestShield");
    EXPECT_EQ(view.getOperation(shield.getID()), nullptr);
    // The view holds nothing under this id, and a change or removal for it must pass without
    // effect.
    world->sendMessage(WorldMessage::OPERATION_CHANGED, &shield);
    world->sendMessage(WorldMessage::OPERATION_REMOVED, &shield);
    // An operation without a type gets none either.
    tarsune::world::Operation& typeless = launch("DropPod");
    // The operation was launched with a type and so has a view. That one is removed first, or the
    // lookup at the end would find it and say nothing about the second creation.
    world->sendMessage(WorldMessage::OPERATION_REMOVED, &typeless);
    typeless.setType(nullptr);
    world->sendMessage(WorldMessage::OPERATION_CREATED, &typeless);
    EXPECT_EQ(view.getOperation(typeless.getID()), nullptr);
}

} // namespace
