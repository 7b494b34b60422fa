#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/Commands/AddProduction.h"
#include "game/World/Commands/OperationOrder.h"
#include "game/World/Commands/PerformDiplomacyAction.h"
#include "game/World/Commands/PurchaseProduction.h"
#include "game/World/Commands/RefitUnit.h"
#include "game/World/Commands/RemoveProduction.h"
#include "game/World/Commands/RenameCity.h"
#include "game/World/Commands/RenameUnit.h"
#include "game/World/Commands/Sell.h"
#include "game/World/Commands/SetCityGrowthPolicy.h"
#include "game/World/Commands/SetDisabledFormerOrders.h"
#include "game/World/Commands/SetProduction.h"
#include "game/World/Commands/SetTaxRate.h"
#include "game/World/Commands/SetTerritoryToAcquire.h"
#include "game/World/Commands/SetUnitDesigns.h"
#include "game/World/Commands/StartResearch.h"
#include "game/World/Commands/ToggleColonistLock.h"
#include "game/World/Commands/TransferColonists.h"
#include "game/World/Commands/TransferTerritoryControl.h"
#include "game/World/Commands/UnitOrder.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Requirements.h"
#include "game/World/TieredEntity.h"
#include "game/World/UnitDesign.h"
#include "game/World/OperationType.h"
#include "game/World/Order.h"
#include "game/World/WorldMessage.h"
#include "game/World/ProductionItem.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/ProductionQueue.h"
#include "game/World/UnitType.h"
#include "tests/game/Server/ServerTesting.h"
#include "tests/game/Server/SessionTesting.h"
#include "tests/support/Found.h"

namespace tarsune::testing {
namespace {

using tarsune::world::City;
using tarsune::world::Operation;
using tarsune::world::Unit;

class GameCommandsTest : public SessionTest {
protected:
    // Ada (player 0) and Bob (player 1), both human, and a computer player.
    void startTwoHumans(bool mirrors = false) {
        createGame({"Ada", "Bob"}, 1);
        startSession();
        ada = &join("Ada", 0, true, mirrors);
        bob = &join("Bob", 1, false, mirrors);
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
    // settler, as the client's first orders do; the settler is spent by it
    // and has left the world when this returns.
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
        const unsigned int founder = settler->getID();
        send(*ada, Command::ORDER, orderPayload(founder, "BuildCity", settler->getTerritory()->getID()));
        EXPECT_TRUE(pumpUntil([&] { return !player(0).getCities().empty(); }));
        if (player(0).getCities().empty()) {
            throw std::runtime_error("no city");
        }
        EXPECT_TRUE(pumpUntil([&] { return world->getUnitManager().contains(founder) == nullptr; }));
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

// A saved game loaded in a running game (the client's quick load): only the
// admin may, a file that cannot be read leaves the game running for both
// clients, and a good one replaces it for both and plays on.
TEST_F(GameCommandsTest, ASavedGameLoadedInTheRunningGameReplacesItForEveryClient) {
    startTwoHumans(true);
    settle();
    const unsigned int runningSeed = world->getParameters().getSeed();
    const std::string runningGame = session->getGameIdentity();
    EXPECT_EQ(identityOf(*ada), runningGame);
    // Saved by its player 1, with human players 0 and 1 and a computer.
    const tarsune::testing::SavedGame saved = tarsune::testing::makeSavedGame({true, true, false}, 1, 1234);
    ASSERT_NE(runningSeed, 1234u);
    auto clear = [&] {
        for (Peer* peer : {ada, bob}) {
            peer->inbox.clear();
        }
    };
    clear();

    send(*bob, Command::WORLD, saved.contents);
    settle();
    EXPECT_EQ(world->getParameters().getSeed(), runningSeed) << "Bob is not the admin";
    EXPECT_EQ(ada->count(Command::WORLD) + bob->count(Command::WORLD), 0u);

    const std::string& bytes = saved.contents.getData();
    send(*ada, Command::WORLD, orvek::core::Packet(bytes.substr(0, bytes.size() * 2 / 3)));
    ASSERT_TRUE(pumpUntil([&] { return ada->count(Command::WORLD_COMPLETE) == 1 && bob->count(Command::WORLD_COMPLETE) == 1; }));
    EXPECT_EQ(ada->count(Command::SERVER_INFO), 1u);
    EXPECT_EQ(session->getPhase(), tarsune::server::Session::Phase::GAME);
    EXPECT_EQ(world->getParameters().getSeed(), runningSeed);
    for (Peer* peer : {ada, bob}) {
        EXPECT_EQ(peer->mirror->getParameters().getSeed(), runningSeed) << peer->name;
        EXPECT_FALSE(peer->mirror->getTerritoryManager().getItems().empty()) << peer->name;
    }
    clear();

    send(*ada, Command::WORLD, saved.contents);
    ASSERT_TRUE(pumpUntil([&] { return ada->count(Command::WORLD_COMPLETE) == 1 && bob->count(Command::WORLD_COMPLETE) == 1; }));
    EXPECT_EQ(session->getPhase(), tarsune::server::Session::Phase::GAME);
    EXPECT_EQ(world->getParameters().getSeed(), 1234u);
    // Ada asked for it: Bob alone is told that a game starts.
    EXPECT_EQ(ada->count(Command::START_GAME), 0u);
    EXPECT_EQ(bob->count(Command::START_GAME), 1u);
    // Ada takes the player that saved the game, Bob the other human.
    EXPECT_EQ(ada->mirror->getControllerID(), 1);
    EXPECT_EQ(bob->mirror->getControllerID(), 0);
    EXPECT_EQ(ada->mirror->getParameters().getSeed(), 1234u);
    EXPECT_EQ(player(1).getName(), "Ada");
    EXPECT_EQ(player(0).getName(), "Bob");
    EXPECT_TRUE(player(2).isAIControlled());
    // The loaded game plays on.
    const unsigned int turn = world->getParameters().getTurn();
    send(*ada, Command::READY);
    send(*bob, Command::READY);
    ASSERT_TRUE(pumpUntil([&] { return world->getParameters().getTurn() == turn + 1; }));
}

// A saved game loaded in a running multiplayer game to be set up in the
// lobby: every other client is told first and the server waits in the lobby
// with every player seated at the saved game's sides; the game starts once
// all are ready. A save the server refuses leaves the running game for
// everyone.
TEST_F(GameCommandsTest, ASavedGameLoadedInTheRunningGameForTheLobbyWaitsThereForEveryPlayer) {
    startTwoHumans(true);
    settle();
    const unsigned int runningSeed = world->getParameters().getSeed();
    const std::string runningGame = session->getGameIdentity();
    EXPECT_EQ(identityOf(*ada), runningGame);
    // Saved by its player 1, with human players 0 and 1 and a computer.
    const tarsune::testing::SavedGame saved = tarsune::testing::makeSavedGame({true, true, false}, 1, 1234);
    auto clear = [&] {
        for (Peer* peer : {ada, bob}) {
            peer->inbox.clear();
        }
    };
    clear();

    const auto serverInfo = [](const Peer& peer) {
        for (const NetworkMessage& message : peer.inbox) {
            if (message.getCommand() == Command::SERVER_INFO) {
                return texts(message).at(0);
            }
        }
        return std::string();
    };
    // Bob, who is not the admin, is told why nothing happens; the game goes
    // on for both, and Ada hears nothing of it.
    send(*bob, Command::LOAD_IN_LOBBY, saved.contents);
    ASSERT_TRUE(pumpUntil([&] { return bob->count(Command::SERVER_INFO) == 1; }));
    EXPECT_EQ(serverInfo(*bob), "LoadOnlyByAdmin");
    settle();
    EXPECT_EQ(world->getParameters().getSeed(), runningSeed) << "Bob is not the admin";
    EXPECT_EQ(session->getPhase(), tarsune::server::Session::Phase::GAME);
    EXPECT_TRUE(ada->inbox.empty());
    EXPECT_EQ(bob->count(Command::WORLD) + bob->count(Command::START_GAME), 0u);
    EXPECT_NE(session->getClient(bob->connection), nullptr);
    clear();

    // A save the server refuses: Ada's game screen never left the running
    // game and gets the refusal alone; Bob's lobby takes the game up again.
    const std::string& bytes = saved.contents.getData();
    send(*ada, Command::LOAD_IN_LOBBY, orvek::core::Packet(bytes.substr(0, bytes.size() * 2 / 3)));
    ASSERT_TRUE(pumpUntil([&] { return ada->count(Command::SERVER_INFO) == 1 && bob->count(Command::WORLD_COMPLETE) == 1; }));
    settle();
    EXPECT_EQ(serverInfo(*ada), "InvalidSaveGame");
    EXPECT_EQ(session->getPhase(), tarsune::server::Session::Phase::GAME);
    EXPECT_EQ(world->getParameters().getSeed(), runningSeed);
    EXPECT_EQ(bob->count(Command::START_GAME), 1u);
    EXPECT_EQ(ada->count(Command::START_GAME) + ada->count(Command::WORLD) + ada->count(Command::WORLD_COMPLETE), 0u);
    EXPECT_EQ(ada->count(Command::ANNOUNCEMENT), 0u);
    clear();

    send(*ada, Command::LOAD_IN_LOBBY, saved.contents);
    ASSERT_TRUE(pumpUntil([&] { return bob->count(Command::WORLD) == 1 && ada->count(Command::WORLD) == 1; }));
    EXPECT_EQ(session->getPhase(), tarsune::server::Session::Phase::LOBBY);
    EXPECT_EQ(world->getParameters().getSeed(), 1234u);
    // Bob heard why before the saved game's world came.
    bool told = false;
    for (NetworkMessage message : bob->inbox) {
        if (message.getCommand() == Command::WORLD) {
            break;
        }
        if (message.getCommand() == Command::ANNOUNCEMENT) {
            std::string key;
            std::string name;
            message >> key >> name;
            told = told || (key == "GameLoadedInLobby" && name == "Ada");
        }
    }
    EXPECT_TRUE(told);
    // So did Ada, whose game screen waited for the answer.
    bool answered = false;
    for (NetworkMessage message : ada->inbox) {
        if (message.getCommand() == Command::WORLD) {
            break;
        }
        if (message.getCommand() == Command::ANNOUNCEMENT) {
            std::string key;
            message >> key;
            answered = answered || key == "GameLoadedInLobby";
        }
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(ada->count(Command::SERVER_INFO) + bob->count(Command::SERVER_INFO), 0u) << "nobody is refused";
    // The running game's players keep their seats through its load: the
    // game, and so its identity, stays.
    EXPECT_EQ(session->getGameIdentity(), runningGame);
    EXPECT_EQ(identityOf(*ada), runningGame);
    EXPECT_EQ(identityOf(*bob), runningGame);
    EXPECT_EQ(ada->count(Command::START_GAME) + bob->count(Command::START_GAME), 0u);
    EXPECT_EQ(player(1).getName(), "Ada");
    EXPECT_EQ(bob->mirror->getControllerID(), 0);
    EXPECT_EQ(player(0).getName(), "Bob");
    EXPECT_TRUE(player(0).isHumanControlled());
    EXPECT_TRUE(player(2).isAIControlled());

    send(*ada, Command::READY);
    send(*bob, Command::READY);
    ASSERT_TRUE(pumpUntil([&] {
        return ada->count(Command::START_GAME) == 1 && bob->count(Command::START_GAME) == 1;
    }));
    EXPECT_EQ(session->getPhase(), tarsune::server::Session::Phase::GAME);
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

// The commands the server handles itself, and the research choice, apply
// to the sender's own player and city, and the other client learns what
// the records carry.
TEST_F(GameCommandsTest, SettingsAndColonistsApplyToTheSendersOwnPlayerAndCity) {
    startTwoHumans(true);
    City& city = foundAdasCity();
    settle();

    orvek::core::Packet rate;
    rate << static_cast<unsigned char>(15);
    send(*ada, Command::TAX_RATE, rate);
    orvek::core::Packet orders;
    orders << static_cast<unsigned short>(2) << std::string("Farm") << std::string("Mine");
    send(*ada, Command::DISABLED_FORMER_ORDERS, orders);
    // A technology Ada may start now: one whose requirements she meets.
    const std::vector<tarsune::world::Technology*> researchable = player(0).getResearchableTechnologies();
    ASSERT_FALSE(researchable.empty());
    tarsune::world::Technology* technology = researchable.front();
    orvek::core::Packet research;
    research << technology->getName();
    send(*ada, Command::START_RESEARCH, research);
    const std::vector<bool> locks = city.getColonistLocks();
    orvek::core::Packet lock;
    lock << static_cast<unsigned short>(city.getID()) << static_cast<unsigned char>(2);
    send(*ada, Command::TOGGLE_COLONIST_LOCK, lock);
    // Bob's toggle of Ada's city is refused.
    send(*bob, Command::TOGGLE_COLONIST_LOCK, lock);
    ASSERT_TRUE(pumpUntil([&] { return player(0).getResearchingTechnology() == technology; }));
    settle();

    EXPECT_EQ(player(0).getTaxRate(), 15u);
    EXPECT_EQ(player(1).getTaxRate(), bob->mirror->getPlayerManager().get(1).getTaxRate());
    EXPECT_EQ(player(0).getDisabledFormerOrders(), (std::set<std::string>{"Farm", "Mine"}));
    EXPECT_TRUE(player(1).getDisabledFormerOrders().empty());
    EXPECT_EQ(city.getColonistLocks()[2], !locks[2]);
    const tarsune::world::World& bobs = *bob->mirror;
    EXPECT_EQ(bobs.getPlayerManager().get(0).getTaxRate(), 15u);
    EXPECT_EQ(bobs.getPlayerManager().get(0).getResearchingTechnology()->getName(), technology->getName());
    EXPECT_EQ(bobs.getCityManager().get(city.getID()).getColonistLocks(), city.getColonistLocks());
}

TEST_F(GameCommandsTest, WhenTheAdminLeavesTheNextClientAdministersTheGame) {
    startTwoHumans(true);
    player(0).setAdmin(true);
    settle();
    network->getTCPClient().disconnect(static_cast<int>(ada->id));
    ASSERT_TRUE(pumpUntil([&] { return session->getClient(ada->connection) == nullptr; }));
    settle();
    EXPECT_TRUE(session->getClient(bob->connection)->admin);
    EXPECT_TRUE(player(1).isAdmin());
    EXPECT_FALSE(player(0).isAdmin());
    // Bob's world learnt it from the records.
    EXPECT_TRUE(bob->mirror->getPlayerManager().get(1).isAdmin());
    EXPECT_TRUE(bob->mirror->getPlayerManager().get(0).isAIControlled());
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

// Every game command of the client, built by the world library's builders
// from Ada's mirror right after the mirror took the change as the client's
// panels make it: the server's reader takes it, and the server's records of
// what it touched become the mirror's.
TEST_F(GameCommandsTest, EveryCommandTheClientBuildsIsTakenAndAppliedAsTheMirrorAppliedIt) {
    using tarsune::world::Territory;
    startTwoHumans(true);
    City& city = foundAdasCity();
    tarsune::world::World& mirror = *ada->mirror;
    tarsune::world::Player& ada0 = player(0);
    ada0.setCredits(100000.0);
    world->sendMessage(tarsune::world::WorldMessage::PLAYER_CHANGED, &ada0);
    // A second city of Ada's, three tiles or more away, for the territory transfer.
    Territory* second = nullptr;
    for (Territory* each : world->getTerritoryManager().getItems()) {
        if (second == nullptr && each != nullptr && each->isLand() && each->getControllingCity() == nullptr &&
            each->getUnits().empty() && world->getTileDistance(*city.getTerritory(), *each) == 3) {
            bool clear = true;
            for (const Territory* neighbour : each->getNeighbors()) {
                clear = clear && neighbour->getControllingCity() == nullptr;
            }
            second = clear ? each : nullptr;
        }
    }
    ASSERT_NE(second, nullptr);
    auto* other = new City(*world);
    other->setPlayer(&ada0);
    world->getCityManager().add(other);
    other->setTerritory(second);
    world->sendMessage(tarsune::world::WorldMessage::CITY_CREATED, other);
    ASSERT_TRUE(pumpUntil([&] { return mirror.getCityManager().contains(other->getID()) != nullptr; }));

    City& mine = mirror.getCityManager().get(city.getID());
    City& mineOther = mirror.getCityManager().get(other->getID());
    tarsune::world::Player& me = mirror.getPlayerManager().get(0);
    Unit* trooper = unitOf(0, "Trooper0");
    ASSERT_NE(trooper, nullptr);
    Unit& myTrooper = mirror.getUnitManager().get(trooper->getID());
    const std::string cityKey = "City " + std::to_string(city.getID());
    const std::string unitKey = "Unit " + std::to_string(trooper->getID());
    unsigned int orderTarget = 0;
    Territory* tile = nullptr;
    for (Territory* each : mirror.getTerritoryManager().getItems()) {
        if (each != nullptr && each->getControllingCity() == &mine && each->getCity() == nullptr) {
            tile = each;
        }
    }
    ASSERT_NE(tile, nullptr);

    // A sellable building in Ada's city, a survey satellite of hers, and
    // Bob met, for the commands that need them.
    tarsune::world::BuildingType* sellable = nullptr;
    for (tarsune::world::BuildingType* each : world->getBuildingTypeManager().getAll()) {
        if (sellable == nullptr && each->isSellable()) {
            sellable = each;
        }
    }
    ASSERT_NE(sellable, nullptr);
    city.addBuilding(*sellable);
    world->sendMessage(tarsune::world::WorldMessage::CITY_CHANGED, &city);
    auto* satellite =
        new Operation(*world, world->getOperationTypeManager().get("SurveySatellite"), ada0);
    world->getOperationManager().add(satellite);
    world->sendMessage(tarsune::world::WorldMessage::OPERATION_CREATED, satellite);
    ada0.addContact(player(1));
    player(1).addContact(ada0);
    // A weapon to refit the trooper with.
    tarsune::world::Technology& circuitry = world->getTechnologyManager().get("Circuitry");
    ada0.completeResearch(circuitry);
    ASSERT_TRUE(pumpUntil([&] {
        return mirror.getOperationManager().contains(satellite->getID()) != nullptr &&
               me.getTechnologies().count(&mirror.getTechnologyManager().get("Circuitry")) != 0 &&
               mine.getBuildings().count(&mirror.getBuildingTypeManager().get(sellable->getName())) != 0 &&
               me.hasContact(mirror.getPlayerManager().get(1));
    }));
    // The server's record of a player's designs and the mirror's.
    auto designsRecord = [](tarsune::world::World& of) {
        orvek::core::Packet p;
        of.getSerializer().serializeUnitDesignManager(of.getPlayerManager().get(0).getUnitDesignManager(), p, 1);
        return p.getData();
    };
    std::string refitSpec;
    std::string research;
    unsigned int satelliteTarget = 0;
    const std::set<std::string> disabledFormerOrders = {"BuildRoad", "Plant"};
    const std::size_t savesBefore = ada->count(Command::SAVE_GAME);

    struct Case {
        const char* what;
        unsigned short command;
        // Changes the mirror as the client does and builds the payload.
        std::function<orvek::core::Packet()> apply;
        std::vector<std::string> records;
        // For a command the client leaves to the server's records: the
        // server took it, and what it sent back is the mirror's.
        std::function<bool()> taken = {};
    };
    const std::vector<Case> cases = {
        {"a city renamed", Command::RENAME_CITY,
         [&] {
             mine.setName(std::string(64, 'n'));
             return tarsune::world::RenameCity(mine).write();
         },
         {cityKey}},
        {"a unit renamed", Command::RENAME_UNIT,
         [&] {
             myTrooper.setName("Vanguard");
             return tarsune::world::RenameUnit(myTrooper).write();
         },
         {unitKey}},
        {"production set", Command::SET_PRODUCTION,
         [&] {
             mine.setProduction("CreditsInf");
             return tarsune::world::SetProduction(mine, "CreditsInf").write();
         },
         {cityKey}},
        {"production added", Command::ADD_PRODUCTION,
         [&] {
             orvek::core::Packet p = tarsune::world::AddProduction(mine, "GrowthInf").write();
             mine.addProduction("GrowthInf");
             return p;
         },
         {cityKey}},
        {"production removed", Command::REMOVE_PRODUCTION,
         [&] {
             const unsigned int last = static_cast<unsigned int>(mine.getProductionQueue().size()) - 1;
             orvek::core::Packet p = tarsune::world::RemoveProduction(mine, last).write();
             mine.removeProduction(last);
             return p;
         },
         {cityKey}},
        {"the growth policy", Command::CITY_GROWTH_POLICY,
         [&] {
             mine.setGrowthPolicy(tarsune::world::CityGrowthPolicy::Raze);
             return tarsune::world::SetCityGrowthPolicy(mine).write();
         },
         {cityKey}},
        {"the growth policy back", Command::CITY_GROWTH_POLICY,
         [&] {
             mine.setGrowthPolicy(tarsune::world::CityGrowthPolicy::Grow);
             return tarsune::world::SetCityGrowthPolicy(mine).write();
         },
         {cityKey}},
        {"colonists moved", Command::TRANSFER_COLONISTS,
         [&] {
             unsigned int from = 0;
             while (from < 3 && mine.getColonists(from) == 0) {
                 ++from;
             }
             const unsigned int to = from == 3 ? 0 : 3;
             const tarsune::world::TransferColonists command(mine, from, to, 1);
             command.apply(mirror, me.getID());
             return command.write();
         },
         {cityKey}},
        {"a tile chosen to acquire", Command::SET_TERRITORY_TO_ACQUIRE,
         [&] {
             Territory* chosen = nullptr;
             for (Territory* each : mirror.getTerritoryManager().getItems()) {
                 if (each != nullptr && each != mine.getTerritoryToAcquire() && each->canBeAcquiredByCity(mine)) {
                     chosen = each;
                 }
             }
             EXPECT_NE(chosen, nullptr);
             mine.setTerritoryToAcquire(chosen);
             return tarsune::world::SetTerritoryToAcquire(mine).write();
         },
         {cityKey}},
        // The server's city then takes the tile into its harvest, which a
        // client's city leaves to the server's record: the tile is compared.
        {"a tile handed to the other city", Command::TRANSFER_TERRITORY_CONTROL,
         [&] {
             tile->transferControl(&mineOther);
             return tarsune::world::TransferTerritoryControl(*tile, mineOther).write();
         },
         {"Territory " + std::to_string(tile->getID())}},
        {"a building sold", Command::SELL,
         [&] {
             tarsune::world::BuildingType& building = mirror.getBuildingTypeManager().get(sellable->getName());
             EXPECT_TRUE(mine.canSell(building));
             mine.sell(building);
             return tarsune::world::Sell(mine, building.getName()).write();
         },
         {cityKey}},
        {"a building bought from the options", Command::PURCHASE_PRODUCTION,
         [&] {
             // The first row of the options the city can buy.
             std::string name;
             auto firstBought = [&](const auto& producables) {
                 for (const auto* producable : producables) {
                     if (name.empty() && mine.canPurchase(*producable)) {
                         name = producable->getName();
                     }
                 }
             };
             firstBought(mine.getProducableUnitDesigns());
             firstBought(mine.getProducableOperations());
             firstBought(mine.getProducableBuildings());
             EXPECT_FALSE(name.empty());
             return tarsune::world::PurchaseProduction(mine, name, -1).write();
         },
         {},
         [&] {
             return city.hasPurchasedProductionThisTurn() &&
                    fullRecordsOf(mirror)[cityKey] == fullRecordsOf(*world)[cityKey];
         }},
        // Before the trooper leaves the city.
        {"a unit refitted", Command::REFIT_UNIT,
         [&] {
             std::unique_ptr<tarsune::world::UnitDesign> design;
             for (const tarsune::world::UnitDesign* listed : me.getUnitDesignManager().getAll()) {
                 if (design == nullptr && listed->getUnitType() != nullptr &&
                     listed->getUnitType()->getCategory() == myTrooper.getType()->getCategory() &&
                     listed->isProducable() && listed->getRequirements().isSatisfied(me) &&
                     !(myTrooper.getSpec() == *listed)) {
                     design = std::make_unique<tarsune::world::UnitDesign>(mirror, listed->getName());
                 }
             }
             orvek::core::Packet p;
             EXPECT_NE(design, nullptr);
             if (design != nullptr) {
                 refitSpec = design->UnitSpec::getName();
                 p << tarsune::world::RefitUnit(myTrooper, *design).write();
             }
             return p;
         },
         {},
         [&] {
             const Unit* mirrored = mirror.getUnitManager().contains(trooper->getID());
             return trooper->getSpec().getName() == refitSpec && mirrored != nullptr &&
                    fullRecordsOf(mirror)[unitKey] == fullRecordsOf(*world)[unitKey];
         }},
        {"a unit order", Command::ORDER,
         [&] {
             // The refit made the mirror's trooper anew.
             Unit& mover = mirror.getUnitManager().get(trooper->getID());
             Territory* target = nullptr;
             for (Territory* next : mover.getTerritory()->getNeighbors()) {
                 if (target == nullptr && next->isLand() && next->getCity() == nullptr) {
                     target = next;
                 }
             }
             orderTarget = testsupport::found(target, "free land beside the trooper").getID();
             mover.setOrderByName("Move", true);
             mover.setTarget(target, true);
             return tarsune::world::UnitOrder(mover).write();
         },
         {}},
        {"the tax rate", Command::TAX_RATE,
         [&] {
             me.setTaxRate(me.getTaxRate() == 12 ? 8 : 12);
             return tarsune::world::SetTaxRate(me.getTaxRate()).write();
         },
         {}},
        {"an operation deployed", Command::OPERATION_ORDER,
         [&] {
             Operation& mySatellite = mirror.getOperationManager().get(satellite->getID());
             const tarsune::world::Territory& at = *mine.getTerritory();
             satelliteTarget = at.getID();
             mySatellite.setOrderByName(tarsune::world::Order::DEPLOY);
             mySatellite.setTerritory(&mirror.getTerritoryManager().get(satelliteTarget));
             return tarsune::world::OperationOrder(mySatellite).write();
         },
         {},
         [&] {
             // Deployed: it reveals around its target, or is on its way.
             const Operation* deploying = world->getOperationManager().contains(satellite->getID());
             return ada0.getRevealedTerritoriesByID().count(satelliteTarget) != 0 ||
                    (deploying != nullptr && deploying->getOrder() != nullptr &&
                     deploying->getOrder()->getName() == tarsune::world::Order::DEPLOY &&
                     deploying->getTerritory() != nullptr && deploying->getTerritory()->getID() == satelliteTarget);
         }},
        {"research started", Command::START_RESEARCH,
         [&] {
             const tarsune::world::Technology* chosen = nullptr;
             for (const tarsune::world::Technology* each : mirror.getTechnologyManager().getAll()) {
                 const tarsune::world::TieredEntity* tiered = each;
                 if (chosen == nullptr && me.getTechnologies().count(const_cast<tarsune::world::Technology*>(each)) == 0 &&
                     each != me.getResearchingTechnology() && tiered->getRequirements().isSatisfied(me)) {
                     chosen = each;
                 }
             }
             research = testsupport::found(chosen, "a technology to research").getName();
             orvek::core::Packet p = tarsune::world::StartResearch(*chosen).write();
             me.setResearchingTechnology(const_cast<tarsune::world::Technology*>(chosen));
             return p;
         },
         {},
         [&] {
             return ada0.getResearchingTechnology() != nullptr && ada0.getResearchingTechnology()->getName() == research &&
                    me.getResearchingTechnology() != nullptr && me.getResearchingTechnology()->getName() == research;
         }},
        {"a diplomatic offer", Command::DIPLOMACY_ACTION,
         [&] {
             tarsune::world::Player& partner = mirror.getPlayerManager().get(1);
             EXPECT_TRUE(me.getDiplomacy().canPerformAction(tarsune::world::DiplomacyAction::OfferOpenBorders, partner));
             tarsune::world::DiplomacyAction action(mirror, tarsune::world::DiplomacyAction::OfferOpenBorders, &me,
                                                    &partner, "", "");
             action.setCaption("");
             return tarsune::world::PerformDiplomacyAction(action).write();
         },
         {},
         [&] {
             const tarsune::world::DiplomacyAction* pending = player(1).getDiplomacy().getPendingActionFrom(ada0);
             return pending != nullptr && pending->getType() == tarsune::world::DiplomacyAction::OfferOpenBorders &&
                    bob->count(Command::DIPLOMACY_ACTION) > 0;
         }},
        {"the unit designs", Command::RECORDS,
         [&] {
             tarsune::world::UnitDesign* design = me.getUnitDesignManager().getAll().front();
             design->setDisplayName("Pathfinder");
             return tarsune::world::SetUnitDesigns(me.getUnitDesignManager()).write();
         },
         {},
         [&] { return designsRecord(*world) == designsRecord(mirror); }},
        {"the former orders left to the player", Command::DISABLED_FORMER_ORDERS,
         [&] { return tarsune::world::SetDisabledFormerOrders(disabledFormerOrders).write(); },
         {},
         [&] { return ada0.getDisabledFormerOrders() == disabledFormerOrders; }},
        {"a save asked for", Command::SAVE_GAME, [&] { return orvek::core::Packet(); },
         {},
         [&] { return ada->count(Command::SAVE_GAME) > savesBefore; }},
        {"the turn ended", Command::READY, [&] { return orvek::core::Packet(); },
         {},
         [&] { return ada0.isReady() && me.isReady(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The mirror holds what the server sent before the client acts.
        ASSERT_TRUE(pumpUntil([&] {
            for (const std::string& key : k.records) {
                if (fullRecordsOf(mirror)[key] != fullRecordsOf(*world)[key]) {
                    return false;
                }
            }
            return true;
        }));
        const orvek::core::Packet payload = k.apply();
        std::map<std::string, std::string> expected;
        for (const std::string& key : k.records) {
            expected[key] = fullRecordsOf(mirror)[key];
        }
        send(*ada, k.command, payload);
        EXPECT_TRUE(pumpUntil([&] {
            if (k.taken) {
                return k.taken();
            }
            if (k.command == Command::ORDER) {
                // Taken: the trooper heads for the tile, or stands on it already.
                return trooper->getTerritory()->getID() == orderTarget ||
                       (trooper->getOrder() != nullptr && trooper->getOrder()->getName() == "Move" &&
                        trooper->getTarget() != nullptr && trooper->getTarget()->getID() == orderTarget);
            }
            if (k.command == Command::TAX_RATE) {
                return ada0.getTaxRate() == me.getTaxRate();
            }
            for (const auto& [key, bytes] : expected) {
                if (fullRecordsOf(*world)[key] != bytes) {
                    return false;
                }
            }
            return true;
        })) << [&] {
            std::string differing;
            for (const auto& [key, bytes] : expected) {
                if (fullRecordsOf(*world)[key] != bytes) {
                    differing += " " + key;
                }
            }
            return "differing:" + differing;
        }();
    }

    // A colonist lock leaves the mirror as it is: the server's record
    // brings its result.
    ASSERT_TRUE(pumpUntil([&] { return fullRecordsOf(mirror)[cityKey] == fullRecordsOf(*world)[cityKey]; }));
    const std::string beforeLock = fullRecordsOf(*world)[cityKey];
    send(*ada, Command::TOGGLE_COLONIST_LOCK, tarsune::world::ToggleColonistLock(mine, 1).write());
    EXPECT_TRUE(pumpUntil([&] { return fullRecordsOf(*world)[cityKey] != beforeLock; }));
    EXPECT_TRUE(pumpUntil([&] { return fullRecordsOf(mirror)[cityKey] == fullRecordsOf(*world)[cityKey]; }));
}

} // namespace
} // namespace tarsune::testing

namespace tarsune::testing {
namespace {

// A single-player game with five computer players (one of each playable
// faction) runs its turns through the server, and the client's mirror, built
// only from what the server sent (WORLD, then RECORDS and the processing
// commands), matches the server's world after every turn.
TEST_F(GameCommandsTest, ASinglePlayerGameWithFiveComputerPlayersRunsTwentyTurnsAndTheMirrorFollows) {
    using tarsune::world::Serializer;
    createGame({"Ada"}, 5);
    startSession();
    ada = &join("Ada", 0, true, true);
    Operation* pod = colonyPodOf(0);
    ASSERT_NE(pod, nullptr);
    send(*ada, Command::OPERATION_ORDER, orderPayload(pod->getID(), "Deploy", player(0).getStartTerritory()->getID()));
    ASSERT_TRUE(pumpUntil([&] { return unitOf(0, "Settler") != nullptr; }));
    settle();
    std::set<std::string> factions;
    for (unsigned int id = 0; id <= 5; ++id) {
        factions.insert(player(id).getFactionName());
    }
    EXPECT_EQ(factions.size(), 6u);

    // A player's record as the server would write it with the client's
    // revealed tiles in place of its own (restored at once).
    auto withMirrorsTiles = [&](unsigned int id, unsigned int pass) {
        tarsune::world::Player& server = player(id);
        const tarsune::world::Player& mirrored = ada->mirror->getPlayerManager().get(id);
        const auto ownRevealed = server.getRevealedTerritoriesByID();
        const auto ownExplored = server.getExploredTerritoriesByID();
        server.setRevealedTerritoriesByID(mirrored.getRevealedTerritoriesByID());
        orvek::core::Packet record;
        world->getSerializer().serializePlayer(server, record, pass);
        server.setRevealedTerritoriesByID(ownRevealed);
        server.setExploredTerritoriesByID(ownExplored);
        return record.getData();
    };

    for (unsigned int turn = 2; turn <= 21; ++turn) {
        ASSERT_TRUE(endTurn(*ada)) << "turn " << turn;
        settle(20);
        ASSERT_EQ(world->getParameters().getTurn(), turn);
        ASSERT_EQ(ada->mirror->getParameters().getTurn(), turn);
        // Every entity's live record is the same on both sides, but for the
        // revealed tiles of a computer player: those its units' fights reveal
        // are not announced, as they serve only its own sight on the server.
        const auto serverFull = fullRecordsOf(*world);
        const auto mirrorFull = fullRecordsOf(*ada->mirror);
        for (const auto& [name, bytes] : serverFull) {
            const auto found = mirrorFull.find(name);
            ASSERT_TRUE(found != mirrorFull.end()) << "turn " << turn << ": " << name;
            if (found->second == bytes) {
                continue;
            }
            std::istringstream words(name);
            std::string kind;
            unsigned int id = 0;
            words >> kind >> id;
            const bool computersRevealed = kind == "Player" && player(id).isAIControlled() &&
                                           found->second == withMirrorsTiles(id, Serializer::Pass::FULL);
            EXPECT_TRUE(computersRevealed) << "turn " << turn << ": " << name;
        }
        EXPECT_EQ(serverFull.size(), mirrorFull.size()) << "turn " << turn;
        // The whole-world streams are equal but for what only the server
        // keeps:
        // - the events of other players (a client learns its own and
        //   everyone's);
        // - the values that live records leave out (pass 2 of players,
        //   diplomacy and units: sent events, advancement durations,
        //   discoveries, report schedules, aggression counters, healing);
        // - of the other players, the technologies and explored tiles (pass
        //   3): a live player record carries neither, and a client learns
        //   another's explored tiles only from a shared map;
        // - the once-per-game events that the client's world raises itself
        //   ("FlavorPlanetFullyExplored" for that spectator), in a free slot
        //   of its event table.
        for (const std::string& name : differingRecords(*world, *ada->mirror)) {
            std::istringstream words(name);
            std::string kind;
            unsigned int id = 0;
            std::string passWord;
            unsigned int pass = 0;
            words >> kind >> id >> passWord >> pass;
            bool serverOnly = false;
            if (kind == "Event") {
                const tarsune::world::Event* event = world->getEventManager().contains(id);
                const tarsune::world::Event* mirrored = ada->mirror->getEventManager().contains(id);
                const bool othersEvent = event != nullptr && event->getReceiver() != 0 && event->getReceiver() != -1;
                const bool raisedByClient =
                    mirrored != nullptr && mirrored->getType() == tarsune::world::Event::FlavorPlanetFullyExplored;
                serverOnly = othersEvent && (mirrored == nullptr || raisedByClient);
            } else if ((kind == "Player" || kind == "Diplomacy" || kind == "Unit") && pass == 2) {
                serverOnly = true;
            } else if (kind == "Player" && pass == 3) {
                // The controlled player's explored tiles are the server's.
                serverOnly = id != 0;
            }
            EXPECT_TRUE(serverOnly) << "turn " << turn << ": " << name;
        }
    }
    // The computer players played: they founded cities, and the client saw them.
    std::size_t computerCities = 0;
    for (unsigned int id = 1; id <= 5; ++id) {
        computerCities += player(id).getCities().size();
    }
    EXPECT_GT(computerCities, 0u);
    auto cityCount = [](const tarsune::world::World& of) {
        std::size_t count = 0;
        for (const City* city : of.getCityManager().getItems()) {
            count += city != nullptr ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(cityCount(*ada->mirror), cityCount(*world));
}

} // namespace
} // namespace tarsune::testing

// End to end: the real TarsuneServer, spoken to over TCP as the client
// program does.

namespace tarsune::testing {
namespace {

// A saved single-player game on the smallest map: the human in slot 0 and
// computer players behind, as the client sends it (header record first).
orvek::core::Packet smallSavedGame(unsigned int computers, unsigned int seed) {
    orvek::core::LanguageManager language("language");
    tarsune::world::World world(language, true, 1);
    tarsune::server::Data data(language, world);
    data.load(tarsune::core::Data::DIRECTORY);
    world.getParameters().setSize(0);
    tarsune::world::PlayerManager& players = world.getPlayerManager();
    for (unsigned int id = 0; id <= computers; ++id) {
        tarsune::world::Player* player = players.create(world, id, id == 0 ? "Ana" : "");
        player->setHumanControlled(id == 0);
        player->setAIControlled(id != 0);
        player->setFaction(players.getAvailablePlayerFactions().at(0));
    }
    world.create(seed);
    world.setControllerID(0);
    orvek::core::Packet contents;
    world.getSerializer().serializeSaveGameHeader(contents);
    world.getSerializer().serializeWorld(contents);
    return contents;
}

class ServerGameTest : public ServerFixture {
protected:
    // A client that has loaded the saved game on a fresh server and holds
    // the whole world.
    TestClient* startGame(const orvek::core::Packet& saved) {
        if (startServer() == 0) {
            return nullptr;
        }
        TestClient* client = join("Ana", true);
        if (client == nullptr) {
            return nullptr;
        }
        client->send(Command::WORLD, saved);
        if (!client->waitFor(Command::WORLD_COMPLETE).has_value()) {
            return nullptr;
        }
        return client;
    }

    static tarsune::world::Unit* unitOf(tarsune::world::World& world, const std::string& type) {
        for (tarsune::world::Unit* unit : world.getPlayerManager().get(0).getUnits()) {
            if (unit->getType()->getName() == type) {
                return unit;
            }
        }
        return nullptr;
    }
};

TEST_F(ServerGameTest, OrdersAndProductionComeBackAsRecordsAndReadyRunsTheTurn) {
    TestClient* client = startGame(smallSavedGame(2, 31));
    ASSERT_NE(client, nullptr) << log();
    tarsune::world::World& mirror = client->getMirror()->getWorld();
    tarsune::world::Player& ana = mirror.getPlayerManager().get(0);

    // The colony pod lands: the units it brings reach the client as records.
    tarsune::world::Operation* pod = nullptr;
    for (tarsune::world::Operation* operation : ana.getOperations()) {
        if (operation->getType().getCategoryName() == "ColonyPod") {
            pod = operation;
        }
    }
    ASSERT_NE(pod, nullptr);
    client->send(Command::OPERATION_ORDER, orderPayload(pod->getID(), "Deploy", ana.getStartTerritory()->getID()));
    ASSERT_TRUE(client->waitUntilTrue([&] { return unitOf(mirror, "Settler") != nullptr; }, ANSWER_TIMEOUT)) << log();

    // A unit order: the settler founds a city.
    tarsune::world::Unit* settler = unitOf(mirror, "Settler");
    client->send(Command::ORDER, orderPayload(settler->getID(), "BuildCity", settler->getTerritory()->getID()));
    ASSERT_TRUE(client->waitUntilTrue([&] { return !ana.getCities().empty(); }, ANSWER_TIMEOUT)) << log();
    City& city = *ana.getCities().front();

    // A production change.
    const std::string item =
        city.getProductionQueue().size() > 0 && city.getProductionQueue().at(0) == "CreditsInf" ? "GrowthInf"
                                                                                                 : "CreditsInf";
    orvek::core::Packet production;
    production << static_cast<unsigned short>(city.getID()) << item;
    client->send(Command::SET_PRODUCTION, production);
    ASSERT_TRUE(client->waitUntilTrue(
        [&] { return city.getProductionQueue().size() > 0 && city.getProductionQueue().at(0) == item; }, ANSWER_TIMEOUT))
        << log();

    // READY: the turn, between its two processing commands, with its records.
    client->settle(Milliseconds(200));
    const std::size_t before = client->history.size();
    client->send(Command::READY);
    ASSERT_TRUE(client->waitFor(Command::PROCESSING_FINISHED).has_value()) << log();
    std::vector<unsigned short> turn;
    for (std::size_t i = before; i < client->history.size(); ++i) {
        turn.push_back(client->history[i].getCommand());
    }
    const auto started = std::find(turn.begin(), turn.end(), Command::PROCESSING_STARTED);
    const auto finished = std::find(turn.begin(), turn.end(), Command::PROCESSING_FINISHED);
    ASSERT_NE(started, turn.end());
    ASSERT_LT(started, finished);
    EXPECT_NE(std::find(started, finished, Command::RECORDS), finished);
    EXPECT_EQ(mirror.getParameters().getTurn(), 2u);
    EXPECT_TRUE(client->mirrorErrors.empty()) << client->mirrorErrors.front();
}

TEST_F(ServerGameTest, ASavedGameLoadsAgainAsTheSameGame) {
    TestClient* client = startGame(smallSavedGame(2, 32));
    ASSERT_NE(client, nullptr) << log();
    client->send(Command::READY);
    ASSERT_TRUE(client->waitFor(Command::PROCESSING_FINISHED).has_value()) << log();
    client->send(Command::SAVE_GAME);
    const auto answer = client->waitFor(Command::SAVE_GAME);
    ASSERT_TRUE(answer.has_value()) << log();
    // The client writes the save data behind its header.
    orvek::core::Packet saved;
    client->getMirror()->getWorld().getSerializer().serializeSaveGameHeader(saved);
    saved.getData() += answer->getPayload();
    // The save data as a world of its own.
    Mirror direct;
    orvek::core::Packet data(answer->getPayload());
    direct.getWorld().load(data);
    ASSERT_EQ(direct.getWorld().getParameters().getTurn(), 2u);

    // A new server loads it, and what it sends is that game.
    clients.clear();
    kill(server->getID(), SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return !server->isRunning(); }));
    TestClient* again = startGame(saved);
    ASSERT_NE(again, nullptr) << log();
    EXPECT_TRUE(again->mirrorErrors.empty());
    // Loading recomputes the computer players' sight, which explores the
    // tiles they see: their reference records (pass 3) are the one part that
    // may differ from the saved stream.
    // The whole world as the new server sent it (the game runs on after it).
    Mirror sent;
    bool found = false;
    for (const NetworkMessage& message : again->history) {
        if (message.getCommand() == Command::WORLD) {
            orvek::core::Packet world(message.getPayload());
            sent.getWorld().load(world);
            found = true;
        }
    }
    ASSERT_TRUE(found);
    for (const std::string& name : differingRecords(direct.getWorld(), sent.getWorld())) {
        std::istringstream words(name);
        std::string kind;
        unsigned int id = 0;
        std::string passWord;
        unsigned int pass = 0;
        words >> kind >> id >> passWord >> pass;
        EXPECT_TRUE(kind == "Player" && pass == 3 && id != 0) << name;
    }
}

TEST_F(ServerGameTest, ForgedCommandsChangeNothingAndTheServerRunsOn) {
    TestClient* client = startGame(smallSavedGame(1, 33));
    ASSERT_NE(client, nullptr) << log();
    tarsune::world::World& mirror = client->getMirror()->getWorld();
    // A unit of the computer player, a diplomatic answer to no offer, a
    // malformed order.
    tarsune::world::Unit* foreign = nullptr;
    for (tarsune::world::Unit* unit : mirror.getUnitManager().getItems()) {
        if (unit != nullptr && unit->getPlayer()->getID() != 0) {
            foreign = unit;
            break;
        }
    }
    ASSERT_NE(foreign, nullptr);
    tarsune::world::Territory* next = *foreign->getTerritory()->getNeighbors().begin();
    client->send(Command::ORDER, orderPayload(foreign->getID(), "Move", next->getID()));
    orvek::core::Packet answer;
    answer << static_cast<unsigned char>(tarsune::world::DiplomacyAction::AllianceAccepted)
           << static_cast<unsigned char>(0) << static_cast<unsigned char>(1) << std::string() << std::string()
           << std::string();
    client->send(Command::DIPLOMACY_ACTION, answer);
    orvek::core::Packet shortOrder;
    shortOrder << static_cast<unsigned char>(1);
    client->send(Command::ORDER, shortOrder);
    EXPECT_TRUE(logShows("Refused ORDER from connection")) << log();
    EXPECT_TRUE(logShows("Refused DIPLOMACY_ACTION from connection")) << log();
    EXPECT_TRUE(logShows("malformed payload")) << log();
    client->settle(Milliseconds(300));
    EXPECT_EQ(client->count(Command::RECORDS), 0u);
    EXPECT_TRUE(serverRuns());
    // The next good command is taken.
    client->send(Command::READY);
    EXPECT_TRUE(client->waitFor(Command::PROCESSING_FINISHED).has_value()) << log();
}

} // namespace
} // namespace tarsune::testing
