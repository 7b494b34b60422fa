/*
 * Pins the tables that give each diplomacy action code its caption and hint, the codes that end a
 * dialogue, and the byte form in which one action travels. The table test needs no world. The
 * others build actions on the fixture's world, write them to a packet and read them back into an
 * action that starts with different contents, so that a field left unread shows up.
 */
#include "game/World/DiplomacyAction.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "tests/game/World/DiplomacyTesting.h"

namespace {

using tarsune::world::DiplomacyAction;

class DiplomacyActionTest : public tarsune::testing::DiplomacyFixture {};

TEST(DiplomacyActionTables, EveryCodeHasACaptionAndTheHintsAreTheDialoguesOwn) {
    // An assertion stops the test here, because the cases further down dereference the caption
    // pointer without checking it again.
    for (unsigned int code = 1; code <= DiplomacyAction::TYPE_MAX; ++code) {
        ASSERT_NE(DiplomacyAction::getCaptionName(code), nullptr) << code;
    }
    EXPECT_EQ(DiplomacyAction::CAPTION_MAP.size(), 67u);
    EXPECT_EQ(DiplomacyAction::getCaptionName(0), nullptr);
    EXPECT_EQ(DiplomacyAction::getCaptionName(68), nullptr);
    EXPECT_EQ(DiplomacyAction::HINT_MAP.size(), 43u);
    // A hint can be present and empty, which is not the same as having no entry: code 6 has an
    // empty hint, code 2 has none. Six of the 43 entries are of the empty sort.
    unsigned int empty = 0;
    for (const auto& [code, hint] : DiplomacyAction::HINT_MAP) {
        empty += hint.empty() ? 1 : 0;
    }
    EXPECT_EQ(empty, 6u);

    struct Case {
        unsigned int code;
        const char* caption;
        const char* hint; // null: no entry
        bool ends;
    };
    const std::vector<Case> cases = {
        {1, "DeclareWar", "WarHint", false},
        {2, "Eliminated", nullptr, false},
        {3, "Goodbye", nullptr, true},
        {6, "OfferPeace", "", false},
        {14, "DemandWithdrawal", "", false},
        {18, "DemandCredits", nullptr, false},
        {24, "AllianceAccepted", "AllianceHint", true},
        {41, "WithdrawalRejected", "", true},
        {42, "GiftAccepted0", "GiftHint", false},
        {43, "GiftAccepted1", nullptr, true},
        {46, "TributeAccepted0", "TributeHint", false},
        {47, "TributeAccepted1", nullptr, true},
        {50, "DemandCreditsForDeal", nullptr, false},
        {51, "DemandCredits", nullptr, false},
        {52, "CreditsForDealRejected", nullptr, false},
        {57, "Denounce", "DenounceHint", false},
        {62, "RejectPraise", "PraiseHint", true},
        {66, "TerminateOpenBorders", "OpenBordersHint", false},
        {67, "AcceptOpenBordersTerminated", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(*DiplomacyAction::getCaptionName(c.code), c.caption);
        const std::string* hint = DiplomacyAction::getHintName(c.code);
        if (c.hint == nullptr) {
            EXPECT_EQ(hint, nullptr);
        } else {
            // An empty expected hint still needs an entry, so the pointer is checked before the
            // text is compared.
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(*hint, c.hint);
        }
    }
}

TEST_F(DiplomacyActionTest, EndsDialogueForTheClosingCodesOnly) {
    std::vector<unsigned int> closing = {3, 43, 44, 45, 47, 48, 49, 55, 56, 58, 59, 61, 62, 64, 65, 67};
    // The codes 24 to 41 close the dialogue without a gap, so they are added as a run to the
    // scattered ones above.
    for (unsigned int code = 24; code <= 41; ++code) {
        closing.push_back(code);
    }
    // The range runs past one byte on purpose. Code 300 would be 44, a closing code, if it were
    // cut to eight bits, and the action must still answer false for it.
    for (unsigned int code = 0; code <= 300; ++code) {
        DiplomacyAction action(*world, code, a, b, "", "");
        const bool expected = std::find(closing.begin(), closing.end(), code) != closing.end();
        EXPECT_EQ(action.endsDialogue(), expected) << code;
    }
}

TEST_F(DiplomacyActionTest, RecordRoundTripsWithByteWideCodesAndPlayers) {
    DiplomacyAction written(*world, 300, b, c, "125", "27");
    written.setCaption("DemandCredits2");
    orvek::core::Packet packet;
    written.serialize(packet, 0);
    const std::string& bytes = packet.getData();
    ASSERT_GE(bytes.size(), 3u);
    // The code is written as one byte, so 300 arrives as 300 - 256 = 44. The two player IDs follow
    // in one byte each, the actor before the receiver.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 44u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), b->getID());
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), c->getID());

    DiplomacyAction read(*world, 0, nullptr, nullptr, "", "");
    // The second argument differs from the 0 used for writing, and the record still reads back the
    // same.
    read.deserialize(packet, 7);
    EXPECT_TRUE(packet.isGood());
    EXPECT_TRUE(read == 44u);
    EXPECT_EQ(read.getActor(), b);
    EXPECT_EQ(read.getReceiver(), c);
    EXPECT_EQ(read.getAmount(), "125");
    EXPECT_EQ(read.getDealType(), "27");
    EXPECT_EQ(read.getCaption(), "DemandCredits2");
}

TEST_F(DiplomacyActionTest, UnknownPlayerIDsReadAsNoPlayer) {
    for (const unsigned char id : {static_cast<unsigned char>(200), static_cast<unsigned char>(16),
                                   static_cast<unsigned char>(9)}) {
        orvek::core::Packet packet;
        packet << static_cast<unsigned char>(4) << id << static_cast<unsigned char>(a->getID()) << std::string()
               << std::string() << std::string();
        // The action starts with a real actor, so a null actor afterwards shows that reading an
        // unknown ID clears the field and does not just leave it alone. The receiver that follows
        // is still read.
        DiplomacyAction read(*world, 0, a, a, "", "");
        read.deserialize(packet, 0);
        EXPECT_EQ(read.getActor(), nullptr) << static_cast<unsigned int>(id);
        EXPECT_EQ(read.getReceiver(), a);
    }
}

} // namespace
