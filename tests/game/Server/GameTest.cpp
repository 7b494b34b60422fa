#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/DiplomacyAction.h"
#include "game/World/OperationType.h"
#include "game/World/ProductionItem.h"
#include "game/World/ProductionQueue.h"
#include "game/World/UnitType.h"
#include "tests/game/Server/SessionTesting.h"

namespace tarsune::testing {
namespace {

using tarsune::world::City;
using tarsune::world::Operation;
using tarsune::world::Unit;

orvek::core::Packet orderPayload(unsigned int id, const std::string& order, unsigned int target) {
    orvek::core::Packet payload;
    payload << static_cast<unsigned short>(id) << order << static_cast<unsigned short>(target);
    return payload;
}

class GameCommandsTest : public SessionTest {
protected:
    // Ada (player 0) and Bob (player 1), both human, and a computer player.
    void startTwoHumans(bool mirrors = false) {
        createGame({"Ada", "Bob"}, 1);
        startSession();
        ada = &join("Ada", 0, true, mirrors);
        bob = &join("Bob", 1, false, mirrors);
    }

    Operation* colonyPodOf(unsigned int id) const {
        for (Operation* operation : player(id).getOperations()) {
            if (operation->getType().getCategoryName() == "ColonyPod") {
                return operation;
            }
        }
        return nullptr;
    }

    Unit* unitOf(unsigned int id, const std::string& type) const {
        for (Unit* unit : player(id).getUnits()) {
            if (unit->getType()->getName() == type) {
                return unit;
            }
        }
        return nullptr;
    }

    // Ada deploys her colony pod at her start and founds a city with a
    // settler, as the client's first orders do.
    City& foundAdasCity() {
        Operation* pod = colonyPodOf(0);
        EXPECT_NE(pod, nullptr);
        if (pod == nullptr) {
            throw std::runtime_error("no colony pod");
        }
        send(*ada, Command::OPERATION_ORDER,
             orderPayload(pod->getID(), "Deploy", player(0).getStartTerritory()->getID()));
        EXPECT_TRUE(pumpUntil([&] { return unitOf(0, "Settler") != nullptr; }));
        Unit* settler = unitOf(0, "Settler");
        if (settler == nullptr) {
            throw std::runtime_error("no settler");
        }
        send(*ada, Command::ORDER, orderPayload(settler->getID(), "BuildCity", settler->getTerritory()->getID()));
        EXPECT_TRUE(pumpUntil([&] { return !player(0).getCities().empty(); }));
        if (player(0).getCities().empty()) {
            throw std::runtime_error("no city");
        }
        return *player(0).getCities().front();
    }

    Peer* ada = nullptr;
    Peer* bob = nullptr;
};

TEST_F(GameCommandsTest, AUnitOrderAndAProductionChangeTakeEffectAndComeBackAsRecords) {
    startTwoHumans(true);
    City& city = foundAdasCity();
    settle();
    // Bob's world learnt of the deployed units and the new city from records alone.
    ASSERT_NE(bob->mirror->getCityManager().contains(city.getID()), nullptr);
    EXPECT_EQ(bob->mirror->getCityManager().get(city.getID()).getPlayer()->getID(), 0u);
    for (Unit* unit : player(0).getUnits()) {
        ASSERT_NE(bob->mirror->getUnitManager().contains(unit->getID()), nullptr) << unit->getID();
        EXPECT_EQ(bob->mirror->getUnitManager().get(unit->getID()).getTerritory()->getID(),
                  unit->getTerritory()->getID());
    }

    // A unit order: the trooper moves on.
    Unit* trooper = unitOf(0, "Trooper0");
    ASSERT_NE(trooper, nullptr);
    tarsune::world::Territory* from = trooper->getTerritory();
    tarsune::world::Territory* to = nullptr;
    for (tarsune::world::Territory* next : from->getNeighbors()) {
        if (next->isLand() && next->getUnits().empty() && next->getCity() == nullptr) {
            to = next;
            break;
        }
    }
    ASSERT_NE(to, nullptr);
    send(*ada, Command::ORDER, orderPayload(trooper->getID(), "Move", to->getID()));
    ASSERT_TRUE(pumpUntil([&] { return trooper->getTerritory() == to; }));
    settle();
    for (Peer* peer : {ada, bob}) {
        EXPECT_EQ(peer->mirror->getUnitManager().get(trooper->getID()).getTerritory()->getID(), to->getID());
    }

    // A production change.
    const std::string item = city.getProductionQueue().size() > 0 && city.getProductionQueue().at(0) == "CreditsInf"
                                 ? "GrowthInf"
                                 : "CreditsInf";
    orvek::core::Packet production;
    production << static_cast<unsigned short>(city.getID()) << item;
    send(*ada, Command::SET_PRODUCTION, production);
    ASSERT_TRUE(pumpUntil([&] { return city.getProductionQueue().size() > 0 && city.getProductionQueue().at(0) == item; }));
    settle();
    for (Peer* peer : {ada, bob}) {
        const City& mirrored = peer->mirror->getCityManager().get(city.getID());
        ASSERT_GT(mirrored.getProductionQueue().size(), 0u);
        EXPECT_TRUE(mirrored.getProductionQueue().at(0) == item) << peer->name;
    }
}

TEST_F(GameCommandsTest, ReadyRunsTheTurnBetweenTheProcessingCommands) {
    startTwoHumans();
    settle();
    ada->inbox.clear();
    bob->inbox.clear();
    send(*ada, Command::READY);
    settle();
    // One human ready is not everyone.
    EXPECT_TRUE(player(0).isReady());
    EXPECT_EQ(world->getParameters().getTurn(), 1u);
    EXPECT_EQ(ada->count(Command::PROCESSING_STARTED), 0u);

    send(*bob, Command::READY);
    ASSERT_TRUE(pumpUntil([&] { return ada->count(Command::PROCESSING_FINISHED) == 1 && bob->count(Command::PROCESSING_FINISHED) == 1; }));
    EXPECT_EQ(world->getParameters().getTurn(), 2u);
    for (Peer* peer : {ada, bob}) {
        const std::vector<unsigned short> commands = peer->commands();
        const auto started = std::find(commands.begin(), commands.end(), Command::PROCESSING_STARTED);
        const auto finished = std::find(commands.begin(), commands.end(), Command::PROCESSING_FINISHED);
        ASSERT_NE(started, commands.end()) << peer->name;
        ASSERT_LT(started, finished) << peer->name;
        // The turn's records come between the two.
        EXPECT_NE(std::find(started, finished, Command::RECORDS), finished) << peer->name;
    }
    // Readiness is reset for the next turn, and the clients learn it.
    EXPECT_FALSE(player(0).isReady());
    EXPECT_FALSE(player(1).isReady());
}

TEST_F(GameCommandsTest, SaveAndAutoSaveAnswerWithTheSaveDataAndTheGameLoadsAgain) {
    startTwoHumans();
    settle();
    send(*ada, Command::SAVE_GAME);
    send(*bob, Command::AUTO_SAVE);
    ASSERT_TRUE(pumpUntil([&] { return ada->count(Command::SAVE_GAME) == 1 && bob->count(Command::SAVE_GAME) == 1; }));
    auto saved = [](const Peer& peer) {
        for (const NetworkMessage& message : peer.inbox) {
            if (message.getCommand() == Command::SAVE_GAME) {
                return message.getPayload();
            }
        }
        return std::string();
    };
    orvek::core::Packet now;
    world->save(now);
    EXPECT_EQ(saved(*ada), now.getData());
    EXPECT_EQ(saved(*bob), world->getAutoSave().getData());

    // The save data loads into a new server world with the same stream.
    auto loaded = makeWorld(true);
    orvek::core::Packet data(saved(*ada));
    loaded->load(data);
    // The loaded game is the saved one: every record equal, except that a
    // load recomputes the computer players' sight, which explores the tiles
    // they see (the running world's computer player explored fewer at the
    // start). That record is named here; everything else must match.
    for (const std::string& name : differingRecords(*world, *loaded)) {
        EXPECT_EQ(name, "Player 2 pass 3") << "differs after loading";
    }
    // Saved and loaded again, the game stays the same game.
    orvek::core::Packet again;
    loaded->save(again);
    auto reloaded = makeWorld(true);
    orvek::core::Packet copy(again.getData());
    reloaded->load(copy);
    orvek::core::Packet third;
    reloaded->save(third);
    EXPECT_EQ(third.getData(), again.getData());
}

TEST_F(GameCommandsTest, ALeavingPlayersSideGoesOnUnderAComputerPlayer) {
    startTwoHumans();
    settle();
    network->getTCPClient().disconnect(static_cast<int>(bob->id));
    ASSERT_TRUE(pumpUntil([&] { return session->getClient(bob->connection) == nullptr; }));
    settle();
    EXPECT_TRUE(player(1).isAIControlled());
    EXPECT_FALSE(player(1).isHumanControlled());
    bool announced = false;
    for (NetworkMessage message : ada->inbox) {
        if (message.getCommand() == Command::ANNOUNCEMENT) {
            std::string key;
            std::string name;
            message >> key >> name;
            announced = announced || (key == "PlayerLeftGame" && name == "Bob");
        }
    }
    EXPECT_TRUE(announced);
    // Ada alone ends the turn now.
    send(*ada, Command::READY);
    ASSERT_TRUE(pumpUntil([&] { return world->getParameters().getTurn() == 2u; }));
}

// Forged and malformed commands: each is refused, the world is unchanged,
// and the server takes the next good command.
TEST_F(GameCommandsTest, ForgedAndMalformedCommandsChangeNothing) {
    startTwoHumans();
    City& city = foundAdasCity();
    settle();
    Unit* trooper = unitOf(0, "Trooper0");
    ASSERT_NE(trooper, nullptr);
    tarsune::world::Territory* target = *trooper->getTerritory()->getNeighbors().begin();

    struct Forged {
        const char* what;
        unsigned short command;
        orvek::core::Packet payload;
    };
    std::vector<Forged> forged;
    forged.push_back({"another player's unit", Command::ORDER, orderPayload(trooper->getID(), "Move", target->getID())});
    {
        orvek::core::Packet p;
        p << static_cast<unsigned short>(city.getID()) << std::string("GrowthInf");
        forged.push_back({"another player's city", Command::SET_PRODUCTION, p});
    }
    {
        orvek::core::Packet p;
        p << static_cast<unsigned short>(city.getID()) << std::string("Bobville");
        forged.push_back({"another player's city renamed", Command::RENAME_CITY, p});
    }
    {
        // Bob answers an offer Ada never made: accepting an alliance.
        orvek::core::Packet p;
        p << static_cast<unsigned char>(tarsune::world::DiplomacyAction::AllianceAccepted) << static_cast<unsigned char>(1) << static_cast<unsigned char>(0)
          << std::string() << std::string() << std::string();
        forged.push_back({"an answer with no offer", Command::DIPLOMACY_ACTION, p});
    }
    {
        // An action in Ada's name.
        orvek::core::Packet p;
        p << static_cast<unsigned char>(tarsune::world::DiplomacyAction::DeclareWar) << static_cast<unsigned char>(0) << static_cast<unsigned char>(1)
          << std::string() << std::string() << std::string();
        forged.push_back({"an action of another actor", Command::DIPLOMACY_ACTION, p});
    }
    {
        orvek::core::Packet p;
        p << static_cast<unsigned short>(trooper->getID());
        forged.push_back({"a short order", Command::ORDER, p});
    }
    {
        orvek::core::Packet p = orderPayload(trooper->getID(), "Move", target->getID());
        p << static_cast<unsigned char>(0);
        forged.push_back({"an order with a byte left over", Command::ORDER, p});
    }
    {
        orvek::core::Packet p;
        p << static_cast<unsigned char>(21);
        forged.push_back({"a tax rate out of range", Command::TAX_RATE, p});
    }
    {
        orvek::core::Packet p;
        p << static_cast<unsigned short>(city.getID()) << std::string(300, 'x');
        forged.push_back({"an overlong name", Command::RENAME_CITY, p});
    }
    {
        orvek::core::Packet p;
        p << static_cast<unsigned short>(65535);
        forged.push_back({"a count beyond the payload", Command::DISABLED_FORMER_ORDERS, p});
    }
    {
        orvek::core::Packet p;
        p << static_cast<unsigned char>(tarsune::world::Serializer::ObjectID::WORLD_PARAMETERS);
        forged.push_back({"world parameters in a running game", Command::RECORDS, p});
    }
    {
        orvek::core::Packet p;
        p << static_cast<unsigned char>(tarsune::world::Serializer::ObjectID::UNIT) << static_cast<unsigned char>(0)
          << static_cast<unsigned short>(trooper->getID());
        forged.push_back({"a unit removal record", Command::RECORDS, p});
    }
    forged.push_back({"a lobby command", Command::SET_PLAYER_SLOT, orvek::core::Packet()});

    const auto before = recordsOf(*world);
    const std::string cityName = city.getName();
    for (const Forged& each : forged) {
        send(*bob, each.command, each.payload);
        settle(5);
        EXPECT_EQ(recordsOf(*world), before) << each.what;
    }
    EXPECT_EQ(city.getName(), cityName);
    EXPECT_EQ(trooper->getOrder(), nullptr);
    EXPECT_EQ(player(1).getTaxRate(), player(0).getTaxRate());
    ASSERT_NE(session->getClient(bob->connection), nullptr);

    // Bob's own good command is still taken.
    orvek::core::Packet rate;
    rate << static_cast<unsigned char>(12);
    send(*bob, Command::TAX_RATE, rate);
    ASSERT_TRUE(pumpUntil([&] { return player(1).getTaxRate() == 12u; }));
}

} // namespace
} // namespace tarsune::testing
