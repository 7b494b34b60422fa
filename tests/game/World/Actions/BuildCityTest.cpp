#include "game/World/Actions/BuildCity.h"

#include <string>

#include <gtest/gtest.h>

#include "game/World/Actions/HasAttribute.h"
#include "game/World/Event.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "tests/game/World/Actions/UnitActionTesting.h"

namespace {

using tarsune::world::Territory;
using tarsune::world::Unit;

// The order map with a city feature, two city names and an advancement that
// gives its holder the attribute "Orbital".
class ActionsUnitBuildCity : public tarsune::testing::UnitActionTest {
protected:
    void writeContent() override {
        UnitActionTest::writeContent();
        writeGame("Features/City.xml", "<feature type=\"City\"/>");
        writeGame("Advancements/Orbit.xml",
                  "<advancement><modifiers><modifier><effects><attribute add=\"Orbital\"/></effects></modifier>"
                  "</modifiers></advancement>");
    }

    void SetUp() override {
        UnitActionTest::SetUp();
        language->set("Cities/NeutralCount", "2");
        language->set("Cities/Neutral0", "Haven");
        language->set("Cities/Neutral1", "Dock");
    }
};

// Founding needs a target the owner may found on and a unit that can still
// move; it founds on the unit's tile and always completes.
TEST_F(ActionsUnitBuildCity, FoundsWhereTheOwnerMay) {
    auto actions = list("<buildCity/>");
    Territory& home = tile(*world, 2, 2);
    Unit& settler = ranger(2, 2, "BuildCity", home);
    EXPECT_TRUE(actions->isValid(settler));
    EXPECT_TRUE(actions->canExecute(settler));
    settler.setMovement(0.0);
    EXPECT_TRUE(actions->isValid(settler));
    EXPECT_FALSE(actions->canExecute(settler));
    settler.setMovement(1.0);

    // Land another player's city controls is refused.
    Territory& foreign = tile(*world, 5, 2);
    settle(foreign, *neutral);
    Unit& guest = ranger(5, 2, "BuildCity", foreign);
    EXPECT_FALSE(actions->isValid(guest));
    EXPECT_FALSE(actions->canExecute(guest));

    EXPECT_TRUE(actions->execute(settler));
    ASSERT_NE(home.getCity(), nullptr);
    EXPECT_EQ(home.getCity()->getPlayer(), owner);
    // The name is drawn from the free ones.
    const std::string name = home.getCity()->getName();
    EXPECT_TRUE(name == "Haven" || name == "Dock") << name;
    EXPECT_EQ(home.getControllingCity(), home.getCity());
    // A tile with a city takes no second one.
    EXPECT_FALSE(actions->isValid(settler));
}

// A founding the list refuses names what stands in the way, the first
// refusing action's reason first.
TEST_F(ActionsUnitBuildCity, ARefusedFoundingNamesItsObstacle) {
    auto actions = list("<checkForMovement/><buildCity/>");
    Territory& home = tile(*world, 2, 2);
    Unit& settler = ranger(2, 2, "BuildCity", home);
    EXPECT_EQ(actions->getObstacle(settler), "");
    settler.setMovement(0.0);
    EXPECT_EQ(actions->getObstacle(settler), "Orders/NoMovesLeft");
    settler.setMovement(1.0);

    Territory& foreign = tile(*world, 5, 2);
    settle(foreign, *neutral);
    Unit& guest = ranger(5, 2, "BuildCity", foreign);
    EXPECT_EQ(actions->getObstacle(guest), "Orders/BuildCityForeignTerritory");
    guest.setMovement(0.0);
    EXPECT_EQ(actions->getObstacle(guest), "Orders/NoMovesLeft");

    ASSERT_TRUE(actions->execute(settler));
    EXPECT_EQ(home.getCityObstacle(*owner), "Orders/BuildCityOccupied");
    // Two tiles from the new city, on the owner's own land.
    Territory& near = tile(*world, 2, 4);
    EXPECT_FALSE(near.canAddCity(*owner));
    EXPECT_EQ(near.getCityObstacle(*owner), "Orders/BuildCityTooClose");
}

TEST_F(ActionsUnitBuildCity, AnAttributeOrderIsOfferedToItsHoldersOnly) {
    auto actions = list("<hasAttribute attribute=\"Orbital\"/>");
    EXPECT_FALSE(actions->isAvailable(*owner));
    owner->acquireAdvancements();
    ASSERT_TRUE(owner->hasAttribute("Orbital"));
    EXPECT_TRUE(actions->isAvailable(*owner));
    EXPECT_FALSE(actions->isAvailable(*ally));
    EXPECT_FALSE(list("<hasAttribute attribute=\"Nobody\"/>")->isAvailable(*owner));
}

} // namespace
