/*
 * Checks a reward table from XML text to picked reward to packet bytes. Each test loads its own
 * table through the shared fixture and, except for the test of row parsing, goes on to pick from
 * it. A pick depends on the table, the turn, the technologies the player owns and the global
 * random generator. The outcomes kept apart are a reward, an empty optional when no row is
 * eligible, and an exception for an empty table or an unknown technology name.
 */
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Reward.h"
#include "game/World/RewardType.h"
#include "game/World/Rewards.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using tarsune::world::Reward;
using tarsune::world::RewardType;
using tarsune::world::Rewards;
using ::testing::HasSubstr;

class RewardsTest : public tarsune::testing::WorldFolderTest {
protected:
    void SetUp() override {
        // The order matters: the technology files must exist before load() reads the game data,
        // and the manager can look up "Known" only after that. The player gets "Known" but not
        // "Unknown", so the tests have one owned and one unowned technology.
        WorldFolderTest::SetUp();
        writeGame("Technologies/Known.xml", "<technology category=\"Physics\" reward=\"Unit\"/>");
        writeGame("Technologies/Unknown.xml", "<technology category=\"Physics\" reward=\"Unit\"/>");
        load();
        player = new tarsune::world::Player(*world, "P", "");
        world->getPlayerManager().add(player);
        player->addTechnology(world->getTechnologyManager().get("Known"));
    }

    static void read(Rewards& rewards, const std::string& text) { rewards.load(tarsune::testing::parseElement(text)); }

    tarsune::world::Player* player = nullptr;
};

TEST_F(RewardsTest, AmountsGrowWithTheTurn) {
    Rewards rewards;
    read(rewards, "<rewards><credits base=\"100\"/></rewards>");
    struct Case {
        unsigned int turn;
        double value;
    };
    // The value is the base times 2^(turn/100), and growth has stopped by turn 200. Base 100 gives
    // 100 * 2^0.5 = 141.42 at turn 50 and 100 * 2^2 = 400 at turn 200, and still 400 at turn 300.
    for (const Case& c : {Case{0, 100.0}, Case{50, 141.4213562}, Case{100, 200.0}, Case{200, 400.0}, Case{300, 400.0}}) {
        const std::optional<Reward> reward = rewards.pick(*player, c.turn);
        ASSERT_TRUE(reward.has_value());
        EXPECT_EQ(reward->getType(), RewardType::CREDITS);
        EXPECT_NEAR(reward->getValue(), c.value, 1e-6) << "turn " << c.turn;
    }
}

TEST_F(RewardsTest, VariationDrawsAroundTheBase) {
    Rewards rewards;
    // A negative variation is a distance like a positive one.
    read(rewards, "<rewards><food base=\"10\" variation=\"2\"/><minerals base=\"10\" variation=\"-2\"/></rewards>");
    std::set<std::uint8_t> kinds;
    std::vector<double> first;
    // The world's own set-up draws from the generator too (the news
    // schedule): both runs start from the same seed.
    orvek::core::rng->seed(0);
    for (int i = 0; i < 200; ++i) {
        const std::optional<Reward> reward = rewards.pick(*player, 0);
        ASSERT_TRUE(reward.has_value());
        // Base 10 with variation 2 gives the half-open range from 8 up to but not including 12,
        // for both rows.
        EXPECT_GE(reward->getValue(), 8.0);
        EXPECT_LT(reward->getValue(), 12.0);
        kinds.insert(reward->getType());
        first.push_back(reward->getValue());
    }
    EXPECT_EQ(kinds, std::set<std::uint8_t>({RewardType::FOOD, RewardType::MINERALS}));
    // The same seed draws the same rewards again; the rows keep their order.
    orvek::core::rng->seed(0);
    for (std::size_t i = 0; i < first.size(); ++i) {
        const std::optional<Reward> reward = rewards.pick(*player, 0);
        ASSERT_TRUE(reward.has_value());
        // Exact equality is intended: a replay from the same seed repeats the same arithmetic, so
        // any extra or missing draw inside pick() shows up here.
        ASSERT_EQ(reward->getValue(), first[i]) << i;
    }
    EXPECT_EQ(rewards.getRewardTypes()[0]->getType(), RewardType::FOOD);
    EXPECT_EQ(rewards.getRewardTypes()[1]->getType(), RewardType::MINERALS);
}

TEST_F(RewardsTest, OwnedTechnologiesAreNeverGiven) {
    Rewards mixed;
    read(mixed, "<rewards><technology name=\"Known\"/><credits base=\"5\"/></rewards>");
    // The pick is random, so one credits reward would prove little; repeating it makes a wrongly
    // eligible "Known" row likely to appear.
    for (int i = 0; i < 20; ++i) {
        const std::optional<Reward> reward = mixed.pick(*player, 0);
        ASSERT_TRUE(reward.has_value());
        EXPECT_EQ(reward->getType(), RewardType::CREDITS);
    }

    Rewards unknown;
    read(unknown, "<rewards><technology name=\"Unknown\"/></rewards>");
    const std::optional<Reward> technology = unknown.pick(*player, 100);
    ASSERT_TRUE(technology.has_value());
    EXPECT_EQ(technology->getType(), RewardType::TECHNOLOGY);
    EXPECT_EQ(technology->getName(), "Unknown");
    // The row has no base, so the growth factor of 2 at turn 100 still leaves 0; the name carries
    // the reward.
    EXPECT_DOUBLE_EQ(technology->getValue(), 0.0);

    // Every row excluded: explicitly no reward.
    Rewards owned;
    read(owned, "<rewards><technology name=\"Known\"/><technology name=\"Known\"/></rewards>");
    EXPECT_FALSE(owned.pick(*player, 0).has_value());

    Rewards misspelt;
    // Loading accepts any technology name. It is looked up only in pick(), so a misspelt name
    // surfaces there and not in read().
    read(misspelt, "<rewards><technology name=\"Knwon\"/></rewards>");
    EXPECT_THROW(misspelt.pick(*player, 0), orvek::core::Exception);

    Rewards empty;
    try {
        empty.pick(*player, 0);
        ADD_FAILURE() << "an empty table gave a reward";
    } catch (const orvek::core::Exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("No rewards set."));
    }
}

TEST_F(RewardsTest, RowsAndTheirErrors) {
    Rewards rewards;
    read(rewards, "<rewards><credits/><food/><minerals/><pollute/><research/><technology name=\"Known\"/>"
                  "<unit base=\"2\" variation=\"x\"/><unitDamage base=\"bad\"/><unitRank/></rewards>");
    ASSERT_EQ(rewards.getRewardTypes().size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        // The rows are written in the numeric order of the reward types, 0 to 8, so a row's index
        // equals its type. Renumbering the types breaks this check.
        EXPECT_EQ(rewards.getRewardTypes()[i]->getType(), i);
    }
    // Text that is not a number reads as 0 without an error: "x" as the variation of row 6, "bad"
    // as the base of row 7.
    EXPECT_DOUBLE_EQ(rewards.getRewardTypes()[6]->getBase(), 2.0);
    EXPECT_DOUBLE_EQ(rewards.getRewardTypes()[6]->getVariation(), 0.0);
    EXPECT_DOUBLE_EQ(rewards.getRewardTypes()[7]->getBase(), 0.0);
    EXPECT_EQ(rewards.getRewardTypes()[5]->getName(), "Known");

    // An attribute on the root element is rejected with the same message as an unknown child
    // element.
    for (const char* text : {"<rewards><gold/></rewards>", "<rewards a=\"1\"/>"}) {
        Rewards bad;
        try {
            read(bad, text);
            ADD_FAILURE() << text;
        } catch (const orvek::core::Exception& error) {
            EXPECT_THAT(error.what(), HasSubstr("RewardType::RewardType")) << text;
            EXPECT_THAT(error.what(), HasSubstr("Invalid tag: \"")) << text;
        }
    }
}

TEST_F(RewardsTest, RecordBytes) {
    Rewards rewards;
    read(rewards, "<rewards><credits name=\"abc\" base=\"1\"/></rewards>");
    const std::optional<Reward> reward = rewards.pick(*player, 0);
    ASSERT_TRUE(reward.has_value());
    orvek::core::Packet packet;
    reward->serialize(packet);
    // The layout is the name with its terminating zero (4 bytes), the type (1 byte, 0 for credits)
    // and the value as a little-endian double (8 bytes, 1.0 ending in F0 3F). The length 13 must
    // be given, or the string would stop at the first zero byte.
    const std::string expected("abc\0\0\0\0\0\0\0\0\xF0\x3F", 13);
    EXPECT_EQ(packet.getData(), expected);

    Reward back;
    ASSERT_TRUE(back.deserialize(packet));
    EXPECT_EQ(back.getName(), "abc");
    EXPECT_EQ(back.getType(), RewardType::CREDITS);
    EXPECT_DOUBLE_EQ(back.getValue(), 1.0);

    // Short records and unknown kinds are refused and change nothing.
    const std::vector<std::string> bad = {
        std::string(), std::string("abc\0", 4), std::string("abc\0\0\0\0", 7),
        std::string("abc\0\x09\0\0\0\0\0\0\xF0\x3F", 13),
        std::string("x\0\x01\0\0\0\0\0\0\xF8\x7F", 11),
    };
    // In order: an empty record, a name without a type, a value cut to 2 of its 8 bytes, type 9
    // just past the last valid 8, and a complete record whose value is NaN.
    for (const std::string& bytes : bad) {
        orvek::core::Packet input(bytes);
        // A new copy for each record, so that a field overwritten before the refusal shows up; the
        // last record would leave the name "x".
        Reward kept = back;
        EXPECT_FALSE(kept.deserialize(input)) << bytes.size();
        EXPECT_EQ(kept.getName(), "abc");
        EXPECT_DOUBLE_EQ(kept.getValue(), 1.0);
    }
}

} // namespace
