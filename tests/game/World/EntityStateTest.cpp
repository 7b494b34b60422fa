/*
 * Checks how a table of entity states is read from XML, looked up by name and asked for a random
 * animation variant. Each load replaces the previous table, even when it fails halfway. A lookup
 * of a missing name throws through get() but gives null through contains(). The fixture swaps the
 * global random generator for a seeded one, so the draws repeat from run to run.
 */
#include "game/World/EntityState.h"

#include <memory>
#include <set>
#include <string>

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include "engine/Core/Rand.h"
#include "game/World/EntityStates.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using tarsune::world::EntityState;
using tarsune::world::EntityStates;

class EntityStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The global generator is moved out rather than overwritten, so TearDown can hand the same
        // object back to whatever runs next in the process.
        saved = std::move(orvek::core::rng);
        orvek::core::rng = std::make_unique<orvek::core::Rand>(7);
    }
    void TearDown() override { orvek::core::rng = std::move(saved); }

    std::unique_ptr<orvek::core::Rand> saved;
};

TEST_F(EntityStateTest, AttributesDefaultsAndTable) {
    EntityStates states;
    // The input mixes edge cases: Idle has just a name and shows the defaults, the "x" of Fire is
    // no number and reads as 0, and Deploy appears twice, where the later duration of 2 wins.
    // Element names such as a and b play no part.
    states.load(tarsune::testing::parseElement(
        "<states><a name=\"Idle\"/><b name=\"Fire\" animation=\"Shoot\" animationSpeed=\"2.5\" "
        "animationVariations=\"3\" duration=\"500\" fadeInTime=\"10\" fadeOutTime=\"x\" sound=\"Bang\"/>"
        "<c name=\"Deploy\" duration=\"1\"/><d name=\"Deploy\" duration=\"2\"/></states>"));
    const EntityState& idle = states.get("Idle");
    EXPECT_EQ(idle.getDuration(), 0.0);
    EXPECT_EQ(idle.getAnimationSpeed(), 1.0);
    EXPECT_EQ(idle.getAnimationVariations(), 0u);
    EXPECT_EQ(idle.getAnimation(), "");
    EXPECT_EQ(idle.getSound(), "");
    const EntityState& fire = states.get("Fire");
    EXPECT_EQ(fire.getAnimationSpeed(), 2.5);
    EXPECT_EQ(fire.getDuration(), 500.0);
    EXPECT_EQ(fire.getFadeInTime(), 10.0);
    EXPECT_EQ(fire.getFadeOutTime(), 0.0);
    EXPECT_EQ(fire.getSound(), "Bang");
    EXPECT_EQ(states.get("Deploy").getDuration(), 2.0);
    EXPECT_EQ(states.contains("Move"), nullptr);
    EXPECT_THROW(states.get("Move"), orvek::core::Exception);

    // Every variant is drawn, and nothing else.
    std::set<std::string> drawn;
    // With three variants, 200 draws make a miss practically impossible, and the fixed seed keeps
    // the outcome the same on each run.
    for (int draw = 0; draw < 200; ++draw) {
        drawn.insert(fire.getRandomAnimation());
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"Shoot0", "Shoot1", "Shoot2"}));

    // A state without a name fails; the states read before it stay.
    EXPECT_THROW(states.load(tarsune::testing::parseElement("<states><a name=\"A\"/><b/></states>")),
                 boost::property_tree::ptree_error);
    // The failed load had already dropped the old table: A from the new text is there, Fire from
    // the earlier one is gone. References taken from the earlier table must not be used from here
    // on.
    EXPECT_NE(states.contains("A"), nullptr);
    EXPECT_EQ(states.contains("Fire"), nullptr);
}

TEST_F(EntityStateTest, EmptyTablesAndAttributesOfTheList) {
    EntityStates states;
    states.load(tarsune::testing::parseElement("<states><a name=\"Deploy\"/></states>"));
    // An element without children is valid and leaves an empty table instead of keeping the old
    // states.
    states.load(tarsune::testing::parseElement("<states/>"));
    EXPECT_EQ(states.contains("Deploy"), nullptr);
    EXPECT_THROW(states.get("Deploy"), orvek::core::Exception);

    // One variation always gives the first variant.
    states.load(tarsune::testing::parseElement("<states><s name=\"Fire\" animation=\"Shot\" "
                                               "animationVariations=\"1\"/></states>"));
    for (int draw = 0; draw < 5; ++draw) {
        EXPECT_EQ(states.get("Fire").getRandomAnimation(), "Shot0");
    }

    // Attributes of the "states" element are one more state without a name.
    EXPECT_THROW(states.load(tarsune::testing::parseElement(
                     "<states speed=\"2\"><s name=\"Idle\"/></states>")),
                 boost::property_tree::ptree_error);
}

} // namespace
