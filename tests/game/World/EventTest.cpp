/*
 * Pins down the event record: the type codes and their names, the exact bytes, the checks made on
 * reading and the language texts that belong to the types. Plain tests write an event into a
 * packet and read it back, or feed broken bytes and expect an exception that leaves the target
 * untouched. The later tests wrap the same record bodies into the world-state stream and let the
 * mirror apply them. The helper body() produces the bytes for both kinds of test.
 */
#include "game/World/Event.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "game/World/EventManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Reward.h"
#include "game/World/Serializer.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/MapTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::Event;
using tarsune::world::Player;

using tarsune::testing::Bytes;
using tarsune::testing::bytesOf;

// Built from a range, so zero bytes inside the data are kept and do not end the string.
std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The record body of an event of the type with the texts and payload bytes.
std::string body(int receiver, unsigned int type, unsigned int turn, const std::vector<std::string>& strings,
                 const Bytes& payload) {
    // Writing does not check whether texts, payload or receiver suit the type. The tests for
    // malformed records depend on this, since they build their bad bytes here, for example with
    // receiver 16.
    Event event(type, turn, receiver);
    for (const std::string& value : strings) {
        event.addString(value);
    }
    // Adds the bytes as they are, without a length of their own. The length field in front of the
    // payload comes from writing the event.
    event.getData().encodeData(reinterpret_cast<const char*>(payload.data()), payload.size());
    Packet packet;
    packet << event;
    return packet.getData();
}

TEST(EventTest, NamesOfEveryCodeInTheirFourGroups) {
    // The position in this list is the code, so the order matters: CityGrown is 7 and WarEntered
    // is 48. Codes travel in records as plain numbers, so a new name inserted in the middle would
    // shift all that follow.
    const std::vector<std::string> names{
        "AllianceEntered", "AllianceTerminated", "BuildingDismantled", "BuildingProductionComplete",
        "CityAttackedByUnit", "CityCapturedByPlayer", "CityDamagedByOther", "CityGrown", "CityRazedByOther",
        "CityRazedByUnit", "ContactEstablished", "Denounced", "DiscoveredAdvancement", "DiscoveredArmorType",
        "DiscoveredBuildingType", "DiscoveredDeviceType", "DiscoveredOperationType", "DiscoveredUnitType",
        "DiscoveredWeaponType", "EnemyDetected", "Era1Entered", "Era2Entered", "FeatureDiscovered",
        "ImprovementLost", "LifeformDiscovered", "NonAggressionEntered", "NonAggressionTerminated",
        "OperationProductionComplete", "OtherDamagedCity", "OtherDamagedUnit", "OtherKilledUnit",
        "OtherRazedCity", "OutOfResource", "PeaceEntered", "PlayerProducedItem", "Praised", "ResearchComplete",
        "UnitAttackedByUnit", "UnitAttackedCity", "UnitAttackedUnit", "UnitCapturedCity", "UnitDamagedByOther",
        "UnitDisbanded", "UnitRazedCity", "UnitKilledByOther", "UnitKilledByUnit", "UnitKilledUnit",
        "UnitProductionComplete", "WarEntered", "FlavorAlienAggressionImminent", "FlavorAlienGenocideComplete",
        "FlavorAlienSighted", "FlavorAllianceForged", "FlavorCityBuilt", "FlavorCityRazedByAliens",
        "FlavorCityUnrest", "FlavorEconomyDefeat", "FlavorEconomyVictory", "FlavorEliminatedFaction",
        "FlavorEliminationDefeat", "FlavorEmpirePollutionThresholdReached", "FlavorEnemyCityCaptured",
        "FlavorEra1Entered", "FlavorEra2Entered", "FlavorExploringTheRuin", "FlavorHiveCleared",
        "FlavorLostCityControl", "FlavorMilitaryDefeat", "FlavorMilitaryVictory", "FlavorObservatoryExplored",
        "FlavorPlanetFullyExplored", "FlavorPopulationLimitReached", "FlavorResearchDefeat",
        "FlavorResearchVictory", "FlavorRuinInSight", "FlavorSpecialAlienKilled", "FlavorWarDeclared",
        "FlavorWeBuiltBlackHoleGenerator", "FlavorWeBuiltNuclearLaunchCenter", "FlavorWelcome",
        "NewsBlackHoleGeneratorBuilt", "NewsEconomyVictoryNear", "NewsFactionEliminated",
        "NewsGlobalPollutionThresholdReached", "NewsMilitaryVictoryNear", "NewsNuclearLaunchCenterBuilt",
        "NewsResearchVictoryNear", "RewardHiveDestroyed", "RewardRuinExplored", "RewardSunkenRuinExplored", "CityStarving",
        "UnitMoveBlocked"};
    ASSERT_EQ(names.size(), Event::TYPE_COUNT);
    EXPECT_EQ(Event::NAME_MAP.size(), names.size());
    for (unsigned int code = 0; code < names.size(); ++code) {
        EXPECT_EQ(Event(code, 1, 0).getName(), names[code]) << code;
    }
    EXPECT_EQ(Event::DIRECTORY + Event(Event::DiscoveredAdvancement, 1, 0).getName(),
              "Events/DiscoveredAdvancement");
    // Fixes one code as a number, which catches a shift even if list and enumeration were changed
    // together.
    EXPECT_EQ(Event(Event::FlavorWelcome, 0, -1).getType(), 79u);
    // 92 is the first code past the table, 255 the largest that fits the record's single byte.
    EXPECT_THROW(Event(92, 1, 0).getName(), orvek::core::Exception);
    EXPECT_THROW(Event(255, 1, 0).getName(), orvek::core::Exception);
}

TEST(EventTest, ConstructorKeepsTheRecordWidths) {
    struct Case {
        unsigned int type;
        unsigned int turn;
        int receiver;
        unsigned int expectedType;
        unsigned int expectedTurn;
        int expectedReceiver;
    };
    // The constructor cuts values down to the widths of the record. The turn keeps 16 bits, so
    // 65536 becomes 0 and 70000 becomes 70000 - 65536 = 4464. The type keeps 8 bits, so 268
    // becomes 12. The receiver is a signed byte, so 255 becomes -1, which means every player.
    const std::vector<Case> cases{
        {7, 3, 1, 7, 3, 1},
        {79, 0, -1, 79, 0, -1},
        {36, 65535, 15, 36, 65535, 15},
        {36, 65536, 2, 36, 0, 2},
        {36, 70000, 2, 36, 4464, 2},
        {256 + 12, 1, 255, 12, 1, -1},
    };
    for (const Case& c : cases) {
        const Event event(c.type, c.turn, c.receiver);
        EXPECT_EQ(event.getType(), c.expectedType) << c.type;
        EXPECT_EQ(event.getTurn(), c.expectedTurn) << c.turn;
        EXPECT_EQ(event.getReceiver(), c.expectedReceiver) << c.receiver;
        EXPECT_TRUE(event.getStrings().empty());
        EXPECT_TRUE(event.getData().getData().empty());
        // A new event has no ID yet; all bits set marks that until one is assigned.
        EXPECT_EQ(event.getID(), static_cast<unsigned int>(-1));
    }
}

TEST(EventTest, ConcernsItsReceiverOrEveryone) {
    const Event everyone(Event::FlavorWelcome, 1, -1);
    const Event one(Event::CityGrown, 1, 3);
    // 0 and 15 are the ends of the range of player IDs that a record accepts as receiver.
    for (unsigned int id : {0u, 3u, 15u}) {
        EXPECT_TRUE(everyone.concerns(id)) << id;
        EXPECT_EQ(one.concerns(id), id == 3) << id;
    }
}

TEST(EventTest, RecordBytesAndRoundTrip) {
    struct Case {
        std::string label;
        int receiver;
        unsigned int type;
        unsigned int turn;
        std::vector<std::string> strings;
        Bytes payload;
        Bytes expected;
    };
    // The layout is receiver and type in one byte each, the turn and the number of texts in two,
    // the texts each ended by a zero, then a four-byte payload length and the payload. Numbers
    // have their low byte first: turn 300 is 0x012C and is written as 2C 01. An empty text still
    // takes up its ending zero.
    const std::vector<Case> cases{
        {"every player, no texts, no payload", -1, Event::FlavorWelcome, 2, {}, {},
         {0xFF, 79, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"one text and a territory", 1, Event::FeatureDiscovered, 0x1234, {"Crater"}, {17, 0, 0, 0},
         {1, 22, 0x34, 0x12, 1, 0, 'C', 'r', 'a', 't', 'e', 'r', 0, 4, 0, 0, 0, 17, 0, 0, 0}},
        {"a diplomatic pair", 15, Event::WarEntered, 300, {}, {2, 5},
         {15, 48, 0x2C, 0x01, 0, 0, 2, 0, 0, 0, 2, 5}},
        {"an empty text", 0, Event::OutOfResource, 1, {""}, {}, {0, 32, 1, 0, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::string bytes = body(c.receiver, c.type, c.turn, c.strings, c.payload);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), c.expected) << c.label;

        // The target starts with other values and a text, so the comparison also shows that
        // reading replaces the old texts instead of adding to them.
        Event read(Event::CityGrown, 9, 9);
        read.addString("old");
        Packet packet(bytes);
        packet >> read;
        EXPECT_EQ(read.getReceiver(), c.receiver) << c.label;
        EXPECT_EQ(read.getType(), c.type) << c.label;
        EXPECT_EQ(read.getTurn(), c.turn) << c.label;
        EXPECT_EQ(read.getStrings(), c.strings) << c.label;
        EXPECT_EQ(bytesOf(read.getData()), c.payload) << c.label;
        // The whole record must be consumed, because in a stream the next one begins right behind
        // it.
        EXPECT_EQ(packet.getRemaining(), 0u) << c.label;
        Packet again;
        again << read;
        EXPECT_EQ(again.getData(), bytes) << c.label;
    }
}

TEST(EventTest, RewardPayloadRoundTrips) {
    tarsune::world::Reward reward;
    Packet rewardBytes;
    {
        // A reward record as the raiser writes it: name, kind, value.
        Packet source;
        source << std::string("Credits") << static_cast<unsigned char>(0) << 150.0;
        ASSERT_TRUE(reward.deserialize(source));
        reward.serialize(rewardBytes);
    }
    Event event(Event::RewardRuinExplored, 4, 2);
    // The reward is written straight into the event's payload, so the event needs no knowledge of
    // it when it is written.
    reward.serialize(event.getData());
    Packet packet;
    packet << event;
    Event read;
    packet >> read;
    tarsune::world::Reward back;
    // Reading the event has already checked the payload as a reward. That check must not use the
    // payload up, since the receiver reads it from the start here.
    ASSERT_TRUE(back.deserialize(read.getData()));
    EXPECT_EQ(back.getName(), "Credits");
    EXPECT_DOUBLE_EQ(back.getValue(), 150.0);
}

TEST(EventTest, MalformedRecordsAreRefusedAndChangeNothing) {
    struct Case {
        std::string label;
        std::string bytes;
    };
    // This record has 21 bytes: 6 of header, 7 for the text with its zero, 4 for the payload
    // length and 4 of payload. Cutting it to 9 bytes leaves "Cra" without an end, and dropping the
    // last byte leaves 3 of the 4 payload bytes announced.
    std::string territory = body(1, Event::FeatureDiscovered, 3, {"Crater"}, {17, 0, 0, 0});
    // The cases go from the outside in: bytes that end too early, then header values out of range,
    // then texts and payloads that do not match the type. A length of 0x7FFFFFFF with nothing
    // behind it must be refused by comparing it with the bytes left. Player IDs end at 15, so the
    // 16 in a war payload fails as it does for a receiver.
    const std::vector<Case> cases{
        {"empty", ""},
        {"short header", text({1, 22, 3})},
        {"texts cut off", territory.substr(0, 9)},
        {"payload shorter than its length", territory.substr(0, territory.size() - 1)},
        {"payload length beyond the end", text({1, 22, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"unknown type", body(1, 91, 3, {}, {})},
        {"unknown type 255", body(1, 255, 3, {}, {})},
        {"receiver beyond the table", body(16, Event::FlavorWelcome, 3, {}, {})},
        {"negative receiver other than every player", body(-2, Event::FlavorWelcome, 3, {}, {})},
        {"too few texts", body(1, Event::FeatureDiscovered, 3, {}, {17, 0, 0, 0})},
        {"too many texts", body(1, Event::CityGrown, 3, {"A", "B"}, {0, 0, 1, 0, 0, 0})},
        {"fight with eight texts", body(1, Event::UnitKilledUnit, 3, std::vector<std::string>(8, "1"),
                                        {0, 0, 1, 0, 0, 0})},
        {"payload too short", body(1, Event::FeatureDiscovered, 3, {"Crater"}, {17, 0, 0})},
        {"payload too long", body(1, Event::FeatureDiscovered, 3, {"Crater"}, {17, 0, 0, 0, 0})},
        {"payload where none belongs", body(1, Event::FlavorCityBuilt, 3, {}, {1})},
        {"player ID beyond the table", body(1, Event::WarEntered, 3, {}, {1, 16})},
        {"malformed reward", body(1, Event::RewardRuinExplored, 3, {}, {'C', 0, 9})},
        {"reward with trailing bytes",
         body(1, Event::RewardRuinExplored, 3, {}, {'C', 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 7})},
    };
    for (const Case& c : cases) {
        // The target is filled before each read, so a field that was assigned before the failure
        // would show up below. Its payload, 5 in two bytes, reads back as 5, 0.
        Event event(Event::CityGrown, 9, 4);
        event.addString("Haven");
        event.getData().encode(5u, 2);
        Packet packet(c.bytes);
        EXPECT_THROW(packet >> event, orvek::core::Exception) << c.label;
        EXPECT_EQ(event.getType(), static_cast<unsigned int>(Event::CityGrown)) << c.label;
        EXPECT_EQ(event.getTurn(), 9u) << c.label;
        EXPECT_EQ(event.getReceiver(), 4) << c.label;
        EXPECT_EQ(event.getStrings(), (std::vector<std::string>{"Haven"})) << c.label;
        EXPECT_EQ(bytesOf(event.getData()), (Bytes{5, 0})) << c.label;
    }
    // The well-formed reward of the last case, without its extra byte, is accepted.
    Event event;
    // The bytes are the name "C" with its zero, the kind 0 and the eight bytes of the double 1.0.
    // This shows that the case above fails because of the extra 7 and not because of the reward
    // itself.
    Packet good(body(1, Event::RewardRuinExplored, 3, {}, {'C', 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_NO_THROW(good >> event);
}

TEST(EventTest, WritingTooManyTextsIsRefused) {
    Event event(Event::CityGrown, 1, 0);
    // The number of texts has two bytes, so 65535 is the limit. One more would be written as 0,
    // and a reader would take the texts for the payload length.
    for (unsigned int i = 0; i < 65536; ++i) {
        event.addString("");
    }
    Packet packet;
    EXPECT_THROW(packet << event, orvek::core::Exception);
}

TEST(EventTest, LanguageTextsOfEveryTypeInEnglishAndGerman) {
    const std::vector<std::string> helpers{"NearX", "Discovered", "HintPopulationLost", "HintSufferedDamage",
                                           "HintInflictedDamage", "OutOfFood", "OutOfFoodHint", "OutOfMinerals",
                                           "OutOfMineralsHint", "OutOfCredits", "OutOfCreditsHint"};
    for (const std::string language : {"English", "German"}) {
        // A fresh table for each language, so a key missing in German cannot be covered by the
        // English text. The path is relative, so the test has to run from a directory next to
        // Data.
        orvek::core::LanguageManager table("language");
        table.setFromDirectory("../Data/Core/Languages/" + language + "/");
        std::vector<std::string> keys = helpers;
        for (unsigned int code = 0; code < Event::TYPE_COUNT; ++code) {
            // Adds the name of each type as a key, so a new type without a text in both languages
            // fails here.
            keys.push_back(Event(code, 0, 0).getName());
        }
        for (const std::string& key : keys) {
            const std::string* value = table.contains(Event::DIRECTORY + key);
            // Stops the test at a missing key, because the lines below dereference the pointer.
            ASSERT_NE(value, nullptr) << language << " " << key;
            EXPECT_FALSE(value->empty()) << language << " " << key;
            // Every text takes the arguments its list line gives, at most three.
            EXPECT_NO_THROW((orvek::core::Formatter(*value) % "a" % "b" % "c").str()) << language << " " << key;
        }
    }
}

// A server world and its mirror, for event records in the world-state stream.
class EventRecordTest : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        loadWorlds("8 6");
    }

    // An event record frame of the pass and ID around the body.
    static Packet record(unsigned int pass, unsigned int id, const std::string& bytes) {
        // The ID takes two bytes with the low one first, so ID 3 is written as 3, 0. The body
        // follows directly and is empty for a removal.
        Packet packet(text({2, static_cast<unsigned char>(pass), static_cast<unsigned char>(id & 0xFF),
                            static_cast<unsigned char>(id >> 8)}) +
                      bytes);
        return packet;
    }
};

TEST_F(EventRecordTest, MirrorCreatesUpdatesAndRemovesEvents) {
    // In pass 1 the record creates the event under the ID it names. The mirror must keep 3
    // although lower IDs are free, or later records would refer to the wrong event.
    Packet created = record(1, 3, body(-1, Event::NewsEconomyVictoryNear, 12, {}, {2}));
    mirror->getSerializer().deserialize(created);
    const Event& event = mirror->getEventManager().get(3);
    EXPECT_EQ(event.getType(), static_cast<unsigned int>(Event::NewsEconomyVictoryNear));
    EXPECT_EQ(event.getReceiver(), -1);
    EXPECT_EQ(event.getTurn(), 12u);
    EXPECT_EQ(log.count(tarsune::world::WorldMessage::EVENT_CREATED), 1u);

    // Pass 0 removes by ID alone, which is why there is no body. The mirror's listeners hear of
    // the removal just as they heard of the creation.
    Packet removed = record(0, 3, "");
    mirror->getSerializer().deserialize(removed);
    EXPECT_EQ(mirror->getEventManager().contains(3), nullptr);
    EXPECT_EQ(log.count(tarsune::world::WorldMessage::EVENT_REMOVED), 1u);
}

TEST_F(EventRecordTest, MalformedEventInTheStreamFailsTheRecord) {
    // A good event first, then one of an unknown type: nothing of the stream
    // is applied.
    Packet stream = record(1, 0, body(0, Event::FlavorWelcome, 1, {}, {}));
    Packet bad = record(1, 1, body(0, 91, 1, {}, {}));
    // Appends the second frame without a length in between, so both form one continuous stream.
    stream.encodeData(bad.getData().data(), bad.getData().size());
    EXPECT_THROW(mirror->getSerializer().deserialize(stream), orvek::core::Exception);
    EXPECT_EQ(mirror->getEventManager().contains(0), nullptr);
    EXPECT_EQ(mirror->getEventManager().contains(1), nullptr);
    // Listeners must not hear of an event that was never applied, so the first frame may not be
    // announced either.
    EXPECT_EQ(log.count(tarsune::world::WorldMessage::EVENT_CREATED), 0u);
}

TEST_F(EventRecordTest, SentOncePerPlayerTypesTravelWithThePlayerAndAreChecked) {
    auto* ada = new Player(*world, "Ada", "Pilgrims");
    world->getPlayerManager().add(ada);
    // Raises the event on the server and also notes its type in the player's set of sent types,
    // which is what the rest of this test follows.
    ada->addEvent(Event::FlavorCityBuilt);
    Packet stream;
    world->getSerializer().serializeWorld(stream);
    // The set as the values pass writes it: a count of one and the type.
    const std::string set = text({1, 0, Event::FlavorCityBuilt, 0, 0, 0});
    const std::size_t at = stream.getData().find(set);
    ASSERT_NE(at, std::string::npos);
    // The pattern must occur exactly once. Otherwise the change below could hit other bytes that
    // happen to look the same, and the refusal would prove nothing about the set.
    ASSERT_EQ(stream.getData().find(set, at + 1), std::string::npos);

    std::string forged = stream.getData();
    // Offset 2 skips the count and reaches the low byte of the type. TYPE_COUNT is the first
    // number that is no longer a valid code.
    forged[at + 2] = static_cast<char>(Event::TYPE_COUNT);
    Packet bad(forged);
    EXPECT_THROW(mirror->getSerializer().deserialize(bad), orvek::core::Exception);
    // The bad set makes the whole stream fail, so not even the player that carries it is created.
    EXPECT_EQ(mirror->getPlayerManager().contains(0), nullptr);

    // The same mirror then accepts the unchanged stream, so the refused one left nothing behind
    // that gets in the way.
    mirror->getSerializer().deserialize(stream);
    Player& copy = mirror->getPlayerManager().get(0);
    EXPECT_EQ(copy.getSentEvents(), (std::set<unsigned int>{Event::FlavorCityBuilt}));
    // The copy raises it no more either.
    copy.addEvent(Event::FlavorCityBuilt);
    // The first event has ID 0, so a second one would appear under ID 1, the lowest free one.
    EXPECT_EQ(mirror->getEventManager().contains(1), nullptr);
}

} // namespace
