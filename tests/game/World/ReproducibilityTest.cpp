// A game of computer players repeats from its seed: two worlds created from
// one seed with one computer-player thread write the same whole-world stream
// after every turn, and a saved game loads into worlds that equal the one it
// was saved from and play on alike. On a difference the failure names the
// first turn and the records (kind, entity ID, pass) that differ.

#include <cstddef>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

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
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/GameTesting.h"

namespace {

using tarsune::world::Player;
using tarsune::world::Serializer;
using tarsune::world::World;

constexpr unsigned int SEED = 20261215u;

// One record of the whole-world stream with what it belongs to.
struct Record {
    unsigned int pass = 0;
    unsigned int object = 0;
    unsigned int id = 0;
    std::string bytes;

    std::tuple<unsigned int, unsigned int, unsigned int> key() const { return {pass, object, id}; }
};

const char* objectName(unsigned int object) {
    switch (object) {
    case Serializer::ObjectID::CITY: return "city";
    case Serializer::ObjectID::DIPLOMACY: return "diplomacy";
    case Serializer::ObjectID::EVENT: return "event";
    case Serializer::ObjectID::OPERATION: return "operation";
    case Serializer::ObjectID::PLAYER: return "player";
    case Serializer::ObjectID::POLLUTION: return "pollution";
    case Serializer::ObjectID::STATISTICS: return "statistics";
    case Serializer::ObjectID::TERRITORY: return "territory";
    case Serializer::ObjectID::UNIT: return "unit";
    case Serializer::ObjectID::UNIT_DESIGN_MANAGER: return "unit designs";
    case Serializer::ObjectID::WORLD_PARAMETERS: return "world parameters";
    default: return "unknown";
    }
}

std::string describe(const Record& record) {
    std::ostringstream text;
    text << objectName(record.object) << " " << record.id << " (pass " << record.pass << ")";
    return text.str();
}

// The world's stream cut into its records, in the order the stream writes
// them; the records joined again must give the stream itself.
std::vector<Record> records(World& world) {
    const Serializer& serializer = world.getSerializer();
    std::vector<Record> result;
    auto add = [&result](unsigned int pass, unsigned int object, unsigned int id, orvek::core::Packet& packet) {
        result.push_back({pass, object, id, packet.getData()});
    };
    {
        orvek::core::Packet packet;
        serializer.serializeWorldParameters(packet);
        add(0, Serializer::ObjectID::WORLD_PARAMETERS, 0, packet);
    }
    for (const unsigned int pass : {Serializer::Pass::VALUES, Serializer::Pass::REFERENCES, Serializer::Pass::LINKS}) {
        for (Player* player : world.getPlayerManager().getItems()) {
            if (player == nullptr) {
                continue;
            }
            orvek::core::Packet own, diplomacy, statistics;
            serializer.serializePlayer(*player, own, pass);
            add(pass, Serializer::ObjectID::PLAYER, player->getID(), own);
            serializer.serializeDiplomacy(player->getDiplomacy(), diplomacy, pass);
            add(pass, Serializer::ObjectID::DIPLOMACY, player->getID(), diplomacy);
            serializer.serializeStatistics(player->getStatistics(), statistics, pass);
            add(pass, Serializer::ObjectID::STATISTICS, player->getID(), statistics);
            if (pass == Serializer::Pass::VALUES) {
                orvek::core::Packet designs;
                serializer.serializeUnitDesignManager(player->getUnitDesignManager(), designs, pass);
                add(pass, Serializer::ObjectID::UNIT_DESIGN_MANAGER, player->getID(), designs);
            }
        }
        for (tarsune::world::Territory* territory : world.getTerritoryManager().getItems()) {
            if (territory != nullptr) {
                orvek::core::Packet packet;
                serializer.serializeTerritory(*territory, packet, pass);
                add(pass, Serializer::ObjectID::TERRITORY, territory->getID(), packet);
            }
        }
        for (tarsune::world::City* city : world.getCityManager().getItems()) {
            if (city != nullptr) {
                orvek::core::Packet packet;
                serializer.serializeCity(*city, packet, pass);
                add(pass, Serializer::ObjectID::CITY, city->getID(), packet);
            }
        }
        for (tarsune::world::Unit* unit : world.getUnitManager().getItems()) {
            if (unit != nullptr) {
                orvek::core::Packet packet;
                serializer.serializeUnit(*unit, packet, pass);
                add(pass, Serializer::ObjectID::UNIT, unit->getID(), packet);
            }
        }
        for (tarsune::world::Operation* operation : world.getOperationManager().getItems()) {
            if (operation != nullptr) {
                orvek::core::Packet packet;
                serializer.serializeOperation(*operation, packet, pass);
                add(pass, Serializer::ObjectID::OPERATION, operation->getID(), packet);
            }
        }
        for (tarsune::world::Event* event : world.getEventManager().getItems()) {
            if (event != nullptr) {
                orvek::core::Packet packet;
                serializer.serializeEvent(*event, packet, pass);
                add(pass, Serializer::ObjectID::EVENT, event->getID(), packet);
            }
        }
        orvek::core::Packet packet;
        serializer.serializePollution(world.getPollution(), packet, pass);
        add(pass, Serializer::ObjectID::POLLUTION, 0, packet);
    }
    return result;
}

std::string joined(const std::vector<Record>& parts) {
    std::string result;
    for (const Record& record : parts) {
        result += record.bytes;
    }
    return result;
}

// The records that differ between two streams, by kind, entity and pass;
// empty when the streams are equal.
std::vector<std::string> differences(const std::vector<Record>& first, const std::vector<Record>& second) {
    std::map<std::tuple<unsigned int, unsigned int, unsigned int>, const Record*> others;
    for (const Record& record : second) {
        others[record.key()] = &record;
    }
    std::vector<std::string> result;
    for (const Record& record : first) {
        const auto found = others.find(record.key());
        if (found == others.end()) {
            result.push_back(describe(record) + " only in the first world");
            continue;
        }
        if (found->second->bytes != record.bytes) {
            const std::string& other = found->second->bytes;
            std::size_t at = 0;
            while (at < record.bytes.size() && at < other.size() && record.bytes[at] == other[at]) {
                ++at;
            }
            std::ostringstream text;
            text << describe(record) << " differs from byte " << at << " of " << record.bytes.size() << "/"
                 << other.size();
            result.push_back(text.str());
        }
        others.erase(found);
    }
    for (const auto& [key, record] : others) {
        result.push_back(describe(*record) + " only in the second world");
    }
    if (result.empty() && joined(first) != joined(second)) {
        result.push_back("the same records in another order");
    }
    return result;
}

std::string listed(const std::vector<std::string>& lines) {
    std::string result;
    for (std::size_t i = 0; i < lines.size() && i < 12; ++i) {
        result += "\n  " + lines[i];
    }
    if (lines.size() > 12) {
        result += "\n  ... " + std::to_string(lines.size() - 12) + " more";
    }
    return result;
}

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
    // Three computer factions in the lobby, their passes on the turn thread
    // alone; the generator adds the natives.
    std::unique_ptr<World> makeComputerGame() {
        auto made = makeEmpty(true, 1);
        made->getParameters().setSize(0);
        for (const char* faction : {"Concord", "Forge", "Verdant"}) {
            auto* player = new Player(*made, "", faction);
            player->setHumanControlled(false);
            player->setAIControlled(true);
            made->getPlayerManager().add(player);
        }
        return made;
    }

    // One turn as the game server plays it without humans: the turn, then
    // game steps until no order or operation holds the next turn up.
    static void playTurn(World& world) {
        world.process();
        for (int step = 0; step < 200; ++step) {
            world.update(10000);
            if (!world.getUnitManager().hasUnitWithStallingState() &&
                !world.getOperationManager().hasOperationWithStallingState()) {
                break;
            }
        }
    }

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

TEST_F(Reproducibility, TwoGamesFromOneSeedWriteTheSameStreamEveryTurn) {
    constexpr unsigned int TURNS = 40;
    std::vector<std::vector<Record>> games[2];
    for (auto& turns : games) {
        auto game = makeComputerGame();
        game->create(SEED);
        turns = play(*game, TURNS);
        EXPECT_EQ(game->getParameters().getTurn(), TURNS + 1);
    }
    expectSameGames(games[0], games[1], 1, "two games from one seed");
}

// A save loads into a world whose stream is the saved one, and two loads of
// it, played on from one generator state, stay equal turn by turn; so does
// the game it was saved from, played on from that state.
TEST_F(Reproducibility, ASavedGameLoadsAsItWasAndPlaysOnAlike) {
    constexpr unsigned int SAVED_AT = 15;
    constexpr unsigned int TURNS = 15;
    constexpr unsigned int PLAY_ON_SEED = 50u;
    orvek::core::Packet saved;
    std::vector<Record> atSave;
    std::vector<std::string> unwrittenAtSave;
    std::vector<std::vector<Record>> original;
    {
        auto game = makeComputerGame();
        game->create(SEED);
        for (unsigned int turn = 1; turn < SAVED_AT; ++turn) {
            playTurn(*game);
        }
        game->save(saved);
        atSave = records(*game);
        unwrittenAtSave = unwritten(*game);
        orvek::core::rng->seed(PLAY_ON_SEED);
        original = play(*game, TURNS);
    }
    std::vector<std::vector<Record>> loads[2];
    for (auto& turns : loads) {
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
        turns = play(*game, TURNS);
    }
    expectSameGames(loads[0], loads[1], SAVED_AT, "two loads of one save");
    expectSameGames(original, loads[0], SAVED_AT, "the saved game and its load");
}

} // namespace
