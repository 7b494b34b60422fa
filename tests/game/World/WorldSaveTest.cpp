/*
 * Checks that a world written to a stream or a saved game comes back the same, and what happens
 * when it cannot be read. The fixture creates one game and saves it once; the tests load those
 * bytes into other worlds, save again and compare byte for byte, which covers entity IDs and
 * records together. What the stream leaves out is gathered into a separate summary and compared on
 * its own. Damaged saves are built from the good bytes, some harmed before compression and some
 * after, because the two kinds fail at different points of a load. The last tests pin the order of
 * records within the stream.
 */
#include "game/World/World.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Compressor.h"
#include "engine/Core/Packet.h"
#include "game/Core/Version.h"
#include "game/World/CityManager.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/OperationManager.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Pollution.h"
#include "game/World/ResearchTree.h"
#include "game/World/SaveGameHeader.h"
#include "game/World/SavedGames.h"
#include "game/World/Serializer.h"
#include "game/World/Technology.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/GameTesting.h"
#include "tests/game/World/MapTesting.h"
#include "tests/support/Exceptions.h"

namespace {

using orvek::core::Packet;
using tarsune::world::Player;
using tarsune::world::SavedGames;
using tarsune::world::Serializer;
using tarsune::world::Territory;
using tarsune::world::World;
using tarsune::world::WorldMessage;

using tarsune::testing::live;

// What the stream does not carry and a server's load rebuilds.
struct Rebuilt {
    // Two counts packed into one number per territory: 6 neighbours and 12 nearby ones give 6012.
    // The digits stay apart as long as fewer than 1000 are nearby.
    std::vector<std::size_t> neighbours;
    std::vector<unsigned int> water;
    // One set per player present. IDs are kept instead of pointers, since two worlds hold
    // different territory objects for the same place.
    std::vector<std::set<unsigned int>> sighted;
    // Names in matrix order with "-" for an empty cell, so a technology that moved to another cell
    // counts as a difference.
    std::vector<std::string> tree;

    // Compares the vectors element by element, their lengths included, so a missing territory or
    // player also makes two summaries differ.
    bool operator==(const Rebuilt&) const = default;
};

// Reads the world in table order, so two worlds match only if their tables are in the same order
// too. Empty player slots are skipped and leave no entry.
Rebuilt rebuiltOf(World& world) {
    Rebuilt result;
    for (const Territory* territory : world.getTerritoryManager().getItems()) {
        result.neighbours.push_back(territory->getNeighbors().size() * 1000 + territory->getNeighborsNearby().size());
        result.water.push_back(territory->getAccessibleWaterTerritories());
    }
    for (const Player* player : world.getPlayerManager().getItems()) {
        if (player != nullptr) {
            std::set<unsigned int> ids;
            for (const Territory* territory : player->getSightedTerritories()) {
                ids.insert(territory->getID());
            }
            result.sighted.push_back(ids);
        }
    }
    for (const tarsune::world::Technology* technology : world.getResearchTree().getMatrix()) {
        result.tree.push_back(technology == nullptr ? "-" : technology->getName());
    }
    return result;
}

// Holds when no table has a live entity and the world also reports itself as new and not loading.
// The two flags matter after a failed load, which could clear the tables and still leave the world
// marked as busy.
bool isEmpty(World& world) {
    return live(world.getPlayerManager().getItems()) == 0 && live(world.getTerritoryManager().getItems()) == 0 &&
           live(world.getCityManager().getItems()) == 0 && live(world.getUnitManager().getItems()) == 0 &&
           live(world.getOperationManager().getItems()) == 0 && live(world.getEventManager().getItems()) == 0 &&
           world.isNew() && !world.isLoading();
}

// A created game of a human and two computer players, with an event, saved
// by the human's client.
class WorldSaveTest : public tarsune::testing::GameTest {
protected:
    // The order counts: the event and the players' sight have to be in place before the save,
    // since the tests compare later saves with these bytes.
    void SetUp() override {
        GameTest::SetUp();
        game = makeGame(true, 2);
        game->create(31337u);
        auto* event = new tarsune::world::Event(tarsune::world::Event::FeatureDiscovered, 1, 0);
        // The event gets a text and a four-byte number, so both of its variable parts go through
        // the stream.
        event->addString("Crater");
        event->getData().encode(17u, 4);
        game->getEventManager().add(event);
        // Every player's sight, as the players' start gives it.
        for (Player* player : game->getPlayerManager().getItems()) {
            if (player != nullptr) {
                player->setSightedTerritories();
            }
        }
        // Player 0 is the human. The header test later expects this player's faction, Concord, in
        // the saved game.
        game->setControllerID(0);
        game->save(saved);
    }

    std::string path(const std::string& name) const { return SavedGames::getPath(root.string() + "/", name); }

    // The saved game's content: header, then the world.
    std::string content() const {
        // save() writes the world without a header, so the header is put in front here.
        // World::load takes both forms: the tests pass it this content as well as the bare saved
        // bytes.
        Packet packet;
        game->getSerializer().serializeSaveGameHeader(packet);
        return packet.getData() + saved.getData();
    }

    std::unique_ptr<World> game;
    // The bytes as SetUp wrote them. A test that changes the game afterwards needs a save of its
    // own to compare with.
    Packet saved;
};

TEST_F(WorldSaveTest, SaveGzipAndLoadKeepEveryEntityIdAndRecord) {
    // Every kind of entity is there to be kept.
    ASSERT_EQ(live(game->getPlayerManager().getItems()), 10u);
    ASSERT_GT(live(game->getTerritoryManager().getItems()), 0u);
    ASSERT_GT(live(game->getCityManager().getItems()), 0u);
    ASSERT_GT(live(game->getUnitManager().getItems()), 0u);
    ASSERT_GT(live(game->getOperationManager().getItems()), 0u);
    // More than one, because the fixture added one event itself; the other comes from creating the
    // game.
    ASSERT_GT(live(game->getEventManager().getItems()), 1u);

    // The file is written from bytes saved earlier; the world is passed along beside them.
    SavedGames::write(*game, saved.getData(), path("First Landing"));
    auto loaded = makeEmpty(true);
    tarsune::testing::MessageLog log;
    loaded->addReceiver(&log);
    SavedGames::load(*loaded, path("First Landing"));

    Packet again;
    loaded->save(again);
    // Equal bytes mean that each entity kept its ID, its place in the order and its values.
    EXPECT_EQ(again.getData(), saved.getData());
    EXPECT_FALSE(loaded->isLoading());
    EXPECT_EQ(loaded->getSerializer().getVersion().toString(), tarsune::core::Version::VERSION.toString());
    // The server's world announces nothing of a load.
    EXPECT_TRUE(log.types.empty());
    // What the stream does not carry is rebuilt as the game had it.
    EXPECT_TRUE(rebuiltOf(*loaded) == rebuiltOf(*game));
    for (Player* player : loaded->getPlayerManager().getItems()) {
        if (player != nullptr) {
            // The pathfinder's nodes are not part of the summary above. Each player needs one node
            // per territory of the loaded map.
            EXPECT_EQ(player->getPathfinder().getNodes().size(), loaded->getTerritoryManager().getItems().size());
        }
    }
    const auto lines = logLines();
    const auto at = [&lines](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(),
                            [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    ASSERT_NE(at("Loading world ..."), lines.end());
    EXPECT_LT(at("Loading world ..."), at("World loaded."));
}

// A unit that its owner's sight has not taken in (as one displaced or set
// ashore, until the next rebuild) still has what it sees in the save: the
// game loaded from it saves the same again.
TEST_F(WorldSaveTest, WhatAUnitNotYetInItsOwnersSightSeesIsInTheSave) {
    Player& owner = game->getPlayerManager().get(0);
    Territory* far = nullptr;
    // Takes the first land territory the owner has not explored and that holds no unit or city, so
    // that whatever is explored there later can only come from the new unit.
    for (Territory* territory : game->getTerritoryManager().getItems()) {
        if (territory != nullptr && territory->isLand() && !territory->isBoundary() &&
            !owner.hasExploredTerritory(*territory) && territory->getUnits().empty() && territory->getCity() == nullptr) {
            far = territory;
            break;
        }
    }
    ASSERT_NE(far, nullptr) << "the player has explored every land territory";
    // Made and put in the table as the world generator does, with no rebuild.
    game->getUnitManager().add(new tarsune::world::Unit(
        *game, *game->getUnitSpecManager().get("Trooper0", "Rifle", "None", "None"), *far, owner));
    // Adding a unit to the table does not touch its owner's sight. This confirms the state the
    // test is about before the save.
    ASSERT_FALSE(owner.hasExploredTerritory(*far));
    Packet first;
    game->save(first);
    // Saving is not a pure read: it first takes in what the units see, so the owner's explored
    // territories grow. If it did not, the loaded world would rebuild that sight and its next save
    // would hold more than the first.
    EXPECT_TRUE(owner.hasExploredTerritory(*far));
    auto loaded = makeEmpty(true);
    Packet packet(first.getData());
    loaded->load(packet);
    Packet again;
    loaded->save(again);
    // Compared inside EXPECT_TRUE so that a failure prints the short message instead of two whole
    // worlds of bytes.
    EXPECT_TRUE(again.getData() == first.getData()) << "the load's save differs from the saved game";
}

TEST_F(WorldSaveTest, AClientsLoadAnnouncesOnlyTheRemovalsOfTheWorldBefore) {
    auto client = makeEmpty(false);
    Packet first(saved.getData());
    client->load(first);
    tarsune::testing::MessageLog log;
    // The log is attached after the first load, so it records the second one alone, which has to
    // clear a full world first.
    client->addReceiver(&log);
    Packet second(saved.getData());
    client->load(second);

    ASSERT_FALSE(log.types.empty());
    // Listeners hear of the destroyed world last, after the removal of its entities.
    EXPECT_EQ(log.types.back(), WorldMessage::WORLD_DESTROYED);
    EXPECT_EQ(log.count(WorldMessage::PLAYER_REMOVED), 10u);
    EXPECT_EQ(log.count(WorldMessage::TERRITORY_REMOVED), live(game->getTerritoryManager().getItems()));
    const std::set<unsigned int> removals = {WorldMessage::OPERATION_REMOVED, WorldMessage::UNIT_REMOVED,
                                             WorldMessage::CITY_REMOVED,      WorldMessage::TERRITORY_REMOVED,
                                             WorldMessage::EVENT_REMOVED,     WorldMessage::PLAYER_REMOVED,
                                             WorldMessage::WORLD_DESTROYED};
    for (unsigned int type : log.types) {
        // A type outside the set would mean that the load announced something it added or changed.
        EXPECT_EQ(removals.count(type), 1u) << type;
    }
    Packet again;
    client->save(again);
    EXPECT_EQ(again.getData(), saved.getData());
}

TEST_F(WorldSaveTest, TheHeaderReadsWithoutLoadingTheWorld) {
    SavedGames::write(*game, saved.getData(), path("Night"));
    auto lobby = makeEmpty(false);
    tarsune::world::SaveGameHeader header;
    // describe() fills the header and, through the last argument, the lobby's settings. It reads
    // no further, so the lobby ends up with the seed and turn of the game but without players or
    // territories.
    ASSERT_TRUE(SavedGames::describe(SavedGames::read(path("Night")), "Night", header, &lobby->getParameters()));
    EXPECT_EQ(header.getPlayerFaction(), "Concord");
    EXPECT_EQ(header.getVersion().toString(), tarsune::core::Version::VERSION.toString());
    EXPECT_EQ(lobby->getParameters().getSeed(), 31337u);
    EXPECT_EQ(lobby->getParameters().getTurn(), 1u);
    EXPECT_EQ(live(lobby->getPlayerManager().getItems()), 0u);
    EXPECT_TRUE(lobby->getTerritoryManager().getItems().empty());
}

// Saved games that cannot be loaded: the message names the file. A file
// whose records are bad leaves the world that held a game before empty; one
// whose gzip data is damaged is refused before the world changes.
TEST_F(WorldSaveTest, TruncatedAndCorruptSavedGamesAreRefusedWithTheWorldEmpty) {
    const std::string whole = content();
    Packet headerOnly;
    game->getSerializer().serializeSaveGameHeader(headerOnly);
    Packet parameters;
    game->getSerializer().serializeWorldParameters(parameters);
    // The object ID of the first player record, behind header and parameters.
    std::string unknownRecord = whole;
    // The parameters follow the header directly, so the two lengths added up give the index of the
    // first byte behind them.
    unknownRecord[headerOnly.getData().size() + parameters.getData().size()] = static_cast<char>(0xEE);

    orvek::core::Compressor compressor;
    const auto gzip = [&compressor](const std::string& name, const std::string& bytes) {
        compressor.compressData(bytes, name, -1);
    };
    // Shortens the compressed file itself, so decompression fails. The "Half" case below differs:
    // there the gzip file is complete and its content ends too early.
    const auto cutFile = [&gzip](const std::string& name, const std::string& bytes, double share) {
        gzip(name, bytes);
        const auto size = std::filesystem::file_size(name);
        std::filesystem::resize_file(name, static_cast<std::uintmax_t>(static_cast<double>(size) * share));
    };
    const auto damagedFile = [&gzip](const std::string& name, const std::string& bytes) {
        gzip(name, bytes);
        // Opened for reading as well as writing, which keeps the existing content; output alone
        // would empty the file. The stream closes at the end of the lambda, so the bytes are on
        // disk before the load.
        std::fstream file(name, std::ios::in | std::ios::out | std::ios::binary);
        const auto size = std::filesystem::file_size(name);
        // Overwrites 16 bytes starting a third of the way in: in a file of 900 bytes, those from
        // 300 to 315. The length and the start of the file stay as they were.
        for (std::uintmax_t at = size / 3; at < size / 3 + 16; ++at) {
            file.seekp(static_cast<std::streamoff>(at));
            file.put(static_cast<char>(0x5A));
        }
    };

    const struct {
        std::string name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"Half", [&](const std::string& file) { gzip(file, whole.substr(0, whole.size() / 2)); }},
        {"Last byte", [&](const std::string& file) { gzip(file, whole.substr(0, whole.size() - 1)); }},
        {"Unknown record", [&](const std::string& file) { gzip(file, unknownRecord); }},
        {"Header only", [&](const std::string& file) { gzip(file, headerOnly.getData()); }},
    };
    auto target = makeEmpty(true);
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        Packet good(whole);
        // Each case starts from a full world. Without this load, the world emptied by the case
        // before would pass the check below whatever the load did.
        target->load(good);
        ASSERT_FALSE(isEmpty(*target));

        bad.make(path(bad.name));
        const std::string message = testsupport::thrownMessage([&] { SavedGames::load(*target, path(bad.name)); });
        EXPECT_THAT(message, ::testing::StartsWith("Invalid save game: \"" + bad.name + "\": "));
        EXPECT_THAT(message, ::testing::HasSubstr("World not loaded"));
        EXPECT_TRUE(isEmpty(*target));
        // A load silences the world's messages while it runs. The flag has to be reset on the
        // failing path too, or the world would stay mute for the next game.
        EXPECT_FALSE(target->isSuppressSendingMessages());
    }

    // What is not a saved game at all, or a damaged file, is refused before
    // the world changes.
    Packet good(whole);
    target->load(good);
    std::ofstream(path("Foreign"), std::ios::binary) << "a letter, not a game";
    // The whole message is compared here: a file that is not a saved game gets no further reason,
    // unlike damaged files and bad records.
    EXPECT_EQ(testsupport::thrownMessage([&] { SavedGames::load(*target, path("Foreign")); }),
              "Invalid save game: \"Foreign\".");
    cutFile(path("Cut file"), whole, 0.6);
    damagedFile(path("Damaged file"), whole);
    for (const char* name : {"Cut file", "Damaged file"}) {
        EXPECT_THAT(testsupport::thrownMessage([&] { SavedGames::load(*target, path(name)); }),
                    ::testing::StartsWith("Invalid save game: \"" + std::string(name) + "\": the file is damaged ("))
            << name;
    }
    Packet kept;
    target->save(kept);
    // After three refusals the world still saves as it was loaded. The comparison is with the bare
    // saved bytes, since save() writes no header.
    EXPECT_EQ(kept.getData(), saved.getData());
}

TEST_F(WorldSaveTest, SavedGameNamesStayInTheirFolder) {
    EXPECT_EQ(SavedGames::getPath("/home/ada/SavedGames/SinglePlayer/", "First Landing"),
              "/home/ada/SavedGames/SinglePlayer/First Landing.TarsuneSave");
    // A single dot inside a name is allowed, and the extension is added behind the whole name, so
    // "final" is not cut off.
    EXPECT_EQ(SavedGames::getPath("dir/", "v1.2 final"), "dir/v1.2 final.TarsuneSave");
    for (const std::string& name : std::vector<std::string>{"", "..", "../Night", "a/b", "/etc/passwd", "a\\b", "C:Night", "..\\x",
                                   std::string("a\nb"), std::string("a\0b", 3), std::string("x..")}) {
        // The message ends at a NUL the name holds.
        const std::string shown = name.substr(0, name.find('\0'));
        EXPECT_THAT(testsupport::thrownMessage([&] { SavedGames::getPath("dir/", name); }),
                    ::testing::StartsWith("Invalid save game name: \"" + shown))
            << name;
    }
}

// The whole-world packet's layout on small worlds.
class WorldStreamTest : public tarsune::testing::MapTest {};

TEST_F(WorldStreamTest, RecordsOfAPassComeInTheirOrder) {
    loadWorlds("8 6");
    Packet parameters;
    world->getSerializer().serializeWorldParameters(parameters);

    // An empty world: the parameters, then the pollution once per pass.
    Packet packet("left over");
    // The packet starts with other text on purpose: save() replaces what a packet holds, while the
    // serializer's own calls append, as the three pollution records below do.
    world->save(packet);
    Packet pollution;
    for (unsigned int pass = 2; pass <= 4; ++pass) {
        world->getSerializer().serializePollution(world->getPollution(), pollution, pass);
    }
    EXPECT_EQ(packet.getData(), parameters.getData() + pollution.getData());

    // A player's records: the player, its diplomacy, its statistics, then
    // (values pass only) its unit designs; the pollution last.
    world->getPlayerManager().add(new Player(*world, "Ada", "Pilgrims"));
    // The first player added to an empty table gets slot 0.
    Player& ada = world->getPlayerManager().get(0);
    Serializer& writer = world->getSerializer();
    for (unsigned int pass = 2; pass <= 4; ++pass) {
        SCOPED_TRACE(pass);
        Packet expected;
        writer.serializePlayer(ada, expected, pass);
        writer.serializeDiplomacy(ada.getDiplomacy(), expected, pass);
        writer.serializeStatistics(ada.getStatistics(), expected, pass);
        if (pass == Serializer::Pass::VALUES) {
            // The size is taken before and after to prove that the designs wrote something; an
            // empty record would make the check of their position worthless.
            const std::size_t before = expected.getData().size();
            writer.serializeUnitDesignManager(ada.getUnitDesignManager(), expected, pass);
            EXPECT_GT(expected.getData().size(), before);
        }
        writer.serializePollution(world->getPollution(), expected, pass);
        Packet written;
        // serialize() writes one pass without the parameters, which save() puts once ahead of all
        // three.
        world->serialize(written, pass);
        EXPECT_EQ(written.getData(), expected.getData());
    }
}

} // namespace
