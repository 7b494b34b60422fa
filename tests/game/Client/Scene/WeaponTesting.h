/*
 * Prepares a map scene for tests and puts units and operations on it. The write helpers put XML
 * into the test's data folder, start() makes the scene and notes where the camera looks, and at()
 * then finds territories relative to that point. addUnit() and launch() put a new object into its
 * world manager and send the messages that tell the views of it, after which member() leads from
 * the world's unit to its model. The order is therefore files and meshes first, then start(), then
 * units and operations.
 */
#pragma once

// Shared by the tests of the weapon, effect and operation views: a map scene
// on a generated world whose player 0 is the controlling player, weapon and
// operation types of a test's own written into the copied data, test meshes
// with named bones, and units and operations announced to the views.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Video/MeshManager.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/Unit/Unit.h"
#include "game/Client/Scene/Unit/UnitGroup.h"
#include "game/Client/Scene/Unit/UnitView.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/Scene/MapTesting.h"

namespace weapontesting {

using orvek::core::Vector;
using WorldUnit = tarsune::world::Unit;

// A skinned test mesh with the bones at the positions (three vertices, so it draws nothing to speak of).
inline void addMesh(const std::string& name, const std::vector<std::pair<std::string, Vector>>& bones,
                    const std::filesystem::path& folder) {
    std::ostringstream mesh;
    mesh << "<?xml version=\"1.0\"?>\n<mesh version=\"1.0\">\n<bones count=\"" << bones.size() << "\">\n";
    for (const auto& [bone, at] : bones) {
        // Each bone is its name and a 4x4 matrix written row by row: an identity rotation with the
        // position in the last row.
        mesh << bone << " 1 0 0 0 0 1 0 0 0 0 1 0 " << at.getX() << " " << at.getY() << " " << at.getZ() << " 1\n";
    }
    // A vertex has 3 + 4 + 4 = 11 numbers in the order of the layout: position, weights, indices.
    // All three hang with weight 1 on bone 0, so the caller must give at least one bone.
    mesh << "</bones>\n<vertexLayout>\nvertexPosition 3\nvertexBoneWeights 4\nvertexBoneIndices 4\n</vertexLayout>\n"
            "<vertices count=\"3\">\n0 0 0 1 0 0 0 0 0 0 0\n1 0 0 1 0 0 0 0 0 0 0\n0 1 0 1 0 0 0 0 0 0 0\n"
            "</vertices>\n</mesh>\n";
    // Mesh names such as Test/Gun contain a slash, which would name a subfolder; the hash gives a
    // flat file name.
    const auto path = folder / (std::to_string(std::hash<std::string>()(name)) + ".xml");
    // The temporary stream closes at the end of this statement, so the file is complete when
    // setFromFile() reads it below.
    std::ofstream(path) << mesh.str();
    orvek::video::MeshManager& meshes = *maptesting::Window::get().getVideo().getMeshManager();
    // The manager comes from the window and not from the test's scene, and several tests add a
    // mesh under the same name, so an earlier one makes way first.
    meshes.remove(name, true);
    meshes.setFromFile(name, path.string());
    meshes.rebuild();
}

class WeaponTest : public maptesting::MapTest {
protected:
    // A weapon type of the category with one branch per unit category, on the
    // mesh, with the three volley states' durations and sounds.
    void writeWeapon(const std::string& name, const std::string& category, const std::vector<std::string>& units,
                     const std::string& mesh, double windup = 300, double fire = 200, double winddown = 400,
                     const std::string& states = "") {
        std::ostringstream xml;
        xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<weapon category=\"" << category
            << "\" tier=\"1\" icon=\"Weapons/Cannon\">\n  <branches>\n";
        for (const std::string& unit : units) {
            xml << "    <branch unitCategory=\"" << unit << "\" icon=\"Weapons/Cannon\" mesh=\"" << mesh
                << "\" material=\"Weapons/Cannon\">\n      <states>\n";
            // Given states replace all three default ones, and the durations passed are then
            // unused. The text goes into every branch as it is, so it must consist of whole state
            // elements.
            if (states.empty()) {
                xml << "        <state name=\"Windup\" duration=\"" << windup << "\" sound=\"Weapons/Windup\"/>\n"
                    << "        <state name=\"Fire\" duration=\"" << fire << "\" sound=\"Weapons/Cannon\"/>\n"
                    << "        <state name=\"Winddown\" duration=\"" << winddown << "\" sound=\"Weapons/Fire\"/>\n";
            } else {
                xml << states;
            }
            xml << "      </states>\n    </branch>\n";
        }
        xml << "  </branches>\n</weapon>\n";
        write(gameData() / "World" / "Weapons" / (name + ".xml"), xml.str());
    }

    // An operation type of the category with its states.
    void writeOperation(const std::string& name, const std::string& category, const std::string& states) {
        write(gameData() / "World" / "Operations" / (name + ".xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<operation category=\"" + category +
                  "\" deployable=\"false\" tier=\"1\" cost=\"10\" icon=\"Operations/DropPod\">\n  <states>\n"
                  "    <state name=\"Idle\"/>\n" + states + "  </states>\n</operation>\n");
    }

    // One member per group for the unit types.
    void singleMembers(const std::vector<std::string>& types) {
        for (const std::string& type : types) {
            const auto path = gameData() / "World" / "Units" / (type + ".xml");
            std::ifstream in(path);
            std::stringstream buffer;
            buffer << in.rdbuf();
            std::string xml = buffer.str();
            // The space after the word keeps an element whose name merely starts with "group" from
            // matching. The file must hold such an element: without it a is npos and replace()
            // throws std::out_of_range. Later groups in the file stay as they are.
            const auto a = xml.find("<group ");
            const auto b = xml.find("/>", a);
            xml.replace(a, b + 2 - a, "<group size=\"1\" rowSize=\"1\"/>");
            write(path, xml);
        }
    }

    // Comes after the type files are written and before at(), addUnit() and launch(), which need
    // the world, the scene or the focus. Player 0 becomes the controller before the first update,
    // so that update already runs with the right player.
    void start() {
        makeScene();
        world->setControllerID(0);
        // The culling places the territory nodes in view.
        scene->update(17);
        focus = tarsune::client::scene::Topography::getTerritoryCoordinatesByPosition(
            scene->getCameraManager().getCenterPosition());
    }

    // Counts in whole territories from the focus, so at(0, 0) is the one under the camera's
    // centre. The offset must lead to a territory of the map, since the pointer found is
    // dereferenced at once.
    tarsune::world::Territory& at(int dx, int dy) const {
        Vector c(focus.getX() + float(dx), focus.getY() + float(dy), 0.0f, 1.0f);
        return *world->getTerritoryManager().containsByCoordinates(c);
    }

    // The player must exist, and the weapon is a type name, "None" included. Nothing here deletes
    // the unit after it is handed to the manager.
    WorldUnit& addUnit(const std::string& type, tarsune::world::Territory& territory, unsigned int player,
                       const std::string& weapon) {
        const tarsune::world::UnitSpec spec(*world, world->getUnitTypeManager().get(type),
                                            world->getWeaponTypeManager().get(weapon),
                                            world->getDeviceTypeManager().get("None"),
                                            world->getArmorTypeManager().get("None"));
        auto* unit = new WorldUnit(*world, spec, territory, *world->getPlayerManager().contains(player));
        world->getUnitManager().add(unit);
        // Player 0's sight is worked out anew whoever owns the unit, because sounds depend on what
        // the controlling player sees. It happens before the message and the update, so the views
        // meet the new unit with current sight.
        world->getPlayerManager().contains(0)->setSightedTerritories();
        world->sendMessage(tarsune::world::WorldMessage::UNIT_CREATED, unit);
        scene->update(17);
        return *unit;
    }

    // Needs a unit announced by addUnit(). For types passed to singleMembers() this first member
    // is the whole group.
    tarsune::client::scene::unit::Unit& member(const WorldUnit& unit) const {
        return *scene->getUnitView().getUnitGroup(unit.getID())->getMembers().at(0);
    }

    // Unlike addUnit(), this runs no scene update, so the caller decides how much time passes
    // after the launch.
    tarsune::world::Operation& launch(const std::string& type, tarsune::world::Territory* target,
                                      unsigned int player = 0) {
        auto* operation = new tarsune::world::Operation(*world, world->getOperationTypeManager().get(type),
                                                        *world->getPlayerManager().contains(player));
        // The target is set before the messages, so that a view handling them can already read the
        // territory.
        operation->setTerritory(target);
        world->getOperationManager().add(operation);
        world->sendMessage(tarsune::world::WorldMessage::OPERATION_CREATED, operation);
        world->sendMessage(tarsune::world::WorldMessage::OPERATION_CHANGED, operation);
        return *operation;
    }

    // Territory coordinates, not a world position; start() sets them and at() counts from them.
    Vector focus;
};

// Compares axis by axis, so the tolerance holds for each coordinate and not for the distance, and
// a failure shows which axis is off. The fourth component is left out.
inline void expectNear(const Vector& a, const Vector& b, float tolerance = 0.05f) {
    EXPECT_NEAR(a.getX(), b.getX(), tolerance);
    EXPECT_NEAR(a.getY(), b.getY(), tolerance);
    EXPECT_NEAR(a.getZ(), b.getZ(), tolerance);
}

} // namespace weapontesting
