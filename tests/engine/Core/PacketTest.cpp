/*
 * Fixes the byte format of packets and the rules for reads that fail. Writers append at the end
 * and readers advance one position through the same bytes, so values have to be read in the order
 * and with the types they were written in. As a condition, a packet is true while unread bytes
 * remain and no read has failed; a failure lasts until another packet is assigned. Strings end in
 * a zero byte, containers begin with a two-byte count, and encode puts a four-byte length before a
 * nested packet. Serializable objects use the same operators, split into numbered passes.
 */
#include "engine/Core/Packet.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Serializable.h"
#include "tests/support/LoggerState.h"

#include <boost/unordered_map.hpp>
#include <boost/uuid/uuid.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using orvek::core::Packet;

// Each value stands for one byte, so it should lie between 0 and 255; the cast keeps the low byte.
// Zero bytes are kept, which a plain string literal would cut off.
std::string bytes(std::initializer_list<unsigned int> values) {
    std::string result;
    for (unsigned int value : values) {
        result.push_back(static_cast<char>(value));
    }
    return result;
}

// Turns binary data into readable text for failure messages. Going through unsigned char matters:
// a negative char would widen to an int and print as FFFFFFFF instead of FF.
std::string hex(const std::string& data) {
    std::string result;
    // Room for two digits, a space and the closing zero.
    char buffer[4];
    for (unsigned char c : data) {
        std::snprintf(buffer, sizeof(buffer), "%02X ", c);
        result += buffer;
    }
    return result;
}

// Tells whether a read logged "Packet read error." since the call began.
class WarningWatch {
public:
    // Logs a marker so that it is the logger's last message. Whatever a read logs afterwards
    // replaces it, and that is how the two queries below tell a noisy read from a silent one.
    WarningWatch() {
        orvek::core::logger.setPrintWarnings(false);
        orvek::core::logger.setPrintInfo(false);
        // The running number keeps a marker left by an earlier watch from being taken for this
        // one.
        marker = "marker " + std::to_string(++count);
        orvek::core::logger.logInfo(marker);
    }
    // Requires the warning to be the very last message. Anything logged after it would hide it.
    bool warned() const {
        const std::string last = orvek::core::logger.getLastMessage();
        return last.find(marker) == std::string::npos && last.find("Warning: Packet read error.") != std::string::npos;
    }
    // Stricter than the opposite of warned(): no message of any kind may have been logged since
    // the marker. Both queries are false when something other than the read warning came last.
    bool silent() const { return orvek::core::logger.getLastMessage().find(marker) != std::string::npos; }
    static std::string last() { return orvek::core::logger.getLastMessage(); }

private:
    // Shared by all watches, which is what makes the markers distinct.
    static inline int count = 0;
    testsupport::LoggerState state;  // the flags come back when the watch goes
    std::string marker;
};

// Golden bytes: what the writers produce, and the readers restore.

TEST(PacketEncoding, MixedRecordIsTenBytesAndReadsBack) {
    Packet packet;
    // The sizes are 1 for the bool, 2 for the short, 3 for "ab" with its closing zero and 4 for
    // the int, 10 in all. 258 is 0x0102 and is stored low byte first as 02 01.
    packet << true << static_cast<unsigned short>(258) << "ab" << -2;
    EXPECT_EQ(hex(packet.getData()), hex(bytes({0x01, 0x02, 0x01, 0x61, 0x62, 0x00, 0xFE, 0xFF, 0xFF, 0xFF})));

    bool b = false;
    unsigned short s = 0;
    std::string text;
    int i = 0;
    EXPECT_TRUE(packet);
    packet >> b >> s >> text >> i;
    EXPECT_TRUE(b);
    EXPECT_EQ(s, 258);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(i, -2);
    // No read has failed here; the packet is false because everything has been consumed. False
    // alone therefore does not signal an error.
    EXPECT_FALSE(packet);
}

TEST(PacketEncoding, NumbersAreLittleEndianAtFullWidth) {
    // The writer is a plain function pointer, so the lambdas in the table must not capture
    // anything.
    struct Case {
        const char* name;
        void (*write)(Packet&);
        std::string expected;
    };
    // Floating-point values are written as their IEEE bits, low byte first: 1.0f is 0x3F800000 and
    // becomes 00 00 80 3F. The encode calls without a size write the full width.
    const Case cases[] = {
        {"bool false", [](Packet& p) { p << false; }, bytes({0x00})},
        {"char", [](Packet& p) { p << 'A'; }, bytes({0x41})},
        {"signed char", [](Packet& p) { p << static_cast<signed char>(-1); }, bytes({0xFF})},
        {"unsigned char", [](Packet& p) { p << static_cast<unsigned char>(200); }, bytes({0xC8})},
        {"short", [](Packet& p) { p << static_cast<short>(-2); }, bytes({0xFE, 0xFF})},
        {"unsigned int", [](Packet& p) { p << 0x01020304u; }, bytes({0x04, 0x03, 0x02, 0x01})},
        {"long long", [](Packet& p) { p << -2LL; }, bytes({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"unsigned long long", [](Packet& p) { p << 0x0102030405060708ULL; },
         bytes({0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01})},
        {"float", [](Packet& p) { p << 1.0f; }, bytes({0x00, 0x00, 0x80, 0x3F})},
        {"double", [](Packet& p) { p << 1.0; }, bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F})},
        {"empty string", [](Packet& p) { p << std::string(); }, bytes({0x00})},
        {"float encode", [](Packet& p) { p.encode(-2.0f); }, bytes({0x00, 0x00, 0x00, 0xC0})},
        {"double encode", [](Packet& p) { p.encode(-2.0); }, bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0})},
        {"string encode", [](Packet& p) { p.encode(std::string("x")); }, bytes({0x78, 0x00})},
    };
    for (const Case& c : cases) {
        Packet packet;
        c.write(packet);
        EXPECT_EQ(hex(packet.getData()), hex(c.expected)) << c.name;
    }
}

TEST(PacketEncoding, FullWidthValuesRoundTrip) {
    const boost::uuids::uuid id = {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC,
                                    0xDD, 0xEE, 0xFF}};
    Packet packet;
    packet << static_cast<signed char>(-5) << static_cast<short>(-300) << std::numeric_limits<int>::min()
           << std::numeric_limits<unsigned int>::max() << std::numeric_limits<long long>::min() << 0.1f << -0.1
           << id << 'z';
    // The id starts after 1 + 2 + 4 + 4 + 8 + 4 + 8 = 31 bytes. Its 16 bytes are stored in their
    // own order and are not reversed like a number.
    EXPECT_EQ(packet.getData().substr(1 + 2 + 4 + 4 + 8 + 4 + 8, 16), std::string(reinterpret_cast<const char*>(id.data), 16));

    signed char sc = 0;
    short s = 0;
    int i = 0;
    unsigned int u = 0;
    long long ll = 0;
    float f = 0;
    double d = 0;
    boost::uuids::uuid readId = {};
    char c = 0;
    packet >> sc >> s >> i >> u >> ll >> f >> d >> readId >> c;
    EXPECT_EQ(sc, -5);
    EXPECT_EQ(s, -300);
    EXPECT_EQ(i, std::numeric_limits<int>::min());
    EXPECT_EQ(u, std::numeric_limits<unsigned int>::max());
    EXPECT_EQ(ll, std::numeric_limits<long long>::min());
    // Exact comparison is right here, since the bits are carried over without any conversion.
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(d, -0.1);
    EXPECT_EQ(readId, id);
    EXPECT_EQ(c, 'z');
    EXPECT_FALSE(packet);
}

TEST(PacketEncoding, AnyNonzeroByteReadsAsTrue) {
    Packet packet(bytes({0x00, 0x02, 0xFF}));
    // Each variable starts with the opposite of what is expected, so a read that stored nothing
    // would be noticed.
    bool a = true, b = false, c = false;
    packet >> a >> b >> c;
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_TRUE(c);
}

TEST(PacketEncoding, StringWithNulReadsUpToIt) {
    Packet packet;
    // The explicit length keeps the inner zero. The writer stores all three characters and a
    // closing zero, but the reader stops at the first zero, so one written string comes back as
    // two and would shift the reads after it.
    packet << std::string("a\0b", 3);
    EXPECT_EQ(hex(packet.getData()), hex(bytes({0x61, 0x00, 0x62, 0x00})));
    std::string first;
    std::string second;
    packet >> first >> second;
    EXPECT_EQ(first, "a");
    EXPECT_EQ(second, "b");
}

TEST(PacketEncoding, EmptyStringReadsBackEmpty) {
    Packet packet;
    packet << "";
    // The old text has to go: an empty string is a value of its own, takes one byte and is not the
    // same as a failed read.
    std::string text = "old";
    packet >> text;
    EXPECT_EQ(text, "");
    EXPECT_EQ(packet.getData().size(), 1u);
}

// Sized encoders: the low bytes only, read back zero-extended.

TEST(PacketSized, EncodersWriteTheLowBytes) {
    struct Case {
        const char* name;
        void (*write)(Packet&);
        std::string expected;
    };
    // The size is capped at the width of the type: an int with size 8 writes 4 bytes, an unsigned
    // long long with size 9 writes 8. A smaller size drops the high bytes, so 0x1234 with size 1
    // leaves 34, and size 0 writes nothing.
    const Case cases[] = {
        {"int -1 size 2", [](Packet& p) { p.encode(-1, 2); }, bytes({0xFF, 0xFF})},
        {"int size 8", [](Packet& p) { p.encode(0x01020304, 8); }, bytes({0x04, 0x03, 0x02, 0x01})},
        {"unsigned int size 1", [](Packet& p) { p.encode(0x1234u, 1); }, bytes({0x34})},
        {"unsigned int size 0", [](Packet& p) { p.encode(7u, 0); }, ""},
        {"short size 4", [](Packet& p) { p.encode(static_cast<short>(-2), 4); }, bytes({0xFE, 0xFF})},
        {"unsigned short size 1", [](Packet& p) { p.encode(static_cast<unsigned short>(0x1234), 1); }, bytes({0x34})},
        {"long long size 3", [](Packet& p) { p.encode(-1LL, 3); }, bytes({0xFF, 0xFF, 0xFF})},
        {"unsigned long long size 9", [](Packet& p) { p.encode(1ULL, 9); }, bytes({1, 0, 0, 0, 0, 0, 0, 0})},
        {"bool size 0", [](Packet& p) { p.encode(true, 0); }, ""},
        {"bool size 4", [](Packet& p) { p.encode(true, 4); }, bytes({0x01})},
        {"unsigned char size 2", [](Packet& p) { p.encode(static_cast<unsigned char>(9), 2); }, bytes({0x09})},
        {"signed char size 1", [](Packet& p) { p.encode(static_cast<signed char>(-1), 1); }, bytes({0xFF})},
    };
    for (const Case& c : cases) {
        Packet packet;
        c.write(packet);
        EXPECT_EQ(hex(packet.getData()), hex(c.expected)) << c.name;
    }
}

TEST(PacketSized, DecodersZeroExtend) {
    {
        Packet packet(bytes({0xFF, 0xFF}));
        int value = -7;
        packet.decode(value, 2);
        // The two bytes FF FF are what -1 encodes to with size 2. The missing high bytes are
        // filled with zeros and not with the sign, so the value comes back as 65535; a negative
        // number survives only at full width.
        EXPECT_EQ(value, 65535);
        EXPECT_FALSE(packet);
    }
    {
        Packet packet(bytes({0xFF}));
        short value = 0;
        packet.decode(value, 1);
        EXPECT_EQ(value, 255);
    }
    {
        Packet packet(bytes({0xFF, 0xFF, 0xFF}));
        long long value = 0;
        packet.decode(value, 3);
        EXPECT_EQ(value, 0xFFFFFF);
    }
    {
        // An int with size 8 reads only its 4 bytes, leaving the next value in place.
        Packet packet(bytes({0x01, 0x00, 0x00, 0x00, 0x02}));
        int value = 0;
        packet.decode(value, 8);
        EXPECT_EQ(value, 1);
        unsigned char next = 0;
        packet >> next;
        EXPECT_EQ(next, 2);
    }
    {
        Packet packet(bytes({0x05}));
        unsigned char value = 42;
        packet.decode(value, 0);
        // With size 0 no byte is consumed, so the packet stays true. A one-byte type keeps its old
        // value.
        EXPECT_EQ(value, 42);
        EXPECT_TRUE(packet);
        packet.decode(value, 1);
        EXPECT_EQ(value, 5);
    }
    {
        Packet packet(bytes({0x00}));
        unsigned int value = 9;
        packet.decode(value, 0);
        // A wider integer is cleared even when no byte is asked for, unlike the one-byte type
        // above.
        EXPECT_EQ(value, 0u);
        EXPECT_TRUE(packet);
    }
}

namespace {

// A sized decode of every width that cannot be read: into a packet too short
// for it, and into one that has failed already. Returns what the destination
// holds afterwards, for each of the two.
template <typename T>
std::pair<T, T> failedDecodes(T before, unsigned int size) {
    // Both results start from the same known value, so the caller can tell a cleared destination
    // from an untouched one.
    std::pair<T, T> after{before, before};
    // With a single byte, each size from 2 upwards is too long.
    Packet shortPacket(bytes({0x01}));
    shortPacket.decode(after.first, size);
    EXPECT_FALSE(shortPacket);
    Packet failed;
    unsigned int first = 0;
    // Reading from an empty packet is the quickest way to put it into the failed state.
    failed >> first;
    EXPECT_FALSE(failed);
    failed.decode(after.second, size);
    return after;
}

// Checks that a failed sized decode clears the whole destination, whether the bytes run out now or
// the packet had failed earlier.
template <typename T>
void expectZeroed(const char* name) {
    // Yields A5 in the lowest byte and FF in the ones above, so no byte starts at zero and a
    // partly cleared value would be caught.
    const T before = static_cast<T>(~static_cast<T>(0) ^ static_cast<T>(0x5A));
    // Sizes beyond the type are skipped: an int is tried with 2 and 4, a short with 2 twice.
    for (unsigned int size : {2u, static_cast<unsigned int>(sizeof(T)), 8u}) {
        if (size > sizeof(T)) {
            continue;
        }
        const auto [shortRead, afterFailure] = failedDecodes(before, size);
        EXPECT_EQ(shortRead, T(0)) << name << " size " << size << ", too few bytes";
        EXPECT_EQ(afterFailure, T(0)) << name << " size " << size << ", packet failed before";
    }
}

// The counterpart for one-byte types, which keep their value when a sized decode fails.
template <typename T>
void expectKept(const char* name, T before) {
    // An empty packet has no byte to read, and a failed one reads none.
    Packet empty;
    T value = before;
    empty.decode(value, 1);
    EXPECT_FALSE(empty);
    EXPECT_EQ(value, before) << name << ", empty packet";
    Packet failed;
    unsigned int first = 0;
    failed >> first;
    value = before;
    failed.decode(value, 4);
    EXPECT_EQ(value, before) << name << ", packet failed before";
}

} // namespace

TEST(PacketSized, FailedDecodeLeavesIntegersZero) {
    Packet packet(bytes({0x01}));
    unsigned int value = 77;
    // Four bytes are asked for and one is there. The value becomes 0 and neither keeps 77 nor
    // takes the one byte available.
    packet.decode(value, 4);
    EXPECT_EQ(value, 0u);
    unsigned short later = 5;
    // The packet has already failed, yet the wide integer is still cleared. The bool after it is
    // left alone.
    packet.decode(later, 2);
    EXPECT_EQ(later, 0);
    bool flag = true;
    packet.decode(flag, 1);
    EXPECT_TRUE(flag);
}

TEST(PacketSized, FailedDecodeZeroesWideIntegersAndKeepsBytes) {
    // Only the muting is wanted here, as the many failing reads below would otherwise print their
    // warnings.
    WarningWatch quiet;
    expectZeroed<short>("short");
    expectZeroed<unsigned short>("unsigned short");
    expectZeroed<int>("int");
    expectZeroed<unsigned int>("unsigned int");
    expectZeroed<long long>("long long");
    expectZeroed<unsigned long long>("unsigned long long");
    expectKept<bool>("bool", true);
    expectKept<char>("char", 'q');
    expectKept<signed char>("signed char", static_cast<signed char>(-3));
    expectKept<unsigned char>("unsigned char", static_cast<unsigned char>(200));
}

// Failure: logged once, sticky, no byte outside the data.

TEST(PacketFailure, ShortReadWarnsOnceAndSticks) {
    Packet packet(bytes({0x01, 0x02, 0x03}));
    int value = 11;
    {
        WarningWatch watch;
        // Four bytes are needed and three are there. Unlike the sized decode, the operator leaves
        // the destination as it was, so 11 stays.
        packet >> value;
        EXPECT_TRUE(watch.warned()) << WarningWatch::last();
        EXPECT_NE(WarningWatch::last().find("decodeData"), std::string::npos) << WarningWatch::last();
    }
    EXPECT_EQ(value, 11);
    EXPECT_FALSE(packet);
    {
        WarningWatch watch;
        unsigned char byte = 9;
        std::string text = "keep";
        // Once failed, a packet neither changes these destinations nor logs again, so one broken
        // message gives one warning however many reads follow.
        packet >> value >> byte >> text;
        packet.decode(value, 1);
        EXPECT_TRUE(watch.silent()) << WarningWatch::last();
        EXPECT_EQ(byte, 9);
        EXPECT_EQ(text, "keep");
    }
    // Going back to the start does not lift the failure, although there would be bytes to read.
    packet.resetDecodePosition();
    unsigned char byte = 9;
    packet >> byte;
    EXPECT_EQ(byte, 9);
    EXPECT_FALSE(packet);

    Packet copy = Packet(bytes({0x04}));
    copy >> byte;
    EXPECT_EQ(byte, 4);
    // Assignment replaces the whole state, the failure included, so the same variable is readable
    // again.
    packet = Packet(bytes({0x06}));
    packet >> byte;
    EXPECT_EQ(byte, 6);
}

TEST(PacketFailure, StringReadAtEndFailsSilentlyButUnterminatedWarns) {
    Packet packet;
    packet << "x";
    std::string text;
    packet >> text;
    EXPECT_FALSE(packet);
    {
        WarningWatch watch;
        // The packet is at its end but has not failed yet. A string read here fails without a
        // warning and leaves the text alone.
        packet >> text;
        EXPECT_TRUE(watch.silent());
    }
    EXPECT_EQ(text, "x");
    unsigned char byte = 0;
    // The silent read counts as a real failure: even with new data and the position back at the
    // start, the byte is not read.
    packet.clear();
    packet << static_cast<unsigned char>(1);
    packet.resetDecodePosition();
    packet >> byte;
    EXPECT_EQ(byte, 0) << "the failure outlives clear and reset";

    // Built straight from the characters, so there is no closing zero. Bytes are present but the
    // string does not end, and that case does warn.
    Packet unterminated(std::string("abc"));
    {
        WarningWatch watch;
        unterminated >> text;
        EXPECT_TRUE(watch.warned()) << WarningWatch::last();
    }
    EXPECT_EQ(text, "x");
    EXPECT_FALSE(unterminated);
}

TEST(PacketFailure, PositionBeyondTheEndIsTheEnd) {
    Packet packet(bytes({1, 2, 3, 4}));
    // A position of 1000 in four bytes is treated like the end: the packet is false at once, and
    // the read leaves its destination alone.
    packet.setDecodePosition(1000);
    EXPECT_FALSE(packet);
    int value = 3;
    packet >> value;
    EXPECT_EQ(value, 3);

    Packet strings(std::string("ab"));
    strings.setDecodePosition(5);
    std::string text = "t";
    strings >> text;
    EXPECT_EQ(text, "t");
}

TEST(PacketFailure, LoopWhileTrueConsumesEachByte) {
    Packet packet(bytes({1, 2, 3, 4, 5}));
    int reads = 0;
    unsigned char byte = 0;
    // The condition is tested before each read, so the loop ends exactly at the last byte and
    // causes no failed read: five bytes give five passes.
    while (packet) {
        packet >> byte;
        ++reads;
    }
    EXPECT_EQ(reads, 5);
    EXPECT_EQ(byte, 5);
}

TEST(PacketState, ClearKeepsThePosition) {
    Packet packet(bytes({1, 2}));
    unsigned char byte = 0;
    packet >> byte;
    // Only the data goes; the position stays at 1. After two new bytes the next read therefore
    // yields the second, 8. Reusing a packet for reading needs resetDecodePosition as well.
    packet.clear();
    packet << static_cast<unsigned char>(7) << static_cast<unsigned char>(8);
    packet >> byte;
    EXPECT_EQ(byte, 8);
    packet.resetDecodePosition();
    packet >> byte;
    EXPECT_EQ(byte, 7);
}

TEST(PacketState, ConstructsFromIteratorsAndFiles) {
    const std::vector<char> buffer = {'a', '\0', 'b', 'c'};
    // Starts at the zero byte to show that the range is copied by its length and not as a C
    // string.
    Packet fromRange(buffer.begin() + 1, buffer.end());
    EXPECT_EQ(fromRange.getData(), std::string("\0bc", 3));

    // Must be a writable array, because mkstemp puts the actual name in place of the X characters.
    char path[] = "/tmp/PacketTestXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_NE(fd, -1);
    // The descriptor is only needed to create the file; the streams below open it by name.
    close(fd);
    const std::string content("x\0y\xFFz", 5);
    {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }
    std::ifstream in(path, std::ios::binary);
    // Moves the stream forward by one character. The packet still has to hold the full content, so
    // the constructor has to go back to the beginning of the file.
    in.get();
    Packet fromFile(in);
    EXPECT_EQ(fromFile.getData(), content);
    std::remove(path);
}

// Nested packets.

TEST(PacketNested, StreamAppendsBytesAloneAndEncodePrefixesTheLength) {
    const Packet inner(bytes({0xAA, 0xBB, 0xCC}));
    Packet plain;
    // The bytes are appended without a length, so a reader could not tell where the inner packet
    // ends.
    plain << inner;
    EXPECT_EQ(hex(plain.getData()), hex(bytes({0xAA, 0xBB, 0xCC})));

    Packet framed;
    framed.encode(inner);
    EXPECT_EQ(hex(framed.getData()), hex(bytes({0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC})));

    framed << static_cast<unsigned char>(0x11);
    Packet read(bytes({0x99}));
    // The target's old byte 99 is replaced, not extended. The outer position then stands right
    // behind the inner bytes, where the next read finds 11.
    framed.decode(read);
    EXPECT_EQ(read.getData(), inner.getData());
    unsigned char after = 0;
    framed >> after;
    EXPECT_EQ(after, 0x11);

    Packet self(bytes({1, 2}));
    // The source grows while it is being appended, so the copy has to be limited to the two bytes
    // present at the start.
    self << self;
    EXPECT_EQ(hex(self.getData()), hex(bytes({1, 2, 1, 2})));
}

TEST(PacketNested, DeclaredLengthBeyondTheEndYieldsWhatRemains) {
    // The length claims 10 bytes and only 3 follow.
    Packet outer(bytes({0x0A, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03}));
    Packet nested;
    {
        WarningWatch watch;
        outer.decode(nested);
        EXPECT_TRUE(watch.silent());
    }
    EXPECT_EQ(hex(nested.getData()), hex(bytes({1, 2, 3})));
    EXPECT_TRUE(nested);
    // The outer packet is false because it is used up, not because it failed. The warning of the
    // next read proves that: a packet that had already failed would stay silent.
    EXPECT_FALSE(outer);
    {
        WarningWatch watch;
        unsigned char byte = 4;
        outer >> byte;
        EXPECT_TRUE(watch.warned());
        EXPECT_EQ(byte, 4);
    }
}

TEST(PacketNested, HugeLengthDoesNotWrapThePosition) {
    // Adding this length to position 4 in 32 bits would wrap round to 3, inside the data. The
    // length has to be limited to the two remaining bytes instead.
    Packet outer(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x02}));
    Packet nested;
    outer.decode(nested);
    EXPECT_EQ(hex(nested.getData()), hex(bytes({1, 2})));
    EXPECT_FALSE(outer);
    unsigned char byte = 0;
    outer >> byte;
    EXPECT_EQ(byte, 0);
}

TEST(PacketNested, MissingLengthGivesAnEmptyPacket) {
    Packet outer(bytes({0x01, 0x00}));
    Packet nested(bytes({5}));
    // The length needs four bytes and two are there. The target loses its old content and ends up
    // empty.
    outer.decode(nested);
    EXPECT_TRUE(nested.getData().empty());
}

// Containers.

TEST(PacketContainers, GoldenBytes) {
    {
        Packet packet;
        // Each bool takes a whole byte after the two-byte count; the flags are not packed into
        // bits.
        packet << std::vector<bool>{true, false, true};
        EXPECT_EQ(hex(packet.getData()), hex(bytes({0x03, 0x00, 0x01, 0x00, 0x01})));
    }
    {
        Packet packet;
        // A set is written in its sorted order, so 2 comes before 7 although it was inserted
        // second.
        packet << std::set<unsigned int>{7, 2};
        EXPECT_EQ(hex(packet.getData()), hex(bytes({0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00})));
    }
    {
        Packet packet;
        // Each pair is simply its first and then its second member, with no header of its own.
        packet << std::set<std::pair<unsigned int, std::string>>{{1, "b"}, {0, "a"}};
        EXPECT_EQ(hex(packet.getData()), hex(bytes({0x02, 0x00, 0, 0, 0, 0, 'a', 0, 1, 0, 0, 0, 'b', 0})));
    }
    {
        Packet packet;
        boost::unordered_map<std::string, double> map;
        // One entry only, since an unordered map promises no order and the bytes of several could
        // not be fixed.
        map["k"] = 1.0;
        packet << map;
        EXPECT_EQ(hex(packet.getData()), hex(bytes({0x01, 0x00, 'k', 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})));
    }
    {
        Packet packet;
        // The empty string still takes its closing zero, so the count of two matches two
        // terminators.
        packet.encode(std::vector<std::string>{"a", ""});
        EXPECT_EQ(hex(packet.getData()), hex(bytes({0x02, 0x00, 'a', 0, 0})));
    }
    {
        Packet packet;
        packet << std::vector<double>();
        EXPECT_EQ(hex(packet.getData()), hex(bytes({0x00, 0x00})));
    }
}

TEST(PacketContainers, ElementLimit) {
    {
        Packet packet;
        // 65535 is the largest count that fits into two bytes, and it is still accepted.
        packet << std::vector<unsigned char>(65535, 1);
        ASSERT_EQ(packet.getData().size(), 2u + 65535u);
        EXPECT_EQ(hex(packet.getData().substr(0, 3)), hex(bytes({0xFF, 0xFF, 0x01})));
        std::vector<unsigned char> back;
        packet >> back;
        EXPECT_EQ(back.size(), 65535u);
    }
    // Runs the action and returns the text of its exception, or a fixed phrase that none of the
    // checks accept when nothing is thrown.
    const auto message = [](auto action) {
        try {
            action();
        } catch (const orvek::core::Exception& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    Packet packet;
    packet << static_cast<unsigned char>(1);
    // 65536 elements would store a count of 0 in two bytes and make the reader misread all that
    // follows.
    std::string text = message([&] { packet << std::vector<bool>(65536); });
    // Only the end of the text is compared, because what() puts more in front of it.
    EXPECT_TRUE(text.ends_with(": Error: Vector contains too many elements.")) << text;
    text = message([&] { packet.encode(std::vector<unsigned int>(65536)); });
    EXPECT_TRUE(text.ends_with(": Error: Vector contains too many elements.")) << text;
    std::set<unsigned int> set;
    for (unsigned int i = 0; i < 65536; ++i) {
        set.insert(i);
    }
    text = message([&] { packet << set; });
    EXPECT_TRUE(text.ends_with(": Error: Set contains too many elements.")) << text;
    boost::unordered_map<std::string, double> map;
    for (unsigned int i = 0; i < 65536; ++i) {
        map[std::to_string(i)] = i;
    }
    text = message([&] { packet << map; });
    EXPECT_TRUE(text.ends_with(": Error: Map contains too many elements.")) << text;
    // The limit is checked before the first byte is written, so a refused container leaves just
    // the one byte from before and the packet can still be used.
    EXPECT_EQ(packet.getData().size(), 1u) << "nothing appended";
}

TEST(PacketContainers, RoundTrips) {
    const std::vector<unsigned int> numbers = {1, 2, 0xFFFFFFFF};
    const std::vector<double> doubles = {0.5, -3};
    const std::vector<bool> flags = {false, true, true};
    const std::vector<std::string> strings = {"one", "", "three"};
    const std::set<std::string> names = {"b", "a"};
    const std::set<std::pair<unsigned int, std::string>> pairs = {{3, "x"}, {1, "y"}};
    boost::unordered_map<std::string, double> map;
    map["a"] = 1.5;
    map["b"] = -2;
    const std::vector<std::vector<unsigned int>> nested = {{1}, {}, {2, 3}};

    Packet packet;
    // The empty inner vector and the empty string are there on purpose: each still has to take its
    // place in the stream, or the values after it would shift.
    packet << numbers << doubles << flags << strings << names << pairs << map << nested;
    packet.encode(strings);
    packet.encode(flags);

    // This vector and the set of names below start filled, to show that reading replaces the old
    // content and does not add to it.
    std::vector<unsigned int> numbers2 = {9};
    std::vector<double> doubles2;
    std::vector<bool> flags2;
    std::vector<std::string> strings2;
    std::set<std::string> names2 = {"old"};
    std::set<std::pair<unsigned int, std::string>> pairs2;
    boost::unordered_map<std::string, double> map2;
    std::vector<std::vector<unsigned int>> nested2;
    std::vector<std::string> strings3;
    std::vector<bool> flags3;
    // The order must match the writes exactly, as the stream carries no type marks.
    packet >> numbers2 >> doubles2 >> flags2 >> strings2 >> names2 >> pairs2 >> map2 >> nested2;
    packet.decode(strings3);
    packet.decode(flags3);
    EXPECT_EQ(numbers2, numbers);
    EXPECT_EQ(doubles2, doubles);
    EXPECT_EQ(flags2, flags);
    EXPECT_EQ(strings2, strings);
    EXPECT_EQ(names2, names);
    EXPECT_EQ(pairs2, pairs);
    EXPECT_EQ(map2, map);
    EXPECT_EQ(nested2, nested);
    EXPECT_EQ(strings3, strings);
    EXPECT_EQ(flags3, flags);
    EXPECT_FALSE(packet);
}

TEST(PacketContainers, ReadersKeepFirstValuesAndFillShortStreams) {
    {
        // A map whose stream repeats a key keeps the value read first.
        Packet packet;
        // The stream is put together by hand, with a count of 2 followed by the entries, because a
        // real map could not hold the same key twice.
        packet << static_cast<unsigned short>(2) << "k" << 1.0 << "k" << 2.0;
        boost::unordered_map<std::string, double> map;
        packet >> map;
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map["k"], 1.0);
    }
    {
        // A set stores a value read twice once.
        Packet packet;
        packet << static_cast<unsigned short>(2) << 5u << 5u;
        std::set<unsigned int> set;
        packet >> set;
        EXPECT_EQ(set, (std::set<unsigned int>{5}));
    }
    {
        // A vector whose stream ends early is filled with zeros up to its count.
        Packet packet;
        packet << static_cast<unsigned short>(3) << 8u;
        std::vector<unsigned int> values;
        // Three elements are announced and one is present. The vector still gets its full count,
        // as 8, 0, 0, so its size alone does not show that the data ran out.
        packet >> values;
        EXPECT_EQ(values, (std::vector<unsigned int>{8, 0, 0}));
        EXPECT_FALSE(packet);
    }
    {
        // A missing count leaves the container empty.
        Packet packet(bytes({0x01}));
        // One byte is too short for the two-byte count; the old element has to go nevertheless.
        std::vector<bool> flags = {true};
        packet.decode(flags);
        EXPECT_TRUE(flags.empty());
    }
}

// Writes the pass number in each pass and the value only in pass 1, so reading can check that it
// meets the passes in the order they were written.
class Record : public orvek::core::Serializable {
public:
    void serialize(Packet& packet, unsigned int pass) override {
        packet << pass;
        if (pass == 1) {
            packet << value;
        }
    }
    void deserialize(Packet& packet, unsigned int pass) override {
        unsigned int written = 0;
        packet >> written;
        // Fails when the passes are read in another order, or when an earlier pass consumed too
        // many or too few bytes.
        EXPECT_EQ(written, pass);
        if (pass == 1) {
            packet >> value;
        }
    }
    int value = 0;
};

TEST(Serializable, DefaultsDoNothingAndPassesSelectFields) {
    orvek::core::Serializable plain;
    Packet packet;
    // The base class accepts both calls and writes nothing, so a subclass has to override only
    // what it needs.
    plain.serialize(packet, 1);
    plain.deserialize(packet, 1);
    EXPECT_TRUE(packet.getData().empty());

    Record record;
    record.value = 42;
    // Calling through the base shows that the overrides are found by virtual dispatch.
    orvek::core::Serializable& base = record;
    base.serialize(packet, 1);
    base.serialize(packet, 2);
    // Pass 1 writes its number and the value, 8 bytes, and pass 2 only its number, 4 bytes.
    EXPECT_EQ(packet.getData().size(), 12u);
    Record copy;
    copy.deserialize(packet, 1);
    copy.deserialize(packet, 2);
    EXPECT_EQ(copy.value, 42);
}

} // namespace
