#include "game/Core/Version.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Core/Packet.h"

namespace {

using orvek::core::Packet;
using tarsune::core::Version;

TEST(VersionTest, OwnRecord) {
    EXPECT_EQ(Version::VERSION.toString(), "1.0.2");
    EXPECT_EQ(Version::VERSION.getRevision(), "4243");
    EXPECT_EQ(Version::VERSION.getDeploymentBranch(), "Release 2");
    EXPECT_EQ(Version::VERSION.getBuild(), "Linux-x86_64 Nov 17 2013 01:03:58");
    // toString hands out the field itself.
    EXPECT_EQ(&Version::VERSION.toString(), &Version::VERSION.toString());
}

TEST(VersionTest, OwnRecordWireForm) {
    Packet packet;
    Version::VERSION.serialize(packet);
    const std::string expected = std::string("1.0.2\0" "4243\0" "Release 2\0" "Linux-x86_64 Nov 17 2013 01:03:58\0", 55);
    EXPECT_EQ(packet.getData().size(), 55u);
    EXPECT_EQ(packet.getData(), expected);
}

TEST(VersionTest, RoundTripKeepsFieldOrder) {
    const Version original("9.8.7", "12", "Beta 3", "Linux-x86_64 Jan  2 2020 03:04:05");
    Packet packet;
    original.serialize(packet);
    Version read("", "", "", "");
    read.deserialize(packet);
    EXPECT_EQ(read.toString(), "9.8.7");
    EXPECT_EQ(read.getRevision(), "12");
    EXPECT_EQ(read.getDeploymentBranch(), "Beta 3");
    EXPECT_EQ(read.getBuild(), "Linux-x86_64 Jan  2 2020 03:04:05");
    EXPECT_FALSE(packet);
}

TEST(VersionTest, BlankRecordIsFourNulBytesAndIncompatible) {
    const Version blank("", "", "", "");
    Packet packet;
    blank.serialize(packet);
    EXPECT_EQ(packet.getData(), std::string(4, '\0'));
    EXPECT_FALSE(Version::isCompatible(blank));
}

TEST(VersionTest, ShortPacketLeavesUnreadFieldsAlone) {
    Packet packet(std::string("1.0.0\0" "77\0" "Rel", 12));
    Version read("a", "b", "c", "d");
    read.deserialize(packet);
    EXPECT_EQ(read.toString(), "1.0.0");
    EXPECT_EQ(read.getRevision(), "77");
    EXPECT_EQ(read.getDeploymentBranch(), "c");
    EXPECT_EQ(read.getBuild(), "d");
    EXPECT_FALSE(packet);
}

TEST(VersionTest, CompatibilityByExactVersionNumberOnly) {
    const struct {
        const char* version;
        bool compatible;
    } cases[] = {
        {"1.0.2", true},   {"1.0.0", true},  {"1.0.1", true},  {"1.0.3", false},
        {"1.0", false},    {"1.0.20", false}, {"1.0.2 ", false}, {" 1.0.2", false},
        {"01.0.2", false}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Version::isCompatible(Version(c.version, "x", "y", "z")), c.compatible) << '"' << c.version << '"';
    }
    // Only the version number counts.
    EXPECT_TRUE(Version::isCompatible(Version("1.0.1", "", "", "")));
    EXPECT_EQ(Version::COMPATIBLE_VERSIONS.size(), 2u);
}

} // namespace
