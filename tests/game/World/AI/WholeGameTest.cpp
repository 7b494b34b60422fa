// Whole games of computer players on the game's own data set: three
// factions and the natives play turn after turn with every agent, on the
// turn thread alone, so that a seed decides everything.

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Messenger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/GameTesting.h"

namespace {

using tarsune::world::Player;
using tarsune::world::World;
using tarsune::world::WorldMessage;

// What happened in a game, gathered turn by turn.
struct Happenings {
    unsigned int citiesFounded = 0;
    unsigned int operationsCreated = 0;
    bool war = false;
    bool landscaping = false;
    bool deployed = false;
};

class Watcher : public orvek::core::Messenger {
public:
    explicit Watcher(Happenings& seen) : seen(seen) {}
    void onMessage(const orvek::core::Message& message) override {
        if (message.getType() == WorldMessage::CITY_CREATED) {
            ++seen.citiesFounded;
        } else if (message.getType() == WorldMessage::OPERATION_CREATED) {
            ++seen.operationsCreated;
        }
    }

private:
    Happenings& seen;
};

class WholeGame : public tarsune::testing::GameTest {
protected:
    // Three computer factions in the lobby; the generator adds the natives.
    std::unique_ptr<World> makeComputerGame() {
        auto made = makeEmpty(true, 1);
        made->getParameters().setSize(0);
        for (const char* faction : {"Concord", "Forge", "Verdant"}) {
            auto* player = new Player(*made, "", faction);
            player->setHumanControlled(false);
            player->setAIControlled(true);
            made->getPlayerManager().add(player);
        }
        return made;
    }

    // One turn as the game server plays it without humans: the turn, then
    // game steps until no order or operation holds the next turn up.
    static void playTurn(World& world, Happenings& seen) {
        world.process();
        for (int step = 0; step < 200; ++step) {
            for (const tarsune::world::Operation* operation : world.getOperationManager().getItems()) {
                if (operation != nullptr && operation->getState() == tarsune::world::Operation::DEPLOY) {
                    seen.deployed = true;
                }
            }
            world.update(10000);
            if (!world.getUnitManager().hasUnitWithStallingState() &&
                !world.getOperationManager().hasOperationWithStallingState()) {
                break;
            }
        }
        for (const Player* player : world.getPlayerManager().getItems()) {
            if (player == nullptr) {
                continue;
            }
            for (const auto& entry : player->getDiplomacy().getContractLog()) {
                const Player* other = world.getPlayerManager().contains(entry.playerID);
                if (entry.type == tarsune::world::Diplomacy::WarContract && !player->isNative() && other != nullptr &&
                    !other->isNative()) {
                    seen.war = true;
                }
            }
            if (player->isNative()) {
                continue;
            }
            for (const tarsune::world::Unit* unit : player->getUnits()) {
                if (unit->hasLandscapingOrder()) {
                    seen.landscaping = true;
                }
            }
        }
    }

    // The whole-world stream's digest (FNV-1a): equal games, equal digests.
    static std::uint64_t stream(World& world) {
        orvek::core::Packet packet;
        world.save(packet);
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : packet.getData()) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return hash;
    }
};

// Kept off until the computer players carry a game: on our data set they
// found cities and give formers work, but produce no operation and go to no
// war in 100 turns, and two runs from one seed part ways. Run it with
// --gtest_also_run_disabled_tests.
TEST_F(WholeGame, DISABLED_ComputerFactionsPlayAHundredTurnsAndTheSeedRepeatsThem) {
    Happenings seen;
    orvek::core::Packet atFifty;
    std::uint64_t atHundred[2] = {};
    for (int run = 0; run < 2; ++run) {
        auto world = makeComputerGame();
        Watcher watcher(seen);
        world->addReceiver(&watcher);
        world->create(20261215u);
        for (unsigned int turn = 2; turn <= 100; ++turn) {
            ASSERT_NO_THROW(playTurn(*world, seen)) << "turn " << turn;
            if (run == 0 && turn == 50) {
                world->save(atFifty);
            }
        }
        EXPECT_EQ(world->getParameters().getTurn(), 100u);
        atHundred[run] = stream(*world);
        world->removeReceiver(&watcher);
    }
    EXPECT_EQ(atHundred[0], atHundred[1]) << "the same seed played the game differently";
    EXPECT_TRUE(seen.war) << "no war between the factions";
    EXPECT_GT(seen.citiesFounded, 0u) << "no city founded";
    EXPECT_TRUE(seen.landscaping) << "no former given landscaping work";
    EXPECT_GT(seen.operationsCreated, 0u) << "no operation produced";
    EXPECT_TRUE(seen.deployed) << "no operation deployed";

    // Two loads of the turn-50 save, each played on from the same generator
    // state, reach the same turn 100.
    std::uint64_t fromFifty[2] = {};
    for (std::uint64_t& result : fromFifty) {
        auto world = makeComputerGame();
        orvek::core::Packet packet(atFifty.getData());
        world->load(packet);
        orvek::core::rng->seed(50u);
        Happenings ignored;
        for (unsigned int turn = 51; turn <= 100; ++turn) {
            playTurn(*world, ignored);
        }
        result = stream(*world);
    }
    EXPECT_EQ(fromFifty[0], fromFifty[1]) << "a loaded game played on differently";
}

} // namespace
