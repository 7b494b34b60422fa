// The economy panel and its city rows over the real world library: the
// rows' production, colonist and lock commands, the sort keys, the tax
// slider's steps and the panel's refresh discipline, with every command
// read back from a loopback server.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/PercentageSlider.h"
#include "engine/GUI/ProgressBar.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/AssignmentContainer.h"
#include "game/Client/GUI/CityListItem.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/EconomyPanel.h"
#include "game/Core/Command.h"
#include "game/World/City.h"
#include "game/World/Player.h"
#include "game/World/ProductionQueue.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

using orvek::core::Vector;
using tarsune::client::gui::AssignmentContainer;
using tarsune::client::gui::CityListItem;
using tarsune::client::gui::ProductionListItem;
using tarsune::client::gui::world::EconomyPanel;
using tarsune::core::Command;
using tarsune::world::City;
using tarsune::world::WorldMessage;
using worldmodestesting::Sent;
using worldmodestesting::str;
using worldmodestesting::u16;

using worldmodestesting::bytes;

// Two kinds of row are under test here: a standalone one that the test owns and refreshes by hand,
// and the rows inside the shown panel, which the panel rebuilds itself. Tests act through GUI
// messages, keys or the scripted mouse, then read both the city or player object and the commands
// that were sent. Reading the commands also empties the log, so each check sees just what was sent
// since the previous read.
class EconomyPanelTest : public worldmodestesting::WorldModesTest {
protected:
    void SetUp() override {
        WorldModesTest::SetUp();
        screen->setInteractive(true);
        // The lower-case name among capitalised ones is what lets the sort test tell byte order
        // from alphabetical order.
        a = &named(2, 2, "avalon");
        b = &named(4, 2, "Brisk");
        c = &named(12, 8, "Cinder");
        // Drops whatever the setup sent, so that a test's first read holds its own commands alone.
        received();
    }
    City& named(int x, int y, const std::string& name) {
        City& made = addCity(x, y, *human);
        made.setName(name);
        return made;
    }
    EconomyPanel& panel() const { return *hud().getEconomyPanel(); }
    // Also serves to reopen the panel after it was closed; the frames let it settle before
    // anything is read or clicked.
    void show() {
        panel().setVisible(true, true);
        frames(30);
    }
    // City names in the order the list holds its rows, which makes this the check for sorting. The
    // cast is unchecked and relies on the list holding city rows only.
    std::vector<std::string> rowCities() const {
        std::vector<std::string> names;
        for (const orvek::gui::AbstractListItem* item : panel().getCityList()->getItems()) {
            names.push_back(static_cast<const CityListItem*>(item)->getCity().getName());
        }
        return names;
    }
    // Rows are found by the city's ID written as text, not by its name. The reference lasts only
    // until the panel rebuilds its list, so look the row up again after anything that announces a
    // city change.
    CityListItem& row(const City& city) const {
        return *static_cast<CityListItem*>(panel().getCityList()->getItem(std::to_string(city.getID())));
    }
    // Builds a row outside the panel's list, owned by the caller. No panel rebuild replaces it, so
    // it stays valid for the whole test, but a test that needs its drop list rebuilt has to call
    // refresh itself.
    std::unique_ptr<CityListItem> standalone(City& city) const {
        std::unique_ptr<CityListItem> made(hud().getCityHUD()->getClientFactory().createListItem(city));
        made->setDimension(Vector(760.0f, 86.0f));
        made->refresh();
        return made;
    }

    // Set again for each test, as googletest makes a new fixture every time. They only point at
    // the cities and do not own them.
    City* a = nullptr;
    City* b = nullptr;
    City* c = nullptr;
};

TEST_F(EconomyPanelTest, AnEmptyQueueListsOnlyTheProduciblesAndAChoiceSendsSetProduction) {
    std::unique_ptr<CityListItem> item = standalone(*a);
    orvek::gui::DropList& list = *item->getProductionDropList();
    // The list should offer the four kinds together and nothing else, so the expected count is
    // their sum.
    const std::size_t producible = a->getProducableUnitDesigns().size() + a->getProducableOperations().size() +
                                   a->getProducableBuildings().size() +
                                   a->getProducableInfiniteProducables().size();
    // Index 1 is chosen below, so two entries must exist; stopping here avoids reading past the
    // end.
    ASSERT_GE(producible, 2u);
    EXPECT_EQ(list.getItemCount(), producible);
    // With an empty queue no row may look chosen: -1 is no selection.
    EXPECT_EQ(list.getSelectedItemID(), -1);
    EXPECT_TRUE(received().empty());

    // Copied as a string because the refresh further down rebuilds the rows.
    const std::string chosen = list.getItem(1)->getName();
    list.setSelectedItemID(1, true);
    std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::SET_PRODUCTION);
    EXPECT_EQ(sent[0].payload, u16(a->getID()) + str(chosen));
    ASSERT_FALSE(a->getProductionQueue().empty());
    EXPECT_EQ(a->getProductionQueue().at(0).getProducable().getName(), chosen);

    // Rebuilt: the current production once, first, selected, and nothing sent.
    item->refresh();
    // Still the same total: the current production moves to the front and does not add a second
    // entry. The count by name below would catch a duplicate that hid behind a missing row.
    EXPECT_EQ(list.getItemCount(), producible);
    EXPECT_EQ(list.getItem(0)->getName(), chosen);
    EXPECT_EQ(list.getSelectedItemID(), 0);
    unsigned int named = 0;
    for (const orvek::gui::AbstractListItem* each : list.getItems()) {
        named += each->getName() == chosen ? 1u : 0u;
    }
    EXPECT_EQ(named, 1u);
    EXPECT_TRUE(received().empty());
}

TEST_F(EconomyPanelTest, APurchaseBuysTheRowWhoseButtonWasClickedAtIndexZeroOnlyForTheHead) {
    std::unique_ptr<CityListItem> item = standalone(*a);
    orvek::gui::DropList& list = *item->getProductionDropList();
    const std::string head = list.getItem(0)->getName();
    // Choosing index 0 makes that entry the city's current production, the head of its queue. The
    // command this sends is drained below, so that only purchases are counted.
    list.setSelectedItemID(0, true);
    item->refresh();
    received();
    // Hover the head so that the list's handled item is another row than the one clicked.
    std::vector<std::pair<std::string, int>> expected;
    std::vector<orvek::gui::ImageButton*> buttons;
    // Takes at most three rows that have a purchase button and notes the index each should send: 0
    // for the first row, -1 for others. The button pointers belong to the rows, so the test does
    // not refresh the item between collecting and clicking.
    for (unsigned int i = 0; i < list.getItemCount() && buttons.size() < 3; ++i) {
        auto* production = dynamic_cast<ProductionListItem*>(list.getItem(i));
        if (production != nullptr && production->getPurchaseButton() != nullptr) {
            buttons.push_back(production->getPurchaseButton());
            expected.emplace_back(production->getName(), i == 0 ? 0 : -1);
        }
    }
    ASSERT_GE(buttons.size(), 2u);
    // Clicks from the last button to the first, so a handler that always bought the first or the
    // selected row would fail the comparison.
    for (std::size_t k = buttons.size(); k-- > 0;) {
        buttons[k]->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    }
    // The closed box's copy stands for the selected row, the head.
    auto* shown = dynamic_cast<ProductionListItem*>(list.getShownItem());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->getPurchaseButton(), nullptr);
    shown->getPurchaseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);

    const std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), buttons.size() + 1);
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        // Undoes the reversed clicking: with three buttons, the first command sent belongs to
        // expected[2] and the last to expected[0].
        const auto& [name, index] = expected[buttons.size() - 1 - k];
        EXPECT_EQ(sent[k].command, Command::PURCHASE_PRODUCTION);
        // The index travels as one byte, so -1 & 0xFF gives 255, while the head sends 0.
        EXPECT_EQ(sent[k].payload, u16(a->getID()) + str(name) + bytes({static_cast<unsigned int>(index) & 0xFF}));
    }
    EXPECT_EQ(sent.back().payload, u16(a->getID()) + str(head) + bytes({0}));
}

TEST_F(EconomyPanelTest, ARowTransfersAtMost255AndLocksSendOnlyTheJob) {
    a->setPopulation(400);
    // All 400 start as workers, field 2, which leaves enough of them for both drops below.
    a->setProductionColonists(400);
    std::unique_ptr<CityListItem> item = standalone(*a);
    const std::vector<AssignmentContainer*>& fields = item->getPopulationFields();
    ASSERT_EQ(fields.size(), 4u);
    int picked = 3;
    // VALUE_CHANGED on a field stands for picking colonists up there, ACTIVATED for dropping them.
    // The source is remembered across the drops that follow, so they all send 2 as their first job
    // without another pick-up.
    fields[2]->sendMessage(orvek::gui::MessageType::VALUE_CHANGED, &picked);
    EXPECT_EQ(item->getDragSource(), 2u);
    // Home again: nothing is sent.
    fields[2]->sendMessage(orvek::gui::MessageType::ACTIVATED, &picked);
    EXPECT_TRUE(received().empty());

    const struct {
        int dropped;
        // The count is a single byte in the payload, so 300 is cut to 255 while 3 passes
        // unchanged.
        unsigned int sent;
    } cases[] = {{3, 3}, {300, 255}};
    unsigned int scientists = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.dropped);
        int dropped = k.dropped;
        fields[3]->sendMessage(orvek::gui::MessageType::ACTIVATED, &dropped);
        const std::vector<Sent> sent = received();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].command, Command::TRANSFER_COLONISTS);
        // After the city's ID come the source job, the target job and the count.
        EXPECT_EQ(sent[0].payload, u16(a->getID()) + bytes({2, 3, k.sent}));
        // The total adds up over the cases, 3 and then 3 + 255 = 258, so the city must have moved
        // the capped number and not the 300 dropped.
        scientists += k.sent;
        EXPECT_EQ(a->getScientists(), scientists);
    }
    // Onto the farmers, whose cap is 0 here: sent with the full count, none moved.
    int dropped = 2;
    fields[0]->sendMessage(orvek::gui::MessageType::ACTIVATED, &dropped);
    std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, u16(a->getID()) + bytes({2, 0, 2}));
    EXPECT_EQ(a->getFarmers(), 0u);

    item->getLockButtons()[3]->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::TOGGLE_COLONIST_LOCK);
    // The payload names the job but carries no locked or unlocked state; the command is a toggle.
    EXPECT_EQ(sent[0].payload, u16(a->getID()) + bytes({3}));
}

TEST_F(EconomyPanelTest, TheSummaryShowsTheHeadquartersAndThePlayersNameAsWritten) {
    // The name holds a tag on purpose: it must reach the caption unescaped. It is set before the
    // row is built because the caption is composed from the city at that point.
    a->setName("<b>avalon");
    human->setHeadquarters(a, false);
    std::unique_ptr<CityListItem> item = standalone(*a);
    const std::string caption = item->getSummaryLabel()->getCaption().toString();
    // Position 0 means that the headquarters icon opens the caption, with the name directly behind
    // it.
    EXPECT_EQ(caption.find("<icon texture='Buildings/HeadquartersIconSmall'/> <b>avalon "), 0u) << caption;
    EXPECT_NE(caption.find("<icon texture='Resources/Population'/> "), std::string::npos);
    EXPECT_NE(caption.find("<br/>"), std::string::npos);
    EXPECT_NE(caption.find("<icon texture='Resources/Pollution'/> "), std::string::npos);
    // The growth icon follows the sign: 0 and more rise.
    const bool rising = a->getGrowthPerTurn() >= 0.0;
    EXPECT_NE(caption.find(rising ? "Resources/PositiveGrowth" : "Resources/NegativeGrowth"), std::string::npos);

    std::unique_ptr<CityListItem> other = standalone(*b);
    EXPECT_EQ(other->getSummaryLabel()->getCaption().toString().find("Headquarters"), std::string::npos);
    // A city row refuses to be cloned and throws instead.
    EXPECT_THROW(other->clone(), orvek::core::Exception);
}

TEST_F(EconomyPanelTest, SortKeysPutTheLargestFirstAndNamesByByte) {
    // The bytes decide: B is 66, C is 67 and a is 97, so "avalon" comes last here and first when
    // ties run from the greatest name down.
    show();
    // By name, ascending and byte-wise: upper case first.
    EXPECT_EQ(rowCities(), (std::vector<std::string>{"Brisk", "Cinder", "avalon"}));
    // Equal values (three new cities of one population): the byte-wise greatest name first.
    panel().getSortList()->setSelectedItem("Population", true);
    EXPECT_EQ(rowCities(), (std::vector<std::string>{"avalon", "Cinder", "Brisk"}));
    b->setPopulation(9);
    // The new order is expected straight after this message, with no frame run in between. Brisk
    // leads with 9, and the two still equal cities keep the descending order of names.
    world->sendMessage(WorldMessage::CITY_CHANGED, b);
    EXPECT_EQ(rowCities(), (std::vector<std::string>{"Brisk", "avalon", "Cinder"}));
    EXPECT_TRUE(received().empty());
}

TEST_F(EconomyPanelTest, TheTaxSliderRestsOnStepsAndSendsOneByteForEachChangeOfStep) {
    // The rate is held in steps of 5 percent, so 7 steps show as 35%.
    human->setTaxRate(7);
    show();
    const std::string tax = world->getLanguageManager().get("GUI/TaxRate");
    orvek::gui::PercentageSlider& slider = *panel().getTaxSlider();
    EXPECT_EQ(slider.getProgressBar()->getLabel()->getCaption().toString(), tax + ": 35%");
    EXPECT_FLOAT_EQ(slider.getPercentage(), 0.35f);

    // The moves build on each other, so whether one sends depends on the step before it. Values go
    // to the nearest step: 0.36 / 0.05 = 7.2 stays at 7 and sends nothing, 0.38 gives 7.6 and
    // becomes 8, and 0.39 gives 7.8, which is 8 again and silent.
    const struct {
        float percentage;
        unsigned int steps;
        bool sent;
    } moves[] = {{0.36f, 7, false}, {0.38f, 8, true}, {0.39f, 8, false}, {1.0f, 20, true}, {0.0f, 0, true}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.percentage);
        slider.setPercentage(move.percentage, true);
        EXPECT_EQ(human->getTaxRate(), move.steps);
        // The slider itself jumps to the step: after 0.36 it must read 0.35.
        EXPECT_FLOAT_EQ(slider.getPercentage(), static_cast<float>(move.steps * 0.05));
        EXPECT_EQ(slider.getProgressBar()->getLabel()->getCaption().toString(), tax + ": " + std::to_string(move.steps * 5) + "%");
        const std::vector<Sent> sent = received();
        if (move.sent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].command, Command::TAX_RATE);
            // The byte is the number of steps, 0 to 20, not the percentage.
            EXPECT_EQ(sent[0].payload, bytes({move.steps}));
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
}

TEST_F(EconomyPanelTest, HiddenItIgnoresTheWorldAndShownItFollowsTheCityScreen) {
    show();
    ASSERT_EQ(panel().getCityList()->getItemCount(), 3u);
    panel().getCloseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_FALSE(panel().isVisible());
    City& d = named(8, 8, "Dawn");
    world->sendMessage(WorldMessage::CITY_CREATED, &d);
    // The hidden panel keeps its old three rows; the fourth appears only when it is shown again.
    EXPECT_EQ(panel().getCityList()->getItemCount(), 3u);
    show();
    EXPECT_EQ(panel().getCityList()->getItemCount(), 4u);

    // A click on a row opens its city; the city screen's choice selects the row.
    panel().getCityList()->setSelectedItem(std::to_string(c->getID()), true);
    EXPECT_EQ(hud().getCityHUD()->getCity(), c);
    hud().enterCity(*b);
    ASSERT_NE(panel().getCityList()->getSelectedItem(), nullptr);
    EXPECT_EQ(panel().getCityList()->getSelectedItem()->getName(), std::to_string(b->getID()));
    // A rebuild keeps the shown city's row selected.
    world->sendMessage(WorldMessage::CITY_CHANGED, a);
    ASSERT_NE(panel().getCityList()->getSelectedItem(), nullptr);
    EXPECT_EQ(panel().getCityList()->getSelectedItem()->getName(), std::to_string(b->getID()));
    // With no city on the city screen the list must drop its selection too.
    hud().getCityHUD()->setCity(nullptr);
    EXPECT_EQ(panel().getCityList()->getSelectedItemID(), -1);
    EXPECT_TRUE(received().empty());
}

TEST_F(EconomyPanelTest, EscapeOrSpaceClosesThePanel) {
    // 32 is the space character. Each pass opens the panel again and lets the key go before the
    // next one, so neither key profits from the other's close.
    for (const int key : {orvek::input::Key::ESCAPE, 32}) {
        SCOPED_TRACE(key);
        show();
        ASSERT_TRUE(panel().isVisible());
        keys({key}, {});
        keys({}, {key});
        EXPECT_FALSE(panel().isVisible());
    }
}

TEST_F(EconomyPanelTest, ATransferInAListedRowRebuildsTheListInsideTheRowsOwnHandler) {
    a->setPopulation(4);
    a->setProductionColonists(4);
    show();
    // Good only until the drop below rebuilds the list; after that the row is fetched again
    // through row().
    CityListItem* before = &row(*a);
    int count = 2;
    before->getPopulationFields()[2]->sendMessage(orvek::gui::MessageType::VALUE_CHANGED, &count);
    // The row announces the change; the panel rebuilds its rows while the
    // old row is still delivering (the address sanitizer watches it).
    before->getPopulationFields()[3]->sendMessage(orvek::gui::MessageType::ACTIVATED, &count);
    const std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, u16(a->getID()) + bytes({2, 3, 2}));
    frames(2);
    EXPECT_EQ(a->getScientists(), 2u);
    // Read from the new row: two of the four workers moved, and each shows as one icon.
    EXPECT_EQ(row(*a).getPopulationFields()[3]->getIcons().size(), 2u);
    EXPECT_EQ(panel().getCityList()->getItemCount(), 3u);
}

TEST_F(EconomyPanelTest, APressOutsideTheSourceRowDuringADragPutsTheIconsBack) {
    a->setPopulation(4);
    a->setProductionColonists(4);
    show();
    CityListItem& source = row(*a);
    AssignmentContainer& workers = *source.getPopulationFields()[2];
    ASSERT_EQ(workers.getIcons().size(), 4u);
    // A point 8 pixels inside the first icon, so that the click hits the icon and not the field
    // around it.
    const Vector at = workers.getIcons()[0]->getAbsolutePosition() + Vector(8.0f, 8.0f);
    for (int k = 0; k < 2; ++k) {
        script.frame().move(static_cast<int>(at.getX()), static_cast<int>(at.getY()) + k);
        frames(1);
    }
    // Press and release fall in separate frames. The drag outlives the release, as the check below
    // shows, so the icons are carried between two clicks and not with the button held down.
    script.frame().press(0);
    frames(1);
    script.frame().release(0);
    frames(1);
    ASSERT_NE(gui->getDragComponent(), nullptr);
    // A click on the first icon lifts all four, leaving the source field empty.
    EXPECT_EQ(workers.getIcons().size(), 0u);

    // Onto another city's row: not taken, the icons go home.
    AssignmentContainer& elsewhere = *row(*b).getPopulationFields()[3];
    const Vector there = elsewhere.getAbsolutePosition() + Vector(80.0f, 10.0f);
    for (int k = 0; k < 2; ++k) {
        script.frame().move(static_cast<int>(there.getX()), static_cast<int>(there.getY()) + k);
        frames(1);
    }
    // The second click ends the drag over a row that is not its source.
    script.frame().press(0);
    frames(1);
    script.frame().release(0);
    frames(1);
    EXPECT_EQ(gui->getDragComponent(), nullptr);
    EXPECT_EQ(a->getWorkers(), 4u);
    EXPECT_EQ(b->getScientists(), 0u);
    // The row is looked up afresh, so the check holds even if the list was rebuilt meanwhile.
    // Icons, both cities' counts and the command log must all agree that nothing moved.
    EXPECT_EQ(row(*a).getPopulationFields()[2]->getIcons().size(), 4u);
    EXPECT_TRUE(received().empty());
}

} // namespace
