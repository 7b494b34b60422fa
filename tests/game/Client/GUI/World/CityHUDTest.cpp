// The city screen over the real world library: entering, switching and
// leaving, the name pane's next and previous walk and renaming, and the
// production panels' commands, read back from a loopback server.

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "game/Client/GUI/IconsContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Surface.h"
#include "engine/GUI/TextBox.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/AssignmentContainer.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/World/City/BuildingsPanel.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/City/CityNamePane.h"
#include "game/Client/GUI/World/City/PopulationPanel.h"
#include "game/Client/GUI/World/City/ProductionOptionsPanel.h"
#include "game/Client/GUI/World/City/ProductionQueuePanel.h"
#include "game/Client/GUI/World/City/StatisticsPanel.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Core/Command.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/OperationType.h"
#include "game/World/Player.h"
#include "game/World/ProductionQueue.h"
#include "game/World/ProductionItem.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

using orvek::core::Vector;
using tarsune::client::gui::world::city::CityHUD;
using tarsune::client::gui::world::city::CityNamePane;
using tarsune::core::Command;
using tarsune::world::City;
using tarsune::world::WorldMessage;
using worldmodestesting::Sent;
using worldmodestesting::str;
using worldmodestesting::u16;

// The fixture gives the human player three cities, a at (2,2), b at (4,2) and c at (12,8), spaced
// so that b is nearer to a than c is. Tests open the city screen through enterCity(), work its
// widgets by messages or keys, and then check three things: which city the screen holds, what
// changed in the City object at once, and which command bytes arrived at the server through
// received(). Each received() call hands over what came since the one before, so a bare call
// serves to empty the log before a step that is to be measured.
class CityHUDTest : public worldmodestesting::WorldModesTest {
protected:
    // The feature a settler's city puts on its tile.
    void writeMoreContent() override {
        // The inherited content is written first and the derived fixture only adds to it, so
        // PurchaseHintTest can chain its own building on top in the same way.
        WorldModesTest::writeMoreContent();
        writeGame("Features/City.xml", "<feature type=\"City\"/>");
    }

    // The base SetUp has to run first because it provides the screen, the player and the HUD used
    // here. The log joins the city HUD's receivers only after the three cities exist, so shown
    // starts out empty and records just what a test itself opens or leaves.
    void SetUp() override {
        WorldModesTest::SetUp();
        screen->setInteractive(true);
        a = &named(2, 2, "Avalon");
        b = &named(4, 2, "Brisk");
        c = &named(12, 8, "Cinder");
        city().addReceiver(&log);
        // The HUD announces the city it shows with ACTIVATED and passes it as untyped data.
        // Leaving the city passes null, which the cast keeps as null, so a closed screen appears
        // in shown as a nullptr entry and not as a missing one.
        log.onReceive = [this](const orvek::core::Message& message) {
            if (message.getType() == orvek::gui::MessageType::ACTIVATED) {
                shown.push_back(static_cast<City*>(message.getData()));
            }
        };
    }
    // The city is made for the human player and belongs to the world, so the fixture keeps plain
    // pointers to it and frees nothing.
    City& named(int x, int y, const std::string& name) {
        City& made = addCity(x, y, *human);
        made.setName(name);
        return made;
    }
    CityHUD& city() const { return *hud().getCityHUD(); }
    CityNamePane& pane() const { return *city().getCityNamePane(); }
    // The counts run on for the life of the panels and are listed as statistics, population,
    // buildings. A test therefore compares running totals: 1 each after the first city, 2 each
    // after the second. A 3 would mean that a panel was rebuilt twice for one switch.
    std::vector<unsigned int> refreshes() const {
        return {city().getStatisticsPanel()->getRefreshCount(), city().getPopulationPanel()->getRefreshCount(),
                city().getBuildingsPanel()->getRefreshCount()};
    }
    // The message goes to the button directly, without a pointer position or a mouse event. That
    // lets a test press a button which is disabled and check that the handler behind it refuses as
    // well.
    static void press(orvek::gui::Button& button) { button.sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr); }
    // The rows of a list: (name, caption) pairs.
    static std::vector<std::string> names(const orvek::gui::List& list) {
        std::vector<std::string> result;
        for (const orvek::gui::AbstractListItem* item : list.getItems()) {
            result.push_back(item->getName());
        }
        return result;
    }

    City* a = nullptr;
    City* b = nullptr;
    City* c = nullptr;
    guitesting::MessageLog log;
    std::vector<City*> shown;
};

// The refused city is tried while b is open, so the test shows both that it is not entered and
// that the attempt does not close b.
TEST_F(CityHUDTest, EnteringAndSwitchingRefreshEachPanelOnceAndLeavingTellsNoCity) {
    hud().enterCity(*a);
    EXPECT_TRUE(city().isVisible());
    EXPECT_FALSE(hud().getMapHUD()->isVisible());
    EXPECT_EQ(refreshes(), (std::vector<unsigned int>{1, 1, 1}));
    hud().enterCity(*b);
    EXPECT_EQ(city().getCity(), b);
    EXPECT_EQ(refreshes(), (std::vector<unsigned int>{2, 2, 2}));
    EXPECT_EQ(pane().getNameBox()->getCaption(), "Brisk");

    // Another player's city stays closed.
    City& foreign = addCity(8, 8, *computer);
    hud().enterCity(foreign);
    EXPECT_EQ(city().getCity(), b);

    press(*city().getReturnButton());
    EXPECT_EQ(city().getCity(), nullptr);
    EXPECT_FALSE(city().isVisible());
    EXPECT_TRUE(hud().getMapHUD()->isVisible());
    // Three entries for four attempts to change the screen: a, b and the final null. The refused
    // foreign city must not be announced at all.
    EXPECT_EQ(shown, (std::vector<City*>{a, b, nullptr}));
    // Moving between cities concerns the client alone, so no command may have gone out during the
    // whole walk.
    EXPECT_TRUE(received().empty());
}

// A faction's first city, founded as a settler founds one: its first
// colonist works, and the statistics show the production it makes the first
// time the screen opens.
TEST_F(CityHUDTest, ANewCitysFirstColonistProducesAndTheStatisticsShowItOnFirstOpen) {
    // The three cities of SetUp do not count as founded, and the player still has no headquarters.
    // This has to hold before the next step, as the test is about the city that becomes the
    // headquarters.
    ASSERT_EQ(human->getHeadquarters(), nullptr);
    City* founded = at(6, 4).addCity("City", *human);
    ASSERT_NE(founded, nullptr);
    ASSERT_EQ(human->getHeadquarters(), founded);
    EXPECT_EQ(founded->getWorkers(), 1u);
    const double production = founded->getProductionPerTurn();
    // A production of zero would make the two caption checks at the end contradict each other, so
    // this is settled before the screen is opened.
    EXPECT_GT(production, 0.0);
    hud().enterCity(*founded);
    ASSERT_EQ(city().getCity(), founded);
    const auto& rows = city().getStatisticsPanel()->getIconRows();
    const unsigned int productionRow = 4;
    // The expected caption is made by the panel's own formatFigure(), so the test follows a change
    // of number format and compares only the value.
    EXPECT_EQ(rows[productionRow]->getLabel()->getCaption().toString(),
              tarsune::client::gui::world::city::StatisticsPanel::formatFigure(production));
    // A small positive figure could still be rounded to the text for zero. This check demands that
    // the player can see a difference from no production.
    EXPECT_NE(rows[productionRow]->getLabel()->getCaption().toString(),
              tarsune::client::gui::world::city::StatisticsPanel::formatFigure(0.0));
}

// The same key has two meanings, depending on whether the name box takes input. The test goes
// through them in order: Enter ends the input and renames, Escape in the box ends only the input,
// and a second Escape leaves the city.
TEST_F(CityHUDTest, EscapeLeavesTheCityUnlessTheNameBoxTakesText) {
    hud().enterCity(*a);
    frames(2);
    pane().getNameBox()->setCaption(orvek::video::Text::fromPlainText("Avalon Prime"));
    pane().getNameBox()->beginInput();
    // The key goes down in one call and comes up in the next, so that the second Escape further
    // down is a new key press and not the first one still held.
    keys({orvek::input::Key::ENTER}, {});
    keys({}, {orvek::input::Key::ENTER});
    EXPECT_FALSE(pane().getNameBox()->isInput());
    EXPECT_EQ(city().getCity(), a);
    // The client's own city carries the new name as soon as Enter is handled, without waiting for
    // an answer from the server.
    EXPECT_EQ(a->getName(), "Avalon Prime");
    std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::RENAME_CITY);
    // A rename is the city's id in two bytes followed by the name as a string.
    EXPECT_EQ(sent[0].payload, u16(a->getID()) + str("Avalon Prime"));

    pane().getNameBox()->beginInput();
    keys({orvek::input::Key::ESCAPE}, {});
    keys({}, {orvek::input::Key::ESCAPE});
    EXPECT_FALSE(pane().getNameBox()->isInput());
    // Escape was used up by the name box and must not reach the screen behind it, or one key press
    // would both end the input and close the city.
    EXPECT_EQ(city().getCity(), a);
    received();

    keys({orvek::input::Key::ESCAPE}, {});
    keys({}, {orvek::input::Key::ESCAPE});
    EXPECT_EQ(city().getCity(), nullptr);
    EXPECT_EQ(shown.back(), nullptr);
}

// The limit is 64 and counts bytes, not characters. The cases run on the same city in order, so
// each starts with the name that the last accepted case left.
TEST_F(CityHUDTest, ANameTheServerWouldRefuseIsNeitherSetNorSent) {
    hud().enterCity(*a);
    received();
    const struct {
        std::string name;
        bool taken;
    } cases[] = {{std::string(64, 'n'), true},
                 {std::string(65, 'n'), false},
                 // 33 two-byte letters: 33 characters, but 66 bytes.
                 {[] {
                      std::string accents;
                      for (int i = 0; i < 33; ++i) {
                          accents += "\xC3\xA9";
                      }
                      return accents;
                  }(),
                  false},
                 {"Avalon", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // For the two refused names this is the 64 letters set by the first case, not "Avalon", so
        // a refusal that went back to some earlier name would be noticed.
        const std::string before = a->getName();
        pane().getNameBox()->setCaption(orvek::video::Text::fromPlainText(k.name));
        // VALUE_CHANGED is what makes the pane take the caption as a new name, so the test can
        // submit a text without typing it.
        pane().getNameBox()->sendMessage(orvek::gui::MessageType::VALUE_CHANGED, nullptr);
        const std::vector<Sent> sent = received();
        if (k.taken) {
            EXPECT_EQ(a->getName(), k.name);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].command, Command::RENAME_CITY);
            EXPECT_EQ(sent[0].payload, u16(a->getID()) + str(k.name));
        } else {
            EXPECT_EQ(a->getName(), before);
            EXPECT_TRUE(sent.empty());
            // The box shows the name the city keeps.
            EXPECT_EQ(pane().getNameBox()->getCaption(), before);
        }
    }
}

// The removed city here is one that was visited before and is not the one on screen. The screen
// must stay on b while the pane still forgets a, since a later walk would otherwise lead to a city
// that is gone.
TEST_F(CityHUDTest, ARemovedCityLeavesTheVisitedSetWhileAnotherIsShown) {
    hud().enterCity(*a);
    press(*pane().getNextButton());
    ASSERT_EQ(city().getCity(), b);
    ASSERT_EQ(pane().getVisitedCities().count(a), 1u);
    // Only the notice is sent. The test does not delete the city, so the pointer can still be
    // compared below.
    world->sendMessage(WorldMessage::CITY_REMOVED, a);
    ASSERT_EQ(city().getCity(), b);
    EXPECT_EQ(pane().getVisitedCities().count(a), 0u);
    for (const City* entry : pane().getHistory()) {
        EXPECT_NE(entry, a);
    }
}

// The positions of the pane and the button are relative to the city HUD, not to the window, which
// is why the HUD's own place is checked first.
TEST_F(CityHUDTest, TheNamePaneAndTheReturnButtonStandATenthOfTheHeightFromTheEdges) {
    // 768 high: between the bars, each 30 high on screen, the city HUD runs
    // from y 34 to 734, 700 high; a tenth is 70.
    CityHUD& hud = city();
    EXPECT_EQ(hud.getPosition(), Vector(4.0f, 34.0f));
    EXPECT_EQ(hud.getDimension().getY(), 700.0f);
    const auto& name = *hud.getCityNamePane();
    EXPECT_EQ(name.getPosition().getY(), 70.0f);
    // The pane is 242 wide and centred in a HUD 1016 wide: 774 remain, so its left edge is at 387.
    EXPECT_EQ(name.getPosition().getX(), (1016.0f - 242.0f) / 2.0f);
    orvek::gui::Button& back = *hud.getReturnButton();
    // The button is measured at its lower edge, 700 - 70 = 630, so a change of its height moves
    // its top and leaves the gap below it as it is.
    EXPECT_EQ(back.getPosition().getY() + back.getDimension().getY(), 700.0f - 70.0f);
    EXPECT_EQ(hud.getReturnButtonShadow()->getPosition(), back.getPosition());
}

// A player still in the game loses sight of a city when it is conquered. A defeated one watches as
// a spectator and may look at foreign cities, so for him the change of owner is no reason to close
// the screen.
TEST_F(CityHUDTest, ConquestReturnsToTheMapButASpectatorStays) {
    const struct {
        bool spectator;
        bool stays;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.spectator);
        // The round before ended with the city in the computer's hands, so it is given back first.
        // Otherwise the second round would start with a foreign city and there would be no
        // conquest to test.
        a->setPlayer(human);
        human->setDefeated(k.spectator);
        hud().enterCity(*a);
        ASSERT_EQ(city().getCity(), a);
        // The owner changes before the notice goes out, because the HUD can only judge the city by
        // the owner it finds when the message arrives.
        a->setPlayer(computer);
        world->sendMessage(WorldMessage::CITY_CHANGED, a);
        EXPECT_EQ(city().getCity() == a, k.stays);
        EXPECT_EQ(city().isVisible(), k.stays);
        // This closes the screen that the spectator's round leaves open, so each round ends
        // without a shown city.
        press(*city().getReturnButton());
    }
}

// Next picks among the cities not visited yet and keeps them in a set. Previous uses the separate
// history, which records the order of the visits. The test follows both through a full round and
// then checks what a removal and the end of a turn do to them.
TEST_F(CityHUDTest, NextWalksNearestFirstThenStartsOverAndPreviousWalksBack) {
    hud().enterCity(*a);
    EXPECT_FALSE(pane().getPreviousButton()->isEnabled());
    std::vector<City*> walk;
    for (int i = 0; i < 4; ++i) {
        press(*pane().getNextButton());
        walk.push_back(city().getCity());
    }
    // From a the nearer city b comes first, then c as the last one unvisited. With none left the
    // walk starts over at a and goes on to b.
    EXPECT_EQ(walk, (std::vector<City*>{b, c, a, b}));
    EXPECT_TRUE(pane().getPreviousButton()->isEnabled());
    press(*pane().getPreviousButton());
    // The history is now a, b, c, a, b with the last b on screen. One step back gives the second
    // a, the next one gives c.
    EXPECT_EQ(city().getCity(), a);
    press(*pane().getPreviousButton());
    EXPECT_EQ(city().getCity(), c);

    // A removed city leaves both the history and the visited set.
    world->sendMessage(WorldMessage::CITY_REMOVED, c);
    // Here the removed city is the one on screen, so the HUD has to leave it. In the test of the
    // visited set above another city is shown and stays open.
    EXPECT_EQ(city().getCity(), nullptr);
    for (const City* entry : pane().getHistory()) {
        EXPECT_NE(entry, c);
    }
    EXPECT_EQ(pane().getVisitedCities().count(c), 0u);

    // After a turn the history holds only the shown own city.
    hud().enterCity(*b);
    world->sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_EQ(pane().getHistory(), (std::deque<City*>{b}));
    EXPECT_TRUE(pane().getVisitedCities().empty());
    // Entering the city that is already shown must not add it to the history again, or Previous
    // would be enabled and lead from b to b.
    hud().enterCity(*b);
    EXPECT_FALSE(pane().getPreviousButton()->isEnabled());
}

// One item is followed through its whole life in the panels: chosen from the options, bought from
// either list and removed from the queue. At each step both the bytes sent and the state shown
// locally are checked. In setSelectedItemID() true lets the panel react to the selection, while
// false only marks the row.
TEST_F(CityHUDTest, ProductionOptionsQueueAndPurchasesSendTheirBytes) {
    hud().enterCity(*a);
    // Fully faded out, the options panel ignores its list.
    orvek::gui::List& list = *city().getProductionOptionsPanel()->getList();
    for (unsigned int i = 0; i < list.getItemCount(); ++i) {
        // Headers carry an empty name, so the first row with a name is an item that could really
        // be produced.
        if (!list.getItem(i)->getName().empty()) {
            city().getProductionOptionsPanel()->setBlendFactor(0.0);
            list.setSelectedItemID(static_cast<int>(i), true);
            break;
        }
    }
    EXPECT_TRUE(received().empty());
    EXPECT_TRUE(a->getProductionQueue().empty());
    // The frames give the panel time to fade in again after its blend factor was set to zero,
    // since it would go on ignoring its list until then.
    frames(80);
    orvek::gui::List& options = *city().getProductionOptionsPanel()->getList();
    orvek::gui::List& queue = *city().getProductionQueuePanel()->getList();
    const std::string title = world->getLanguageManager().get("GUI/ProductionQueue");
    EXPECT_EQ(city().getProductionQueuePanel()->getTitle()->getCaption().toString(), title + " (0)");

    // A header stands for every group that has items, and only for those.
    const struct {
        std::string key;
        bool any;
    } groups[] = {{"GUI/Units", !a->getProducableUnitDesigns().empty()},
                  {"GUI/Operations", !a->getProducableOperations().empty()},
                  {"GUI/Buildings", !a->getProducableBuildings().empty()},
                  {"GUI/Other", !a->getProducableInfiniteProducables().empty()}};
    bool someEmpty = false;
    int firstItem = -1;
    for (const auto& group : groups) {
        const std::string caption = world->getLanguageManager().get(group.key) + ":";
        bool found = false;
        for (unsigned int i = 0; i < options.getItemCount(); ++i) {
            const auto* item = options.getItem(i);
            auto* header = dynamic_cast<orvek::gui::ListItem*>(options.getItem(i));
            // A header is known by its empty name together with the group's caption in its centre
            // label. The caption is searched for within the text, so any markup around it does not
            // matter.
            if (item->getName().empty() && header != nullptr &&
                header->getCenterLabel()->getCaption().toString().find(caption) != std::string::npos) {
                found = true;
            }
            if (firstItem < 0 && !item->getName().empty()) {
                firstItem = static_cast<int>(i);
            }
        }
        EXPECT_EQ(found, group.any) << group.key;
        someEmpty = someEmpty || !group.any;
    }
    // At least one group has to be empty in this test world. Otherwise the loop would never check
    // that an empty group goes without a header.
    EXPECT_TRUE(someEmpty);
    ASSERT_GE(firstItem, 0);
    const std::string name = options.getItem(static_cast<unsigned int>(firstItem))->getName();

    // Choosing an item: one ADD_PRODUCTION, the queue shows it at once.
    options.setSelectedItemID(0, true);
    EXPECT_TRUE(received().empty());
    options.setSelectedItemID(firstItem, true);
    std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::ADD_PRODUCTION);
    EXPECT_EQ(sent[0].payload, u16(a->getID()) + str(name));
    ASSERT_EQ(queue.getItemCount(), 1u);
    EXPECT_EQ(queue.getItem(0)->getName(), name);
    EXPECT_EQ(city().getProductionQueuePanel()->getTitle()->getCaption().toString(), title + " (1)");

    // Purchases: -1 (0xFF) from the options, the entry's index from the queue.
    options.setSelectedItemID(firstItem, false);
    auto* row = dynamic_cast<tarsune::client::gui::ProductionListItem*>(options.getItem(static_cast<unsigned int>(firstItem)));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->getPurchaseButton(), nullptr);
    press(*row->getPurchaseButton());
    auto* entry = dynamic_cast<tarsune::client::gui::ProductionListItem*>(queue.getItem(0));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->getPurchaseButton(), nullptr);
    queue.setSelectedItemID(0, false);
    press(*entry->getPurchaseButton());
    sent = received();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].command, Command::PURCHASE_PRODUCTION);
    // The purchase names the city, the item and one signed byte for the place in the queue. An
    // item bought from the options stands in no queue, hence -1.
    EXPECT_EQ(sent[0].payload, u16(a->getID()) + str(name) + std::string(1, '\xFF'));
    EXPECT_EQ(sent[1].command, Command::PURCHASE_PRODUCTION);
    // The zero byte is built by length, because a plain "\\0" literal would end at once and add
    // nothing to the expected payload.
    EXPECT_EQ(sent[1].payload, u16(a->getID()) + str(name) + std::string(1, '\0'));

    // Removing entry 0 sends 0 and it is gone before any answer.
    queue.setSelectedItemID(0, true);
    sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::REMOVE_PRODUCTION);
    // A removal carries only the city and the index, without the item's name, so the index alone
    // decides which entry the server takes out.
    EXPECT_EQ(sent[0].payload, u16(a->getID()) + std::string(1, '\0'));
    EXPECT_TRUE(a->getProductionQueue().empty());
    EXPECT_EQ(queue.getItemCount(), 0u);
    EXPECT_EQ(city().getProductionQueuePanel()->getTitle()->getCaption().toString(), title + " (0)");

    // With no row handled or selected nothing is bought or removed.
    queue.setSelectedItemID(-1, true);
    // The refresh rebuilds the options, so the purchase made above leaves no handled row behind.
    city().getProductionOptionsPanel()->refresh();
    options.setSelectedItemID(-1, false);
    EXPECT_TRUE(received().empty());
}

// The queue may grow longer than one byte can count. The panel has to refuse entries whose index
// does not fit, and the limits differ: 127 for a purchase, whose byte is signed, and 255 for a
// removal, whose byte is not.
TEST_F(CityHUDTest, QueueEntriesPastWhatTheCommandsByteNamesOfferNeitherRemovalNorPurchase) {
    hud().enterCity(*a);
    std::string name;
    for (const orvek::gui::AbstractListItem* item : city().getProductionOptionsPanel()->getList()->getItems()) {
        if (name.empty()) {
            name = item->getName();
        }
    }
    ASSERT_FALSE(name.empty());
    for (int i = 0; i < 300; ++i) {
        // The entries go straight into the city and past the panel, so no commands are sent and
        // the panel has to be refreshed by hand afterwards.
        a->addProduction(name);
    }
    city().getProductionQueuePanel()->refresh();
    orvek::gui::List& queue = *city().getProductionQueuePanel()->getList();
    ASSERT_EQ(queue.getItemCount(), 300u);
    received();
    // The row is looked up anew at each call and not kept, because a change of the queue can
    // rebuild the list and replace its rows.
    const auto row = [&queue](unsigned int i) {
        return dynamic_cast<tarsune::client::gui::ProductionListItem*>(queue.getItem(i));
    };

    // Purchases: entry 127 is the last a signed byte names.
    const struct {
        unsigned int index;
        // As signed bytes, 128 would arrive as -128, and 299 would be cut to 299 - 256 = 43, which
        // names another entry.
        bool offered;
    } purchases[] = {{127, true}, {128, false}, {299, false}};
    for (const auto& k : purchases) {
        SCOPED_TRACE(k.index);
        ASSERT_NE(row(k.index), nullptr);
        orvek::gui::ImageButton* button = row(k.index)->getPurchaseButton();
        ASSERT_NE(button, nullptr);
        // The button also depends on whether the city can buy at all. Every entry is the same
        // item, so the head of the queue can stand for the others.
        EXPECT_EQ(button->isEnabled() && button->isInteractive(), k.offered && a->canPurchase(a->getProductionQueue().begin()->getProducable()));
        queue.setSelectedItemID(static_cast<int>(k.index), false);
        press(*button);
        const std::vector<Sent> sent = received();
        if (k.offered) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].command, Command::PURCHASE_PRODUCTION);
            EXPECT_EQ(sent[0].payload, u16(a->getID()) + str(name) + std::string(1, static_cast<char>(k.index)));
        } else {
            // The button is pressed although it is disabled, so this shows that the handler checks
            // the index too.
            EXPECT_TRUE(sent.empty());
        }
    }

    // Removals: entry 255 is the last an unsigned byte names; 256 would go
    // out as 0 and the server would remove the head.
    EXPECT_FALSE(row(256)->isInteractive());
    queue.setSelectedItemID(256, true);
    EXPECT_TRUE(received().empty());
    EXPECT_EQ(a->getProductionQueue().size(), 300u);
    EXPECT_TRUE(row(255)->isInteractive());
    queue.setSelectedItemID(255, true);
    const std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::REMOVE_PRODUCTION);
    // In this command 0xFF means entry 255, while in a purchase the same byte means -1, no entry.
    EXPECT_EQ(sent[0].payload, u16(a->getID()) + std::string(1, '\xFF'));
    EXPECT_EQ(a->getProductionQueue().size(), 299u);
}

// A spectator may open the city, so its widgets are there and can receive messages. Each handler
// must check isEditable() or an equivalent rule itself, and the test goes through them one by one
// with the same set of checks after each.
TEST_F(CityHUDTest, ASpectatorSeesAnotherPlayersCityButItsPanelsChangeAndSendNothing) {
    City& foreign = named(8, 6, "Far");
    foreign.setPlayer(computer);
    // All three inhabitants work in production, so there is somebody whom the colonist rows could
    // move.
    foreign.setPopulation(3);
    foreign.setProductionColonists(3);
    human->setDefeated(true);
    hud().enterCity(foreign);
    ASSERT_EQ(city().getCity(), &foreign);
    EXPECT_FALSE(city().isEditable());
    orvek::gui::List& options = *city().getProductionOptionsPanel()->getList();
    int firstItem = -1;
    for (unsigned int i = 0; i < options.getItemCount(); ++i) {
        if (firstItem < 0 && !options.getItem(i)->getName().empty()) {
            firstItem = static_cast<int>(i);
        }
    }
    ASSERT_GE(firstItem, 0);
    // Without an entry in the queue the removal and the purchase would have no target, and their
    // silence would prove nothing. The refresh below brings the entry into the panel's list.
    foreign.addProduction(options.getItem(static_cast<unsigned int>(firstItem))->getName());
    city().refresh();
    received();
    // These values are taken after the preparation above and before the first action, so each
    // comparison is against the city as the spectator found it.
    const std::string name = foreign.getName();
    const unsigned int policy = foreign.getGrowthPolicy();
    const std::size_t queued = foreign.getProductionQueue().size();
    const unsigned int workers = foreign.getWorkers();

    const struct {
        const char* what;
        std::function<void()> act;
    } actions[] = {
        {"rename",
         [&] {
             pane().getNameBox()->setCaption(orvek::video::Text::fromPlainText("Mine Now"));
             pane().getNameBox()->sendMessage(orvek::gui::MessageType::VALUE_CHANGED, nullptr);
         }},
        {"add production", [&] { options.setSelectedItemID(firstItem, true); }},
        {"remove production", [&] { city().getProductionQueuePanel()->getList()->setSelectedItemID(0, true); }},
        {"purchase from the queue",
         [&] {
             orvek::gui::List& queue = *city().getProductionQueuePanel()->getList();
             queue.setSelectedItemID(0, false);
             auto* row = dynamic_cast<tarsune::client::gui::ProductionListItem*>(queue.getItem(0));
             // A failed ASSERT leaves only this lambda. The loop goes on to its own checks for the
             // action.
             ASSERT_NE(row, nullptr);
             ASSERT_NE(row->getPurchaseButton(), nullptr);
             press(*row->getPurchaseButton());
         }},
        {"raze", [&] { press(*city().getPopulationPanel()->getRazeButton()); }},
        {"lock", [&] { press(*city().getPopulationPanel()->getLockButtons()[2]); }},
        {"move colonists",
         [&] {
             const auto& rows = city().getPopulationPanel()->getRows();
             rows[2]->sendMessage(orvek::gui::MessageType::VALUE_CHANGED, nullptr);
             // The row receives a pointer to a local number, which is valid because it lives until
             // sendMessage() has returned.
             int held = 1;
             rows[0]->sendMessage(orvek::gui::MessageType::ACTIVATED, &held);
         }},
    };
    for (const auto& k : actions) {
        SCOPED_TRACE(k.what);
        k.act();
        EXPECT_TRUE(received().empty());
        EXPECT_EQ(foreign.getName(), name);
        EXPECT_EQ(foreign.getGrowthPolicy(), policy);
        EXPECT_EQ(foreign.getProductionQueue().size(), queued);
        EXPECT_EQ(foreign.getWorkers(), workers);
    }
    // The refused rename has put "Mine Now" into the box, so the pane must have restored the
    // city's real name there.
    EXPECT_EQ(pane().getNameBox()->getCaption(), name);
}

} // namespace

namespace {

// A building with a price, for the buy button.
class PurchaseHintTest : public CityHUDTest {
protected:
    void writeMoreContent() override {
        CityHUDTest::writeMoreContent();
        // The cost of 10 is what the price tests below rest on. With no upkeep, the hut adds no
        // running cost.
        writeGame("Buildings/Hut.xml", "<building cost=\"10\" upkeep=\"0\"/>");
        language->set("Buildings/Hut", "Hut");
    }
};

// A buy button that cannot be pressed says why on its hint, and its price is
// what the city charges, in whole credits.
TEST_F(PurchaseHintTest, ABuyButtonThatCannotBuySaysWhy) {
    auto& factory = static_cast<tarsune::client::gui::GUIFactory&>(gui->getFactory());
    const tarsune::world::Producable* hut = nullptr;
    for (const auto* building : a->getProducableBuildings()) {
        if (building->getName() == "Hut") {
            hut = building;
        }
    }
    ASSERT_NE(hut, nullptr);
    // With a price of at least one credit, an empty purse is certain to be too little in the first
    // case.
    ASSERT_GE(a->getPurchaseCost(*hut), 1.0);
    const tarsune::world::Producable& item = *hut;
    // A new row is built on every call, because the button and its hint are worked out from the
    // city's state when the row is made. The row is destroyed at the end, so the results are
    // returned as copies. The checks inside are EXPECT, since ASSERT cannot be used in a function
    // that returns a value.
    auto hintOf = [&] {
        std::unique_ptr<tarsune::client::gui::ProductionListItem> row(factory.createListItem(item, a, -1));
        orvek::gui::ImageButton* button = row->getPurchaseButton();
        EXPECT_NE(button, nullptr);
        const auto* label = button != nullptr ? dynamic_cast<const orvek::gui::Label*>(button->getHint()) : nullptr;
        return std::make_pair(button != nullptr && button->isEnabled(),
                              label != nullptr ? label->getCaption().toString() : std::string());
    };
    const std::string tooFew = language->get("GUI/PurchaseTooFewCredits");
    const std::string once = language->get("GUI/PurchaseOncePerTurn");

    human->setCredits(0.0);
    auto [enabled, hint] = hintOf();
    EXPECT_FALSE(enabled);
    // The text holds a placeholder for the amount, so only the part before "%1%" is looked for. If
    // a translation has no placeholder, the whole text is used.
    EXPECT_NE(hint.find(tooFew.substr(0, tooFew.find("%1%"))), std::string::npos) << hint;

    human->setCredits(1.0e6);
    std::tie(enabled, hint) = hintOf();
    EXPECT_TRUE(enabled);
    // A reason is put on a line of its own after the price. Without a reason there must be no line
    // break at all.
    EXPECT_EQ(hint.find("<br/>"), std::string::npos) << hint;
    EXPECT_EQ(hint.find(once), std::string::npos) << hint;

    // The city has bought something this turn but still has plenty of credits, so the only reason
    // left for the disabled button is the limit of one purchase per turn.
    a->purchaseProduction(item.getName(), -1, false);
    ASSERT_TRUE(a->hasPurchasedProductionThisTurn());
    std::tie(enabled, hint) = hintOf();
    EXPECT_FALSE(enabled);
    EXPECT_NE(hint.find(once), std::string::npos) << hint;
}

// The price on a buy button is the figure the purchase takes from the
// credits, whatever fraction of a credit the city's stored production leaves.
TEST_F(PurchaseHintTest, TheShownPriceIsWhatThePurchaseTakes) {
    auto& factory = static_cast<tarsune::client::gui::GUIFactory&>(gui->getFactory());
    const tarsune::world::Producable& hut = world->getBuildingTypeManager().get("Hut");
    // The hint is cut at the placeholder into the words before and after the price, so the number
    // can be taken out in whatever language is set. The text has to contain "%1%", three
    // characters long, for this to work.
    const std::string pattern = language->get("GUI/PurchaseProductionItem");
    const std::string before = pattern.substr(0, pattern.find("%1%"));
    const std::string after = pattern.substr(pattern.find("%1%") + 3);
    // Stored production, and the credits the hut then costs (10 production
    // at 8 credits each, less what is stored), rounded up.
    const struct {
        double stored;
        const char* shown;
    } cases[] = {{0.0, "80"}, {0.1, "80"}, {0.35, "78"}, {2.5, "60"}, {9.99, "1"}, {0.125, "79"}};
    int x = 6;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stored);
        // Each case needs a city of its own, as a city can buy only once per turn. The x
        // coordinate moves on so that every city gets a free tile.
        City& buyer = named(x, 6, "Buyer " + std::to_string(x));
        x += 1;
        buyer.setProduction(k.stored);
        // The credits are set back to 1000 for each case, so the difference at the end is this
        // purchase alone.
        human->setCredits(1000.0);
        std::unique_ptr<tarsune::client::gui::ProductionListItem> row(factory.createListItem(hut, &buyer, -1));
        orvek::gui::ImageButton* button = row->getPurchaseButton();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        const auto* label = dynamic_cast<const orvek::gui::Label*>(button->getHint());
        ASSERT_NE(label, nullptr);
        const std::string hint = label->getCaption().toString();
        const std::size_t start = hint.find(before);
        ASSERT_NE(start, std::string::npos) << hint;
        const std::size_t end = hint.find(after, start + before.size());
        ASSERT_NE(end, std::string::npos) << hint;
        const std::string shown = hint.substr(start + before.size(), end - start - before.size());
        EXPECT_EQ(shown, k.shown);
        buyer.purchaseProduction(hut.getName(), -1, false);
        ASSERT_TRUE(buyer.hasPurchasedProductionThisTurn());
        // Comparing the texts is strict on purpose: if the city took 79.2 while the button showed
        // 80, the difference would not read "80".
        EXPECT_EQ(orvek::core::toString(1000.0 - human->getCredits()), shown);
    }
}

} // namespace
