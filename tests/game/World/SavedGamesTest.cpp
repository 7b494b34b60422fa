#include "game/World/SavedGames.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Compressor.h"
#include "engine/Core/Packet.h"
#include "game/Core/Version.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/StrategyAgent.h"
#include "game/World/Diplomacy.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/SaveGameHeader.h"
#include "game/World/Statistics.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/MapTesting.h"
#include "tests/support/Exceptions.h"

namespace {

using orvek::core::Packet;
using tarsune::core::Version;
using tarsune::world::Player;
using tarsune::world::SavedGames;
using tarsune::world::SaveGameHeader;
using tarsune::world::Serializer;

// A server world of one human player of the faction "Pilgrims" on an 8 x 6
// map, and an empty client mirror that saves and loads the games.
class SavedGamesTest : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        world->getParameters().setName("Long Night");
        auto* player = new Player(*world, "Ada", "Pilgrims");
        player->setHumanControlled(true);
        world->getPlayerManager().add(player);
        Packet stream(saveData());
        mirror->getSerializer().deserialize(stream);
        mirror->setControllerID(0);
    }

    // What the server sends on a save request.
    std::string saveData() {
        Packet packet;
        world->getSerializer().serializeWorld(packet);
        return packet.getData();
    }

    static std::string path(const std::string& name) { return (root / (name + SavedGames::EXTENSION)).string(); }

    // A saved game's content with the header of the given version number.
    static std::string contentOfVersion(const std::string& number) {
        Packet packet;
        packet << static_cast<unsigned char>(Serializer::ObjectID::SAVE_GAME_HEADER);
        Version(number, "r1", "main", "b7").serialize(packet);
        packet << std::string("Pilgrims");
        return packet.getData();
    }

    static void writePlain(const std::string& file, const std::string& bytes) {
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << bytes;
    }
};

TEST_F(SavedGamesTest, ASavedGameReadsBackAsHeaderAndWorldAndLoadsIntoAWorld) {
    const std::string data = saveData();
    SavedGames::write(*mirror, data, path("Night"));

    const std::string content = SavedGames::read(path("Night"));
    Packet expectedHeader;
    expectedHeader << static_cast<unsigned char>(6);
    Version::VERSION.serialize(expectedHeader);
    expectedHeader << std::string("Pilgrims");
    ASSERT_EQ(content, expectedHeader.getData() + data);

    SaveGameHeader header;
    auto fresh = std::make_unique<tarsune::world::World>(*language, false);
    tarsune::testing::WorldLoader loader(*fresh);
    loader.load(tarsune::core::Data::DIRECTORY);
    ASSERT_TRUE(SavedGames::describe(content, "Night", header, &fresh->getParameters()));
    EXPECT_EQ(header.getPlayerFaction(), "Pilgrims");
    EXPECT_EQ(header.getVersion().toString(), Version::VERSION.toString());
    EXPECT_EQ(fresh->getParameters().getName(), "Long Night");

    // The content goes to a world unchanged, header included.
    Packet stream(content);
    fresh->getSerializer().deserialize(stream);
    EXPECT_EQ(fresh->getSerializer().getVersion().toString(), Version::VERSION.toString());
    Packet again;
    fresh->getSerializer().serializeWorld(again);
    EXPECT_EQ(again.getData(), data);
}

TEST_F(SavedGamesTest, OnlyCompatibleVersionsAreOfferedForLoading) {
    const struct {
        std::string number;
        bool loadable;
    } cases[] = {
        {Version::VERSION.toString(), true}, {"1.0.0", true}, {"1.0.1", true}, {"0.9.9", false}, {"1.0.3", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SaveGameHeader header;
        EXPECT_EQ(SavedGames::describe(contentOfVersion(c.number), "Old", header, nullptr), c.loadable) << c.number;
        EXPECT_EQ(header.getVersion().toString(), c.number);
        EXPECT_EQ(header.getPlayerFaction(), "Pilgrims");
    }
}

TEST_F(SavedGamesTest, WhatIsNotASavedGameIsRefusedWithItsName) {
    // Not compressed: the file reads through as it is.
    writePlain(path("World"), saveData());
    EXPECT_EQ(testsupport::thrownMessage([] { SavedGames::read(path("World")); }),
              "Invalid save game: \"World\".");
    writePlain(path("Empty"), "");
    EXPECT_EQ(testsupport::thrownMessage([] { SavedGames::read(path("Empty")); }),
              "Invalid save game: \"Empty\".");

    SaveGameHeader header;
    EXPECT_EQ(testsupport::thrownMessage([&] { SavedGames::describe(saveData(), "Raw", header, nullptr); }),
              "Invalid save game: \"Raw\".");
    const std::string shortHeader = contentOfVersion("1.0.2").substr(0, 4);
    EXPECT_EQ(testsupport::thrownMessage([&] { SavedGames::describe(shortHeader, "Cut", header, nullptr); }),
              "Saved-game header ends early.");
    EXPECT_EQ(header.getVersion().toString(), "");
    // A compatible header with no world behind it.
    EXPECT_EQ(testsupport::thrownMessage(
                  [&] { SavedGames::describe(contentOfVersion("1.0.2"), "Bare", header, &mirror->getParameters()); }),
              "Invalid save game: \"Bare\".");
}

TEST_F(SavedGamesTest, AFailedSaveKeepsTheGameSavedBefore) {
    SavedGames::write(*mirror, saveData(), path("Keep"));
    const std::string before = orvek::core::Compressor().uncompressFile(path("Keep"));

    // Without a controlled player there is no header to write.
    mirror->setControllerID(-1);
    EXPECT_THROW(SavedGames::write(*mirror, "other", path("Keep")), std::exception);
    EXPECT_EQ(orvek::core::Compressor().uncompressFile(path("Keep")), before);

    mirror->setControllerID(0);
    EXPECT_THROW(SavedGames::write(*mirror, "other", (root / "missing" / "x.TarsuneSave").string()),
                 orvek::core::Exception);
    EXPECT_FALSE(std::filesystem::exists(root / "missing"));
}

// A saved game written here byte by byte as the saved-game layout gives it:
// the header, the world parameters, then per pass the player with its
// diplomacy, statistics and unit designs, the territories and the
// pollution, and nothing behind. Only the territories' records come from
// the serializer; every record that a player owns is spelt out.
class PartsLayoutTest : public SavedGamesTest {
protected:
    static void names(Packet& packet, std::initializer_list<const char*> list) {
        packet << static_cast<unsigned short>(list.size());
        for (const char* name : list) {
            packet << std::string(name);
        }
    }
    static void ids(Packet& packet, std::initializer_list<unsigned int> list) {
        packet << static_cast<unsigned short>(list.size());
        for (unsigned int id : list) {
            packet << id;
        }
    }
    static void doubles(Packet& packet, unsigned int count, double value) {
        packet << static_cast<unsigned short>(count);
        for (unsigned int i = 0; i < count; ++i) {
            packet << value;
        }
    }
    static void frame(Packet& packet, unsigned int object, unsigned int pass) {
        packet << static_cast<unsigned char>(object) << static_cast<unsigned char>(pass)
               << static_cast<unsigned char>(0);
    }
    static void statistics(Packet& packet, unsigned int pass) {
        frame(packet, 7, pass);
        for (unsigned int history = 0; history < 5; ++history) {
            packet << static_cast<unsigned short>(2) << 1.0 * history << 2.0 * history;
        }
        packet << 0.125 << 0.25 << 0.5;
    }

    // The whole-world stream, without the saved-game header.
    std::string partsStream(bool startTerritory) {
        Packet packet;
        packet << static_cast<unsigned char>(11);
        // Multiplayer, turn, shape, size, temperature, aggression, tiers,
        // three victories, player count, seed, victory, name, pace.
        packet << false << static_cast<unsigned short>(12) << static_cast<unsigned char>(1)
               << static_cast<unsigned char>(2) << static_cast<unsigned char>(1) << static_cast<unsigned char>(2)
               << static_cast<unsigned char>(2) << true << true << true << static_cast<unsigned char>(1) << 77u
               << static_cast<unsigned char>(0) << std::string("Long Night") << static_cast<unsigned char>(1);
        const auto territories = [&](unsigned int pass) {
            for (tarsune::world::Territory* territory : this->world->getTerritoryManager().getItems()) {
                this->world->getSerializer().serializeTerritory(*territory, packet, pass);
            }
        };

        // Pass 2, the values.
        frame(packet, 4, 2);
        packet << std::string("Ada") << std::string("Pilgrims") << true << true << false
               << static_cast<unsigned char>(2) << false << false << false << false << static_cast<unsigned char>(1)
               << static_cast<unsigned char>(10) << 12.5 << 7.0 << 3.0 << 44.0;
        names(packet, {"Zeal"});
        ids(packet, {22});
        names(packet, {"Calm"});
        packet << static_cast<unsigned short>(1) << std::string("Zeal") << 5u;
        names(packet, {"Crater"});
        names(packet, {});
        packet << static_cast<unsigned short>(0); // the report scheduler
        frame(packet, 1, 2);
        doubles(packet, 16, 0.5);
        // Log entries: turn, type, player, a byte each. War declared at turn
        // 9, the war contract entered at turn 11.
        packet << static_cast<unsigned short>(1) << static_cast<unsigned char>(9) << static_cast<unsigned char>(1)
               << static_cast<unsigned char>(0);
        packet << static_cast<unsigned short>(1) << static_cast<unsigned char>(11) << static_cast<unsigned char>(5)
               << static_cast<unsigned char>(0);
        doubles(packet, 16, 0.0);
        statistics(packet, 2);
        packet << static_cast<unsigned char>(10) << static_cast<unsigned char>(0) << static_cast<unsigned short>(0);
        territories(2);
        packet << static_cast<unsigned char>(5) << static_cast<unsigned char>(2) << 0.25;

        // Pass 3, the references.
        frame(packet, 4, 3);
        packet << static_cast<unsigned short>(0xFFFF);
        ids(packet, {5});
        ids(packet, {});
        packet << static_cast<unsigned short>(1) << std::string("Genetics") << 2.5 << std::string("Genetics");
        ids(packet, {5, 6});
        names(packet, {"Optics"});
        if (startTerritory) {
            packet << 9u;
        }
        frame(packet, 1, 3);
        for (unsigned int set = 0; set < 6; ++set) {
            packet << static_cast<unsigned short>(0);
        }
        statistics(packet, 3);
        territories(3);
        packet << static_cast<unsigned char>(5) << static_cast<unsigned char>(3);

        // Pass 4, the links.
        frame(packet, 4, 4);
        frame(packet, 1, 4);
        statistics(packet, 4);
        territories(4);
        packet << static_cast<unsigned char>(5) << static_cast<unsigned char>(4);
        return packet.getData();
    }
};

TEST_F(PartsLayoutTest, SavedGamesOfEveryCompatibleVersionLoad) {
    const struct {
        const char* version;
        unsigned int startTerritory;
    } cases[] = {
        // A stream of the first version holds no start territory: the player
        // starts at the centre of the 8 x 6 map, (4, 3).
        {"1.0.0", 3 * 8 + 4},
        {"1.0.1", 9},
        {"1.0.2", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const bool hasStart = std::string(c.version) != "1.0.0";
        const std::string stream = partsStream(hasStart);
        orvek::core::Compressor().compressData(contentOfVersion(c.version) + stream, path(c.version), -1);

        SaveGameHeader header;
        ASSERT_TRUE(SavedGames::describe(SavedGames::read(path(c.version)), c.version, header, nullptr));
        auto loaded = std::make_unique<tarsune::world::World>(*language, false);
        tarsune::testing::WorldLoader loader(*loaded);
        loader.load(tarsune::core::Data::DIRECTORY);
        ASSERT_NO_THROW(SavedGames::load(*loaded, path(c.version)));

        EXPECT_EQ(loaded->getParameters().getName(), "Long Night");
        EXPECT_EQ(loaded->getParameters().getTurn(), 12u);
        const Player& ada = loaded->getPlayerManager().get(0);
        EXPECT_EQ(ada.getName(), "Ada");
        EXPECT_EQ(ada.getFood(), 12.5);
        EXPECT_EQ(ada.getCredits(), 44.0);
        EXPECT_EQ(ada.getResearchingTechnologyName(), "Genetics");
        EXPECT_EQ(ada.getStartTerritory()->getID(), c.startTerritory);
        const auto& actions = ada.getDiplomacy().getActionLog();
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].turn, 9u);
        EXPECT_EQ(actions[0].type, 1u);
        ASSERT_EQ(ada.getDiplomacy().getContractLog().size(), 1u);
        EXPECT_EQ(ada.getDiplomacy().getContractLog()[0].turn, 11u);
        EXPECT_EQ(ada.getStatistics().getResearchVictoryProgress(), 0.5);
        // Without weights saved, the computer player rebuilds them.
        EXPECT_TRUE(ada.getAI().getStrategyAgent().getStrategies().empty());

        // Written again, the world gives the same records, this program's
        // own behind them.
        Packet again;
        loaded->save(again);
        if (hasStart) {
            EXPECT_EQ(again.getData().substr(0, stream.size()), stream);
        }
        EXPECT_EQ(again.getData().size() - stream.size() - (hasStart ? 0 : 4),
                  std::size_t{2 + (2 + 4) + (2 + 4)} + std::size_t{2 + 2});
    }
}

// A log entry's turn travels as its low byte in the diplomacy record, as the
// layout gives it; the whole turn follows in a record of this program's own,
// so that turns past 255 survive a save and reach the clients.
TEST_F(SavedGamesTest, LogTurnsPast255Survive) {
    Player& ada = world->getPlayerManager().get(0);
    world->getParameters().setTurn(300);
    ada.getDiplomacy().logAction(1, ada);
    ada.getDiplomacy().logContract(5, ada);

    // The diplomacy record alone reads back the low byte.
    Packet record;
    world->getSerializer().serializeDiplomacy(ada.getDiplomacy(), record, Serializer::Pass::FULL);
    mirror->getSerializer().deserialize(record);
    const tarsune::world::Diplomacy& copy = mirror->getPlayerManager().get(0).getDiplomacy();
    ASSERT_EQ(copy.getActionLog().size(), 1u);
    EXPECT_EQ(copy.getActionLog()[0].turn, 44u);

    // With the turns record behind it, the whole turns.
    world->getSerializer().serializeDiplomacy(ada.getDiplomacy(), record, Serializer::Pass::FULL);
    world->getSerializer().serializeLogTurns(ada.getDiplomacy(), record);
    mirror->getSerializer().deserialize(record);
    EXPECT_EQ(copy.getActionLog()[0].turn, 300u);
    EXPECT_EQ(copy.getContractLog()[0].turn, 300u);

    // A saved game carries them.
    Packet saved;
    world->save(saved);
    auto loaded = std::make_unique<tarsune::world::World>(*language, false);
    tarsune::testing::WorldLoader loader(*loaded);
    loader.load(tarsune::core::Data::DIRECTORY);
    loaded->load(saved);
    EXPECT_EQ(loaded->getPlayerManager().get(0).getDiplomacy().getActionLog().at(0).turn, 300u);

    // Turns that do not fit the log leave its turns as they came.
    Packet stale;
    Player other(*world, "", "");
    other.getDiplomacy().logAction(1, ada);
    other.getDiplomacy().logAction(1, ada);
    world->getSerializer().serializeDiplomacy(ada.getDiplomacy(), stale, Serializer::Pass::FULL);
    stale << static_cast<unsigned char>(Serializer::ObjectID::LOG_TURNS) << static_cast<unsigned char>(0);
    other.getDiplomacy().serializeLogTurns(stale);
    mirror->getSerializer().deserialize(stale);
    EXPECT_EQ(copy.getActionLog().size(), 1u);
    EXPECT_EQ(copy.getActionLog()[0].turn, 44u);
}

// A saved game whose compressed data fails the gzip check, or ends before
// the gzip trailer, is refused with its name before the world is touched:
// the game in progress goes on. The general reader still hands on the bytes
// before the damage.
TEST_F(SavedGamesTest, ADamagedFileIsRefusedAndTheGameInProgressKept) {
    const std::string data = saveData();
    SavedGames::write(*mirror, data, path("Whole"));
    const std::string whole = SavedGames::read(path("Whole"));
    std::ifstream in(path("Whole"), std::ios::binary);
    const std::string compressed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(compressed.size(), 40u);

    std::string flipped = compressed;
    flipped[compressed.size() / 2] = static_cast<char>(flipped[compressed.size() / 2] ^ 0x10);
    std::string badCheck = compressed;
    badCheck[compressed.size() - 6] = static_cast<char>(badCheck[compressed.size() - 6] ^ 0x01);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Flipped", flipped},
        {"Bad check", badCheck},
        {"No trailer", compressed.substr(0, compressed.size() - 8)},
        {"Half trailer", compressed.substr(0, compressed.size() - 3)},
    };
    Packet before;
    world->save(before);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writePlain(path(c.name), c.bytes);
        const std::string message = testsupport::thrownMessage([&] { SavedGames::load(*world, path(c.name)); });
        EXPECT_THAT(message, ::testing::StartsWith("Invalid save game: \"" + std::string(c.name) +
                                                   "\": the file is damaged ("));
        Packet after;
        world->save(after);
        EXPECT_EQ(after.getData(), before.getData());

        orvek::core::Compressor compressor;
        const std::string read = compressor.uncompressFile(path(c.name));
        EXPECT_FALSE(compressor.getDamage().empty());
        EXPECT_LE(read.size(), whole.size());
    }
    // Intact, the same compressor reports no damage.
    orvek::core::Compressor compressor;
    EXPECT_EQ(compressor.uncompressFile(path("Whole")), whole);
    EXPECT_TRUE(compressor.getDamage().empty());
    // The bytes before a cut are still handed on.
    writePlain(path("Cut"), compressed.substr(0, compressed.size() - 8));
    EXPECT_EQ(compressor.uncompressFile(path("Cut")), whole);
    EXPECT_EQ(compressor.getDamage(), "unexpected end of file");
}

} // namespace
