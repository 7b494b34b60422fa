// What the client's mirror holds as explored is what the game server's
// world holds, brought by the server's own records in their order; what the
// mirror sights it derives from its own units and cities.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Server/SessionTesting.h"

namespace {

using tarsune::core::Command;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::World;
using tarsune::world::WorldMessage;

class MirrorSightTest : public tarsune::testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        createGame({"Ada"}, 1);
        startSession();
        ada = &join("Ada", 0, true, true);
        mirror().setControllerID(0);
        mirror().getController().setSightedTerritoriesAsRead();
    }

    World& mirror() const { return *ada->mirror; }

    // Sends what the server's world announced since the last flush and lets
    // the mirror read it.
    void broadcast() {
        const std::size_t before = ada->count(Command::RECORDS);
        session->getRecords().flush();
        ASSERT_TRUE(pumpUntil([&] { return ada->count(Command::RECORDS) > before; }));
    }

    std::set<unsigned int> serverExplored() const { return player(0).getExploredTerritoriesByID(); }
    std::set<unsigned int> mirrorExplored() const { return mirror().getController().getExploredTerritoriesByID(); }

    // A free land tile on which Ada may found a city, unexplored by her on
    // the server.
    Territory& unknownSite() const {
        Player& owner = player(0);
        for (Territory* territory : world->getTerritoryManager().getItems()) {
            if (territory == nullptr || !territory->canAddCity(owner) || territory->getControllingCity() != nullptr ||
                owner.hasExploredTerritory(*territory)) {
                continue;
            }
            bool free = true;
            for (const Territory* near : territory->getNeighborsInTheArea()) {
                free = free && !near->isBoundary() && near->getControllingCity() == nullptr;
            }
            if (free) {
                return *territory;
            }
        }
        throw std::runtime_error("no unexplored site");
    }

    Peer* ada = nullptr;
};

// The server's sight lags what its units and cities could see until its
// next rebuild (a unit set down elsewhere, a city founded); the records the mirror
// reads meanwhile leave its explored tiles at the server's, and the
// server's rebuild brings the new ones.
TEST_F(MirrorSightTest, TheMirrorsExploredTilesAreTheServersAsItsRecordsArrive) {
    const tarsune::world::UnitSpec spec(*world, world->getUnitTypeManager().get("Trooper0"),
                                        world->getWeaponTypeManager().get("None"),
                                        world->getDeviceTypeManager().get("None"),
                                        world->getArmorTypeManager().get("None"));
    struct Case {
        const char* what;
        // Changes the server's world without a sight rebuild and announces
        // it; gives the tile that then stands in Ada's view.
        std::function<Territory&()> change;
    };
    const std::vector<Case> cases = {
        {"a unit set down elsewhere, then its record",
         [&]() -> Territory& {
             auto* unit = new tarsune::world::Unit(*world, spec, unknownSite(), player(0));
             tarsune::world::Unit::addToWorld(*unit);
             broadcast();
             Territory& where = unknownSite();
             unit->setTerritory(&where);
             world->sendMessage(WorldMessage::UNIT_CHANGED, unit);
             return where;
         }},
        {"a city founded, then the player's record",
         [&]() -> Territory& {
             Territory& where = unknownSite();
             EXPECT_NE(where.addCity("City", player(0)), nullptr);
             player(0).setCredits(player(0).getCredits() + 1.0);
             world->sendMessage(WorldMessage::PLAYER_CHANGED, &player(0));
             return where;
         }},
    };
    ASSERT_TRUE(pumpUntil([&] { return mirrorExplored() == serverExplored(); }));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Territory& where = k.change();
        broadcast();
        const Territory& mirrored = mirror().getTerritoryManager().get(where.getID());
        // The mirror sees what stands there, and explores nothing the
        // server has not.
        EXPECT_TRUE(mirror().getController().hasSightedTerritory(mirrored));
        EXPECT_FALSE(player(0).hasExploredTerritory(where));
        EXPECT_EQ(mirrorExplored(), serverExplored());

        // The server's rebuild (as on an arrival or the player's turn)
        // explores the tile, and its record brings that to the mirror.
        player(0).setSightedTerritories();
        ASSERT_TRUE(player(0).hasExploredTerritory(where));
        broadcast();
        EXPECT_EQ(mirrorExplored(), serverExplored());
        EXPECT_TRUE(mirror().getController().hasExploredTerritory(mirrored));
    }
}

} // namespace
