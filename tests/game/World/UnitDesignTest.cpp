/*
 * Checks how a design name such as D-Trooper0+None+None+None#3 is split into its parts, and how a
 * design travels through a packet. The fixture writes the part files and loads the world first,
 * because a design looks up its part types there. One test then runs a table of names, two names
 * that must throw, and records that are read back or refused.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "game/World/ArmorType.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using tarsune::world::UnitDesign;

class UnitDesignTest : public tarsune::testing::WorldFolderTest {
protected:
    void SetUp() override {
        WorldFolderTest::SetUp();
        writeDefaultParts();
        // Even with this file present, the first case below expects Best to come out as None.
        writeGame("Armors/Best.xml", "<armor/>");
        load();
    }
};

TEST_F(UnitDesignTest, NamesAndRecords) {
    struct Case {
        const char* name;
        const char* display;
        const char* text;
    };
    for (const Case& c : {Case{"-Trooper0+None+None+Best", "", "-Trooper0+None+None+None"},
                          Case{"D-Trooper0+None+None+None#3", "D", "D-Trooper0+None+None+None"},
                          Case{"A-B-Trooper0+None+None+None", "A-B", "A-B-Trooper0+None+None+None"},
                          Case{"Trooper0+None+None+None", "", "-Trooper0+None+None+None"}}) {
        // The split is at the last dash: A-B-Trooper0 gives the prefix A-B and the unit Trooper0.
        UnitDesign design(*world, c.name);
        EXPECT_EQ(design.getName(), c.name);
        EXPECT_EQ(design.toString(), c.text) << c.name;
        EXPECT_EQ(design.getArmorType()->getName(), "None") << c.name;
        EXPECT_EQ(design.getUnitType()->getName(), "Trooper0") << c.name;
    }
    EXPECT_THROW(UnitDesign(*world, "D-Trooper0+None+None"), orvek::core::Exception);
    EXPECT_THROW(UnitDesign(*world, ""), orvek::core::Exception);

    // A record drops the suffix; a bad one leaves the design as it was.
    UnitDesign sent(*world, "D-Trooper0+None+None+None#3");
    orvek::core::Packet packet;
    sent.serialize(packet, 1);
    UnitDesign received(*world);
    received.deserialize(packet, 1);
    EXPECT_EQ(received.getName(), "D-Trooper0+None+None+None");
    orvek::core::Packet unknown(std::string("E\0Tank9\0None\0None\0None\0", 24));
    EXPECT_THROW(received.deserialize(unknown, 1), orvek::core::Exception);
    orvek::core::Packet shortRecord(std::string("E\0Trooper0\0None", 15));
    EXPECT_THROW(received.deserialize(shortRecord, 2), orvek::core::Exception);
    // Both failed reads ran on this same object, so nothing read before a throw may stick.
    EXPECT_EQ(received.getName(), "D-Trooper0+None+None+None");
    orvek::core::Packet ignored;
    sent.serialize(ignored, 0);
    EXPECT_TRUE(ignored.getData().empty());
}

} // namespace
