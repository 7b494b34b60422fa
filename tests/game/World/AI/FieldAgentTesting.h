#pragma once

// The moves world (24 x 16, all land, explored by the human "Ann", the
// computer "Bot" and the third player "Cy") with what the unit and
// operation agents of the computer players work with: a former whose
// orders clear vegetation and automate it, a trooper that can drop from
// orbit, a strong "Brute", satellites and missiles, ruins, and the world's
// messages logged.

#include <set>
#include <string>
#include <vector>

#include "game/World/AI/AI.h"
#include "game/World/AI/Threat.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/Order.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/MoveTesting.h"

namespace tarsune::testing {

class FieldAgentTest : public MoveTest {
protected:
    // Former: land, 1 movement, Move, the three-turn ClearFungus, the
    // two-turn ClearThicket and the two automation orders. Settler: a
    // civilian that can move. Thicket:
    // vegetation that is more wanted gone than fungus. Para: a trooper with
    // Move, Attack and Drop. Brute: power 2. Scanner: a satellite. Warhead: a
    // missile of power 5. Spark: a missile of power 1.
    void writeMoreContent() override {
        MoveTest::writeMoreContent();
        writeGame("Units/Former.xml",
                  "<unit category=\"Former\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\">"
                  "<orders><order name=\"Move\"><actions><move/></actions></order>"
                  "<order name=\"ClearFungus\" duration=\"3\" durationState=\"Work\"><actions><checkForMovement/>"
                  "<removeFeature feature=\"Fungus\"/></actions></order>"
                  "<order name=\"ClearThicket\" duration=\"2\" durationState=\"Work\"><actions><checkForMovement/>"
                  "<removeFeature feature=\"Thicket\"/></actions></order>"
                  "<order name=\"Automatize\"><actions><automatize/></actions></order>"
                  "<order name=\"AutomatizeNearCity\"><actions><automatize restrictToClosestCity=\"true\"/>"
                  "</actions></order></orders></unit>");
        writeGame("Units/Settler.xml", "<unit category=\"Colonizer\" field=\"Land\" movement=\"2\" power=\"1\" "
                                       "sight=\"1\" upkeep=\"1\"><attributes><attribute name=\"Civilian\"/>"
                                       "</attributes><orders><order name=\"Move\"><actions><move/></actions>"
                                       "</order></orders></unit>");
        writeGame("Features/Thicket.xml", "<feature type=\"Vegetation\"><modifiers><modifier><effects>"
                                          "<landscapePriority add=\"-2\"/></effects></modifier></modifiers>"
                                          "</feature>");
        writeGame("Features/Ruin.xml", "<feature type=\"Modification\"/>");
        writeGame("Features/SunkenRuin.xml", "<feature type=\"Modification\"/>");
        writeGame("Units/Para.xml", "<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" "
                                    "sight=\"1\" upkeep=\"1\"><orders><order name=\"Move\"><actions><move/>"
                                    "</actions></order><order name=\"Attack\"><actions><attack/></actions>"
                                    "</order><order name=\"Drop\"><actions><drop/></actions></order></orders>"
                                    "</unit>");
        writeGame("Units/Brute.xml", "<unit category=\"Tank\" field=\"Land\" movement=\"1\" power=\"2\" sight=\"1\" "
                                     "upkeep=\"1\"><orders><order name=\"Move\"><actions><move/></actions>"
                                     "</order></orders></unit>");
        writeGame("Operations/Scanner.xml",
                  operationText("Satellite", "", "<orders><order name=\"Deploy\"/></orders>"));
        writeGame("Operations/Warhead.xml",
                  operationText("Missile", "power=\"5\"", "<orders><order name=\"Deploy\"/></orders>"));
        writeGame("Operations/Spark.xml",
                  operationText("Missile", "power=\"1\"", "<orders><order name=\"Deploy\"/></orders>"));
        for (const char* name : {"Para", "Brute"}) {
            language->set(std::string("Units/") + name, name);
        }
    }

    // The map's size; the moves world's unless a fixture needs more room.
    virtual std::string dimension() const { return "24 16"; }

    void SetUp() override {
        MoveTest::SetUp();
        loadPathWorld(dimension());
        third = new tarsune::world::Player(*world, "Cy", "");
        world->getPlayerManager().add(third);
        third->setExploredTerritoriesByID(human->getExploredTerritoriesByID());
        world->addReceiver(&messages);
    }

    void TearDown() override {
        world->removeReceiver(&messages);
        MoveTest::TearDown();
    }

    // A unit of the type that has played its appearance: idle, full movement.
    tarsune::world::Unit& idleUnit(const std::string& unitType, int x, int y, tarsune::world::Player& owner) {
        tarsune::world::Unit& unit = addUnit(unitType, x, y, owner);
        unit.setState(tarsune::world::Unit::IDLE, false, false, true);
        unit.resetMovement();
        return unit;
    }

    // A city of the owner on (x, y) that controls the tiles listed too.
    tarsune::world::City& cityWith(int x, int y, tarsune::world::Player& owner,
                                   const std::vector<std::pair<int, int>>& tiles) {
        tarsune::world::City& city = addCity(x, y, owner);
        for (const auto& [tx, ty] : tiles) {
            at(tx, ty).setControllingCity(&city);
        }
        return city;
    }

    tarsune::world::Operation& addOperation(const std::string& type, tarsune::world::Player& owner) {
        auto* operation =
            new tarsune::world::Operation(*world, world->getOperationTypeManager().get(type), owner);
        world->getOperationManager().add(operation);
        return *operation;
    }

    // The player's threat field, one zero record per territory.
    std::vector<tarsune::world::ai::Threat>& clearThreats(tarsune::world::Player& player) {
        std::vector<tarsune::world::ai::Threat>& field = player.getAI().getThreatAgent().getThreatField();
        field.assign(world->getTerritoryManager().getItems().size(), tarsune::world::ai::Threat());
        return field;
    }

    // Explores exactly the tiles of the rectangle, corners included.
    void exploreOnly(tarsune::world::Player& player, int x0, int y0, int x1, int y1) {
        std::set<unsigned int> ids;
        for (int x = x0; x <= x1; ++x) {
            for (int y = y0; y <= y1; ++y) {
                ids.insert(at(x, y).getID());
            }
        }
        player.setExploredTerritoriesByID(ids);
    }

    static std::string orderOf(const tarsune::world::Unit& unit) {
        return unit.getOrder() == nullptr ? "" : unit.getOrder()->getName();
    }

    std::string targetOf(const tarsune::world::Unit& unit) const {
        return unit.getTarget() == nullptr ? "" : unit.getTarget()->getCoordinatesString();
    }

    MessageLog messages;
};

} // namespace tarsune::testing
