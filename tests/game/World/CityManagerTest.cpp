/*
 * These tests check how the city table filters cities by owner and how it decides whether a
 * command may act on a city. The fixture builds a small world with one ordinary and one native
 * player, and each test fills the table through addCity. The expected values then follow from who
 * owns each city.
 */
#include "game/World/CityManager.h"

#include <optional>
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
        // The native flag in this faction file is what sets the second player apart; the
        // "Pilgrims" player gets no such file here.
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
    // The natives' cities were added first, so ID 1 is one of theirs. The result must hold after a
    // removal from the table, and it leaves out the ownerless city that stands between the two
    // expected ones.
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
        std::optional<std::string> refusal;
    } cases[] = {
        {"own", own->getID(), settlers->getID(), std::nullopt},
        {"another player's", foreign->getID(), settlers->getID(), "the city belongs to another player."},
        {"the other player's own", foreign->getID(), natives->getID(), std::nullopt},
        {"without owner", ownerless->getID(), settlers->getID(), "the city belongs to another player."},
        {"unknown", 77, settlers->getID(), "City with ID 77 does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(world->getCityManager().checkOwnCity(c.id, c.sender), c.refusal);
    }
}

} // namespace
