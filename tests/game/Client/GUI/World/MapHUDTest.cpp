// The map HUD over the real world library: what a selection holds and shows
// after each change, where the panels stand, and the orders that clicks on
// the map give and send, read back from a loopback server.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GUI/MessageType.h"
#include "engine/Input/Key.h"
#include "game/Client/GUI/World/BottomBar.h"
#include "game/Client/GUI/World/TopBar.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/Map/ForceEndTurnButton.h"
#include "game/Client/GUI/World/Map/IdleUnitsButton.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/MinimapPanel.h"
#include "game/Client/GUI/World/Map/TurnButton.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Core/Command.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Order.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

using orvek::core::Vector;
using tarsune::client::gui::world::map::MapHUD;
using tarsune::client::scene::GroundView;
using tarsune::core::Command;
using tarsune::world::Operation;
using tarsune::world::Territory;
using tarsune::world::Unit;
using worldmodestesting::Sent;
using worldmodestesting::str;
using worldmodestesting::u16;

// Each test drives the map HUD directly, through selection calls, world messages and ground
// notifications, and then reads back the selection, the units' orders and what received() returns
// from the server. Clicks are simulated by passing a notification and a territory, so no mouse
// position is involved. Expected payloads are built with u16 and str in field order: the id of the
// unit or operation, the order's name, the target's id. The log is hooked onto the map HUD so that
// its announcements can be counted too.
class MapHUDTest : public worldmodestesting::WorldModesTest {
protected:
    // map() goes through hud(), which comes from the base fixture, so the base set-up has to run
    // before the log is hooked on.
    void SetUp() override {
        WorldModesTest::SetUp();
        map().addReceiver(&log);
    }
    MapHUD& map() const { return *hud().getMapHUD(); }
    Unit& marine(int x, int y, tarsune::world::Player& owner) { return addUnitWith("Marine", "None", "None", x, y, owner); }
    // The counterpart to the marine: this type has no order named Move, so a right click gives it
    // a target without an order, and an explicit Move is refused.
    Unit& former(int x, int y, tarsune::world::Player& owner) { return addUnitWith("Former", "None", "None", x, y, owner); }
    // The type is looked up by name, so it must be one that the test content defines. The new
    // operation is added to the world's manager before it is returned, and no test deletes it.
    Operation& pod(const std::string& type, tarsune::world::Player& owner) {
        auto* operation = new Operation(*world, world->getOperationTypeManager().get(type), owner);
        world->getOperationManager().add(operation);
        return *operation;
    }
    // Every territory in the controlling player's sight but the one given.
    void sightAllBut(const Territory* left) {
        // The player gives only read access to this set, so the cast lets a test change sight
        // without moving units. No world message is sent from here.
        auto& sighted = const_cast<tarsune::world::SetByID<Territory>&>(human->getSightedTerritories());
        for (Territory* territory : world->getTerritoryManager().getItems()) {
            if (territory != left) {
                sighted.insert(territory);
            } else {
                // Erasing is needed as well as inserting, because the territory may already be in
                // sight. With nullptr as the argument no territory matches, and all of them are
                // inserted.
                sighted.erase(territory);
            }
        }
    }
    // Counts the ACTIVATED entries since the log was last cleared and skips other message types.
    unsigned int announcements() const {
        unsigned int count = 0;
        for (const auto& entry : log.entries) {
            count += entry.type == orvek::gui::MessageType::ACTIVATED ? 1 : 0;
        }
        return count;
    }
    static std::string order(const Unit& unit, const Territory& target) {
        return u16(unit.getID()) + str(unit.getOrder() != nullptr ? unit.getOrder()->getName() : "") + u16(target.getID());
    }

    // Entries pile up over a test until it calls clear().
    guitesting::MessageLog log;
};

// Walks one selection through an operation, one unit, two units and one unit again. Each step
// starts from the state the one before left behind, so their order matters.
TEST_F(MapHUDTest, SelectionChangesKeepUnitsOrOneOperationAndTheirMarkers) {
    Unit& a = marine(2, 2, *human);
    Unit& b = marine(3, 2, *human);
    Operation& drop = pod("Pod", *human);
    const std::string deploy = world->getLanguageManager().get("Messages/DeployOperation");

    // Selecting an operation enters target mode by itself, with DEPLOY as the target order and no
    // path preview.
    map().setSelection(&drop);
    EXPECT_TRUE(map().getSelectedUnits().empty());
    EXPECT_EQ(map().getSelectedOperation(), &drop);
    EXPECT_EQ(hud().getStatusCaption(), deploy);
    EXPECT_TRUE(map().isTargetMode());
    EXPECT_FALSE(map().isPathPreview());
    ASSERT_NE(map().getTargetOrder(), nullptr);
    EXPECT_EQ(map().getTargetOrder()->getName(), tarsune::world::Order::DEPLOY);

    // Adding to an empty unit list is a full selection with its refresh.
    log.clear();
    // The operation is selected at this point, so the unit list is empty and the operation gives
    // way to the unit. The log was cleared just before, so the count of 1 belongs to this call
    // alone.
    map().addToSelection(&a);
    EXPECT_EQ(map().getSelectedOperation(), nullptr);
    EXPECT_EQ(map().getSelectedUnit(), &a);
    EXPECT_EQ(hud().getStatusCaption(), "");
    EXPECT_FALSE(map().isTargetMode());
    EXPECT_TRUE(map().isPathPreview());
    EXPECT_EQ(announcements(), 1u);
    EXPECT_EQ(map().getIdleUnitsButton()->getCycleStart(), &a);

    // On a non-empty list it appends and announces, and the first stays.
    map().setSelectionTargetMode(true, nullptr, true);
    // The first unit is already selected, so this also covers duplicates: the result is {a, b},
    // not {a, b, a}. Target mode was switched on beforehand to show that appending does not end
    // it, and the whole vector makes one announcement, from 1 to 2.
    map().addToSelection(std::vector<Unit*>{&b, &a});
    EXPECT_EQ(map().getSelectedUnits(), (MapHUD::Units{&a, &b}));
    EXPECT_TRUE(map().isTargetMode());
    EXPECT_EQ(announcements(), 2u);

    // Removing the first makes the next the shown one and leaves target mode.
    map().removeFromSelection(&a);
    EXPECT_EQ(map().getSelectedUnits(), (MapHUD::Units{&b}));
    EXPECT_FALSE(map().isTargetMode());
    EXPECT_EQ(map().getIdleUnitsButton()->getCycleStart(), &b);
    // Taken after the first removal, so that only the second is measured. The unit is no longer in
    // the list by then, and removing it again must announce nothing.
    const unsigned int before = announcements();
    map().removeFromSelection(&a);
    EXPECT_EQ(announcements(), before);
}

// Runs a table of cases on one world: each arranges a selection, changes the world, sends the
// matching message and checks what is still selected. The units and the operation are shared, so a
// case must leave them usable for the ones after it.
TEST_F(MapHUDTest, WorldMessagesFollowTheSelectedEntities) {
    Unit& a = marine(2, 2, *human);
    Unit& b = marine(3, 2, *human);
    Operation& drop = pod("Pod", *human);
    Unit& ship = addUnitWith("Transport", "None", "None", 2, 2, *human);
    // The steps are closures over the test's locals and run only in the loop below, not while the
    // table is built.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> act;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"unit out of sight is deselected", [&] { map().setSelection(&a, false, true); },
         [&] {
             // Sight is taken away before the message goes out, because the HUD judges the unit by
             // the state of the world when the message arrives.
             const_cast<tarsune::world::SetByID<Territory>&>(human->getSightedTerritories()).erase(a.getTerritory());
             world->sendMessage(tarsune::world::WorldMessage::UNIT_CHANGED, &a);
         },
         [&] { EXPECT_TRUE(map().getSelectedUnits().empty()); }},
        {"a change of another selected unit is ignored",
         [&] { map().setSelection(std::vector<Unit*>{&a, &b}, false, true); },
         [&] { world->sendMessage(tarsune::world::WorldMessage::UNIT_CHANGED, &b); },
         [&] { EXPECT_EQ(map().getSelectedUnits().size(), 2u); }},
        {"a removed unit leaves the list", [&] { map().setSelection(std::vector<Unit*>{&a, &b}, false, true); },
         [&] { world->sendMessage(tarsune::world::WorldMessage::UNIT_REMOVED, &a); },
         [&] { EXPECT_EQ(map().getSelectedUnits(), (MapHUD::Units{&b})); }},
        {"a unit that boards hands the selection to its transport", [&] { map().setSelection(&a, false, true); },
         [&] {
             // The message is the same one that deselects an unsighted unit. What differs is that
             // the unit is now freight, so the selection passes to the ship instead of being
             // dropped.
             ship.setFreight(&a);
             world->sendMessage(tarsune::world::WorldMessage::UNIT_CHANGED, &a);
         },
         [&] {
             EXPECT_EQ(map().getSelectedUnits(), (MapHUD::Units{&ship}));
             // Empties the ship after the check, because the next case loads the other unit into
             // it.
             ship.setFreight(nullptr);
         }},
        {"a destroyed transport hands the selection to its freight",
         [&] {
             // Loaded before the message about the ship, so that the HUD can find the freight to
             // hand the selection to. The removal is only announced: the ship object still exists,
             // which is why its freight can be cleared after the check.
             ship.setFreight(&b);
             map().setSelection(&ship, false, true);
         },
         [&] { world->sendMessage(tarsune::world::WorldMessage::UNIT_REMOVED, &ship); },
         [&] {
             EXPECT_EQ(map().getSelectedUnits(), (MapHUD::Units{&b}));
             ship.setFreight(nullptr);
         }},
        {"the deploying operation is deselected", [&] { map().setSelection(&drop); },
         [&] {
             // This case and the next send the same message, so it is the operation's state that
             // decides: DEPLOY drops the selection and IDLE keeps it.
             drop.setState(Operation::DEPLOY, false, false, true);
             world->sendMessage(tarsune::world::WorldMessage::OPERATION_CHANGED, &drop);
         },
         [&] { EXPECT_EQ(map().getSelectedOperation(), nullptr); }},
        {"an idle operation's change keeps it", [&] { map().setSelection(&drop); },
         [&] {
             // The case before left the operation in DEPLOY, so this also resets it for the case
             // that follows.
             drop.setState(Operation::IDLE, false, false, true);
             world->sendMessage(tarsune::world::WorldMessage::OPERATION_CHANGED, &drop);
         },
         [&] { EXPECT_EQ(map().getSelectedOperation(), &drop); }},
        {"a removed operation is deselected", [&] { map().setSelection(&drop); },
         [&] { world->sendMessage(tarsune::world::WorldMessage::OPERATION_REMOVED, &drop); },
         [&] { EXPECT_EQ(map().getSelectedOperation(), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case takes a territory out of sight, and without this the later cases would
        // start with that gap.
        sightAllBut(nullptr);
        c.arrange();
        c.act();
        c.check();
    }
}

TEST_F(MapHUDTest, TheTurnButtonsAndTheIdleUnitsButtonStandBesideTheirNeighbours) {
    const MapHUD& m = map();
    // Between the bars, each 30 high on screen, 4 pixels from both.
    EXPECT_EQ(hud().getTopBar()->getDimension().getY(), 30.0f);
    EXPECT_EQ(hud().getBottomBar()->getDimension().getY(), 30.0f);
    // The y of 34 is the top bar's 30 plus the gap of 4.
    EXPECT_EQ(m.getPosition(), Vector(4.0f, 34.0f));
    // The 68 is 34 at the top and 34 at the bottom, which leaves a height of 700. The width of
    // 1016 with 4 on either side makes 1024.
    EXPECT_EQ(map().getDimension(), Vector(1016.0f, 768.0f - 68.0f));
    const auto* idle = m.getIdleUnitsButton();
    const auto* minimap = m.getMinimapPanel();
    // With 36 as the button's size in both directions, it ends 6 pixels left of the minimap and
    // flush with the bottom of the map HUD. Positions are relative to the HUD, so its y is 700 -
    // 36 = 664.
    EXPECT_EQ(idle->getPosition().getX() + 36.0f + 6.0f, minimap->getPosition().getX());
    EXPECT_EQ(idle->getPosition().getY() + 36.0f, map().getDimension().getY());
    const auto* turn = m.getTurnButton();
    const auto* force = m.getForceEndTurnButton();
    // The force button begins 1 pixel after the turn button's 207 pixels, at the same height.
    EXPECT_EQ(force->getPosition().getX(), turn->getPosition().getX() + 207.0f + 1.0f);
    EXPECT_EQ(force->getPosition().getY(), turn->getPosition().getY());
}

// Each case sets a selection, holds some keys, releases the left button over a territory and
// compares the whole resulting list, order included.
TEST_F(MapHUDTest, LeftClicksSelectByModifierOpenCitiesAndClearOnUnsightedGround) {
    Unit& a = marine(2, 2, *human);
    Unit& b = former(2, 2, *human);
    Unit& c = marine(5, 5, *human);
    Unit& enemy = marine(8, 8, *computer);
    Territory& cityTile = at(10, 4);
    // The city stands where no unit was placed, so a click there finds no unit to select and falls
    // through to the city.
    tarsune::world::City& city = addCity(10, 4, *human);
    Territory& unsighted = at(12, 12);
    // Everything except this one territory is in sight, so even the computer's unit at (8, 8) can
    // be picked by a click.
    sightAllBut(&unsighted);
    const std::vector<int> none;
    struct Case {
        const char* name;
        // Keys held down during the click; an empty list is a plain click.
        std::vector<int> held;
        Territory* territory;
        MapHUD::Units before;
        // An empty list means that the click clears the selection, except in the two left Control
        // cases, where the loop works out the expected units from the territory.
        MapHUD::Units after;
    };
    const std::vector<Case> cases = {
        {"plain click selects the topmost unit", none, &at(5, 5), {&a}, {&c}},
        {"Shift adds the unit", {orvek::input::Key::LEFT_SHIFT}, &at(5, 5), {&a}, {&a, &c}},
        {"right Shift adds too", {orvek::input::Key::RIGHT_SHIFT}, &at(8, 8), {&a}, {&a, &enemy}},
        {"Control takes every own unit", {orvek::input::Key::LEFT_CONTROL}, &at(2, 2), {&c}, {}},
        {"Control and Shift add them", {orvek::input::Key::LEFT_CONTROL, orvek::input::Key::LEFT_SHIFT}, &at(2, 2), {&c}, {}},
        {"right Control is no modifier", {orvek::input::Key::RIGHT_CONTROL}, &at(5, 5), {&a}, {&c}},
        {"unsighted ground clears", none, &unsighted, {&a}, {}},
        {"no territory clears", none, nullptr, {&a}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        map().setSelection(k.before, false, true);
        keys(k.held);
        map().onGroundNotification(GroundView::Notification::LEFT_RELEASE, k.territory);
        // Lets go of the held keys, so that the next case does not inherit a modifier.
        keys({}, k.held);
        MapHUD::Units expected = k.after;
        // Control takes the territory's own units, the top of its stack first.
        const MapHUD::Units own = at(2, 2).getSelectableControllerUnits();
        // These cases are recognised by their names, so renaming one in the table without changing
        // it here leaves its expected list empty and fails the test.
        if (std::string(k.name) == "Control takes every own unit") {
            expected = own;
        } else if (std::string(k.name) == "Control and Shift add them") {
            // The former selection stays in front and the territory's own units follow in stack
            // order.
            expected = {&c};
            expected.insert(expected.end(), own.begin(), own.end());
        }
        EXPECT_EQ(map().getSelectedUnits(), expected);
    }
    // Guards the Control cases: if the territory gave no units, their expected lists would shrink
    // with it and the comparison would prove little.
    EXPECT_EQ(at(2, 2).getSelectableControllerUnits().size(), 2u);
    (void)b;

    // A click on an own city without units opens the city screen.
    map().setSelection(&a, false, true);
    map().onGroundNotification(GroundView::Notification::LEFT_RELEASE, &cityTile);
    EXPECT_EQ(hud().getCityHUD()->getCity(), &city);
    EXPECT_TRUE(hud().getCityHUD()->isVisible());
    EXPECT_TRUE(map().getSelectedUnits().empty());
    // This is the first read of the server's messages in the test, so the empty result covers all
    // the clicks above.
    EXPECT_TRUE(received().empty());
}

// Follows a whole right click: the press enters target mode, the move passes over the territory
// and the release gives the orders.
TEST_F(MapHUDTest, ARightReleaseOrdersEachOwnUnitWithItsOwnSmartOrderInSelectionOrder) {
    Unit& first = marine(2, 2, *human);
    Unit& enemy = marine(3, 3, *computer);
    Unit& second = former(4, 2, *human);
    Territory& target = at(6, 6);
    // The enemy stands between the two own units, so code that stopped at it instead of skipping
    // it would lose the second order.
    map().setSelection(std::vector<Unit*>{&first, &enemy, &second}, false, true);
    map().onGroundNotification(GroundView::Notification::RIGHT_PRESS, &target);
    EXPECT_TRUE(map().isTargetMode());
    map().onGroundNotification(GroundView::Notification::MOVE, &target);
    map().onGroundNotification(GroundView::Notification::RIGHT_RELEASE, &target);
    EXPECT_FALSE(map().isTargetMode());

    ASSERT_NE(first.getOrder(), nullptr);
    EXPECT_EQ(first.getOrder()->getName(), "Move");
    // The former gets no order for this ground, yet its target is set like the marine's, and the
    // message goes out with an empty order name.
    EXPECT_EQ(second.getOrder(), nullptr);
    EXPECT_EQ(first.getTarget(), &target);
    EXPECT_EQ(second.getTarget(), &target);
    EXPECT_NE(enemy.getTarget(), &target);
    const std::vector<Sent> sent = received();
    // Three units are selected but only two messages arrive, since the enemy's is left out.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].command, Command::ORDER);
    EXPECT_EQ(sent[0].payload, u16(first.getID()) + str("Move") + u16(target.getID()));
    EXPECT_EQ(sent[1].command, Command::ORDER);
    EXPECT_EQ(sent[1].payload, u16(second.getID()) + str("") + u16(target.getID()));

    // Without a territory under the mouse the orders are cleared.
    map().onGroundNotification(GroundView::Notification::RIGHT_PRESS, &target);
    // Each own unit loses its order, and its target falls back to the territory it stands on.
    map().onGroundNotification(GroundView::Notification::RIGHT_RELEASE, nullptr);
    EXPECT_EQ(first.getOrder(), nullptr);
    EXPECT_EQ(first.getTarget(), first.getTerritory());
    const std::vector<Sent> cleared = received();
    // Both units are reported to the server again, even the former, which had no order to lose.
    // The count is 2 and not 4 because received() returns only what came since the last read.
    ASSERT_EQ(cleared.size(), 2u);
    EXPECT_EQ(cleared[0].payload, u16(first.getID()) + str("") + u16(first.getTerritory()->getID()));
    EXPECT_EQ(cleared[1].payload, u16(second.getID()) + str("") + u16(second.getTerritory()->getID()));
}

// The steps share one HUD, so each first sets the selection it needs and, where the step calls for
// it, switches target mode on by hand.
TEST_F(MapHUDTest, TargetModeEdgeCases) {
    Unit& unit = marine(2, 2, *human);
    Unit& enemy = marine(9, 9, *computer);
    Territory& target = at(6, 6);
    // This order belongs to the marine's type. A later step offers the same object to a former,
    // whose type lacks it.
    const tarsune::world::Order* move = unit.getType()->getOrderByName("Move");
    ASSERT_NE(move, nullptr);

    // The movement preview leaves the unit's order and target as they were.
    map().setSelection(&unit, false, true);
    map().setSelectionTargetMode(true, nullptr, true);
    const tarsune::world::Order* order = unit.getOrder();
    Territory* formerTarget = unit.getTarget();
    map().showSelectionMovementLine(&target, move);
    // Both ways to the preview are taken, the direct call and a mouse move in target mode, before
    // the unit is compared with its saved state.
    map().onGroundNotification(GroundView::Notification::MOVE, &target);
    EXPECT_EQ(unit.getOrder(), order);
    EXPECT_EQ(unit.getTarget(), formerTarget);

    // A right press in target mode cancels it and sends nothing.
    map().onGroundNotification(GroundView::Notification::RIGHT_PRESS, &target);
    // The same press starts target mode when it is off and ends it when it is on, as it was here.
    EXPECT_FALSE(map().isTargetMode());

    // An order that the selected unit cannot carry out at the clicked
    // territory (a former has no move order) is ignored and target mode stays.
    Unit& digger = former(4, 4, *human);
    map().setSelection(&digger, false, true);
    // With an order preset, a left release gives that order at the clicked territory instead of
    // selecting what stands there.
    map().setSelectionTargetMode(true, move, true);
    map().onGroundNotification(GroundView::Notification::LEFT_RELEASE, &target);
    EXPECT_TRUE(map().isTargetMode());
    EXPECT_EQ(digger.getOrder(), nullptr);
    // Nothing was read from the server before this line, so it also shows that the cancelled right
    // press sent nothing.
    EXPECT_TRUE(received().empty());

    // A valid one is given, sent and ends target mode.
    map().setSelection(&unit, false, true);
    map().setSelectionTargetMode(true, move, true);
    map().onGroundNotification(GroundView::Notification::LEFT_RELEASE, &target);
    EXPECT_FALSE(map().isTargetMode());
    const std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, u16(unit.getID()) + str("Move") + u16(target.getID()));

    // Another player's unit takes no order from a right release.
    map().setSelection(&enemy, false, true);
    map().onGroundNotification(GroundView::Notification::RIGHT_PRESS, &target);
    EXPECT_FALSE(map().isTargetMode());
    // The press did not start target mode for a foreign unit, so it is forced on here to show that
    // the release refuses the order as well.
    map().setSelectionTargetMode(true, nullptr, true);
    map().onGroundNotification(GroundView::Notification::RIGHT_RELEASE, &target);
    EXPECT_NE(enemy.getTarget(), &target);
    EXPECT_TRUE(received().empty());
}

TEST_F(MapHUDTest, OperationsDeployOnTheirTargetAndColonyPodsAtTheStart) {
    // Called before the test has added a pod or set a start territory, and it must simply send
    // nothing.
    map().orderColonyPodDeployment();
    EXPECT_TRUE(received().empty());

    // The call sends an order once three things hold: it is the first turn, the player has a start
    // territory and owns a ColonyPod.
    world->getParameters().setTurn(1);
    Territory& start = at(3, 3);
    human->setStartTerritory(&start);
    Operation& colonyA = pod("ColonyPod", *human);
    Operation& other = pod("Pod", *human);
    Operation& colonyB = pod("ColonyPod", *human);
    // This pod has the right type but the wrong owner, as the plain Pod above has the right owner
    // but the wrong type. Neither may be ordered.
    pod("ColonyPod", *computer);
    map().orderColonyPodDeployment();
    std::vector<Sent> sent = received();
    // Only the game's first pod, in the first turn.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::OPERATION_ORDER);
    EXPECT_EQ(sent[0].payload, u16(colonyA.getID()) + str("Deploy") + u16(start.getID()));
    EXPECT_EQ(colonyB.getOrder(), nullptr);

    // Once: the screen shown again (a menu closed, a game loaded) orders
    // nothing more, nor does a later turn with a pod still unordered.
    screen->setVisible(false, true);
    // The second colony pod still has no order at this point, so a repeated deployment on showing
    // the screen would reach the server.
    screen->setVisible(true, true);
    EXPECT_TRUE(received().empty());
    world->getParameters().setTurn(2);
    // Both colony pods are without an order now, so a call that only looked for a waiting pod
    // would send something.
    colonyA.setOrder(nullptr);
    map().orderColonyPodDeployment();
    EXPECT_TRUE(received().empty());

    // A right press with an own operation in target mode clears the selection.
    map().setSelection(&other);
    // Selecting the operation has already entered target mode, so the press cancels. No deployment
    // goes out, although a valid territory is under the mouse.
    map().onGroundNotification(GroundView::Notification::RIGHT_PRESS, &start);
    EXPECT_EQ(map().getSelectedOperation(), nullptr);
    EXPECT_TRUE(received().empty());
}

} // namespace
