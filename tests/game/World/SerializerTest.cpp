#include "game/World/Commands/AddProduction.h"
#include "game/World/Commands/PurchaseProduction.h"
#include "game/World/Commands/RemoveProduction.h"
#include "game/World/Commands/Sell.h"
#include "game/World/Commands/SetProduction.h"
#include "game/World/Commands/SetTerritoryToAcquire.h"
#include "game/World/Commands/TransferTerritoryControl.h"
#include "game/World/Commands/UnitOrder.h"
#include "game/World/Serializer.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "game/World/AdvancementManager.h"
#include "game/World/ArmorType.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/RefitUnit.h"
#include "game/World/Commands/RenameCity.h"
#include "game/World/Commands/RenameUnit.h"
#include "game/World/Commands/SetCityGrowthPolicy.h"
#include "game/World/Commands/StartResearch.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Pollution.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitType.h"
#include "game/World/UnitManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/Commands/CommandTesting.h"
#include "tests/game/World/MapTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::City;
using tarsune::world::Event;
using tarsune::world::Player;
using tarsune::world::Serializer;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::UnitDesign;
using tarsune::world::WorldMessage;

using tarsune::testing::Bytes;
using tarsune::testing::bytesOf;

// A literal with the NULs it holds.
template <std::size_t N>
std::string raw(const char (&bytes)[N]) {
    return std::string(bytes, N - 1);
}

std::string bytesText(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A server world with an 8 x 6 map, two players and an event, and an empty
// client mirror over the same data.
class SerializerTest : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        auto& features = world->getFeatureManager();
        tile(*world, 1, 1).setLand(true);
        tile(*world, 1, 1).setFeatures({&features.get("Grassland"), &features.get("Forest")});
        tile(*world, 2, 1).setFeatures({&features.get("Crater")});

        auto* first = new Player(*world, "Ada", "Pilgrims");
        first->setHumanControlled(true);
        first->setCredits(123.5);
        first->addTechnology(world->getTechnologyManager().get("Optics"));
        world->getPlayerManager().add(first);
        auto* second = new Player(*world, "Bot", "");
        second->setAIControlled(true);
        second->setDifficulty(4);
        world->getPlayerManager().add(second);
        first->setContactsByID({1});
        first->setRevealedTerritoriesByID({3, 4});
        first->setExploredTerritoriesByID({3, 4, 5, 40});
        first->setStartTerritory(&tile(*world, 2, 1));

        auto* event = new Event(Event::FeatureDiscovered, 3, 1);
        event->addString("Crater");
        event->getData().encode(17u, 4);
        world->getEventManager().add(event);
    }

    Packet wholeWorld(tarsune::world::World& from) {
        Packet packet;
        from.getSerializer().serializeWorld(packet);
        return packet;
    }

    // The mirror as its own stream, to compare states byte by byte.
    std::string mirrorState() { return wholeWorld(*mirror).getData(); }
};

TEST_F(SerializerTest, WholeWorldRoundTripsIntoAMirror) {
    Packet stream = wholeWorld(*world);
    mirror->getSerializer().deserialize(stream);

    EXPECT_EQ(mirrorState(), wholeWorld(*world).getData());
    ASSERT_EQ(mirror->getTerritoryManager().getItems().size(), 48u);
    EXPECT_EQ(tile(*mirror, 1, 1).getFeatures().size(), 2u);
    EXPECT_TRUE(tile(*mirror, 1, 1).isLand());
    const Player& ada = mirror->getPlayerManager().get(0);
    EXPECT_EQ(ada.getName(), "Ada");
    EXPECT_EQ(ada.getFactionName(), "Pilgrims");
    EXPECT_DOUBLE_EQ(ada.getCredits(), 123.5);
    EXPECT_EQ(ada.getContactsByID(), (std::vector<unsigned int>{1}));
    EXPECT_EQ(ada.getExploredTerritoriesByID(), (std::set<unsigned int>{3, 4, 5, 40}));
    EXPECT_EQ(ada.getStartTerritory(), &tile(*mirror, 2, 1));
    const Player& bot = mirror->getPlayerManager().get(1);
    EXPECT_EQ(bot.getName(), "AI");
    EXPECT_EQ(bot.getDifficulty(), 4u);
    const Event& event = mirror->getEventManager().get(0);
    EXPECT_EQ(event.getType(), 22u);
    EXPECT_EQ(event.getReceiver(), 1);
    EXPECT_EQ(event.getStrings(), (std::vector<std::string>{"Crater"}));

    // Created during the values run, changed during the two others; the
    // event once, when created.
    EXPECT_EQ(log.count(WorldMessage::PARAMETERS_CHANGED), 1u);
    EXPECT_EQ(log.count(WorldMessage::PLAYER_CREATED), 2u);
    EXPECT_EQ(log.count(WorldMessage::PLAYER_CHANGED), 4u);
    EXPECT_EQ(log.count(WorldMessage::TERRITORY_CREATED), 48u);
    EXPECT_EQ(log.count(WorldMessage::TERRITORY_CHANGED), 96u);
    EXPECT_EQ(log.count(WorldMessage::EVENT_CREATED), 1u);
    EXPECT_EQ(log.count(WorldMessage::POLLUTION_CHANGED), 3u);

    // The client links the grid it was sent.
    mirror->getGenerator().setNeighbors();
    EXPECT_EQ(tile(*mirror, 0, 2).getNeighbor(0).getID(), tile(*mirror, 7, 3).getID());
}

TEST_F(SerializerTest, RecordHeadersAndPassRules) {
    Serializer& serializer = world->getSerializer();
    Player& ada = world->getPlayerManager().get(0);
    Territory& territory = tile(*world, 2, 1);
    Event& event = world->getEventManager().get(0);
    {
        Packet packet;
        serializer.serializeTerritory(territory, packet, Serializer::Pass::REFERENCES);
        // Object ID, pass, a four-byte ID, then no city and no controller.
        EXPECT_EQ(bytesOf(packet), (Bytes{8, 3, 10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    }
    {
        Packet packet;
        serializer.serializeEvent(event, packet, Serializer::Pass::REFERENCES);
        serializer.serializeEvent(event, packet, Serializer::Pass::LINKS);
        EXPECT_EQ(bytesOf(packet), (Bytes{2, 3, 0, 0, 2, 4, 0, 0}));
    }
    {
        Packet packet;
        serializer.serializePlayer(ada, packet, Serializer::Pass::REMOVE);
        EXPECT_EQ(bytesOf(packet), (Bytes{4, 0, 0}));
    }
    // While the pass is partial, player and territory records are partial
    // whatever pass their callers ask for.
    for (unsigned int asked : {Serializer::Pass::REMOVE, Serializer::Pass::FULL}) {
        serializer.setPass(Serializer::Pass::PARTIAL);
        Packet player;
        serializer.serializePlayer(ada, player, asked);
        Packet tileRecord;
        serializer.serializeTerritory(territory, tileRecord, asked);
        serializer.setPass(Serializer::Pass::FULL);
        // Four explored territories as 32-bit IDs.
        EXPECT_EQ(bytesOf(player), (Bytes{4, 10, 0, 4, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 40, 0, 0, 0}));
        EXPECT_EQ(bytesOf(tileRecord), (Bytes{8, 10, 10, 0, 0, 0, 0, 0}));
    }
    {
        Packet packet;
        world->getSerializer().serializePollution(world->getPollution(), packet, Serializer::Pass::LINKS);
        EXPECT_EQ(bytesOf(packet), (Bytes{5, 4}));
    }
}

TEST_F(SerializerTest, PartialRecordsCarryFeatureCountdowns) {
    Packet stream = wholeWorld(*world);
    mirror->getSerializer().deserialize(stream);
    const unsigned int id = tile(*world, 2, 1).getID();
    const auto& crater = mirror->getFeatureManager().get("Crater");
    for (unsigned int turns : {3u, 2u, 1u, 0u}) {
        Packet partial(bytesText({8, 10, static_cast<unsigned char>(id), 0, 0, 0, 1, 0}) + "Crater" + std::string(1, '\0') +
                       bytesText({static_cast<unsigned char>(turns), 0, 0, 0}));
        log.clear();
        mirror->getSerializer().deserialize(partial);
        const Territory& mirrored = tile(*mirror, 2, 1);
        EXPECT_EQ(mirrored.getFeatureDuration(crater), turns);
        // A partial record touches nothing but the countdowns.
        EXPECT_EQ(mirrored.getFeatures().size(), 1u);
        EXPECT_EQ(log.types, (std::vector<unsigned int>{WorldMessage::TERRITORY_CHANGED}));
    }
    // The countdown travels in the values run of the next whole world.
    auto fresh = std::make_unique<tarsune::world::World>(*language, false);
    tarsune::testing::WorldLoader loader(*fresh);
    loader.load(tarsune::core::Data::DIRECTORY);
    Packet partial(bytesText({8, 10, static_cast<unsigned char>(id), 0, 0, 0, 1, 0}) + "Crater" + std::string(1, '\0') +
                   bytesText({5, 0, 0, 0}));
    mirror->getSerializer().deserialize(partial);
    Packet withCountdown = wholeWorld(*mirror);
    fresh->getSerializer().deserialize(withCountdown);
    EXPECT_EQ(tile(*fresh, 2, 1).getFeatureDuration(fresh->getFeatureManager().get("Crater")), 5u);
}

TEST_F(SerializerTest, MalformedPacketsAreRefusedWithTheWorldUnchanged) {
    Packet stream = wholeWorld(*world);
    mirror->getSerializer().deserialize(stream);
    const std::string before = mirrorState();

    Packet fullTile;
    world->getSerializer().serializeTerritory(tile(*world, 1, 1), fullTile, Serializer::Pass::FULL);
    const std::string tileRecord = fullTile.getData();
    Packet fullPlayer;
    world->getSerializer().serializePlayer(world->getPlayerManager().get(0), fullPlayer, Serializer::Pass::FULL);
    const std::string playerRecord = fullPlayer.getData();
    // Offsets inside the player body: header 3, "Ada" 4, "Pilgrims" 9, three flags.
    const std::size_t difficulty = 3 + 4 + 9 + 3;
    const std::size_t taxRate = difficulty + 1 + 4 + 1;
    const auto patched = [](std::string bytes, std::size_t at, unsigned char value) {
        bytes[at] = static_cast<char>(value);
        return bytes;
    };
    std::string unknownFeature = tileRecord;
    unknownFeature.replace(unknownFeature.find("Forest"), 6, "Forust");
    std::string wrongSlot = tileRecord;
    wrongSlot[2] = 10; // territory 10 carrying the coordinates of (1, 1)

    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"truncated territory body", tileRecord.substr(0, tileRecord.size() - 3), "ends early"},
        {"truncated header", bytesText({8, 1, 9}), "header"},
        {"unknown object ID", bytesText({12}) + tileRecord, "Unknown object ID 12."},
        {"unknown object ID behind a good record", tileRecord + bytesText({200, 1, 0}), "Unknown object ID 200."},
        {"unknown feature", unknownFeature, "Forust"},
        {"territory in the wrong slot", wrongSlot, "coordinates of territory 9"},
        {"territory ID beyond the table", bytesText({8, 3, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), "outside"},
        {"removal of an unknown unit", bytesText({9, 0, 5, 0}), "does not exist"},
        {"removal of a territory beyond the map", bytesText({8, 0, 60, 0, 0, 0}), "outside the map of 48 tiles"},
        {"partial territory record beyond the map", bytesText({8, 10, 48, 0, 0, 0, 0, 0}),
         "Territory ID 48 lies outside the map of 48 tiles."},
        {"partial record of an unknown player", bytesText({4, 10, 7, 0, 0}),
         "Player 7 does not exist, and a record without its values cannot make it."},
        {"removal of an unknown event", bytesText({2, 0, 9, 0}), "does not exist"},
        {"player ID beyond the table", patched(playerRecord, 2, 16), "outside the player table"},
        {"difficulty out of range", patched(playerRecord, difficulty, 9), "difficulty 9"},
        {"tax rate out of range", patched(playerRecord, taxRate, 99), "tax rate 99"},
        {"pollution out of range", bytesText({5, 1}) + std::string("\0\0\0\0\0\0\xf8\x3f", 8), "out of range"},
        {"event data beyond the packet", bytesText({2, 1, 3, 0, 1, 7, 0, 0, 0, 0, 0xFF, 0, 0, 0}), "ends early"},
        {"good record, then a bad one", tileRecord + tileRecord.substr(0, 9), "record 1"},
    };
    for (const auto& c : cases) {
        log.clear();
        Packet packet(c.bytes);
        std::string error;
        EXPECT_FALSE(mirror->getSerializer().deserialize(packet, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(log.types.empty()) << c.what;
        EXPECT_EQ(mirrorState(), before) << c.what;
    }
    // The throwing form refuses the same way.
    Packet bad(bytesText({12}));
    EXPECT_THROW(mirror->getSerializer().deserialize(bad), orvek::core::Exception);
}

TEST_F(SerializerTest, PlayerRecordsNameWhatMustExist) {
    Packet stream = wholeWorld(*world);
    mirror->getSerializer().deserialize(stream);
    const std::string before = mirrorState();
    Player& ada = world->getPlayerManager().get(0);
    const auto refused = [&](const char* what, const std::string& message) {
        Packet packet;
        world->getSerializer().serializePlayer(ada, packet, Serializer::Pass::FULL);
        std::string error;
        EXPECT_FALSE(mirror->getSerializer().deserialize(packet, error)) << what;
        EXPECT_NE(error.find(message), std::string::npos) << what << ": " << error;
        EXPECT_EQ(mirrorState(), before) << what;
    };
    // A contact and a revealed territory that the mirror does not hold.
    auto* third = new Player(*world, "Cy", "");
    world->getPlayerManager().add(third);
    ada.setContactsByID({1, 2});
    refused("unknown contact", "Player with ID 2 does not exist.");
    ada.setContactsByID({1});
    auto* extra = new Territory(*world);
    extra->setCoordinates(orvek::core::Vector(0.0f, 6.0f, 0.0f, 1.0f));
    world->getTerritoryManager().add(extra);
    ada.setRevealedTerritoriesByID({48});
    refused("unknown revealed territory", "Territory with ID 48 does not exist.");
}

TEST_F(SerializerTest, RemovalRecordsRemoveAndAnnounceBeforeDeleting) {
    Packet stream = wholeWorld(*world);
    mirror->getSerializer().deserialize(stream);
    auto* unit = new Unit(*mirror);
    mirror->getUnitManager().add(unit);
    auto* city = new City(*mirror);
    mirror->getCityManager().add(city);
    // A city removal has no body: the next byte opens the next record.
    Packet removals(bytesText({0, 0, 0, 0, 9, 0, 0, 0, 4, 0, 1, 2, 0, 0, 0}));
    struct Reader : orvek::core::Messenger {
        tarsune::world::World* world = nullptr;
        std::vector<std::string> seen;
        void onMessage(const orvek::core::Message& message) override {
            if (message == WorldMessage::UNIT_REMOVED) {
                // Out of its slot, but still readable.
                seen.push_back("unit " + std::to_string(static_cast<Unit*>(message.getData())->getID()) +
                               (world->getUnitManager().contains(0) == nullptr ? " gone" : " present"));
            } else if (message == WorldMessage::PLAYER_REMOVED) {
                seen.push_back("player " + static_cast<Player*>(message.getData())->getName());
            } else if (message == WorldMessage::CITY_REMOVED) {
                seen.push_back("city");
            } else if (message == WorldMessage::EVENT_REMOVED) {
                seen.push_back("event");
            }
        }
    } reader;
    reader.world = mirror.get();
    mirror->addReceiver(&reader);
    mirror->getSerializer().deserialize(removals);
    EXPECT_EQ(reader.seen, (std::vector<std::string>{"city", "unit 0 gone", "player AI", "event"}));
    EXPECT_EQ(mirror->getCityManager().contains(0), nullptr);
    EXPECT_EQ(mirror->getPlayerManager().contains(1), nullptr);
    EXPECT_EQ(mirror->getEventManager().contains(0), nullptr);
    // The slot can be filled again by a later record.
    Packet again;
    world->getSerializer().serializePlayer(world->getPlayerManager().get(1), again, Serializer::Pass::FULL);
    mirror->getSerializer().deserialize(again);
    EXPECT_EQ(mirror->getPlayerManager().get(1).getDifficulty(), 4u);
}

TEST_F(SerializerTest, SavedGameHeaderSetsTheVersionForTheRecordsBehindIt) {
    Packet packet;
    world->setControllerID(0);
    world->getSerializer().serializeSaveGameHeader(packet);
    Packet expected;
    expected << static_cast<unsigned char>(6);
    tarsune::core::Version::VERSION.serialize(expected);
    expected << std::string("Pilgrims");
    EXPECT_EQ(packet.getData(), expected.getData());
    mirror->getSerializer().deserialize(packet);
    EXPECT_EQ(mirror->getSerializer().getVersion().toString(), tarsune::core::Version::VERSION.toString());
}

// Command payloads.

class SerializerCommandTest : public SerializerTest {
protected:
    void SetUp() override {
        SerializerTest::SetUp();
        auto* city = new City(*world);
        city->setPlayer(&world->getPlayerManager().get(0));
        city->setName("Haven");
        world->getCityManager().add(city);
        auto* foreign = new City(*world);
        foreign->setPlayer(&world->getPlayerManager().get(1));
        world->getCityManager().add(foreign);
        auto* unit = new Unit(*world);
        unit->setPlayer(&world->getPlayerManager().get(0));
        unit->setName("Scout");
        world->getUnitManager().add(unit);
        world->addReceiver(&log);
    }
};

TEST_F(SerializerCommandTest, PayloadsAreByteExact) {
    City& city = world->getCityManager().get(0);
    City& other = world->getCityManager().get(1);
    const Unit& unit = world->getUnitManager().get(0);
    Packet rename = tarsune::world::RenameCity(other).write();
    Packet renameUnit = tarsune::world::RenameUnit(unit).write();
    Packet transfer = tarsune::world::TransferTerritoryControl(tile(*world, 3, 2), city).write();
    const struct {
        const char* what;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"set production", tarsune::world::SetProduction(other, "Lab").write().getData(), bytesText({1, 0}) + "Lab" + '\0'},
        {"add production", tarsune::world::AddProduction(city, "X").write().getData(), bytesText({0, 0, 'X', 0})},
        {"sell", tarsune::world::Sell(city, "Lab").write().getData(), bytesText({0, 0}) + "Lab" + '\0'},
        {"purchase", tarsune::world::PurchaseProduction(city, "X", -1).write().getData(), bytesText({0, 0, 'X', 0, 0xFF})},
        {"remove production", tarsune::world::RemoveProduction(other, 3).write().getData(), bytesText({1, 0, 3})},
        {"rename city", rename.getData(), bytesText({1, 0, 0})},
        {"rename unit", renameUnit.getData(), bytesText({0, 0}) + "Scout" + '\0'},
        {"transfer control", transfer.getData(), bytesText({19, 0, 0, 0, 0, 0})},
        {"start research",
         tarsune::world::StartResearch(world->getTechnologyManager().get("Genetics")).write().getData(),
         std::string("Genetics") + '\0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.bytes, c.expected) << c.what;
    }
}

TEST_F(SerializerCommandTest, RenameReadersActOnlyForTheOwner) {
    const auto cityPayload = [](unsigned char id, const std::string& name) {
        return Packet(bytesText({id, 0}) + name + '\0');
    };
    const struct {
        const char* what;
        unsigned char city;
        unsigned int sender;
        std::string name;
        bool applied;
    } cases[] = {
        {"owner", 0, 0, "New Haven", true},
        {"forged sender", 0, 1, "Mine", false},
        {"foreign city", 1, 0, "Mine", false},
        {"unknown city", 7, 0, "Mine", false},
        {"empty name draws a fresh one", 0, 0, "", true},
        {"control characters", 0, 0, "Bad\nName", false},
        {"too long", 0, 0, std::string(65, 'a'), false},
    };
    language->set("Cities/PilgrimsCount", "1");
    language->set("Cities/Pilgrims0", "Zion");
    for (const auto& c : cases) {
        world->getCityManager().get(0).setName("Haven");
        log.clear();
        Packet payload = cityPayload(c.city, c.name);
        EXPECT_EQ(tarsune::testing::received<tarsune::world::RenameCity>(*world, payload, c.sender), c.applied) << c.what;
        const std::string expected = !c.applied ? "Haven" : c.name.empty() ? "Zion" : c.name;
        EXPECT_EQ(world->getCityManager().get(0).getName(), expected) << c.what;
        EXPECT_EQ(log.count(WorldMessage::CITY_CHANGED), c.applied ? 1u : 0u) << c.what;
    }
    Packet truncated(bytesText({0}));
    EXPECT_FALSE(tarsune::testing::received<tarsune::world::RenameCity>(*world, truncated, 0));

    Packet unitRename(bytesText({0, 0}) + "Rover" + '\0');
    Packet forgedUnit(bytesText({0, 0}) + "Rover" + '\0');
    EXPECT_FALSE(tarsune::testing::received<tarsune::world::RenameUnit>(*world, forgedUnit, 1));
    EXPECT_EQ(world->getUnitManager().get(0).getName(), "Scout");
    EXPECT_TRUE(tarsune::testing::received<tarsune::world::RenameUnit>(*world, unitRename, 0));
    EXPECT_EQ(world->getUnitManager().get(0).getName(), "Rover");
}

TEST_F(SerializerCommandTest, ResearchChoiceAndCompletion) {
    const Serializer& serializer = world->getSerializer();
    Player& ada = world->getPlayerManager().get(0);
    const struct {
        const char* what;
        unsigned int sender;
        std::string name;
        bool applied;
    } cases[] = {
        {"unknown technology", 0, "Alchemy", false},
        {"owned technology", 0, "Optics", false},
        {"player slot without player", 9, "Genetics", false},
        {"new technology", 0, "Genetics", true},
    };
    for (const auto& c : cases) {
        Packet payload(c.name + '\0');
        EXPECT_EQ(tarsune::testing::received<tarsune::world::StartResearch>(*world, payload, c.sender), c.applied) << c.what;
    }
    EXPECT_EQ(ada.getResearchingTechnologyName(), "Genetics");

    // The client's controlled player gains what the server completed.
    world->setControllerID(0);
    Packet complete(std::string("Genetics") + '\0');
    EXPECT_TRUE(serializer.deserializeResearchComplete(complete));
    EXPECT_EQ(ada.getTechnologies().count(&world->getTechnologyManager().get("Genetics")), 1u);
    EXPECT_EQ(ada.getResearchingTechnology(), nullptr);
    Packet unknown(std::string("Alchemy") + '\0');
    EXPECT_FALSE(serializer.deserializeResearchComplete(unknown));
}

TEST_F(SerializerCommandTest, AnnouncementsFillTheirTexts) {
    language->set("Messages/Joined", "%1% joined %2%.");
    language->set("Messages/Plain", "Welcome.");
    const struct {
        const char* what;
        std::string payload;
        std::string expected;
    } cases[] = {
        {"arguments in order", std::string("Joined\0Ada\0the game\0", 20), "Ada joined the game."},
        {"no arguments, no placeholders", std::string("Plain\0", 6), "Welcome."},
        {"arguments beyond the placeholders", std::string("Plain\0x\0y\0", 10), "Welcome."},
        {"too few arguments", std::string("Joined\0Ada\0", 11), "%1% joined %2%."},
        {"unknown key", std::string("Missing\0Ada\0", 12), ""},
        {"empty payload", std::string(), ""},
    };
    for (const auto& c : cases) {
        Packet payload(c.payload);
        EXPECT_EQ(world->getSerializer().deserializeLanguage(payload), c.expected) << c.what;
    }
}

TEST_F(SerializerCommandTest, GrowthPolicyAndOtherPayloads) {
    City& city = world->getCityManager().get(0);
    const Unit& unit = world->getUnitManager().get(0);
    Packet policy = tarsune::world::SetCityGrowthPolicy(city).write();
    Packet acquire = tarsune::world::SetTerritoryToAcquire(city).write();
    UnitDesign design(*world, "Guard-Trooper0+None+None+None#2");
    Packet refit = tarsune::world::RefitUnit(unit, design).write();
    EXPECT_EQ(policy.getData(), bytesText({0, 0, 0}));
    EXPECT_EQ(acquire.getData(), bytesText({0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(tarsune::world::UnitOrder(unit).write().getData(), bytesText({0, 0, 0, 0xFF, 0xFF}));
    EXPECT_EQ(refit.getData(), bytesText({0, 0}) + raw("Guard\0Trooper0\0None\0None\0None\0"));

    const struct {
        const char* what;
        std::string payload;
        unsigned int sender;
        bool applied;
        unsigned int policy;
    } cases[] = {
        {"owner", bytesText({0, 0, 1}), 0, true, 1},
        {"back to growing", bytesText({0, 0, 0}), 0, true, 0},
        {"foreign city", bytesText({1, 0, 1}), 0, false, 0},
        {"forged sender", bytesText({0, 0, 1}), 1, false, 0},
        {"unknown policy", bytesText({0, 0, 2}), 0, false, 0},
        {"unknown city", bytesText({9, 0, 1}), 0, false, 0},
        {"short", bytesText({0, 0}), 0, false, 0},
    };
    for (const auto& c : cases) {
        log.clear();
        Packet packet(c.payload);
        EXPECT_EQ(tarsune::testing::received<tarsune::world::SetCityGrowthPolicy>(*world, packet, c.sender), c.applied) << c.what;
        EXPECT_EQ(city.getGrowthPolicy(), c.policy) << c.what;
        EXPECT_EQ(world->getCityManager().get(1).getGrowthPolicy(), 0u) << c.what;
        EXPECT_EQ(log.count(WorldMessage::CITY_CHANGED), c.applied ? 1u : 0u) << c.what;
    }
}

// A unit of the first player in its city, and a unit type worth refitting to.
class SerializerRefitTest : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Units/Guard.xml", unitText("Trooper", "cost=\"30\""));
        language->set("Units/Guard", "Sentry");
        // Units arriving next to a foreign city are named in its warning.
        language->set("Units/Trooper0", "Trooper");
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        for (const char* name : {"Ada", "Bo"}) {
            world->getPlayerManager().add(new Player(*world, name, ""));
        }
        auto* city = new City(*world);
        city->setPlayer(&world->getPlayerManager().get(0));
        city->setTerritory(&tile(*world, 1, 1));
        world->getCityManager().add(city);
        world->addReceiver(&log);
    }

    Unit& makeUnit(unsigned int player, int x) {
        auto* unit = new Unit(*world);
        unit->setPlayer(&world->getPlayerManager().get(player));
        unit->setTerritory(&tile(*world, x, 1));
        unit->setName("Scout");
        unit->setMovement(1.0);
        world->getUnitManager().add(unit);
        return *unit;
    }

    Packet payload(const Unit& unit, const std::string& design) {
        Packet packet;
        packet << static_cast<unsigned short>(unit.getID()) << design;
        return packet;
    }
};

TEST_F(SerializerRefitTest, RefitsAreCheckedBeforeAnythingChanges) {
    Player& ada = world->getPlayerManager().get(0);
    const std::string plate = raw("Guard\0Guard\0None\0None\0None\0");
    const UnitDesign target(*world, "Guard-Guard+None+None+None");
    const double cost = makeUnit(0, 1).getSpec().getRefitCost(target, ada);
    ASSERT_GT(cost, 1.0);
    const struct {
        const char* what;
        unsigned int owner;
        int x;
        double movement;
        std::string design;
        unsigned int sender;
        double credits;
    } refused[] = {
        {"forged sender", 0, 1, 1.0, plate, 1, cost},
        {"foreign unit", 1, 1, 1.0, plate, 0, cost},
        {"outside a city", 0, 2, 1.0, plate, 0, cost},
        {"no movement left", 0, 1, 0.0, plate, 0, cost},
        {"one credit short", 0, 1, 1.0, plate, 0, cost - 1.0},
        {"unknown part", 0, 1, 1.0, raw("G\0Guard\0None\0None\0Mail\0"), 0, cost},
        {"part missing", 0, 1, 1.0, raw("G\0Guard\0None\0None"), 0, cost},
        {"spec never built", 0, 1, 1.0, raw("G\0Wolf\0None\0None\0None\0"), 0, cost},
    };
    for (const auto& c : refused) {
        Unit& unit = makeUnit(c.owner, c.x);
        unit.setMovement(c.movement);
        world->getPlayerManager().get(c.owner).setCredits(c.credits);
        log.clear();
        Packet packet(bytesText({static_cast<unsigned char>(unit.getID()), 0}) + c.design);
        EXPECT_FALSE(tarsune::testing::received<tarsune::world::RefitUnit>(*world, packet, c.sender)) << c.what;
        EXPECT_EQ(unit.getSpec().getUnitType()->getName(), "Trooper0") << c.what;
        EXPECT_EQ(unit.getName(), "Scout") << c.what;
        EXPECT_DOUBLE_EQ(world->getPlayerManager().get(c.owner).getCredits(), c.credits) << c.what;
        EXPECT_TRUE(log.types.empty()) << c.what;
    }

    // With exactly the cost the unit is refitted and takes the design's name.
    Unit& unit = makeUnit(0, 1);
    ada.setCredits(cost);
    log.clear();
    Packet packet(bytesText({static_cast<unsigned char>(unit.getID()), 0}) + plate);
    ASSERT_TRUE(tarsune::testing::received<tarsune::world::RefitUnit>(*world, packet, 0));
    EXPECT_EQ(unit.getSpec().getUnitType()->getName(), "Guard");
    EXPECT_EQ(unit.getName(), "Guard");
    EXPECT_DOUBLE_EQ(ada.getCredits(), 0.0);
    EXPECT_DOUBLE_EQ(unit.getMovement(), 0.0);
    EXPECT_EQ(log.types, (std::vector<unsigned int>{WorldMessage::PLAYER_CHANGED, WorldMessage::UNIT_REMOVED,
                                                    WorldMessage::UNIT_CREATED}));
    // A design named as its spec leaves the unit its own name.
    Unit& plain = makeUnit(0, 1);
    ada.setCredits(cost);
    Packet back(bytesText({static_cast<unsigned char>(plain.getID()), 0}) +
                raw("Sentry\0Guard\0None\0None\0None\0"));
    ASSERT_TRUE(tarsune::testing::received<tarsune::world::RefitUnit>(*world, back, 0));
    EXPECT_EQ(plain.getName(), "Scout");
    EXPECT_EQ(plain.getSpec().getUnitType()->getName(), "Guard");
}

// A tile is never removed by a record: neighbours, units and the players'
// map knowledge point at it.
TEST_F(SerializerTest, TerritoryRemovalRecordsAreRefused) {
    Packet stream = wholeWorld(*world);
    mirror->getSerializer().deserialize(stream);
    const std::string before = mirrorState();
    Packet removal;
    world->getSerializer().serializeTerritory(tile(*world, 3, 0), removal, Serializer::Pass::REMOVE);
    std::string error;
    EXPECT_FALSE(mirror->getSerializer().deserialize(removal, error));
    EXPECT_NE(error.find("cannot be removed"), std::string::npos) << error;
    EXPECT_EQ(mirrorState(), before);
}

} // namespace
