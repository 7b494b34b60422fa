// The map overlays over the real world library and a headless world HUD:
// the overlay layer's tables and keys, the unit and city banners, the yield
// boxes with their territory commands read back from a loopback server, and
// the rising notices.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ProgressBar.h"
#include "engine/GUI/Surface.h"
#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/StringStyle.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/IconsContainer.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/World/City/ProductionOptionsPanel.h"
#include "game/Client/GUI/World/City/ProductionQueuePanel.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/Overlay.h"
#include "game/Client/GUI/World/Overlay/CityOverlay.h"
#include "game/Client/GUI/World/Overlay/FeatureOverlay.h"
#include "game/Client/GUI/World/Overlay/FloatingOverlay.h"
#include "game/Client/GUI/World/Overlay/UnitOverlay.h"
#include "game/Client/GUI/World/Overlay/YieldOverlay.h"
#include "game/Core/Command.h"
#include "game/World/City.h"
#include "game/World/ProductionItem.h"
#include "game/World/ProductionQueue.h"
#include "game/World/Unit.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"
#include "tests/support/Found.h"

namespace {

using orvek::core::Color;
using orvek::core::Vector;
using tarsune::client::gui::world::Overlay;
using tarsune::core::Command;
using tarsune::world::City;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;
using worldmodestesting::u16;

using orvek::input::Key;

// Joins two 16-bit pieces, low half first, to match how the territory IDs stand in the command
// payloads below. For 70000, which is 0x11170, that is u16(0x1170) followed by u16(1); for
// 0xFFFFFFFF both halves are u16(0xFFFF).
std::string u32(unsigned int value) {
    return u16(value & 0xFFFF) + u16(value >> 16);
}

// Compares exactly, with no tolerance, so an expected colour must be written with the very values
// the overlay sets. Alpha counts too: a banner of the right hue but without its 0.75 alpha is a
// mismatch.
bool sameColor(const Color& a, const Color& b) {
    return a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue() &&
           a.getAlpha() == b.getAlpha();
}

// Shared fixture of the tests that need a world. A test adds its units and cities, sends their
// creation messages so that the overlays come into being, and then reads the overlays by entity
// ID. Overlays do not follow every change by themselves here, so tests call refresh() after
// changing the world directly.
class OverlayTest : public worldmodestesting::WorldModesTest {
protected:
    // Surveyor: a land unit whose selection shows the yields around it.
    void writeMoreContent() override {
        // The base class's content has to be written as well, since this override replaces its
        // method; the tests use both its Marine and the Surveyor added here.
        WorldModesTest::writeMoreContent();
        writeGame("Units/Surveyor.xml", "<unit category=\"Former\" field=\"Land\" movement=\"1\" power=\"1\" "
                                        "sight=\"1\" upkeep=\"1\" showYieldOverlay=\"true\"/>");
        language->set("Units/Surveyor", "Surveyor");
    }

    void SetUp() override {
        WorldModesTest::SetUp();
        screen->setInteractive(true);
    }

    // Dereferences without a check, so it may be called only while the HUD has an overlay layer.
    Overlay& overlay() const { return *hud().getOverlay(); }

    // Announces every territory, city and unit, as a received world does.
    void announce() { world->sendCreationMessages(); }

    // Looks the banner up by ID and refreshes it before handing it out, so the caller reads the
    // unit's present state and not the state at the last update. A missing banner is reported
    // under the given description. The reference must not be used after a UNIT_REMOVED message for
    // that unit, which drops the banner.
    Overlay::UnitOverlay& unitOverlay(const Unit& unit) const {
        Overlay::UnitOverlay& found = testsupport::found(overlay().getUnitOverlay(unit.getID()), "the unit's overlay");
        found.refresh();
        return found;
    }

    // Gives the caption in its markup form, so icons and styles appear as tags in the compared
    // strings.
    static std::string caption(const orvek::gui::Label& label) { return label.getCaption().toString(); }
};

// Follows the overlay tables through both directions. One unit has two entries under the same ID,
// a banner and a floating overlay, and the one removal message has to clear both.
TEST_F(OverlayTest, EveryEntityGetsItsOverlaysFromItsCreationMessageAndLosesThemOnItsRemoval) {
    Unit& unit = addUnit("Marine", 3, 3, *human);
    City& city = addCity(6, 6, *human);
    announce();
    // Territories get their overlays from the same round of messages, two for each tile whether or
    // not anything stands on it. Asserting inside the loop stops at the first tile that lacks one.
    for (const Territory* territory : world->getTerritoryManager().getItems()) {
        ASSERT_NE(overlay().getYieldOverlay(territory->getID()), nullptr);
        ASSERT_NE(overlay().getFeatureOverlay(territory->getID()), nullptr);
    }
    EXPECT_NE(overlay().getUnitOverlay(unit.getID()), nullptr);
    EXPECT_NE(overlay().getFloatingOverlay(unit.getID()), nullptr);
    ASSERT_NE(overlay().getCityOverlay(city.getID()), nullptr);
    EXPECT_TRUE(overlay().getCityOverlay(city.getID())->isVisible());

    // The ID is kept apart because the lookups after the removal go by it. Sending the message
    // only tells the listeners; the unit itself stays in place, which is why its address can be
    // sent a second time below.
    const unsigned int id = unit.getID();
    world->sendMessage(WorldMessage::UNIT_REMOVED, &unit);
    EXPECT_EQ(overlay().getUnitOverlay(id), nullptr);
    EXPECT_EQ(overlay().getFloatingOverlay(id), nullptr);
    const unsigned int cityID = city.getID();
    world->sendMessage(WorldMessage::CITY_REMOVED, &city);
    EXPECT_EQ(overlay().getCityOverlay(cityID), nullptr);
    // A second removal of what has no overlay any more is ignored.
    world->sendMessage(WorldMessage::CITY_REMOVED, &city);
    world->sendMessage(WorldMessage::UNIT_REMOVED, &unit);
    // Runs the HUD after the removals, so that anything still holding on to a dropped banner would
    // be used here and not go unnoticed.
    frames(2);
}

// A native city still gets an overlay, so lookups by its ID find one; it is merely invisible and
// has no hint. Code that walks the city overlays must therefore not take a non-null result for a
// visible banner.
TEST_F(OverlayTest, ANativeCitysBannerStaysHidden) {
    auto* natives = new tarsune::world::Player(*world, "", "Aliens");
    world->getPlayerManager().add(natives);
    // Guards the setup: the test means something only if a player built with these arguments
    // counts as native.
    ASSERT_TRUE(natives->isNative());
    City& city = addCity(8, 8, *natives);
    world->sendMessage(WorldMessage::CITY_CREATED, &city);
    ASSERT_NE(overlay().getCityOverlay(city.getID()), nullptr);
    EXPECT_FALSE(overlay().getCityOverlay(city.getID())->isVisible());
    EXPECT_EQ(overlay().getCityOverlay(city.getID())->getHintText(), "");
}

TEST_F(OverlayTest, TheWheelOverABannerGoesOnToTheMap) {
    Unit& unit = addUnit("Marine", 3, 3, *human);
    City& city = addCity(6, 6, *human);
    announce();
    frames(2);
    // Both banner kinds run through the same steps, because each lies over the map and could
    // swallow the wheel on its own.
    std::vector<orvek::gui::Component*> banners = {&unitOverlay(unit), overlay().getCityOverlay(city.getID())};
    for (orvek::gui::Component* banner : banners) {
        ASSERT_NE(banner, nullptr);
        // Half the size added to the absolute position gives the middle of the banner, well away
        // from edges where rounding to whole pixels could miss it.
        const orvek::core::Vector centre = banner->getAbsolutePosition() + banner->getDimension() * 0.5f;
        orvek::input::EventManager& events = *input->getEventManager();
        orvek::input::Event move(orvek::input::EventType::MOUSE_MOVE);
        move.setMousePositionX(static_cast<int>(centre.getX()));
        move.setMousePositionY(static_cast<int>(centre.getY()));
        orvek::input::Event wheel(orvek::input::EventType::MOUSE_WHEEL_SCROLL);
        wheel.setMouseWheelScrollDistance(orvek::core::Vector(0.0f, 1.0f, 0.0f, 1.0f));
        // The events go in one at a time and in this order: the move has to be handled first so
        // that the banner knows it is under the cursor. The wheel event is only loaded into the
        // mouse here and left for the overlay().handle() call after the loop, whose result is the
        // thing tested.
        for (const orvek::input::Event& event : {move, wheel}) {
            events.add(event);
            ASSERT_TRUE(events.hasNext(*input->getKeyboard()));
            input->getMouse()->update();
            if (event.getType() == orvek::input::EventType::MOUSE_MOVE) {
                overlay().handle();
            }
        }
        // Without this check the test could pass for the wrong reason: a banner that the cursor
        // missed would not take the wheel either.
        ASSERT_TRUE(banner->isUnderCursor());
        // A false result means that nothing in the overlay layer used the input, which leaves the
        // wheel to whatever is asked next.
        EXPECT_FALSE(overlay().handle()) << "the banner took the wheel";
    }
}

// The yields start hidden and the units shown, and the state carries over from row to row, so the
// order of the rows matters. Left Control with Y shows the yields and right Control with Y hides
// them again; the bare Y and U in between must change nothing; the last two rows do the same
// switch for the units.
TEST_F(OverlayTest, ControlYTogglesTheYieldsAndBareKeysGoOnToTheChildren) {
    announce();
    orvek::gui::Container& layer = *overlay().getYieldLayer();
    ASSERT_FALSE(layer.isVisible());
    // One key combination with the visibility expected of both layers after it. Both are checked
    // in each row, so a key that switched the wrong layer would show.
    struct Case {
        std::vector<int> held;
        bool yields;
        bool units;
    };
    // Each row presses its keys once more, then lets them go.
    const std::vector<Case> cases = {
        {{Key::LEFT_CONTROL, Key::Y}, true, true},
        {{Key::RIGHT_CONTROL, Key::Y}, false, true},
        {{Key::Y}, false, true},
        {{Key::U}, false, true},
        {{Key::LEFT_CONTROL, Key::U}, false, false},
        {{Key::RIGHT_CONTROL, Key::U}, false, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        keys(cases[i].held);
        // Letting the keys go matters: a Control key still held from one row would turn the next
        // row's bare Y into the shortcut.
        keys({}, cases[i].held);
        EXPECT_EQ(layer.isVisible(), cases[i].yields) << "row " << i;
        EXPECT_EQ(overlay().getUnitLayer()->isVisible(), cases[i].units) << "row " << i;
    }
    // Every overlay follows the layer.
    overlay().setYieldOverlaysVisible(true);
    // Shown first and then hidden, so that the hiding is a real change whatever state the key
    // presses left behind.
    overlay().setYieldOverlaysVisible(false);
    for (const Territory* territory : world->getTerritoryManager().getItems()) {
        EXPECT_FALSE(overlay().getYieldOverlay(territory->getID())->isVisible());
    }
}

// Entering a city shows yields without the player's asking, and hiding them there has to reach
// both the layer and the single tile overlays. The hidden state must then outlast the return to
// the map.
TEST_F(OverlayTest, ControlYOverACitysYieldsHidesThemAll) {
    announce();
    City& city = addCity(6, 6, *human);
    // The city was added after announce(), so its own message is needed to give it a banner.
    world->sendMessage(WorldMessage::CITY_CREATED, &city);
    hud().enterCity(city);
    frames(2);
    ASSERT_TRUE(overlay().getYieldLayer()->isVisible());
    EXPECT_TRUE(overlay().getYieldOverlay(city.getTerritory()->getID())->isVisible());
    // Passes the opposite of the present state, as a toggle does. The layer was just found
    // visible, so this call hides it.
    overlay().setYieldOverlaysVisible(!overlay().getYieldLayer()->isVisible());
    EXPECT_FALSE(overlay().getYieldLayer()->isVisible());
    for (const Territory* territory : world->getTerritoryManager().getItems()) {
        EXPECT_FALSE(overlay().getYieldOverlay(territory->getID())->isVisible());
    }
    // Back on the map with nothing selected, the yields stay hidden.
    hud().returnToMap();
    EXPECT_FALSE(overlay().getYieldLayer()->isVisible());
}

// Alternates between a unit type that asks for yields and one that does not, then clears the
// selection, so both ways of hiding the layer are covered as well as showing it a second time.
TEST_F(OverlayTest, SelectingAUnitWhoseTypeAsksForYieldsShowsThemAroundIt) {
    announce();
    Unit& surveyor = addUnit("Surveyor", 6, 6, *human);
    Unit& marine = addUnit("Marine", 12, 8, *human);
    // Checks each territory of the map against the unit's surroundings and returns how many yields
    // are visible. A tile that is wrongly shown and one that is wrongly hidden both fail, and the
    // message names the tile.
    auto shownAround = [this](const Unit& unit) {
        std::size_t shown = 0;
        for (const Territory* territory : world->getTerritoryManager().getItems()) {
            // The unit's own tile is named apart from its nearby neighbours, which is also why the
            // count below is compared with the number of neighbours plus one.
            const bool near = territory == unit.getTerritory() ||
                              unit.getTerritory()->getNeighborsNearby().count(const_cast<Territory*>(territory)) == 1;
            const bool visible = overlay().getYieldOverlay(territory->getID())->isVisible();
            EXPECT_EQ(visible, near) << territory->getID();
            shown += visible ? 1 : 0;
        }
        return shown;
    };
    hud().getMapHUD()->setSelection(&surveyor, false, false);
    EXPECT_TRUE(overlay().getYieldLayer()->isVisible());
    EXPECT_EQ(shownAround(surveyor), surveyor.getTerritory()->getNeighborsNearby().size() + 1);
    hud().getMapHUD()->setSelection(&marine, false, false);
    EXPECT_FALSE(overlay().getYieldLayer()->isVisible());
    hud().getMapHUD()->setSelection(&surveyor, false, false);
    EXPECT_TRUE(overlay().getYieldLayer()->isVisible());
    hud().getMapHUD()->clearSelection();
    EXPECT_FALSE(overlay().getYieldLayer()->isVisible());
    // Hiding the layer alone would leave its children marked visible, and they would all come back
    // when the layer is next shown; so each overlay is checked too.
    for (const Territory* territory : world->getTerritoryManager().getItems()) {
        EXPECT_FALSE(overlay().getYieldOverlay(territory->getID())->isVisible());
    }
}

// Each row stacks units on a tile of its own and compares the banner of the first one. The stripe
// grows with the stack: two units give 4, three give 6, and nine give 16 where two each would be
// 18, so its height has a ceiling. Units of a second owner add an icon and widen the icon row from
// 16 to 24.
TEST_F(OverlayTest, UnitBanners) {
    // The names are labels for the rows, not unit counts to rely on: EIGHT_STANDING places nine
    // units.
    enum Setup { LONE_MOVING, THREE_STANDING, EIGHT_STANDING, TWO_ALLIES, HEALTH_BARS_OFF, NONE_CAN_MOVE, HOSTILE };
    struct Case {
        Setup setup;
        unsigned int icons;
        float iconWidth;
        bool stripe;
        float stripeHeight;
        Color banner;
    };
    // The colour when no other player's unit stands on the tile. An ally's presence turns the
    // banner cyan and an enemy's turns it red, all with the same alpha.
    const Color green(0.0f, 1.0f, 0.0f, 0.75f);
    const std::vector<Case> cases = {
        {LONE_MOVING, 1, 16.0f, false, 0.0f, green},
        {THREE_STANDING, 1, 16.0f, true, 6.0f, green},
        {EIGHT_STANDING, 1, 16.0f, true, 16.0f, green},
        {TWO_ALLIES, 2, 24.0f, true, 4.0f, Color(0.0f, 1.0f, 1.0f, 0.75f)},
        {HEALTH_BARS_OFF, 1, 16.0f, true, 4.0f, green},
        {NONE_CAN_MOVE, 1, 16.0f, true, 4.0f, green},
        {HOSTILE, 2, 24.0f, true, 4.0f, Color(1.0f, 0.0f, 0.0f, 0.75f)},
    };
    int x = 1;
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.setup));
        // Moves two columns on for each row, so the stacks stand at x = 3, 5 and so on to 15. The
        // units of earlier rows stay in the world, and on a shared tile they would add to the
        // stack height, the icons and the power.
        x += 2;
        std::vector<Unit*> units;
        const unsigned int count = test.setup == LONE_MOVING     ? 1
                                   : test.setup == THREE_STANDING ? 3
                                   : test.setup == EIGHT_STANDING ? 9
                                                                  : 2;
        for (unsigned int i = 0; i < count; ++i) {
            // Only the second unit may belong to someone else. The first one is always the human
            // player's, and its banner is the one examined.
            tarsune::world::Player& owner =
                (test.setup == TWO_ALLIES && i == 1) ? *third : (test.setup == HOSTILE && i == 1) ? *computer : *human;
            units.push_back(&addUnit("Marine", x, 4, owner));
        }
        if (test.setup == TWO_ALLIES) {
            // The alliance is entered from both sides, since each player keeps a diplomacy of its
            // own. It stays in force for the later rows, whose tiles hold no unit of that ally.
            human->getDiplomacy().enterAlliance(*third);
            third->getDiplomacy().enterAlliance(*human);
        }
        if (test.setup == HOSTILE) {
            enterWar(*human, *computer);
        }
        if (test.setup == LONE_MOVING) {
            units[0]->setState(Unit::MOVE, false, false, true);
        }
        if (test.setup == NONE_CAN_MOVE) {
            for (Unit* unit : units) {
                // All units of the stack lose their movement, not just the first, so the grey
                // label stands for a stack in which nobody can move.
                unit->setMovement(0.0);
            }
        }
        // Set in every row and not only in the one that differs, so the row after HEALTH_BARS_OFF
        // gets the bars back.
        core->getConfigManager()->set("AlwaysShowHealthBars", test.setup != HEALTH_BARS_OFF);
        // Sent once owners, diplomacy, state and configuration are settled, so the banners start
        // from the finished situation.
        for (Unit* unit : units) {
            world->sendMessage(WorldMessage::UNIT_CREATED, unit);
        }
        Overlay::UnitOverlay& banner = unitOverlay(*units[0]);
        EXPECT_EQ(banner.getIcons()->getIcons().size(), test.icons);
        EXPECT_EQ(banner.getIcons()->getDimension().getX(), test.iconWidth);
        EXPECT_EQ(banner.getStripe()->isVisible(), test.stripe);
        if (test.stripe) {
            EXPECT_EQ(banner.getStripe()->getDimension().getY(), test.stripeHeight);
        }
        EXPECT_TRUE(sameColor(banner.getBackgroundSurface()->getColor(), test.banner));
        const Territory& territory = *units[0]->getTerritory();
        // A lone moving unit shows its own power, while a standing stack shows that of its
        // territory. With several units on the tile the two differ, so mixing them up would be
        // noticed.
        const double power = test.setup == LONE_MOVING ? units[0]->getPower() : territory.getPower(false);
        EXPECT_EQ(caption(*banner.getPowerLabel()), orvek::core::Formatter::formatDecimal(power, 1, false));
        // One decimal, kept when it is zero.
        EXPECT_NE(caption(*banner.getPowerLabel()).find('.'), std::string::npos);
        const bool grey = sameColor(banner.getPowerLabel()->getStringStyle().getColor(), Color::get("Gray"));
        // Checked in both directions: the label must be grey when no unit can move and must not be
        // grey in any other row.
        EXPECT_EQ(grey, test.setup == NONE_CAN_MOVE);
        if (test.setup == HEALTH_BARS_OFF) {
            EXPECT_FALSE(banner.getHealthBar()->getBar()->isVisible());
            // With the setting off, a bar at full health is hidden. Taking the health down to one
            // half must bring it back, since the setting does not hide damage.
            units[0]->setHealth(0.5);
            banner.refresh();
            EXPECT_TRUE(banner.getHealthBar()->getBar()->isVisible());
            EXPECT_LT(banner.getHealthBar()->getTargetPercentage(), 1.0);
        } else {
            EXPECT_TRUE(banner.getHealthBar()->getBar()->isVisible());
        }
        // The icon row counts twice in the banner's width.
        EXPECT_EQ(banner.getContent().getDimension().getX(),
                  2.0f * test.iconWidth + 2.0f + banner.getPowerLabel()->getDimension().getX());
    }
}

// The rows depend on their order, because diplomacy between the human and the computer player
// carries on from one to the next: neutral, then at war, then allied, and still allied for the
// spectator.
TEST_F(OverlayTest, CityBanners) {
    enum Setup { OWN, OTHERS, ENEMYS, ALLYS, SPECTATOR };
    struct Case {
        Setup setup;
        bool growth;
        const char* hintStart;
        Color banner;
        bool enters;
    };
    const std::vector<Case> cases = {
        {OWN, true, "Click to enter", Color(0.0f, 1.0f, 0.0f, 0.75f), true},
        {OTHERS, false, "Click to contact", Color(1.0f, 1.0f, 1.0f, 0.75f), false},
        {ENEMYS, false, "Click to contact", Color(1.0f, 0.0f, 0.0f, 0.75f), false},
        {ALLYS, false, "Click to contact", Color(0.0f, 1.0f, 1.0f, 0.75f), false},
        // Still allied from the row before.
        {SPECTATOR, true, "Click to enter", Color(0.0f, 1.0f, 1.0f, 0.75f), true},
    };
    int x = 1;
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.setup));
        // A row that enters its city leaves the city HUD open, which would spoil the visibility
        // check of the next row.
        hud().returnToMap();
        x += 3;
        City& city = addCity(x, 6, test.setup == OWN ? *human : *computer);
        city.setName("<b>Town");
        if (test.setup == ENEMYS) {
            enterWar(*human, *computer);
        }
        if (test.setup == ALLYS) {
            // The row before left the two players at war, so peace is made on both sides before
            // the alliance is.
            human->getDiplomacy().enterPeace(*computer);
            computer->getDiplomacy().enterPeace(*human);
            human->getDiplomacy().enterAlliance(*computer);
            computer->getDiplomacy().enterAlliance(*human);
        }
        // A defeated player looks on as a spectator: the computer's city now shows its growth and
        // can be entered, though the banner keeps the ally's colour.
        human->setDefeated(test.setup == SPECTATOR);
        world->sendMessage(WorldMessage::CITY_CREATED, &city);
        Overlay::CityOverlay& banner = *overlay().getCityOverlay(city.getID());
        banner.refresh();
        EXPECT_EQ(banner.getGrowthLabel()->isVisible(), test.growth);
        EXPECT_FALSE(banner.getProductionImage()->isVisible());
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the hint begins with this text.
        EXPECT_EQ(banner.getHintText().rfind(test.hintStart, 0), 0u) << banner.getHintText();
        EXPECT_TRUE(sameColor(banner.getBackgroundSurface()->getColor(), test.banner));
        // The name is plain text: its markup is shown, not read.
        EXPECT_EQ(banner.getNameLabel()->getCaption().toString(), "<b>Town");
        // Stands in for a click on the banner. What it does has to agree with the hint: it opens
        // the city HUD in the rows whose hint promises entry and not in the others.
        banner.sendMessage(orvek::gui::MessageType::RELEASED, nullptr);
        EXPECT_EQ(hud().getCityHUD()->isVisible(), test.enters);
        // Visibility alone would not prove that the right city was opened, so the city shown is
        // compared as well.
        EXPECT_EQ(hud().getCityHUD()->getCity() == &city, test.enters);
        // Undone at the end of each row, so the next one sets up its city and diplomacy with a
        // player who is still in the game.
        human->setDefeated(false);
    }
}

// A design's name is its player's: the production hint shows it as written,
// on the hint's one line.
TEST_F(OverlayTest, TheProductionHintShowsADesignsNameAsWritten) {
    City& city = addCity(4, 6, *human);
    // Holds a style, a line break and an icon tag, one for each way in which markup that was read
    // would alter the hint: by colour, by an extra line or by a picture.
    const std::string name = "Sc<style color='Red'/>out<br/><icon texture='x'/>";
    // Borrows the specification name of a real unit, so that the name put together below describes
    // something the queue can build; the marked-up design name goes in front of it.
    const std::string parts = addUnit("Marine", 2, 2, *human).getSpec().getName();
    city.getProductionQueue().insert(0, tarsune::world::ProductionItem(*world, name + parts));
    world->sendMessage(WorldMessage::CITY_CREATED, &city);
    Overlay::CityOverlay& banner = *overlay().getCityOverlay(city.getID());
    banner.refresh();
    ASSERT_TRUE(banner.getProductionImage()->isVisible());
    const auto* hint = dynamic_cast<const orvek::gui::Label*>(banner.getProductionImage()->getHint());
    ASSERT_NE(hint, nullptr);
    const std::string shown = hint->getCaption().toString();
    EXPECT_NE(shown.find(name), std::string::npos) << shown;
    // The line count catches what the text search could miss: a break tag that was obeyed would
    // split the hint into two lines.
    EXPECT_EQ(hint->getCaption().getLines().size(), 1u) << shown;
}

// Housing, a standing item that turns production into growth.
class StandingProductionTest : public OverlayTest {
protected:
    // Extends the content in a chain: the Marine and the Surveyor remain, and one standing item
    // joins them. Its key is "GrowthInf", used when it is queued, while "Housing" is only the name
    // shown to the player.
    void writeMoreContent() override {
        OverlayTest::writeMoreContent();
        writeGame("InfiniteProducables/GrowthInf.xml", "<infiniteProducable/>");
        language->set("InfiniteProducables/GrowthInf", "Housing");
        language->set("InfiniteProducables/GrowthInfDescription", "Production becomes growth.");
    }
};

// A standing item at the head of the queue is never done: its banner label
// says that it goes on, not that it never will be done; its hints say what
// it does and that what is behind it waits; the rows behind it say that they
// wait for it instead of promising turns.
TEST_F(StandingProductionTest, AStandingItemSaysWhatItDoesAndTheRowsBehindItWaitForIt) {
    City& city = addCity(4, 6, *human);
    world->sendMessage(WorldMessage::CITY_CREATED, &city);
    hud().enterCity(city);
    // Takes the first option that has a name and is not the standing item. The test does not care
    // which one it is, so it does not depend on what the content offers first.
    std::string name;
    for (const orvek::gui::AbstractListItem* item : hud().getCityHUD()->getProductionOptionsPanel()->getList()->getItems()) {
        if (name.empty() && !item->getName().empty() && item->getName() != "GrowthInf") {
            name = item->getName();
        }
    }
    ASSERT_FALSE(name.empty());
    // Queued first to stand at the head, with the same ordinary item twice behind it. Row 0 is
    // then the standing item, and rows 1 and 2 both have to wait, the second as much as the first.
    city.addProduction("GrowthInf");
    city.addProduction(name);
    city.addProduction(name);
    // The panel was filled on entering the city, before anything was queued, so it has to be
    // rebuilt to show the three rows.
    hud().getCityHUD()->getProductionQueuePanel()->refresh();
    const orvek::gui::List& queue = *hud().getCityHUD()->getProductionQueuePanel()->getList();
    ASSERT_EQ(queue.getItemCount(), 3u);
    const std::string turns = world->getLanguageManager().get("GUI/TURNS");
    // Keeps the part of the text in front of its placeholder, so that a promise of turns is
    // recognised whatever number it names.
    const std::string turnsWord = turns.substr(0, turns.find('%'));
    const std::string waits = (orvek::core::Formatter(world->getLanguageManager().get("GUI/WaitsForStanding")) %
                               "Housing").str();
    for (unsigned int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* row = dynamic_cast<tarsune::client::gui::ProductionListItem*>(queue.getItems()[i]);
        ASSERT_NE(row, nullptr);
        const std::string shown = row->getCenterLabel()->getCaption().toString();
        EXPECT_EQ(shown.find(turnsWord), std::string::npos) << shown;
        // The head of the queue explains itself in its hint, while the rows behind it carry the
        // waiting text in their captions; so the two kinds are checked in different places.
        if (i == 0) {
            const auto* hint = dynamic_cast<const orvek::gui::Label*>(row->getHint());
            ASSERT_NE(hint, nullptr);
            const std::string text = hint->getCaption().toString();
            EXPECT_NE(text.find("Production becomes growth."), std::string::npos) << text;
            EXPECT_NE(text.find(world->getLanguageManager().get("GUI/StandingProducableNote")), std::string::npos)
                << text;
        } else {
            EXPECT_NE(shown.find(waits), std::string::npos) << shown;
        }
    }

    // An option would join the queue behind it: it waits for it too.
    hud().getCityHUD()->getProductionOptionsPanel()->refresh();
    // Records that the option was found. Without it the loop would pass silently if the list no
    // longer held that item.
    bool optionSeen = false;
    for (const orvek::gui::AbstractListItem* item : hud().getCityHUD()->getProductionOptionsPanel()->getList()->getItems()) {
        if (item->getName() != name) {
            continue;
        }
        const auto* row = dynamic_cast<const tarsune::client::gui::ProductionListItem*>(item);
        ASSERT_NE(row, nullptr);
        const std::string shown = row->getCenterLabel()->getCaption().toString();
        EXPECT_EQ(shown.find(turnsWord), std::string::npos) << shown;
        EXPECT_NE(shown.find(waits), std::string::npos) << shown;
        optionSeen = true;
    }
    EXPECT_TRUE(optionSeen);

    // The banner is read back on the map, after the queue was changed from within the city, and
    // needs a refresh of its own.
    hud().returnToMap();
    Overlay::CityOverlay& banner = *overlay().getCityOverlay(city.getID());
    banner.refresh();
    ASSERT_TRUE(banner.getProductionLabel()->isVisible());
    EXPECT_EQ(caption(*banner.getProductionLabel()), world->getLanguageManager().get("GUI/StandingProduction"));
    // Keeps the two language texts apart: if both read the same, the check before this one could
    // not tell the standing wording from the endless one.
    EXPECT_NE(caption(*banner.getProductionLabel()), world->getLanguageManager().get("GUI/INFINITY"));
    const auto* labelHint = dynamic_cast<const orvek::gui::Label*>(banner.getProductionLabel()->getHint());
    ASSERT_NE(labelHint, nullptr);
    EXPECT_NE(labelHint->getCaption().toString().find("Housing"), std::string::npos);
    const auto* imageHint = dynamic_cast<const orvek::gui::Label*>(banner.getProductionImage()->getHint());
    ASSERT_NE(imageHint, nullptr);
    EXPECT_NE(imageHint->getCaption().toString().find("Production becomes growth."), std::string::npos);

    // Without it at the head, the label counts turns again.
    city.removeProduction(0);
    banner.refresh();
    EXPECT_NE(caption(*banner.getProductionLabel()), world->getLanguageManager().get("GUI/StandingProduction"));
    const auto* turnsHint = dynamic_cast<const orvek::gui::Label*>(banner.getProductionLabel()->getHint());
    ASSERT_NE(turnsHint, nullptr);
    EXPECT_EQ(turnsHint->getCaption().toString(),
              world->getLanguageManager().get("GUI/TurnsUntilProductionComplete"));
}

// The width is the greater of 20 and the label's width plus 4. A one-digit population stays at the
// minimum; a six-digit one goes beyond it.
TEST_F(OverlayTest, APopulationBoxIsTwentyWideUntilTheNumberNeedsMore) {
    City& city = addCity(6, 6, *human);
    city.setName("Avalon");
    world->sendMessage(WorldMessage::CITY_CREATED, &city);
    Overlay::CityOverlay& banner = *overlay().getCityOverlay(city.getID());
    for (unsigned int population : {5u, 123456u}) {
        city.setPopulation(population);
        banner.refresh();
        EXPECT_EQ(caption(*banner.getPopulationLabel()), std::to_string(population));
        EXPECT_EQ(banner.getPopulationContainer()->getDimension().getX(),
                  std::max(20.0f, banner.getPopulationLabel()->getDimension().getX() + 4.0f));
    }
    EXPECT_GT(banner.getPopulationContainer()->getDimension().getX(), 20.0f);
    // Goes back from 123456 to 5, since a box that only ever grew would pass the loop above and
    // still be too wide here.
    city.setPopulation(5);
    banner.refresh();
    EXPECT_EQ(banner.getPopulationContainer()->getDimension().getX(), 20.0f);
    human->setHeadquarters(&city, false);
    banner.refresh();
    // The icon comes first; the shown text is the name after it.
    EXPECT_EQ(caption(*banner.getNameLabel()), "<icon texture='Buildings/HeadquartersIconSmall'/> Avalon");
    // A null city takes the headquarters away. The icon has to go together with the space after
    // it, leaving the bare name.
    human->setHeadquarters(nullptr, false);
    banner.refresh();
    EXPECT_EQ(caption(*banner.getNameLabel()), "Avalon");
}

// A factor becomes (factor - 1) * 100, cut towards zero: 1.25 gives +25, and 1.999 gives 99.9 and
// so +99. Factors of exactly 1 and 0 yield no line at all, whereas 0.999 is a change, though its
// -0.1 is cut to nothing and reads +0. Losses are red, with the style set back before the percent
// sign.
TEST(YieldLines, FactorsShowTheirTruncatedChangeInPercent) {
    struct Case {
        double factor;
        const char* line;
    };
    const std::vector<Case> cases = {
        {1.25, "<icon texture='Resources/Production'/> +25%<br/>"},
        {1.0, ""},
        {0.0, ""},
        {0.75, "<icon texture='Resources/Production'/> <style color='Red'/>-25<style color='Default'/>%<br/>"},
        {1.999, "<icon texture='Resources/Production'/> +99%<br/>"},
        {0.999, "<icon texture='Resources/Production'/> +0%<br/>"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Overlay::YieldOverlay::formatFactorLine("Resources/Production", test.factor), test.line)
            << test.factor;
    }
}

// Refreshing with a null city asks for the plain view of a territory: its yields if it has any,
// and never the acquire or transfer button, which need a city to act for.
TEST_F(OverlayTest, YieldsWithoutACityShowWhatATerritoryGives) {
    announce();
    const Territory* empty = nullptr;
    const Territory* rich = nullptr;
    for (Territory* territory : world->getTerritoryManager().getItems()) {
        // Food, minerals, growth, morale and pollution are amounts, so only 0 means nothing.
        // Production, research and credits are factors, for which 1 leaves things unchanged just
        // as 0 gives no line.
        const bool nothing = territory->getFood(human) == 0.0 && territory->getMinerals(human) == 0.0 &&
                             territory->getGrowth() == 0.0 && territory->getMorale() == 0.0 &&
                             territory->getPollution() == 0.0 &&
                             (territory->getProduction() == 0.0 || territory->getProduction() == 1.0) &&
                             (territory->getResearch() == 0.0 || territory->getResearch() == 1.0) &&
                             (territory->getCredits() == 0.0 || territory->getCredits() == 1.0);
        (nothing ? empty : rich) = territory;
    }
    ASSERT_NE(empty, nullptr);
    Overlay::YieldOverlay& none = *overlay().getYieldOverlay(empty->getID());
    none.refresh(nullptr);
    EXPECT_FALSE(none.getYieldBox()->isVisible());
    EXPECT_EQ(none.getYieldText(), "");
    // A map on which no tile gives anything has nothing for the second half to look at.
    if (rich == nullptr) {
        return;
    }
    Overlay::YieldOverlay& yields = *overlay().getYieldOverlay(rich->getID());
    yields.refresh(nullptr);
    EXPECT_TRUE(yields.getYieldBox()->isVisible());
    EXPECT_FALSE(yields.getAcquireButton()->isVisible());
    EXPECT_FALSE(yields.getTransferButton()->isVisible());
    if (rich->getFood(human) != 0.0) {
        EXPECT_NE(yields.getYieldText().find("<icon texture='Resources/Food'/> <style />" +
                                             orvek::core::Formatter::formatDecimal(rich->getFood(human), 1, true)),
                  std::string::npos)
            << yields.getYieldText();
    }
}

// Goes through the life of the acquire button: which tiles have one, what its hint says, what a
// click changes in the city and sends to the server, and how a click on the tile already chosen
// hands the choice back.
TEST_F(OverlayTest, ACitysYieldsOfferTheTerritoryToAcquireAndSendIt) {
    announce();
    City& city = addCity(6, 6, *human);
    world->sendMessage(WorldMessage::CITY_CREATED, &city);
    city.setPopulation(3);
    // Without a choice the city makes its own; the tile is another one.
    city.setTerritoryToAcquire(nullptr);
    Territory* free = nullptr;
    for (const Territory* neighbour : city.getTerritory()->getNeighbors()) {
        // A free tile belongs to neither a city nor a player. The city's own pick is left out,
        // because choosing that very tile would show no change.
        if (neighbour->getControllingCity() == nullptr && neighbour->getControllingPlayer() == nullptr &&
            neighbour != city.getTerritoryToAcquire()) {
            free = const_cast<Territory*>(neighbour);
        }
    }
    ASSERT_NE(free, nullptr);
    // Four tiles away nothing shows, nor on another player's territory.
    for (const Territory* territory : world->getTerritoryManager().getItems()) {
        if (world->getTileDistance(*city.getTerritory(), *territory) == 4) {
            Overlay::YieldOverlay& far = *overlay().getYieldOverlay(territory->getID());
            far.refresh(&city);
            EXPECT_FALSE(far.getYieldBox()->isVisible() || far.getAcquireButton()->isVisible() ||
                         far.getTransferButton()->isVisible());
            break;
        }
    }
    City& rival = addCity(12, 6, *computer);
    // Gives the rival city hold of its own tile, so that the tile counts as another player's.
    rival.getTerritory()->transferControl(&rival);
    Overlay::YieldOverlay& theirs = *overlay().getYieldOverlay(rival.getTerritory()->getID());
    theirs.refresh(&city);
    EXPECT_FALSE(theirs.getYieldBox()->isVisible() || theirs.getAcquireButton()->isVisible() ||
                 theirs.getTransferButton()->isVisible());

    hud().enterCity(city);
    frames(1);
    Overlay::YieldOverlay& yields = *overlay().getYieldOverlay(free->getID());
    // The hint names the population at which the territory is taken: at 3 it speaks of 8 and not
    // of 4, and at 10 of the next number, 11.
    struct Case {
        unsigned int population;
        const char* filled;
    };
    // The city does not grow: the hint says so rather than "Never turns to go".
    for (const Case& test : {Case{3, "reaches 8, and it is not growing now."},
                             Case{10, "reaches 11, and it is not growing now."}}) {
        city.setPopulation(test.population);
        // The city may choose anew when its population changes, so each round makes sure that this
        // tile is still not its choice; otherwise the button would be in its chosen state.
        ASSERT_NE(city.getTerritoryToAcquire(), free);
        yields.refresh(&city);
        EXPECT_TRUE(yields.getAcquireButton()->isVisible());
        EXPECT_TRUE(yields.getAcquireButton()->isEnabled());
        EXPECT_FALSE(yields.getYieldBox()->isVisible());
        EXPECT_FALSE(yields.getTransferButton()->isVisible());
        EXPECT_NE(yields.getButtonHint().find(test.filled), std::string::npos) << yields.getButtonHint();
    }
    // Empties what the server has received so far, so that the count of one below covers the click
    // alone.
    received();
    yields.getAcquireButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    ASSERT_EQ(city.getTerritoryToAcquire(), free);
    std::vector<worldmodestesting::Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::SET_TERRITORY_TO_ACQUIRE);
    // The payload is the territory's 32-bit ID followed by the city's 16-bit one, in that order.
    EXPECT_EQ(sent[0].payload, u32(free->getID()) + u16(city.getID()));
    // The click changes the city at once, but the button shows it only after a refresh: disabled,
    // and green to mark the chosen tile.
    yields.refresh(&city);
    EXPECT_FALSE(yields.getAcquireButton()->isEnabled());
    EXPECT_TRUE(sameColor(yields.getAcquireButton()->getImage()->getColor(), Color::GREEN));

    // Chosen already: the city chooses again by itself, and that goes out.
    yields.getAcquireButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    sent = received();
    ASSERT_EQ(sent.size(), 1u);
    const Territory* chosen = city.getTerritoryToAcquire();
    // Having no choice travels as a territory ID of 0xFFFFFFFF, so the message keeps its length
    // whether the city finds another tile or not.
    EXPECT_EQ(sent[0].payload, u32(chosen != nullptr ? chosen->getID() : 0xFFFFFFFFu) + u16(city.getID()));
}

TEST_F(OverlayTest, OnlyATileTheCityCanTakeIsOfferedAndASecondClickGivesTheChoiceBack) {
    announce();
    City& city = addCity(6, 6, *human);
    world->sendMessage(WorldMessage::CITY_CREATED, &city);
    city.setPopulation(3);
    // A free tile two steps out, beside a neighbour of the city's tile.
    Territory* near = nullptr;
    // Found together with the neighbour that links it to the city: the search keeps the first pair
    // and then stops assigning, so the two always belong to each other.
    Territory* beyond = nullptr;
    for (const Territory* neighbour : city.getTerritory()->getNeighbors()) {
        for (const Territory* second : neighbour->getNeighbors()) {
            if (beyond == nullptr && second->getControllingCity() == nullptr &&
                world->getTileDistance(*city.getTerritory(), *second) == 2) {
                near = const_cast<Territory*>(neighbour);
                beyond = const_cast<Territory*>(second);
            }
        }
    }
    ASSERT_NE(beyond, nullptr);
    // These checks fix the starting point: the linking tile is not yet held, and for that reason
    // the one behind it is out of reach.
    ASSERT_EQ(near->getControllingCity(), nullptr);
    ASSERT_FALSE(beyond->canBeAcquiredByCity(city));
    city.setTerritoryToAcquire(nullptr);
    // With the choice cleared, this is the tile the city picks by itself. It is kept to prove that
    // the useless click below leaves it alone.
    const Territory* own = city.getTerritoryToAcquire();
    ASSERT_NE(own, nullptr);
    hud().enterCity(city);
    Overlay::YieldOverlay& yields = *overlay().getYieldOverlay(beyond->getID());
    received();

    // Out of the city's reach: shown, not offered, and a click changes nothing.
    yields.refresh(&city);
    EXPECT_TRUE(yields.getAcquireButton()->isVisible());
    EXPECT_FALSE(yields.getAcquireButton()->isEnabled());
    yields.getAcquireButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_EQ(city.getTerritoryToAcquire(), own);
    EXPECT_TRUE(received().empty());

    // Once the city holds the tile between, it can take it.
    near->setControllingCity(&city);
    // Reach is worked out from the tiles the city holds at the moment, so taking the linking tile
    // is enough; the button follows at the next refresh.
    ASSERT_TRUE(beyond->canBeAcquiredByCity(city));
    yields.refresh(&city);
    EXPECT_TRUE(yields.getAcquireButton()->isEnabled());
    yields.getAcquireButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_EQ(city.getTerritoryToAcquire(), beyond);
    std::vector<worldmodestesting::Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::SET_TERRITORY_TO_ACQUIRE);
    EXPECT_EQ(sent[0].payload, u32(beyond->getID()) + u16(city.getID()));

    // The second click, before any rebuild: the city chooses by itself, a
    // tile next to it before one two steps out, and that choice goes out.
    yields.getAcquireButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    const Territory* chosen = city.getTerritoryToAcquire();
    ASSERT_NE(chosen, nullptr);
    // Handing the choice back must not land on the same tile again, even though the city could
    // still take it.
    EXPECT_NE(chosen, beyond);
    EXPECT_EQ(world->getTileDistance(*city.getTerritory(), *chosen), 1u);
    sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, u32(chosen->getID()) + u16(city.getID()));
}

// Two cities of one player, three columns apart, with a tile that the other one holds. The click
// moves the tile to the entered city in the local world and tells the server in one command.
TEST_F(OverlayTest, TheTransferButtonHandsAnotherCitysTerritoryOver) {
    announce();
    City& home = addCity(6, 6, *human);
    City& other = addCity(9, 6, *human);
    for (City* city : {&home, &other}) {
        city->getTerritory()->transferControl(city);
        world->sendMessage(WorldMessage::CITY_CREATED, city);
    }
    // A tile between the two that the other city controls.
    Territory* between = nullptr;
    for (const Territory* neighbour : other.getTerritory()->getNeighbors()) {
        bool nextToHome = false;
        for (const Territory* second : neighbour->getNeighbors()) {
            nextToHome = nextToHome || second == home.getTerritory();
        }
        // Wants a tile close enough for the entered city to deal with, at most 3 away, but not
        // directly beside it. Of several such tiles the last one found is used.
        if (!nextToHome && world->getTileDistance(*home.getTerritory(), *neighbour) <= 3) {
            between = const_cast<Territory*>(neighbour);
        }
    }
    ASSERT_NE(between, nullptr);
    between->transferControl(&other);
    hud().enterCity(home);
    frames(1);
    Overlay::YieldOverlay& yields = *overlay().getYieldOverlay(between->getID());
    yields.refresh(&home);
    // The transfer button is tested only for a tile that the entered city cannot harvest already,
    // so the test steps aside when the map gives it one that it can.
    if (home.hasHarvestableTerritory(*between)) {
        GTEST_SKIP() << "the city can harvest the tile of its neighbour";
    }
    ASSERT_TRUE(yields.getTransferButton()->isVisible());
    // The other city stands next to the tile: no transfer is offered.
    EXPECT_FALSE(yields.getTransferButton()->isEnabled());
    EXPECT_EQ(yields.getButtonHint().find("<br/><br/>"), std::string::npos);
    received();
    yields.getTransferButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    const std::vector<worldmodestesting::Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::TRANSFER_TERRITORY_CONTROL);
    // The city in the payload is the one that receives the tile, not the one that gives it up.
    EXPECT_EQ(sent[0].payload, u32(between->getID()) + u16(home.getID()));
    EXPECT_EQ(between->getControllingCity(), &home);
}

// Covers an entry from its text to its removal. Running out of time and being removed are separate
// steps: the time reaches 0 first, the label then fades, and only after that does the entry leave
// the list.
TEST_F(OverlayTest, NoticesRiseFadeAndGo) {
    Unit& unit = addUnit("Marine", 5, 5, *human);
    world->sendMessage(WorldMessage::UNIT_CREATED, &unit);
    Overlay::FloatingOverlay& floating = *overlay().getFloatingOverlay(unit.getID());
    // Damage entries carry a sign and one decimal in both directions, so a gain of 2 reads "+2.0".
    struct Shown {
        double change;
        const char* text;
    };
    for (const Shown& test : {Shown{-3.5, "-3.5"}, Shown{2.0, "+2.0"}}) {
        floating.addDamageEntry(test.change);
        EXPECT_EQ(floating.getEntries().back().label->getCaption().toString(), test.text);
        EXPECT_EQ(floating.getEntries().back().offset, 0u);
    }
    floating.addExperienceEntry(2);
    EXPECT_EQ(floating.getEntries().back().label->getCaption().toString(), "+2 <icon texture='Attributes/Rank'/>");
    // Experience notices start at an offset of 40 and damage notices at 0, so one of each, raised
    // together, do not cover each other.
    EXPECT_EQ(floating.getEntries().back().offset, 40u);
    // The overlay reports itself progressive as long as it holds entries, and stops doing so once
    // the last one is gone.
    EXPECT_TRUE(floating.isProgressive());

    // A frame of 3000 ms ends them all; each goes once it has faded out.
    floating.update(3000);
    for (const Overlay::FloatingOverlay::Entry& entry : floating.getEntries()) {
        EXPECT_EQ(entry.timeLeft, 0u);
        EXPECT_FALSE(entry.label->isVisible());
    }
    EXPECT_EQ(floating.getEntries().size(), 3u);
    // Gives the fading at most 60 steps of 16 ms, 960 ms in all. The limit makes an entry that
    // never goes fail the check below instead of looping for ever.
    for (int i = 0; i < 60 && !floating.getEntries().empty(); ++i) {
        frames(1);
        floating.update(16);
    }
    EXPECT_TRUE(floating.getEntries().empty());
    EXPECT_FALSE(floating.isProgressive());

    // Entries age: one 1000 ms older than the next has less time left.
    floating.addDamageEntry(-1.0);
    // Leaves the first entry 2000 - 1000 = 1000 ms, while the one added after it starts with the
    // full 2000. New entries join at the back, so the front is the oldest.
    floating.update(1000);
    floating.addDamageEntry(-1.0);
    EXPECT_EQ(floating.getEntries().front().timeLeft, 1000u);
    EXPECT_EQ(floating.getEntries().back().timeLeft, 2000u);
}

// The overlay compares a changed unit with what it last saw, so each row builds on the one before.
// Halving the health adds a damage notice, going from rank 0 to 3 adds "+3 ", falling from 3 to 1
// adds nothing, and repeating the same values adds nothing either.
TEST_F(OverlayTest, AChangedUnitShowsItsDamageAndOnlyTheRanksItGained) {
    Unit& unit = addUnit("Marine", 5, 5, *human);
    world->sendMessage(WorldMessage::UNIT_CREATED, &unit);
    Overlay::FloatingOverlay& floating = *overlay().getFloatingOverlay(unit.getID());
    struct Case {
        double health;
        unsigned int rank;
        std::size_t added;
        // Only a part of the text is given, enough to tell a damage notice from a rank notice
        // without fixing the exact figure.
        const char* last;
    };
    const std::vector<Case> cases = {
        {1.0, 0, 0, ""},
        {0.5, 0, 1, "-"},
        {0.5, 3, 1, "+3 "},
        // A rank that fell adds nothing (and no huge number either).
        {0.5, 1, 0, ""},
        {0.5, 1, 0, ""},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        unit.setHealth(cases[i].health);
        // Ranks come from experience, so the row's rank is turned into the experience at which it
        // begins.
        unit.setExperience(cases[i].rank * Unit::EXPERIENCE_PER_RANK);
        // Counted after the unit was altered and right before the message, so the difference is
        // what the message alone added. No time passes between the rows, so no older entry drops
        // out and upsets the count.
        const std::size_t before = floating.getEntries().size();
        world->sendMessage(WorldMessage::UNIT_CHANGED, &unit);
        ASSERT_EQ(floating.getEntries().size() - before, cases[i].added) << "row " << i;
        if (cases[i].added != 0) {
            EXPECT_NE(floating.getEntries().back().label->getCaption().toString().find(cases[i].last),
                      std::string::npos)
                << "row " << i;
        }
    }
}

// A tile without features still has its overlay and label, only with an empty caption. The first
// such tile on the map settles it.
TEST_F(OverlayTest, AFeaturelessTerritoryHasAnEmptyFeatureRow) {
    announce();
    for (const Territory* territory : world->getTerritoryManager().getItems()) {
        if (territory->getFeatures().empty()) {
            EXPECT_EQ(overlay().getFeatureOverlay(territory->getID())->getLabel()->getCaption().toString(), "");
            return;
        }
    }
}

} // namespace
