/*
 * Feeds a RecordReader one short record at a time and checks either the value it returns or the
 * text of the exception it throws. Each case is a row: write fills a fresh Packet, read makes the
 * reader call, and error holds the expected message. The reader is built with the word Test, which
 * opens each message, followed by the field's label where the call gives one. IDs are checked
 * against a RecordContext taken from the map's world.
 */
#include "game/World/RecordReader.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "game/World/RecordContext.h"
#include "tests/game/World/ControlTesting.h"

namespace {

using tarsune::world::RecordContext;
using tarsune::world::RecordReader;

// The 8 x 6 map of the control tests: territories 0 to 47, players 0 (Ada)
// and 1 (the natives).
class RecordReaderTest : public tarsune::testing::ControlMapTest {};

TEST_F(RecordReaderTest, EachFieldIsCheckedAndTheMessageNamesTheRecord) {
    // Lambdas in the table hold this by reference, so it has to outlive them.
    const RecordContext context(*world);
    struct Case {
        const char* name;
        // The packet picks the field width from the argument's type, hence the casts: an unsigned
        // char is one byte and an unsigned short two, which must match the width given to readID.
        std::function<void(orvek::core::Packet&)> write;
        std::function<void(RecordReader&)> read;
        const char* error;  // empty when the read passes
    };
    // The bound of readByte is inclusive: with 5 as the bound the byte 5 passes and 6 fails. A
    // double must be finite, so infinity and NaN share one message.
    const std::vector<Case> cases = {
        {"a byte", [](orvek::core::Packet& p) { p << static_cast<unsigned char>(200); },
         [](RecordReader& in) { EXPECT_EQ(in.read8(), 200u); }, ""},
        {"a short byte", [](orvek::core::Packet&) {}, [](RecordReader& in) { in.read8(); },
         "Test record ends early."},
        {"one byte where two belong", [](orvek::core::Packet& p) { p << static_cast<unsigned char>(1); },
         [](RecordReader& in) { in.read16(); }, "Test record ends early."},
        {"a text and a flag",
         [](orvek::core::Packet& p) { p << std::string("Zion") << static_cast<unsigned char>(2); },
         [](RecordReader& in) {
             EXPECT_EQ(in.readText(), "Zion");
             EXPECT_TRUE(in.readBool());
         },
         ""},
        {"a finite number", [](orvek::core::Packet& p) { p << -2.5; },
         [](RecordReader& in) { EXPECT_DOUBLE_EQ(in.readFinite("growth"), -2.5); }, ""},
        {"infinity", [](orvek::core::Packet& p) { p << std::numeric_limits<double>::infinity(); },
         [](RecordReader& in) { in.readFinite("growth"); }, "Test growth is not a number."},
        {"not a number", [](orvek::core::Packet& p) { p << std::numeric_limits<double>::quiet_NaN(); },
         [](RecordReader& in) { in.readFinite("growth"); }, "Test growth is not a number."},
        {"a byte at its bound", [](orvek::core::Packet& p) { p << static_cast<unsigned char>(5); },
         [](RecordReader& in) { EXPECT_EQ(in.readByte(5, "era"), 5u); }, ""},
        {"a byte beyond its bound", [](orvek::core::Packet& p) { p << static_cast<unsigned char>(6); },
         [](RecordReader& in) { in.readByte(5, "era"); }, "Test era 6 is out of range."},
        {"a player", [](orvek::core::Packet& p) { p << static_cast<unsigned char>(1); },
         [&context](RecordReader& in) {
             EXPECT_EQ(in.readID(1, context, RecordContext::PLAYER, "owner", false), 1u);
         },
         ""},
        {"no player where none is allowed", [](orvek::core::Packet& p) { p << static_cast<unsigned char>(0xFF); },
         [&context](RecordReader& in) {
             // 0xFF is the one-byte value for no player and comes back unchanged when the last
             // argument allows it. With false the same byte fails as owner 255; with true an ID of
             // 7 still fails, since the permission does not extend to unknown players.
             EXPECT_EQ(in.readID(1, context, RecordContext::PLAYER, "owner", true), 0xFFu);
         },
         ""},
        {"no player where one must be", [](orvek::core::Packet& p) { p << static_cast<unsigned char>(0xFF); },
         [&context](RecordReader& in) { in.readID(1, context, RecordContext::PLAYER, "owner", false); },
         "Test owner 255 does not exist."},
        {"a player not in the table", [](orvek::core::Packet& p) { p << static_cast<unsigned char>(7); },
         [&context](RecordReader& in) { in.readID(1, context, RecordContext::PLAYER, "owner", true); },
         "Test owner 7 does not exist."},
        {"a territory", [](orvek::core::Packet& p) { p << static_cast<unsigned short>(47); },
         [&context](RecordReader& in) {
             // The map has 8 x 6 = 48 territories, so 47 is the last valid ID and 48 is refused
             // even where none is allowed.
             EXPECT_EQ(in.readID(2, context, RecordContext::TERRITORY, "target", false), 47u);
         },
         ""},
        {"a territory beyond the map", [](orvek::core::Packet& p) { p << static_cast<unsigned short>(48); },
         [&context](RecordReader& in) { in.readID(2, context, RecordContext::TERRITORY, "target", true); },
         "Test target 48 does not exist."},
        {"no territory", [](orvek::core::Packet& p) { p << static_cast<unsigned short>(0xFFFF); },
         [&context](RecordReader& in) {
             // The value for none widens with the field: 0xFFFF at two bytes.
             EXPECT_EQ(in.readID(2, context, RecordContext::TERRITORY, "target", true), 0xFFFFu);
         },
         ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        orvek::core::Packet packet;
        k.write(packet);
        RecordReader in(packet, "Test");
        if (std::string(k.error).empty()) {
            EXPECT_NO_THROW(k.read(in));
            continue;
        }
        try {
            k.read(in);
            ADD_FAILURE() << "no error";
        } catch (const orvek::core::Exception& error) {
            // A substring is enough, so the exception may carry more text around the message.
            EXPECT_NE(std::string(error.what()).find(k.error), std::string::npos) << error.what();
        }
    }
}

} // namespace
