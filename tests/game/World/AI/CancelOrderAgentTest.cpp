/*
 * Runs the agent once for the computer player and checks that an idle unit loses its order and is
 * targeted at its own tile, while a unit in the WORK state keeps both order and target.
 */
#include "game/World/AI/CancelOrderAgent.h"

#include <gtest/gtest.h>

#include "tests/game/World/AI/FieldAgentTesting.h"

namespace {

using tarsune::world::Unit;

// The fixture hides the agent's own name in this namespace, so the test spells the agent out in
// full.
class CancelOrderAgent : public tarsune::testing::FieldAgentTest {};

TEST_F(CancelOrderAgent, IdleUnitsTargetTheirOwnTileAndWorkersKeepWorking) {
    Unit& walker = idleUnit("Marine", 4, 4, *computer);
    walker.setOrderByName("Move", true);
    walker.setTarget(&at(9, 4), true);
    walker.setMoveEfficiency(-40.0);
    Unit& worker = idleUnit("Former", 6, 6, *computer);
    worker.setOrderByName("ClearFungus", true);
    worker.setTarget(&at(6, 7), true);
    worker.setState(Unit::WORK, false, false, true);
    // Non-zero, so the check for 0 shows that working units have their efficiency reset too.
    worker.setMoveEfficiency(-7.0);
    // Another player's unit is not this agent's business.
    Unit& foreign = idleUnit("Marine", 8, 8, *human);
    foreign.setOrderByName("Move", true);
    foreign.setTarget(&at(10, 8), true);
    foreign.setMoveEfficiency(-3.0);

    tarsune::world::ai::CancelOrderAgent agent(computer->getAI());
    agent.process();

    EXPECT_EQ(walker.getOrder(), nullptr);
    EXPECT_EQ(walker.getTarget(), &at(4, 4));
    EXPECT_EQ(walker.getMoveEfficiency(), 0.0);
    EXPECT_EQ(orderOf(worker), "ClearFungus");
    EXPECT_EQ(worker.getTarget(), &at(6, 7));
    EXPECT_EQ(worker.getMoveEfficiency(), 0.0);
    EXPECT_EQ(orderOf(foreign), "Move");
    EXPECT_EQ(foreign.getTarget(), &at(10, 8));
    EXPECT_EQ(foreign.getMoveEfficiency(), -3.0);
}

} // namespace
