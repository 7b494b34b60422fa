#include "game/World/CityManager.h"

#include <string>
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

// A command's city is the sender's own; anything else is refused with a
// reason naming what is wrong, and the reason is left as it was on success.
TEST_F(CityManagerTest, OwnCityOfACommand) {
    City* own = addCity(settlers);
    City* foreign = addCity(natives);
    City* ownerless = addCity(nullptr);
    const struct {
        const char* what;
        unsigned int id;
        unsigned int sender;
        City* expected;
        const char* reason;
    } cases[] = {
        {"own", own->getID(), settlers->getID(), own, "untouched"},
        {"another player's", foreign->getID(), settlers->getID(), nullptr, "the city belongs to another player."},
        {"the other player's own", foreign->getID(), natives->getID(), foreign, "untouched"},
        {"without owner", ownerless->getID(), settlers->getID(), nullptr, "the city belongs to another player."},
        {"unknown", 77, settlers->getID(), nullptr, "City with ID 77 does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reason = "untouched";
        EXPECT_EQ(world->getCityManager().getOwnCity(c.id, c.sender, reason), c.expected);
        EXPECT_EQ(reason, c.reason);
    }
}

} // namespace
