/*
 * Checks who controls a tile and what follows from it: founding cities, acquiring and handing over
 * tiles, harvesting, enemies standing on a tile, and sight. Most tests found cities on a small
 * map, change one tile and then look at both sides of the link, the tile's controlling city and
 * the city's own list. The fixture also records the messages the server world sends, so a test can
 * tell whether a change was announced and for which object. Distances are tile steps, and the
 * coordinates are picked so that a tile lies in a known ring around its city.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/ControlTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::WorldMessage;

// Adds a log on the server world to the shared map. It is separate from the log used for the
// mirror world, so messages from the two are not mixed up.
class TerritoryControl : public tarsune::testing::ControlMapTest {
protected:
    // The base class goes first because the world is used right after it.
    void SetUp() override {
        ControlMapTest::SetUp();
        world->addReceiver(&serverLog);
    }
    // The order is the reverse of the setup: the log is taken off the world before the base class
    // cleans up.
    void TearDown() override {
        world->removeReceiver(&serverLog);
        ControlMapTest::TearDown();
    }

    // Looks for one message that has both the type and the object. The two lists run in parallel,
    // and the object is compared by address only, so the same type sent for another city does not
    // count.
    bool announced(unsigned int type, const void* data) const {
        for (std::size_t i = 0; i < serverLog.types.size(); ++i) {
            if (serverLog.types[i] == type && serverLog.data[i] == data) {
                return true;
            }
        }
        return false;
    }

    // Messages pile up over a whole test, including those from founding cities, so tests clear the
    // log just before the step they want to observe.
    tarsune::testing::MessageLog serverLog;
};

TEST_F(TerritoryControl, AFoundedCityTakesItsTileAndTheFreeRing) {
    Territory& site = at(3, 2);
    City& city = found(3, 2);
    EXPECT_EQ(world->getCityManager().contains(city.getID()), &city);
    EXPECT_EQ(site.getCity(), &city);
    EXPECT_EQ(site.getControllingCity(), &city);
    EXPECT_TRUE(site.hasFeature("City"));
    // The tile and its six neighbours, counted as acquired.
    std::vector<unsigned int> expected = {site.getID()};
    for (const Territory* each : site.getNeighbors()) {
        expected.push_back(each->getID());
        EXPECT_EQ(each->getControllingCity(), &city);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(idsOf(city.getControlledTerritories()), expected);
    // The count includes the city's own tile: 1 + 6 neighbours = 7.
    EXPECT_EQ(city.getTerritoriesAcquired(), 7u);
    // The first city is the headquarters and starts with a worker, as
    // every new city does.
    EXPECT_EQ(pilgrims->getHeadquarters(), &city);
    EXPECT_EQ(city.getWorkers(), 1u);
    EXPECT_EQ(city.getFarmers() + city.getMiners() + city.getWorkers() + city.getScientists(),
              city.getPopulation());
    // The next tile to take lies in the second ring.
    ASSERT_NE(city.getTerritoryToAcquire(), nullptr);
    EXPECT_EQ(world->getTileDistance(site, *city.getTerritoryToAcquire()), 2u);
    EXPECT_TRUE(announced(WorldMessage::CITY_CREATED, &city));
    EXPECT_TRUE(announced(WorldMessage::CITY_CHANGED, &city));

    // A second city of the player starts with a worker instead.
    City& second = found(7, 5);
    EXPECT_EQ(second.getWorkers(), 1u);
    EXPECT_EQ(second.getScientists(), 0u);
    EXPECT_EQ(pilgrims->getHeadquarters(), &city);
    // Tiles already held stay with the first city.
    for (const Territory* each : second.getControlledTerritories()) {
        // The set holds non-const pointers, so the cast is needed for the lookup; nothing is
        // changed through it.
        EXPECT_EQ(city.getControlledTerritories().count(const_cast<Territory*>(each)), 0u);
    }

    // A native hive keeps its pools empty.
    City& hive = found(0, 2, natives);
    EXPECT_EQ(hive.getFarmers() + hive.getMiners() + hive.getWorkers() + hive.getScientists(), 0u);
    EXPECT_TRUE(at(0, 2).hasFeature("Hive"));

    // A tile with a city takes no other.
    const std::size_t before = world->getCityManager().getItems().size();
    EXPECT_EQ(site.addCity("City", *pilgrims), nullptr);
    EXPECT_EQ(site.getCity(), &city);
    EXPECT_EQ(world->getCityManager().getItems().size(), before);
}

TEST_F(TerritoryControl, AcquisitionNeedsRangeExplorationAndAnAdjacentTile) {
    City& city = found(3, 2);
    Territory& site = at(3, 2);
    // Reach out along the row to three steps.
    Territory& two = at(5, 2);
    Territory& three = at(6, 2);
    ASSERT_EQ(world->getTileDistance(site, two), 2u);
    ASSERT_EQ(world->getTileDistance(site, three), 3u);
    // Control is set directly here, without asking whether the tiles could be acquired. Holding
    // both extends the border, so that free tiles three and four steps from the city touch it.
    two.setControllingCity(&city);
    three.setControllingCity(&city);
    Territory* fourAdjacent = nullptr;
    Territory* threeAdjacent = nullptr;
    // Neighbours of a tile three steps out can lie at different distances from the city. One free
    // tile at three steps and one at four are picked, which then differ only in range.
    for (Territory* each : three.getNeighbors()) {
        const unsigned int d = world->getTileDistance(site, *each);
        if (each->getControllingCity() == nullptr && d == 4 && fourAdjacent == nullptr) {
            fourAdjacent = each;
        }
        if (each->getControllingCity() == nullptr && d == 3 && threeAdjacent == nullptr) {
            threeAdjacent = each;
        }
    }
    ASSERT_NE(fourAdjacent, nullptr);
    ASSERT_NE(threeAdjacent, nullptr);
    Territory* apart = nullptr;
    // Finds a free tile that is within range but has no neighbour held by the city, so that only
    // the missing contact can rule it out.
    for (Territory* each : world->getTerritoryManager().getItems()) {
        const bool touching = std::any_of(each->getNeighbors().begin(), each->getNeighbors().end(),
                                          [&city](const Territory* n) { return n->getControllingCity() == &city; });
        if (!touching && each->getControllingCity() == nullptr && world->getTileDistance(site, *each) <= 3) {
            apart = each;
            break;
        }
    }
    ASSERT_NE(apart, nullptr);
    // The first case meets every condition. The next two each break just one, range or contact,
    // and the last two are already held by the city.
    const struct Case {
        const char* name;
        Territory* territory;
        bool acquirable;
    } cases[] = {
        {"free, 3 steps, touching", threeAdjacent, true},
        {"free, 4 steps, touching", fourAdjacent, false},
        {"free, in range, not touching", apart, false},
        {"controlled by the city", &two, false},
        {"the city's own tile", &site, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.territory->canBeAcquiredByCity(city), c.acquirable) << c.name;
    }
    // What the owner has not explored cannot be chosen.
    auto* stranger = new Player(*world, "Ben", "Pilgrims");
    world->getPlayerManager().add(stranger);
    // The tile is asked directly for the city, and nothing here explores the surroundings for Ben.
    City& far = *at(0, 5).addCity("City", *stranger);
    for (Territory* each : at(0, 5).getNeighborsInTheArea()) {
        EXPECT_FALSE(each->canBeAcquiredByCity(far)) << each->getCoordinatesString();
    }
    // With no tile to choose from, the choice is null, so callers have to expect that.
    EXPECT_EQ(far.getTerritoryToAcquire(), nullptr);
}

TEST_F(TerritoryControl, ControlPassesBetweenCitiesAndBothRefresh) {
    City& west = found(1, 2);
    City& east = found(5, 2);
    // The tile is two steps from each city, just outside both rings, and so starts without a
    // controller.
    Territory& between = at(3, 2);
    ASSERT_EQ(between.getControllingCity(), nullptr);
    between.addFeature("Plains", 0);
    between.setControllingCity(&west);
    // The plains were added while the tile was free, so the new controller is asked to refresh
    // before its harvests are checked. The transfer below is checked without such a call.
    between.refreshControllingCity();
    EXPECT_TRUE(west.hasHarvestableTerritory(between));
    EXPECT_EQ(west.getFarmersMax(), 1u);

    serverLog.clear();
    between.transferControl(&east);
    EXPECT_EQ(between.getControllingCity(), &east);
    EXPECT_EQ(west.getControlledTerritories().count(&between), 0u);
    EXPECT_EQ(east.getControlledTerritories().count(&between), 1u);
    // Both cities took their harvests anew.
    EXPECT_FALSE(west.hasHarvestableTerritory(between));
    EXPECT_EQ(west.getFarmersMax(), 0u);
    EXPECT_TRUE(east.hasHarvestableTerritory(between));
    EXPECT_EQ(east.getFarmersMax(), 1u);
    EXPECT_TRUE(announced(WorldMessage::TERRITORY_CHANGED, &between));
    EXPECT_TRUE(announced(WorldMessage::CITY_CHANGED, &west));
    EXPECT_TRUE(announced(WorldMessage::CITY_CHANGED, &east));

    // Handing to none frees the tile and refreshes the previous city only.
    serverLog.clear();
    // East held the tile last, so it is the city to be announced; West gave it up earlier and must
    // stay quiet.
    between.transferControl(nullptr);
    EXPECT_EQ(between.getControllingCity(), nullptr);
    EXPECT_FALSE(east.hasHarvestableTerritory(between));
    EXPECT_TRUE(announced(WorldMessage::CITY_CHANGED, &east));
    EXPECT_FALSE(announced(WorldMessage::CITY_CHANGED, &west));

    // Releasing leaves nothing controlled.
    west.releaseTerritories();
    EXPECT_TRUE(west.getControlledTerritories().empty());
    EXPECT_EQ(at(1, 2).getControllingCity(), nullptr);
}

TEST_F(TerritoryControl, TakingANeighboursChosenTileMakesItChooseAgain) {
    City& west = found(1, 2);
    City& east = found(5, 2);
    Territory& between = at(3, 2);
    // East is made to want a tile that West then takes. The new choice may be any other tile or
    // none, so the test only rules out the old one.
    east.setTerritoryToAcquire(&between);
    ASSERT_EQ(east.getTerritoryToAcquire(), &between);
    serverLog.clear();
    between.setControllingCity(&west);
    EXPECT_NE(east.getTerritoryToAcquire(), &between);
    EXPECT_TRUE(announced(WorldMessage::CITY_CHANGED, &east));
    EXPECT_TRUE(announced(WorldMessage::TERRITORY_CHANGED, &between));

    // The current controller again: no change announced.
    serverLog.clear();
    // Setting the same controller twice must not add the tile again or send a message.
    between.setControllingCity(&west);
    EXPECT_FALSE(announced(WorldMessage::TERRITORY_CHANGED, &between));
    EXPECT_EQ(west.getControlledTerritories().count(&between), 1u);

    // A client's mirror only keeps the lists.
    mirror->getGenerator().generateTerritories();
    City* mirrorCity = new City(*mirror);
    mirror->getCityManager().add(mirrorCity);
    Territory& mirrored = tile(*mirror, 3, 2);
    log.clear();
    // The tile enters the city's list as on the server, but the mirror announces no territory
    // change.
    mirrored.setControllingCity(mirrorCity);
    EXPECT_EQ(mirrorCity->getControlledTerritories().count(&mirrored), 1u);
    EXPECT_EQ(log.count(WorldMessage::TERRITORY_CHANGED), 0u);
}

TEST_F(TerritoryControl, HarvestingNeedsControlAndNoPollution) {
    City& city = found(3, 2);
    City& other = found(7, 5);
    // This tile is in the first ring and so belongs to the city, while the one at (5, 2) is in the
    // second ring and is held by nobody.
    Territory& plain = at(4, 2);
    plain.addFeature("Plains", 0);
    EXPECT_TRUE(plain.canBeHarvestedByCity(city));
    EXPECT_FALSE(plain.canBeHarvestedByCity(other));
    EXPECT_FALSE(at(5, 2).canBeHarvestedByCity(city));
    // Control has not changed, so pollution alone stops the harvest.
    plain.addFeature("Pollution", 0);
    ASSERT_TRUE(plain.hasFeature("Pollution"));
    EXPECT_FALSE(plain.canBeHarvestedByCity(city));
    city.refreshHarvestableTerritories();
    EXPECT_FALSE(city.hasHarvestableTerritory(plain));
}

TEST_F(TerritoryControl, FoundingIsRefusedOnAnotherPlayersLand) {
    City& city = found(3, 2);
    auto* rival = new Player(*world, "Ben", "Pilgrims");
    world->getPlayerManager().add(rival);
    // The tile is three steps from the city, so nearness does not forbid founding and the two
    // players' answers differ only because of who holds it.
    Territory& held = at(6, 2);
    held.setControllingCity(&city);
    ASSERT_GE(world->getTileDistance(at(3, 2), held), 3u);
    EXPECT_TRUE(held.canAddCity(*pilgrims));
    EXPECT_FALSE(held.canAddCity(*rival));
    // Free and far enough: anyone; next to a city: nobody.
    EXPECT_TRUE(at(7, 5).canAddCity(*rival));
    EXPECT_FALSE(at(4, 2).canAddCity(*pilgrims));
    EXPECT_FALSE(at(3, 2).canAddCity(*pilgrims));
    // A resource bonus takes no city.
    at(7, 5).addFeature("Bonus", 0);
    EXPECT_FALSE(at(7, 5).canAddCity(*rival));
}

TEST_F(TerritoryControl, FeatureChangesRefreshTheControllingCity) {
    City& city = found(3, 2);
    Territory& plain = at(4, 2);
    plain.addFeature("Plains", 0);
    ASSERT_TRUE(city.hasHarvestableTerritory(plain));
    // The order matters: the second step removes the pollution that the first one added, and the
    // harvest has to come back with it.
    const struct {
        const char* name;
        bool add;
        bool harvested;
    } steps[] = {{"Pollution", true, false}, {"Pollution", false, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.add ? "adding " : "removing ") + step.name);
        serverLog.clear();
        if (step.add) {
            plain.addFeature(step.name, 0);
        } else {
            plain.removeFeature(step.name);
        }
        EXPECT_EQ(city.hasHarvestableTerritory(plain), step.harvested);
        EXPECT_TRUE(announced(WorldMessage::CITY_CHANGED, &city));
    }
    // A free tile has no city to refresh; a change that does not happen
    // refreshes nothing.
    serverLog.clear();
    at(7, 5).addFeature("Plains", 0);
    // The loop has already removed the pollution, so this call finds nothing to take away. The
    // count below covers it together with the change on the free tile.
    plain.removeFeature("Pollution");
    EXPECT_EQ(serverLog.count(WorldMessage::CITY_CHANGED), 0u);
}

TEST_F(TerritoryControl, EnemiesOnATileKeepItsCityOffUntilTheyLeave) {
    language->set("Units/Trooper0", "Trooper");
    City& city = found(3, 2);
    auto* rival = new Player(*world, "Ben", "Pilgrims");
    world->getPlayerManager().add(rival);
    Territory& plain = at(4, 2);
    ASSERT_TRUE(city.hasHarvestableTerritory(plain));
    const tarsune::world::UnitSpec& spec = *world->getUnitSpecManager().get("Trooper0", "None", "None", "None");
    // Puts a unit of the rival on the tile and registers it with the manager, which the tests
    // later use to remove it by its number.
    const auto arrive = [&](Territory& tile) -> tarsune::world::Unit& {
        auto* unit = new tarsune::world::Unit(*world, spec, tile, *rival);
        world->getUnitManager().add(unit);
        return *unit;
    };
    // A player at peace may stand on the tile.
    tarsune::world::Unit& visitor = arrive(plain);
    EXPECT_TRUE(city.hasHarvestableTerritory(plain));
    // The visitor has to go before war is declared; otherwise it would count as an enemy too and
    // hide the effect of the raider.
    world->getUnitManager().remove(visitor.getID(), true);

    pilgrims->getDiplomacy().enterWar(*rival);
    serverLog.clear();
    tarsune::world::Unit& raider = arrive(plain);
    EXPECT_FALSE(city.hasHarvestableTerritory(plain));
    // The server announces the refreshed city, so that its record reaches
    // the clients (they may not see the raider).
    EXPECT_TRUE(announced(WorldMessage::CITY_CHANGED, &city));
    // Moving on frees the tile.
    raider.setTerritory(&at(5, 2));
    EXPECT_TRUE(city.hasHarvestableTerritory(plain));
    // Coming back blocks the tile again, so that removing the unit can be tested as a second way
    // of freeing it besides moving away.
    raider.setTerritory(&plain);
    EXPECT_FALSE(city.hasHarvestableTerritory(plain));
    world->getUnitManager().remove(raider.getID(), true);
    EXPECT_TRUE(city.hasHarvestableTerritory(plain));
}

TEST_F(TerritoryControl, CitiesSeeAroundTheTilesTheyHold) {
    auto* rival = new Player(*world, "Ben", "Pilgrims");
    world->getPlayerManager().add(rival);
    City& city = found(3, 2, rival);
    // Sight is worked out by this call, so it is repeated after the city is gone.
    rival->setSightedTerritories();
    // The city holds its tile and the ring around it: it sees two rings.
    unsigned int sighted = 0;
    for (Territory* each : world->getTerritoryManager().getItems()) {
        const unsigned int distance = world->getTileDistance(*city.getTerritory(), *each);
        // The comparison works both ways: tiles within two steps must be seen, and tiles further
        // off must not be.
        EXPECT_EQ(rival->hasSightedTerritory(*each), distance <= 2) << each->getCoordinatesString();
        EXPECT_EQ(rival->hasExploredTerritory(*each), distance <= 2) << each->getCoordinatesString();
        sighted += rival->hasSightedTerritory(*each) ? 1 : 0;
    }
    // Two full rings make 1 + 6 + 12 = 19 tiles. The total also shows that the map's edge cuts
    // none of them off.
    EXPECT_EQ(sighted, 19u);
    // Without the city the tiles leave sight and stay explored.
    rival->setHeadquarters(nullptr, false);
    world->getCityManager().remove(city.getID(), true);
    rival->setSightedTerritories();
    EXPECT_FALSE(rival->hasSightedTerritory(at(3, 2)));
    EXPECT_TRUE(rival->hasExploredTerritory(at(3, 2)));
}

} // namespace
