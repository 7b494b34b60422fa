// The game-over statistics over the real world library: the demographics
// rows, the rounding of the scores, the category views and the refresh on
// statistics changes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Graph.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "game/Client/GUI/World/GameOverPanel.h"
#include "game/World/FactionManager.h"
#include "game/World/PlayerManager.h"
#include "game/World/Statistics.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

using tarsune::client::gui::world::GameOverPanel;

// Headless: the histories hold at most one value, so that the graphs build
// no line mesh without a graphics context (the drawn graph has a test of its
// own under a real window).
class GameOverPanelTest : public worldmodestesting::WorldModesTest {
protected:
    void SetUp() override {
        // The base class must run first, since it sets up the world, the players and the language
        // table used below. The human and the computer player share one faction; the third player
        // gets none here, so its row falls back to the player's own name.
        WorldModesTest::SetUp();
        human->setFaction(&world->getFactionManager().get("Pilgrims"));
        computer->setFaction(&world->getFactionManager().get("Pilgrims"));
        language->set("Factions/Pilgrims", "Pilgrim Host");
    }

    GameOverPanel& panel() const { return *hud().getGameOverPanel(); }

    // The four category scores each become a history of one value, while the total is passed as a
    // history itself. The record goes to the player's statistics; a test that wants an open panel
    // to follow sends STATISTICS_CHANGED afterwards.
    static void setScores(tarsune::world::Player& player, const std::vector<double>& total, double diplomacy,
                          double economy, double military, double research) {
        tarsune::world::Statistics::Record record;
        record.totalScores = total;
        record.diplomacyScores = {diplomacy};
        record.economyScores = {economy};
        record.militaryScores = {military};
        record.researchScores = {research};
        player.getStatistics().apply(record);
    }

    // The caption of the demographics row of a player, as its text reads.
    std::string row(const tarsune::world::Player& player) const {
        orvek::gui::List& table = *panel().getDemographicsContainer()->getTable();
        // Rows are named by the player's ID as text, so the lookup does not depend on their order.
        // A missing row, or an item of another kind, yields "(none)", which makes the caller's
        // search fail with readable output instead of a null access.
        auto* item = dynamic_cast<orvek::gui::ListItem*>(table.getItem(orvek::core::toString(player.getID())));
        return item == nullptr ? std::string("(none)") : item->getCenterLabel()->getCaption().toString();
    }

    std::string selectedView() const {
        const std::vector<std::pair<std::string, const orvek::gui::Component*>> views = {
            {"Demographics", panel().getDemographicsContainer()}, {"Total", panel().getTotalContainer()},
            {"Diplomacy", panel().getDiplomacyContainer()},       {"Economy", panel().getEconomyContainer()},
            {"Military", panel().getMilitaryContainer()},         {"Research", panel().getResearchContainer()}};
        // Joins the names of all visible views with a plus sign. If switching left the old view
        // open the result would read "Demographics+Total" and differ from the single name the
        // tests expect; with no view open it is empty.
        std::string shown;
        for (const auto& [name, view] : views) {
            if (view->isVisible()) {
                shown += (shown.empty() ? "" : "+") + name;
            }
        }
        return shown;
    }
};

TEST(GameOverScoreTest, ScoresAreRoundedHalvesAwayFromZero) {
    // The two halves pin the rule down: 2.5 must give 3, where rounding to even would give 2, and
    // -2.5 must give -3, where rounding halves upwards would give -2.
    const std::pair<double, const char*> cases[] = {{2.5, "3"},     {-2.5, "-3"}, {1234.4, "1234"}, {0.0, "0"},
                                                    {0.49, "0"},    {-0.5, "-1"}, {99.5, "100"},    {7.0, "7"},
                                                    {-1234.6, "-1235"}};
    for (const auto& [score, text] : cases) {
        EXPECT_EQ(GameOverPanel::formatScore(score), text) << score;
    }
}

TEST_F(GameOverPanelTest, TheTableListsEveryFactionPlayerWithItsLatestScores) {
    // The scores are set before the panel is shown, because showing it fills the table. They
    // appear rounded: 2.5 as 3, -2.5 as -3 and 1234.4 as 1234.
    setScores(*human, {2.5}, -2.5, 1234.4, 0.0, 7.0);
    computer->setDifficulty(3);
    computer->setWinner(true);
    world->getParameters().setVictory(2);
    panel().setVisible(true, true);

    orvek::gui::List& table = *panel().getDemographicsContainer()->getTable();
    // Ann, Bot and Cy; the natives have no row.
    ASSERT_EQ(table.getItemCount(), 3u);
    const std::string ann = row(*human);
    EXPECT_NE(ann.find("Pilgrim Host"), std::string::npos) << ann;
    // The human is neither a computer player nor the winner, so its row has neither the difficulty
    // suffix, which starts with " - ", nor the victory suffix, which starts with an opening
    // bracket.
    EXPECT_EQ(ann.find(" - "), std::string::npos) << ann;
    EXPECT_EQ(ann.find(" ("), std::string::npos) << ann;
    for (const char* part : {"Total: 3", "Diplomacy: -3", "Economy: 1234", "Military: 0", "Research: 7"}) {
        EXPECT_NE(ann.find(part), std::string::npos) << part << " in " << ann;
    }
    // A computer player that won carries both suffixes, difficulty first.
    const std::string bot = row(*computer);
    const std::string difficulty = " - " + language->get("WorldParameters/Difficulty3");
    const std::string victory = " (" + language->get("WorldParameters/Victory2") + ")";
    // Both suffixes must be known to exist before their positions are compared: a missing one
    // gives npos, the largest value, and a lost victory suffix would then still pass the
    // comparison below.
    ASSERT_NE(bot.find(difficulty), std::string::npos) << bot;
    ASSERT_NE(bot.find(victory), std::string::npos) << bot;
    EXPECT_LT(bot.find(difficulty), bot.find(victory));
    // Empty histories read 0.
    EXPECT_NE(bot.find("Total: 0"), std::string::npos) << bot;
    // A player without a faction shows its name as it is.
    EXPECT_NE(row(*third).find("Cy"), std::string::npos);

    ASSERT_GE(table.getSelectedItemID(), 0);
    EXPECT_EQ(table.getSelectedItem()->getName(), orvek::core::toString(human->getID()));
}

TEST_F(GameOverPanelTest, ANameWithoutAFactionIsNeverReadAsMarkup) {
    third->setName("<style name='Huge'/>Cy");
    panel().setVisible(true, true);
    EXPECT_NE(row(*third).find("<style name='Huge'/>Cy"), std::string::npos) << row(*third);
}

TEST_F(GameOverPanelTest, NoRowIsSelectedWithoutTheControlledPlayer) {
    // With the controller set to 15, none of the three rows belongs to the controlled player, so
    // the table keeps the selection value -1 for no row.
    world->setControllerID(15);
    panel().setVisible(true, true);
    EXPECT_EQ(panel().getDemographicsContainer()->getTable()->getSelectedItemID(), -1);
}

TEST_F(GameOverPanelTest, ShowingAlwaysOpensOnTheDemographics) {
    panel().setVisible(true, true);
    EXPECT_EQ(selectedView(), "Demographics");
    for (const char* category : {"Total", "Diplomacy", "Economy", "Military", "Research"}) {
        // Choosing a category by its name has to open that view and close the one before it. The
        // last one chosen is Research, so the reopening below also shows that the panel does not
        // return to the view it was closed on.
        panel().getCategoryList()->setSelectedItem(category, true);
        EXPECT_EQ(selectedView(), category);
    }
    panel().setVisible(false, true);
    panel().setVisible(true, true);
    EXPECT_EQ(selectedView(), "Demographics");
}

TEST_F(GameOverPanelTest, TheGraphsHoldOneLinePerFactionPlayer) {
    setScores(*human, {3.0}, 0.0, 0.0, 0.0, 0.0);
    panel().setVisible(true, true);
    const auto& series = panel().getTotalContainer()->getGraph()->getSeries();
    ASSERT_EQ(series.size(), 3u);
    // The addresses are compared, not the values: a series refers to the player's own history, so
    // the statistics have to stay alive as long as the graph uses them. The series come in the
    // order human, computer, third.
    EXPECT_EQ(series[0].first, &human->getStatistics().getTotalScores());
    EXPECT_EQ(series[0].second, human->getColor());
    EXPECT_EQ(series[1].first, &computer->getStatistics().getTotalScores());
    EXPECT_EQ(panel().getResearchContainer()->getGraph()->getSeries()[2].first,
              &third->getStatistics().getResearchScores());
}

TEST_F(GameOverPanelTest, StatisticsChangesRefreshOnlyAVisiblePanel) {
    setScores(*human, {5.0}, 0.0, 0.0, 0.0, 0.0);
    panel().setVisible(true, true);
    panel().setVisible(false, true);
    setScores(*human, {42.0}, 0.0, 0.0, 0.0, 0.0);
    world->sendMessage(tarsune::world::WorldMessage::STATISTICS_CHANGED, nullptr);
    // The message arrived while the panel was hidden, so the row still holds the 5 from the first
    // showing. Showing the panel again brings the 42, and once it is open the message alone is
    // enough to bring the 43.
    EXPECT_NE(row(*human).find("Total: 5"), std::string::npos);
    panel().setVisible(true, true);
    EXPECT_NE(row(*human).find("Total: 42"), std::string::npos);
    setScores(*human, {43.0}, 0.0, 0.0, 0.0, 0.0);
    world->sendMessage(tarsune::world::WorldMessage::STATISTICS_CHANGED, nullptr);
    EXPECT_NE(row(*human).find("Total: 43"), std::string::npos);
}

TEST_F(GameOverPanelTest, ContinueOnlyHidesThePanel) {
    panel().setVisible(true, true);
    panel().getContinueButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_FALSE(panel().isVisible());
    // The button closes the statistics and leaves the world screen open behind them, so the player
    // can go on looking at the map.
    EXPECT_TRUE(screen->isVisible());
}

} // namespace
