/*
 * Checks how the research agent picks a technology: by value under the strategy weights, by list
 * order on a tie, and not at all when there is nothing to decide. The fixture writes three
 * technologies, loads a world and makes one computer-controlled player. A test then founds a city
 * that does research, sets weights and calls process() on the agent held by the player's AI. The
 * city has to come before the run wherever a choice is expected, because process() leaves the
 * target alone while the player makes no research.
 */
#include "game/World/AI/ResearchAgent.h"

#include <regex>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "game/World/AI/AI.h"
#include "game/World/AI/StrategyAgent.h"
#include "game/World/City.h"
#include "game/World/Player.h"
#include "game/World/Technology.h"
#include "tests/game/World/ResearchTesting.h"

namespace {

using tarsune::world::ai::ResearchAgent;

// Searches the player's own AI by dynamic type, so a test drives the same instance that works with
// that player's weights. A missing agent throws, which ends the test with a message instead of a
// null access.
ResearchAgent& researchOf(tarsune::world::Player& player) {
    for (tarsune::world::ai::Agent* agent : player.getAI().getAgents()) {
        if (auto* found = dynamic_cast<ResearchAgent*>(agent)) {
            return *found;
        }
    }
    throw std::logic_error("no research agent");
}

// Alpha scores with "Build", Beta with "Fight"; both cost the same and share
// a tier, so only the weights and the random spread tell them apart. Hidden
// is never researchable. The player has a city doing research.
class ResearchAgentTest : public tarsune::testing::ResearchTest {
protected:
    void SetUp() override {
        ResearchTest::SetUp();
        const auto scored = [](const std::string& strategy) {
            return technologyText("tier=\"0\" cost=\"10\"",
                                  effects("<score add=\"1\" strategy=\"" + strategy + "\"/>"));
        };
        writeGame("Technologies/Alpha.xml", scored("Build"));
        writeGame("Technologies/Beta.xml", scored("Fight"));
        // Hidden scores nine times as much as Alpha under the same strategy, so with a positive
        // "Build" weight it would win if it ever became a candidate.
        writeGame("Technologies/Hidden.xml",
                  technologyText("tier=\"0\" cost=\"10\" hidden=\"true\"",
                                 effects("<score add=\"9\" strategy=\"Build\"/>")));
        writeGame("Features/City.xml", "<feature type=\"City\"/>");
        loadWorlds("8 6");
        // The count and the loop below must agree: 4 goes with the keys Neutral0 to Neutral3.
        language->set("Cities/NeutralCount", 4u);
        for (unsigned int i = 0; i < 4; ++i) {
            language->set("Cities/Neutral" + std::to_string(i), "Oasis" + std::to_string(i));
        }
        world->getGenerator().generateTerritories();
        // Turns the generated map into land throughout, so that cities at fixed coordinates do not
        // depend on what the generator laid there.
        for (auto* territory : world->getTerritoryManager().getItems()) {
            territory->setLand(true);
        }
        player = addPlayer("Ada");
        player->setAIControlled(true);
        alpha = &technology("Alpha");
        beta = &technology("Beta");
    }

    void addResearchingCity(int x = 3, int y = 2) { addResearchingCity(*player, x, y); }
    // An ASSERT here returns from this helper only; the calling test goes on after it.
    void addResearchingCity(tarsune::world::Player& owner, int x, int y) {
        tarsune::world::City* city = tile(*world, x, y).addCity("City", owner);
        ASSERT_NE(city, nullptr);
        // Its one colonist, a worker since the founding, does research.
        city->setProductionColonists(0);
        city->setResearchColonists(1);
        // The output is worked out again after the colonist has changed jobs, before the check
        // below reads the player's research.
        city->refreshResourceOutput(0);
        ASSERT_GT(owner.getResearchPerTurn(true), 0.0);
    }

    void weigh(double build, double fight) { weigh(*player, build, fight); }
    // addStrategy sums on a repeated name, so weights pile up: weigh(1.0, 0.0) twice on one player
    // leaves "Build" at 2.
    void weigh(tarsune::world::Player& owner, double build, double fight) {
        auto& strategy = owner.getAI().getStrategyAgent();
        strategy.addStrategy("Build", build);
        strategy.addStrategy("Fight", fight);
    }

    tarsune::world::Technology* alpha = nullptr;
    tarsune::world::Technology* beta = nullptr;
};

TEST_F(ResearchAgentTest, ChoosesTheBestValueUnderTheWeights) {
    // Each row gets a player of its own, so no weight or target carries over. The two weights lie
    // far enough apart for a spread of under a tenth: in the last row Alpha falls no lower than
    // -1.1, while Beta starts at -2.
    const struct {
        const char* name;
        int x;
        double build, fight;
        const char* chosen;
    } cases[] = {
        {"build", 1, 1.0, 0.5, "Alpha"},
        {"fight", 4, 0.5, 1.0, "Beta"},
        // A negative value still wins when the other is lower.
        {"both negative", 7, -1.0, -2.0, "Alpha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tarsune::world::Player& owner = *addPlayer(c.name);
        owner.setAIControlled(true);
        addResearchingCity(owner, c.x, 3);
        // Only the two scored technologies are left to research.
        owner.getTechnologies().insert(&technology("Optics"));
        owner.getTechnologies().insert(&technology("Genetics"));
        // Exactly Alpha and Beta must be left. An unscored technology with value 0 would beat both
        // in the row with two negative weights.
        ASSERT_EQ(owner.getResearchableTechnologies().size(), 2u);
        weigh(owner, c.build, c.fight);
        // Repeated because of the random spread: a choice that hung on it would be likely to flip
        // within ten runs.
        for (int run = 0; run < 10; ++run) {
            researchOf(owner).process();
            ASSERT_NE(owner.getResearchingTechnology(), nullptr);
            EXPECT_EQ(owner.getResearchingTechnology()->getName(), c.chosen);
        }
    }
}

// Without weights every value is 0 and the first researchable technology is
// taken.
TEST_F(ResearchAgentTest, EqualValuesTakeTheFirstInListOrder) {
    addResearchingCity();
    const auto researchable = player->getResearchableTechnologies();
    // With a single entry the first would win without any tie.
    ASSERT_GE(researchable.size(), 2u);
    researchOf(*player).process();
    EXPECT_EQ(player->getResearchingTechnology(), researchable.front());
}

// Natives, players without research and players with nothing to research
// keep their target.
TEST_F(ResearchAgentTest, LeavesTheTargetWhenThereIsNothingToDecide) {
    // The weights favour Alpha while the target is Beta, so a decision taken by mistake would show
    // as a change of target.
    weigh(1.0, 0.0);
    player->setResearchingTechnology(beta);
    ASSERT_EQ(player->getResearchingTechnology(), beta);
    researchOf(*player).process(); // no research per turn yet
    EXPECT_EQ(player->getResearchingTechnology(), beta);

    addResearchingCity();
    for (auto* technology : player->getResearchableTechnologies()) {
        player->getTechnologies().insert(technology);
    }
    // One pass must have been enough; a technology unlocked by those just inserted would still be
    // listed here.
    ASSERT_TRUE(player->getResearchableTechnologies().empty());
    researchOf(*player).process();
    EXPECT_EQ(player->getResearchingTechnology(), beta);
}

TEST_F(ResearchAgentTest, TracesForHumanControlledPlayers) {
    addResearchingCity();
    weigh(1.0, 0.0);
    player->setHumanControlled(true);
    // The capture starts after weigh(), because addStrategy prints a line of its own for a
    // human-controlled player and the first pattern is anchored to Alpha's line.
    testing::internal::CaptureStdout();
    researchOf(*player).process();
    const std::string out = testing::internal::GetCapturedStdout();
    // Alpha's weight of 1 carries the random part, so digits may follow 1.0. Beta's weight of 0
    // stays a plain 0 whatever is drawn.
    EXPECT_TRUE(std::regex_search(out, std::regex("^ResearchAgent: Alpha 1\\.0[0-9]* 0\\n"))) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("\\nResearchAgent: Beta 0 0\\n"))) << out;
}

} // namespace
