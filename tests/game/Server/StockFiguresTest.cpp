// What the client shows of a player's stocks against what the turns book: a
// single player founds a city and ends its turns with research under way,
// and after every turn the mirror's food and mineral stocks and balances (the
// top bar's figures) are the server's, and the next turn changes the stocks
// by just those balances (down to nothing at most). An advancement acquired
// in the turn leaves both stocks whole numbers, their fractions dropped.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/Core/Command.h"
#include "game/World/City.h"
#include "game/World/Commands/StartResearch.h"
#include "game/World/Operation.h"
#include "game/World/OperationType.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/Technology.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Server/SessionTesting.h"

namespace {

using tarsune::core::Command;
using tarsune::testing::orderPayload;
using tarsune::world::Player;

class StockFiguresTest : public tarsune::testing::SessionTest {
protected:
    tarsune::world::Unit* settler() const {
        for (tarsune::world::Unit* unit : player(0).getUnits()) {
            if (unit->getType()->getName() == "Settler") {
                return unit;
            }
        }
        return nullptr;
    }

    // Ada's research, chosen as the research panel sends it when she has
    // none: the first technology she can research.
    void research() {
        if (player(0).getResearchingTechnology() != nullptr) {
            return;
        }
        const std::vector<tarsune::world::Technology*> open = player(0).getResearchableTechnologies();
        if (open.empty()) {
            return;
        }
        send(*ada, Command::START_RESEARCH, tarsune::world::StartResearch(*open.front()).write());
        ASSERT_TRUE(pumpUntil([&] { return player(0).getResearchingTechnology() != nullptr; }));
    }

    Peer* ada = nullptr;
};

TEST_F(StockFiguresTest, TheTopBarsBalancesAreWhatTheNextTurnBooks) {
    createGame({"Ada"}, 4);
    startSession();
    ada = &join("Ada", 0, true, true);
    ada->mirror->setControllerID(0);
    tarsune::world::Operation* pod = colonyPodOf(0);
    ASSERT_NE(pod, nullptr);
    send(*ada, Command::OPERATION_ORDER, orderPayload(pod->getID(), "Deploy", player(0).getStartTerritory()->getID()));
    ASSERT_TRUE(pumpUntil([&] { return settler() != nullptr; }));
    send(*ada, Command::ORDER, orderPayload(settler()->getID(), "BuildCity", settler()->getTerritory()->getID()));
    ASSERT_TRUE(pumpUntil([&] { return !player(0).getCities().empty(); }));
    settle();

    const Player& mirrored = ada->mirror->getPlayerManager().get(0);
    struct Stock {
        const char* name;
        double (Player::*stock)() const;
        double (Player::*perTurn)() const;
    };
    const Stock stocks[] = {{"food", &Player::getFood, &Player::getFoodPerTurn},
                            {"minerals", &Player::getMinerals, &Player::getMineralsPerTurn}};
    std::string mismatches;
    unsigned int advancements = 0;
    for (unsigned int turn = 2; turn <= 30; ++turn) {
        research();
        settle(20);
        double before[2];
        double shown[2];
        for (unsigned int n = 0; n < 2; ++n) {
            const Stock& each = stocks[n];
            before[n] = (player(0).*each.stock)();
            shown[n] = (mirrored.*each.perTurn)();
            EXPECT_NEAR(shown[n], (player(0).*each.perTurn)(), 1e-9)
                << "turn " << turn - 1 << ": the " << each.name << " balance the client shows";
            EXPECT_NEAR((mirrored.*each.stock)(), before[n], 1e-9)
                << "turn " << turn - 1 << ": the " << each.name << " stock the client shows";
        }
        const std::size_t acquired = player(0).getAdvancements().size();
        ASSERT_TRUE(endTurn(*ada)) << "turn " << turn;
        settle(20);
        ASSERT_EQ(world->getParameters().getTurn(), turn);
        const bool advanced = player(0).getAdvancements().size() != acquired;
        advancements += advanced ? 1 : 0;
        for (unsigned int n = 0; n < 2; ++n) {
            const double after = (player(0).*stocks[n].stock)();
            double booked = std::max(before[n] + shown[n], 0.0);
            booked = advanced ? std::trunc(booked) : booked;
            if (std::abs(after - booked) > 1e-9) {
                std::ostringstream line;
                line << " turn " << turn << (advanced ? " (advancement)" : "") << " " << stocks[n].name << " " << before[n] << " -> " << after
                     << " (shown " << shown[n] << ");";
                mismatches += line.str();
            }
        }
    }
    // The game had something to book: a growing city and advancements.
    EXPECT_GT(advancements, 0u);
    EXPECT_GT(player(0).getPopulation(), 1.0);
    EXPECT_EQ(mismatches, "");
}

} // namespace
