/*
 * Writes small advancement files into the test's data folder, constructs advancements from them
 * and checks what they read, what acquiring them does to a player's food and minerals, and how
 * they are ordered. Loading happens during construction, so malformed content already throws
 * there.
 */
#include "game/World/Advancement.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/Player.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::HasSubstr;
using tarsune::world::Advancement;

class AdvancementTest : public tarsune::testing::WorldFolderTest {
protected:
    // The file is named after the advancement, so a second call with the same name overwrites the
    // first file; advancements built earlier keep what they read.
    std::unique_ptr<Advancement> advancement(const std::string& text, const std::string& name = "A") {
        const std::string path = (gameData() / "World" / "Advancements" / (name + ".xml")).string();
        write(path, text);
        return std::make_unique<Advancement>(*language, name, path);
    }
};

TEST_F(AdvancementTest, Reading) {
    const auto plain = advancement("<advancement/>");
    EXPECT_EQ(plain->getDuration(), 0u);
    EXPECT_EQ(plain->getImage(), "Reports/ResearchComplete/Advancement");
    EXPECT_TRUE(plain->getAcquisitionModifiers().isEmpty());
    EXPECT_TRUE(plain->getAcquisitionActions().isEmpty());
    EXPECT_EQ(plain->getStats(nullptr), "");
    // A duration that is no number counts as absent and gives 0.
    EXPECT_EQ(advancement("<advancement duration=\"ten\"/>")->getDuration(), 0u);
    EXPECT_EQ(advancement("<advancement duration=\"4\" image=\"Pic\"/>")->getDuration(), 4u);
    try {
        advancement("<advancement><acquisitionActions><dance/></acquisitionActions></advancement>");
        ADD_FAILURE() << "no exception";
    } catch (const orvek::core::Exception& error) {
        // The text includes the full signature of the throwing function, so renaming the method or
        // changing its signature breaks this check.
        EXPECT_THAT(error.what(), HasSubstr("virtual void tarsune::world::Advancement::load()"));
        EXPECT_THAT(error.what(), HasSubstr("Unknown action \"dance\""));
    }
}

// A player starts with 10 of each. Fractions are cut towards zero: 10 - 12.5 = -2.5 ends as -2.
// Doubling applies to the stock and not to the addition: 10 * 2 + 3.9 ends as 23. Minerals stop at
// 0, while food may go negative.
TEST_F(AdvancementTest, AcquisitionChangesFoodAndMinerals) {
    const struct {
        const char* effects;
        double food;
        double minerals;
    } cases[] = {
        {"<food add=\"2.7\"/>", 12.0, 10.0},
        {"<food add=\"-12.5\"/>", -2.0, 10.0},
        {"<minerals add=\"3.9\"/><mineralsMultiplier mul=\"2\"/>", 10.0, 23.0},
        {"<minerals add=\"-40\"/>", 10.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effects);
        const auto bonus = advancement(std::string("<advancement><acquisitionModifiers><modifier><effects>") +
                                       c.effects + "</effects></modifier></acquisitionModifiers></advancement>");
        // A new player for each case, so that every row starts from 10 again.
        tarsune::world::Player player(*world, "P", "");
        bonus->acquire(player);
        EXPECT_DOUBLE_EQ(player.getFood(), c.food);
        EXPECT_DOUBLE_EQ(player.getMinerals(), c.minerals);
    }
    // Conditional acquisition modifiers change nothing.
    const auto conditional = advancement(
        "<advancement><acquisitionModifiers><modifier><conditions><operation/></conditions>"
        "<effects><food add=\"5\"/></effects></modifier></acquisitionModifiers></advancement>");
    tarsune::world::Player player(*world, "P", "");
    conditional->acquire(player);
    EXPECT_DOUBLE_EQ(player.getFood(), 10.0);
}

TEST_F(AdvancementTest, OrderByDisplayName) {
    language->set("Advancements/A", "apple");
    language->set("Advancements/B", "Apple");
    const auto a = advancement("<advancement/>", "A");
    const auto b = advancement("<advancement/>", "B");
    // Upper case sorts before lower case, so "Apple" precedes "apple". Ordering by the names "A"
    // and "B" would give the opposite result.
    EXPECT_TRUE(*b < *a);
    EXPECT_FALSE(*a < *b);
}

} // namespace
