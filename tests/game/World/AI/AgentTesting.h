#pragma once

// The moves world with unit types that carry the orders the unit agents
// give: a trooper that holds, moves, attacks and destroys improvements, a
// pioneer that founds cities and a gunboat on water.

#include <string>
#include <vector>

#include "game/World/Order.h"
#include "game/World/Unit.h"
#include "tests/game/World/MoveTesting.h"

namespace tarsune::testing {

class AgentTest : public MoveTest {
protected:
    // Trooper: land, 1 movement, sight 2. Pioneer: a civilian colonizer,
    // land, 1 movement. Gunboat: water, 2 movement. Stinger: a native
    // creature on a leash of 2 with the trooper's orders; Spore: the same
    // that never attacks, at 1 movement. Cities may stand on any land.
    void writeMoreContent() override {
        MoveTest::writeMoreContent();
        const std::string orders = "<orders><order name=\"Move\"/><order name=\"Attack\"/>"
                                   "<order name=\"HoldPosition\"/><order name=\"DestroyImprovement\"/></orders>";
        writeGame("Units/Trooper.xml", "<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" "
                                       "sight=\"2\" upkeep=\"1\">" + orders + "</unit>");
        writeGame("Units/Gunboat.xml", "<unit category=\"Watercraft\" field=\"Water\" movement=\"2\" power=\"1\" "
                                       "sight=\"2\" upkeep=\"1\">" + orders + "</unit>");
        writeGame("Units/Pioneer.xml", "<unit category=\"Colonizer\" field=\"Land\" movement=\"1\" power=\"1\" "
                                       "sight=\"1\" upkeep=\"1\"><attributes><attribute name=\"Civilian\"/>"
                                       "</attributes><orders><order name=\"Move\"/><order name=\"BuildCity\"/>"
                                       "</orders></unit>");
        writeGame("Units/Stinger.xml", "<unit category=\"Creature\" field=\"Land\" movement=\"3\" power=\"1\" "
                                       "sight=\"1\" upkeep=\"0\" leashRange=\"2\">" + orders + "</unit>");
        writeGame("Units/Spore.xml", "<unit category=\"Creature\" field=\"Land\" movement=\"1\" power=\"1\" "
                                     "sight=\"1\" upkeep=\"0\" leashRange=\"2\"><attributes><attribute "
                                     "name=\"NoAttacker\"/></attributes>" + orders + "</unit>");
        writeGame("Features/City.xml", "<feature type=\"City\"/>");
        for (const char* name : {"Trooper", "Gunboat", "Pioneer", "Stinger", "Spore"}) {
            language->set(std::string("Units/") + name, name);
        }
    }

    // The units of the list that carry the named order toward the tile.
    static std::size_t countOrdered(const std::vector<tarsune::world::Unit*>& units, const std::string& order,
                                    const tarsune::world::Territory& target) {
        std::size_t count = 0;
        for (const tarsune::world::Unit* unit : units) {
            count += unit->getOrderName() == order && unit->getTarget() == &target ? 1 : 0;
        }
        return count;
    }
};

} // namespace tarsune::testing
