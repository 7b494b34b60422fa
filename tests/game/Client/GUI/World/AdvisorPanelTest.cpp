// The frame the research, diplomacy, economy and military panels share: the
// advisor column at the left, the bar along the bottom that ends in Close,
// and a missing advisor picture warned of without losing the column.

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/World/AdviceGrade.h"
#include "game/Client/GUI/World/AdvisorPanel.h"
#include "game/Client/GUI/World/DiplomacyPanel.h"
#include "game/Client/GUI/World/EconomyPanel.h"
#include "game/Client/GUI/World/MilitaryPanel.h"
#include "game/Client/GUI/World/ResearchPanel.h"
#include "game/World/City.h"
#include "game/World/Player.h"
#include "game/World/Statistics.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Unit.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"
#include "tests/support/LoggerState.h"

namespace {

using orvek::core::Vector;
using tarsune::client::gui::world::AdvisorPanel;

// A frame of its own, to build the column from any texture name.
class BareAdvisorPanel : public AdvisorPanel {
public:
    BareAdvisorPanel(orvek::gui::GUI& gui, const std::string& texture, float reserved)
        : AdvisorPanel(gui, Vector(640.0f, 480.0f), "Bare") {
        createAdvisorColumn(texture, orvek::video::Text("Advice"), reserved);
        createButtonBar({}, "Close");
    }
};

class AdvisorPanelTest : public worldmodestesting::WorldModesTest {
protected:
    std::vector<std::pair<const char*, AdvisorPanel*>> panels() const {
        return {{"research", hud().getResearchPanel()},
                {"diplomacy", hud().getDiplomacyPanel()},
                {"economy", hud().getEconomyPanel()},
                {"military", hud().getMilitaryPanel()}};
    }

    static float columnHeight(AdvisorPanel& panel) {
        return panel.getContent().getDimension().getY() - orvek::gui::Button::getDefaultDimension().getY() - 8.0f;
    }
};

TEST_F(AdvisorPanelTest, TheColumnStandsLeftAndTheBarBelowItEndingInClose) {
    using Keys = std::vector<std::pair<int, std::vector<int>>>;
    for (const auto& [name, panel] : panels()) {
        SCOPED_TRACE(name);
        ASSERT_NE(panel, nullptr);
        orvek::gui::LayoutContainer& column = *panel->getAdvisorContainer();
        const float picture = panel->getAdvisorImage()->getDimension().getX();
        EXPECT_GE(picture, 128.0f);
        EXPECT_EQ(column.getDimension().getX(), picture + 4.0f);
        EXPECT_EQ(column.getDimension().getY(), columnHeight(*panel));
        EXPECT_EQ(column.getPosition().getX(), 0.0f);
        // The picture over the advice, both in the column.
        EXPECT_EQ(panel->getAdvisorImage()->getAbsolutePosition().getX(), column.getAbsolutePosition().getX() + 2.0f);
        EXPECT_GT(panel->getAdviceLabel()->getAbsolutePosition().getY(),
                  panel->getAdvisorImage()->getAbsolutePosition().getY() +
                      panel->getAdvisorImage()->getDimension().getY());
        EXPECT_TRUE(panel->getAdviceLabel()->isWordWrap());

        orvek::gui::LayoutContainer& bar = *panel->getButtonBar();
        EXPECT_EQ(bar.getDimension().getX(), panel->getContent().getDimension().getX());
        EXPECT_GE(bar.getPosition().getY(), column.getPosition().getY() + column.getDimension().getY());
        ASSERT_FALSE(bar.getChildren().empty());
        orvek::gui::Button* close = panel->getCloseButton();
        EXPECT_EQ(bar.getChildren().back(), close);
        for (orvek::gui::Component* other : bar.getChildren()) {
            EXPECT_LE(other->getPosition().getX(), close->getPosition().getX());
        }
        EXPECT_EQ(close->getCaption().toString(), world->getLanguageManager().get("GUI/Close"));
        EXPECT_EQ(close->getKeys(), (Keys{{orvek::input::Key::ESCAPE, {}}, {orvek::input::Key::SPACE, {}}}));

        panel->setVisible(true, true);
        ASSERT_TRUE(panel->isVisible());
        close->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        EXPECT_FALSE(panel->isVisible());
    }
}

TEST_F(AdvisorPanelTest, AMissingPictureIsWarnedOfAndTheColumnKeepsItsWidth) {
    const struct {
        const char* texture;
        float reserved;
        float width;
        bool warned;
    } cases[] = {
        {"Advisors/Nowhere", 0.0f, 132.0f, true},
        {"Advisors/Nowhere", 100.0f, 132.0f, true},
        {"Advisors/Economy", 0.0f, 164.0f, false},
        {"Advisors/Economy", 100.0f, 164.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.texture) + " reserving " + std::to_string(c.reserved));
        testsupport::LoggerState logState;
        const std::string logPath = ::testing::TempDir() + "AdvisorPanelPicture.log";
        orvek::core::logger.setLogFile(logPath, std::ios_base::out);
        BareAdvisorPanel panel(*gui, c.texture, c.reserved);
        orvek::core::logger.setLogFile("", std::ios_base::out);
        std::ifstream log(logPath);
        const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_EQ(logged.find("The advisor picture \"Advisors/Nowhere\" is missing.") != std::string::npos, c.warned)
            << logged;

        orvek::gui::LayoutContainer& column = *panel.getAdvisorContainer();
        EXPECT_EQ(column.getDimension().getX(), c.width);
        EXPECT_EQ(column.getDimension().getY(), columnHeight(panel));
        // The advice, inside its margins, ends the reserved height above the
        // column's foot.
        EXPECT_EQ(panel.getAdviceLabel()->getDimension().getY(),
                  columnHeight(panel) - panel.getAdvisorImage()->getDimension().getY() - 4.0f - 4.0f - c.reserved -
                      8.0f);
        EXPECT_EQ(panel.getAdviceLabel()->getCaption().toString(), "Advice");
    }
}

} // namespace

namespace {

using tarsune::client::gui::world::AdviceGrade;
using tarsune::world::Statistics;

// Each advisor's line follows the figures it names: no "idle" or "no army"
// line while there is research or an army, and none while there is not, and
// no "best of all" from a comparison with factions that have no score yet.
class AdviceGradeTest : public AdvisorPanelTest {
protected:
    void scores(tarsune::world::Player& player, double military, double research) {
        Statistics::Record record;
        record.militaryScores = {military};
        record.researchScores = {research};
        record.economyScores = {0.0};
        record.diplomacyScores = {0.0};
        record.totalScores = {military + research};
        player.getStatistics().apply(record);
    }
    std::string militaryAdvice() {
        hud().getMilitaryPanel()->refresh();
        return hud().getMilitaryPanel()->getAdviceLabel()->getCaption().toString();
    }
    std::string line(const std::string& key) const { return core->getLanguageManager()->get(key); }
};

TEST_F(AdviceGradeTest, TheMilitaryAdvisorsLineMatchesTheArmyAndTheScoresBesideIt) {
    struct Case {
        const char* name;
        unsigned int units;
        double own;
        double others;
        std::string expected;
    };
    const Case cases[] = {
        {"two squads before any score", 2, 0.0, 0.0, "Advisors/Military3"},
        {"two squads, rivals without a score", 2, 10.0, 0.0, "Advisors/Military3"},
        {"twice the rivals' mean", 2, 10.0, 5.0, "Advisors/Military5"},
        {"a tenth of the rivals' mean", 2, 1.0, 10.0, "Advisors/Military1"},
        {"no unit, whatever the score says", 0, 10.0, 5.0, "Advisors/Military0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (tarsune::world::Unit* unit : human->getUnits()) {
            removeUnit(*unit);
        }
        for (unsigned int i = 0; i < c.units; ++i) {
            addUnitWith("Marine", "None", "None", 2 + 2 * static_cast<int>(i), 2, *human);
        }
        ASSERT_EQ(human->getUnits().size(), c.units);
        scores(*human, c.own, 0.0);
        scores(*computer, c.others, 0.0);
        scores(*third, c.others, 0.0);
        EXPECT_EQ(militaryAdvice(), line(c.expected));
    }
}

TEST_F(AdviceGradeTest, TheResearchAdvisorSpeaksOfIdleLaboratoriesOnlyWithoutResearch) {
    struct Case {
        const char* name;
        double perTurn;
        double own;
        double others;
        unsigned int expected;
    };
    const Case cases[] = {
        {"+2 a turn before any score", 2.0, 0.0, 0.0, AdviceGrade::MIDDLE},
        {"+2 a turn, rivals without a score", 2.0, 4.0, 0.0, AdviceGrade::MIDDLE},
        {"+2 a turn at the rivals' mean", 2.0, 4.0, 4.0, 3u},
        {"+2 a turn, far behind", 2.0, 0.1, 4.0, 1u},
        {"nothing a turn, whatever the score says", 0.0, 8.0, 1.0, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scores(*human, 0.0, c.own);
        scores(*computer, 0.0, c.others);
        scores(*third, 0.0, c.others);
        EXPECT_EQ(AdviceGrade::of(*world, *human, &Statistics::getResearchScore, c.perTurn), c.expected);
    }
    // The panel's own line, for the player's research of none a turn here.
    ASSERT_EQ(human->getResearchPerTurn(true), 0.0);
    scores(*human, 0.0, 8.0);
    hud().getResearchPanel()->refreshAdvice();
    EXPECT_EQ(hud().getResearchPanel()->getAdviceLabel()->getCaption().toString(), line("Advisors/Research0"));
}

} // namespace

namespace {

using tarsune::client::gui::world::ResearchPanel;

// A leading grade's line speaks of what lies ahead of the faction in the
// tree, so it follows the era the faction has reached: a newcomer who knows
// a single technology of the first era is never told that the final
// breakthroughs are within reach.
TEST_F(AdviceGradeTest, TheResearchAdvisorsGoalFollowsTheFactionsEra) {
    const orvek::core::LanguageManager& language = *core->getLanguageManager();
    struct Case {
        unsigned int grade;
        unsigned int era;
        const char* names;
        const char* never;
    };
    const Case cases[] = {
        {5, 0, "Industrial Era", "final breakthroughs"},
        {5, 1, "Ascendant Era", "final breakthroughs"},
        {5, 2, "final breakthroughs", "Era"},
        {4, 0, "Industrial Era", "Ascendant Era"},
        {4, 1, "Ascendant Era", "Industrial Era"},
        {4, 2, "last technologies", "Era"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("grade " + std::to_string(c.grade) + " in era " + std::to_string(c.era));
        const std::string advice = language.get(ResearchPanel::getAdviceKey(language, c.grade, c.era));
        EXPECT_NE(advice.find(c.names), std::string::npos) << advice;
        EXPECT_EQ(advice.find(c.never), std::string::npos) << advice;
    }
    // The lines that speak of the comparison alone are the same in every era.
    for (unsigned int grade = 0; grade <= 3; ++grade) {
        for (unsigned int era = 0; era <= 2; ++era) {
            EXPECT_EQ(ResearchPanel::getAdviceKey(language, grade, era), "Advisors/Research" + std::to_string(grade));
        }
    }
    // While a research pact stands, no line advises one.
    for (unsigned int grade = 0; grade <= 5; ++grade) {
        for (unsigned int era = 0; era <= 2; ++era) {
            SCOPED_TRACE("with a pact, grade " + std::to_string(grade) + " in era " + std::to_string(era));
            const std::string advice = language.get(ResearchPanel::getAdviceKey(language, grade, era, true));
            EXPECT_EQ(advice.find("pact"), std::string::npos) << advice;
            EXPECT_EQ(advice.find("Pact"), std::string::npos) << advice;
        }
    }
    EXPECT_EQ(ResearchPanel::getAdviceKey(language, 2, 0, true), "Advisors/Research2Pact");

    // The panel's line for a faction far ahead of its rivals, first in the
    // first era, then, once it completes a technology of tier 1, in the next.
    tarsune::world::City& city = addCity(6, 6, *human);
    city.setPopulation(3);
    city.setProductionColonists(1);
    city.setResearchColonists(2);
    human->refreshResourceOutput();
    ASSERT_GT(human->getResearchPerTurn(true), 0.0);
    scores(*human, 0.0, 40.0);
    scores(*computer, 0.0, 2.0);
    scores(*third, 0.0, 2.0);
    ASSERT_EQ(AdviceGrade::research(*world, *human), 5u);
    ASSERT_EQ(human->getEra(), 0u);
    // The comparison is spoken of once a rival is known.
    human->addContact(*computer);
    ResearchPanel& panel = *hud().getResearchPanel();
    panel.refreshAdvice();
    EXPECT_EQ(panel.getAdviceLabel()->getCaption().toString(), line("Advisors/Research5Era0"));
    human->completeResearch(world->getTechnologyManager().get("Optics"));
    ASSERT_EQ(human->getEra(), 1u);
    panel.refreshAdvice();
    EXPECT_EQ(panel.getAdviceLabel()->getCaption().toString(), line("Advisors/Research5Era1"));
}

// Before any faction is met there is nobody to compare with: the advisor
// speaks of the player's own research, whatever the scores of factions the
// player has never seen would say, and of the comparison once one is met.
TEST_F(AdviceGradeTest, TheResearchAdvisorSpeaksOfOurOwnResearchUntilARivalIsMet) {
    tarsune::world::City& city = addCity(6, 6, *human);
    city.setPopulation(3);
    city.setProductionColonists(1);
    city.setResearchColonists(2);
    human->refreshResourceOutput();
    const double perTurn = human->getResearchPerTurn(true);
    ASSERT_GT(perTurn, 0.0);
    ResearchPanel& panel = *hud().getResearchPanel();
    const auto advice = [&panel] {
        panel.refreshAdvice();
        return panel.getAdviceLabel()->getCaption().toString();
    };
    const std::string own =
        (orvek::core::Formatter(line(ResearchPanel::UNMET_ADVICE_KEY)) %
         orvek::core::Formatter::formatDecimal(perTurn, 1, true))
            .str();
    const struct {
        const char* name;
        double mine;
        double theirs;
        const char* withRival;
    } cases[] = {
        {"far ahead of the unmet", 40.0, 2.0, "Advisors/Research5Era0"},
        {"far behind the unmet", 0.1, 4.0, "Advisors/Research1"},
        {"before any score", 0.0, 0.0, "Advisors/Research3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (tarsune::world::Player* met : std::vector<tarsune::world::Player*>(human->getContacts().begin(),
                                                                                 human->getContacts().end())) {
            human->removeContact(*met);
        }
        scores(*human, 0.0, c.mine);
        scores(*computer, 0.0, c.theirs);
        scores(*third, 0.0, c.theirs);
        EXPECT_EQ(advice(), own);
        EXPECT_NE(own.find(orvek::core::Formatter::formatDecimal(perTurn, 1, true)), std::string::npos) << own;
        human->addContact(*computer);
        EXPECT_EQ(advice(), line(c.withRival));
    }
}

} // namespace
