/*
 * Checks the table of event types: who receives each type, how many texts it carries, which IDs
 * its payload holds, and whether given texts and bytes fit it. Two helpers turn fields and
 * receivers into letters, so the expected rows read as a compact table. The first test walks that
 * table code by code through EventType::get(). The second hands texts and packed bytes to check()
 * and expects an exception for whatever does not fit.
 */
#include "game/World/EventType.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "game/World/Event.h"

namespace {

using tarsune::world::Event;
using tarsune::world::EventType;
using Receiver = EventType::Receiver;
using Field = EventType::Field;

// A payload as letters: P player ID, C city ID, U unit ID, O operation ID,
// T territory ID, R reward record.
std::string letters(const std::vector<Field>& fields) {
    std::string result;
    // Letters follow the order of the fields, so "CT" and "TC" are different payloads. A field
    // without a case adds no letter and shows up as a string that is too short.
    for (Field field : fields) {
        switch (field) {
        case Field::PLAYER_ID: result += 'P'; break;
        case Field::CITY_ID: result += 'C'; break;
        case Field::UNIT_ID: result += 'U'; break;
        case Field::OPERATION_ID: result += 'O'; break;
        case Field::TERRITORY_ID: result += 'T'; break;
        case Field::REWARD: result += 'R'; break;
        }
    }
    return result;
}

// Receivers as letters: p the player concerned, d diplomatic pair, c the
// researcher and its contacts, a every player, o once per player, x each
// other player, n each other non-native player, - nobody.
char letter(Receiver receiver) {
    switch (receiver) {
    case Receiver::PLAYER: return 'p';
    case Receiver::DIPLOMATIC_PAIR: return 'd';
    case Receiver::RESEARCHER_AND_CONTACTS: return 'c';
    case Receiver::EVERY_PLAYER: return 'a';
    case Receiver::ONCE: return 'o';
    case Receiver::OTHER_PLAYERS: return 'x';
    case Receiver::OTHER_NON_NATIVE_PLAYERS: return 'n';
    case Receiver::NONE: return '-';
    }
    // Reached only by a value with no case above. No row uses '?', so such a receiver fails the
    // comparison instead of passing unnoticed.
    return '?';
}

TEST(EventTypeTest, EveryTypeWithItsReceiverTextsAndPayload) {
    struct Row {
        unsigned int code;
        char receiver;
        unsigned int strings;
        std::string payload;
    };
    // Rows stand in code order from 0 to 91 without a gap. For example, {2, 'p', 2, "CT"} says
    // that type 2 goes to the player concerned with two texts, and that its payload is a city ID
    // followed by a territory ID.
    const std::vector<Row> rows{
        {0, 'd', 0, "PP"},  {1, 'd', 0, "PP"},  {2, 'p', 2, "CT"},  {3, 'p', 2, "CT"},  {4, 'p', 4, "T"},
        {5, 'p', 2, "T"},   {6, 'p', 4, "T"},   {7, 'p', 1, "CT"},  {8, 'p', 2, "T"},   {9, 'p', 2, "T"},
        {10, 'p', 0, "P"},  {11, 'd', 0, "PP"}, {12, 'p', 1, ""},   {13, 'p', 1, ""},   {14, 'p', 1, ""},
        {15, 'p', 1, ""},   {16, 'p', 1, ""},   {17, 'p', 1, ""},   {18, 'p', 1, ""},   {19, 'p', 2, "T"},
        {20, 'c', 0, "P"},  {21, 'c', 0, "P"},  {22, 'p', 1, "T"},  {23, 'p', 2, "T"},  {24, 'p', 1, "T"},
        {25, 'd', 0, "PP"}, {26, 'd', 0, "PP"}, {27, 'p', 2, "O"},  {28, 'p', 4, "T"},  {29, 'p', 6, "UT"},
        {30, 'p', 6, "UT"}, {31, 'p', 2, "T"},  {32, 'p', 1, ""},   {33, 'd', 0, "PP"}, {34, '-', 0, ""},
        {35, 'd', 0, "PP"}, {36, 'p', 1, ""},   {37, 'p', 9, "UT"}, {38, 'p', 4, "T"},  {39, 'p', 9, "UT"},
        {40, 'p', 2, "CT"}, {41, 'p', 6, "UT"}, {42, 'p', 1, "T"},  {43, 'p', 2, "T"},  {44, 'p', 6, "UT"},
        {45, 'p', 9, "UT"}, {46, 'p', 9, "UT"}, {47, 'p', 3, "UT"}, {48, 'd', 0, "PP"}, {49, 'p', 2, ""},
        {50, 'o', 0, ""},   {51, '-', 0, ""},   {52, 'o', 0, ""},   {53, 'o', 0, ""},   {54, 'p', 1, ""},
        {55, 'o', 0, ""},   {56, 'x', 0, ""},   {57, 'p', 0, ""},   {58, 'o', 0, ""},   {59, 'p', 0, ""},
        {60, 'o', 0, ""},   {61, 'o', 0, ""},   {62, 'p', 0, ""},   {63, 'p', 0, ""},   {64, 'o', 0, ""},
        {65, 'o', 0, ""},   {66, 'o', 0, ""},   {67, 'n', 0, ""},   {68, 'p', 0, ""},   {69, 'o', 0, ""},
        {70, 'o', 0, ""},   {71, 'o', 0, ""},   {72, 'x', 0, ""},   {73, 'p', 0, ""},   {74, '-', 0, ""},
        {75, 'o', 0, ""},   {76, 'o', 0, ""},   {77, 'o', 0, ""},   {78, 'o', 0, ""},   {79, 'p', 0, ""},
        {80, 'x', 0, "P"},  {81, 'a', 0, "P"},  {82, 'x', 0, "P"},  {83, 'a', 0, ""},   {84, 'a', 0, "P"},
        {85, 'x', 0, "P"},  {86, 'a', 0, "P"},  {87, 'p', 0, "R"},  {88, 'p', 0, "R"},  {89, 'p', 0, "R"},
        {90, 'p', 1, "CT"}, {91, 'p', 2, "UT"},
    };
    // The codes are consecutive, so a matching count means that the rows cover the whole range. A
    // new type fails here until it gets a row.
    ASSERT_EQ(rows.size(), Event::TYPE_COUNT);
    ASSERT_EQ(EventType::getAll().size(), Event::TYPE_COUNT);
    for (const Row& row : rows) {
        const EventType& type = EventType::get(row.code);
        EXPECT_EQ(type.getCode(), row.code);
        // at() throws for a code that has no name, so a gap in NAME_MAP fails the test too.
        EXPECT_EQ(type.getName(), Event::NAME_MAP.at(row.code));
        EXPECT_EQ(letter(type.getReceiver()), row.receiver) << type.getName();
        EXPECT_EQ(type.getStringCount(), row.strings) << type.getName();
        EXPECT_EQ(letters(type.getPayload()), row.payload) << type.getName();
        // Types 34, 51 and 74 are the ones without a receiver, and isRaised() has to be false for
        // exactly those.
        EXPECT_EQ(type.isRaised(), row.receiver != '-') << type.getName();
        // Once-per-player events carry nothing.
        if (row.receiver == 'o') {
            EXPECT_EQ(row.strings + row.payload.size(), 0u) << type.getName();
        }
    }
    // Codes start at 0, so the count itself is the first one out of range.
    EXPECT_THROW(EventType::get(Event::TYPE_COUNT), orvek::core::Exception);
}

TEST(EventTypeTest, PayloadWidthsAndCheck) {
    // Widths are in bytes, and a payload is as long as its fields together: "UT" takes 2 + 4 = 6.
    EXPECT_EQ(EventType::getWidth(Field::PLAYER_ID), 1u);
    EXPECT_EQ(EventType::getWidth(Field::CITY_ID), 2u);
    EXPECT_EQ(EventType::getWidth(Field::UNIT_ID), 2u);
    EXPECT_EQ(EventType::getWidth(Field::OPERATION_ID), 2u);
    EXPECT_EQ(EventType::getWidth(Field::TERRITORY_ID), 4u);

    // A unit fight: nine texts, then a unit and a territory ID.
    orvek::core::Packet payload;
    payload.encode(12u, 2);
    // 70000 is above 65535, the most two bytes can hold, so it needs the four-byte field.
    payload.encode(70000u, 4);
    const EventType& fight = EventType::get(Event::UnitKilledUnit);
    const std::vector<std::string> texts(9, "x");
    EXPECT_NO_THROW(fight.check(texts, payload.getData()));
    // Five bytes leave the territory ID one byte short.
    EXPECT_THROW(fight.check(texts, payload.getData().substr(0, 5)), orvek::core::Exception);
    EXPECT_THROW(fight.check(std::vector<std::string>(10, "x"), payload.getData()), orvek::core::Exception);
    EXPECT_THROW(fight.check(std::vector<std::string>(8, "x"), payload.getData()), orvek::core::Exception);
    // The minimum equals the full count, which is why eight texts are refused just as ten are.
    EXPECT_EQ(fight.getStringCountMin(), 9u);
    // A razing's report names its city; one saved before it did still reads.
    const EventType& razing = EventType::get(Event::FlavorCityRazedByAliens);
    EXPECT_NO_THROW(razing.check({"Avalon"}, ""));
    EXPECT_NO_THROW(razing.check({}, ""));
    EXPECT_THROW(razing.check({"Avalon", "Brim"}, ""), orvek::core::Exception);
    // Player IDs up to the last slot.
    const EventType& war = EventType::get(Event::WarEntered);
    // The explicit length is needed because the first byte is zero: built from the bare literal,
    // the string would end there and be empty. IDs 0 and 15 are both accepted.
    EXPECT_NO_THROW(war.check({}, std::string("\x00\x0F", 2)));
    // 0x10 is 16, one past the last slot. One bad ID is enough to refuse the payload, although the
    // other is 0.
    EXPECT_THROW(war.check({}, std::string("\x10\x00", 2)), orvek::core::Exception);
}

} // namespace
