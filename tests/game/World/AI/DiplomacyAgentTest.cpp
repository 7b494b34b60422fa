/*
 * Checks the diplomacy agent in three roles: scoring a single action, answering a received one,
 * and choosing an initiative during a pass. The agent draws random numbers, so the tests seed the
 * thread's generator, keep a second generator with the same seed, and compute from it the draws
 * the agent is about to make; the draws must be read in the agent's own order. Actions go through
 * performAction or the queue, and two receivers registered with the world record the outcome: one
 * the performed codes, the other the messages handed to a receiver's dialogue. Answers arrive
 * before the triggering call returns, so results are read straight after it.
 */
#include "game/World/AI/DiplomacyAgent.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Rand.h"
#include "game/World/AI/AI.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/DiplomacyCommandValidator.h"
#include "game/World/Statistics.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/DiplomacyTesting.h"
#include "tests/support/TestFiles.h"

namespace {

using tarsune::world::Diplomacy;
using tarsune::world::Player;
using tarsune::world::WorldMessage;
using tarsune::world::ai::DiplomacyAgent;
using Action = tarsune::world::DiplomacyAction;
using orvek::core::Rand;

// Every diplomatic action performed, in the order performed, as (actor,
// code), read from the action logs as each diplomacy announces its entry.
class Transcript : public orvek::core::Messenger {
public:
    // The type check comes first because the cast below is valid only for messages whose data is a
    // Diplomacy.
    void onMessage(const orvek::core::Message& message) override {
        if (message.getType() != WorldMessage::DIPLOMACY_CHANGED) {
            return;
        }
        const auto* diplomacy = static_cast<const Diplomacy*>(message.getData());
        // A reference, so the loop below advances the stored count itself. A diplomacy not met
        // before starts at zero and has its whole log copied. With 1 entry seen and 3 in the log,
        // entries 1 and 2 are appended and the count ends at 3, so a second announcement of the
        // same log adds nothing.
        std::size_t& seen = sizes[diplomacy];
        const auto& log = diplomacy->getActionLog();
        for (; seen < log.size(); ++seen) {
            codes.push_back(log[seen].type);
        }
    }
    // Starts from the logs as they stand.
    void reset(const std::vector<const Diplomacy*>& diplomacies) {
        codes.clear();
        sizes.clear();
        for (const Diplomacy* diplomacy : diplomacies) {
            // Without this mark the next announcement would copy the old entries again and they
            // would look like new actions.
            sizes[diplomacy] = diplomacy->getActionLog().size();
        }
    }
    std::vector<unsigned int> codes;
    // For each diplomacy, how many entries of its action log have already been copied into the
    // codes.
    std::map<const Diplomacy*, std::size_t> sizes;
};

// What a human receiver is handed.
class Inbox : public orvek::core::Messenger {
public:
    // Copies the fields into strings of its own, so a test can read them after the exchange
    // without holding on to the action that was sent.
    void onMessage(const orvek::core::Message& message) override {
        if (message.getType() == WorldMessage::DIPLOMACY_ACTION_RECEIVED) {
            const auto* action = static_cast<const Action*>(message.getData());
            received.push_back({action->getType(), action->getAmount(), action->getDealType(), action->getCaption()});
        }
    }
    struct Received {
        unsigned int type;
        std::string amount;
        std::string dealType;
        std::string caption;
    };
    std::vector<Received> received;
};

// Adds two computer players and the two recorders to the diplomacy world. A and B answer by
// themselves, so a step addressed to either can set off further steps inside the same call.
class DiplomacyAgentTest : public tarsune::testing::DiplomacyFixture {
protected:
    void SetUp() override {
        // The base fixture goes first: the players changed and the world subscribed to below come
        // from it.
        DiplomacyFixture::SetUp();
        for (Player* player : {a, b}) {
            player->setHumanControlled(false);
            player->setAIControlled(true);
        }
        world->addReceiver(&transcript);
        world->addReceiver(&inbox);
    }

    void TearDown() override {
        // The recorders are members of this fixture, so they are unregistered before the base
        // fixture takes its world down.
        world->removeReceiver(&inbox);
        world->removeReceiver(&transcript);
        DiplomacyFixture::TearDown();
    }

    static DiplomacyAgent& agentOf(Player* player) { return player->getAI().getDiplomacyAgent(); }

    // Seeds this thread's generator and hands back a replica of it, from
    // which a test reads the numbers the agent will draw.
    static Rand seed(unsigned int value) {
        // Two separate generators with one seed yield the same sequence. Drawing from the returned
        // copy does not advance the agent's generator, so a test may look ahead as far as it
        // needs.
        orvek::core::rng = std::make_unique<Rand>(value);
        return Rand(value);
    }

    static void setStanding(Player* from, Player* to, double value) {
        // The call takes a change and not a value, so the current standing is subtracted first:
        // from 0.2 to a wanted 0.8 it passes 0.6. This touches the view that one player holds of
        // the other, not the reverse.
        of(from).changeStanding(value - of(from).getStanding(*to), *to);
    }

    // The player's latest military, economy and research scores.
    static void setScores(Player* player, double score) {
        // One number serves all three kinds of score, so the weights between two players prepared
        // this way do not differ by kind.
        tarsune::world::Statistics::Record record;
        record.economyScores = {score};
        record.militaryScores = {score};
        record.researchScores = {score};
        player->getStatistics().apply(record);
    }

    // Marks the logs of all four players as read. Call it after the preparatory actions and before
    // the one under test, or the preparation shows up in the codes.
    void resetTranscript() { transcript.reset({&of(a), &of(b), &of(c), &of(natives)}); }

    Transcript transcript;
    Inbox inbox;
};

TEST_F(DiplomacyAgentTest, ScoresFollowStandingAggressivenessAndWeights) {
    // S = 0.8, A = 0.5 (the faction default), every weight 0.5 (no scores).
    setStanding(a, b, 0.8);
    // The map-sharing row needs explored territory on both sides: A knows one and B three, so A
    // holds 1 / (1 + 3) = 1/4 of the total.
    world->getGenerator().generateTerritories();
    a->setExploredTerritoriesByID({0});
    b->setExploredTerritoriesByID({0, 1, 2});
    ASSERT_DOUBLE_EQ(a->getFaction()->getAggressiveness(), 0.5);
    // The random deviation that the scores add. The range must match the agent's, since the same
    // raw draw scaled to another range gives another number.
    const auto d = [](Rand& r) { return r._get(-0.1, 0.1); };
    // Declaring war and ending a pact score one minus the matching offer, built on the same draw.
    // With S = 0.8 the peace offer centres on 0.1 + 0.25 * 1.3 + 0.25 = 0.675, so war centres on
    // 0.325. Codes that are no initiative, such as a greeting, score 0 and must draw nothing.
    const struct {
        unsigned int code;
        std::function<double(Rand&)> expected;
    } cases[] = {
        {Action::OfferAlliance, [&](Rand& r) { return d(r) - 0.25 + 0.4; }},
        {Action::OfferPeace, [&](Rand& r) { return d(r) + 0.1 + 0.25 * 1.3 + 0.25; }},
        {Action::DeclareWar, [&](Rand& r) { return 1.0 - (d(r) + 0.675); }},
        {Action::OfferNonAggressionPact, [&](Rand& r) { return d(r) + 0.675; }},
        {Action::DemandWithdrawal, [&](Rand& r) { return d(r) + 0.675; }},
        {Action::TributeAccepted0, [&](Rand& r) { return d(r) + 0.675; }},
        {Action::OfferOpenBorders, [&](Rand& r) { return d(r) + 0.675; }},
        {Action::TerminateOpenBorders, [&](Rand& r) { return 1.0 - (d(r) + 0.675); }},
        {Action::OfferResearchPact, [&](Rand& r) { return d(r) + 0.65; }},
        {Action::OfferTradingPact, [&](Rand& r) { return d(r) + 0.65; }},
        {Action::TerminateAlliance, [&](Rand& r) { return 1.0 - (d(r) + 0.15); }},
        {Action::TerminateNonAggressionPact, [&](Rand& r) { return 1.0 - (d(r) + 0.675); }},
        {Action::TerminateResearchPact, [&](Rand& r) { return 1.0 - (d(r) + 0.65); }},
        {Action::TerminateTradingPact, [&](Rand& r) { return 1.0 - (d(r) + 0.65); }},
        {Action::OfferGift0, [&](Rand& r) { return d(r) - 0.1 + 0.4 + 0.125 + 0.125; }},
        {Action::DemandTribute0, [&](Rand& r) { return d(r) - 0.1 + 0.4 + 0.1 * 0.7; }},
        {Action::Praise, [&](Rand& r) { return d(r) + 0.6 + 0.125; }},
        {Action::Denounce, [&](Rand& r) { return 1.0 - (d(r) + 0.725); }},
        // One territory against three: 0.5 (1 - 1/4) + 0.25 (1 + 0.8 - 0.5).
        {Action::OfferShareMap, [&](Rand& r) { return d(r) - 0.1 + 0.375 + 0.325; }},
        {Action::Greet, [](Rand&) { return 0.0; }},
        {Action::AllianceAccepted, [](Rand&) { return 0.0; }},
    };
    for (const auto& row : cases) {
        for (unsigned int s = 0; s < 3; ++s) {
            SCOPED_TRACE(std::to_string(row.code) + " seed " + std::to_string(s));
            // Seeded anew for each row, directly before the score is asked for. The order in which
            // the two arguments below are evaluated does not matter, as each side draws from its
            // own generator. Comparing one further draw then shows whether both advanced equally:
            // a surplus or missing draw would shift the sequence.
            Rand replica = seed(s);
            EXPECT_NEAR(agentOf(a).getActionScore(row.code, *b, "", ""), row.expected(replica), 1e-12);
            // Exactly the numbers of the formula were drawn.
            EXPECT_EQ(orvek::core::rng->_get(0u, 1000000u), replica._get(0u, 1000000u));
        }
    }
}

// Each score reads its own weight: the four weights differ here, so a score
// that read another would be off.
TEST_F(DiplomacyAgentTest, ScoresReadTheirOwnWeights) {
    setStanding(a, b, 0.8);
    // A trails nine to one in economy, leads three to one in military and is level in research,
    // which pulls the three weights apart.
    tarsune::world::Statistics::Record own;
    own.economyScores = {1.0};
    own.militaryScores = {3.0};
    own.researchScores = {1.0};
    a->getStatistics().apply(own);
    tarsune::world::Statistics::Record theirs;
    theirs.economyScores = {9.0};
    theirs.militaryScores = {1.0};
    theirs.researchScores = {1.0};
    b->getStatistics().apply(theirs);
    const tarsune::world::Statistics& statistics = a->getStatistics();
    const double economy = statistics.getEconomyWeight(*b);
    const double military = statistics.getMilitaryWeight(*b);
    const double research = statistics.getResearchWeight(*b);
    const double average = statistics.getAverageWeight(*b);
    // Guards the test itself. If two weights lay close together, a formula reading the wrong one
    // could still pass; a gap of 0.05, halved by the factor 0.5 in the formulas, still moves a
    // score by 0.025, far beyond the tolerance of 1e-12.
    ASSERT_GT(std::abs(economy - military), 0.05);
    ASSERT_GT(std::abs(economy - research), 0.05);
    ASSERT_GT(std::abs(military - research), 0.05);
    const auto d = [](Rand& r) { return r._get(-0.1, 0.1); };
    // Shared by the peace offer, the demand for withdrawal and the accepted tribute. A military
    // weight of 0.5 would give 0.675 again, and a larger one makes A less willing.
    const double peace = 0.1 + 0.25 * 1.3 + 0.5 * (1.0 - military);
    // The same formulas as in the test before, with the weights left in. The alliance term is the
    // distance of the average from 0.5, which vanishes between equals and therefore does not show
    // there; the tribute term 0.8 * military is 0.4 at a weight of 0.5.
    const struct {
        unsigned int code;
        std::function<double(Rand&)> expected;
    } cases[] = {
        {Action::OfferAlliance, [&](Rand& r) { return d(r) - 0.25 + 0.4 + std::abs(average - 0.5); }},
        {Action::OfferPeace, [&](Rand& r) { return d(r) + peace; }},
        {Action::DemandWithdrawal, [&](Rand& r) { return d(r) + peace; }},
        {Action::TributeAccepted0, [&](Rand& r) { return d(r) + peace; }},
        {Action::OfferResearchPact, [&](Rand& r) { return d(r) + 0.5 * (1.8 - research); }},
        {Action::OfferTradingPact, [&](Rand& r) { return d(r) + 0.5 * (1.8 - economy); }},
        {Action::OfferGift0, [&](Rand& r) { return d(r) - 0.1 + 0.4 + 0.25 * average + 0.125; }},
        {Action::DemandTribute0, [&](Rand& r) { return d(r) - 0.1 + 0.8 * military + 0.1 * 0.7; }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.code);
        Rand replica = seed(7);
        EXPECT_NEAR(agentOf(a).getActionScore(row.code, *b, "", ""), row.expected(replica), 1e-12);
    }
}

TEST_F(DiplomacyAgentTest, YesOrNoAnswersAndPaymentsFollowTheirOdds) {
    a->setCredits(100.0);
    // The agent's answer is a plain 1 or 0 decided by one draw. Agreeing in principle has a fixed
    // chance. An actual payment needs a draw of at least 0.6 * amount / credits + 0.2: 30 of 100
    // credits gives 0.38, 100 of 100 gives 0.8, and 134 gives 1.004, which no draw reaches.
    // Without positive credits, or with an amount that is negative or no number, the answer is 0
    // whatever the draw.
    const struct {
        unsigned int code;
        const char* amount;
        double credits;
        std::function<bool(double)> yes;
    } cases[] = {
        {Action::AcceptCreditsForDeal0, "", 100.0, [](double r) { return r <= 0.33; }},
        {Action::GiftAccepted0, "", 100.0, [](double r) { return r <= 0.75; }},
        {Action::GiftAccepted1, "", 100.0, [](double r) { return r <= 0.9; }},
        {Action::AcceptCreditsForDeal1, "30", 100.0, [](double r) { return r >= 0.38; }},
        {Action::TributeAccepted1, "30", 100.0, [](double r) { return r >= 0.38; }},
        {Action::AcceptCreditsForDeal1, "0", 100.0, [](double r) { return r >= 0.2; }},
        {Action::AcceptCreditsForDeal1, "100", 100.0, [](double r) { return r >= 0.8; }},
        // From 4/3 of the credits on, nothing is ever paid.
        {Action::AcceptCreditsForDeal1, "134", 100.0, [](double) { return false; }},
        {Action::TributeAccepted1, "0", 0.0, [](double) { return false; }},
        {Action::TributeAccepted1, "5", 0.0, [](double) { return false; }},
        {Action::TributeAccepted1, "5", -20.0, [](double) { return false; }},
        {Action::AcceptCreditsForDeal1, "lots", 100.0, [](double) { return false; }},
        {Action::AcceptCreditsForDeal1, "-5", 100.0, [](double) { return false; }},
    };
    for (const auto& row : cases) {
        // Many seeds, so that draws fall on both sides of the thresholds.
        for (unsigned int s = 0; s < 40; ++s) {
            SCOPED_TRACE(std::to_string(row.code) + " " + row.amount + " seed " + std::to_string(s));
            a->setCredits(row.credits);
            Rand replica = seed(s);
            const double r = replica._get(0.0, 1.0);
            EXPECT_EQ(agentOf(a).getActionScore(row.code, *b, row.amount, ""), row.yes(r) ? 1.0 : 0.0);
        }
    }
    // Neither side has explored anything: sharing maps scores 0 and draws nothing.
    Rand replica = seed(7);
    EXPECT_EQ(agentOf(a).getActionScore(Action::OfferShareMap, *b, "", ""), 0.0);
    EXPECT_EQ(orvek::core::rng->_get(0u, 1000000u), replica._get(0u, 1000000u));
}

TEST_F(DiplomacyAgentTest, DeclarationsAndTerminationsAreAlwaysAcknowledged) {
    // Pairs of a received action that leaves no choice and the one acknowledgement due for it.
    // Both refusals to pay, in principle and of a named amount, share the same acknowledgement.
    const struct {
        unsigned int received;
        unsigned int answer;
    } cases[] = {
        {Action::DeclareWar, Action::WarAccepted},
        {Action::TerminateAlliance, Action::AllianceTerminated},
        {Action::TerminateNonAggressionPact, Action::NonAggressionPactTerminated},
        {Action::TerminateResearchPact, Action::ResearchPactTerminated},
        {Action::TerminateTradingPact, Action::TradingPactTerminated},
        {Action::Condemn, Action::CondemnAccepted},
        {Action::RejectCreditsForDeal0, Action::CreditsForDealRejected},
        {Action::RejectCreditsForDeal1, Action::CreditsForDealRejected},
        {Action::TerminateOpenBorders, Action::AcceptOpenBordersTerminated},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.received);
        resetTranscript();
        inbox.received.clear();
        // C is human: the acknowledgement reaches its dialogue and ends there.
        ASSERT_TRUE(of(c).performAction(row.received, *a, "", "", ""));
        // Two codes and no more: the acknowledgement must not itself be answered, or the exchange
        // would go on.
        EXPECT_EQ(transcript.codes, (std::vector<unsigned int>{row.received, row.answer}));
        ASSERT_EQ(inbox.received.size(), 1u);
        EXPECT_EQ(inbox.received[0].type, row.answer);
    }
    // The natives' declaration toward a human player is acknowledged by that
    // player's own agent, and no message reaches the human's dialogue.
    resetTranscript();
    inbox.received.clear();
    ASSERT_TRUE(of(natives).performAction(Action::DeclareWar, *c, "", "", ""));
    EXPECT_EQ(transcript.codes, (std::vector<unsigned int>{Action::DeclareWar, Action::WarAccepted}));
    // The last entry in C's log is C's own acknowledgement, and the player ID in an entry names
    // the other party, here the natives.
    EXPECT_EQ(of(c).getActionLog().back().playerID, natives->getID());
    EXPECT_TRUE(inbox.received.empty());
}

TEST_F(DiplomacyAgentTest, AcceptancesRefusalsAndPaymentsEndTheExchange) {
    // Codes that close an exchange. A is computer controlled and would answer within the call, so
    // a transcript of one code shows that it stayed silent.
    for (const unsigned int code :
         {Action::AllianceAccepted, Action::PeaceRejected, Action::CreditsForDealRejected, Action::GiftAccepted1,
          Action::TributeAccepted1, Action::WarAccepted}) {
        SCOPED_TRACE(code);
        resetTranscript();
        // The two payment answers carry an amount and the others leave it empty; zero credits
        // keeps the accounts out of the test.
        of(c).performAction(code, *a, code == Action::GiftAccepted1 || code == Action::TributeAccepted1 ? "0" : "", "",
                            "");
        EXPECT_EQ(transcript.codes, (std::vector<unsigned int>{code}));
    }
}

TEST_F(DiplomacyAgentTest, OffersAreAcceptedRefusedOrSoldForCredits) {
    // A trading pact scores d + 0.5 (S + 1 - 0.5): the standing picks the score.
    const double epsilon = 1e-9;
    // The marks are 0.5 for accepting and 0.4 for bargaining. In between, A asks for credits if
    // the offerer has more than 10, and refuses otherwise; below 0.4 even 1000 credits do not
    // help. The tiny epsilon keeps rounding from pushing a score across a mark.
    const struct {
        const char* name;
        double score;
        double credits;
        unsigned int answer;
        const char* dealType;
    } cases[] = {
        {"at the acceptance mark", 0.5 + epsilon, 11.0, Action::TradingPactAccepted, ""},
        {"in the band, the offerer has 11", 0.4 + epsilon, 11.0, Action::DemandCreditsForDeal, "35"},
        {"in the band, the offerer has 10", 0.4 + epsilon, 10.0, Action::TradingPactRejected, ""},
        {"below the band", 0.4 - epsilon, 1000.0, Action::TradingPactRejected, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        for (unsigned int s = 0; s < 4; ++s) {
            Rand replica = seed(s);
            const double deviation = replica._get(-0.1, 0.1);
            // The score formula solved for the standing: S = 2 (score - d) - 0.5. For a score of
            // 0.4 and a deviation of 0.04 the standing is 0.22, and 0.04 + 0.5 * (0.22 + 0.5) is
            // 0.4 again.
            setStanding(a, c, 2.0 * (row.score - deviation) - 0.5);
            c->setCredits(row.credits);
            resetTranscript();
            inbox.received.clear();
            // Seeded a second time, right before the offer, so that the agent's first draw is the
            // deviation read above and does not depend on the calls in between.
            seed(s);
            ASSERT_TRUE(of(c).performAction(Action::OfferTradingPact, *a, "", "", ""));
            EXPECT_EQ(transcript.codes, (std::vector<unsigned int>{Action::OfferTradingPact, row.answer}));
            ASSERT_EQ(inbox.received.size(), 1u);
            // When A bargains, the deal type carries the code of the offer it wants paid for, as
            // text. No amount is named yet; that follows once the offerer has agreed in principle.
            EXPECT_EQ(inbox.received[0].dealType, row.dealType);
            EXPECT_EQ(inbox.received[0].amount, "");
        }
    }
}

TEST_F(DiplomacyAgentTest, AmountsAreQuartersOfTheCreditBase) {
    // A first makes the awaited step, C gives the answer, and A then names a sum. The base is the
    // account of whoever pays: C's for a deal or a tribute, A's own for a gift. In each row where
    // the other account is filled, a mix-up would change the sum.
    const struct {
        const char* name;
        unsigned int answer;
        unsigned int awaited;
        double offererCredits;
        double agentCredits;
        unsigned int named;
        const char* prefix;
        bool baseIsOfferer;
    } cases[] = {
        // C agrees in principle to pay for the deal A asked credits for.
        {"credits for a deal", Action::AcceptCreditsForDeal0, Action::DemandCreditsForDeal, 7.0, 0.0,
         Action::DemandCreditsInDeal, "DemandCredits", true},
        {"credits for a deal, none left", Action::AcceptCreditsForDeal0, Action::DemandCreditsForDeal, 0.0, 50.0,
         Action::DemandCreditsInDeal, "DemandCredits", true},
        {"a gift accepted", Action::GiftAccepted0, Action::OfferGift0, 0.0, 90.0, Action::OfferCredits,
         "OfferCredits", false},
        {"a tribute accepted", Action::TributeAccepted0, Action::DemandTribute0, 60.0, 0.0, Action::DemandCredits,
         "DemandCredits", true},
    };
    for (const auto& row : cases) {
        // Seeds until both a quarter and all of the base were named.
        std::set<int> shares;
        // Stops as soon as all four quarters have come up; the limit of 40 seeds keeps a share
        // that never appears from looping on, and the count after the loop reports it.
        for (unsigned int s = 0; s < 40 && shares.size() < 4; ++s) {
            SCOPED_TRACE(std::string(row.name) + " seed " + std::to_string(s));
            TearDown();
            SetUp();
            c->setCredits(row.offererCredits);
            a->setCredits(row.agentCredits);
            // A made the step that C now answers.
            if (row.awaited == Action::DemandCreditsForDeal) {
                // A is computer controlled and may already answer this offer itself. The explicit
                // demand after it makes the request for credits A's latest message, which C's
                // agreement has to fit.
                of(c).performAction(Action::OfferTradingPact, *a, "", "", "");
                of(a).performAction(Action::DemandCreditsForDeal, *c, "", "35", "");
            } else {
                of(a).performAction(row.awaited, *c, "", "", "");
            }
            inbox.received.clear();
            // Taken after the preparatory steps, since those may draw numbers too; the next draw
            // from the agent's generator is then the one for the share.
            Rand replica = seed(s);
            const int n = replica._get(0, 3);
            shares.insert(n);
            const double base = row.baseIsOfferer ? row.offererCredits : row.agentCredits;
            ASSERT_TRUE(of(c).performAction(row.answer, *a, "", "", ""));
            ASSERT_EQ(inbox.received.size(), 1u);
            const Inbox::Received& named = inbox.received[0];
            EXPECT_EQ(named.type, row.named);
            // The sum is n + 1 quarters of the base, rounded down after multiplying: 7 credits
            // give 1.75, 3.5, 5.25 and 7, named as 1, 3, 5 and 7. Rounding the quarter first would
            // give 1, 2, 3 and 4.
            EXPECT_EQ(named.amount, orvek::core::toString(std::floor(0.25 * base * (n + 1))));
            // The same draw picks the caption, so the wording and the sum belong together.
            EXPECT_EQ(named.caption, row.prefix + std::to_string(n));
            EXPECT_EQ(named.dealType, row.answer == Action::AcceptCreditsForDeal0 ? "35" : "");
        }
        EXPECT_EQ(shares.size(), 4u) << row.name;
    }
    // Seven credits: a quarter rounds down to 1.
    EXPECT_EQ(orvek::core::toString(std::floor(0.25 * 7.0)), "1");

    // An overdrawn account is asked for nothing, and the demand still comes:
    // the dialogue has its answer.
    c->setCredits(-30.0);
    // C's acceptance below needs a demand to answer. The recorders are cleared after it, so they
    // hold just the acceptance and A's reply.
    of(a).performAction(Action::DemandTribute0, *c, "", "", "");
    inbox.received.clear();
    resetTranscript();
    ASSERT_TRUE(of(c).performAction(Action::TributeAccepted0, *a, "", "", ""));
    ASSERT_EQ(inbox.received.size(), 1u);
    EXPECT_EQ(inbox.received[0].type, Action::DemandCredits);
    // A quarter of -30 would be a negative demand; the sum stops at zero.
    EXPECT_EQ(inbox.received[0].amount, "0");
    EXPECT_EQ(transcript.codes, (std::vector<unsigned int>{Action::TributeAccepted0, Action::DemandCredits}));
    EXPECT_DOUBLE_EQ(c->getCredits(), -30.0);
}

// A computer player's demand for tribute tells the payer its treasury is
// full only when it is: a first purse of 20 credits is not, a hundred credits
// with no income to speak of are; whoever words the demand, the game says it
// as the treasury stands.
TEST_F(DiplomacyAgentTest, ADemandForTributeCallsTheTreasuryFullOnlyWhenItIs) {
    const std::string full = Action::FULL_TREASURY_CAPTION;
    // What the payer reads: the demander's line of the data set, in both
    // languages, and the word each has for the treasury.
    struct Language {
        const char* name;
        const char* treasury;
        orvek::core::LanguageManager table{"language"};
    };
    // The treasury word is searched for inside the line, so its spelling and capital letter must
    // match the language data.
    Language languages[] = {{"English", "treasury"}, {"German", "Kasse"}};
    for (Language& language : languages) {
        language.table.setFromDirectory((testsupport::DATA / "Core" / "Languages" / language.name).string() + "/");
    }
    // The credits are those of C, who is asked to pay. An empty wording sends the demand through
    // the queue, as an initiative goes; a given wording is passed directly. The third row claims a
    // full treasury at 20 credits and must arrive without that claim.
    const struct {
        const char* name;
        double credits;
        const char* worded;
        std::string caption;
    } cases[] = {
        {"a first purse", 20.0, "", ""},
        {"just below a full treasury", 99.5, "", ""},
        {"a poor treasury called full by the demander", 20.0, "DemandTributeFullTreasury", ""},
        {"a hundred credits and no income", 100.0, "", full},
        {"a rich treasury", 5000.0, "", full},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Past the demand's cooldown each time.
        setTurn(turn() + 20);
        c->setCredits(row.credits);
        inbox.received.clear();
        if (std::string(row.worded).empty()) {
            of(a).queueAction(Action::DemandTribute0, *c);
            of(a).performQueuedActions();
        } else {
            ASSERT_TRUE(of(a).performAction(Action::DemandTribute0, *c, "", "", row.worded));
        }
        ASSERT_EQ(inbox.received.size(), 1u);
        EXPECT_EQ(inbox.received[0].type, Action::DemandTribute0);
        EXPECT_EQ(inbox.received[0].caption, row.caption);
        // An empty caption means the action's default line, so the lookup falls back to the
        // default caption name.
        const std::string key = row.caption.empty() ? *Action::getCaptionName(Action::DemandTribute0) : row.caption;
        for (const char* faction : {"Concord", "Forge", "Verdant", "Bastion", "Tideborn", "Wayfarers"}) {
            for (const Language& language : languages) {
                const std::string* line = language.table.contains(std::string(faction) + "/" + key);
                ASSERT_NE(line, nullptr) << language.name << ": " << faction << "/" << key;
                // Works in both directions: the word must appear in the full-treasury line and
                // must be absent from the plain one, for every listed faction and both languages.
                EXPECT_EQ(line->find(language.treasury) != std::string::npos, row.caption == full)
                    << language.name << ": " << *line;
            }
        }
        // The demand's answers stay those of the plain demand.
        ASSERT_TRUE(of(c).performAction(Action::TributeRejected0, *a, "", "", ""));
    }

    // Measured against the payer's income: ten turns of it at least.
    const struct {
        double credits;
        double creditsPerTurn;
        bool full;
    } treasuries[] = {
        {150.0, 20.0, false}, {200.0, 20.0, true}, {100.0, -5.0, true}, {99.0, 0.0, false}, {1000.0, 150.0, false},
    };
    // Two bounds apply together, at least 100 credits and at least ten turns of income. 1000
    // credits at 150 a turn fall short of 1500, 200 at 20 a turn just reach the mark, and with a
    // negative income the 100 alone decides.
    for (const auto& row : treasuries) {
        EXPECT_EQ(Action::isFullTreasury(row.credits, row.creditsPerTurn), row.full)
            << row.credits << " credits at " << row.creditsPerTurn << " a turn";
    }
}

TEST_F(DiplomacyAgentTest, AnAllianceNegotiationBetweenComputersEndsWithinOneFlush) {
    // A leads B in every score: B weighs A at 0 and finds the alliance worth
    // d - 0.25 + 0.5 S + 0.5; its standing puts the score at 0.45, between
    // asking credits and accepting.
    setScores(a, 1.0);
    setScores(b, 0.0);
    of(a).enterNonAggressionPact(*b);
    b->addContact(*a);
    a->addContact(*b);
    std::set<std::vector<unsigned int>> shapes;
    for (unsigned int s = 0; s < 40; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s));
        // Past the offer's cooldown, back to the pact alone.
        setTurn(40 + 11 * s);
        // A seed that ended in payment left the two allied, and an alliance cannot be offered
        // afresh from there. The pact is then restored if it is gone.
        if (of(a).hasAlly(*b)) {
            of(a).exitAlliance(*b);
        }
        if (!of(a).hasNonAggressionPartner(*b)) {
            of(a).enterNonAggressionPact(*b);
        }
        // Both accounts are refilled for each seed, because a paid deal moved credits and the
        // expected sums count on 100 and 50.
        a->setCredits(100.0);
        b->setCredits(50.0);
        Rand replica = seed(s);
        const double deviation = replica._get(-0.1, 0.1);
        // Solves 0.45 = d - 0.25 + 0.5 S + 0.5 for the standing. A deviation of 0.05 gives S =
        // 0.3, and 0.05 - 0.25 + 0.15 + 0.5 is 0.45. That lies in the bargaining band and A has
        // more than 10 credits, so B asks for payment.
        setStanding(b, a, 2.0 * (0.45 - 0.25 - deviation));
        // The chain the replica foresees.
        std::vector<unsigned int> expected = {Action::OfferAlliance, Action::DemandCreditsForDeal};
        double paid = 0.0;
        // From here the replica must draw as the two agents do: first A's agreement in principle,
        // then B's share, then A's decision to pay. The last two are drawn only on the branch that
        // reaches them.
        if (replica._get(0.0, 1.0) <= 0.33) {
            expected.push_back(Action::AcceptCreditsForDeal0);
            expected.push_back(Action::DemandCreditsInDeal);
            const double amount = std::floor(25.0 * (replica._get(0, 3) + 1));
            // A has 100 credits, so a share draw of 1 asks for 50 and A pays from 0.6 * 50 / 100 +
            // 0.2 = 0.5 upwards.
            if (replica._get(0.0, 1.0) >= 0.6 * amount / 100.0 + 0.2) {
                expected.push_back(Action::AcceptCreditsForDeal1);
                expected.push_back(Action::AllianceAccepted);
                paid = amount;
            } else {
                expected.push_back(Action::RejectCreditsForDeal1);
                expected.push_back(Action::CreditsForDealRejected);
            }
        } else {
            expected.push_back(Action::RejectCreditsForDeal0);
            expected.push_back(Action::CreditsForDealRejected);
        }
        // Queued in the pass, performed in the flush after it.
        seed(s);
        of(a).queueAction(Action::OfferAlliance, *b);
        // Queueing alone performs nothing, so the transcript may start here and still catch the
        // whole chain, from the offer to the last answer.
        resetTranscript();
        of(a).performQueuedActions();
        EXPECT_EQ(transcript.codes, expected);
        EXPECT_DOUBLE_EQ(a->getCredits(), 100.0 - paid);
        EXPECT_DOUBLE_EQ(b->getCredits(), 50.0 + paid);
        // The smallest sum is 25, so a positive payment marks exactly the seeds where the deal was
        // closed. Both sides must then record the alliance, and neither may without it.
        EXPECT_EQ(of(a).hasAlly(*b), paid > 0.0);
        EXPECT_EQ(of(b).hasAlly(*a), paid > 0.0);
        // Neither side owes an answer afterwards.
        EXPECT_TRUE(inbox.received.empty());
        shapes.insert(expected);
    }
    // Refused in principle, refused to pay and paid all came about.
    EXPECT_EQ(shapes.size(), 3u);
}

TEST_F(DiplomacyAgentTest, AnswersThatNoLongerFitAreDropped) {
    resetTranscript();
    // No offer from C awaits an answer.
    agentOf(a).respondToAction(Action::OfferTradingPact, *c, "", "");
    // C's last message was a praise, not the trading pact answered here.
    of(c).performAction(Action::Praise, *a, "", "", "");
    // Counted after the praise, since A may have answered it. The late response must add nothing
    // to this count.
    const std::size_t performed = transcript.codes.size();
    agentOf(a).respondToAction(Action::OfferTradingPact, *c, "", "");
    EXPECT_EQ(transcript.codes.size(), performed);
    // Had the first response, given when no offer was open, been performed, its code would stand
    // before the praise.
    EXPECT_EQ(transcript.codes.front(), Action::Praise);

    // A queued initiative that an earlier action made void is dropped.
    of(a).enterWar(*b);
    of(a).queueAction(Action::OfferPeace, *b);
    // Peace comes about between queueing and flushing, so the queued offer no longer fits when its
    // turn comes.
    of(a).enterPeace(*b);
    resetTranscript();
    of(a).performQueuedActions();
    EXPECT_TRUE(transcript.codes.empty());
    // The void action leaves the queue as well; otherwise it would be tried again at the next
    // flush.
    EXPECT_TRUE(of(a).getQueuedActions().empty());
}

TEST_F(DiplomacyAgentTest, InitiativesQueueTheBestAllowedActionOnePassInFive) {
    // B is A's only faction contact, at war with A and far stronger: peace
    // scores d + 0.1 + 0.25 (0 + 1 - 0.5) + 0.5, praise at most 0.225 and
    // nothing else is allowed at war.
    setScores(a, 0.0);
    setScores(b, 1.0);
    a->addContact(*b);
    // The natives are known to A but must not become a target, which the check on the candidates
    // below confirms.
    a->addContact(*natives);
    of(a).enterWar(*b);
    setStanding(a, b, 0.0);
    unsigned int initiatives = 0;
    for (unsigned int s = 0; s < 30; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s));
        setTurn(40 + 11 * s);
        // B may have accepted peace under the previous seed; without war the peace offer would not
        // be allowed and the candidates would differ.
        if (!of(a).hasEnemy(*b)) {
            of(a).enterWar(*b);
        }
        // Repeated for each seed, as the war and the messages exchanged may have shifted the
        // standing that the scores rest on.
        setStanding(a, b, 0.0);
        Rand replica = seed(s);
        // The decision to act is the first draw of the pass: one chance in five.
        const bool takes = replica._get(1, 5) == 1;
        agentOf(a).process();
        const auto& queued = of(a).getQueuedActions();
        if (!takes) {
            EXPECT_TRUE(queued.empty());
            continue;
        }
        ++initiatives;
        // The candidates are all actions weighed in this pass, while the queue receives just the
        // best. Peace scores at least 0.625 here and praise at most 0.225, so the deviation cannot
        // change the winner.
        const auto& candidates = agentOf(a).getCandidates();
        std::set<unsigned int> codes;
        for (const auto& candidate : candidates) {
            EXPECT_EQ(candidate.target, b);
            codes.insert(candidate.code);
        }
        EXPECT_EQ(codes, (std::set<unsigned int>{Action::OfferPeace, Action::Praise}));
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued.front().getType(), Action::OfferPeace);
        EXPECT_EQ(queued.front().getReceiver(), b);
        // The flush after the pass performs it; B answers at once.
        of(a).performQueuedActions();
        EXPECT_TRUE(of(a).getQueuedActions().empty());
        // The last entry in B's log is directed at A, which shows that B replied during the flush.
        EXPECT_EQ(of(b).getActionLog().back().playerID, a->getID());
    }
    // If no seed had led to an initiative, the checks after the early continue would never have
    // run.
    EXPECT_GT(initiatives, 0u);
}

TEST_F(DiplomacyAgentTest, SomePlayersTakeNoInitiative) {
    a->addContact(*b);
    c->addContact(*natives);
    // C plays as a computer here, so that its silence comes from having met natives alone and not
    // from being human.
    c->setHumanControlled(false);
    c->setAIControlled(true);
    // A single quiet pass proves little, since four passes in five take no initiative anyway;
    // twenty seeds make an unwanted one likely to show.
    for (unsigned int s = 0; s < 20; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s));
        a->setDefeated(true);
        seed(s);
        agentOf(a).process();
        agentOf(natives).process();
        // C has met only natives.
        agentOf(c).process();
        EXPECT_TRUE(agentOf(a).getCandidates().empty());
        EXPECT_TRUE(agentOf(c).getCandidates().empty());
        for (Player* player : {a, c, natives}) {
            EXPECT_TRUE(of(player).getQueuedActions().empty());
        }
    }
}

} // namespace

namespace {

TEST_F(DiplomacyAgentTest, ChecksAdmitTheAnswersComputerPlayersGive) {
    c->setCredits(100.0);
    // A answers nothing by itself here: the checks alone are asked.
    a->setAIControlled(false);
    // With A under human control the message C sends stays unanswered, so it is still the latest
    // one when the answer is checked.
    a->setHumanControlled(true);
    // Each row pairs C's message with an answer from A. A deal named in the answer must be the one
    // under negotiation, so 24 fits the alliance offer and 27 does not. Leaving the deal out is
    // accepted when agreeing to pay, but an amount is refused there, because the sum is named in a
    // later step.
    const struct {
        const char* name;
        unsigned int awaited;
        const char* awaitedDeal;
        unsigned int answer;
        const char* amount;
        const char* dealType;
        bool accepted;
    } cases[] = {
        {"credits asked for an alliance", Action::OfferAlliance, "", Action::DemandCreditsForDeal, "", "24", true},
        {"credits asked for another deal", Action::OfferAlliance, "", Action::DemandCreditsForDeal, "", "27", false},
        {"agreeing to pay, the deal named", Action::DemandCreditsForDeal, "35", Action::AcceptCreditsForDeal0, "",
         "35", true},
        {"agreeing to pay, no deal named", Action::DemandCreditsForDeal, "35", Action::AcceptCreditsForDeal0, "", "",
         true},
        {"agreeing to pay for another deal", Action::DemandCreditsForDeal, "35", Action::AcceptCreditsForDeal0, "",
         "24", false},
        {"agreeing to pay with an amount", Action::DemandCreditsForDeal, "35", Action::AcceptCreditsForDeal0, "5",
         "35", false},
        {"refusing to pay, the deal named", Action::DemandCreditsForDeal, "35", Action::RejectCreditsForDeal0, "",
         "35", true},
        {"the refusal acknowledged", Action::RejectCreditsForDeal0, "", Action::CreditsForDealRejected, "", "", true},
        {"the later refusal acknowledged", Action::RejectCreditsForDeal1, "", Action::CreditsForDealRejected, "", "",
         true},
        {"an acknowledgement of nothing", Action::Praise, "", Action::CreditsForDealRejected, "", "", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // C sent the message that A's answer must fit.
        of(c).performAction(row.awaited, *a, "", row.awaitedDeal, "");
        // The answer is built but not performed, so the check is asked in isolation and A's side
        // of the exchange does not advance.
        const Action answer(*world, row.answer, a, c, row.amount, row.dealType);
        const std::optional<std::string> refusal = tarsune::world::DiplomacyCommandValidator::check(answer);
        // An empty result means the answer is admitted; otherwise it holds the reason for the
        // refusal, which is printed when a row fails.
        EXPECT_EQ(!refusal, row.accepted) << refusal.value_or("");
    }
}

} // namespace
