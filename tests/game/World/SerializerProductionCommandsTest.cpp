/*
 * Checks the server's handling of the commands that add, set, remove and buy production and that
 * sell buildings. The first test sends commands written by their own write methods and follows one
 * city's queue and its owner's credits from step to step. The second builds faulty payloads by
 * hand and expects each to leave both cities, the credits and the messages as they were. Both
 * start from the state made in SetUp: a queue holding only "Farm", a standing "Silo" and 100
 * credits.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "game/World/Commands/AddProduction.h"
#include "game/World/Commands/PurchaseProduction.h"
#include "game/World/Commands/RemoveProduction.h"
#include "game/World/Commands/Sell.h"
#include "game/World/Commands/SetProduction.h"
#include "game/World/ProductionItem.h"
#include "game/World/Serializer.h"
#include "tests/game/World/CityTurnTesting.h"
#include "tests/game/World/Commands/CommandTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::City;
using tarsune::world::WorldMessage;

using tarsune::testing::queueOf;
using tarsune::testing::received;

// The server's readers of the production, purchase and sale commands.
class SerializerProductionCommands : public tarsune::testing::CityTurnMapTest {
protected:
    void writeContent() override {
        // Ada is not given this technology, so the vault is a known building that she still cannot
        // add.
        writeGame("Buildings/Vault.xml", "<building cost=\"40\" upkeep=\"1\"><requirements><group><player>"
                                         "<technology name=\"Optics\"/></player></group></requirements></building>");
    }

    void SetUp() override {
        CityTurnMapTest::SetUp();
        city = &found(*ada, 2, 2, 3);
        other = &found(*bot, 5, 3, 3);
        // The computer player's choice at the founding is not the cases'.
        other->getProductionQueue().clear();
        // This queue, the silo and the credits are the values that every refused command is
        // compared with. A change here has to be made in the expectations as well.
        city->addProduction("Farm");
        city->addBuilding(building("Silo"));
        ada->setCredits(100.0);
    }

    // Writes the city's ID in two bytes and leaves the remainder to the callback. A callback that
    // writes nothing gives a command that ends right after the ID.
    static Packet command(unsigned int cityID, const std::function<void(Packet&)>& rest) {
        Packet packet;
        packet << static_cast<unsigned short>(cityID);
        rest(packet);
        return packet;
    }

    const tarsune::world::Serializer& serializer() { return world->getSerializer(); }

    City* city = nullptr;
    City* other = nullptr;
};

TEST_F(SerializerProductionCommands, AcceptedCommandsChangeTheSendersCity) {
    const unsigned int sender = ada->getID();
    // The purchase below costs 200, more than the 100 credits of SetUp.
    ada->setCredits(1000.0);
    const unsigned int id = city->getID();
    // Added at the end, so the queue is now "Farm", "Scan".
    Packet add = tarsune::world::AddProduction(*city, "Scan").write();
    EXPECT_TRUE(received<tarsune::world::AddProduction>(*world, add, sender));
    // Replaces the front item and not the whole queue: "Farm" gives way to "Monument" and "Scan"
    // stays behind it.
    Packet set = tarsune::world::SetProduction(*city, "Monument").write();
    EXPECT_TRUE(received<tarsune::world::SetProduction>(*world, set, sender));
    EXPECT_EQ(queueOf(*city), (std::vector<std::string>{"Monument", "Scan"}));
    // The index counts from 0, so 1 removes "Scan", the second item.
    Packet remove = tarsune::world::RemoveProduction(*city, 1).write();
    EXPECT_TRUE(received<tarsune::world::RemoveProduction>(*world, remove, sender));
    EXPECT_EQ(queueOf(*city), (std::vector<std::string>{"Monument"}));
    // One message for each of the three commands accepted so far.
    EXPECT_EQ(messages.count(WorldMessage::CITY_CHANGED), 3u);

    // An index of -1 buys something that is not taken from the queue. The item is put in front of
    // it, so "Scan" comes before "Monument".
    Packet buy = tarsune::world::PurchaseProduction(*city, "Scan", -1).write();
    EXPECT_TRUE(received<tarsune::world::PurchaseProduction>(*world, buy, sender));
    EXPECT_EQ(queueOf(*city), (std::vector<std::string>{"Scan", "Monument"}));
    EXPECT_TRUE(city->hasPurchasedProductionThisTurn());
    // The price is 25 times 8, or 200, which leaves 800 of the 1000 credits.
    EXPECT_DOUBLE_EQ(ada->getCredits(), 1000.0 - 25.0 * 8.0);

    // Read again after the purchase, so that the check of the sale covers its 100 credits alone:
    // 800 become 900.
    const double credits = ada->getCredits();
    Packet sell = tarsune::world::Sell(*city, "Silo").write();
    EXPECT_TRUE(received<tarsune::world::Sell>(*world, sell, sender));
    EXPECT_DOUBLE_EQ(ada->getCredits(), credits + 100.0);
    EXPECT_EQ(city->getBuildings().count(&building("Silo")), 0u);
    EXPECT_EQ(id, city->getID());
}

TEST_F(SerializerProductionCommands, RefusedCommandsChangeNothing) {
    using Reader = bool (*)(tarsune::world::World&, Packet&, unsigned int);
    const unsigned int mine = city->getID();
    const unsigned int theirs = other->getID();
    // The value is captured by copy, because the callback runs long after the argument has gone.
    const auto text = [](const std::string& value) { return [value](Packet& p) { p << value; }; };
    // The index travels as one signed byte, so -1 and -2 arrive as 0xFF and 0xFE and must be read
    // as signed to be told apart from places in the queue.
    const auto purchase = [](const std::string& value, int index) {
        return [value, index](Packet& p) { p << value << static_cast<signed char>(index); };
    };
    // The reader is a plain function pointer to one instance of received, which lets a single
    // table hold all five commands.
    struct Case {
        const char* what;
        Reader reader;
        unsigned int cityID;
        std::function<void(Packet&)> rest;
    };
    // With "Farm" as the only item, index 0 is the last valid one. Removing at 1 is therefore the
    // nearest index past the end, and buying at 3 is further beyond it.
    const std::vector<Case> cases = {
        {"add to another's city", &received<tarsune::world::AddProduction>, theirs, text("Scan")},
        {"add to no city", &received<tarsune::world::AddProduction>, 77, text("Scan")},
        {"add an unknown name", &received<tarsune::world::AddProduction>, mine, text("Nothing")},
        {"add a standing building", &received<tarsune::world::AddProduction>, mine, text("Silo")},
        {"add a building whose requirements fail", &received<tarsune::world::AddProduction>, mine,
         text("Vault")},
        {"add without a name", &received<tarsune::world::AddProduction>, mine, [](Packet&) {}},
        {"set in another's city", &received<tarsune::world::SetProduction>, theirs, text("Scan")},
        {"set an unknown name", &received<tarsune::world::SetProduction>, mine, text("-Pod+X+None+None")},
        {"remove beyond the queue", &received<tarsune::world::RemoveProduction>, mine,
         [](Packet& p) { p << static_cast<unsigned char>(1); }},
        {"remove without an index", &received<tarsune::world::RemoveProduction>, mine, [](Packet&) {}},
        {"buy in another's city", &received<tarsune::world::PurchaseProduction>, theirs,
         purchase("Scan", -1)},
        {"buy in no city", &received<tarsune::world::PurchaseProduction>, 77, purchase("Scan", -1)},
        {"buy beyond the queue", &received<tarsune::world::PurchaseProduction>, mine,
         purchase("Scan", 3)},
        {"buy below -1", &received<tarsune::world::PurchaseProduction>, mine, purchase("Scan", -2)},
        {"buy more than the credits", &received<tarsune::world::PurchaseProduction>, mine,
         purchase("Monument", -1)},
        {"buy an infinite producable", &received<tarsune::world::PurchaseProduction>, mine,
         purchase("CreditsInf", -1)},
        {"buy without an index", &received<tarsune::world::PurchaseProduction>, mine, text("Scan")},
        {"sell in another's city", &received<tarsune::world::Sell>, theirs, text("Silo")},
        {"sell an unknown building", &received<tarsune::world::Sell>, mine, text("Castle")},
        {"sell a building not standing", &received<tarsune::world::Sell>, mine, text("Farm")},
    };
    // Nothing is reset between the cases. A command that did change something would fail in its
    // own case and in those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        Packet packet = command(c.cityID, c.rest);
        EXPECT_FALSE(c.reader(*world, packet, ada->getID()));
        EXPECT_EQ(queueOf(*city), (std::vector<std::string>{"Farm"}));
        // The other city must still be empty, which holds only because SetUp cleared the queue it
        // was founded with.
        EXPECT_EQ(queueOf(*other), (std::vector<std::string>{}));
        EXPECT_DOUBLE_EQ(ada->getCredits(), 100.0);
        EXPECT_FALSE(city->hasPurchasedProductionThisTurn());
        EXPECT_EQ(city->getBuildings().count(&building("Silo")), 1u);
        // No message of any type may be sent, not just none about the city.
        EXPECT_TRUE(messages.types.empty());
    }
    // A purchase for a city that does not exist names the city.
    Packet unknown = command(77, purchase("Scan", -1));
    // Calls receive directly, because it returns the reason for a refusal as text, while the
    // helper only tells whether the command was accepted.
    EXPECT_EQ(tarsune::world::PurchaseProduction().receive(*world, unknown, ada->getID()),
              std::optional<std::string>("City with ID 77 does not exist."));
}

} // namespace
