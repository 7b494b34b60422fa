#include "game/World/AI/Planning.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/AI/AI.h"
#include "game/World/AI/DeployAgent.h"
#include "game/World/AI/MoveAgent.h"
#include "game/World/Operation.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/OperationManager.h"
#include "tests/game/World/MapTesting.h"

namespace {

using tarsune::world::Operation;
using tarsune::world::Territory;
using tarsune::world::Unit;
using Pair = std::pair<std::size_t, std::size_t>;

// Runs the shared assignment on a score table (rows: candidates, columns:
// targets) and lists the (candidate, target) pairs executed, in order.
struct Plan {
    std::vector<std::vector<double>> scores;
    std::set<std::size_t> fullAfterOne; // targets that take one candidate only
    std::set<std::size_t> skipped;      // candidates that do not take part

    std::vector<Pair> run() const {
        std::vector<Pair> executed;
        const std::size_t targets = scores.empty() ? 0 : scores.front().size();
        tarsune::world::ai::assignGreedily(
            scores.size(), targets, [&](std::size_t i) { return skipped.count(i) == 0; },
            [&](std::size_t i, std::size_t j) { return scores[i][j]; },
            [&](std::size_t i, std::size_t j, double) {
                executed.emplace_back(i, j);
                return fullAfterOne.count(j) != 0;
            });
        return executed;
    }
};

TEST(Planning, AssignsBestFirstWithItsTieBreaks) {
    const struct {
        const char* name;
        Plan plan;
        std::vector<Pair> executed;
    } cases[] = {
        {"nothing to plan", {{}, {}, {}}, {}},
        {"no targets", {{{}, {}}, {}, {}}, {}},
        {"zero and positive scores are not wanted", {{{0.0, 1.0}, {2.0, 0.0}}, {}, {}}, {}},
        {"best score first", {{{-1.0, -3.0}, {-2.0, -0.5}}, {}, {}}, {{0, 1}, {1, 0}}},
        // Equal scores: the lower candidate index is assigned first; the
        // target is then full, so the other takes its next best target.
        {"equal scores, full target", {{{-5.0, -1.0}, {-5.0, -2.0}}, {0}, {}}, {{0, 0}, {1, 1}}},
        // Equal scores of one candidate: the lower target index.
        {"equal targets", {{{-4.0, -4.0}}, {}, {}}, {{0, 0}}},
        // A target that never reports full takes every candidate.
        {"never full", {{{-1.0, -0.5}, {-2.0, -0.1}, {-3.0, -9.0}}, {}, {}}, {{2, 1}, {1, 0}, {0, 0}}},
        // A candidate whose best target is full takes its next best one; one
        // without a negative score for a free target gets nothing.
        {"next best target", {{{-3.0, -1.0}, {-2.0, 1.0}}, {0}, {}}, {{0, 0}}},
        {"skipped candidate", {{{-3.0}, {-1.0}}, {}, {0}}, {{1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.plan.run(), c.executed);
    }
}

// Scores and outcomes of the move planner by (unit, territory).
class TableMoveAgent : public tarsune::world::ai::MoveAgent {
public:
    using MoveAgent::MoveAgent;
    void process() override {}
    void buildTargets(std::vector<Territory*>&) override {}
    double evaluateMove(const Unit& unit, const Territory& territory) const override {
        const auto found = scores.find({&unit, &territory});
        return found == scores.end() ? 0.0 : found->second;
    }
    bool executeMove(Unit& unit, Territory& territory) override {
        moves.emplace_back(&unit, &territory);
        return full.count(&territory) != 0;
    }
    bool isCandidate(const Unit& unit) const override { return excluded.count(&unit) == 0; }

    std::map<std::pair<const Unit*, const Territory*>, double> scores;
    std::set<const Territory*> full;
    std::set<const Unit*> excluded;
    std::vector<std::pair<Unit*, Territory*>> moves;
};

class TableDeployAgent : public tarsune::world::ai::DeployAgent {
public:
    using DeployAgent::DeployAgent;
    void buildTargets(std::vector<Territory*>& targets) override { targets = territories; }
    double evaluateDeploy(const Operation& operation, const Territory& territory) const override {
        const auto found = scores.find({&operation, &territory});
        return found == scores.end() ? 0.0 : found->second;
    }
    bool executeDeploy(Operation& operation, Territory& territory) override {
        deploys.emplace_back(&operation, &territory);
        return true;
    }
    bool isCandidate(const Operation& operation) const override { return excluded.count(&operation) == 0; }

    std::vector<Territory*> territories;
    std::map<std::pair<const Operation*, const Territory*>, double> scores;
    std::set<const Operation*> excluded;
    std::vector<std::pair<Operation*, Territory*>> deploys;
};

class PlanningAgents : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        player = new tarsune::world::Player(*world, "Bot", "");
        player->setAIControlled(true);
        world->getPlayerManager().add(player);
        for (auto& unit : units) {
            unit = std::make_unique<Unit>(*world);
        }
        a = &tile(*world, 1, 1);
        b = &tile(*world, 3, 2);
    }
    void TearDown() override {
        for (auto& unit : units) {
            unit.reset();
        }
        MapTest::TearDown();
    }

    tarsune::world::Player* player = nullptr;
    std::unique_ptr<Unit> units[3];
    Territory* a = nullptr;
    Territory* b = nullptr;
};

// Each assigned unit keeps its score as move efficiency, never below -100;
// an unassigned unit keeps the one it had.
TEST_F(PlanningAgents, MovesStoreCappedEfficiencies) {
    TableMoveAgent agent(player->getAI());
    Unit& first = *units[0];
    Unit& second = *units[1];
    Unit& third = *units[2];
    third.setMoveEfficiency(-7.0);
    agent.scores[{&first, a}] = -250.0;
    agent.scores[{&second, a}] = -40.0;
    agent.scores[{&third, b}] = 3.0;
    agent.orderMoves({&first, &second, &third}, {a, b});
    EXPECT_EQ(agent.getMaxTargetCount(), world->getTerritoryManager().getItems().size());
    ASSERT_EQ(agent.moves.size(), 2u);
    EXPECT_EQ(agent.moves[0], std::make_pair(&first, a));
    EXPECT_EQ(agent.moves[1], std::make_pair(&second, a));
    EXPECT_DOUBLE_EQ(first.getMoveEfficiency(), -100.0);
    EXPECT_DOUBLE_EQ(second.getMoveEfficiency(), -40.0);
    EXPECT_DOUBLE_EQ(third.getMoveEfficiency(), -7.0);

    // Empty lists change nothing.
    agent.moves.clear();
    agent.orderMoves({}, {a, b});
    agent.orderMoves({&first}, {});
    EXPECT_TRUE(agent.moves.empty());
    EXPECT_DOUBLE_EQ(first.getMoveEfficiency(), -100.0);
}

// A unit listed twice is two candidates; a full target sends the copy to its
// next best target; a listed unit that is no candidate is skipped.
TEST_F(PlanningAgents, MovesCountListIndicesAndAskIsCandidate) {
    TableMoveAgent agent(player->getAI());
    Unit& first = *units[0];
    Unit& second = *units[1];
    agent.scores[{&first, a}] = -9.0;
    agent.scores[{&first, b}] = -1.0;
    agent.scores[{&second, a}] = -20.0;
    agent.full.insert(a);
    agent.excluded.insert(&second);
    agent.orderMoves({&second, &first, &first}, {a, b});
    const std::vector<std::pair<Unit*, Territory*>> expected = {{&first, a}, {&first, b}};
    EXPECT_EQ(agent.moves, expected);
    EXPECT_DOUBLE_EQ(first.getMoveEfficiency(), -1.0);
    EXPECT_DOUBLE_EQ(second.getMoveEfficiency(), 0.0);
}

// orderDeploys does not ask isCandidate; the default run keeps only the
// player's candidate operations, in ID order, and does nothing without one.
TEST_F(PlanningAgents, DeploysFilterOnlyInTheDefaultRun) {
    auto* other = new tarsune::world::Player(*world, "Eve", "");
    world->getPlayerManager().add(other);
    auto* own = new Operation(*world);
    own->setPlayer(player);
    auto* excluded = new Operation(*world);
    excluded->setPlayer(player);
    auto* foreign = new Operation(*world);
    foreign->setPlayer(other);
    for (Operation* operation : {own, excluded, foreign}) {
        world->getOperationManager().add(operation);
    }
    TableDeployAgent agent(player->getAI());
    agent.territories = {a, b};
    agent.excluded.insert(excluded);
    for (Operation* operation : {own, excluded, foreign}) {
        agent.scores[{operation, a}] = -5.0;
        agent.scores[{operation, b}] = -1.0;
    }
    agent.scores[{excluded, a}] = -50.0;

    agent.orderDeploys({excluded, own}, {a, b});
    std::vector<std::pair<Operation*, Territory*>> expected = {{excluded, a}, {own, b}};
    EXPECT_EQ(agent.deploys, expected);

    agent.deploys.clear();
    agent.process();
    expected = {{own, a}};
    EXPECT_EQ(agent.deploys, expected);

    agent.deploys.clear();
    agent.excluded.insert(own);
    agent.process();
    EXPECT_TRUE(agent.deploys.empty());
}

} // namespace
