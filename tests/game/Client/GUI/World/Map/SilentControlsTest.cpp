// Controls that refuse: a greyed "Found City" order button says in its hint
// what keeps the city from being founded, and a right-click order that
// cannot take the unit anywhere says why in the map's message line.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/Core/LanguageManager.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Label.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/SelectionPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Core/Command.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"
#include "tests/support/Found.h"

namespace {

using tarsune::client::gui::world::map::MapHUD;
using tarsune::client::gui::world::map::SelectionPanel;
using tarsune::client::scene::GroundView;
using tarsune::world::Territory;
using tarsune::world::Unit;

class SilentControlsTest : public worldmodestesting::WorldModesTest {
protected:
    void writeMoreContent() override {
        WorldModesTest::writeMoreContent();
        // A colonist whose founding order checks its moves and the site, as
        // the game's own colonists do.
        writeGame("Units/Pioneer.xml",
                  "<unit category=\"Colonizer\" field=\"Land\" movement=\"2\" power=\"1\" sight=\"1\" upkeep=\"1\">"
                  "<orders><order name=\"Move\"><actions><move/></actions></order>"
                  "<order name=\"BuildCity\"><actions><checkForMovement/><buildCity/></actions></order>"
                  "</orders></unit>");
        language->set("Units/Pioneer", "Pioneer");
        writeGame("Features/City.xml", "<feature type=\"City\"/>");
        // A former whose farm order checks its moves and the ground, as the
        // game's own formers do.
        writeGame("Units/Shaper.xml",
                  "<unit category=\"Former\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" upkeep=\"1\">"
                  "<orders><order name=\"Move\"><actions><move/></actions></order>"
                  "<order name=\"BuildFarm\" duration=\"3\"><actions><checkForMovement/>"
                  "<addFeature feature=\"Farm\"/></actions></order>"
                  "</orders></unit>");
        language->set("Units/Shaper", "Shaper");
        writeGame("Features/Farm.xml", "<feature type=\"Modification\"/>");
    }

    void SetUp() override {
        WorldModesTest::SetUp();
        screen->setInteractive(true);
    }

    MapHUD& map() const { return *hud().getMapHUD(); }
    SelectionPanel& selection() const { return *map().getSelectionPanel(); }
    std::string text(const std::string& key) const { return core->getLanguageManager()->get(key); }
    static std::string hintOf(const orvek::gui::Component& component) {
        const auto* label = dynamic_cast<const orvek::gui::Label*>(component.getHint());
        return label != nullptr ? label->getCaption().toString() : std::string();
    }
    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    // The founding button of the pioneer, selected afresh.
    orvek::gui::ImageButton& foundButton(Unit& pioneer) {
        map().setSelection(&pioneer, false, true);
        return testsupport::found(selection().getOrderButton("BuildCity"), "the founding button");
    }
    std::string message() const {
        const orvek::gui::Label* label = hud().getMessageLabel();
        return label != nullptr && label->isVisible() ? label->getCaption().toString() : std::string();
    }
    void rightClick(Territory& target) {
        map().onGroundNotification(GroundView::Notification::RIGHT_PRESS, &target);
        map().onGroundNotification(GroundView::Notification::MOVE, &target);
        map().onGroundNotification(GroundView::Notification::RIGHT_RELEASE, &target);
    }
};

TEST_F(SilentControlsTest, AGreyedFoundCityOrderSaysWhatStandsInTheWay) {
    const std::string reasons[] = {"Orders/BuildCityTooClose", "Orders/BuildCityForeignTerritory",
                                   "Orders/BuildCityWater",    "Orders/BuildCityFungus",
                                   "Orders/BuildCityOccupied", "Orders/NoMovesLeft"};
    const auto reasonsIn = [&](const std::string& hint) {
        std::set<std::string> found;
        for (const std::string& key : reasons) {
            if (contains(hint, text(key))) {
                found.insert(key);
            }
        }
        return found;
    };

    // A free site: the order is offered with its plain hint.
    Unit& free = addUnitWith("Pioneer", "None", "None", 10, 10, *human);
    orvek::gui::ImageButton& offered = foundButton(free);
    EXPECT_TRUE(offered.isEnabled());
    EXPECT_TRUE(contains(hintOf(offered), text("Orders/BuildCityHint"))) << hintOf(offered);
    EXPECT_TRUE(reasonsIn(hintOf(offered)).empty()) << hintOf(offered);

    // Two tiles from an own city.
    addCity(2, 2, *human);
    Unit& near = addUnitWith("Pioneer", "None", "None", 4, 2, *human);
    orvek::gui::ImageButton& tooClose = foundButton(near);
    EXPECT_FALSE(tooClose.isEnabled());
    EXPECT_TRUE(contains(hintOf(tooClose), text("Orders/BuildCityHint"))) << hintOf(tooClose);
    EXPECT_EQ(reasonsIn(hintOf(tooClose)), std::set<std::string>{"Orders/BuildCityTooClose"}) << hintOf(tooClose);

    // On land another player's city holds.
    tarsune::world::City& foreign = addCity(16, 4, *computer);
    at(18, 4).setControllingCity(&foreign);
    Unit& guest = addUnitWith("Pioneer", "None", "None", 18, 4, *human);
    EXPECT_EQ(reasonsIn(hintOf(foundButton(guest))), std::set<std::string>{"Orders/BuildCityForeignTerritory"});

    // On water, on fungus and on a city.
    at(10, 14).setLand(false);
    Unit& swimmer = addUnitWith("Pioneer", "None", "None", 10, 14, *human);
    EXPECT_EQ(reasonsIn(hintOf(foundButton(swimmer))), std::set<std::string>{"Orders/BuildCityWater"});
    setFeature(20, 12, "Fungus");
    Unit& grower = addUnitWith("Pioneer", "None", "None", 20, 12, *human);
    EXPECT_EQ(reasonsIn(hintOf(foundButton(grower))), std::set<std::string>{"Orders/BuildCityFungus"});
    setFeature(2, 2, "City");
    Unit& resident = addUnitWith("Pioneer", "None", "None", 2, 2, *human);
    orvek::gui::ImageButton& occupied = foundButton(resident);
    EXPECT_FALSE(occupied.isEnabled());
    EXPECT_EQ(reasonsIn(hintOf(occupied)), std::set<std::string>{"Orders/BuildCityOccupied"}) << hintOf(occupied);

    // A good site, but the pioneer has used its moves.
    free.setMovement(0.0);
    orvek::gui::ImageButton& tired = foundButton(free);
    EXPECT_FALSE(tired.isEnabled());
    EXPECT_EQ(reasonsIn(hintOf(tired)), std::set<std::string>{"Orders/NoMovesLeft"}) << hintOf(tired);
}

// A farm order on ground that takes no farm (a city's own territory, water,
// a farm already there) is greyed with the reason in its hint, and a press
// of it (by its key, or on a button the unit's last step left behind) sends
// nothing and says the reason in the map's message line.
TEST_F(SilentControlsTest, AFarmOrderWhereNoFarmCanStandIsRefusedWithItsReason) {
    const auto farmButton = [this](Unit& former) -> orvek::gui::ImageButton& {
        map().setSelection(&former, false, true);
        return testsupport::found(selection().getOrderButton("BuildFarm"), "the farm button");
    };
    const auto orders = [this] {
        unsigned int count = 0;
        for (const auto& sent : received()) {
            count += sent.command == tarsune::core::Command::ORDER ? 1u : 0u;
        }
        return count;
    };
    // Open ground: offered with its plain hint, and a press sends the order.
    Unit& free = addUnitWith("Shaper", "None", "None", 10, 10, *human);
    orvek::gui::ImageButton& offered = farmButton(free);
    EXPECT_TRUE(offered.isEnabled());
    EXPECT_TRUE(contains(hintOf(offered), text("Orders/BuildFarmHint"))) << hintOf(offered);
    received();
    offered.sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_EQ(orders(), 1u);
    EXPECT_EQ(message(), "");

    addCity(2, 2, *human);
    setFeature(2, 2, "City");
    at(14, 14).setLand(false);
    setFeature(18, 6, "Farm");
    const struct {
        const char* name;
        int x;
        int y;
        const char* reason;
    } cases[] = {
        {"the city's own territory", 2, 2, "Orders/FeatureCity"},
        {"water", 14, 14, "Orders/FeatureWater"},
        {"a farm already", 18, 6, "Orders/FeatureThere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& former = addUnitWith("Shaper", "None", "None", c.x, c.y, *human);
        orvek::gui::ImageButton& refused = farmButton(former);
        EXPECT_FALSE(refused.isEnabled());
        EXPECT_TRUE(contains(hintOf(refused), text("Orders/BuildFarmHint"))) << hintOf(refused);
        EXPECT_TRUE(contains(hintOf(refused), text(c.reason))) << hintOf(refused);
        received();
        refused.sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        EXPECT_EQ(orders(), 0u);
        EXPECT_EQ(former.getOrder(), nullptr);
        EXPECT_EQ(message(), text(c.reason));
        removeUnit(former);
    }
}

TEST_F(SilentControlsTest, ARightClickThatCannotTakeTheUnitThereSaysWhy) {
    Unit& marine = addUnitWith("Marine", "None", "None", 2, 2, *human);
    map().setSelection(&marine, false, true);
    ASSERT_EQ(message(), "");

    // A reachable tile: the unit goes and nothing is said.
    rightClick(at(6, 2));
    ASSERT_NE(marine.getOrder(), nullptr);
    EXPECT_EQ(marine.getOrder()->getName(), "Move");
    EXPECT_EQ(message(), "");

    // Water, which a land unit cannot enter: the player hears why, wherever
    // the water lies.
    for (int x = 10; x <= 14; ++x) {
        for (int y = 12; y <= 16; ++y) {
            at(x, y).setLand(false);
        }
    }
    at(3, 2).setLand(false);
    at(12, 8).setLand(false);
    const struct {
        const char* name;
        int x;
        int y;
    } waters[] = {{"beside the unit", 3, 2}, {"a lake far off", 12, 8}, {"the shore of a sea", 10, 12},
                  {"the middle of a sea", 12, 14}};
    for (const auto& w : waters) {
        SCOPED_TRACE(w.name);
        hud().setMessageCaption(orvek::video::Text(""));
        rightClick(at(w.x, w.y));
        EXPECT_EQ(message(), text("Messages/MoveOntoWater"));
        // The same with the Move order's button, then a click on the water.
        hud().setMessageCaption(orvek::video::Text(""));
        map().setSelectionTargetMode(true, marine.getType()->getOrderByName(tarsune::world::Order::MOVE), true);
        map().onGroundNotification(GroundView::Notification::LEFT_PRESS, &at(w.x, w.y));
        map().onGroundNotification(GroundView::Notification::LEFT_RELEASE, &at(w.x, w.y));
        EXPECT_EQ(message(), text("Messages/MoveOntoWater"));
        map().setSelectionTargetMode(false, nullptr, true);
    }

    // A tile never explored.
    Territory& unknown = at(20, 12);
    std::set<unsigned int> explored = human->getExploredTerritoriesByID();
    explored.erase(unknown.getID());
    human->setExploredTerritoriesByID(explored);
    ASSERT_FALSE(human->hasExploredTerritory(unknown));
    rightClick(unknown);
    EXPECT_EQ(message(), text("Messages/MoveUnexplored"));
}

} // namespace
