#include "game/World/SavedGames.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Compressor.h"
#include "engine/Core/Packet.h"
#include "game/Core/Version.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/SaveGameHeader.h"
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

} // namespace
