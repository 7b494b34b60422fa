/*
 * Checks diplomacy between players from the rules down to the stored bytes: which actions are
 * allowed, what they do to standings, contracts, credits and logs, which client commands are
 * refused, how records survive a stream, and which texts a relation shows. The tests share the
 * fixture's world, its players a, b, c and the natives, and its recorder of messages. Many are
 * tables whose rows rebuild that world by calling TearDown and SetUp, which replaces the players.
 * For that reason the rows hold pointers to the fixture's members or lambdas that read them late,
 * and each row must set up its own relations, turn and credits after the rebuild.
 */
#include "game/World/Diplomacy.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "game/World/Commands/PerformDiplomacyAction.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Formatter.h"
#include "game/World/Serializer.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/Commands/CommandTesting.h"
#include "tests/game/World/DiplomacyTesting.h"

namespace {

using tarsune::world::Diplomacy;
using tarsune::world::DiplomacyAction;
using tarsune::world::Player;
using tarsune::world::WorldMessage;
using Action = tarsune::world::DiplomacyAction;

class DiplomacyTest : public tarsune::testing::DiplomacyFixture {
protected:
    // The events of a type raised since the start, by receiver ID.
    std::vector<unsigned int> receiversOf(unsigned int type) const {
        // The IDs come out in the order in which the events are stored, neither sorted nor
        // stripped of duplicates, so the expected lists depend on that order and also catch an
        // event raised twice.
        std::vector<unsigned int> receivers;
        for (const auto* event : world->getEventManager().getItems()) {
            if (event != nullptr && event->getType() == type) {
                receivers.push_back(event->getReceiver());
            }
        }
        return receivers;
    }

    // Sends a diplomacy command from the sender as the server reads it.
    bool send(unsigned int sender, unsigned int type, Player* actor, Player* receiver, const std::string& amount = "",
              const std::string& dealType = "", const std::string& caption = "") {
        // The action is turned into the command's packet and read back from it, so the checks work
        // on what the bytes say and not on the object built here. The sender is passed separately
        // from the actor, which lets a case send an action in another player's name.
        DiplomacyAction action(*world, type, actor, receiver, amount, dealType);
        action.setCaption(caption);
        orvek::core::Packet packet = tarsune::world::PerformDiplomacyAction(action).write();
        return tarsune::testing::received<tarsune::world::PerformDiplomacyAction>(*world, packet, sender);
    }

    // Everything of a diplomacy that a refused action must leave alone.
    std::string snapshot(Player* player) {
        // Two passes are needed, one for the plain values and one for the references to other
        // players. The credits are added by hand because they belong to the player and not to its
        // diplomacy.
        orvek::core::Packet packet;
        of(player).serialize(packet, tarsune::world::Serializer::Pass::VALUES);
        of(player).serialize(packet, tarsune::world::Serializer::Pass::REFERENCES);
        return packet.getData() + "|" + std::to_string(player->getCredits());
    }
};

TEST_F(DiplomacyTest, RuleTable) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        unsigned int code;
        // A pointer to the fixture's member, not to the player: SetUp replaces the players before
        // each row, and a player pointer stored while the table is built would point to a
        // destroyed one.
        Player** toward;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"none toward a defeated player", [&] { b->setDefeated(true); }, Action::None, &b, true},
        {"an offer toward a defeated player", [&] { b->setDefeated(true); }, Action::OfferTradingPact, &b, false},
        {"war toward natives", [] {}, Action::DeclareWar, &natives, true},
        {"peace offer toward natives", [&] { of(a).enterWar(*natives); }, Action::OfferPeace, &natives, false},
        {"war at war", [&] { of(a).enterWar(*b); }, Action::DeclareWar, &b, false},
        {"war under a pact", [&] { of(a).enterNonAggressionPact(*b); }, Action::DeclareWar, &b, false},
        {"war 5 turns after the other ended the pact",
         [&] { loggedAgo(b, Action::TerminateNonAggressionPact, a, 5); }, Action::DeclareWar, &b, false},
        {"war 6 turns after the other ended the pact",
         [&] { loggedAgo(b, Action::TerminateNonAggressionPact, a, 6); }, Action::DeclareWar, &b, true},
        {"alliance without a pact", [] {}, Action::OfferAlliance, &b, false},
        {"alliance with a pact", [&] { of(a).enterNonAggressionPact(*b); }, Action::OfferAlliance, &b, true},
        {"alliance 10 turns after the other ended one",
         [&] {
             // The pact is in force in this row and the next, so the cooldown alone decides. An
             // alliance that the other side ended 10 turns ago still blocks the offer, one ended
             // 11 turns ago does not.
             of(a).enterNonAggressionPact(*b);
             loggedAgo(b, Action::TerminateAlliance, a, 10);
         },
         Action::OfferAlliance, &b, false},
        {"alliance 11 turns after the other ended one",
         [&] {
             of(a).enterNonAggressionPact(*b);
             loggedAgo(b, Action::TerminateAlliance, a, 11);
         },
         Action::OfferAlliance, &b, true},
        {"alliance offered again within the cooldown",
         [&] {
             // Here the obstacle is the player's own earlier offer, made 3 turns ago, and not
             // something the other side did.
             of(a).enterNonAggressionPact(*b);
             loggedAgo(a, Action::OfferAlliance, b, 3);
         },
         Action::OfferAlliance, &b, false},
        {"pact offer toward an ally", [&] { of(a).enterAlliance(*b); }, Action::OfferNonAggressionPact, &b, false},
        {"peace while not at war", [] {}, Action::OfferPeace, &b, false},
        {"peace 10 turns after declaring war",
         [&] {
             // The tenth turn after the declaration still belongs to the waiting time. The next
             // row moves the declaration back by one turn and the offer passes.
             of(a).enterWar(*b);
             loggedAgo(a, Action::DeclareWar, b, 10);
         },
         Action::OfferPeace, &b, false},
        {"peace 11 turns after declaring war",
         [&] {
             of(a).enterWar(*b);
             loggedAgo(a, Action::DeclareWar, b, 11);
         },
         Action::OfferPeace, &b, true},
        {"research pact at war", [&] { of(a).enterWar(*b); }, Action::OfferResearchPact, &b, false},
        {"trading pact", [] {}, Action::OfferTradingPact, &b, true},
        {"trading pact with a partner", [&] { of(a).enterTradingPact(*b); }, Action::OfferTradingPact, &b, false},
        {"ending an alliance entered 10 turns ago",
         [&] {
             // Entered in turn 10 and judged in turn 20, the alliance is 10 turns old, which is
             // not enough. The next row enters it in turn 9, and at 11 turns it may be ended.
             setTurn(10);
             of(a).enterAlliance(*b);
             setTurn(20);
         },
         Action::TerminateAlliance, &b, false},
        {"ending an alliance entered 11 turns ago",
         [&] {
             setTurn(9);
             of(a).enterAlliance(*b);
             setTurn(20);
         },
         Action::TerminateAlliance, &b, true},
        {"ending a pact while allied",
         [&] {
             // Pact and alliance are both 19 turns old, so age is no obstacle. The alliance alone
             // keeps the pact under it from being ended.
             setTurn(1);
             of(a).enterNonAggressionPact(*b);
             of(a).enterAlliance(*b);
             setTurn(20);
         },
         Action::TerminateNonAggressionPact, &b, false},
        {"ending open borders in their first turn", [&] { of(a).enterOpenBorders(*b); }, Action::TerminateOpenBorders,
         &b, false},
        {"ending open borders a turn later",
         [&] {
             // Open borders need to last just one turn before they can be ended, unlike an
             // alliance, which needs 11.
             setTurn(19);
             of(a).enterOpenBorders(*b);
             setTurn(20);
         },
         Action::TerminateOpenBorders, &b, true},
        {"ending open borders while allied",
         [&] {
             // After 10 turns the open borders would be old enough to end, so the refusal comes
             // from the alliance that stands beside them.
             setTurn(10);
             of(a).enterOpenBorders(*b);
             of(a).enterAlliance(*b);
             setTurn(20);
         },
         Action::TerminateOpenBorders, &b, false},
        {"condemning 20 turns after being condemned", [&] { loggedAgo(b, Action::Condemn, a, 20); }, Action::Condemn,
         &b, false},
        {"condemning 21 turns after being condemned", [&] { loggedAgo(b, Action::Condemn, a, 21); }, Action::Condemn,
         &b, true},
        {"withdrawal without troops at the border", [] {}, Action::DemandWithdrawal, &b, false},
        {"a gift with 10 credits", [&] { a->setCredits(10.0); }, Action::OfferGift0, &b, false},
        {"a gift with 11 credits", [&] { a->setCredits(11.0); }, Action::OfferGift0, &b, true},
        {"a gift soon after declaring war",
         [&] {
             // 50 credits are well above the limit that the two rows before find between 10 and
             // 11, so the refusal must come from the declaration of war 4 turns ago.
             a->setCredits(50.0);
             loggedAgo(a, Action::DeclareWar, b, 4);
         },
         Action::OfferGift0, &b, false},
        {"a tribute from a poor player", [&] { b->setCredits(10.0); }, Action::DemandTribute0, &b, false},
        {"a tribute from a rich player", [&] { b->setCredits(10.5); }, Action::DemandTribute0, &b, true},
        {"denouncing 10 turns after denouncing a third", [&] { loggedAgo(a, Action::Denounce, c, 10); },
         Action::Denounce, &b, false},
        {"praising 10 turns after denouncing a third", [&] { loggedAgo(a, Action::Denounce, c, 10); }, Action::Praise,
         &b, false},
        {"praising 11 turns after denouncing a third", [&] { loggedAgo(a, Action::Denounce, c, 11); }, Action::Praise,
         &b, true},
        {"denouncing an enemy", [&] { of(a).enterWar(*b); }, Action::Denounce, &b, false},
        {"praising an enemy", [&] { of(a).enterWar(*b); }, Action::Praise, &b, true},
        {"open borders with an ally", [&] { of(a).enterAlliance(*b); }, Action::OfferOpenBorders, &b, false},
        {"open borders 10 turns after the other ended them",
         [&] { loggedAgo(b, Action::TerminateOpenBorders, a, 10); }, Action::OfferOpenBorders, &b, false},
        {"an answer code", [] {}, Action::AllianceAccepted, &b, false},
        {"greeting", [] {}, Action::Greet, &b, false},
        {"an unknown code", [] {}, 68, &b, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the old world goes, a new one is built, and then the row prepares it.
        // Without the rebuild a war or log entry of one row would decide the next. The calls stay
        // paired, since the framework has run SetUp before the test and runs TearDown after it.
        TearDown();
        SetUp();
        c.setup();
        EXPECT_EQ(of(a).canPerformAction(c.code, **c.toward), c.allowed);
    }
}

TEST_F(DiplomacyTest, StandingsClampAndGrade) {
    struct Case {
        double start;
        double delta;
        double standing;
        unsigned int grade;
        unsigned int detailed;
    };
    // The first two rows leave the range and are clamped: 0.9 + 0.3 gives 1.0 and 0.9 - 2.0 gives
    // 0.0. The others probe the edges of the grades. Exactly 23/30 is still Neutral and a barely
    // greater value is Friendly, while 7/30 still counts as Hostile.
    const std::vector<Case> cases = {
        {0.9, 0.3, 1.0, Diplomacy::Friendly, 6},
        {0.9, -2.0, 0.0, Diplomacy::Hostile, 0},
        {0.9, 0.0, 0.9, Diplomacy::Friendly, 5},
        {23.0 / 30.0, 0.0, 23.0 / 30.0, Diplomacy::Neutral, 4},
        {0.7666666666666668, 0.0, 0.7666666666666668, Diplomacy::Friendly, 5},
        {0.6, 0.0, 0.6, Diplomacy::Neutral, 3},
        {7.0 / 30.0, 0.0, 7.0 / 30.0, Diplomacy::Hostile, 1},
        {0.1, 0.0, 0.1, Diplomacy::Hostile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // Standings can be moved here only by a difference, so the start value is reached by
        // adding what is missing from the current one. The clamp does no harm, as each start lies
        // between 0 and 1.
        of(a).changeStanding(c.start - of(a).getStanding(*b), *b);
        of(a).changeStanding(c.delta, *b);
        EXPECT_DOUBLE_EQ(of(a).getStanding(*b), c.standing);
        EXPECT_EQ(of(a).getStandingGrade(*b), c.grade);
        EXPECT_EQ(Diplomacy::getDetailedStandingGrade(of(a).getStanding(*b)), c.detailed);
    }
    EXPECT_EQ(Diplomacy::getStandingString(0), "Hostile");
    EXPECT_EQ(Diplomacy::getStandingString(2), "Friendly");
}

TEST_F(DiplomacyTest, LogWindowsAndDurations) {
    // The window includes its last turn: a praise 10 turns old is found when looking back 10 turns
    // and missed when looking back 9.
    loggedAgo(a, Action::Praise, b, 10);
    EXPECT_TRUE(of(a).hasPerformedActionWithinLastTurns(Action::Praise, 10, b));
    EXPECT_FALSE(of(a).hasPerformedActionWithinLastTurns(Action::Praise, 10, c));
    // A null player stands for any receiver, whereas naming c above finds nothing, because the
    // praise went to b.
    EXPECT_TRUE(of(a).hasPerformedActionWithinLastTurns(Action::Praise, 10, nullptr));
    EXPECT_FALSE(of(a).hasPerformedActionWithinLastTurns(Action::Praise, 9, b));
    EXPECT_EQ(of(a).getTurnsSinceActionWasLastPerformed(Action::Praise, b), 10);
    // An action that is not in the log gives -1. Zero could not serve for that, as it would mean
    // the current turn.
    EXPECT_EQ(of(a).getTurnsSinceActionWasLastPerformed(Action::Denounce, nullptr), -1);

    messages.clear();
    of(a).logAction(Action::Goodbye, *b);
    // The one entry is the praise from before. Saying goodbye adds nothing to the log and sends no
    // message, which is why the recorder was cleared just above.
    EXPECT_EQ(of(a).getActionLog().size(), 1u);
    EXPECT_TRUE(messages.types.empty());

    setTurn(12);
    of(a).enterAlliance(*b);
    of(a).enterOpenBorders(*b);
    setTurn(20);
    // Entered in turn 12 and asked in turn 20, the alliance has lasted 8 turns, and both partners
    // must give the same answer although only a entered it.
    EXPECT_EQ(of(a).getContractDuration(Diplomacy::AllianceContract, *b), 8);
    EXPECT_EQ(of(b).getContractDuration(Diplomacy::AllianceContract, *a), 8);
    // Open borders agreed with a player who is already an ally report no duration of their own.
    // They give -1, the same answer as the alliance gives below once it has ended.
    EXPECT_EQ(of(a).getContractDuration(Diplomacy::OpenBordersContract, *b), -1);
    of(a).exitAlliance(*b);
    EXPECT_EQ(of(a).getContractDuration(Diplomacy::AllianceContract, *b), -1);
}

TEST_F(DiplomacyTest, NativeCountersRestAndRage) {
    struct Case {
        double counter;
        double amount;
        double after;
    };
    // The draws of the thread's generator decide the new phase's length.
    const std::vector<Case> cases = {
        {10.0, 1.0, 9.0},   // rest shortens by the modifier
        {-10.0, -1.0, -9.0}, // aggression shortens by one
        {-10.0, 1.0, -11.0}, // an attack lengthens the aggression
        {0.0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        // The sign of the counter tells the phase: above zero the natives rest, below zero they
        // are aggressive toward that player. The counter is set anew for each row, so the rows
        // don't build on one another.
        of(natives).setAggression(*a, c.counter);
        of(natives).modifyAggressionAgainst(*a, c.amount);
        EXPECT_DOUBLE_EQ(of(natives).getAggression(*a), c.after) << c.counter;
    }
    // The counter crosses zero here, from 0.5 to -0.5, and a new phase of aggression begins. Its
    // random length is added to the part that went over, so the result can only be checked against
    // a range, from -0.5 - AGGRESSION_MAX to -0.5 - AGGRESSION_MIN.
    of(natives).setAggression(*a, 0.5);
    of(natives).modifyAggressionAgainst(*a, 1.0);
    EXPECT_LE(of(natives).getAggression(*a), -0.5 - Diplomacy::AGGRESSION_MIN);
    EXPECT_GE(of(natives).getAggression(*a), -0.5 - Diplomacy::AGGRESSION_MAX);
    EXPECT_TRUE(of(natives).hasAggressionAgainst(*a));
    // The mirror case: an aggression of -0.5 passes zero to 0.5, and a drawn rest between REST_MIN
    // and REST_MAX is added on top.
    of(natives).setAggression(*a, -0.5);
    of(natives).modifyAggressionAgainst(*a, -1.0);
    EXPECT_GE(of(natives).getAggression(*a), 0.5 + Diplomacy::REST_MIN);
    EXPECT_LE(of(natives).getAggression(*a), 0.5 + Diplomacy::REST_MAX);

    // Only players at war with the natives count down.
    of(natives).setAggression(*a, 10.0);
    of(natives).setAggression(*b, 10.0);
    // Both players start at 10 and only this one goes to war, so the pass over the counters takes
    // it from 10 to 9 and leaves the other alone.
    of(natives).enterWar(*a);
    of(natives).process();
    EXPECT_DOUBLE_EQ(of(natives).getAggression(*a), 9.0);
    EXPECT_DOUBLE_EQ(of(natives).getAggression(*b), 10.0);
}

// Computer players are spared the setting's factor from aggression 2 on;
// humans always bear it.
TEST_F(DiplomacyTest, AggressionModifierSparesComputerPlayersFromTheMiddleSettingOn) {
    // The factors listed next are the ones expected at pace 1, so the pace is fixed before they
    // are compared.
    world->getParameters().setPace(1);
    const double factors[] = {0.5, 0.67, 1.0, 1.5, 2.0};
    for (unsigned int setting = 0; setting < 5; ++setting) {
        world->getParameters().setAlienAggression(setting);
        for (const bool computer : {false, true}) {
            SCOPED_TRACE("setting " + std::to_string(setting) + (computer ? ", computer" : ", human"));
            // Computer control and human control are two separate flags, so both are set each
            // time, or a player could count as both or as neither.
            a->setAIControlled(computer);
            a->setHumanControlled(!computer);
            // At setting 3 a human gets 1.5 and a computer player 1.0. At setting 1 both get 0.67,
            // because the relief below 1.0 is granted to computer players as well.
            const double expected = computer && setting >= 2 ? 1.0 : factors[setting];
            EXPECT_NEAR(world->getParameters().getAlienAggressionModifier(), factors[setting], 1e-12);
            EXPECT_NEAR(of(natives).getAggressionModifier(*a), expected, 1e-12);
        }
    }
}

TEST_F(DiplomacyTest, CondemningAnAllyEndsTheAllianceAndThePactAndStartsAWar) {
    setTurn(1);
    of(a).enterNonAggressionPact(*b);
    of(a).enterAlliance(*b);
    setTurn(20);
    // Both standings start from 0.9, which leaves enough room to see each of the first two losses
    // in full before the last one reaches the lower bound.
    of(a).changeStanding(0.9 - of(a).getStanding(*b), *b);
    of(b).changeStanding(0.9 - of(b).getStanding(*a), *a);
    std::vector<double> seen;
    // Notes b's standing toward a at the moment of each change message, because the end value
    // alone would not show that the penalties come one after another. Messages about other
    // diplomacies are ignored by comparing the data pointer.
    struct Watch : orvek::core::Messenger {
        Diplomacy* watched;
        Player* toward;
        std::vector<double>* seen;
        void onMessage(const orvek::core::Message& message) override {
            if (message.getType() == WorldMessage::DIPLOMACY_CHANGED && message.getData() == watched) {
                seen->push_back(watched->getStanding(*toward));
            }
        }
    } watch;
    watch.watched = &of(b);
    watch.toward = a;
    watch.seen = &seen;
    world->addReceiver(&watch);
    ASSERT_TRUE(of(a).performAction(Action::Condemn, *b, "", "", ""));
    // The watcher lives on the stack and the world outlives this test body, so it must be
    // unregistered before it goes out of scope.
    world->removeReceiver(&watch);

    EXPECT_FALSE(of(a).hasAlly(*b));
    EXPECT_FALSE(of(b).hasAlly(*a));
    EXPECT_FALSE(of(a).hasNonAggressionPartner(*b));
    EXPECT_FALSE(of(b).hasNonAggressionPartner(*a));
    EXPECT_TRUE(of(a).hasEnemy(*b));
    EXPECT_TRUE(of(b).hasEnemy(*a));
    // The one who condemns loses only 0.45, from 0.9 to 0.45. The three separate losses fall on
    // the condemned side.
    EXPECT_NEAR(of(a).getStanding(*b), 0.45, 1e-12);
    // B loses 0.45 for the alliance, 0.15 for the pact, then 0.45 for the war.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 0.45, 1e-12);
    EXPECT_NEAR(seen[1], 0.30, 1e-12);
    // The last loss would give 0.30 - 0.45 = -0.15, which is clamped to 0. The order of the three
    // steps shows in these values, since the smaller loss of 0.15 lies between the two larger
    // ones.
    EXPECT_DOUBLE_EQ(seen[2], 0.0);
    EXPECT_EQ(of(a).getContractLog().back().type, Diplomacy::WarContract);
}

TEST_F(DiplomacyTest, EnteringWarEndsTradeQuietlyAndAnnouncesTwoChanges) {
    b->addContact(*a);
    of(a).enterTradingPact(*b);
    of(a).enterResearchPact(*b);
    // Making contact and entering the pacts may leave messages behind, so the recorder is emptied
    // to make the count below belong to the war alone.
    messages.clear();
    const double before = of(a).getStanding(*b);
    of(a).enterWar(*b);
    // One message for each side, first for the player who enters the war and then for the other.
    // The trading and research pacts that end on the way must not announce themselves.
    EXPECT_EQ(messages.count(WorldMessage::DIPLOMACY_CHANGED), 2u);
    EXPECT_EQ(messages.data[0], &of(a));
    EXPECT_EQ(messages.data[1], &of(b));
    EXPECT_FALSE(of(a).hasTradingPartner(*b));
    EXPECT_FALSE(of(b).hasResearchPartner(*a));
    // A single loss of 0.45 for the war: losing the two pacts costs this side no standing of its
    // own.
    EXPECT_NEAR(of(a).getStanding(*b), before - 0.45, 1e-12);
    // A suppression that stayed switched on after the war was entered would swallow the later
    // messages of the whole world, so the flag has to be off again.
    EXPECT_FALSE(world->isSuppressSendingMessages());
}

TEST_F(DiplomacyTest, DeclaringWarRaisesEventsForTheContactsAndTheFlavourOnce) {
    c->addContact(*a);
    ASSERT_TRUE(of(a).performAction(Action::DeclareWar, *b, "", "", ""));
    // B met A through the declaration; C knew A already.
    EXPECT_EQ(receiversOf(tarsune::world::Event::WarEntered), (std::vector<unsigned int>{b->getID(), c->getID()}));
    // The flavour event goes to the two parties, while the event about the war above goes to those
    // who know the declarer, c among them.
    EXPECT_EQ(receiversOf(tarsune::world::Event::FlavorWarDeclared), (std::vector<unsigned int>{a->getID(), b->getID()}));
    // The offer goes through in the same turn as the declaration, although canPerformAction
    // refuses it for the first 10 turns. Performing an action does not apply those waiting times,
    // so callers that need them must ask first.
    ASSERT_TRUE(of(a).performAction(Action::OfferPeace, *b, "", "", ""));
    ASSERT_TRUE(of(b).performAction(Action::PeaceAccepted, *a, "", "", ""));
    ASSERT_TRUE(of(b).performAction(Action::DeclareWar, *a, "", "", ""));
    // Still the two events of the first war: a second war between the same players, declared from
    // the other side, adds none.
    EXPECT_EQ(receiversOf(tarsune::world::Event::FlavorWarDeclared).size(), 2u);
    for (const auto* event : world->getEventManager().getItems()) {
        if (event->getType() == tarsune::world::Event::WarEntered) {
            orvek::core::Packet data(event->getData().getData());
            unsigned int first = 0;
            unsigned int second = 0;
            data.decode(first, 1);
            data.decode(second, 1);
            // Either order of the two IDs is right, because the list holds the events of both
            // wars, one declared by a and one by b.
            EXPECT_TRUE((first == a->getID() && second == b->getID()) || (first == b->getID() && second == a->getID()));
        }
    }
}

TEST_F(DiplomacyTest, CreditsStandingDelta) {
    struct Case {
        double amount;
        double income;
        double delta;
    };
    // The full change of 0.15 is earned by ten turns of income: 50 credits at an income of 100 are
    // 50 / 1000 = 0.05 of it, so 0.0075, and 1000 credits are all of it. Without a positive income
    // there is nothing to divide by, and a payment of 50 counts in full. A tribute gives the same
    // amounts with the sign reversed.
    const std::vector<Case> cases = {{50.0, 100.0, 0.0075}, {1000.0, 100.0, 0.15}, {50.0, 0.0, 0.15},
                                     {50.0, -20.0, 0.15}, {0.0, 100.0, 0.0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Diplomacy::getCreditsStandingDelta(Diplomacy::STANDING_DELTA_GIFT_ACCEPTED, c.amount, c.income),
                    c.delta, 1e-15)
            << c.amount << " " << c.income;
        EXPECT_NEAR(Diplomacy::getCreditsStandingDelta(Diplomacy::STANDING_DELTA_TRIBUTE_ACCEPTED, c.amount, c.income),
                    -c.delta, 1e-15);
    }
}

TEST_F(DiplomacyTest, GiftsAndTributesMoveCreditsAndStandings) {
    a->setCredits(100.0);
    b->setCredits(30.0);
    const double ab = of(a).getStanding(*b);
    const double ba = of(b).getStanding(*a);
    // B accepts the 40 credits A offered: B receives.
    ASSERT_TRUE(of(b).performAction(Action::GiftAccepted1, *a, "40", "", ""));
    // The credits flow against the direction of the action: b performs the acceptance, yet a is
    // the one who pays, 100 - 40 = 60, and b gets 30 + 40 = 70.
    EXPECT_DOUBLE_EQ(a->getCredits(), 60.0);
    EXPECT_DOUBLE_EQ(b->getCredits(), 70.0);
    EXPECT_NEAR(of(a).getStanding(*b), ab + 0.15, 1e-12);
    EXPECT_NEAR(of(b).getStanding(*a), ba + 0.15, 1e-12);
    // B pays the 80 credits A demanded, beyond its credits.
    ASSERT_TRUE(of(b).performAction(Action::TributeAccepted1, *a, "80", "", ""));
    // The payer may go below zero for a tribute: 70 - 80 = -10. The demanding side receives the
    // full 80, so no credits appear or vanish.
    EXPECT_DOUBLE_EQ(b->getCredits(), -10.0);
    EXPECT_DOUBLE_EQ(a->getCredits(), 140.0);
    // The tribute takes back the 0.15 that the gift had given b's standing, so it is at its start
    // again. The receiver's standing toward the payer does not move.
    EXPECT_NEAR(of(b).getStanding(*a), ba, 1e-12);
    EXPECT_NEAR(of(a).getStanding(*b), ab + 0.15, 1e-12);
    // Credits for a deal move at most what the payer has.
    ASSERT_TRUE(of(b).performAction(Action::AcceptCreditsForDeal1, *a, "5", "27", ""));
    // The payer stands at -10 and has nothing to give, so the 5 credits don't move. The debt must
    // not turn into a payment in the other direction either.
    EXPECT_DOUBLE_EQ(b->getCredits(), -10.0);
    EXPECT_DOUBLE_EQ(a->getCredits(), 140.0);
    // The deal type carries the action that was paid for, so the pact comes into force although no
    // credits could move, and the acceptance is the last entry in the log of a, not just of the
    // one who paid.
    EXPECT_TRUE(of(a).hasNonAggressionPartner(*b));
    EXPECT_EQ(of(a).getActionLog().back().type, Action::NonAggressionPactAccepted);
}

TEST_F(DiplomacyTest, DenouncingSwaysThirdPlayers) {
    c->addContact(*a);
    c->addContact(*b);
    // The third player thinks better of b, at 0.9, than of a, at 0.5. That difference gives it a
    // side to take in the quarrel.
    of(c).changeStanding(0.9 - of(c).getStanding(*b), *b);
    of(c).changeStanding(0.5 - of(c).getStanding(*a), *a);
    of(a).changeStanding(0.5 - of(a).getStanding(*b), *b);
    // A rejects being denounced by B.
    ASSERT_TRUE(of(a).performAction(Action::RejectDenounce, *b, "", "", ""));
    // The rejection costs b 0.075 in a's eyes, from 0.5 to 0.425, and a loses 0.06 in the eyes of
    // c, from 0.5 to 0.44, although c took no part in the exchange.
    EXPECT_NEAR(of(a).getStanding(*b), 0.425, 1e-12);
    EXPECT_NEAR(of(c).getStanding(*a), 0.44, 1e-12);
}

TEST_F(DiplomacyTest, QueuedActionsArePerformedInOrderAndCleared) {
    // An empty queue must be harmless, and it must leave no trace in the log.
    of(a).performQueuedActions();
    EXPECT_TRUE(of(a).getActionLog().empty());
    of(a).queueAction(Action::OfferTradingPact, *b);
    of(a).queueAction(Action::Praise, *c);
    of(a).performQueuedActions();
    // The queue has to be empty afterwards, or the next call would perform the same offers again.
    // The log then proves the order: the trading pact first, the praise second.
    EXPECT_TRUE(of(a).getQueuedActions().empty());
    ASSERT_EQ(of(a).getActionLog().size(), 2u);
    EXPECT_EQ(of(a).getActionLog()[0].type, Action::OfferTradingPact);
    EXPECT_EQ(of(a).getActionLog()[1].playerID, c->getID());
}

TEST_F(DiplomacyTest, HumanReceiversGetTheMessageNativesNever) {
    std::vector<unsigned int> received;
    struct Inbox : orvek::core::Messenger {
        std::vector<unsigned int>* received;
        void onMessage(const orvek::core::Message& message) override {
            if (message.getType() == WorldMessage::DIPLOMACY_ACTION_RECEIVED) {
                // Only the code is kept. The message passes a plain pointer to the action, and
                // nothing here promises that the action lives on after the call.
                received->push_back(static_cast<DiplomacyAction*>(message.getData())->getType());
            }
        }
    } inbox;
    inbox.received = &received;
    world->addReceiver(&inbox);
    of(a).performAction(Action::OfferTradingPact, *b, "", "", "");
    of(natives).performAction(Action::DeclareWar, *a, "", "", "");
    // Up to here b receives as a human. From now on it is a computer player, which answers by
    // itself while the action toward it is being performed.
    b->setHumanControlled(false);
    b->setAIControlled(true);
    of(a).performAction(Action::Praise, *b, "", "", "");
    world->removeReceiver(&inbox);
    // The computer receiver's answer to the praise reaches the human actor;
    // the natives' declaration reaches no dialogue.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], Action::OfferTradingPact);
    // Both answers are allowed, as the test does not fix how the computer player decides. What
    // counts is that exactly one answer arrives and that the praise itself caused no message.
    EXPECT_TRUE(received[1] == Action::AcceptPraise || received[1] == Action::RejectPraise) << received[1];
    // Natives make no contact.
    EXPECT_FALSE(a->hasContact(*natives));
    EXPECT_TRUE(b->hasContact(*a));
}

TEST_F(DiplomacyTest, ClientCommandsAreCheckedBeforeAnythingChanges) {
    a->setCredits(100.0);
    b->setCredits(50.0);
    // The ID is read once and used by all rows, also after the world has been rebuilt, which
    // relies on the players getting the same IDs each time.
    const unsigned int A = a->getID();
    struct Case {
        const char* name;
        std::function<void()> setup;
        unsigned int sender;
        unsigned int type;
        Player** actor;
        // Null in this field itself means that the action has no receiver. Otherwise it points to
        // the fixture's member, which the rebuild fills with the new player.
        Player** receiver;
        const char* amount;
        const char* dealType;
        const char* caption;
    };
    const std::vector<Case> refused = {
        {"another player's action", [] {}, 1, Action::OfferTradingPact, &a, &b, "", "", ""},
        {"code 0", [] {}, A, 0, &a, &b, "", "", ""},
        {"code 68", [] {}, A, 68, &a, &b, "", "", ""},
        {"no receiver", [] {}, A, Action::OfferTradingPact, &a, nullptr, "", "", ""},
        {"toward itself", [] {}, A, Action::OfferTradingPact, &a, &a, "", "", ""},
        {"an offer the rules refuse", [] {}, A, Action::OfferAlliance, &a, &b, "", "", ""},
        {"an offer with an amount", [] {}, A, Action::OfferTradingPact, &a, &b, "5", "", ""},
        {"a caption with markup", [] {}, A, Action::OfferTradingPact, &a, &b, "", "", "<b>"},
        {"a forged acceptance", [] {}, A, Action::AllianceAccepted, &a, &b, "", "", ""},
        {"a forged gift acceptance", [] {}, A, Action::GiftAccepted1, &a, &b, "1000", "", ""},
        {"a reply that answers something else",
         [&] { of(b).performAction(Action::OfferTradingPact, *a, "", "", ""); }, A, Action::PeaceAccepted, &a, &b, "",
         "", ""},
        {"a gift that is not a number",
         [&] { of(b).performAction(Action::GiftAccepted0, *a, "", "", ""); }, A, Action::OfferCredits, &a, &b, "1e3",
         "", ""},
        {"a gift of nan", [&] { of(b).performAction(Action::GiftAccepted0, *a, "", "", ""); }, A, Action::OfferCredits,
         &a, &b, "nan", "", ""},
        {"a negative gift", [&] { of(b).performAction(Action::GiftAccepted0, *a, "", "", ""); }, A,
         Action::OfferCredits, &a, &b, "-5", "", ""},
        {"accepting another amount than offered",
         [&] { of(b).performAction(Action::OfferCredits, *a, "20", "", ""); }, A, Action::GiftAccepted1, &a, &b, "30",
         "", ""},
        {"a deal for another code",
         [&] { of(b).performAction(Action::OfferTradingPact, *a, "", "", ""); }, A, Action::DemandCreditsForDeal, &a,
         &b, "", "27", ""},
        {"a deal that is not a code",
         [&] { of(b).performAction(Action::OfferTradingPact, *a, "", "", ""); }, A, Action::DemandCreditsForDeal, &a,
         &b, "", "x", ""},
        {"paying for another deal than negotiated",
         [&] { of(b).performAction(Action::DemandCreditsInDeal, *a, "10", "35", ""); }, A,
         Action::AcceptCreditsForDeal1, &a, &b, "10", "24", ""},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        a->setCredits(100.0);
        b->setCredits(50.0);
        c.setup();
        // Taken after the row's preparation, because that already fills logs. From here on a
        // refused command must leave both players' diplomacy, their credits and the number of
        // events as they are.
        const std::string before = snapshot(a) + snapshot(b);
        const std::size_t events = world->getEventManager().getItems().size();
        EXPECT_FALSE(send(c.sender, c.type, *c.actor, c.receiver == nullptr ? nullptr : *c.receiver, c.amount,
                          c.dealType, c.caption));
        EXPECT_EQ(snapshot(a) + snapshot(b), before);
        EXPECT_EQ(world->getEventManager().getItems().size(), events);
    }

    // Gifts and demands beyond the payer's credits are the payer's debt:
    // they pass, and a payment for a deal moves what the payer holds.
    const struct {
        const char* name;
        std::function<void()> setup;
        unsigned int type;
        const char* amount;
        const char* dealType;
        // The credits expected afterwards. Naming an amount moves nothing, so the first two rows
        // keep 100 and 50. The payment for the deal moves what the payer has, 100 of the 150,
        // which leaves 0 and 150.
        double creditsA;
        double creditsB;
    } beyond[] = {
        {"a gift beyond the giver's credits", [&] { of(b).performAction(Action::GiftAccepted0, *a, "", "", ""); },
         Action::OfferCredits, "101", "", 100.0, 50.0},
        {"a tribute beyond the payer's credits",
         [&] { of(b).performAction(Action::TributeAccepted0, *a, "", "", ""); }, Action::DemandCredits, "51", "", 100.0,
         50.0},
        {"paying for a deal beyond the payer's credits",
         [&] { of(b).performAction(Action::DemandCreditsInDeal, *a, "150", "35", ""); }, Action::AcceptCreditsForDeal1,
         "150", "35", 0.0, 150.0},
    };
    for (const auto& row : beyond) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        a->setCredits(100.0);
        b->setCredits(50.0);
        row.setup();
        EXPECT_TRUE(send(A, row.type, a, b, row.amount, row.dealType));
        // The amounts of the first two rows stay unchanged, so the log entry is what shows that
        // the command was carried out and not dropped.
        EXPECT_EQ(of(a).getActionLog().back().type, row.type);
        EXPECT_DOUBLE_EQ(a->getCredits(), row.creditsA);
        EXPECT_DOUBLE_EQ(b->getCredits(), row.creditsB);
    }
    // The payer accepts the demand beyond its credits and runs into debt.
    TearDown();
    SetUp();
    b->setCredits(50.0);
    a->setCredits(100.0);
    // The demand that follows counts only as a reply, so a has to agree to pay a tribute first.
    // This step is performed directly, the next two travel as commands.
    of(a).performAction(Action::TributeAccepted0, *b, "", "", "");
    ASSERT_TRUE(send(b->getID(), Action::DemandCredits, b, a, "120", "", "DemandCredits3"));
    ASSERT_TRUE(send(A, Action::TributeAccepted1, a, b, "120"));
    // A tribute is paid in full even when the payer can't cover it: 100 - 120 = -20 on one side
    // and 50 + 120 = 170 on the other. The payment for a deal above stopped at what the payer
    // held.
    EXPECT_DOUBLE_EQ(a->getCredits(), -20.0);
    EXPECT_DOUBLE_EQ(b->getCredits(), 170.0);

    // The whole road of a paid deal, every step as the clients send it.
    TearDown();
    SetUp();
    a->setCredits(100.0);
    b->setCredits(50.0);
    const unsigned int B = b->getID();
    // Each step is valid only as an answer to the one before: an offer, the wish to be paid for
    // it, the consent to pay, the price of 60, and the payment. Leaving one out or changing the
    // order would get the next one refused.
    ASSERT_TRUE(send(A, Action::OfferTradingPact, a, b));
    ASSERT_TRUE(send(B, Action::DemandCreditsForDeal, b, a, "", "35"));
    ASSERT_TRUE(send(A, Action::AcceptCreditsForDeal0, a, b));
    ASSERT_TRUE(send(B, Action::DemandCreditsInDeal, b, a, "60", "35", "DemandCredits2"));
    // A wrong amount is refused without closing the exchange. The right payment on the next line
    // has to find the demand for 60 still waiting.
    EXPECT_FALSE(send(A, Action::AcceptCreditsForDeal1, a, b, "70", "35"));
    ASSERT_TRUE(send(A, Action::AcceptCreditsForDeal1, a, b, "60", "35"));
    // The price moves once, 100 - 60 = 40 and 50 + 60 = 110, and the trading pact that started the
    // exchange is in force for it.
    EXPECT_DOUBLE_EQ(a->getCredits(), 40.0);
    EXPECT_DOUBLE_EQ(b->getCredits(), 110.0);
    EXPECT_TRUE(of(a).hasTradingPartner(*b));
    // The exchange is settled: the same payment again is refused.
    EXPECT_FALSE(send(A, Action::AcceptCreditsForDeal1, a, b, "60", "35"));
    EXPECT_DOUBLE_EQ(a->getCredits(), 40.0);
}

TEST_F(DiplomacyTest, RecordsRoundTripThroughTheStream) {
    // Turn 300 does not fit into one byte, so the log entry checked below comes back right only if
    // turns are stored in a wider field.
    setTurn(300);
    of(a).enterAlliance(*b);
    of(a).enterWar(*c);
    of(a).logAction(Action::Praise, *c);
    of(natives).setAggression(*a, -3.5);
    orvek::core::Packet packet;
    world->getSerializer().serializeWorld(packet);

    // The records are read into a second world that has loaded its definitions first, so nothing
    // found there can be left over from the original.
    auto copy = std::make_unique<tarsune::world::World>(*language, false);
    tarsune::testing::WorldLoader loader(*copy);
    loader.load(tarsune::core::Data::DIRECTORY);
    std::string error;
    ASSERT_TRUE(copy->getSerializer().deserialize(packet, error)) << error;
    // The players are looked up by ID in the copy, because a relation in the copy refers to the
    // copy's own players and not to those of the original.
    Player& ca = copy->getPlayerManager().get(a->getID());
    Player& cb = copy->getPlayerManager().get(b->getID());
    Player& cc = copy->getPlayerManager().get(c->getID());
    const Diplomacy& read = ca.getDiplomacy();
    EXPECT_TRUE(read.hasAlly(cb));
    EXPECT_TRUE(read.hasEnemy(cc));
    // The war was entered from one side only, but both sides must hold it after reading, or the
    // two players would disagree about being enemies.
    EXPECT_TRUE(cc.getDiplomacy().hasEnemy(ca));
    EXPECT_EQ(read.getStandings(), of(a).getStandings());
    ASSERT_EQ(read.getActionLog().size(), of(a).getActionLog().size());
    EXPECT_EQ(read.getActionLog(), of(a).getActionLog());
    EXPECT_EQ(read.getActionLog().back().turn, 300u);
    EXPECT_EQ(read.getContractLog(), of(a).getContractLog());
    EXPECT_DOUBLE_EQ(copy->getPlayerManager().get(natives->getID()).getDiplomacy().getAggression(ca), -3.5);

    // A live update leaves the counters as they were.
    orvek::core::Packet update;
    world->getSerializer().serializeDiplomacy(of(natives), update, tarsune::world::Serializer::Pass::FULL);
    of(natives).setAggression(*a, 7.0);
    ASSERT_TRUE(copy->getSerializer().deserialize(update, error)) << error;
    EXPECT_DOUBLE_EQ(copy->getPlayerManager().get(natives->getID()).getDiplomacy().getAggression(ca), -3.5);
}

TEST_F(DiplomacyTest, BadRecordsAreRefusedWhole) {
    using Pass = tarsune::world::Serializer::Pass;
    // A record starts with three single bytes: the kind of object, the pass that tells which parts
    // follow, and the ID of the player it belongs to.
    const auto header = [](orvek::core::Packet& packet, unsigned int pass, unsigned int id) {
        packet << static_cast<unsigned char>(tarsune::world::Serializer::ObjectID::DIPLOMACY)
               << static_cast<unsigned char>(pass) << static_cast<unsigned char>(id);
    };
    // A count of two bytes and then that many doubles. The natives' counters have the same layout,
    // so the same helper writes them further down.
    const auto standings = [](orvek::core::Packet& packet, unsigned int count, double value) {
        packet << static_cast<unsigned short>(count);
        for (unsigned int i = 0; i < count; ++i) {
            packet << value;
        }
    };
    // Two counts of zero, for the action log and the contract log, which come between the
    // standings and the counters.
    const auto emptyLogs = [](orvek::core::Packet& packet) {
        packet << static_cast<unsigned short>(0) << static_cast<unsigned short>(0);
    };
    struct Case {
        const char* name;
        std::function<void(orvek::core::Packet&)> body;
    };
    const unsigned int A = a->getID();
    const std::vector<Case> cases = {
        {"unknown player", [&](orvek::core::Packet& p) { header(p, Pass::REFERENCES, 9); }},
        {"short standings",
         [&](orvek::core::Packet& p) {
             header(p, Pass::VALUES, A);
             // One value short: the cases that get past the standings all write 16, so a count of
             // 15 must be refused even though each value in it is fine.
             standings(p, 15, 0.5);
         }},
        {"standing above 1",
         [&](orvek::core::Packet& p) {
             header(p, Pass::VALUES, A);
             standings(p, 16, 1.5);
         }},
        {"standing not a number",
         [&](orvek::core::Packet& p) {
             header(p, Pass::VALUES, A);
             // Not-a-number compares false with both bounds, so a plain test for being below 0 or
             // above 1 would let it through.
             standings(p, 16, std::nan(""));
         }},
        {"unknown action code in the log",
         [&](orvek::core::Packet& p) {
             header(p, Pass::VALUES, A);
             standings(p, 16, 0.5);
             p << static_cast<unsigned short>(1);
             // An entry is a turn of four bytes, then the code and the player in one byte each.
             // The turn and the player are plausible, so the code 99, beyond the highest one of
             // 67, is what must be caught.
             p.encode(3u, 4);
             p << static_cast<unsigned char>(99) << static_cast<unsigned char>(1);
         }},
        {"contract type 2",
         [&](orvek::core::Packet& p) {
             header(p, Pass::VALUES, A);
             standings(p, 16, 0.5);
             // The action log is left empty so that the reader gets as far as the contract log,
             // whose single entry has a type that must be refused.
             p << static_cast<unsigned short>(0) << static_cast<unsigned short>(1);
             p.encode(3u, 4);
             p << static_cast<unsigned char>(2) << static_cast<unsigned char>(1);
         }},
        {"too many counters",
         [&](orvek::core::Packet& p) {
             header(p, Pass::VALUES, A);
             standings(p, 16, 0.5);
             emptyLogs(p);
             // Everything before is valid, and 17 counters are one more than the 16 standings. The
             // check on the count has to work even this late in the record.
             standings(p, 17, 0.0);
         }},
        {"a partner that does not exist",
         [&](orvek::core::Packet& p) {
             header(p, Pass::REFERENCES, A);
             // The list names one partner with ID 12, a number that belongs to no player of this
             // world.
             p << static_cast<unsigned short>(1) << static_cast<unsigned short>(12);
         }},
        {"a record that ends early",
         [&](orvek::core::Packet& p) {
             header(p, Pass::FULL, A);
             // A full record goes on after the standings, so the reader runs out of data at the
             // logs. By then it has read valid standings, which must not stay behind in the
             // player.
             standings(p, 16, 0.5);
         }},
    };
    // Gives the record something to lose. A reader that emptied the relations before it found the
    // mistake would change the snapshot.
    of(a).enterAlliance(*b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = snapshot(a);
        orvek::core::Packet packet;
        // A sound record of another player comes first, so the reader has to get through it and
        // meet the bad one in the middle of a packet.
        world->getSerializer().serializeDiplomacy(of(b), packet, Pass::FULL);
        c.body(packet);
        std::string error;
        EXPECT_FALSE(world->getSerializer().deserialize(packet, error));
        EXPECT_NE(error.find("diplomacy"), std::string::npos) << error;
        EXPECT_EQ(snapshot(a), before);
    }
}

TEST_F(DiplomacyTest, RelationTexts) {
    // Kept as a function because the texts are needed again after each rebuild in the table below.
    // Short invented words stand for the real ones, so the expected strings don't depend on the
    // shipped translations.
    const auto setKeys = [this] {
        const std::vector<std::pair<std::string, std::string>> keys = {
            {"GUI/Alliance", "Alliance"}, {"GUI/War", "War"},          {"GUI/NonAggressionPact", "Pact"},
            {"GUI/OpenBorders", "Open"}, {"GUI/ResearchPact", "Lab"}, {"GUI/TradingPact", "Trade"},
            {"GUI/(TURNS)", "(%1%)"},    {"GUI/Eliminated", "Gone"},
        };
        for (const auto& [key, value] : keys) {
            language->set(key, value);
        }
        for (unsigned int grade = 0; grade <= 6; ++grade) {
            language->set("GUI/DetailedStanding" + std::to_string(grade), "Grade" + std::to_string(grade));
        }
    };
    setKeys();
    EXPECT_EQ(of(a).getString(*b, true), "");
    setTurn(2);
    of(a).enterAlliance(*b);
    of(a).enterTradingPact(*b);
    of(a).enterWar(*c);
    setTurn(20);
    EXPECT_EQ(of(a).getString(*b, false),
              "<br/><icon texture='GUI/Bullet'/><style name='Small' color='Green'/>Alliance<style name='Small'/>"
              "<br/><icon texture='GUI/Bullet'/>Trade");
    // With the flag set, the trading line also shows what the pact brings, here zero credits. The
    // alliance line stays the same, as it has no income to show.
    EXPECT_EQ(of(a).getString(*b, true),
              "<br/><icon texture='GUI/Bullet'/><style name='Small' color='Green'/>Alliance<style name='Small'/>"
              "<br/><icon texture='GUI/Bullet'/>Trade " +
                  tarsune::world::Formatter::formatResource(0.0, true, true, false) +
                  " <icon texture='Resources/Credits'/>");
    EXPECT_EQ(of(a).getString(*c, false),
              "<br/><icon texture='GUI/Bullet'/><style name='Small' color='Red'/>War<style name='Small'/>");
    of(a).changeStanding(0.9 - of(a).getStanding(*b), *b);
    EXPECT_EQ(of(a).getDetailedStandingString(*language, *b), "Grade5");
    // A defeated player keeps its standing and loses its lines: the relation text becomes empty
    // while the grade of 0.9 stays 5.
    b->setDefeated(true);
    EXPECT_EQ(of(a).getString(*b, false), "");
    EXPECT_EQ(of(a).getDetailedStandingString(*language, *b), "Grade5");

    // The countdown after a pact ended, whether A ended it with B or heard
    // of an end from anyone: 5 down to 0 turns, gone on the sixth.
    struct Case {
        unsigned int code;
        bool towardB;
        unsigned int ago;
        const char* text;
    };
    // The number shown is 5 minus the turns gone by, so an end 2 turns ago gives 3. At 0 the line
    // is still there, and one turn later it is gone. The fourth row shows that a's own ending of a
    // pact with c says nothing about b.
    const std::vector<Case> cases = {
        {Action::TerminateNonAggressionPact, true, 0, "<br/><icon texture='GUI/Bullet'/>Pact (5)"},
        {Action::TerminateNonAggressionPact, true, 5, "<br/><icon texture='GUI/Bullet'/>Pact (0)"},
        {Action::TerminateNonAggressionPact, true, 6, ""},
        {Action::TerminateNonAggressionPact, false, 0, ""},
        {Action::NonAggressionPactTerminated, false, 2, "<br/><icon texture='GUI/Bullet'/>Pact (3)"},
        {Action::NonAggressionPactTerminated, false, 6, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.code) + " " + std::to_string(k.ago));
        TearDown();
        SetUp();
        setKeys();
        loggedAgo(a, k.code, k.towardB ? b : c, k.ago);
        EXPECT_EQ(of(a).getString(*b, false), k.text);
    }
    // The last row ended a pact with c and never touched the standing toward b, so this is the
    // grade of an untouched standing.
    EXPECT_EQ(of(a).getDetailedStandingString(*language, *b), "Grade3");
}

// The mood shown follows what the faction did lately: a demand for tribute
// or markets it closed toward us within ten turns shows distrust however
// high its standing; an act toward another faction, a friendly word or an
// older act leaves the standing's own grade.
TEST_F(DiplomacyTest, TheMoodShownFollowsWhatTheFactionDidLately) {
    struct Case {
        const char* name;
        double standing;
        // A negative value means that nothing is logged, which is why the field is signed although
        // the action codes are not.
        int code;
        bool towardB;
        unsigned int ago;
        unsigned int grade;
    };
    // A standing of 0.7 has grade 4 and one of 0.95 grade 6, and an unfriendly act brings both
    // down to 2. It works as a ceiling, so the 0.1 of the last row stays at grade 0 and is not
    // lifted to 2. Nine turns after the act it still applies, after ten it does not.
    const std::vector<Case> cases = {
        {"nothing done", 0.7, -1, true, 0, 4},
        {"a demand for tribute", 0.7, Action::DemandTribute0, true, 0, 2},
        {"markets closed nine turns ago", 0.7, Action::TerminateTradingPact, true, 9, 2},
        {"markets closed ten turns ago", 0.7, Action::TerminateTradingPact, true, 10, 4},
        {"a demand to another faction", 0.7, Action::DemandTribute0, false, 0, 4},
        {"a greeting", 0.95, Action::Greet, true, 0, 6},
        {"a denunciation from an admirer", 0.95, Action::Denounce, true, 1, 2},
        {"a demand from a faction that already hates us", 0.1, Action::DemandTribute0, true, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        for (unsigned int grade = 0; grade <= 6; ++grade) {
            language->set("GUI/DetailedStanding" + std::to_string(grade), "Grade" + std::to_string(grade));
        }
        // The standing is set before the act is logged, and logging does not change the number, so
        // the grade shown can differ from the standing's own only because of the log.
        of(a).changeStanding(k.standing - of(a).getStanding(*b), *b);
        if (k.code >= 0) {
            loggedAgo(a, static_cast<unsigned int>(k.code), k.towardB ? b : c, k.ago);
        }
        EXPECT_EQ(of(a).getShownStandingGrade(*b), k.grade);
        // The text follows the grade shown and not the bare standing, so the two must be checked
        // together.
        EXPECT_EQ(of(a).getDetailedStandingString(*language, *b), "Grade" + std::to_string(k.grade));
    }
}

TEST(DiplomacyData, EveryDiplomacyTextExistsInEnglishAndGerman) {
    std::vector<std::string> keys = {"GUI/Alliance",    "GUI/War",          "GUI/NonAggressionPact",
                                     "GUI/OpenBorders", "GUI/ResearchPact", "GUI/TradingPact",
                                     "GUI/(TURNS)",     "GUI/Eliminated"};
    for (unsigned int grade = 0; grade <= 6; ++grade) {
        keys.push_back("GUI/DetailedStanding" + std::to_string(grade));
    }
    for (const auto& [code, hint] : DiplomacyAction::HINT_MAP) {
        // An empty hint is a deliberate entry without a text, so no key is asked for. The others
        // are looked up below the dialogue texts.
        if (!hint.empty()) {
            keys.push_back("Dialogue/" + hint);
        }
    }
    for (const char* language : {"English", "German"}) {
        // A new table for each language, so that a text found in English can't hide a gap in
        // German.
        orvek::core::LanguageManager table("language");
        // The path is relative, so the test finds the texts only when it runs from a directory
        // that lies beside the data folder.
        table.setFromDirectory(std::string("../Data/Core/Languages/") + language + "/");
        for (const std::string& key : keys) {
            EXPECT_NE(table.contains(key), nullptr) << language << " " << key;
        }
        // The number of turns is put in at this mark. A translation without it would exist and
        // still show a countdown with no number.
        EXPECT_NE(table.get("GUI/(TURNS)").find("%1%"), std::string::npos) << language;
    }
}

} // namespace
