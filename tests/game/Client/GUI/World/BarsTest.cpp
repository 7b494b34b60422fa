// The top and bottom bars of the world screen over the real world library
// and a headless world HUD: their captions, hints and enabled states for the
// controlled player, their layout at 1024 by 768 and their keys.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Color.h"
#include "engine/Core/Formatter.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/Input/Key.h"
#include "engine/Video/String.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/World/BottomBar.h"
#include "game/Client/GUI/World/MenuPanel.h"
#include "game/Client/GUI/World/TopBar.h"
#include "game/World/City.h"
#include "game/World/Formatter.h"
#include "game/World/Player.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"
#include "tests/support/Found.h"

namespace {

using orvek::core::Vector;
using tarsune::client::gui::world::BottomBar;
using tarsune::client::gui::world::TopBar;
using tarsune::world::WorldMessage;

using orvek::input::Key;

// Drives the world and reads the two bars back: most tests on the fixture change a player or a
// city, send the world message that announces it, then compare captions, hints and enabled states.
// The message belongs to each change, since the bars are expected to follow the controlled
// player's messages and to ignore those of another player. The caption formatters are static and
// are run through tables of cases without a world. The world, its players and the HUD come from
// the base fixture, and a derived fixture further down adds a technology for the research line.
class BarsTest : public worldmodestesting::WorldModesTest {
protected:
    // The base set-up runs first because the screen and the HUD used here come from it. The HUD is
    // aligned before a test begins, so positions and sizes can be read without running a frame.
    void SetUp() override {
        WorldModesTest::SetUp();
        screen->setInteractive(true);
        hud().align();
    }

    TopBar& top() const { return *hud().getTopBar(); }
    BottomBar& bottom() const { return *hud().getBottomBar(); }
    // Gives the whole caption with its markup, so the expected strings below spell out the icon
    // and style tags too.
    static std::string caption(const orvek::gui::Label& label) { return label.getCaption().toString(); }
};

// Stock and change follow different rules. A stock of 12.7 shows 12 and -3.9 shows -3, cut toward
// zero and not floored to -4. A change of 2.5 shows +3 and -2.5 shows -3, where rounding half to
// even would give 2.
TEST(TopBarCaptions, StocksAreTruncatedAndTheirChangesRoundedHalfAwayFromZero) {
    struct Case {
        double stock;
        double perTurn;
        std::string caption;
    };
    // A negative figure is wrapped in its own colour and the default style follows at once, so the
    // bracket or the change after it is not coloured. A change of zero is written +0, without
    // colour.
    const std::vector<Case> cases = {
        {12.7, 2.5, "<icon texture='Resources/Food'/> 12 (+3)"},
        {12.7, -2.5, "<icon texture='Resources/Food'/> 12 (" + TopBar::ResourcesContainer::NEGATIVE + "-3<style color='Default'/>)"},
        {12.7, 0.0, "<icon texture='Resources/Food'/> 12 (+0)"},
        {0.4, 2.49, "<icon texture='Resources/Food'/> 0 (+2)"},
        {-3.9, 1.0, "<icon texture='Resources/Food'/> " + TopBar::ResourcesContainer::NEGATIVE + "-3<style color='Default'/> (+1)"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(TopBar::ResourcesContainer::formatStockCaption("Resources/Food", test.stock, test.perTurn),
                  test.caption)
            << test.stock << " " << test.perTurn;
    }
}

// The colour starts when the count reaches the cap, not when it passes it: 1 of 3 is plain, 3 of 3
// is coloured, and so is 2 of 0. With nothing counted and no cap the caption is empty, so not even
// the icon is left.
TEST(TopBarCaptions, ConversionsAreRedAtTheirCapAndHiddenWithoutAny) {
    struct Case {
        unsigned int count;
        unsigned int cap;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {0, 0, ""},
        {1, 3, "<icon texture='Resources/Conversions'/> 1 / 3"},
        {3, 3, "<icon texture='Resources/Conversions'/> " + TopBar::ResourcesContainer::NEGATIVE + "3 / 3"},
        {2, 0, "<icon texture='Resources/Conversions'/> " + TopBar::ResourcesContainer::NEGATIVE + "2 / 0"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(TopBar::ResourcesContainer::formatConversionsCaption(test.count, test.cap), test.caption);
    }
}

// The bar's negative figures read on the dark bar: a contrast of at least
// 4.5 to 1 against black, which the text red (0.75, 0, 0) misses.
TEST(TopBarCaptions, NegativeFiguresAreALightRedThatReadsOnTheBar) {
    // Cuts out what stands between the first color=' and the next quote and builds a colour from
    // it. The markup has to hold such an attribute, as there is no check for a failed search.
    const auto colourOf = [](const std::string& markup) {
        const std::string from = "color='";
        const std::size_t start = markup.find(from) + from.size();
        return orvek::core::Color(markup.substr(start, markup.find('\'', start) - start));
    };
    // Contrast is the lighter luminance plus 0.05 over the darker one plus 0.05, and black has
    // luminance 0, so the divisor is 0.05. For the red (0.75, 0, 0) the linear red is about 0.52,
    // the luminance about 0.11 and the contrast about 3.2, which is below 4.5.
    const auto contrastToBlack = [](const orvek::core::Color& colour) {
        // Undoes the sRGB gamma of one channel between 0 and 1. The luminance weights hold for
        // linear light only, so they cannot be applied to the stored values.
        const auto linear = [](float c) {
            return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        };
        const float luminance = 0.2126f * linear(colour.getRed()) + 0.7152f * linear(colour.getGreen()) +
                                0.0722f * linear(colour.getBlue());
        return (luminance + 0.05f) / 0.05f;
    };
    // Guards the test itself: if the ordinary text red passed the limit, the checks below would
    // not tell the two reds apart.
    EXPECT_LT(contrastToBlack(colourOf(tarsune::world::Formatter::RED)), 4.5f) << "the text red reads: no case";
    // Stock and change are both negative, so each of the two figures takes the coloured branch and
    // a text red in either would be found.
    const std::string caption = TopBar::ResourcesContainer::formatStockCaption("Resources/Food", -3.0, -2.0);
    EXPECT_EQ(caption.find(tarsune::world::Formatter::RED), std::string::npos) << caption;
    EXPECT_GE(contrastToBlack(colourOf(caption)), 4.5f) << caption;
    // 3 of 3 is at the cap, which is what brings the colour into this caption; below the cap there
    // would be no colour to cut out.
    EXPECT_GE(contrastToBlack(colourOf(TopBar::ResourcesContainer::formatConversionsCaption(3, 3))), 4.5f);
}

// Rounding down keeps 100% for a victory that is really reached: 0.999 shows 99%, where rounding
// to the nearest would show 100%. Likewise 0.7563 shows 75% and not 76%.
TEST_F(BarsTest, VictoryProgressIsRoundedDownToAWholePercentage) {
    struct Case {
        double progress;
        const char* shown;
    };
    for (const Case& test : {Case{0.999, "victory: 99%"}, Case{0.0, "victory: 0%"}, Case{0.7563, "victory: 75%"},
                             Case{1.0, "victory: 100%"}}) {
        const std::string block = BottomBar::formatVictory(world->getLanguageManager(), "GUI/EconomyVictoryProgress",
                                                           "GUI/EconomyVictoryDescription", test.progress);
        // A backward search from position 0 can match only at the very start, so this asks whether
        // the block begins with the two breaks and the progress line.
        EXPECT_EQ(block.rfind("<br/><br/>Progress toward the economic ", 0), 0u) << block;
        // The percentage has to be followed directly by the breaks and the description, which also
        // catches stray decimals such as 99.9%.
        EXPECT_NE(block.find(std::string(test.shown) + "<br/><br/>Win by"), std::string::npos) << block;
    }
}

TEST_F(BarsTest, BothBarsSpanTheScreenTwoPixelsBeyondItsEdges) {
    // The set-up has aligned the HUD once already, so these numbers also show that a second pass
    // does not shift or grow the bars.
    hud().align();
    // The width is 1024 plus 2 pixels on either side, and the position of -2 puts the top and left
    // edges just outside the screen.
    EXPECT_EQ(top().getDimension(), Vector(1028.0f, 30.0f));
    EXPECT_EQ(top().getPosition(), Vector(-2.0f, -2.0f));
    // The two containers share the inner width equally: 508 and 508 make 1016, the same inner
    // width that the bottom bar's content has below.
    EXPECT_EQ(top().getResourcesContainer()->getDimension(), Vector(508.0f, 20.0f));
    EXPECT_EQ(top().getTurnContainer()->getDimension(), Vector(508.0f, 20.0f));
    EXPECT_EQ(bottom().getDimension(), Vector(1028.0f, 30.0f));
    // 740 plus the height of 30 is 770, again 2 pixels beyond the screen's 768.
    EXPECT_EQ(bottom().getPosition(), Vector(-2.0f, 740.0f));
    EXPECT_EQ(bottom().getContent().getDimension(), Vector(1016.0f, 20.0f));
}

TEST_F(BarsTest, TheStockHintBreaksTheChangeDownAndTheResearchLineNeedsACity) {
    human->setFood(12);
    world->sendMessage(WorldMessage::PLAYER_CHANGED, human);
    TopBar::ResourcesContainer& resources = *top().getResourcesContainer();
    // Only the beginning is compared, up to the opening bracket, because the change per turn
    // depends on the world's own figures.
    EXPECT_EQ(caption(*resources.getFoodLabel()).rfind("<icon texture='Resources/Food'/> 12 (", 0), 0u) << caption(*resources.getFoodLabel());
    const orvek::gui::Label* hint = dynamic_cast<const orvek::gui::Label*>(resources.getFoodLabel()->getHint());
    if (hint != nullptr) {
        const std::string text = hint->getCaption().toString();
        // The hint gives the stock with one decimal, 12.0, where the caption shows the whole
        // number 12.
        EXPECT_NE(text.find("12.0"), std::string::npos) << text;
    }
    // Another player's change leaves the bar alone.
    computer->setFood(99);
    world->sendMessage(WorldMessage::PLAYER_CHANGED, computer);
    // The other player's stock of 99 is a number that would stand out in the caption if the bar
    // took its figures from whichever player the message names.
    EXPECT_EQ(caption(*resources.getFoodLabel()).find("99"), std::string::npos);

    // The end of the turn's processing refreshes the research line as well, so the line being
    // hidden here is due to the missing city and not to a missing refresh.
    world->sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_FALSE(top().getResearchLabel()->isVisible());
    tarsune::world::City& city = addCity(6, 6, *human);
    world->sendMessage(WorldMessage::CITY_CREATED, &city);
    // A new city refreshes the stocks but not the research line.
    EXPECT_FALSE(top().getResearchLabel()->isVisible());
    // The city is the same as before; it is this message that makes the bar look again and show
    // the line.
    world->sendMessage(WorldMessage::CITY_CHANGED, &city);
    EXPECT_TRUE(top().getResearchLabel()->isVisible());
    EXPECT_NE(caption(*top().getResearchLabel()).find("No research chosen"), std::string::npos);
    EXPECT_EQ(caption(*top().getResearchLabel()), "<icon texture='Events/ResearchComplete'/> No research chosen");
}

TEST_F(BarsTest, TheTurnLabelShowsTheDefeatBeforeAVictory) {
    struct Case {
        bool defeated;
        bool winner;
        const char* shown;
        const char* hidden;
    };
    // With both flags set the defeat is shown and the victory is not. In the last row the empty
    // string is found in every text, so the check that counts there is the hidden one: no bracket
    // at all may appear.
    const std::vector<Case> cases = {
        {true, true, "(DEFEAT!)", "VICTORY!"},
        {false, true, "(VICTORY!)", "DEFEAT!"},
        {false, false, "", "("},
    };
    for (const Case& test : cases) {
        human->setDefeated(test.defeated);
        human->setWinner(test.winner);
        // Both flags are set before the message goes out, so the label is built from the complete
        // state of the row.
        world->sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
        const std::string text = caption(*top().getTurnLabel());
        EXPECT_NE(text.find(test.shown), std::string::npos) << text;
        EXPECT_EQ(text.find(test.hidden), std::string::npos) << text;
        // The date belongs to the label in all three rows, with or without a result beside it.
        EXPECT_NE(text.find(world->getParameters().getDate(world->getLanguageManager())), std::string::npos);
    }
    human->setDefeated(false);
    human->setWinner(false);
}

TEST_F(BarsTest, EscapeOpensAndClosesTheMenu) {
    ASSERT_FALSE(hud().getMenuPanel()->isVisible());
    // The panel is looked at only after both calls with the key. A HUD that toggled the menu on
    // each of them would have shut it again by then, and the test would fail.
    keys({Key::ESCAPE});
    keys({}, {Key::ESCAPE});
    EXPECT_TRUE(hud().getMenuPanel()->isVisible());
    keys({Key::ESCAPE});
    keys({}, {Key::ESCAPE});
    EXPECT_FALSE(hud().getMenuPanel()->isVisible());
}

TEST_F(BarsTest, TheBottomBarEnablesDiplomacyAndResearchWhenThePlayerCanUseThem) {
    // Nobody met but the natives, then a rival.
    for (tarsune::world::Player* other : {computer, third}) {
        human->removeContact(*other);
    }
    // The natives stay a contact through all rows. The first row therefore shows that knowing them
    // alone does not enable diplomacy.
    auto* natives = new tarsune::world::Player(*world, "", "Aliens");
    world->getPlayerManager().add(natives);
    human->addContact(*natives);
    struct Case {
        bool city;
        bool spectator;
        bool met;
        bool diplomacy;
        bool research;
    };
    // A city alone opens research and a met rival alone opens diplomacy. A defeated player, who
    // goes on as a spectator, gets both with neither city nor rival.
    const std::vector<Case> cases = {
        {false, false, false, false, false},
        {true, false, false, false, true},
        {false, false, true, true, false},
        {false, true, false, true, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Contacts outlast a row, so each row sets or clears this one: without the removal, the
        // rival met in the third row would still be known in the fourth and hide what the
        // spectator's state does.
        if (cases[i].met) {
            human->addContact(*computer);
        } else {
            human->removeContact(*computer);
        }
        tarsune::world::City* city = cases[i].city ? &addCity(6, 6, *human) : nullptr;
        human->setDefeated(cases[i].spectator);
        // Sent once the row's contact, city and defeat are all in place, since the buttons are
        // compared right after it.
        world->sendMessage(WorldMessage::PLAYER_CHANGED, human);
        EXPECT_EQ(bottom().getDiplomacyButton()->isEnabled(), cases[i].diplomacy) << "row " << i;
        EXPECT_EQ(bottom().getResearchButton()->isEnabled(), cases[i].research) << "row " << i;
        // A greyed button's hint says what stands in the way.
        const auto hint = [](const orvek::gui::Component& button) {
            // A hint that is missing or is no label gives an empty text, which the checks below
            // count as a hint without the reason.
            const auto* label = dynamic_cast<const orvek::gui::Label*>(button.getHint());
            return label != nullptr ? label->getCaption().toString() : std::string();
        };
        // The reason must be there exactly when the button is disabled, so a reason left over on
        // an enabled button fails as well.
        EXPECT_EQ(hint(*bottom().getDiplomacyButton()).find(language->get("GUI/DiplomacyNeedsContact")) !=
                      std::string::npos,
                  !cases[i].diplomacy)
            << "row " << i << ": " << hint(*bottom().getDiplomacyButton());
        EXPECT_EQ(hint(*bottom().getResearchButton()).find(language->get("GUI/ResearchNeedsCity")) !=
                      std::string::npos,
                  !cases[i].research)
            << "row " << i << ": " << hint(*bottom().getResearchButton());
        if (city != nullptr) {
            // Takes the row's city away again, because the rows after it expect a player without
            // one.
            world->getCityManager().remove(city->getID(), true);
        }
        human->setDefeated(false);
    }
    // Another player's change does not refresh the bar.
    human->removeContact(*computer);
    world->sendMessage(WorldMessage::PLAYER_CHANGED, human);
    ASSERT_FALSE(bottom().getDiplomacyButton()->isEnabled());
    // Defeat would enable diplomacy, as the last row of the table showed. The message names the
    // other player, though, so the button has to keep its old state.
    human->setDefeated(true);
    world->sendMessage(WorldMessage::PLAYER_CHANGED, computer);
    EXPECT_FALSE(bottom().getDiplomacyButton()->isEnabled());
    human->setDefeated(false);
}

TEST_F(BarsTest, VictoryHintsTellTheProgressWhenTheGameAllowsThatVictory) {
    tarsune::world::WorldParameters& parameters = world->getParameters();
    // The victories are forbidden first and allowed second, so the hints also have to pick up a
    // changed parameter at the next message.
    for (bool allowed : {false, true}) {
        parameters.setAllowEconomyVictory(allowed);
        parameters.setAllowMilitaryVictory(allowed);
        parameters.setAllowResearchVictory(allowed);
        world->sendMessage(WorldMessage::PLAYER_CHANGED, human);
        for (const std::string* hint : {&bottom().getEconomyHint(), &bottom().getMilitaryHint(),
                                        &bottom().getResearchHint()}) {
            EXPECT_EQ(hint->find("victory: 0%") != std::string::npos, allowed) << *hint;
            // The double break comes in with the victory block alone, so a hint for a forbidden
            // victory must not keep an empty gap at its end.
            EXPECT_EQ(hint->find("<br/><br/>") != std::string::npos, allowed) << *hint;
            if (allowed) {
                EXPECT_NE(hint->find("victory: 0%<br/><br/>Win by"), std::string::npos) << *hint;
            }
        }
    }
}

TEST_F(BarsTest, TheButtonsCarryTheirCaptionsAndFunctionKeys) {
    const std::vector<std::pair<orvek::gui::Button*, const char*>> buttons = {
        {bottom().getCompendiumButton(), "Compendium"}, {bottom().getDiplomacyButton(), "Diplomacy"},
        {bottom().getEconomyButton(), "Economy"},       {bottom().getMilitaryButton(), "Military"},
        {bottom().getResearchButton(), "Research"},     {bottom().getWorkshopButton(), "Workshop"},
        {bottom().getEventsButton(), "Events"},
    };
    // The key codes run on without a gap in the order of the list, from 290 for the compendium to
    // 296 for the events. A button added in the middle shifts those after it.
    int key = 290;
    // Starts left of the screen so that a first button standing at 0 would still pass the
    // comparison.
    float x = -1.0f;
    for (const auto& [button, name] : buttons) {
        EXPECT_EQ(button->getCaption().toString(), name);
        // Stops the test if there is no key, since the next lines index the first one.
        ASSERT_EQ(button->getKeys().size(), 1u);
        EXPECT_EQ(button->getKeys()[0].first, key++);
        EXPECT_TRUE(button->getKeys()[0].second.empty());
        // Left to right in this order.
        EXPECT_GT(button->getPosition().getX(), x);
        x = button->getPosition().getX();
    }
}

} // namespace

namespace {

// A technology to research, for the top bar's research line.
class BarsResearchTest : public BarsTest {
protected:
    // Adds the technology to the content the base fixture writes, and its display name to the
    // language, because the research line prints that name.
    void writeMoreContent() override {
        BarsTest::writeMoreContent();
        writeGame("Technologies/Optics.xml", "<technology category=\"Physics\" reward=\"Unit\" tier=\"0\" cost=\"20\"/>");
        language->set("Technologies/Optics", "Optics");
    }
};

TEST_F(BarsResearchTest, TheResearchLineTellsTheTurnsAndNeverWithoutResearch) {
    tarsune::world::City& city = addCity(6, 6, *human);
    human->setResearchingTechnology(&world->getTechnologyManager().get("Optics"));
    struct Case {
        const char* name;
        unsigned int scientists;
        const char* turns;
    };
    // Two scientists finish the research in a count of turns whose noun
    // agrees with it ("(1 turn)", "(10 turns)"); without scientists the
    // research never ends, and the count says so without a noun ("Never
    // turns" is no English).
    for (const Case& c : {Case{"no research output", 0, "(Never)"}, Case{"two scientists", 2, nullptr}}) {
        SCOPED_TRACE(c.name);
        // Three people cover the larger case, one worker and two scientists, so the same city
        // serves both rows.
        city.setPopulation(3);
        city.setProductionColonists(1);
        city.setResearchColonists(c.scientists);
        // Has to come after the colonists are assigned and before the output is read or announced,
        // so that both the check and the bar see this row's research.
        human->refreshResourceOutput();
        // Shows that the scientists are the only source of research here: with none the output
        // must be zero, or the first row would not be a case of research that does not end.
        ASSERT_EQ(human->getResearchPerTurn(true) > 0.0, c.scientists > 0);
        world->sendMessage(WorldMessage::CITY_CHANGED, &city);
        const std::string required = human->getResearchTurnsRequired(world->getTechnologyManager().get("Optics"));
        const std::string expected = c.turns != nullptr ? std::string(c.turns)
                                                        : "(" + required + (required == "1" ? " turn)" : " turns)");
        EXPECT_EQ(caption(*top().getResearchLabel()), "<icon texture='Events/ResearchComplete'/> Optics " + expected);
        if (c.turns == nullptr) {
            EXPECT_NE(expected, "(Never)");
        }
    }
}

TEST_F(BarsTest, TheStockHintShowsEveryFigureWithOneDecimalAndLeavesOutSourcesOfNothing) {
    TopBar::ResourcesContainer& resources = *top().getResourcesContainer();
    // Unlike the earlier stock test, this one insists on a hint that is a label, since all its
    // checks depend on the hint's text.
    const auto hintOf = [](const orvek::gui::Label& label) -> const orvek::gui::Label& {
        return testsupport::found(dynamic_cast<const orvek::gui::Label*>(label.getHint()), "the label's hint");
    };
    // The colour of the piece of the hint's text that holds the needle.
    orvek::video::Text green("<style color='Green'/>+");
    green.parse(*video);
    const orvek::core::Color greenColor =
        dynamic_cast<const orvek::video::String&>(green.getLines().front().front()).getStyle().getColor();
    orvek::video::Text red("<style color='Red'/>-");
    red.parse(*video);
    const orvek::core::Color redColor =
        dynamic_cast<const orvek::video::String&>(red.getLines().front().front()).getStyle().getColor();
    // Walks the parsed pieces line by line and gives the colour of the first one holding the
    // needle. The needle must lie inside one piece: text that runs across a change of style is not
    // found.
    const auto colourOf = [](const orvek::gui::Label& hint, const std::string& needle) {
        for (const orvek::video::Text::Line& line : hint.getCaption().getLines()) {
            for (const auto& item : line) {
                const auto* piece = dynamic_cast<const orvek::video::String*>(item.get());
                if (piece != nullptr && piece->toString().find(needle) != std::string::npos) {
                    return piece->getStyle().getColor();
                }
            }
        }
        // Recording a failure does not leave the function, so a colour still has to be returned
        // after it.
        ADD_FAILURE() << "no \"" << needle << "\" in " << hint.getCaption().toString();
        return orvek::core::Color(0.0f, 0.0f, 0.0f, 0.0f);
    };
    // No city: nothing changes, and only the total per turn is written, as
    // +0.0 in green; no source line.
    world->sendMessage(WorldMessage::PLAYER_CHANGED, human);
    const orvek::gui::Label& idle = hintOf(*resources.getFoodLabel());
    const std::string idleText = idle.getCaption().toString();
    EXPECT_NE(idleText.find("Stored: " + orvek::core::Formatter::formatDecimal(human->getFood(), 1, false)),
              std::string::npos)
        << idleText;
    EXPECT_NE(idleText.find("Per turn: +0.0"), std::string::npos) << idleText;
    // Looks for a break from the total onwards; finding none means that the total is the last
    // line. If the total itself were missing this would pass, which is why the check before it
    // comes first.
    EXPECT_EQ(idleText.find("<br/>", idleText.find("Per turn:")), std::string::npos) << "a source of nothing: " << idleText;
    EXPECT_EQ(colourOf(idle, "+0.0"), greenColor);

    // A city of workers eats without growing: a red total, and the
    // population's share as a red source line.
    tarsune::world::City& city = addCity(6, 6, *human);
    city.setPopulation(4);
    city.setProductionColonists(4);
    city.setResearchColonists(0);
    human->refreshResourceOutput();
    world->sendMessage(WorldMessage::PLAYER_CHANGED, human);
    // The change is taken from the player and not written as a number, so other food rates leave
    // the test valid as long as the total is negative.
    const double perTurn = human->getFoodPerTurn();
    ASSERT_LT(perTurn, 0.0);
    // Fetches the hint anew after the message instead of using the reference taken before it.
    const orvek::gui::Label& eating = hintOf(*resources.getFoodLabel());
    const std::string total = orvek::core::Formatter::formatDecimal(perTurn, 1, false);
    const std::string eatingText = eating.getCaption().toString();
    // The break directly after the total shows that at least one source line follows, in contrast
    // to the idle hint.
    EXPECT_NE(eatingText.find("Per turn: " + total + "<br/>"), std::string::npos) << eatingText;
    // The total stands ahead of the source lines, so it is found first even if a single source has
    // the same figure.
    EXPECT_EQ(colourOf(eating, total), redColor);
    // If both names resolved to one colour, the comparisons above would pass without telling
    // anything.
    EXPECT_NE(redColor, greenColor);
}

} // namespace
