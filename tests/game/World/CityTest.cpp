/*
 * Tests a city's naming, its serialized record, its ties to territories, and its ranges and sort
 * orders. CityTest builds a server world with two players and known name lists; CityRecordTest
 * adds the territories that records refer to by id. CityValues and CityReferences spell out the
 * expected bytes by hand, so serialize and deserialize are checked against a layout fixed here and
 * not just against each other. Pass 1 carries both sections, pass 2 the values and pass 3 the
 * references. The record tests read bytes into a city, write it out again and compare.
 */
#include "game/World/City.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/WorldGenerator.h"
#include "game/World/CityManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "tests/game/World/MapTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Territory;

// A server world with a faction player, a native player and city name lists.
class CityTest : public tarsune::testing::MapTest {
protected:
    // The content files have to be written before loadWorlds reads them. The order of the two
    // players matters as well: pilgrims goes in first and answers to id 0, natives to id 1, and
    // CityReferences names its owners by these ids.
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Factions/Swarm.xml", "<faction color=\"Green\" native=\"1\"/>");
        writeGame("Buildings/Farm.xml", "<building cost=\"60\" upkeep=\"1\"/>");
        writeGame("Buildings/Lab.xml", "<building cost=\"80\" upkeep=\"2\"/>");
        writeGame("InfiniteProducables/CreditsInf.xml", "<infiniteProducable/>");
        loadWorlds("8 6");
        pilgrims = new Player(*world, "Ada", "Pilgrims");
        world->getPlayerManager().add(pilgrims);
        natives = new Player(*world, "", "Swarm");
        world->getPlayerManager().add(natives);
        setList("Pilgrims", {"Haven", "Zion", "Ark"});
        setList("Swarm", {"Nest"});
        setList("Neutral", {"Oasis", "Mesa"});
    }

    // Writes a list as one count entry plus one entry per index, starting at 0. A repeated call
    // overwrites the count and the indexes it covers; this helper removes no entries beyond a
    // shorter new list.
    void setList(const std::string& list, const std::vector<std::string>& names) {
        language->set("Cities/" + list + "Count", static_cast<unsigned int>(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i) {
            language->set("Cities/" + list + std::to_string(i), names[i]);
        }
    }

    // The manager numbers cities in the order they are added, from 0, which later lets a test
    // fetch the fifth one as get(4).
    City& addCity(Player* owner, const std::string& name) {
        auto* city = new City(*world);
        city->setPlayer(owner);
        city->setName(name);
        world->getCityManager().add(city);
        return *city;
    }

    // The names a new city of the owner draws, over many draws.
    std::map<std::string, int> draws(Player* owner, int count) {
        // This one city stays out of the manager and draws again and again. A name it drew does
        // not block its next draw, so 20 draws can all return the same last free name.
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
    // Haven goes to the other player on purpose: a name is taken whoever owns the city that bears
    // it. With Ark gone too, Zion is the only one left of three.
    addCity(natives, "Haven");
    addCity(pilgrims, "Ark");
    // Taken by any city of the world, the faction's names are skipped.
    EXPECT_EQ(draws(pilgrims, 20), (std::map<std::string, int>{{"Zion", 20}}));
    addCity(pilgrims, "Zion");
    // With Haven, Zion and Ark all taken, the draw falls back to the neutral list. If its two
    // names are equally likely, the chance that 40 draws miss one of them is 2 in 2^40, so the
    // checks below do not fail by bad luck.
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
    // Haven fills two of three entries, so about 2000 of 3000 draws against 1000 for Zion, a ratio
    // of 2. Dropping the duplicate would give 1. The tolerance of 0.3 is nearly four standard
    // deviations of this ratio, wide enough for chance and far too narrow to let 1 pass.
    const double ratio = static_cast<double>(seen.at("Haven")) / seen.at("Zion");
    EXPECT_NEAR(ratio, 2.0, 0.3);
}

TEST_F(CityTest, RunningOutOfNamesIsReportedNotThrownMidTurn) {
    // Uses up both lists the owner can draw from, three faction names and two neutral ones. Nest
    // does not help, since it belongs to the other faction.
    for (const char* name : {"Haven", "Zion", "Ark", "Oasis", "Mesa"}) {
        addCity(pilgrims, name);
    }
    City city(*world);
    city.setPlayer(pilgrims);
    std::string drawn;
    // The same shortage shows in two ways: chooseName returns false and leaves the decision to its
    // caller, while resetName throws.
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
    // Renaming the city to Later set Mesa free, so another city takes it back here. Without this
    // step the empty name would draw Mesa and the fallback to the old name would not be reached.
    addCity(pilgrims, "Mesa");
    mesa.setName("");
    EXPECT_EQ(mesa.getName(), "Later");
}

TEST_F(CityTest, AnEmptyNameDrawsAfreshOnlyOnTheServer) {
    City& haven = addCity(pilgrims, "Haven");
    addCity(pilgrims, "Zion");
    // Its own name is free again for the draw.
    std::map<std::string, int> seen;
    // Zion is held by the other city, which leaves Haven and Ark. Whichever of the two the city
    // bears at the moment, both stay open to it, so 60 draws should show each at least once.
    for (int i = 0; i < 60; ++i) {
        haven.setName("");
        ++seen[haven.getName()];
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen["Haven"], 0);
    EXPECT_GT(seen["Ark"], 0);

    // A city of the mirror world keeps the empty name as given and draws nothing, where the server
    // city above got a new name.
    City mirrored(*mirror);
    mirrored.setName("Old");
    mirrored.setName("");
    EXPECT_EQ(mirrored.getName(), "");
}

// The values section of a city body, field by field.
struct CityValues {
    // The defaults form one valid record, and the tests alter single fields of it. The colonist
    // pools add up to the population, 3 + 4 + 6 + 4 = 17, the queue and the buildings name content
    // that SetUp wrote, and the one cooldown belongs to a building in the list. Progress and
    // buildings stand in name order, which is also the order the round trip expects back.
    std::string feature = "City";
    std::string name = "Haven";
    unsigned char growthPolicy = 1;
    unsigned char population = 17;
    unsigned char acquired = 5;
    double growth = 2.5;
    unsigned char pools[4] = {3, 4, 6, 4};
    std::vector<std::pair<std::string, double>> progress = {{"Farm", 12.5}, {"Scout", 3.0}};
    double leftOver = 1.25;
    std::vector<std::string> queue = {"Lab", "CreditsInf"};
    bool purchased = true;
    bool sold = false;
    double pollution = 7.5;
    std::vector<bool> locks = {false, true, false, true};
    double takeover = -6.0;
    std::vector<std::string> buildings = {"Farm", "Lab"};
    std::vector<std::pair<std::string, unsigned int>> cooldowns = {{"Lab", 3}};

    // The order of the insertions is the layout, and the C++ type of each operand decides how it
    // is encoded. Changing a field's type or dropping a cast to unsigned short therefore changes
    // the expected bytes. Each list is preceded by its count.
    std::string bytes() const {
        orvek::core::Packet packet;
        packet << feature << name << growthPolicy << population << acquired << growth << pools[0] << pools[1]
               << pools[2] << pools[3] << static_cast<unsigned short>(progress.size());
        for (const auto& [key, value] : progress) {
            packet << key << value;
        }
        packet << leftOver << static_cast<unsigned short>(queue.size());
        for (const std::string& item : queue) {
            packet << item;
        }
        packet << purchased << sold << pollution << static_cast<unsigned short>(locks.size());
        // Iterating as bool turns the proxy objects of std::vector<bool> into plain bools, so the
        // packet gets the type it has to encode.
        for (const bool lock : locks) {
            packet << lock;
        }
        packet << takeover << static_cast<unsigned short>(buildings.size());
        for (const std::string& building : buildings) {
            packet << building;
        }
        packet << static_cast<unsigned short>(cooldowns.size());
        for (const auto& [building, turns] : cooldowns) {
            packet << building << turns;
        }
        return packet.getData();
    }
};

// The references section.
struct CityReferences {
    // Player ids take one byte and territory ids two. The highest value of each width, 255 and
    // 0xFFFF, stands for none.
    unsigned char player = 0;
    unsigned char takenFrom = 1;
    unsigned short territory = 9;
    unsigned short toAcquire = 10;
    std::vector<unsigned short> harvestable = {9, 17};

    std::string bytes() const {
        orvek::core::Packet packet;
        packet << player << takenFrom << territory << toAcquire << static_cast<unsigned short>(harvestable.size());
        for (const unsigned short id : harvestable) {
            packet << id;
        }
        return packet.getData();
    }
};

class CityRecordTest : public CityTest {
protected:
    void SetUp() override {
        CityTest::SetUp();
        // The references in the records are territory ids such as 9, 10 and 17, so the territories
        // must exist before a record is read.
        world->getGenerator().generateTerritories();
    }

    std::string written(City& city, unsigned int pass) {
        orvek::core::Packet packet;
        city.serialize(packet, pass);
        return packet.getData();
    }

    // Reads the bytes and returns what the city then writes for the same pass, so a caller can
    // compare input with output. The check on the remaining bytes catches a reader that stops
    // early. It is an EXPECT because GoogleTest's fatal assertions cannot be used in a function
    // that returns a value.
    std::string body(City& city, const std::string& bytes, unsigned int pass) {
        orvek::core::Packet packet(bytes);
        city.deserialize(packet, pass);
        EXPECT_EQ(packet.getRemaining(), 0u);
        return written(city, pass);
    }
};

TEST_F(CityRecordTest, FullRecordRoundTripsByteForByte) {
    const std::string full = CityValues().bytes() + CityReferences().bytes();
    City city(*world);
    orvek::core::Packet packet(full);
    city.deserialize(packet, 1);
    EXPECT_EQ(packet.getRemaining(), 0u);
    // The harvestable territories are computed anew from what the city
    // controls, so the record's 17, which it does not control, is gone.
    Territory& far = world->getTerritoryManager().get(17);
    EXPECT_EQ(city.getHarvestableTerritories().count(&far), 0u);
    // Takes the default references and swaps in the list the city itself reports, in the order it
    // reports it. The byte comparison then covers every other field without fixing which tiles the
    // city may harvest.
    CityReferences computed;
    computed.harvestable.clear();
    for (const Territory* each : city.getHarvestableTerritories()) {
        computed.harvestable.push_back(static_cast<unsigned short>(each->getID()));
    }
    EXPECT_EQ(written(city, 1), CityValues().bytes() + computed.bytes());
    EXPECT_EQ(city.getName(), "Haven");
    EXPECT_EQ(city.getPopulation(), 17u);
    // The tier fits the population divided by 8 and rounded down: 17 gives 2 here, and 300 gives
    // 37 in a later test.
    EXPECT_EQ(city.getTier(), 2u);
    EXPECT_EQ(city.getGrowthPolicy(), 1u);
    EXPECT_EQ(city.getColonists(2), 6u);
    EXPECT_EQ(city.getColonists(4), 0u);
    EXPECT_EQ(city.getProductionQueue().size(), 2u);
    EXPECT_EQ(city.getPlayer(), pilgrims);
    EXPECT_EQ(city.getPlayerTakenFrom(), natives);
    Territory& standing = world->getTerritoryManager().get(9);
    // Reading the territory id must link both sides: the city knows its tile, and the tile names
    // the city as standing on it and as controlling it.
    EXPECT_EQ(city.getTerritory(), &standing);
    EXPECT_EQ(standing.getCity(), &city);
    EXPECT_EQ(standing.getControllingCity(), &city);
    EXPECT_EQ(city.getControlledTerritories().count(&standing), 1u);
    EXPECT_EQ(city.getTerritoryToAcquire(), &world->getTerritoryManager().get(10));
    const tarsune::world::BuildingType& lab = world->getBuildingTypeManager().get("Lab");
    EXPECT_EQ(city.getBuildingCooldown(&lab), 3);
    // Farm is built but has no cooldown entry, and -1 reports that, as distinct from a number of
    // turns.
    EXPECT_EQ(city.getBuildingCooldown(&world->getBuildingTypeManager().get("Farm")), -1);

    // Unknown owners stream as 255 and read back as none.
    CityReferences none;
    none.player = 255;
    none.takenFrom = 255;
    none.territory = 0xFFFF;
    none.toAcquire = 0xFFFF;
    none.harvestable.clear();
    City empty(*world);
    EXPECT_EQ(body(empty, none.bytes(), 3), none.bytes());
    EXPECT_EQ(empty.getPlayer(), nullptr);
    EXPECT_EQ(empty.getTerritory(), nullptr);
}

TEST_F(CityRecordTest, PassesCarryTheirSections) {
    City city(*world);
    orvek::core::Packet full(CityValues().bytes() + CityReferences().bytes());
    city.deserialize(full, 1);
    // The harvestable territories written are those computed at reading.
    CityReferences computed;
    computed.harvestable.clear();
    for (const Territory* each : city.getHarvestableTerritories()) {
        computed.harvestable.push_back(static_cast<unsigned short>(each->getID()));
    }
    struct Case {
        unsigned int pass;
        std::string bytes;
    };
    for (const Case& c : {Case{2, CityValues().bytes()}, Case{3, computed.bytes()}, Case{4, ""},
                          Case{0, ""}, Case{10, ""}}) {
        EXPECT_EQ(written(city, c.pass), c.bytes) << "pass " << c.pass;
    }
    // Pass 2 changes values only, pass 3 references only.
    CityValues values;
    values.name = "Zion";
    City& same = city;
    EXPECT_EQ(body(same, values.bytes(), 2), values.bytes());
    EXPECT_EQ(same.getName(), "Zion");
    EXPECT_EQ(same.getPlayer(), pilgrims);
    CityReferences references;
    // Only the owner differs from the defaults. The list with 17 in it is expected back as sent,
    // whereas the pass 1 reading under the first player dropped that territory.
    references.player = 1;
    EXPECT_EQ(body(same, references.bytes(), 3), references.bytes());
    EXPECT_EQ(same.getPlayer(), natives);
    EXPECT_EQ(same.getName(), "Zion");
}

TEST_F(CityRecordTest, CountsAboveAByteAreCappedNotWrapped) {
    City city(*world);
    // Both numbers are too large for the single byte they are written in. A plain cast would turn
    // 300 into 44 and 256 into 0; the record has to hold 255 for each. The city in memory keeps
    // the full 300, as its tier shows.
    city.setPopulation(300);
    city.setProductionColonists(256);
    EXPECT_EQ(city.getTier(), 37u);
    const std::string bytes = written(city, 2);
    // feature "" and name "" take one byte each, then policy, population.
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), 255);
    City read(*world);
    orvek::core::Packet packet(bytes);
    read.deserialize(packet, 2);
    EXPECT_EQ(read.getPopulation(), 255u);
    EXPECT_EQ(read.getWorkers(), 255u);
}

TEST_F(CityRecordTest, MalformedRecordsAreRefusedWithTheCityUnchanged) {
    struct Case {
        const char* name;
        std::string bytes;
        unsigned int pass;
    };
    std::vector<Case> cases;
    // Applies one change to a fresh valid section, so a refusal can only come from that change.
    const auto values = [](auto change) {
        CityValues v;
        change(v);
        return v.bytes();
    };
    const auto references = [](auto change) {
        CityReferences r;
        change(r);
        return r.bytes();
    };
    cases.push_back({"unknown building", values([](CityValues& v) { v.buildings = {"Farm", "Castle"}; }), 2});
    // The default cooldown names Lab, so leaving Lab out of the buildings is enough to make the
    // record inconsistent.
    cases.push_back({"cooldown of a building not built", values([](CityValues& v) { v.buildings = {"Farm"}; }), 2});
    cases.push_back({"growth policy out of range", values([](CityValues& v) { v.growthPolicy = 2; }), 2});
    cases.push_back({"three colonist locks", values([](CityValues& v) { v.locks = {true, true, true}; }), 2});
    cases.push_back({"growth not a number", values([](CityValues& v) { v.growth = std::nan(""); }), 2});
    cases.push_back({"unknown queue item", values([](CityValues& v) { v.queue = {"Castle"}; }), 2});
    cases.push_back({"unknown owner", references([](CityReferences& r) { r.player = 7; }), 3});
    cases.push_back({"unknown previous owner", references([](CityReferences& r) { r.takenFrom = 9; }), 3});
    cases.push_back({"territory outside the map", references([](CityReferences& r) { r.territory = 5000; }), 3});
    cases.push_back({"harvestable none", references([](CityReferences& r) { r.harvestable = {0xFFFF}; }), 3});
    // Every shorter prefix of a full body ends early.
    const std::string full = CityValues().bytes() + CityReferences().bytes();
    // Runs from the empty packet up to one byte short of the full record, so the data breaks off
    // inside every field and between fields as well.
    for (std::size_t length = 0; length < full.size(); ++length) {
        cases.push_back({"truncated", full.substr(0, length), 1});
    }

    City city(*world);
    CityValues kept;
    // The refused records mostly carry the name Haven. Starting from another name makes a record
    // that was applied in part show up in the comparison.
    kept.name = "Kept";
    orvek::core::Packet start(kept.bytes() + CityReferences().bytes());
    city.deserialize(start, 1);
    const std::string before = written(city, 1);
    for (const Case& c : cases) {
        orvek::core::Packet packet(c.bytes);
        EXPECT_THROW(city.deserialize(packet, c.pass), orvek::core::Exception)
            << c.name << " (" << c.bytes.size() << " bytes)";
        // Fatal, because once a refused record has altered the city, every later comparison with
        // the snapshot would fail too.
        ASSERT_EQ(written(city, 1), before) << c.name;
    }
}

TEST_F(CityRecordTest, DestroyedCityLeavesItsTerritories) {
    auto* city = new City(*world);
    Territory& standing = world->getTerritoryManager().get(3);
    Territory& other = world->getTerritoryManager().get(4);
    // Standing on a tile also brings control of it, which is why the city counts two territories
    // after one further call.
    city->setTerritory(&standing);
    other.setControllingCity(city);
    EXPECT_EQ(city->getControlledTerritories().size(), 2u);
    // Control moves: the first city's set follows.
    City second(*world);
    other.setControllingCity(&second);
    EXPECT_EQ(city->getControlledTerritories().size(), 1u);
    EXPECT_EQ(second.getControlledTerritories().size(), 1u);
    // The city was not added to the manager, so the test deletes it itself. Only links that point
    // to this city may be cleared: the other tile already belongs to the second city and must keep
    // it.
    delete city;
    EXPECT_EQ(standing.getCity(), nullptr);
    EXPECT_EQ(standing.getControllingCity(), nullptr);
    EXPECT_EQ(other.getControllingCity(), &second);
    other.setControllingCity(nullptr);
    EXPECT_TRUE(second.getControlledTerritories().empty());
}

TEST_F(CityRecordTest, RangesAndOrdering) {
    struct Case {
        Player* owner;
        unsigned int population;
        unsigned int range;
        unsigned int defenders;
    };
    // The defenders fit tier + 1, with one more for natives: 40 people are tier 5, so 6 and 7. The
    // range fits tier + 1 up to 3, while natives stay at 1 in both cases. A city with no owner
    // follows the first player's rule: 16 people are tier 2, so 3 and 3.
    for (const Case& c : {Case{pilgrims, 1, 1, 1}, Case{pilgrims, 8, 2, 2}, Case{pilgrims, 40, 3, 6},
                          Case{natives, 1, 1, 2}, Case{natives, 40, 1, 7}, Case{nullptr, 16, 3, 3}}) {
        City city(*world);
        city.setPlayer(c.owner);
        city.setPopulation(c.population);
        EXPECT_EQ(city.getInfluenceRange(), c.range) << c.population;
        EXPECT_EQ(city.getRecommendedDefenderCount(), c.defenders) << c.population;
    }
    // Priority 4 jumps to a million, while priority 3 simply weighs 3.
    EXPECT_EQ(City::getWeightFromPriority(4), 1000000.0);
    EXPECT_EQ(City::getWeightFromPriority(3), 3.0);

    City ark(*world);
    City arks(*world);
    City big(*world);
    ark.setName("Ark");
    arks.setName("Arks");
    // Aa sorts first by name but has the larger population, so the two orders disagree about this
    // city. Ark and Arks have equal populations, which leaves the name to break the tie.
    big.setName("Aa");
    big.setPopulation(9);
    const City::LessByPopulation byPopulation;
    EXPECT_TRUE(byPopulation(&ark, &arks));
    EXPECT_FALSE(byPopulation(&arks, &ark));
    EXPECT_TRUE(byPopulation(&arks, &big));
    EXPECT_TRUE(City::LessByName()(&big, &ark));
    EXPECT_TRUE(ark < arks);
}

} // namespace
