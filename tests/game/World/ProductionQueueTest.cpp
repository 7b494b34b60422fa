/*
 * Checks how a production queue travels through a Packet and who owns the designs its items point
 * to. Written out, a queue is a two-byte count, low byte first, then each item's name ended by a
 * zero byte; reading looks the names up again in the test world. The fixture therefore writes the
 * definition files and calls load() before a test builds an item. Its two helpers turn a queue
 * into a comma-joined list of names or into its bytes, and comparisons around a read go through
 * them.
 */
#include "game/World/ProductionQueue.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/Producable.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitType.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using tarsune::world::ProductionItem;
using tarsune::world::ProductionQueue;

// The text before the dash is the display name Scout and the first part after it the unit type
// Trooper0; a design has four parts joined by plus signs.
const std::string DESIGN = "Scout-Trooper0+None+None+None";

class ProductionQueueTest : public tarsune::testing::WorldFolderTest {
protected:
    void SetUp() override {
        WorldFolderTest::SetUp();
        writeDefaultParts();
        writeGame("InfiniteProducables/CreditsInf.xml", "<infiniteProducable/>");
        writeGame("Buildings/Farm.xml", "<building cost=\"60\" upkeep=\"1\"/>");
        load();
    }

    static std::string names(const ProductionQueue& queue) {
        std::string text;
        for (const ProductionItem& item : queue) {
            text += (text.empty() ? "" : ",") + item.getProducable().getName();
        }
        return text;
    }

    static std::string bytesOf(const ProductionQueue& queue) {
        orvek::core::Packet packet;
        packet << queue;
        return packet.getData();
    }
};

TEST_F(ProductionQueueTest, EmptyQueueIsTwoZeroBytes) {
    ProductionQueue queue(*world);
    EXPECT_EQ(bytesOf(queue), std::string(2, '\0'));
    orvek::core::Packet packet(std::string(2, '\0'));
    ProductionQueue read(*world);
    read.push_back(ProductionItem(*world, "Farm"));
    packet >> read;
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(packet.getRemaining(), 0u);
}

TEST_F(ProductionQueueTest, RoundTripCopiesUnitDesigns) {
    ProductionQueue queue(*world);
    queue.push_back(ProductionItem(*world, DESIGN));
    queue.push_back(ProductionItem(*world, "Farm"));
    queue.push_back(ProductionItem(*world, "CreditsInf"));
    queue.push_back(ProductionItem(*world, DESIGN));
    const std::string bytes = bytesOf(queue);
    // Four items give the count bytes 04 00. The length 2 is passed because a string built from
    // the literal alone would stop at the zero byte.
    EXPECT_EQ(bytes, std::string("\x04\x00", 2) + DESIGN + '\0' + "Farm" + '\0' + "CreditsInf" + '\0' + DESIGN + '\0');

    // Reading replaces what the queue held.
    ProductionQueue read(*world);
    read.push_back(ProductionItem(*world, "CreditsInf"));
    orvek::core::Packet packet(bytes);
    packet >> read;
    EXPECT_EQ(names(read), DESIGN + ",Farm,CreditsInf," + DESIGN);
    EXPECT_EQ(bytesOf(read), bytes);

    // Shared definitions are the world's own; every design entry owns a copy.
    EXPECT_EQ(&read.at(1).getProducable(), world->getBuildingTypeManager().contains("Farm"));
    EXPECT_EQ(read.at(1).getUnitDesign(), nullptr);
    const tarsune::world::UnitDesign* first = read.at(0).getUnitDesign();
    const tarsune::world::UnitDesign* last = read.at(3).getUnitDesign();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_NE(first, last);
    EXPECT_NE(first, queue.at(0).getUnitDesign());
    EXPECT_EQ(first->getUnitType()->getName(), "Trooper0");
    EXPECT_EQ(first->getDisplayName(), "Scout");

    // Removing one design entry leaves the other intact (ASan sees a dangling
    // or double-freed copy).
    ASSERT_TRUE(read.erase(0));
    // Erasing index 0 moves the last entry from 3 to 2 while its design keeps its address, so
    // entries shift without making new copies.
    EXPECT_EQ(read.at(2).getUnitDesign(), last);
    EXPECT_EQ(read.at(2).getUnitDesign()->getName(), DESIGN);
    // Three entries are left, so index 3 is just past the end: erase returns false and removes
    // nothing.
    EXPECT_FALSE(read.erase(3));
    EXPECT_EQ(read.size(), 3u);

    // Copies of the queue copy the designs too.
    ProductionQueue copy(read);
    EXPECT_NE(copy.at(2).getUnitDesign(), last);
    // Clearing the source first means the copy's design is read after the one it came from has
    // been let go.
    read.clear();
    EXPECT_EQ(copy.at(2).getUnitDesign()->getName(), DESIGN);
}

TEST_F(ProductionQueueTest, RefusedBodiesLeaveTheQueueAsItWas) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first body holds half of the two-byte count. The later ones fail on a missing entry, a
    // missing zero byte or a name the world cannot resolve. A design needs four non-empty parts,
    // so Trooper0+None+None is refused. In the body that starts with a good entry, CreditsInf is
    // valid, yet must not reach the queue when the second name fails.
    const Case cases[] = {
        {"count only", std::string("\x01", 1)},
        {"fewer entries than counted", std::string("\x02\x00", 2) + "Farm" + '\0'},
        {"name without its end", std::string("\x01\x00", 2) + "Farm"},
        {"unknown name", std::string("\x01\x00", 2) + "Castle" + '\0'},
        {"design of three parts", std::string("\x01\x00", 2) + "X-Trooper0+None+None" + '\0'},
        {"design with an unknown part", std::string("\x01\x00", 2) + "X-Trooper0+Laser+None+None" + '\0'},
        {"design with an empty part", std::string("\x01\x00", 2) + "X-Trooper0++None+None" + '\0'},
        {"good entry, then an unknown one",
         std::string("\x02\x00", 2) + "CreditsInf" + '\0' + "Trooper9+None+None+None" + '\0'},
        {"empty name", std::string("\x01\x00\x00", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProductionQueue queue(*world);
        queue.push_back(ProductionItem(*world, "Farm"));
        queue.push_back(ProductionItem(*world, DESIGN));
        orvek::core::Packet packet(c.bytes);
        EXPECT_THROW(packet >> queue, orvek::core::Exception);
        EXPECT_EQ(names(queue), "Farm," + DESIGN);
    }
}

TEST_F(ProductionQueueTest, WriterRefusesMoreThan65535Entries) {
    ProductionQueue queue(*world);
    const ProductionItem item(*world, "CreditsInf");
    for (std::size_t i = 0; i < ProductionQueue::ITEMS_MAX; ++i) {
        queue.push_back(item);
    }
    const std::string bytes = bytesOf(queue);
    // Two count bytes, ten letters per name and one zero byte per name: 2 + 655350 + 65535 =
    // 720887.
    EXPECT_EQ(bytes.size(), 2 + 65535 * std::string("CreditsInf").size() + 65535);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xff\xff", 2));
    ProductionQueue read(*world);
    orvek::core::Packet packet(bytes);
    packet >> read;
    EXPECT_EQ(read.size(), 65535u);

    // One more item makes 65536, which two bytes would wrap to 0; the writer throws instead.
    queue.push_back(item);
    orvek::core::Packet refused;
    try {
        refused << queue;
        ADD_FAILURE() << "no exception";
    } catch (const orvek::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("Production queue contains too many elements."), std::string::npos);
    }
    // The refusal comes before any byte is written, so the packet holds no partial record.
    EXPECT_TRUE(refused.getData().empty());
}

TEST_F(ProductionQueueTest, ItemsCompareByExactName) {
    struct Case {
        const char* item;
        const char* name;
        bool equal;
    };
    const Case cases[] = {
        {"Farm", "Farm", true},
        {"Farm", "farm", false},
        {"Farm", "Farm ", false},
        {"CreditsInf", "CREDITSINF", false},
        {"Scout-Trooper0+None+None+None", "Scout-Trooper0+None+None+None", true},
        {"Scout-Trooper0+None+None+None", "scout-Trooper0+None+None+None", false},
    };
    // Names must match byte for byte: case is not folded and a trailing space is not trimmed.
    for (const Case& c : cases) {
        EXPECT_EQ(ProductionItem(*world, c.item) == c.name, c.equal) << c.item << " / " << c.name;
    }
    EXPECT_THROW(ProductionItem(*world, "Castle"), orvek::core::Exception);
}

} // namespace
