/*
 * Checks which strings count as an identity and how a map from number to identity travels through
 * a packet. Bodies are built by hand with the packet's stream operator, read back through
 * deserialize, and finally compared byte for byte with what serialize writes.
 */
#include "game/Core/GameIdentity.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Core/Packet.h"

namespace {

using orvek::core::Packet;
using tarsune::core::GameIdentity;

const std::string ONE = "0123456789abcdef0123456789abcdef";
const std::string TWO(32, 'f');

TEST(GameIdentityTest, OnlyThirtyTwoLowercaseHexadecimalDigitsAreAnIdentity) {
    EXPECT_TRUE(GameIdentity::isValid(ONE));
    EXPECT_TRUE(GameIdentity::isValid(TWO));
    // Each string breaks one rule: empty, one short, one long, uppercase, or 31 good digits
    // followed by a wrong last character, including a null byte that still counts towards the
    // length.
    for (const std::string& bad : {std::string(), std::string(31, 'a'), std::string(33, 'a'), std::string(32, 'A'),
                                   std::string(31, 'a') + "g", std::string(31, 'a') + " ",
                                   std::string(31, 'a') + '\0'}) {
        EXPECT_FALSE(GameIdentity::isValid(bad)) << bad;
    }
}

TEST(GameIdentityTest, PairsAreReadUntilTheBodyEndsAndAFaultyPairEndsTheReading) {
    struct Case {
        std::string bytes;
        bool whole;
        std::map<unsigned short, std::string> read;
    };
    Packet two;
    two << static_cast<unsigned short>(3) << ONE << static_cast<unsigned short>(65535) << TWO;
    Packet badSecond;
    badSecond << static_cast<unsigned short>(3) << ONE << static_cast<unsigned short>(4) << std::string("abc");
    Packet cut = two;
    cut.getData().pop_back();
    Packet idOnly;
    // A single byte where an unsigned short needs two, so the second pair breaks off inside its
    // number.
    idOnly << static_cast<unsigned short>(3) << ONE << static_cast<unsigned char>(4);
    const std::vector<Case> cases = {
        {"", true, {}},
        {two.getData(), true, {{3, ONE}, {65535, TWO}}},
        {badSecond.getData(), false, {{3, ONE}}},
        {cut.getData(), false, {{3, ONE}}},
        {idOnly.getData(), false, {{3, ONE}}},
    };
    for (const Case& c : cases) {
        Packet packet(c.bytes);
        // The entry 99 must vanish in every case, even for an empty body, so reading replaces the
        // map's old content.
        std::map<unsigned short, std::string> read = {{99, TWO}};
        EXPECT_EQ(GameIdentity::deserialize(packet, read), c.whole) << c.bytes.size();
        EXPECT_EQ(read, c.read) << c.bytes.size();
    }
    Packet written;
    GameIdentity::serialize(written, {{3, ONE}, {65535, TWO}});
    EXPECT_EQ(written.getData(), two.getData());
}

} // namespace
