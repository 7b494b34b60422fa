// The dialogue's answers: which rows every shown action gives, the credit
// amounts and the credits-for-deal answer, and what choosing a row sends,
// read back byte by byte from a loopback server.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "game/Core/Command.h"
#include "game/World/DiplomacyAnswers.h"
#include "game/World/DiplomacyCommandValidator.h"
#include "game/World/Faction.h"
#include "tests/game/Client/GUI/World/DiplomacyTesting.h"

namespace {

using tarsune::core::Command;
using tarsune::world::DiplomacyAction;
using tarsune::world::DiplomacyAnswers;
using tarsune::world::Player;
using worldmodestesting::Sent;
using worldmodestesting::str;
using A = DiplomacyAction;

std::string u8(unsigned int value) {
    return std::string(1, static_cast<char>(value));
}

class DialogueOptionsTest : public diplomacytesting::DiplomacyTest {
protected:
    // Chooses the row with the code, the first one when several have it.
    void choose(unsigned int code) {
        const auto& options = dialogue().getOptions();
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i].code == code) {
                dialogue().getOptionsList()->setSelectedItemID(static_cast<int>(i), true);
                return;
            }
        }
        ADD_FAILURE() << "no answer " << code;
    }
    std::vector<std::string> amounts() const {
        std::vector<std::string> values;
        for (const auto& option : dialogue().getOptions()) {
            values.push_back(option.amount);
        }
        return values;
    }
    // The generic answers toward the partner: the offers the rules allow, in
    // the listed order, then Goodbye.
    std::vector<unsigned int> generic(const Player& partner) const {
        std::vector<unsigned int> codes;
        for (unsigned int code : {A::OfferPeace, A::OfferNonAggressionPact, A::OfferOpenBorders, A::OfferTradingPact,
                                  A::OfferResearchPact, A::OfferShareMap, A::OfferAlliance, A::OfferGift0,
                                  A::DemandTribute0, A::Praise, A::Denounce, A::DemandWithdrawal,
                                  A::TerminateAlliance, A::TerminateResearchPact, A::TerminateTradingPact,
                                  A::TerminateOpenBorders, A::TerminateNonAggressionPact, A::DeclareWar}) {
            if (human->getDiplomacy().canPerformAction(code, partner)) {
                codes.push_back(code);
            }
        }
        codes.push_back(A::Goodbye);
        return codes;
    }
    static std::string payload(unsigned int code, const Player& actor, const Player& receiver,
                               const std::string& amount, const std::string& deal, const std::string& caption) {
        return u8(code) + u8(actor.getID()) + u8(receiver.getID()) + str(amount) + str(deal) + str(caption);
    }
};

TEST_F(DialogueOptionsTest, EveryShownActionGivesItsRowOfAnswers) {
    computer->setCredits(100.0);
    human->setCredits(40.0);
    const std::vector<unsigned int> GENERIC = {0};
    const std::vector<unsigned int> NONE = {};
    const std::vector<unsigned int> dealDemand = {A::DemandCreditsInDeal, A::DemandCreditsInDeal,
                                                  A::DemandCreditsInDeal, A::DemandCreditsInDeal};
    const std::map<unsigned int, std::vector<unsigned int>> rows = {
        {A::DeclareWar, {A::WarAccepted}},
        {A::Eliminated, {A::Goodbye}},
        {A::Goodbye, NONE},
        {A::OfferAlliance, {A::AllianceAccepted, A::AllianceRejected}},
        {A::OfferNonAggressionPact,
         {A::NonAggressionPactAccepted, A::DemandCreditsForDeal, A::NonAggressionPactRejected}},
        {A::OfferPeace, {A::PeaceAccepted, A::DemandCreditsForDeal, A::PeaceRejected}},
        {A::OfferResearchPact, {A::ResearchPactAccepted, A::DemandCreditsForDeal, A::ResearchPactRejected}},
        {A::OfferTradingPact, {A::TradingPactAccepted, A::DemandCreditsForDeal, A::TradingPactRejected}},
        {A::TerminateAlliance, {A::AllianceTerminated}},
        {A::TerminateNonAggressionPact, {A::NonAggressionPactTerminated}},
        {A::TerminateResearchPact, {A::ResearchPactTerminated}},
        {A::TerminateTradingPact, {A::TradingPactTerminated}},
        {A::Condemn, {A::CondemnAccepted}},
        {A::DemandWithdrawal, {A::WithdrawalAccepted, A::WithdrawalRejected}},
        {A::OfferGift0, {A::GiftAccepted0, A::GiftRejected0}},
        {A::OfferCredits, {A::GiftAccepted1, A::GiftRejected1}},
        {A::DemandTribute0, {A::TributeAccepted0, A::TributeRejected0}},
        {A::DemandCredits, {A::TributeAccepted1, A::TributeRejected1}},
        {A::AcceptCreditsForDeal0, dealDemand},
        // The payer's acceptance made the deal: nothing is left to accept.
        {A::AcceptCreditsForDeal1, GENERIC},
        {A::RejectCreditsForDeal0, {A::CreditsForDealRejected}},
        {A::RejectCreditsForDeal1, {A::CreditsForDealRejected}},
        {A::Greet, GENERIC},
        {A::AllianceAccepted, GENERIC},
        {A::AllianceRejected, GENERIC},
        {A::AllianceTerminated, GENERIC},
        {A::NonAggressionPactAccepted, GENERIC},
        {A::NonAggressionPactRejected, GENERIC},
        {A::NonAggressionPactTerminated, GENERIC},
        {A::PeaceAccepted, GENERIC},
        {A::PeaceRejected, GENERIC},
        {A::ResearchPactAccepted, GENERIC},
        {A::ResearchPactRejected, GENERIC},
        {A::ResearchPactTerminated, GENERIC},
        {A::TradingPactAccepted, GENERIC},
        {A::TradingPactRejected, GENERIC},
        {A::TradingPactTerminated, GENERIC},
        {A::WarAccepted, GENERIC},
        {A::CondemnAccepted, NONE},
        {A::WithdrawalAccepted, GENERIC},
        {A::WithdrawalRejected, GENERIC},
        {A::GiftAccepted0, {A::OfferCredits, A::OfferCredits, A::OfferCredits, A::OfferCredits}},
        {A::GiftAccepted1, GENERIC},
        {A::GiftRejected0, GENERIC},
        {A::GiftRejected1, GENERIC},
        {A::TributeAccepted0, {A::DemandCredits, A::DemandCredits, A::DemandCredits, A::DemandCredits}},
        {A::TributeAccepted1, GENERIC},
        {A::TributeRejected0, GENERIC},
        {A::TributeRejected1, GENERIC},
        {A::DemandCreditsForDeal, {A::AcceptCreditsForDeal0, A::RejectCreditsForDeal0}},
        {A::DemandCreditsInDeal, {A::AcceptCreditsForDeal1, A::RejectCreditsForDeal1}},
        {A::CreditsForDealRejected, GENERIC},
        {A::FirstMeeting, GENERIC},
        {A::OfferShareMap, {A::AcceptShareMap, A::DemandCreditsForDeal, A::RejectShareMap}},
        {A::AcceptShareMap, GENERIC},
        {A::RejectShareMap, GENERIC},
        {A::Denounce, {A::AcceptDenounce, A::RejectDenounce}},
        {A::AcceptDenounce, GENERIC},
        {A::RejectDenounce, GENERIC},
        {A::Praise, {A::AcceptPraise, A::RejectPraise}},
        {A::AcceptPraise, GENERIC},
        {A::RejectPraise, GENERIC},
        {A::OfferOpenBorders, {A::AcceptOpenBorders, A::DemandCreditsForDeal, A::RejectOpenBorders}},
        {A::AcceptOpenBorders, GENERIC},
        {A::RejectOpenBorders, GENERIC},
        {A::TerminateOpenBorders, {A::AcceptOpenBordersTerminated}},
        {A::AcceptOpenBordersTerminated, GENERIC},
    };
    ASSERT_EQ(rows.size(), 67u);
    EXPECT_EQ(rows.begin()->first, 1u);
    EXPECT_EQ(rows.rbegin()->first, 67u);
    for (const auto& [code, expected] : rows) {
        dialogue().reset();
        receive(code, *computer, "7", "30");
        ASSERT_TRUE(dialogue().isVisible()) << code;
        EXPECT_EQ(optionCodes(), expected == GENERIC ? generic(*computer) : expected) << code;
        EXPECT_EQ(dialogue().getOptionsList()->getItemCount(), dialogue().getOptions().size()) << code;
    }
    // The generic answers follow the treaties: at war, peace leads.
    enterWar(*human, *computer);
    dialogue().reset();
    receive(A::Greet, *computer);
    ASSERT_FALSE(optionCodes().empty());
    EXPECT_EQ(optionCodes().front(), A::OfferPeace);
    EXPECT_EQ(optionCodes(), generic(*computer));
}

TEST_F(DialogueOptionsTest, ATreatyOfferGivesTheDealAnswerOnlyToAPartnerWithMoreThanTenCredits) {
    for (const double credits : {10.0, 11.0}) {
        computer->setCredits(credits);
        dialogue().reset();
        receive(A::OfferTradingPact, *computer);
        const bool deal = credits > 10.0;
        const std::vector<unsigned int> expected =
            deal ? std::vector<unsigned int>{A::TradingPactAccepted, A::DemandCreditsForDeal, A::TradingPactRejected}
                 : std::vector<unsigned int>{A::TradingPactAccepted, A::TradingPactRejected};
        EXPECT_EQ(optionCodes(), expected)
            << credits;
        if (deal) {
            EXPECT_EQ(dialogue().getOptions()[1].dealType, "35");
            EXPECT_EQ(dialogue().getOptions()[1].amount, "");
        }
    }
}

TEST_F(DialogueOptionsTest, CreditAmountsAreQuartersRoundedDownOfTheRightPlayersCredits) {
    struct Case {
        unsigned int shown;
        double partnerCredits;
        double ownCredits;
        std::vector<std::string> amounts;
        std::string caption;
        std::string deal;
    };
    const Case cases[] = {
        {A::AcceptCreditsForDeal0, 3.0, 500.0, {"0", "1", "2", "3"}, "DemandCredits", "32"},
        {A::AcceptCreditsForDeal0, 101.0, 0.0, {"25", "50", "75", "101"}, "DemandCredits", "32"},
        {A::TributeAccepted0, 7.0, 500.0, {"1", "3", "5", "7"}, "DemandCredits", ""},
        {A::GiftAccepted0, 500.0, 40.5, {"10", "20", "30", "40"}, "OfferCredits", ""},
    };
    for (const Case& test : cases) {
        computer->setCredits(test.partnerCredits);
        human->setCredits(test.ownCredits);
        dialogue().reset();
        receive(test.shown, *computer, "", "32");
        EXPECT_EQ(amounts(), test.amounts) << test.shown;
        for (std::size_t n = 0; n < dialogue().getOptions().size(); ++n) {
            EXPECT_EQ(dialogue().getOptions()[n].caption, test.caption + std::to_string(n));
            EXPECT_EQ(dialogue().getOptions()[n].dealType, test.deal);
        }
    }
}

// The player's own demand for tribute is worded as the game server words it:
// it calls the partner's treasury full only when it is.
TEST_F(DialogueOptionsTest, TheDemandForTributeCallsThePartnersTreasuryFullOnlyWhenItIs) {
    const struct {
        double partnerCredits;
        std::string caption;
    } cases[] = {{20.0, ""}, {99.0, ""}, {500.0, A::FULL_TREASURY_CAPTION}};
    for (const auto& test : cases) {
        computer->setCredits(test.partnerCredits);
        dialogue().reset();
        receive(A::Greet, *computer, "", "");
        const auto& options = dialogue().getOptions();
        const auto tribute = std::find_if(options.begin(), options.end(),
                                          [](const auto& option) { return option.code == A::DemandTribute0; });
        ASSERT_NE(tribute, options.end()) << test.partnerCredits;
        EXPECT_EQ(tribute->caption, test.caption) << test.partnerCredits;
    }
}

TEST_F(DialogueOptionsTest, EveryRowOfferedIsAnAnswerTheServerTakes) {
    // The partner is another human: nothing answers by itself, so every
    // message stays the one the controlled player owes an answer to.
    Player& partner = *third;
    partner.setCredits(100.0);
    human->setCredits(100.0);
    // Every row the dialogue offers for the message, checked as the game
    // server checks the command it becomes.
    const auto checkRows = [&](unsigned int shown, const std::string& amount, const std::string& deal) {
        SCOPED_TRACE(shown);
        dialogue().reset();
        receive(shown, partner, amount, deal);
        for (const auto& option : dialogue().getOptions()) {
            if (option.code == A::Goodbye) {
                continue; // the dialogue closes, nothing is sent
            }
            DiplomacyAction answer(*world, option.code, human, &partner, option.amount, option.dealType);
            answer.setCaption(option.caption);
            const std::optional<std::string> refusal = tarsune::world::DiplomacyCommandValidator::check(answer);
            EXPECT_FALSE(refusal) << option.code << " \"" << option.amount << "\" \"" << option.dealType
                                  << "\": " << refusal.value_or("");
        }
    };
    const auto perform = [](Player& actor, unsigned int code, Player& receiver, const std::string& amount,
                            const std::string& deal) {
        return actor.getDiplomacy().performAction(code, receiver, amount, deal, std::string());
    };

    // A deal paid for: the partner offers a treaty, the player asks credits
    // for it, the partner agrees, the player names the sum and the partner
    // pays it, which makes the player's acceptance at once.
    const DiplomacyAnswers::CounterOffer* treaty = nullptr;
    for (const DiplomacyAnswers::CounterOffer& row : DiplomacyAnswers::getCounterOffers()) {
        if (treaty == nullptr && row.offer != A::OfferAlliance &&
            partner.getDiplomacy().canPerformAction(row.offer, *human)) {
            treaty = &row;
        }
    }
    ASSERT_NE(treaty, nullptr);
    const std::string deal = std::to_string(treaty->acceptance);
    ASSERT_TRUE(perform(partner, treaty->offer, *human, "", ""));
    checkRows(treaty->offer, "", "");
    ASSERT_TRUE(perform(*human, A::DemandCreditsForDeal, partner, "", deal));
    ASSERT_TRUE(perform(partner, A::AcceptCreditsForDeal0, *human, "", deal));
    checkRows(A::AcceptCreditsForDeal0, "", deal);
    ASSERT_TRUE(perform(*human, A::DemandCreditsInDeal, partner, "25", deal));
    ASSERT_TRUE(perform(partner, A::AcceptCreditsForDeal1, *human, "25", deal));
    checkRows(A::AcceptCreditsForDeal1, "25", deal);
    for (const auto& option : dialogue().getOptions()) {
        EXPECT_NE(option.code, treaty->acceptance) << "the treaty is made already";
    }

    // A player in debt names no sum of its credits.
    ASSERT_TRUE(perform(*human, A::OfferGift0, partner, "", ""));
    ASSERT_TRUE(perform(partner, A::GiftAccepted0, *human, "", ""));
    human->setCredits(-20.0);
    checkRows(A::GiftAccepted0, "", "");
    for (const auto& option : dialogue().getOptions()) {
        EXPECT_NE(option.amount.substr(0, 1), "-");
    }

    // Every message the partner may send of its own accord.
    unsigned int sent = 0;
    for (unsigned int code : {A::OfferTradingPact, A::OfferResearchPact, A::OfferShareMap, A::OfferOpenBorders,
                              A::OfferNonAggressionPact, A::OfferAlliance, A::OfferGift0, A::DemandTribute0,
                              A::Praise, A::Denounce, A::DemandWithdrawal, A::Condemn, A::DeclareWar,
                              A::OfferPeace}) {
        if (partner.getDiplomacy().canPerformAction(code, *human) && perform(partner, code, *human, "", "")) {
            checkRows(code, "", "");
            ++sent;
        }
    }
    EXPECT_GE(sent, 5u);
}

TEST_F(DialogueOptionsTest, ChoosingSendsTheRowsFieldsAndClosesUnlessAComputerAnswers) {
    // At war with both, so that peace can be offered to either.
    enterWar(*human, *computer);
    enterWar(*human, *third);
    // An offer to the computer player goes out and waits for its answer.
    receive(A::Greet, *computer);
    received();
    choose(A::OfferPeace);
    std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::DIPLOMACY_ACTION);
    EXPECT_EQ(sent[0].payload, payload(A::OfferPeace, *human, *computer, "", "", ""));
    EXPECT_TRUE(dialogue().isVisible());
    // Its answer replaces the answers.
    receive(A::PeaceRejected, *computer);
    EXPECT_EQ(optionCodes(), generic(*computer));

    // Goodbye sends nothing and closes.
    choose(A::Goodbye);
    EXPECT_TRUE(received().empty());
    EXPECT_FALSE(dialogue().isVisible());

    // Toward a human the panel closes at once.
    receive(A::Greet, *third);
    choose(A::OfferPeace);
    sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, payload(A::OfferPeace, *human, *third, "", "", ""));
    EXPECT_FALSE(dialogue().isVisible());

    // An answer that ends the dialogue closes it even with a computer.
    receive(A::OfferAlliance, *computer);
    choose(A::AllianceRejected);
    EXPECT_EQ(received().size(), 1u);
    EXPECT_FALSE(dialogue().isVisible());

    // An amount goes back as it came (one that is no number of credits, such
    // as one holding the rows' separator, opens no dialogue at all: see
    // DialoguePanelTest).
    receive(A::OfferCredits, *computer, "5.5");
    choose(A::GiftAccepted1);
    sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, payload(A::GiftAccepted1, *human, *computer, "5.5", "", ""));

    // A deal's amount row carries all three fields.
    computer->setCredits(8.0);
    receive(A::AcceptCreditsForDeal0, *computer, "", "55");
    choose(A::DemandCreditsInDeal);
    sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, payload(A::DemandCreditsInDeal, *human, *computer, "2", "55", "DemandCredits0"));
    EXPECT_TRUE(dialogue().isVisible());
}

TEST_F(DialogueOptionsTest, ShownGoodbyeAndAcceptedCondemnationOfferNoAnswer) {
    for (const unsigned int code : {A::Goodbye, A::CondemnAccepted}) {
        dialogue().reset();
        receive(code, *computer);
        EXPECT_TRUE(dialogue().isVisible());
        EXPECT_EQ(dialogue().getOptionsList()->getItemCount(), 0u) << code;
    }
}

TEST_F(DialogueOptionsTest, RowsAreWordedByTheControlledLeaderWithTheirHints) {
    computer->setCredits(50.0);
    receive(A::OfferAlliance, *computer);
    ASSERT_EQ(dialogue().getOptionsList()->getItemCount(), 2u);
    auto* accept = static_cast<orvek::gui::ListItem*>(dialogue().getOptionsList()->getItem(0u));
    EXPECT_EQ(accept->getName(), "24###");
    const std::string wording = accept->getCenterLabel()->getCaption().toString();
    const std::string expected =
        orvek::video::Text(computer->getFaction()->formatDialogue(text("Concord/AllianceAccepted"), "")).toString();
    EXPECT_NE(wording.find(expected), std::string::npos) << wording;
    EXPECT_NE(accept->getHint(), nullptr);
    // An answer without its line is left out; the others stay.
    language->remove("Concord/AllianceRejected", true);
    dialogue().reset();
    receive(A::OfferAlliance, *computer);
    EXPECT_EQ(optionCodes(), std::vector<unsigned int>{A::AllianceAccepted});
}

TEST_F(DialogueOptionsTest, APressedRowThatRebuildsTheAnswersOutlivesItsOwnPress) {
    // Toward the human player the choice closes the dialogue, which shows the
    // computer player's waiting action at once: the answers are rebuilt
    // while the clicked row's press is still being delivered.
    enterWar(*human, *third);
    receive(A::Greet, *third);
    receive(A::Praise, *computer);
    ASSERT_EQ(dialogue().getQueuedActionCount(), 1u);
    dialogue().bringToFront();
    frames(30);
    ASSERT_TRUE(dialogue().isInteractive());
    const auto& options = dialogue().getOptions();
    std::size_t peace = options.size();
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].code == A::OfferPeace) {
            peace = i;
        }
    }
    ASSERT_LT(peace, options.size());
    orvek::gui::AbstractListItem& row = *dialogue().getOptionsList()->getItem(static_cast<unsigned int>(peace));
    received();
    // The row's own press, as the list hears it from the row.
    row.sendMessage(orvek::gui::MessageType::PRESSED, nullptr);
    EXPECT_EQ(row.getName(), std::to_string(A::OfferPeace) + "###");
    frames(2);
    const std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, payload(A::OfferPeace, *human, *third, "", "", ""));
    EXPECT_TRUE(dialogue().isVisible());
    EXPECT_EQ(dialogue().getPartner(), computer);
    EXPECT_EQ(optionCodes(), (std::vector<unsigned int>{A::AcceptPraise, A::RejectPraise}));
}

} // namespace
