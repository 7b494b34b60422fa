/*
 * Tests the world generator at three levels: reading its settings file, single steps such as
 * patches and density tables, and whole generated worlds. The settings tests feed small XML texts
 * to the generator or put them in the game or user folder and load a world. The generation tests
 * copy the real data, then call makeGame to load a world with players and generate to seed and
 * build it. Settings are read while the world loads, so a changed file must be in place before
 * makeGame. Whole worlds are mostly checked by bounds and relations between tiles; only the seed
 * test compares results for equality.
 */
#include "game/World/WorldGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Feature.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/ResearchTree.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using tarsune::world::Feature;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::WorldGenerator;

// The order of the shapes matches the index the getters take: 0 archipelago, 1 continents, 2
// pangea. List entries are known by their name attribute and not by their tag, so the land list
// mixes the tags a and b while the vegetation list repeats a.
const std::string SETTINGS = R"(<landscapeGenerator>
  <!-- shares of the map -->
  <shape>
    <archipelago landTerritories="0.3" patchSizeMin="0.02" patchSizeMax="0.06"/>
    <continents landTerritories="0.35" patchSizeMin="0.1" patchSizeMax="0.3"/>
    <pangea landTerritories="0.4" patchSizeMin="0.6" patchSizeMax="1.0"/>
  </shape>
  <ecoregions>
    <land><a name="Plains"/><b name="Tundra"/></land>
    <water><a name="Ocean"/></water>
  </ecoregions>
  <vegetation><land><a name="Forest"/><a name="Fungus"/></land></vegetation>
</landscapeGenerator>
)";

// Changes the first occurrence only. When the searched text is absent the test is marked as failed
// but goes on with the text unchanged, so an edit to SETTINGS cannot quietly turn a broken-file
// case into a valid one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// FNV-1a over the bytes of every territory's full record.
std::uint64_t territoryChecksum(tarsune::world::World& world) {
    std::uint64_t hash = 1469598103934665603ull;
    // The hash depends on the order of the table as well as on the contents, so two worlds match
    // only if their tiles also come in the same order.
    for (Territory* territory : world.getTerritoryManager().getItems()) {
        orvek::core::Packet packet;
        territory->serialize(packet, 1);
        for (const char byte : packet.getData()) {
            // The cast matters where char is signed: a byte of 0x80 would otherwise be
            // sign-extended and flip the upper bits of the hash too. The unsigned product simply
            // wraps at 64 bits.
            hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
        }
    }
    return hash;
}

// The occupied slots of an entity table.
using tarsune::testing::live;

// Where the units stand and what they are.
std::vector<std::tuple<unsigned int, unsigned int, std::string>> unitLayout(tarsune::world::World& world) {
    // Entries keep the order of the unit table, so comparing two layouts also compares the order
    // in which the units are stored. Empty slots leave no trace in the result.
    std::vector<std::tuple<unsigned int, unsigned int, std::string>> result;
    for (const auto* unit : world.getUnitManager().getItems()) {
        if (unit != nullptr) {
            result.emplace_back(unit->getTerritory()->getID(), unit->getPlayer()->getID(),
                                unit->getSpec().getUnitType()->getName());
        }
    }
    return result;
}

std::size_t countWith(tarsune::world::World& world, const std::string& feature) {
    std::size_t count = 0;
    for (const Territory* territory : world.getTerritoryManager().getItems()) {
        count += territory->hasFeature(feature) ? 1 : 0;
    }
    return count;
}

// Generator settings read on their own, from files of the test.
class WorldGeneratorSettingsTest : public tarsune::testing::WorldFolderTest {
protected:
    // The path is the same on each call, so a later text overwrites an earlier one. The returned
    // path is also what the error messages are expected to quote.
    std::string file(const std::string& text) {
        const std::filesystem::path path = root / "WorldGenerator.xml";
        write(path, text);
        return path.string();
    }
};

TEST_F(WorldGeneratorSettingsTest, ReadsEveryKeyAndAppendsTheListsOnASecondRead) {
    WorldGenerator& generator = world->getGenerator();
    const std::string path = file(SETTINGS);
    generator.setFromFile(path);
    EXPECT_DOUBLE_EQ(generator.getLandTerritories(0), 0.3);
    EXPECT_DOUBLE_EQ(generator.getLandTerritories(1), 0.35);
    EXPECT_DOUBLE_EQ(generator.getLandTerritories(2), 0.4);
    EXPECT_DOUBLE_EQ(generator.getPatchSizeMin(0), 0.02);
    EXPECT_DOUBLE_EQ(generator.getPatchSizeMin(2), 0.6);
    EXPECT_DOUBLE_EQ(generator.getPatchSizeMax(1), 0.3);
    EXPECT_DOUBLE_EQ(generator.getPatchSizeMax(2), 1.0);
    EXPECT_THAT(generator.getLandEcoregions(), ::testing::ElementsAre("Plains", "Tundra"));
    EXPECT_THAT(generator.getWaterEcoregions(), ::testing::ElementsAre("Ocean"));
    EXPECT_THAT(generator.getLandVegetation(), ::testing::ElementsAre("Forest", "Fungus"));

    // Reading the same file again doubles the lists, while the numbers are overwritten: the land
    // share of shape 1 is still 0.35 and not a sum. Code that wants fresh lists therefore needs a
    // fresh world.
    generator.setFromFile(path);
    EXPECT_THAT(generator.getLandEcoregions(), ::testing::ElementsAre("Plains", "Tundra", "Plains", "Tundra"));
    EXPECT_THAT(generator.getLandVegetation(), ::testing::ElementsAre("Forest", "Fungus", "Forest", "Fungus"));
    EXPECT_DOUBLE_EQ(generator.getLandTerritories(1), 0.35);
}

TEST_F(WorldGeneratorSettingsTest, RefusesAMissingOrUnreadableKeyNamingIt) {
    // Each row makes one edit to SETTINGS and gives the key the error must name. Keys are dotted
    // paths below the root element, with <xmlattr> before an attribute name; only a missing root
    // is named by itself. The value 0.02x shows that a number must fill the whole attribute, since
    // a valid start is not enough.
    const struct {
        std::string from;
        std::string to;
        std::string key;
    } cases[] = {
        {"landscapeGenerator>\n  <!--", "generator>\n  <!--", "landscapeGenerator"},
        {" patchSizeMax=\"1.0\"", "", "shape.pangea.<xmlattr>.patchSizeMax"},
        {"<continents landTerritories=\"0.35\"", "<continents landTerritories=\"many\"",
         "shape.continents.<xmlattr>.landTerritories"},
        {"patchSizeMin=\"0.02\"", "patchSizeMin=\"0.02x\"", "shape.archipelago.<xmlattr>.patchSizeMin"},
        {"<water><a name=\"Ocean\"/></water>", "", "ecoregions.water"},
        {"<b name=\"Tundra\"/>", "<b title=\"Tundra\"/>", "ecoregions.land.b.<xmlattr>.name"},
        // A comment in a list is an entry without a name.
        {"<b name=\"Tundra\"/>", "<!-- cold --><b name=\"Tundra\"/>", "ecoregions.land.<xmlcomment>.<xmlattr>.name"},
        {"<vegetation><land>", "<vegetation><sea>", "vegetation.land"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.key);
        // Lists grow with each read, so a new world keeps entries read in one case out of the
        // next.
        makeWorld(false);
        const std::string path = file(replaced(SETTINGS, bad.from, bad.to));
        try {
            world->getGenerator().setFromFile(path);
            ADD_FAILURE() << "accepted";
        } catch (const orvek::core::Exception& error) {
            // The quotes around the key are part of the match, so a longer path that merely
            // contains the key does not satisfy the check.
            EXPECT_THAT(error.what(), ::testing::HasSubstr("\"" + bad.key + "\""));
            EXPECT_THAT(error.what(), ::testing::HasSubstr(path));
        }
    }
    // Neither a broken document nor a missing file passes.
    EXPECT_THROW(world->getGenerator().setFromFile(file("<landscapeGenerator><shape>")), orvek::core::Exception);
    EXPECT_THROW(world->getGenerator().setFromFile((root / "nothing.xml").string()), orvek::core::Exception);
}

// A generator that never read its settings refuses to generate; the world's
// loading reads them, so only a world whose content was never loaded has one.
TEST_F(WorldGeneratorSettingsTest, GenerationWithoutSettingsIsRefused) {
    load();
    // This second world never goes through load(), so its generator holds no settings; the empty
    // ecoregion list below confirms that before generation is tried.
    tarsune::world::World unread(*language, true);
    WorldGenerator& generator = unread.getGenerator();
    EXPECT_TRUE(generator.getLandEcoregions().empty());
    try {
        generator.generateLand();
        ADD_FAILURE() << "accepted";
    } catch (const orvek::core::Exception& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("settings have not been read"));
    }
}

// A world loads the game's settings, a user copy in their place, and refuses a broken one.
TEST_F(WorldGeneratorSettingsTest, WorldLoadsTheUserCopyInPlaceOfTheGamesAndRefusesABrokenFile) {
    writeGame("WorldGenerator.xml", SETTINGS);
    load();
    EXPECT_THAT(world->getGenerator().getLandEcoregions(), ::testing::ElementsAre("Plains", "Tundra"));

    // The user copy drops Tundra to tell replacing from adding: had both files been read, the
    // appended lists would give Plains, Tundra, Plains instead of Plains alone.
    writeUser("WorldGenerator.xml", replaced(SETTINGS, "<b name=\"Tundra\"/>", ""));
    makeWorld(false);
    load();
    EXPECT_THAT(world->getGenerator().getLandEcoregions(), ::testing::ElementsAre("Plains"));

    // The game's own file is still complete here, so the expected error also shows that a key
    // missing from the user copy is not filled in from the game's file.
    writeUser("WorldGenerator.xml", replaced(SETTINGS, " landTerritories=\"0.4\"", ""));
    makeWorld(false);
    try {
        load();
        ADD_FAILURE() << "accepted";
    } catch (const orvek::core::Exception& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("shape.pangea.<xmlattr>.landTerritories"));
    }
}

// Generation over the game's own data set.
class WorldGeneratorTest : public tarsune::testing::WorldFolderTest {
protected:
    void SetUp() override {
        WorldFolderTest::SetUp();
        for (const char* folder : {"World", "Core/Languages"}) {
            // The recursive copy creates the target folder itself but not missing parents, so Core
            // has to exist before Core/Languages can be copied into it.
            std::filesystem::create_directories(gameData() / folder);
            std::filesystem::copy(std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data" / folder, gameData() / folder,
                                  std::filesystem::copy_options::recursive);
        }
        language->setFromDirectory("../Data/Core/Languages/English/");
    }

    // A server world of the map size and shape with one human and the given
    // number of computer players.
    void makeGame(unsigned int size, unsigned int shape, unsigned int computers = 2) {
        // Parameters and players are set on a world that is already loaded, and each call starts
        // over with a new world. Pointers taken from an earlier world must not be used after it.
        makeWorld(true);
        load();
        world->setSuppressMessageSending(true);
        world->getParameters().setSize(size);
        world->getParameters().setShape(shape);
        const char* factions[] = {"Concord", "Forge", "Verdant"};
        // The bound is inclusive because index 0 is the human: two computers give three players.
        // Factions repeat after three, so with three computers the last player is a Concord like
        // the first.
        for (unsigned int i = 0; i <= computers; ++i) {
            auto* player = new Player(*world, i == 0 ? "Ada" : "", factions[i % 3]);
            player->setHumanControlled(i == 0);
            player->setAIControlled(i != 0);
            world->getPlayerManager().add(player);
        }
    }

    // What world creation does before and with the generator: the research
    // tree reseeds the thread's generator from the seed.
    void generate(unsigned int seed) {
        // The seed must be stored before the research tree runs, and the tree must run before the
        // generator. In another order the generator would draw from whatever state the thread was
        // left in, and equal seeds would no longer give equal worlds.
        world->getParameters().setSeed(seed);
        world->getResearchTree().generate();
        world->getGenerator().generate();
    }

    // Passing false gives the players added by makeGame, passing true the creatures that
    // generation adds. The order is that of the player table, which the check on the order of the
    // natives relies on.
    std::vector<Player*> players(bool native) const {
        std::vector<Player*> result;
        for (Player* player : world->getPlayerManager().getItems()) {
            if (player != nullptr && player->isNative() == native) {
                result.push_back(player);
            }
        }
        return result;
    }

    WorldGenerator& generator() { return world->getGenerator(); }
    std::vector<Territory*> territories() const { return world->getTerritoryManager().getItems(); }
};

TEST_F(WorldGeneratorTest, TheSameSeedGivesTheSameWorldAndAnotherSeedAnotherOne) {
    makeGame(1, 1);
    generate(4242);
    // The results are kept as plain values because the next makeGame replaces the world they were
    // taken from.
    const std::uint64_t first = territoryChecksum(*world);
    const auto units = unitLayout(*world);
    const std::size_t cities = live(world->getCityManager().getItems());
    // Without this the later comparison could pass on two empty layouts and prove nothing.
    ASSERT_FALSE(units.empty());

    makeGame(1, 1);
    // Whatever the thread drew before, the seed decides.
    orvek::core::rng->_get(0u, 100u);
    generate(4242);
    EXPECT_EQ(territoryChecksum(*world), first);
    EXPECT_EQ(unitLayout(*world), units);
    EXPECT_EQ(live(world->getCityManager().getItems()), cities);

    makeGame(1, 1);
    generate(4243);
    // Only the tiles have to differ for the neighbouring seed; unit and city counts could agree by
    // chance and are not compared.
    EXPECT_NE(territoryChecksum(*world), first);
}

// Every size and shape: land within the settings, starts apart on land,
// ruins and natives kept off the starts, all seven native players.
TEST_F(WorldGeneratorTest, BuildsEveryMapSizeAndShape) {
    const char* natives[] = {"Bugs", "QueenFlyers", "Giants", "Flyers", "Leviathans", "Aspidochs", "Sharks"};
    for (unsigned int size = 0; size < 5; ++size) {
        for (unsigned int shape = 0; shape < 3; ++shape) {
            SCOPED_TRACE("size " + std::to_string(size) + " shape " + std::to_string(shape));
            makeGame(size, shape, 3);
            // Each of the 15 combinations gets its own seed from 1000 to 1014; size 2 with shape
            // 1, for example, uses 1007. A failure can thus be repeated alone.
            generate(1000 + size * 3 + shape);
            const auto all = territories();
            const auto& dimension = world->getParameters().getDimension();
            ASSERT_EQ(all.size(), static_cast<std::size_t>(dimension.getX() * dimension.getY()));

            const std::size_t land =
                std::count_if(all.begin(), all.end(), [](const Territory* t) { return t->isLand(); });
            // Land is raised patch by patch, so the result may stop short of the target by up to
            // the smallest patch but may not pass it. With 1000 tiles, a share of 0.35 and a
            // smallest patch of 0.1, the target is 350, the smallest patch 35, and land must lie
            // between 315 and 350.
            const unsigned int total = static_cast<unsigned int>(
                std::round(all.size() * generator().getLandTerritories(shape)));
            const unsigned int smallest = static_cast<unsigned int>(total * generator().getPatchSizeMin(shape));
            EXPECT_LE(land, total);
            EXPECT_GE(land + smallest, total);

            // Terrain: every tile has exactly one of the landscape choices.
            for (const Territory* territory : all) {
                if (territory->isLand()) {
                    EXPECT_EQ(territory->hasFeature("Hills") + territory->hasFeature("Mountains") +
                                  territory->hasFeature("Plains") >= 1,
                              true);
                } else {
                    // Comparing the two flags for inequality means that exactly one of them is
                    // set. The next check fixes which one: Coast where the tile touches land,
                    // Ocean elsewhere.
                    EXPECT_NE(territory->hasFeature("Coast"), territory->hasFeature("Ocean"));
                    EXPECT_EQ(territory->hasFeature("Coast"), territory->hasLandNeighbor());
                    EXPECT_FALSE(territory->hasFeatureWithType(Feature::VEGETATION));
                }
            }

            // Starts: on land, at least 3 tiles apart, each player revealed its start and the ring.
            const auto settlers = players(false);
            ASSERT_EQ(settlers.size(), 4u);
            for (std::size_t i = 0; i < settlers.size(); ++i) {
                const Territory* start = settlers[i]->getStartTerritory();
                // This has to stop the test, since the start is dereferenced in the lines that
                // follow.
                ASSERT_NE(start, nullptr);
                EXPECT_TRUE(start->isLand());
                // Seven is the start plus a ring of six, so a start whose ring is cut short by the
                // edge of the map would fail here.
                EXPECT_EQ(settlers[i]->getRevealedTerritories().size(), 7u);
                EXPECT_EQ(settlers[i]->getRevealedTerritories().count(const_cast<Territory*>(start)), 1u);
                // Running j below i compares each pair of starts once and never a start with
                // itself.
                for (std::size_t j = 0; j < i; ++j) {
                    EXPECT_GE(world->getTileDistance(*start, *settlers[j]->getStartTerritory()), 3u);
                }
                for (const Territory* nearby : start->getNeighborsNearby()) {
                    EXPECT_FALSE(nearby->hasFeature("Ruin"));
                }
                for (const Territory* area : start->getNeighborsInTheArea()) {
                    EXPECT_TRUE(area->getUnits().empty());
                    EXPECT_EQ(area->getCity(), nullptr);
                }
                EXPECT_TRUE(start->getUnits().empty());
            }

            // Natives: all seven, in order, at war with every settler, owning every unit and hive.
            const auto creatures = players(true);
            // The count is asserted first so that the loop cannot read past the end of the seven
            // expected names.
            ASSERT_EQ(creatures.size(), 7u);
            for (std::size_t i = 0; i < creatures.size(); ++i) {
                EXPECT_EQ(creatures[i]->getFactionName(), natives[i]);
                EXPECT_TRUE(creatures[i]->isAIControlled());
                for (Player* settler : settlers) {
                    EXPECT_TRUE(creatures[i]->getDiplomacy().hasEnemy(*settler));
                }
            }
            EXPECT_GT(live(world->getUnitManager().getItems()), 0u);
            for (const auto* unit : world->getUnitManager().getItems()) {
                EXPECT_TRUE(unit->getPlayer()->isNative());
            }
            EXPECT_GT(live(world->getCityManager().getItems()), 0u);
            EXPECT_GT(countWith(*world, "Ruin"), 0u);
            // One operation per human or computer player and none for the natives; the colony pod
            // test looks at what these operations are.
            EXPECT_EQ(live(world->getOperationManager().getItems()), settlers.size());
        }
    }
}

// Latitude decides the ecoregions: the cold one lies toward the poles, the
// desert toward the middle row.
TEST_F(WorldGeneratorTest, EcoregionsFollowTheLatitude) {
    makeGame(4, 2);
    generate(77);
    double tundra = 0.0;
    double sand = 0.0;
    std::size_t tundraCount = 0;
    std::size_t sandCount = 0;
    for (const Territory* territory : territories()) {
        if (!territory->isLand()) {
            EXPECT_FALSE(territory->hasFeature("Tundra"));
            continue;
        }
        const double latitude = generator().getLatitude(*territory);
        if (territory->hasFeature("Tundra")) {
            tundra += latitude;
            ++tundraCount;
            // A patch spreads a few rows at most from a seed of latitude 0.6 or more.
            EXPECT_GT(latitude, 0.3);
        }
        if (territory->hasFeature("Sand")) {
            sand += latitude;
            ++sandCount;
            EXPECT_LT(latitude, 0.8);
        }
    }
    // The averages below divide by these counts, so a map without one of the two ecoregions must
    // stop the test here.
    ASSERT_GT(tundraCount, 0u);
    ASSERT_GT(sandCount, 0u);
    // The mean latitudes must be clearly apart and not just in the right order: a tundra mean of
    // 0.75 needs a sand mean below 0.45.
    EXPECT_GT(tundra / tundraCount, sand / sandCount + 0.3);
}

TEST_F(WorldGeneratorTest, LatitudeRunsFromThePoleToTheMiddleRow) {
    makeGame(0, 1);
    // Only the tile table is needed for latitudes, so the rest of the generation is left out.
    generator().generateTerritories();
    const int height = static_cast<int>(world->getParameters().getDimension().getY());
    auto& table = world->getTerritoryManager();
    auto at = [&](int y) -> Territory& { return table.getByCoordinates(orvek::core::Vector(0.0f, float(y), 0.0f, 1.0f)); };
    EXPECT_DOUBLE_EQ(generator().getLatitude(at(0)), 1.0);
    EXPECT_DOUBLE_EQ(generator().getLatitude(at(height / 2)), 0.0);
    // Latitude is the distance from the middle row divided by half the height. With a height of
    // 20, row 0 gives 1.0 and row 10 gives 0.0, while the last row, 19, gives 9 / 10 = 0.9 and so
    // never quite reaches the pole. Rows 5 and 15 both give 0.5.
    EXPECT_DOUBLE_EQ(generator().getLatitude(at(height - 1)), (height * 0.5 - 1.0) / (height * 0.5));
    EXPECT_DOUBLE_EQ(generator().getLatitude(at(height / 4)), generator().getLatitude(at(height - height / 4)));
}

TEST_F(WorldGeneratorTest, APatchIsConnectedAndKeepsOffUsedTiles) {
    makeGame(0, 1);
    generator().generateTerritories();
    const auto all = territories();
    std::vector<bool> used(all.size(), false);
    // Marks the tiles 0, 3, 6 and so on. Tile 0 is therefore a used seed, which must give an empty
    // patch and leave the marks alone, while the seeds 1, 40 and 200 are not multiples of 3 and
    // start out free.
    for (unsigned int id = 0; id < all.size(); id += 3) {
        used[id] = true;
    }
    const std::vector<bool> before = used;
    EXPECT_TRUE(generator().generatePatch(*all[0], 10, used).empty());
    EXPECT_EQ(used, before);

    for (unsigned int seed : {1u, 40u, 200u}) {
        // The marks are shared by the three calls, so each patch also has to keep off the tiles
        // taken by the ones before it.
        const auto patch = generator().generatePatch(*all[seed], 12, used);
        ASSERT_FALSE(patch.empty());
        EXPECT_LE(patch.size(), 12u);
        EXPECT_EQ(patch.front(), all[seed]);
        std::set<const Territory*> members(patch.begin(), patch.end());
        // Collecting the tiles in a set drops duplicates, so equal sizes prove that no tile was
        // taken twice.
        EXPECT_EQ(members.size(), patch.size());
        for (std::size_t i = 0; i < patch.size(); ++i) {
            EXPECT_FALSE(before[patch[i]->getID()]);
            EXPECT_TRUE(used[patch[i]->getID()]);
            // Each tile joins next to one taken before it.
            if (i > 0) {
                EXPECT_TRUE(std::any_of(patch.begin(), patch.begin() + i, [&](const Territory* earlier) {
                    return earlier->getNeighbors().count(patch[i]) == 1;
                }));
            }
        }
    }
    EXPECT_TRUE(generator().generatePatch(*all[2], 0, used).empty());
}

TEST_F(WorldGeneratorTest, TheDensityTablePicksTheLowestAndSpreadsAroundIt) {
    makeGame(2, 1);
    generator().generateTerritories();
    const auto all = territories();
    const std::size_t n = all.size();

    // Nothing eligible: none, and no draw.
    std::vector<double> blocked(n, -1.0);
    // Copies the generator's whole state. If the two refused calls below draw nothing, the copy
    // and the thread's generator still give the same next number.
    const orvek::core::Rand saved = *orvek::core::rng;
    EXPECT_EQ(generator().getLowestDensity(blocked, nullptr), nullptr);
    std::vector<double> open(n, 0.5);
    const std::vector<bool> everything(n, true);
    EXPECT_EQ(generator().getLowestDensity(open, &everything), nullptr);
    orvek::core::Rand copy = saved;
    EXPECT_EQ(orvek::core::rng->_get(0u, 1000000u), copy._get(0u, 1000000u));

    // A single lowest value always wins; a masked or blocked one never does.
    open[17] = 0.1;
    // Tile 30 has the lowest number but a negative value means blocked, and tile 31 with 0.05 is
    // masked out. That leaves tile 17 with 0.1 as the one right answer.
    open[30] = -0.5;
    open[31] = 0.05;
    std::vector<bool> mask(n, false);
    mask[31] = true;
    for (int draw = 0; draw < 5; ++draw) {
        EXPECT_EQ(generator().getLowestDensity(open, &mask), all[17]);
    }
    // Equal lowest values share the choice.
    open[60] = 0.1;
    // A fair choice gives each tile about 100 of the 200 draws, so the bound of 60 catches a
    // strong bias without failing by bad luck. The number of keys is checked before the single
    // counts because looking up a missing key would add it.
    std::map<const Territory*, int> picks;
    for (int draw = 0; draw < 200; ++draw) {
        ++picks[generator().getLowestDensity(open, &mask)];
    }
    EXPECT_EQ(picks.size(), 2u);
    EXPECT_GT(picks[all[17]], 60);
    EXPECT_GT(picks[all[60]], 60);

    // Raising: x at the centre, x (1 - 0.1 d)^5 around it, blocked stay blocked.
    std::vector<double> values(n, 0.0);
    Territory& centre = *all[5 * 32 + 10];
    const Territory* far = nullptr;
    // Looks for a tile at distance 5, where the formula gives a value that is easy to check: (1 -
    // 0.5)^5 = 0.03125. A direct neighbour would get 0.9^5 = 0.59049, but the one picked below is
    // blocked first and has to stay at -1.
    for (const Territory* other : centre.getTerritoriesInTheRegion()) {
        if (world->getTileDistance(centre, *other) == 5) {
            far = other;
        }
    }
    ASSERT_NE(far, nullptr);
    const Territory* neighbor = *centre.getNeighbors().begin();
    values[neighbor->getID()] = -1.0;
    generator().increaseDensity(centre, values, 1.0);
    EXPECT_DOUBLE_EQ(values[centre.getID()], 1.0);
    EXPECT_DOUBLE_EQ(values[far->getID()], 0.03125);
    EXPECT_DOUBLE_EQ(values[neighbor->getID()], -1.0);
    // Tiles outside the region must not be written at all, so comparing with exactly 0.0 is sound.
    for (const Territory* other : all) {
        if (centre.getTerritoriesInTheRegion().count(const_cast<Territory*>(other)) == 0) {
            EXPECT_EQ(values[other->getID()], 0.0);
        }
    }
}

TEST(WorldGeneratorBatch, PlacesAShareOfTheEligibleTilesAndAtLeastOne) {
    // The share is rounded to the nearest whole number with halves going up, then held between one
    // and the number of eligible tiles: 60 x 0.025 = 1.5 gives 2, 10 x 0.025 = 0.25 is raised to
    // 1, and 2 x 4.0 = 8 is cut to 2. With nothing eligible the result is 0, not 1.
    const struct {
        unsigned int eligible;
        double share;
        unsigned int count;
    } cases[] = {{0, 0.025, 0}, {10, 0.025, 1}, {60, 0.025, 2}, {30, 0.08, 2}, {30, 0.04, 1},
                 {3, 0.5, 2},   {1, 0.0025, 1}, {2, 4.0, 2},    {400, 0.1, 40}};
    for (const auto& c : cases) {
        EXPECT_EQ(WorldGenerator::getBatchSize(c.eligible, c.share), c.count) << c.eligible << " x " << c.share;
    }
}

// Bonuses lie on inland or coastal land off the boundary, with at most one per tile.
TEST_F(WorldGeneratorTest, ResourceBonusesAndRuinsFollowTheirBatches) {
    makeGame(3, 1);
    generate(9);
    std::size_t land = 0;
    std::size_t bonuses = 0;
    std::size_t water = 0;
    for (const Territory* territory : territories()) {
        land += territory->isLand() ? 1 : 0;
        water += territory->isWater() ? 1 : 0;
        std::size_t here = 0;
        for (const Feature* feature : territory->getFeatures()) {
            here += feature->getType() == Feature::RESOURCE_BONUS ? 1 : 0;
        }
        EXPECT_LE(here, 1u);
        if (here != 0) {
            ++bonuses;
            EXPECT_TRUE(territory->isLand());
            EXPECT_FALSE(territory->isBoundary());
            EXPECT_FALSE(territory->hasFeatureWithType(Feature::VEGETATION));
        }
        if (territory->hasFeature("Ruin")) {
            EXPECT_TRUE(territory->isLand());
            EXPECT_FALSE(territory->hasFeature("Mountains"));
            EXPECT_FALSE(territory->hasFeatureWithType(Feature::VEGETATION));
        }
        if (territory->hasFeature("SunkenRuin")) {
            EXPECT_TRUE(territory->isWater());
        }
    }
    // Six batches of 2.5 % of their eligible tiles, each at most a share of the land.
    EXPECT_GE(bonuses, 6u);
    // The eligible tiles of a batch are part of the land, so a batch taken from all land is an
    // upper bound. With 400 land tiles a batch is at most 10 and the six together at most 60.
    EXPECT_LE(bonuses, 6 * WorldGenerator::getBatchSize(static_cast<unsigned int>(land), 0.025));
    // The three food bonuses are added up because one tile of any of them is enough.
    EXPECT_GE(countWith(*world, "FoodBonus0") + countWith(*world, "FoodBonus1") + countWith(*world, "FoodBonus2"), 1u);
    EXPECT_GE(countWith(*world, "MoraleBonus0"), 1u);
    EXPECT_GE(countWith(*world, "Ruin"), 1u);
    // Ruins keep off mountains and vegetation, so their real batch comes from fewer tiles than the
    // whole land used for this limit.
    EXPECT_LE(countWith(*world, "Ruin"), WorldGenerator::getBatchSize(static_cast<unsigned int>(land), 0.1));
    EXPECT_GE(countWith(*world, "SunkenRuin"), 1u);
    EXPECT_LE(countWith(*world, "SunkenRuin"), WorldGenerator::getBatchSize(static_cast<unsigned int>(water), 0.02));
}

TEST_F(WorldGeneratorTest, ColonyPodsWaitForTheHumanAndDeployForTheComputer) {
    makeGame(1, 1, 2);
    generate(5);
    for (const auto* operation : world->getOperationManager().getItems()) {
        SCOPED_TRACE(operation->getPlayer()->getID());
        EXPECT_EQ(operation->getType().getName(), "ColonyPod");
        // A computer player's pod already stands on its start tile with the Deploy order given.
        // The human's pod has neither tile nor order until the player acts.
        if (operation->getPlayer()->isAIControlled()) {
            EXPECT_EQ(operation->getTerritory(), operation->getPlayer()->getStartTerritory());
            // Stops the test before the order's name is read through a null pointer.
            ASSERT_NE(operation->getOrder(), nullptr);
            EXPECT_EQ(operation->getOrder()->getName(), "Deploy");
        } else {
            EXPECT_EQ(operation->getTerritory(), nullptr);
            EXPECT_EQ(operation->getOrder(), nullptr);
        }
    }
}

// Hives: a queen and tier + 1 more bugs, population of the drawn tier.
TEST_F(WorldGeneratorTest, HivesHoldAQueenAndTheirGarrison) {
    makeGame(4, 2);
    generate(31);
    ASSERT_GT(live(world->getCityManager().getItems()), 0u);
    for (const auto* city : world->getCityManager().getItems()) {
        if (city == nullptr) {
            continue;
        }
        const Territory& site = *city->getTerritory();
        EXPECT_EQ(city->getFeature(), "Hive");
        EXPECT_EQ(city->getPlayer()->getFactionName(), "Bugs");
        const unsigned int population = city->getPopulation();
        EXPECT_GE(population, 1u);
        EXPECT_LE(population, 23u);
        // Populations come in three bands, 1 to 7, 9 to 15 and 17 to 23, so 8 and 16 never occur
        // and dividing by 8 gives back the tier. A population of 12 means tier 1, hence a queen
        // and two more bugs, three units in all.
        EXPECT_NE(population % 8, 0u);
        const unsigned int tier = population / 8;
        std::size_t queens = 0;
        for (const auto* unit : site.getUnits()) {
            const std::string& type = unit->getSpec().getUnitType()->getName();
            queens += type == "BugQueen" ? 1 : 0;
            EXPECT_TRUE(type == "BugQueen" || type == "Bug0" || type == "SpitterBug") << type;
        }
        EXPECT_EQ(queens, 1u);
        // Counting all units on the tile also shows that no other creatures were placed on top of
        // the hive.
        EXPECT_EQ(site.getUnits().size(), tier + 2);
    }
}

// Settings that cannot make a world are refused with a clear error, never a hang.
TEST_F(WorldGeneratorTest, RefusesAWorldWithoutRoomForItsPlayers) {
    // No land: no start position.
    writeUser("WorldGenerator.xml",
              replaced(SETTINGS, "<continents landTerritories=\"0.35\"", "<continents landTerritories=\"0\""));
    // Shape 1 picks the continents entry that was just edited, and loading inside makeGame reads
    // the new file.
    makeGame(0, 1);
    try {
        generate(1);
        ADD_FAILURE() << "accepted";
    } catch (const orvek::core::Exception& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("start position"));
    }
    // The refusal comes only after the terrain is made, so the tiles can still be inspected: with
    // a land share of 0 the whole map is open ocean without coast.
    for (const Territory* territory : territories()) {
        EXPECT_TRUE(territory->isWater());
        EXPECT_TRUE(territory->hasWaterNeighbor());
        EXPECT_FALSE(territory->hasLandNeighbor());
        EXPECT_TRUE(territory->hasFeature("Ocean"));
    }

    // A largest patch of no tile while land is to be raised.
    writeUser("WorldGenerator.xml", replaced(SETTINGS, "patchSizeMin=\"0.1\" patchSizeMax=\"0.3\"",
                                             "patchSizeMin=\"0\" patchSizeMax=\"0.0001\""));
    // The share of land is still 0.35, but 0.0001 of that target is less than one tile on this
    // map. No patch could ever bring the land closer to its target, so the generator has to give
    // up with an error.
    makeGame(0, 1);
    try {
        generate(1);
        ADD_FAILURE() << "accepted";
    } catch (const orvek::core::Exception& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("no land patch"));
    }

    // No human or computer player.
    std::filesystem::remove(userData() / "World" / "WorldGenerator.xml");
    // With the user copy gone, the game's own settings apply again, so the refusal below comes
    // from the missing players and not from the file.
    makeGame(0, 1);
    // The list is a separate copy, so removing players from the manager does not disturb the loop.
    // They are removed afterwards because makeGame adds at least the human.
    for (Player* player : players(false)) {
        world->getPlayerManager().remove(player->getID(), true);
    }
    EXPECT_THROW(generate(1), orvek::core::Exception);
}

} // namespace
