// A game of computer players repeats from its seed: two worlds created from
// one seed with one computer-player thread write the same whole-world stream
// after every turn, and a saved game loads into worlds that equal the one it
// was saved from and play on alike. On a difference the failure names the
// first turn and the records (kind, entity ID, pass) that differ, and for
// a unit the fields that differ.

#include <cstddef>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Compressor.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/StrategyAgent.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/PlanetaryNews.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/Core/Version.h"
#include "game/World/SavedGames.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/GameTesting.h"
#include "tests/game/World/StreamTesting.h"
#include "tests/support/TurnPlaying.h"

namespace {

using tarsune::world::Player;
using tarsune::world::Serializer;
using tarsune::world::World;

constexpr unsigned int SEED = 20261215u;

using Record = tarsune::testing::StreamRecord;
using tarsune::testing::describe;
using tarsune::testing::differences;
using tarsune::testing::joined;
using tarsune::testing::listed;

std::vector<Record> records(World& world) { return tarsune::testing::streamRecords(world); }

// What the stream does not hold but the next turn reads, as one line per
// city and player: a loaded world rebuilds it. Left out: a city's idle
// colonists (the allocation counts them anew before it reads them) and the
// threat map (rebuilt at loading and at the start of every second pass,
// before anything reads it).
std::vector<std::string> unwritten(World& world) {
    std::vector<std::string> result;
    for (const tarsune::world::City* city : world.getCityManager().getItems()) {
        if (city == nullptr) {
            continue;
        }
        std::ostringstream text;
        text << "city " << city->getID() << ": caps " << city->getFarmersMax() << "/" << city->getMinersMax()
             << ", harvests";
        for (const auto* harvests : {&city->getFoodHarvestingTerritories(), &city->getMineralHarvestingTerritories()}) {
            for (const auto& [territory, harvest] : *harvests) {
                text << " " << territory->getID() << ":" << harvest.colonists << "x" << harvest.yield;
            }
        }
        text << ", per turn " << city->getFoodPerTurn() << " " << city->getMineralsPerTurn() << " "
             << city->getProductionPerTurn() << " " << city->getResearchPerTurn() << " " << city->getCreditsPerTurn()
             << " " << city->getGrowthPerTurn() << " " << city->getPollutionPerTurn();
        result.push_back(text.str());
    }
    for (Player* player : world.getPlayerManager().getItems()) {
        if (player == nullptr) {
            continue;
        }
        std::ostringstream text;
        text << "player " << player->getID() << ": penalties " << player->getFoodPenalty() << " "
             << player->getMineralsPenalty() << ", credits per turn " << player->getCreditsPerTurn(true)
             << ", strategies";
        for (const auto& [name, weight] : player->getAI().getStrategyAgent().getStrategies()) {
            text << " " << name << "=" << weight;
        }
        result.push_back(text.str());
    }
    return result;
}

class Reproducibility : public tarsune::testing::GameTest {
protected:
    static void playTurn(World& world) { testsupport::playTurn(world); }

    // The records after each of turns turns, the first entry before any.
    static std::vector<std::vector<Record>> play(World& world, unsigned int turns) {
        std::vector<std::vector<Record>> result;
        result.push_back(records(world));
        for (unsigned int turn = 0; turn < turns; ++turn) {
            playTurn(world);
            result.push_back(records(world));
        }
        return result;
    }

    // Two games created from the seed and played for the turns write the
    // same stream after every turn.
    void expectTwoGamesAlike(unsigned int turns) {
        std::vector<std::vector<Record>> games[2];
        for (auto& played : games) {
            auto game = makeComputerGame();
            game->create(SEED);
            played = play(*game, turns);
            EXPECT_EQ(game->getParameters().getTurn(), turns + 1);
        }
        expectSameGames(games[0], games[1], 1, "two games from one seed");
    }

    // A save of the game at the turn savedAt loads into a world whose stream
    // is the saved one, and two loads of it, played on for the turns from one
    // generator state, stay equal turn by turn; so does the game it was
    // saved from, played on from that state.
    void expectSavedGameAlike(unsigned int savedAt, unsigned int turns);

    // Fails at the first turn where the two games part, naming the records.
    static void expectSameGames(const std::vector<std::vector<Record>>& first,
                                const std::vector<std::vector<Record>>& second, unsigned int firstTurn,
                                const std::string& what) {
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            const std::vector<std::string> differing = differences(first[i], second[i]);
            ASSERT_TRUE(differing.empty()) << what << " part ways at turn " << firstTurn + i << ": "
                                           << differing.size() << " records differ" << listed(differing);
        }
    }
};

// The record breakdown is the stream itself: what the tests compare is what
// a save writes.
TEST_F(Reproducibility, RecordsMakeUpTheSavedStream) {
    auto game = makeComputerGame();
    game->create(SEED);
    playTurn(*game);
    orvek::core::Packet saved;
    game->save(saved);
    const std::vector<Record> parts = records(*game);
    EXPECT_EQ(joined(parts), saved.getData());
    // A change is seen and named.
    std::vector<Record> changed = parts;
    changed[changed.size() / 2].bytes += 'x';
    const std::vector<std::string> differing = differences(parts, changed);
    ASSERT_EQ(differing.size(), 1u);
    EXPECT_NE(differing.front().find(describe(changed[changed.size() / 2])), std::string::npos) << differing.front();
}

// Forty turns are a long case (see tests/CMakeLists.txt); ten play under
// both sanitizers.
TEST_F(Reproducibility, TwoGamesFromOneSeedWriteTheSameStreamEveryTurn) { expectTwoGamesAlike(40); }

TEST_F(Reproducibility, TwoGamesFromOneSeedWriteTheSameStreamInTheirFirstTenTurns) { expectTwoGamesAlike(10); }

// What the turn thread drew before a world was built (another game, a
// lobby) decides nothing in the game: a world created from the seed, or
// loading a save, starts its planetary news schedule afresh from the
// seed's stream, and the schedule's draws fall on the same turns.
TEST_F(Reproducibility, TheGameDoesNotDependOnWhatTheThreadDrewBeforeTheWorldWasBuilt) {
    const auto schedule = [](World& world) {
        const tarsune::world::PlanetaryNews& news = world.getPlanetaryNews();
        std::vector<unsigned int> result = news.getNews();
        result.push_back(news.getTurnsRemaining());
        return result;
    };
    std::vector<unsigned int> created[2];
    std::vector<unsigned int> loaded[2];
    orvek::core::Packet saved;
    for (unsigned int before = 0; before < 2; ++before) {
        SCOPED_TRACE(before);
        // Thread states that give the schedules built with the worlds
        // different countdowns.
        orvek::core::rng->seed(before == 0 ? 1u : 4u);
        auto game = makeComputerGame();
        game->create(SEED);
        created[before] = schedule(*game);
        if (before == 0) {
            game->save(saved);
        }
        orvek::core::rng->seed(before == 0 ? 4u : 1u);
        auto load = makeComputerGame();
        orvek::core::Packet packet(saved.getData());
        ASSERT_NO_THROW(load->load(packet));
        loaded[before] = schedule(*load);
    }
    orvek::core::rng->seed(1u);
    auto one = makeComputerGame();
    orvek::core::rng->seed(4u);
    auto other = makeComputerGame();
    ASSERT_NE(schedule(*one), schedule(*other)) << "the thread states do not tell the schedules apart";
    EXPECT_EQ(created[0], created[1]);
    EXPECT_EQ(loaded[0], loaded[1]);
    EXPECT_TRUE(loaded[0].size() == 1) << "a loaded schedule starts with an empty deck";
}

// The weights a computer player's last second pass set are what its next
// first pass reads; a save carries them as they are, and a save whose
// weights could not have been written is refused.
TEST_F(Reproducibility, ASaveCarriesTheComputerPlayersStrategyWeights) {
    auto game = makeComputerGame();
    game->create(SEED);
    Player& first = *game->getPlayerManager().getItems().front();
    const std::map<std::string, double> held = {{"Build", 0.25}, {"Explore", -1.5}, {"Fight", 1e-300}};
    first.getAI().getStrategyAgent().setStrategies(held);
    {
        orvek::core::Packet saved;
        game->save(saved);
        auto load = makeComputerGame();
        orvek::core::Packet packet(saved.getData());
        ASSERT_NO_THROW(load->load(packet));
        EXPECT_EQ(load->getPlayerManager().get(first.getID()).getAI().getStrategyAgent().getStrategies(), held);
    }
    std::map<std::string, double> tooMany;
    for (unsigned int i = 0; i <= Player::STRATEGIES_MAX; ++i) {
        tooMany["Strategy" + std::to_string(i)] = 1.0;
    }
    const struct {
        const char* what;
        std::map<std::string, double> strategies;
        const char* message;
    } refused[] = {
        {"a weight that is not a number", {{"Build", std::numeric_limits<double>::quiet_NaN()}}, "strategy weight"},
        {"an endless weight", {{"Build", std::numeric_limits<double>::infinity()}}, "strategy weight"},
        {"a weight without a name", {{"", 1.0}}, "without a name"},
        {"too many weights", tooMany, "strategy weights"},
    };
    for (const auto& bad : refused) {
        SCOPED_TRACE(bad.what);
        first.getAI().getStrategyAgent().setStrategies(bad.strategies);
        orvek::core::Packet saved;
        game->save(saved);
        auto load = makeComputerGame();
        orvek::core::Packet packet(saved.getData());
        try {
            load->load(packet);
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << error.what();
        }
        EXPECT_TRUE(load->getCityManager().getItems().empty() && load->getUnitManager().getItems().empty());
    }
}

void Reproducibility::expectSavedGameAlike(unsigned int savedAt, unsigned int turns) {
    constexpr unsigned int PLAY_ON_SEED = 20261215u;
    orvek::core::Packet saved;
    std::vector<Record> atSave;
    std::vector<std::string> unwrittenAtSave;
    std::vector<std::vector<Record>> original;
    {
        auto game = makeComputerGame();
        game->create(SEED);
        for (unsigned int turn = 1; turn < savedAt; ++turn) {
            playTurn(*game);
        }
        game->save(saved);
        atSave = records(*game);
        unwrittenAtSave = unwritten(*game);
        orvek::core::rng->seed(PLAY_ON_SEED);
        original = play(*game, turns);
    }
    std::vector<std::vector<Record>> loads[2];
    for (auto& played : loads) {
        auto game = makeComputerGame();
        orvek::core::Packet packet(saved.getData());
        ASSERT_NO_THROW(game->load(packet));
        const std::vector<std::string> differing = differences(atSave, records(*game));
        ASSERT_TRUE(differing.empty()) << "the loaded world differs from the saved one in " << differing.size()
                                       << " records" << listed(differing);
        const std::vector<std::string> rebuilt = unwritten(*game);
        ASSERT_EQ(rebuilt.size(), unwrittenAtSave.size());
        for (std::size_t i = 0; i < rebuilt.size(); ++i) {
            EXPECT_EQ(rebuilt[i], unwrittenAtSave[i]) << "not rebuilt at loading";
        }
        orvek::core::rng->seed(PLAY_ON_SEED);
        played = play(*game, turns);
    }
    expectSameGames(loads[0], loads[1], savedAt, "two loads of one save");
    expectSameGames(original, loads[0], savedAt, "the saved game and its load");
}

// Saved at turn fifteen and played on for fifteen turns, a long case (see
// tests/CMakeLists.txt); saved at turn five and played on for five under
// both sanitizers.
TEST_F(Reproducibility, ASavedGameLoadsAsItWasAndPlaysOnAlike) { expectSavedGameAlike(15, 15); }

TEST_F(Reproducibility, ASaveOfTheFifthTurnLoadsAsItWasAndPlaysOnAlike) { expectSavedGameAlike(5, 5); }

// A game of twenty turns written to a saved-game file reads back record
// for record, the computer players' weights with it; the stream a client is
// sent is the same but for the weights, which it does not carry.
TEST_F(Reproducibility, ATwentyTurnGameSavedToAFileReadsBack) {
    auto game = makeComputerGame();
    game->create(SEED);
    for (unsigned int turn = 1; turn < 20; ++turn) {
        playTurn(*game);
    }
    ASSERT_EQ(game->getParameters().getTurn(), 20u);
    orvek::core::Packet saved;
    game->save(saved);
    orvek::core::Packet header;
    header << static_cast<unsigned char>(Serializer::ObjectID::SAVE_GAME_HEADER);
    tarsune::core::Version::VERSION.serialize(header);
    header << std::string("Concord");
    const std::string file = (root / ("Twenty" + tarsune::world::SavedGames::EXTENSION)).string();
    orvek::core::Compressor().compressData(header.getData() + saved.getData(), file, -1);

    auto loaded = makeComputerGame();
    ASSERT_NO_THROW(tarsune::world::SavedGames::load(*loaded, file));
    const std::vector<std::string> differing = differences(records(*game), records(*loaded));
    EXPECT_TRUE(differing.empty()) << differing.size() << " records differ" << listed(differing);
    unsigned int weighed = 0;
    for (const Player* player : game->getPlayerManager().getItems()) {
        if (player != nullptr && !player->getAI().getStrategyAgent().getStrategies().empty()) {
            ++weighed;
            EXPECT_EQ(loaded->getPlayerManager().get(player->getID()).getAI().getStrategyAgent().getStrategies(),
                      player->getAI().getStrategyAgent().getStrategies());
        }
    }
    EXPECT_GT(weighed, 0u) << "no computer player holds weights to keep";

    orvek::core::Packet sent;
    game->getSerializer().serializeWorld(sent);
    ASSERT_LT(sent.getData().size(), saved.getData().size());
    EXPECT_EQ(saved.getData().substr(0, sent.getData().size()), sent.getData());
    EXPECT_EQ(static_cast<unsigned char>(saved.getData()[sent.getData().size()]),
              Serializer::ObjectID::STRATEGY_WEIGHTS);
    auto client = makeEmpty(false);
    client->getSerializer().deserialize(sent);
    for (const Player* player : client->getPlayerManager().getItems()) {
        if (player != nullptr) {
            EXPECT_TRUE(player->getAI().getStrategyAgent().getStrategies().empty()) << player->getID();
        }
    }
}

} // namespace
