// A player's sight, rebuilt from the views it keeps between rebuilds, is
// what its units, its cities, its revealed tiles and a defeat show when each
// is looked through on its own, turn by turn of a seeded game of computer
// players and natives.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/GameTesting.h"
#include "tests/support/TurnPlaying.h"

namespace {

using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::World;
using Tiles = tarsune::world::SetByID<Territory>;

constexpr unsigned int SIGHT_SEED = 20261217u;
constexpr unsigned int TURNS = 25;

class Sight : public tarsune::testing::GameTest {
protected:
    // The sight and the explored tiles of the player as a walk over each
    // source finds them, with nothing kept from before.
    static std::pair<Tiles, Tiles> lookedThrough(World& world, const Player& player) {
        Tiles sighted;
        Tiles explored;
        for (const Unit* unit : world.getUnitManager().getItems()) {
            if (unit != nullptr && unit->getPlayer() == &player) {
                unit->buildSightedAndExploredTerritories(sighted, explored);
            }
        }
        for (const City* city : world.getCityManager().getItems()) {
            if (city != nullptr && city->getPlayer() == &player) {
                city->buildSightedAndExploredTerritories(sighted, explored);
            }
        }
        for (Territory* territory : player.getRevealedTerritories()) {
            if (!territory->isBoundary()) {
                sighted.insert(territory);
                explored.insert(territory);
            }
        }
        if (player.isDefeated()) {
            for (Territory* territory : world.getTerritoryManager().getItems()) {
                if (territory != nullptr && !territory->isBoundary()) {
                    sighted.insert(territory);
                    explored.insert(territory);
                }
            }
        }
        return {sighted, explored};
    }

    static std::string named(const Tiles& tiles) {
        std::string text;
        for (const Territory* territory : tiles) {
            text += " " + std::to_string(territory->getID());
        }
        return text;
    }
};

TEST_F(Sight, EachRebuildIsWhatTheUnitsCitiesAndRevealedTilesSeeTurnByTurn) {
    auto world = makeComputerGame();
    world->create(SIGHT_SEED);
    unsigned int cities = 0;
    for (unsigned int turn = 1; turn <= TURNS; ++turn) {
        testsupport::playTurn(*world);
        for (Player* player : world->getPlayerManager().getItems()) {
            if (player == nullptr) {
                continue;
            }
            // As a save does before it writes the world.
            player->setSightedTerritories();
            const auto [sighted, explored] = lookedThrough(*world, *player);
            const Tiles& kept = player->getSightedTerritories();
            Tiles missing;
            Tiles extra;
            std::set_difference(sighted.begin(), sighted.end(), kept.begin(), kept.end(),
                                std::inserter(missing, missing.end()), tarsune::world::LessByID());
            std::set_difference(kept.begin(), kept.end(), sighted.begin(), sighted.end(),
                                std::inserter(extra, extra.end()), tarsune::world::LessByID());
            ASSERT_TRUE(missing.empty() && extra.empty())
                << "turn " << turn << ", player " << player->getID() << ": not sighted" << named(missing)
                << "; sighted beyond every view" << named(extra);
            const Tiles& known = player->getExploredTerritories();
            Tiles unexplored;
            std::set_difference(explored.begin(), explored.end(), known.begin(), known.end(),
                                std::inserter(unexplored, unexplored.end()), tarsune::world::LessByID());
            ASSERT_TRUE(unexplored.empty())
                << "turn " << turn << ", player " << player->getID() << ": in view, not explored" << named(unexplored);
        }
        cities = 0;
        for (const City* city : world->getCityManager().getItems()) {
            cities += city != nullptr ? 1 : 0;
        }
    }
    // The game came as far as cities that see beyond their units.
    EXPECT_GT(cities, 3u);
}

} // namespace
