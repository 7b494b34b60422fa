#include "game/World/CityManager.h"

#include <vector>

#include <gtest/gtest.h>

#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "tests/game/World/MapTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Player;

class CityManagerTest : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Factions/Swarm.xml", "<faction color=\"Green\" native=\"1\"/>");
        loadWorlds("8 6");
        settlers = new Player(*world, "Ada", "Pilgrims");
        world->getPlayerManager().add(settlers);
        natives = new Player(*world, "", "Swarm");
        world->getPlayerManager().add(natives);
    }

    City* addCity(Player* owner) {
        auto* city = new City(*world);
        city->setPlayer(owner);
        world->getCityManager().add(city);
        return city;
    }

    Player* settlers = nullptr;
    Player* natives = nullptr;
};

TEST_F(CityManagerTest, NonNativeCitiesInTableOrder) {
    EXPECT_TRUE(world->getCityManager().getNonNative().empty());
    addCity(natives);
    addCity(natives);
    EXPECT_TRUE(world->getCityManager().getNonNative().empty());
    City* first = addCity(settlers);
    addCity(nullptr);
    City* second = addCity(settlers);
    world->getCityManager().remove(1, true);
    EXPECT_EQ(world->getCityManager().getNonNative(), (std::vector<City*>{first, second}));
}

} // namespace
