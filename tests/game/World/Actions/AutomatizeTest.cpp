/*
 * Runs the automatize action both as a unit's own order and as a list called directly on the unit,
 * and checks the unit's flag, home, order and target afterwards. The fixture strips a block of
 * tiles and leaves one fungus tile, so a former has a clearing job to find. Where announcements
 * are counted, the recorder is cleared just before the call under test. An empty priority list on
 * the landscape agent is taken as the sign that it did not plan.
 */
#include "game/World/Actions/Automatize.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/World/AI/LandscapeAgent.h"
#include "game/World/Actions.h"
#include "tests/game/World/AI/FieldAgentTesting.h"

namespace {

using tarsune::world::Unit;
using tarsune::world::WorldMessage;

// The human's city on (6, 6) controls (7, 6), overgrown with fungus.
class Automatize : public tarsune::testing::FieldAgentTest {
protected:
    void SetUp() override {
        FieldAgentTest::SetUp();
        // The stripping has to come before setFeature; the other way round it would wipe the
        // fungus again.
        for (int x = 0; x < 24; ++x) {
            for (int y = 0; y < 16; ++y) {
                at(x, y).setFeatures({});
            }
        }
        setFeature(7, 6, "Fungus");
    }

    static std::unique_ptr<tarsune::world::Actions> list(const std::string& inner) {
        auto actions = std::make_unique<tarsune::world::Actions>();
        actions->load(tarsune::testing::parseElement("<actions>" + inner + "</actions>"));
        return actions;
    }

    // Pairs types[i] with data[i], so the two lists must grow in step. The data is compared by
    // address, which leaves out changes to other units.
    std::size_t changesOf(const Unit& unit) const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < messages.types.size(); ++i) {
            count += messages.types[i] == WorldMessage::UNIT_CHANGED && messages.data[i] == &unit ? 1 : 0;
        }
        return count;
    }
};

TEST_F(Automatize, AnAutomatedHumanFormerIsPlannedAtOnceAndAnnounced) {
    cityWith(6, 6, *human, {{7, 6}});
    Unit& former = idleUnit("Former", 6, 6, *human);
    former.setOrderByName("Automatize", true);
    former.setTarget(&at(6, 6), true);
    messages.clear();
    former.executeOrder();
    EXPECT_TRUE(former.isAutomatized());
    // Planning has replaced both parts of the order: Automatize at (6, 6) has become ClearFungus
    // at (7, 6).
    EXPECT_EQ(orderOf(former), "ClearFungus");
    EXPECT_EQ(former.getTarget(), &at(7, 6));
    EXPECT_GE(changesOf(former), 1u);
    // The switch is off again for the passes that follow.
    EXPECT_FALSE(human->getAI().getLandscapeAgent().isSendingUpdatesOnReorder());
}

TEST_F(Automatize, HomeIsTheNearestCityOrNone) {
    const auto nearCity = list("<automatize restrictToClosestCity=\"true\"/>");
    const auto anywhere = list("<automatize/>");
    Unit& marine = idleUnit("Marine", 10, 6, *human);
    marine.setHome(&at(2, 2));
    // No city: the home stays; a plain automation clears it.
    EXPECT_FALSE(nearCity->execute(marine));
    // The false answer above does not mean that nothing happened: the flag is set all the same.
    EXPECT_TRUE(marine.isAutomatized());
    EXPECT_EQ(marine.getHome(), &at(2, 2));
    EXPECT_FALSE(anywhere->execute(marine));
    EXPECT_EQ(marine.getHome(), nullptr);
    // The farther city is added first, ten columns from the marine against two for the other, so
    // taking the first city found would fail here.
    tarsune::world::City& far = addCity(20, 6, *human);
    tarsune::world::City& near = addCity(12, 6, *human);
    EXPECT_FALSE(nearCity->execute(marine));
    EXPECT_EQ(marine.getHome(), near.getTerritory());
    EXPECT_NE(marine.getHome(), far.getTerritory());
    // Not a former: no agent ran, so the marine's order is untouched and
    // the landscape agent has planned nothing.
    EXPECT_EQ(marine.getOrder(), nullptr);
    EXPECT_TRUE(human->getAI().getLandscapeAgent().getPriorities().empty());
}

TEST_F(Automatize, AFormerTheRetreatSendsAwayKeepsThatOrder) {
    tarsune::world::City& city = cityWith(6, 6, *human, {{7, 6}});
    Unit& former = idleUnit("Former", 9, 6, *human);
    // At 0.2 health the former is sent to the city on (6, 6) instead of to the fungus on (7, 6).
    former.setHealth(0.2);
    messages.clear();
    EXPECT_FALSE(list("<automatize/>")->execute(former));
    EXPECT_EQ(orderOf(former), "Move");
    EXPECT_EQ(former.getTarget(), city.getTerritory());
    EXPECT_EQ(changesOf(former), 1u);
    // The landscape agent did not run.
    EXPECT_TRUE(human->getAI().getLandscapeAgent().getPriorities().empty());
}

} // namespace
