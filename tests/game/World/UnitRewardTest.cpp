/*
 * Checks what research and technology rewards do to the player who owns the unit consuming them.
 * Each reward goes through Unit::consumeReward, and the test then reads the owner's technologies,
 * progress and left-over points, along with the messages and events raised on the way. The fixture
 * empties both records after its own setup, so that they hold just what the rewards cause.
 */
#include "game/World/Unit.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "game/World/AdvancementManager.h"
#include "game/World/Reward.h"
#include "game/World/RewardType.h"
#include "game/World/UnitManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/ResearchTesting.h"

namespace {

using tarsune::world::Reward;
using tarsune::world::RewardType;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;

// The research and technology rewards of a unit of Ada's, who knows Basics.
class UnitResearchReward : public tarsune::testing::ResearchTest {
protected:
    void SetUp() override {
        ResearchTest::SetUp();
        loadResearchWorld();
        player->addTechnology(technology("Basics"));
        unit = new Unit(*world);
        unit->setPlayer(player);
        unit->setTerritory(&tile(*world, 2, 2));
        world->getUnitManager().add(unit);
        takeEvents();
        log.clear();
    }

    // Fills a Reward by way of its packet form, so name, type byte and value must be written in
    // the order deserialize reads them. The type is cut to one byte. The check inside is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    static Reward reward(unsigned int type, double value, const std::string& name = "") {
        orvek::core::Packet packet;
        packet << name << static_cast<unsigned char>(type) << value;
        Reward made;
        EXPECT_TRUE(made.deserialize(packet));
        return made;
    }

    Unit* unit = nullptr;
};

TEST_F(UnitResearchReward, ResearchGoesToTheTargetAndCompletesIt) {
    const struct {
        double value;
        unsigned int leftOver;
        bool completes;
        double leftAfter;
        double progress;  // on Lenses afterwards, -1 for none
    } cases[] = {
        // Whole numbers: 49.6 is 50, the cost of Lenses.
        {49.6, 0, true, 0.0, -1.0},
        {30.0, 30, true, 10.0, -1.0},
        {12.4, 0, false, 0.0, 12.0},
        // A loss takes no more than there is.
        {-20.0, 5, false, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        // A new owner for each case, since a completed Lenses or stored progress would spoil the
        // next one.
        Player& owner = *addPlayer("R");
        owner.addTechnology(technology("Basics"));
        unit->setPlayer(&owner);
        owner.setResearchingTechnology(&technology("Lenses"));
        owner.setResearchLeftOver(c.leftOver);
        log.clear();
        unit->consumeReward(reward(RewardType::RESEARCH, c.value));
        EXPECT_EQ(owner.getTechnologies().count(&technology("Lenses")) != 0, c.completes) << c.value;
        EXPECT_DOUBLE_EQ(owner.getResearchLeftOver(), c.leftAfter) << c.value;
        const auto found = owner.getResearchProgress().find(&technology("Lenses"));
        // A negative figure in the table means that no progress entry may remain, which is how a
        // completed technology ends up. A loss still leaves an entry, at 0.
        if (c.progress < 0.0) {
            EXPECT_EQ(found, owner.getResearchProgress().end()) << c.value;
        } else {
            // Must stop the test on failure, as the next line dereferences the iterator.
            ASSERT_NE(found, owner.getResearchProgress().end()) << c.value;
            EXPECT_DOUBLE_EQ(found->second, c.progress) << c.value;
        }
        ASSERT_FALSE(log.types.empty());
        EXPECT_EQ(log.types.back(), WorldMessage::PLAYER_CHANGED) << c.value;
        EXPECT_EQ(log.data.back(), &owner) << c.value;
        // Acquired at once: Lenses makes Sails available.
        EXPECT_EQ(owner.getAdvancements().count(&world->getAdvancementManager().get("Sails")), c.completes ? 1u : 0u)
            << c.value;
    }
}

TEST_F(UnitResearchReward, TechnologyRewardsCompleteTheNamedTechnology) {
    // The value is 0 and Fusion was never set as the research target: the name alone decides.
    unit->consumeReward(reward(RewardType::TECHNOLOGY, 0.0, "Fusion"));
    EXPECT_EQ(player->getTechnologies().count(&technology("Fusion")), 1u);
    EXPECT_EQ(player->getEra(), 2u);
    bool announced = false;
    // Taking the events also empties the record, which the check for no events further down relies
    // on.
    for (const Raised& raised : takeEvents()) {
        announced = announced || (raised.type == Event::ResearchComplete && raised.text == "Fusion");
    }
    EXPECT_TRUE(announced);

    // An owned or unknown technology changes nothing.
    unit->consumeReward(reward(RewardType::TECHNOLOGY, 0.0, "Fusion"));
    unit->consumeReward(reward(RewardType::TECHNOLOGY, 0.0, "Nowhere"));
    EXPECT_TRUE(takeEvents().empty());
    // Still Basics and Fusion.
    EXPECT_EQ(player->getTechnologies().size(), 2u);
}

} // namespace
