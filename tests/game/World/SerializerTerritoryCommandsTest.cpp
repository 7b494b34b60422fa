/*
 * Checks the server's reading of two commands about land: which territory a city should acquire
 * next, and which of a player's cities controls a territory. The accepted cases look at the choice
 * or at the control itself. The refused ones take a text of the whole map's control and every
 * city's choice beforehand and compare it after each command. Both commands share one payload
 * layout, so a single helper builds the valid and the faulty bytes for them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "game/World/City.h"
#include "game/World/Commands/SetTerritoryToAcquire.h"
#include "game/World/Commands/TransferTerritoryControl.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "tests/game/World/Commands/CommandTesting.h"
#include "tests/game/World/ControlTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Territory;

// Two cities of the player and one of a rival, as the server sees them.
class SerializerTerritoryCommands : public tarsune::testing::ControlMapTest {
protected:
    void SetUp() override {
        ControlMapTest::SetUp();
        rival = new Player(*world, "Ben", "Pilgrims");
        world->getPlayerManager().add(rival);
        // The rival gets the same view of the map, before his city is founded on it.
        exploreAll(*rival);
        west = &found(1, 2);
        east = &found(5, 2);
        theirs = &found(3, 5, rival);
        between = &at(3, 2);
        // Set by hand so that the tests start from a known controller. The transfer moves this
        // tile from west to east, and the refused cases use it as land that is already controlled.
        between->setControllingCity(west);
    }

    static std::string payload(unsigned int territory, unsigned int city) {
        Packet packet;
        // Four bytes of territory ID are followed by two of city ID, six in all. Cutting to 3
        // bytes ends within the territory ID and cutting to 5 within the city ID.
        packet << territory << static_cast<unsigned short>(city);
        return packet.getData();
    }

    // The control and the choices of every city, as text.
    std::string state() const {
        std::string text;
        // Every tile adds its controller's name, or "-" when it has none, and a comma. Comparing
        // two such texts finds a change anywhere on the map, not only at the tiles a command
        // names.
        for (const Territory* each : world->getTerritoryManager().getItems()) {
            const City* controller = each->getControllingCity();
            text += controller == nullptr ? "-" : controller->getName();
            text += ",";
        }
        // A city without a choice is written as "none", so that losing or gaining one shows as
        // well.
        for (const City* city : {west, east, theirs}) {
            const Territory* target = city->getTerritoryToAcquire();
            text += city->getName() + ">" + (target == nullptr ? "none" : std::to_string(target->getID())) + ";";
        }
        return text;
    }

    Player* rival = nullptr;
    City* west = nullptr;
    City* east = nullptr;
    City* theirs = nullptr;
    Territory* between = nullptr;
};

TEST_F(SerializerTerritoryCommands, TerritoryToAcquireIsSetOrChosenAgain) {
    const unsigned int sender = pilgrims->getID();
    // Built on the client's side from the city's choice.
    Territory* target = nullptr;
    // Takes a neighbour that east may acquire but has not chosen already. With the present choice
    // as target, the check after the command would pass even if nothing had been set.
    for (Territory* each : at(5, 2).getNeighborsNearby()) {
        if (each->canBeAcquiredByCity(*east) && each != east->getTerritoryToAcquire()) {
            target = each;
            break;
        }
    }
    // Stops here when no such tile exists, as the pointer is used right below.
    ASSERT_NE(target, nullptr);
    Packet packet(payload(target->getID(), east->getID()));
    EXPECT_TRUE(tarsune::testing::received<tarsune::world::SetTerritoryToAcquire>(*world, packet, sender));
    EXPECT_EQ(east->getTerritoryToAcquire(), target);
    // All bits set: the city chooses for itself.
    Packet none(payload(0xFFFFFFFFu, east->getID()));
    EXPECT_TRUE(tarsune::testing::received<tarsune::world::SetTerritoryToAcquire>(*world, none, sender));
    // Only asks that there is some choice, because the city is free to pick the same tile again.
    EXPECT_NE(east->getTerritoryToAcquire(), nullptr);
    // The writer's form reads back.
    east->setTerritoryToAcquire(target);
    // The writer takes the territory from the city's present choice. The target therefore had to
    // be set again after the city had chosen for itself.
    Packet written = tarsune::world::SetTerritoryToAcquire(*east).write();
    EXPECT_EQ(written.getData(), payload(target->getID(), east->getID()));
}

TEST_F(SerializerTerritoryCommands, RefusedTerritoryToAcquireChangesNothing) {
    const unsigned int sender = pilgrims->getID();
    const std::string full = payload(at(7, 2).getID(), east->getID());
    // The sender is part of each case, because one of them sends a complete payload in the rival's
    // name.
    const struct Case {
        const char* name;
        std::string bytes;
        unsigned int sender;
    } cases[] = {
        {"empty", "", sender},
        {"ends within the city ID", full.substr(0, 5), sender},
        {"no such city", payload(at(7, 2).getID(), 999), sender},
        {"the rival's city", payload(at(3, 3).getID(), theirs->getID()), sender},
        {"another sender", full, rival->getID()},
        {"no such territory", payload(4000, east->getID()), sender},
        {"a controlled territory", payload(between->getID(), east->getID()), sender},
        {"the city's own tile", payload(at(5, 2).getID(), east->getID()), sender},
        {"beyond reach", payload(at(1, 5).getID(), east->getID()), sender},
    };
    // Taken once, before the first case, so that a change made by any command would also show in
    // all that follow.
    const std::string before = state();
    for (const Case& c : cases) {
        Packet packet(c.bytes);
        // The name is added to the failure text, since the loop sets no trace of its own.
        EXPECT_FALSE(tarsune::testing::received<tarsune::world::SetTerritoryToAcquire>(*world, packet, c.sender)) << c.name;
        EXPECT_EQ(state(), before) << c.name;
    }
}

TEST_F(SerializerTerritoryCommands, ControlPassesBetweenTheSendersCities) {
    Packet built = tarsune::world::TransferTerritoryControl(*between, *east).write();
    // Built from the bytes alone, so the reader gets nothing from the written command but its
    // data.
    Packet packet(built.getData());
    EXPECT_TRUE(tarsune::testing::received<tarsune::world::TransferTerritoryControl>(*world, packet, pilgrims->getID()));
    // Control is recorded twice, in the tile and in the sets of both cities. All three have to
    // agree after the transfer.
    EXPECT_EQ(between->getControllingCity(), east);
    EXPECT_EQ(west->getControlledTerritories().count(between), 0u);
    EXPECT_EQ(east->getControlledTerritories().count(between), 1u);
}

TEST_F(SerializerTerritoryCommands, RefusedTransfersChangeNothing) {
    const unsigned int sender = pilgrims->getID();
    // Any neighbour will do as long as the rival's city controls it. The assertion makes sure of
    // that, or the case about his land would test something else.
    Territory* rivalLand = *at(3, 5).getNeighbors().begin();
    ASSERT_EQ(rivalLand->getControllingCity(), theirs);
    // The same tile and city as in the accepted transfer above. A cut payload or another sender is
    // thus the only thing that differs from a valid command.
    const std::string full = payload(between->getID(), east->getID());
    // All bits set is refused here, although the command for the next territory accepts it: a
    // transfer has no choice to leave to the city.
    const struct Case {
        const char* name;
        std::string bytes;
        unsigned int sender;
    } cases[] = {
        {"empty", "", sender},
        {"ends within the territory ID", full.substr(0, 3), sender},
        {"ends within the city ID", full.substr(0, 5), sender},
        {"no such city", payload(between->getID(), 999), sender},
        {"to the rival's city", payload(between->getID(), theirs->getID()), sender},
        {"another sender", full, rival->getID()},
        {"no such territory", payload(4000, east->getID()), sender},
        {"all bits set", payload(0xFFFFFFFFu, east->getID()), sender},
        {"a free territory", payload(at(7, 0).getID(), east->getID()), sender},
        {"the rival's land", payload(rivalLand->getID(), east->getID()), sender},
        {"a city's own tile", payload(at(1, 2).getID(), east->getID()), sender},
    };
    // The case of the free territory needs a tile that no city controls, so this is confirmed
    // before the loop.
    ASSERT_EQ(at(7, 0).getControllingCity(), nullptr);
    const std::string before = state();
    for (const Case& c : cases) {
        Packet packet(c.bytes);
        EXPECT_FALSE(tarsune::testing::received<tarsune::world::TransferTerritoryControl>(*world, packet, c.sender)) << c.name;
        EXPECT_EQ(state(), before) << c.name;
    }
}

} // namespace
