// The city screen's left column over the real world library: colonists
// dragged between the population panel's rows with scripted mouse input,
// locks and razing, the buildings panel's sale through the confirmation
// dialog, and the statistics panel's figures and hints, with every command
// read back from a loopback server.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Color.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Text.h"
#include "engine/Video/Texture.h"
#include "game/Client/GUI/AssignmentContainer.h"
#include "game/Client/GUI/ConfirmationPanel.h"
#include "game/Client/GUI/IconsContainer.h"
#include "game/Client/GUI/World/City/BuildingsPanel.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/City/PopulationPanel.h"
#include "game/Client/GUI/World/City/StatisticsPanel.h"
#include "game/Core/Command.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

using orvek::core::Vector;
using tarsune::client::gui::AssignmentContainer;
using tarsune::client::gui::world::city::BuildingsPanel;
using tarsune::client::gui::world::city::PopulationPanel;
using tarsune::client::gui::world::city::StatisticsPanel;
using tarsune::core::Command;
using tarsune::world::City;
using tarsune::world::WorldMessage;
using worldmodestesting::Sent;
using worldmodestesting::str;
using worldmodestesting::u16;

using worldmodestesting::bytes;

// Opens the city screen on one city of the human player, holding five workers and one scientist,
// and lets each case act on its panels. Some cases play scripted mouse frames, others send GUI
// messages straight to a row, button or dialog. The outcome is then read in three places: the
// client's own city object, the widgets, and the commands that received() hands over. Rows, lock
// buttons and the pool numbers in commands share one order: farmers 0, miners 1, workers 2,
// scientists 3.
class CityPanelsTest : public worldmodestesting::WorldModesTest {
protected:
    // Adds two building types to the base content. Granary may be sold and Monument may not. The
    // cost 6.25 and the output 2.5 are exact in binary, so the tests can compare 12.5 and 2.5
    // without rounding noise, and both end in a half once shown.
    void writeMoreContent() override {
        WorldModesTest::writeMoreContent();
        writeGame("Buildings/Granary.xml", "<building cost=\"6.25\" upkeep=\"0\"><modifiers><modifier><effects>"
                                           "<productionPerTurn add=\"2.5\"/></effects></modifier></modifiers>"
                                           "</building>");
        writeGame("Buildings/Monument.xml", "<building cost=\"10\" upkeep=\"0\" sellable=\"false\"/>");
    }

    void SetUp() override {
        WorldModesTest::SetUp();
        for (const char* name : {"Granary", "Monument"}) {
            language->set(std::string("Buildings/") + name, name);
        }
        screen->setInteractive(true);
        city = &addCity(2, 2, *human);
        city->setName("Avalon");
        // The colonists are set before the city is entered, so the rows are first filled with 0,
        // 0, 5 and 1, the counts the drag tests start from.
        setColonists(0, 0, 5, 1);
        hud().enterCity(*city);
        frames(60);
        // The log joins only after the screen has opened, so the messages of the opening are not
        // in it. The received() call after it discards commands sent so far; each later call
        // returns just what came since the one before.
        world->addReceiver(&worldLog);
        received();
    }

    // Writes the four pools straight into the city, with no command sent. The population is their
    // sum, so the pools always account for every colonist. The widgets may still show the old
    // counts until a refresh.
    void setColonists(unsigned int farmers, unsigned int miners, unsigned int workers, unsigned int scientists) {
        city->setPopulation(farmers + miners + workers + scientists);
        city->setFarmers(farmers);
        city->setMiners(miners);
        city->setProductionColonists(workers);
        city->setResearchColonists(scientists);
    }

    PopulationPanel& population() const { return *hud().getCityHUD()->getPopulationPanel(); }
    BuildingsPanel& buildings() const { return *hud().getCityHUD()->getBuildingsPanel(); }
    StatisticsPanel& statistics() const { return *hud().getCityHUD()->getStatisticsPanel(); }
    AssignmentContainer& row(unsigned int i) const { return *population().getRows()[i]; }

    // Counts the icons each row draws, in row order. This is not the city's own count: icons being
    // dragged are missing from their row although their colonists still work there.
    std::vector<unsigned int> shown() const {
        std::vector<unsigned int> counts;
        for (const AssignmentContainer* each : population().getRows()) {
            counts.push_back(static_cast<unsigned int>(each->getIcons().size()));
        }
        return counts;
    }
    // Gives 0 when nothing is dragged, but also when the dragged component is of another type or
    // holds no icons. Tests that need the hand to be truly free therefore check getDragComponent()
    // for null as well.
    unsigned int inHand() const {
        auto* hand = dynamic_cast<tarsune::client::gui::IconsContainer*>(gui->getDragComponent());
        return hand == nullptr ? 0u : static_cast<unsigned int>(hand->getIcons().size());
    }

    // The centre of icon i of a row, or of the row's right end for -1.
    static Vector iconCentre(AssignmentContainer& field, int i) {
        // A non-negative i must be below the row's icon count, since it indexes the icons
        // directly. The spot for -1 lies 4 pixels in from the right edge and 10 below the top, so
        // it can be used on a row without icons too.
        const Vector origin = field.getAbsolutePosition();
        if (i < 0) {
            return origin + Vector(field.getDimension().getX() - 4.0f, 10.0f);
        }
        orvek::gui::Image& icon = *field.getIcons()[static_cast<std::size_t>(i)];
        return icon.getAbsolutePosition() + Vector(icon.getDimension().getX() * 0.5f, icon.getDimension().getY() * 0.5f);
    }
    void moveTo(const Vector& at) {
        // Twice: the first move gives the row the focus, the second counts.
        for (int k = 0; k < 2; ++k) {
            // The second move lands one pixel lower than the first, so the pointer really changes
            // place. It ends one pixel below the point asked for, which the target must have room
            // for.
            script.frame().move(static_cast<int>(at.getX()), static_cast<int>(at.getY()) + k);
            frames(1);
        }
    }
    // Plays one whole click, with press and release in separate frames. Dragging takes two of
    // these: the first picks icons up and they stay in hand after the release, the second drops
    // them.
    void pressAt(const Vector& at) {
        moveTo(at);
        script.frame().press(0);
        frames(1);
        script.frame().release(0);
        frames(1);
    }

    City* city = nullptr;
    guitesting::MessageLog worldLog;
};

TEST_F(CityPanelsTest, DraggingColonistsSendsOneTransferAndTheMirrorMovesThem) {
    ASSERT_EQ(shown(), (std::vector<unsigned int>{0, 0, 5, 1}));
    // The third icon of five and every icon right of it: three.
    pressAt(iconCentre(row(2), 2));
    // Picking icon 2 of five takes icons 2, 3 and 4, so 5 - 2 = 3 are in hand and two stay in the
    // row.
    EXPECT_EQ(inHand(), 3u);
    EXPECT_EQ(population().getDragSource(), 2u);
    EXPECT_EQ(shown(), (std::vector<unsigned int>{0, 0, 2, 1}));
    // Picking up is a matter of the screen alone; the command goes out with the drop.
    EXPECT_TRUE(received().empty());

    pressAt(iconCentre(row(3), -1));
    EXPECT_EQ(inHand(), 0u);
    EXPECT_EQ(gui->getDragComponent(), nullptr);
    const std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::TRANSFER_COLONISTS);
    // After the city's ID come three bytes: the source row 2, the target row 3 and the count 3.
    // The city then has 5 - 3 = 2 workers and 1 + 3 = 4 scientists.
    EXPECT_EQ(sent[0].payload, u16(city->getID()) + bytes({2, 3, 3}));
    EXPECT_EQ(city->getWorkers(), 2u);
    EXPECT_EQ(city->getScientists(), 4u);
    // The city HUD refreshed the rows from the mirror.
    EXPECT_EQ(shown(), (std::vector<unsigned int>{0, 0, 2, 4}));
    EXPECT_EQ(row(3).getLabel()->getCaption().toString(), "4");
}

TEST_F(CityPanelsTest, IconsGoHomeOnTheirOwnRowOrOnAPressOutsideTheRowsAndNothingIsSent) {
    const struct {
        const char* where;
        bool home;
    } cases[] = {{"on the row they came from", true}, {"on the panel beside the rows", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.where);
        // Icon 0 takes the whole row, so all five are in hand and the home row is empty. That is
        // why the way back aims at the row's right end and not at an icon.
        pressAt(iconCentre(row(2), 0));
        ASSERT_EQ(inHand(), 5u);
        EXPECT_EQ(shown()[2], 0u);
        // The label column, left of the rows, belongs to the panel but to no row.
        orvek::gui::Label& label = *population().getLabels()[1];
        pressAt(k.home ? iconCentre(row(2), -1)
                       : label.getAbsolutePosition() + Vector(10.0f, label.getDimension().getY() * 0.5f));
        EXPECT_EQ(gui->getDragComponent(), nullptr);
        EXPECT_EQ(shown(), (std::vector<unsigned int>{0, 0, 5, 1}));
        EXPECT_EQ(city->getWorkers(), 5u);
        EXPECT_TRUE(received().empty());
    }
}

TEST_F(CityPanelsTest, ADropOnAFullFarmersRowStillSendsTheWholeCountAndMovesNone) {
    // The test city harvests nothing: its farmers' row holds no place.
    ASSERT_EQ(city->getFarmersMax(), 0u);
    // Icon 3 of five takes 5 - 3 = 2 icons.
    pressAt(iconCentre(row(2), 3));
    ASSERT_EQ(inHand(), 2u);
    // Clears what the pick-up may have logged, so the check below sees only the messages of the
    // drop.
    worldLog.clear();
    pressAt(iconCentre(row(0), -1));
    const std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    // The count sent is the 2 in hand, not the 0 that fit. The room in the target row limits what
    // moves in the client's city, not what the command asks for.
    EXPECT_EQ(sent[0].payload, u16(city->getID()) + bytes({2, 0, 2}));
    EXPECT_EQ(city->getFarmers(), 0u);
    EXPECT_EQ(city->getWorkers(), 5u);
    // The city announces exactly one change although no colonist moved, so receivers must expect
    // CITY_CHANGED with the counts as they were.
    EXPECT_EQ(worldLog.typesAmong({WorldMessage::CITY_CHANGED}),
              (std::vector<unsigned int>{WorldMessage::CITY_CHANGED}));
    // The row kept none: the icons stay in hand, and their home row shows them gone.
    EXPECT_EQ(inHand(), 2u);
    // The source row shows the city's workers less those in hand, 5 - 2 = 3, while the city itself
    // still has five. Dropping the icons on their own row brings the five back.
    EXPECT_EQ(shown(), (std::vector<unsigned int>{0, 0, 3, 1}));
    EXPECT_EQ(row(0).getLabel()->getCaption().toString(), "0/0");
    pressAt(iconCentre(row(2), -1));
    EXPECT_EQ(shown(), (std::vector<unsigned int>{0, 0, 5, 1}));
}

TEST_F(CityPanelsTest, ATransferOfMoreThanAByteHoldsSendsAndMoves255) {
    setColonists(0, 0, 400, 0);
    hud().getCityHUD()->refresh();
    // The messages go straight to the rows in place of mouse input. The first makes row 2 the
    // source; the count comes from the drop's value of 300, not from the 1 picked here.
    int picked = 1;
    row(2).sendMessage(orvek::gui::MessageType::VALUE_CHANGED, &picked);
    int dropped = 300;
    row(3).sendMessage(orvek::gui::MessageType::ACTIVATED, &dropped);
    const std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    // The count travels in one byte, so 300 is cut to 255, and the client's city moves the same
    // number: 400 - 255 = 145 workers stay. Sending one figure and moving another would set client
    // and server apart.
    EXPECT_EQ(sent[0].payload, u16(city->getID()) + bytes({2, 3, 255}));
    EXPECT_EQ(city->getWorkers(), 145u);
    EXPECT_EQ(city->getScientists(), 255u);
}

TEST_F(CityPanelsTest, LocksSendOnlyThePoolAndShowRedWhenLocked) {
    population().getLockButtons()[1]->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::TOGGLE_COLONIST_LOCK);
    // The payload names the pool but not the state wanted, since the command is a toggle.
    EXPECT_EQ(sent[0].payload, u16(city->getID()) + bytes({1}));
    // The mirror is not changed by the click: the record brings the lock.
    EXPECT_FALSE(city->getColonistLocks()[1]);

    // Plays the part of the record. No refresh is called after it, so the buttons have to follow
    // the city's change by themselves.
    city->toggleColonistLock(1);
    const std::string locked = world->getLanguageManager().get("GUI/AllocationLocked");
    const std::string unlocked = world->getLanguageManager().get("GUI/AllocationUnlocked");
    for (unsigned int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const orvek::gui::ImageButton& lock = *population().getLockButtons()[i];
        ASSERT_NE(lock.getImage()->getTexture(), nullptr);
        EXPECT_EQ(lock.getImage()->getTexture()->getName(), i == 1 ? "GUI/Locked1" : "GUI/Locked0");
        EXPECT_EQ(lock.getImage()->getColor(), i == 1 ? orvek::core::Color::RED : orvek::core::Color::WHITE);
        ASSERT_NE(lock.getHint(), nullptr);
    }
    EXPECT_NE(locked, unlocked);
}

// Under the rows the panel says why a colonist mines while the governor
// keeps it there: the turn in which the faction's minerals would run out
// with it at work. Nothing while the stock would last, while the player
// holds the miners, or while nobody mines.
TEST_F(CityPanelsTest, TheLineUnderTheRowsSaysWhyAColonistMines) {
    orvek::core::LanguageManager& language = world->getLanguageManager();
    // Builds the expected line from the same language text, so the test does not depend on its
    // wording.
    const auto inTurns = [&](unsigned int turn) {
        orvek::core::Formatter text(language.get("GUI/MinerReason"));
        text % turn;
        return text.str();
    };
    // What the faction's minerals do a turn with one of two miners at work.
    setColonists(0, 1, 4, 1);
    city->refreshHarvestingTerritories();
    const double perTurn = human->getMineralsPerTurn();
    // The draw must be negative: the stock below is -3.5 times it, and a negative product could
    // not be converted to an unsigned number.
    ASSERT_LT(perTurn, 0.0);
    // Three and a half turns of the draw run out during the fourth. With -2 a turn the stock is 7,
    // which goes to 5, 3, 1 and then below zero in turn 4. The half turn keeps the figure off the
    // boundary between two turns.
    const unsigned int fourTurns = static_cast<unsigned int>(std::floor(-3.5 * perTurn));
    const struct Case {
        const char* name;
        unsigned int miners;
        unsigned int minerals;
        bool locked;
        std::string line;
    } cases[] = {
        {"nothing in stock", 2, 0, false, language.get("GUI/MinerReasonNextTurn")},
        {"four turns of the draw", 2, fourTurns, false, inTurns(4)},
        {"minerals to spare", 2, 100000, false, ""},
        {"the player's miners", 2, 0, true, ""},
        {"nobody mines", 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setColonists(0, c.miners, 3, 1);
        human->setMinerals(c.minerals);
        // The lock can only be toggled and it lasts from one case to the next, so it is flipped
        // only when it differs from what the case wants. The last case has to undo the lock of the
        // one before it.
        if (c.locked != city->getColonistLocks()[1]) {
            city->toggleColonistLock(1);
        }
        // The harvest is brought up to date after the colonists change and before the HUD reads
        // the figures; otherwise the line could be reckoned from the previous case.
        city->refreshHarvestingTerritories();
        hud().getCityHUD()->refresh();
        EXPECT_EQ(population().getMiningReasonLabel()->getCaption().toString(), c.line);
        // The look at the reason changed nothing.
        EXPECT_EQ(city->getMiners(), c.miners);
        EXPECT_EQ(city->getWorkers(), 3u);
    }
    // Were the two texts the same, the first two cases could not tell the next turn from the
    // fourth.
    EXPECT_NE(inTurns(4), language.get("GUI/MinerReasonNextTurn"));
}

TEST_F(CityPanelsTest, RazingIsSetThenClearedAndTheButtonFollowsTheNextRefresh) {
    const std::string raze = world->getLanguageManager().get("GUI/Raze");
    const std::string stop = world->getLanguageManager().get("GUI/StopRazing");
    EXPECT_EQ(population().getRazeButton()->getCaption().toString(), raze);
    const struct {
        unsigned int policy;
        std::string caption;
    } steps[] = {{1, stop}, {0, raze}};
    for (const auto& step : steps) {
        population().getRazeButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        const std::vector<Sent> sent = received();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].command, Command::CITY_GROWTH_POLICY);
        EXPECT_EQ(sent[0].payload, u16(city->getID()) + bytes({step.policy}));
        // Unlike a lock, the policy changes in the client's city at the click. The second click
        // depends on it, as the same button sends 1 first and then 0. Only the caption is checked
        // after a refresh.
        EXPECT_EQ(city->getGrowthPolicy(), step.policy);
        hud().getCityHUD()->refresh();
        EXPECT_EQ(population().getRazeButton()->getCaption().toString(), step.caption);
    }
    orvek::core::Formatter title(world->getLanguageManager().get("GUI/PopulationX"));
    // The six are the five workers and one scientist given in SetUp.
    title % 6u;
    EXPECT_EQ(population().getTitle()->getCaption().toString(), title.str());
}

// Adds a confirmation dialog and one building of each new type to the open city. Selecting a list
// item is what asks for a sale, and the dialog's answer decides whether it happens.
class BuildingsPanelTest : public CityPanelsTest {
protected:
    void SetUp() override {
        CityPanelsTest::SetUp();
        dialog = new tarsune::client::gui::ConfirmationPanel(*gui);
        gui->addChild(dialog);
        buildings().setConfirmationPanel(dialog);
        granary = &world->getBuildingTypeManager().get("Granary");
        city->addBuilding(*granary);
        city->addBuilding(world->getBuildingTypeManager().get("Monument"));
        // The figures follow the buildings as after a record.
        human->refreshResourceOutput();
        hud().getCityHUD()->refresh();
        received();
    }
    // Selects by the building's name as a player's click would; for a building that can be sold
    // this opens the dialog.
    void choose(const std::string& name) {
        orvek::gui::List& list = *buildings().getList();
        list.setSelectedItemID(list.getItemID(name), true);
    }
    std::string title() const { return buildings().getTitle()->getCaption().toString(); }

    tarsune::client::gui::ConfirmationPanel* dialog = nullptr;
    tarsune::world::BuildingType* granary = nullptr;
};

TEST_F(BuildingsPanelTest, CancelSendsNothingAndOKSellsOnTheMirrorThenSendsSell) {
    const std::string heading = world->getLanguageManager().get("GUI/Buildings");
    EXPECT_EQ(title(), heading + " (2)");
    // Not sellable: no dialog.
    choose("Monument");
    EXPECT_FALSE(dialog->isVisible());

    choose("Granary");
    ASSERT_TRUE(dialog->isVisible());
    // Twice the cost of 6.25 is 12.5, shown as 13.
    EXPECT_NE(dialog->getMessageLabel()->getCaption().toString().find("13"), std::string::npos);
    dialog->getCancelButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_TRUE(received().empty());
    EXPECT_EQ(city->getBuildings().count(granary), 1u);
    // No longer listening: a later OK with the same tag changes nothing.
    std::string tag = "SellBuilding";
    // Sends the dialog's answer by hand, with the tag of a sale. The panel must have stopped
    // listening at the cancel, or this would sell the granary.
    dialog->sendMessage(orvek::gui::MessageType::VALUE_CHANGED, &tag);
    EXPECT_EQ(city->getBuildings().count(granary), 1u);
    EXPECT_TRUE(received().empty());

    const double credits = human->getCredits();
    // Choosing the same building again must reopen the dialog, so a cancelled choice may not leave
    // the item blocked.
    choose("Granary");
    ASSERT_TRUE(dialog->isVisible());
    dialog->getOKButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_EQ(city->getBuildings().count(granary), 0u);
    // The credits rise by the exact 12.5, not by the rounded 13 of the dialog's message.
    EXPECT_DOUBLE_EQ(human->getCredits(), credits + 12.5);
    EXPECT_EQ(title(), heading + " (1)");
    const std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::SELL);
    // The building is named by its type name after the city's ID, not by a number.
    EXPECT_EQ(sent[0].payload, u16(city->getID()) + str("Granary"));
}

TEST_F(BuildingsPanelTest, ABuildingsProductionOf2Point5ShowsThreeIconsAndPlus3) {
    // No workers: the granary's 2.5 is all the production.
    setColonists(0, 0, 0, 6);
    human->refreshResourceOutput();
    hud().getCityHUD()->refresh();
    ASSERT_DOUBLE_EQ(city->getProductionPerTurnFromBuildings(), 2.5);
    ASSERT_DOUBLE_EQ(city->getProductionPerTurn(), 2.5);
    const tarsune::client::gui::IconsContainer& production = *statistics().getIconRows()[4];
    // Caption and icons round the same way, 2.5 up to 3, while the hint keeps the exact figure as
    // "+2.5".
    EXPECT_EQ(production.getLabel()->getCaption().toString(), "+3");
    EXPECT_EQ(production.getIcons().size(), 3u);
    const std::string hint = dynamic_cast<orvek::gui::Label*>(production.getHint())->getCaption().toString();
    orvek::core::Formatter line(world->getLanguageManager().get("GUI/ResourcePerTurnFromBuildings"));
    line % "+2.5";
    EXPECT_NE(hint.find(line.str()), std::string::npos) << hint;
}

TEST_F(BuildingsPanelTest, AnAnswerAfterLeavingForAnotherCitySellsNothing) {
    City& other = addCity(12, 8, *human);
    choose("Granary");
    ASSERT_TRUE(dialog->isVisible());
    // The dialog is still open when the screen changes city. The OK that follows belongs to a
    // question about the first city, so it may neither sell there nor send anything for the
    // second.
    hud().enterCity(other);
    dialog->getOKButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_EQ(city->getBuildings().count(granary), 1u);
    EXPECT_TRUE(received().empty());
}

TEST_F(BuildingsPanelTest, ACityWithoutBuildingsCountsZero) {
    City& bare = addCity(12, 8, *human);
    hud().enterCity(bare);
    EXPECT_EQ(buildings().getList()->getItemCount(), 0u);
    EXPECT_EQ(title(), world->getLanguageManager().get("GUI/Buildings") + " (0)");
}

// A rate under one keeps a decimal: a city adding 0.3 a turn reads "+0.3",
// as its 14 turns to a production of 4 say, not "+0".
TEST(StatisticsPanelFigures, CaptionsRoundHalvesAwayFromZeroAndOnlyNegativesAreRed) {
    // From one upward the figure is a whole number, with 2.5 giving 3 and -2.5 giving -3. Below
    // one it keeps a decimal, so 0.96 reads "+1.0", and 0.04 takes a second decimal because one
    // would read as zero. Zero itself is plain "+0".
    const struct {
        double value;
        std::string caption;
    } cases[] = {{0.0, "+0"},
                 {2.5, "+3"},
                 {2.4, "+2"},
                 {1.0, "+1"},
                 {-2.5, "<style color='Red'/>-3<style color='Default'/>"},
                 {0.3, "+0.3"},
                 {0.96, "+1.0"},
                 {0.04, "+0.04"},
                 {-0.4, "<style color='Red'/>-0.4<style color='Default'/>"},
                 {12.0, "+12"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.value);
        EXPECT_EQ(StatisticsPanel::formatFigure(k.value), k.caption);
    }
    // Zero growth takes the negative picture; only a value above zero gets the positive one.
    EXPECT_EQ(StatisticsPanel::growthTexture(0.0), "Resources/NegativeGrowth");
    EXPECT_EQ(StatisticsPanel::growthTexture(-1.0), "Resources/NegativeGrowth");
    EXPECT_EQ(StatisticsPanel::growthTexture(0.1), "Resources/PositiveGrowth");
}

// Gives an empty text both for a component without a hint and for a hint that is not a label, as
// the cast yields null in either case.
std::string hintText(const orvek::gui::Component& component) {
    const auto* label = dynamic_cast<const orvek::gui::Label*>(component.getHint());
    return label == nullptr ? std::string() : label->getCaption().toString();
}

TEST_F(CityPanelsTest, StatisticsHintsLeaveOutSourcesOfZeroAndAnEmptyQueueShowsTheStoreAlone) {
    StatisticsPanel& panel = statistics();
    ASSERT_TRUE(city->getProductionQueue().empty());
    city->setProduction(7.0);
    panel.refresh();
    orvek::core::LanguageManager& language = world->getLanguageManager();
    auto filled = [&language](const std::string& key, const std::string& value) {
        orvek::core::Formatter text(language.get(key));
        text % value;
        return text.str();
    };
    const std::string production = hintText(*panel.getIconRows()[4]);
    // Position 0 means the hint has to begin with this text, not merely contain it.
    EXPECT_EQ(production.find(language.get("GUI/ProductionHint")), 0u) << production;
    EXPECT_NE(production.find(filled("GUI/ResourceAccumulated", "7.0")), std::string::npos) << production;
    EXPECT_EQ(production.find(filled("GUI/ResourceTurnsLeft", "")), std::string::npos) << production;

    // Every row has its first line even at zero; a source of zero is left out.
    for (unsigned int i = 0; i < StatisticsPanel::ROWS; ++i) {
        SCOPED_TRACE(i);
        const std::string hint = hintText(*panel.getIconRows()[i]);
        // Rows 0 and 7 show a total; the other rows show an amount per turn, so their first lines
        // come from different texts.
        const bool total = i == 0 || i == 7;
        const std::string first = language.get(total ? "GUI/ResourceTotal" : "GUI/ResourcePerTurn");
        // Only the words before the placeholder are looked for, so the check holds whatever number
        // the row shows.
        EXPECT_NE(hint.find(first.substr(0, first.find("%1%"))), std::string::npos) << hint;
    }
    const std::string food = hintText(*panel.getIconRows()[2]);
    // The line may be missing only if the source really is zero, so the check is made only then.
    if (city->getFoodPerTurnFromBuildings() == 0.0) {
        const std::string key = language.get("GUI/ResourcePerTurnFromBuildings");
        EXPECT_EQ(food.find(key.substr(0, key.find("%1%"))), std::string::npos) << food;
    }
    // The growth row tells what is stored out of what is needed, and the turns left.
    const std::string growth = hintText(*panel.getIconRows()[1]);
    const std::string turns = language.get("GUI/ResourceTurnsLeft");
    EXPECT_NE(growth.find(turns.substr(0, turns.find("%1%"))), std::string::npos) << growth;
    // Captions of the labels are the figures' names.
    EXPECT_EQ(panel.getLabels()[8]->getCaption().toString(), language.get("GUI/Pollution"));
}

} // namespace
