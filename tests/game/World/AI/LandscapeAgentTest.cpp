/*
 * Checks how the LandscapeAgent shares out formers among tiles with vegetation to clear, and what
 * becomes of the formers left over. The fixture leaves two such tiles on the map, and settle()
 * puts them under a city and zeroes the owner's threat field before the agent runs. Tests then
 * call process() and read orders and targets, or compare priorities and evaluateMove() directly. A
 * priority below 0 marks wanted work; divided by the distance plus one it gives the efficiency of
 * a move, and the lowest efficiency wins.
 */
#include "game/World/AI/LandscapeAgent.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/World/AI/FieldAgentTesting.h"

namespace {

using tarsune::world::Unit;
using tarsune::world::WorldMessage;
using tarsune::world::ai::NEIGHBORS;

// A city on (6, 6) that controls (7, 6) with fungus, (8, 6) with thicket,
// which is more wanted gone, and the plain (6, 7).
class LandscapeAgent : public tarsune::testing::FieldAgentTest {
protected:
    void SetUp() override {
        FieldAgentTest::SetUp();
        // Strips the loaded map so that the two sites set below are the only ones. The bounds
        // repeat the 24 by 16 of dimension() and have to change with it.
        for (int x = 0; x < 24; ++x) {
            for (int y = 0; y < 16; ++y) {
                at(x, y).setFeatures({});
            }
        }
        setFeature(7, 6, "Fungus");
        setFeature(8, 6, "Thicket");
    }

    // The zeroed threat field keeps danger out of the result unless a test writes some in. (6, 7)
    // is listed as land that has nothing to clear.
    tarsune::world::City& settle(tarsune::world::Player& owner) {
        clearThreats(owner);
        return cityWith(6, 6, owner, {{7, 6}, {8, 6}, {6, 7}});
    }

    Unit& former(int x, int y, tarsune::world::Player& owner) { return idleUnit("Former", x, y, owner); }
};

TEST_F(LandscapeAgent, FormersTakeTheBestWorkOneATileAndTheRestGoHome) {
    tarsune::world::City& city = settle(*computer);
    Unit& first = former(6, 6, *computer);
    Unit& second = former(6, 6, *computer);
    Unit& third = former(6, 6, *computer);
    tarsune::world::ai::LandscapeAgent& agent = computer->getAI().getLandscapeAgent();
    agent.process();

    // Removing a feature without yields is worth 1; the thicket adds 2.
    const std::vector<double>& priorities = agent.getPriorities();
    EXPECT_DOUBLE_EQ(priorities[at(7, 6).getID()], -1.0);
    EXPECT_DOUBLE_EQ(priorities[at(8, 6).getID()], -3.0);
    EXPECT_EQ(priorities[at(6, 7).getID()], 0.0);
    // The thicket two tiles away (-3 / 3) beats the fungus next door (-1 / 2).
    EXPECT_EQ(orderOf(first), "ClearThicket");
    EXPECT_EQ(first.getTarget(), &at(8, 6));
    // The priority is divided by the distance plus one: -3 / (2 + 1) = -1 here and -1 / (1 + 1) =
    // -0.5 for the second former. The plus one also covers a former already on its site, at
    // distance 0.
    EXPECT_DOUBLE_EQ(first.getMoveEfficiency(), -1.0);
    EXPECT_EQ(orderOf(second), "ClearFungus");
    EXPECT_EQ(second.getTarget(), &at(7, 6));
    EXPECT_DOUBLE_EQ(second.getMoveEfficiency(), -0.5);
    // Nothing left for the third: without a home it walks to the nearest city.
    EXPECT_EQ(orderOf(third), "Move");
    // The third former already stands in the city, so it gets a Move order to its own tile.
    EXPECT_EQ(third.getTarget(), city.getTerritory());
}

TEST_F(LandscapeAgent, DangerAndForeignersKeepFormersAway) {
    settle(*computer);
    // The war is what makes the third player's marine an enemy in the last case.
    enterWar(*computer, *third);
    const struct {
        const char* name;
        bool threat;
        bool foreigner;
        const char* target;
    } cases[] = {
        {"both free", false, false, "(8, 6)"},
        {"hostile power next to the thicket", true, false, "(7, 6)"},
        {"an enemy on the thicket", false, true, "(7, 6)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from zero threat; otherwise the power written for one case would still
        // be there in the next.
        auto& field = clearThreats(*computer);
        if (c.threat) {
            field[at(8, 6).getID()].totalPower[NEIGHBORS] = 1.0;
        }
        Unit* enemy = c.foreigner ? &idleUnit("Marine", 8, 6, *third) : nullptr;
        Unit& worker = former(6, 6, *computer);
        computer->getAI().getLandscapeAgent().process();
        // The thicket is the better site when nothing is in the way, so a target of (7, 6) shows
        // that it was ruled out.
        EXPECT_EQ(targetOf(worker), c.target);
        removeUnit(worker);
        if (enemy != nullptr) {
            removeUnit(*enemy);
        }
    }
}

TEST_F(LandscapeAgent, WeakFormersAreLeftAloneAndStartedWorkIsFinished) {
    settle(*computer);
    Unit& weak = former(6, 6, *computer);
    weak.setHealth(0.67);
    Unit& busy = former(7, 6, *computer);
    busy.setOrderByName("ClearFungus", true);
    busy.setTarget(&at(7, 6), true);
    // ClearFungus takes three turns, so two rounds leave the work started but not finished.
    for (int turn = 0; turn < 2; ++turn) {
        busy.executeOrder();
        busy.process();
        // The order has durationState "Work", so the former is put back to idle after each round.
        busy.setState(Unit::IDLE, false, false, true);
    }
    ASSERT_EQ(busy.getOrderDuration(), 2u);
    // Stands on the same tile as the busy former, so distances are equal and only the started work
    // can make their ratings differ.
    Unit& fresh = former(7, 6, *computer);
    tarsune::world::ai::LandscapeAgent& agent = computer->getAI().getLandscapeAgent();
    std::vector<tarsune::world::Territory*> targets;
    // evaluateMove() is called here before any process(), so the targets have to be built first.
    agent.buildTargets(targets);
    // Another site is worth a third to a former two turns into its work.
    EXPECT_DOUBLE_EQ(agent.evaluateMove(busy, at(8, 6)), agent.evaluateMove(fresh, at(8, 6)) / 3.0);
    EXPECT_DOUBLE_EQ(agent.evaluateMove(busy, at(7, 6)), agent.evaluateMove(fresh, at(7, 6)));
    // Has to go before process(), or it would compete for the same two sites.
    removeUnit(fresh);

    agent.process();
    // The weak former is not even sent home.
    EXPECT_EQ(weak.getOrder(), nullptr);
    EXPECT_EQ(weak.getTarget(), &at(6, 6));
    // Its own site at -1 / 1 still beats the thicket at -3 / 2 / 3.
    EXPECT_EQ(orderOf(busy), "ClearFungus");
    // The thicket is one tile away, -3 / (1 + 1) = -1.5, and would beat the -1 of its own site.
    // Cut to a third it is only -0.5, so the former stays.
    EXPECT_EQ(busy.getTarget(), &at(7, 6));
}

TEST_F(LandscapeAgent, AHomeCityBindsTheFormerToItsLand) {
    settle(*computer);
    tarsune::world::City& other = cityWith(12, 6, *computer, {{13, 6}});
    // It stands next to the fungus of the first city, work that is near but does not belong to its
    // home.
    Unit& bound = former(7, 7, *computer);
    bound.setHome(other.getTerritory());
    computer->getAI().getLandscapeAgent().process();
    // Nothing to do around its home: back there.
    EXPECT_EQ(orderOf(bound), "Move");
    EXPECT_EQ(bound.getTarget(), other.getTerritory());

    // Without home and without any city it stays where it stands.
    Unit& stray = former(3, 12, *third);
    // A player not run by the computer has only its automated formers ordered, as the test with
    // the human shows, and the stray is not automated.
    third->setAIControlled(true);
    clearThreats(*third);
    third->getAI().getLandscapeAgent().process();
    EXPECT_EQ(orderOf(stray), "Move");
    EXPECT_EQ(stray.getTarget(), &at(3, 12));
}

TEST_F(LandscapeAgent, AHumansOwnWorkSitesAreLeftToHim) {
    settle(*human);
    Unit& manual = former(8, 6, *human);
    manual.setOrderByName("ClearThicket", true);
    manual.setTarget(&at(8, 6), true);
    Unit& automated = former(6, 6, *human);
    automated.setAutomatized(true);
    Unit& idle = former(6, 6, *human);
    tarsune::world::ai::LandscapeAgent& agent = human->getAI().getLandscapeAgent();
    EXPECT_TRUE(agent.isAppliedToHumans());
    agent.process();
    // The human's former is at work on the thicket, and the positive value keeps others off it.
    // The automated one therefore takes the fungus, although the thicket would rate better from
    // (6, 6).
    EXPECT_EQ(agent.getPriorities()[at(8, 6).getID()], 1.0);
    EXPECT_EQ(orderOf(automated), "ClearFungus");
    EXPECT_EQ(automated.getTarget(), &at(7, 6));
    // The human's own formers are never ordered.
    EXPECT_EQ(orderOf(manual), "ClearThicket");
    EXPECT_EQ(idle.getOrder(), nullptr);
}

TEST_F(LandscapeAgent, ReordersAreAnnouncedWhenAsked) {
    settle(*computer);
    Unit& worker = former(8, 6, *computer);
    tarsune::world::ai::LandscapeAgent& agent = computer->getAI().getLandscapeAgent();
    const struct {
        bool announce;
        std::size_t messages;
    } cases[] = {
        {false, 0},
        // The first run gives the order; the second finds it unchanged.
        {true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announce);
        // Taking the order away makes the first run of each case give a new one. The target is the
        // former's own tile, which is also the site.
        worker.setOrder(nullptr, true);
        worker.setTarget(&at(8, 6), true);
        agent.setSendUpdatesOnReorder(c.announce);
        // Cleared after the setters, so that only messages sent during process() are counted.
        messages.clear();
        agent.process();
        EXPECT_EQ(orderOf(worker), "ClearThicket");
        EXPECT_EQ(messages.count(WorldMessage::UNIT_CHANGED), c.messages);
        messages.clear();
        agent.process();
        // Holds with announcing on as well: a run that confirms the same order sends nothing.
        EXPECT_EQ(messages.count(WorldMessage::UNIT_CHANGED), 0u);
    }
    // The agent belongs to the computer's AI and is only borrowed here, so the setting is put
    // back.
    agent.setSendUpdatesOnReorder(false);
}

} // namespace
