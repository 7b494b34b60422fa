#include "game/World/City.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "game/World/CityManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "tests/game/World/MapTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Player;

// A server world with a faction player, a native player and city name lists.
class CityTest : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Factions/Swarm.xml", "<faction color=\"Green\" native=\"1\"/>");
        loadWorlds("8 6");
        pilgrims = new Player(*world, "Ada", "Pilgrims");
        world->getPlayerManager().add(pilgrims);
        natives = new Player(*world, "", "Swarm");
        world->getPlayerManager().add(natives);
        setList("Pilgrims", {"Haven", "Zion", "Ark"});
        setList("Swarm", {"Nest"});
        setList("Neutral", {"Oasis", "Mesa"});
    }

    void setList(const std::string& list, const std::vector<std::string>& names) {
        language->set("Cities/" + list + "Count", static_cast<unsigned int>(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i) {
            language->set("Cities/" + list + std::to_string(i), names[i]);
        }
    }

    City& addCity(Player* owner, const std::string& name) {
        auto* city = new City(*world);
        city->setPlayer(owner);
        city->setName(name);
        world->getCityManager().add(city);
        return *city;
    }

    // The names a new city of the owner draws, over many draws.
    std::map<std::string, int> draws(Player* owner, int count) {
        City city(*world);
        city.setPlayer(owner);
        std::map<std::string, int> seen;
        for (int i = 0; i < count; ++i) {
            city.resetName();
            ++seen[city.getName()];
        }
        return seen;
    }

    Player* pilgrims = nullptr;
    Player* natives = nullptr;
};

TEST_F(CityTest, NamesComeFromTheFactionListThenTheNeutralList) {
    addCity(natives, "Haven");
    addCity(pilgrims, "Ark");
    // Taken by any city of the world, the faction's names are skipped.
    EXPECT_EQ(draws(pilgrims, 20), (std::map<std::string, int>{{"Zion", 20}}));
    addCity(pilgrims, "Zion");
    const auto neutral = draws(pilgrims, 40);
    EXPECT_EQ(neutral.size(), 2u);
    EXPECT_GT(neutral.at("Oasis"), 0);
    EXPECT_GT(neutral.at("Mesa"), 0);
    // A native owner draws neutral names, whatever its faction lists.
    const auto hive = draws(natives, 40);
    EXPECT_EQ(hive.count("Nest"), 0u);
    EXPECT_EQ(hive.size(), 2u);
}

TEST_F(CityTest, ANameListedTwiceIsDrawnTwiceAsOften) {
    setList("Pilgrims", {"Haven", "Zion", "Haven"});
    const auto seen = draws(pilgrims, 3000);
    const double ratio = static_cast<double>(seen.at("Haven")) / seen.at("Zion");
    EXPECT_NEAR(ratio, 2.0, 0.3);
}

TEST_F(CityTest, RunningOutOfNamesIsReportedNotThrownMidTurn) {
    for (const char* name : {"Haven", "Zion", "Ark", "Oasis", "Mesa"}) {
        addCity(pilgrims, name);
    }
    City city(*world);
    city.setPlayer(pilgrims);
    std::string drawn;
    EXPECT_FALSE(city.chooseName(drawn));
    try {
        city.resetName();
        ADD_FAILURE() << "a name was drawn";
    } catch (const orvek::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("Out of city names."), std::string::npos);
    }
    // A rename to the empty name keeps the old name when none is free.
    City& mesa = world->getCityManager().get(4);
    mesa.setName("Later");
    addCity(pilgrims, "Mesa");
    mesa.setName("");
    EXPECT_EQ(mesa.getName(), "Later");
}

TEST_F(CityTest, AnEmptyNameDrawsAfreshOnlyOnTheServer) {
    City& haven = addCity(pilgrims, "Haven");
    addCity(pilgrims, "Zion");
    // Its own name is free again for the draw.
    std::map<std::string, int> seen;
    for (int i = 0; i < 60; ++i) {
        haven.setName("");
        ++seen[haven.getName()];
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen["Haven"], 0);
    EXPECT_GT(seen["Ark"], 0);

    City mirrored(*mirror);
    mirrored.setName("Old");
    mirrored.setName("");
    EXPECT_EQ(mirrored.getName(), "");
}

} // namespace
