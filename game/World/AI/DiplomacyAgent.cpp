/*
 * Decides what a computer player proposes and replies. On a pass, process scores the allowed
 * proposals toward its contacts into candidates and queues at most the best one; respondToAction
 * answers a received action straight away, finding the possible replies in the tables of
 * DiplomacyAnswers. Both rest on getActionScore, which mixes standing, faction aggressiveness,
 * statistics and chance, so two calls for the same action can differ. Replies are performed
 * through answer, which first checks that the exchange still waits for them.
 */
#include "game/World/AI/DiplomacyAgent.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Rand.h"
#include "game/World/AI/AIPass.h"
#include "game/World/Diplomacy.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/DiplomacyAnswers.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/Statistics.h"

namespace tarsune::world::ai {

using Action = DiplomacyAction;

const double DiplomacyAgent::ACTION_SCORE_ACCEPT = 0.5;
const double DiplomacyAgent::ACTION_SCORE_ACCEPT_CONDITIONALLY = 0.4;
const double DiplomacyAgent::ACTION_SCORE_DEVIATION_MAX = 0.1;
// The difficulties are subtracted from the scores, so a higher one makes an action less
// attractive. The negative one for peace therefore adds 0.1.
const double DiplomacyAgent::DIFFICULTY_ALLIANCE = 0.25;
const double DiplomacyAgent::DIFFICULTY_GIFT = 0.1;
const double DiplomacyAgent::DIFFICULTY_NON_AGGRESSION_PACT = 0.0;
const double DiplomacyAgent::DIFFICULTY_OPEN_BORDERS = 0.0;
const double DiplomacyAgent::DIFFICULTY_PEACE = -0.1;
const double DiplomacyAgent::DIFFICULTY_RESEARCH_PACT = 0.0;
const double DiplomacyAgent::DIFFICULTY_SHARE_MAP = 0.1;
const double DiplomacyAgent::DIFFICULTY_TRADING_PACT = 0.0;
const double DiplomacyAgent::DIFFICULTY_TRIBUTE = 0.1;

namespace {

// The actions an initiative weighs toward each contact, in this order.
const unsigned int PROPOSALS[] = {
    Action::DeclareWar,          Action::DemandTribute0,     Action::DemandWithdrawal,
    Action::Denounce,            Action::OfferAlliance,      Action::OfferGift0,
    Action::OfferNonAggressionPact, Action::OfferOpenBorders, Action::OfferPeace,
    Action::OfferResearchPact,   Action::OfferShareMap,      Action::OfferTradingPact,
    Action::Praise,              Action::TerminateAlliance,  Action::TerminateNonAggressionPact,
    Action::TerminateResearchPact, Action::TerminateTradingPact,
};

// A uniform number in [0, 1) from the calling thread's generator.
double draw() { return orvek::core::getThreadRand()._get(0.0, 1.0); }

} // namespace

DiplomacyAgent::DiplomacyAgent(AI& ai) : Agent(ai) {}

DiplomacyAgent::~DiplomacyAgent() = default;

double DiplomacyAgent::getScoreDeviation() const {
    return orvek::core::getThreadRand()._get(-ACTION_SCORE_DEVIATION_MAX, ACTION_SCORE_DEVIATION_MAX);
}

double DiplomacyAgent::getPaymentScore(const std::string& amount) const {
    // Drawn before the amount is parsed, so each call takes one number from the generator even
    // when the amount is rejected.
    const double r = draw();
    double value = 0.0;
    try {
        value = orvek::core::toDouble(amount);
    } catch (const std::exception&) {
        return 0.0;
    }
    const double credits = player.getCredits();
    // Nothing is paid out of an empty or overdrawn account, nor an amount
    // that is not a number of credits.
    if (!std::isfinite(value) || value < 0.0 || credits <= 0.0) {
        return 0.0;
    }
    // The bar rises with the share of the credits asked for. With 200 credits, an amount of 100
    // sets it at 0.6 * 0.5 + 0.2 = 0.5, so about half the draws pay; an amount of 200 sets it at
    // 0.8, so about one in five does.
    return r >= 0.6 * (value / credits) + 0.2 ? 1.0 : 0.0;
}

double DiplomacyAgent::getActionScore(unsigned int code, const Player& other, const std::string& amount,
                                      const std::string& dealType) const {
    // Some scores derive from another action's score. That call draws a new deviation, so an offer
    // and its termination weighed in the same pass need not add up to 1. The recursion ends
    // because each chain leads to a case with a formula of its own, such as OfferPeace or Praise.
    const auto score = [&](unsigned int of) { return getActionScore(of, other, std::string(), std::string()); };
    const auto standing = [&] { return player.getDiplomacy().getStanding(other); };
    // A player without a faction counts as having aggressiveness 0.
    const auto aggressiveness = [&] {
        const Faction* faction = player.getFaction();
        return faction == nullptr ? 0.0 : faction->getAggressiveness();
    };
    const Statistics& statistics = player.getStatistics();
    switch (code) {
    case Action::DeclareWar:
        return 1.0 - score(Action::OfferPeace);
    // Only the distance of the average weight from 0.5 counts, not its direction: 0.2 and 0.8 both
    // add 0.3. With a standing of 1 that gives -0.25 + 0.5 + 0.3 = 0.55 before the deviation.
    case Action::OfferAlliance:
        return getScoreDeviation() - DIFFICULTY_ALLIANCE + 0.5 * standing() +
               std::abs(statistics.getAverageWeight(other) - 0.5);
    case Action::OfferNonAggressionPact:
        return score(Action::OfferPeace) - DIFFICULTY_NON_AGGRESSION_PACT;
    // War, non-aggression pacts, withdrawal, open borders and the first tribute answer build on
    // this score, so a change here shifts them too. Standing 0, aggressiveness 0 and military
    // weight 0.5 give 0.1 + 0.25 + 0.25 = 0.6 before the deviation, which leaves about 0.4 for
    // DeclareWar.
    case Action::OfferPeace:
        return getScoreDeviation() - DIFFICULTY_PEACE + 0.25 * (standing() + 1.0 - aggressiveness()) +
               0.5 * (1.0 - statistics.getMilitaryWeight(other));
    case Action::OfferResearchPact:
        return getScoreDeviation() - DIFFICULTY_RESEARCH_PACT +
               0.5 * (standing() + 1.0 - statistics.getResearchWeight(other));
    case Action::OfferTradingPact:
        return getScoreDeviation() - DIFFICULTY_TRADING_PACT +
               0.5 * (standing() + 1.0 - statistics.getEconomyWeight(other));
    case Action::TerminateAlliance:
        return 1.0 - score(Action::OfferAlliance);
    case Action::TerminateNonAggressionPact:
        return 1.0 - score(Action::OfferNonAggressionPact);
    case Action::TerminateResearchPact:
        return 1.0 - score(Action::OfferResearchPact);
    case Action::TerminateTradingPact:
        return 1.0 - score(Action::OfferTradingPact);
    case Action::DemandWithdrawal:
        return score(Action::OfferPeace);
    case Action::OfferGift0:
        return getScoreDeviation() - DIFFICULTY_GIFT + 0.5 * standing() + 0.25 * statistics.getAverageWeight(other) +
               0.25 * (1.0 - aggressiveness());
    // Rises with the same military weight that lowers the wish for peace. A weight of 0.5 with
    // standing and aggressiveness 0 gives -0.1 + 0.4 + 0.1 = 0.4 before the deviation.
    case Action::DemandTribute0:
        return getScoreDeviation() - DIFFICULTY_TRIBUTE + 0.8 * statistics.getMilitaryWeight(other) +
               0.1 * (aggressiveness() + 1.0 - standing());
    // These answers return 1 or 0, so the draw alone decides and no result falls between the two
    // acceptance marks.
    case Action::AcceptCreditsForDeal0:
        return draw() <= 0.33 ? 1.0 : 0.0;
    case Action::AcceptCreditsForDeal1:
    case Action::TributeAccepted1:
        return getPaymentScore(amount);
    case Action::GiftAccepted0:
        return draw() <= 0.75 ? 1.0 : 0.0;
    case Action::GiftAccepted1:
        return draw() <= 0.9 ? 1.0 : 0.0;
    case Action::TributeAccepted0:
        return score(Action::OfferPeace);
    case Action::OfferShareMap: {
        const double own = static_cast<double>(player.getExploredTerritories().size());
        const double theirs = static_cast<double>(other.getExploredTerritories().size());
        // Two empty maps would otherwise divide 0 by 0 and make the score NaN, which breaks the
        // comparisons that rank candidates.
        if (own + theirs == 0.0) {
            return 0.0;
        }
        // Sharing appeals more to the side that knows less: 30 own territories against 90 add 0.5
        // * (1 - 0.25) = 0.375, while 90 against 30 add only 0.125.
        return getScoreDeviation() - DIFFICULTY_SHARE_MAP + 0.5 * (1.0 - own / (own + theirs)) +
               0.25 * (1.0 + standing() - aggressiveness());
    }
    case Action::Denounce:
        return 1.0 - score(Action::Praise);
    case Action::Praise:
        return getScoreDeviation() + 0.75 * standing() + 0.25 * (1.0 - aggressiveness());
    case Action::OfferOpenBorders:
        return score(Action::OfferPeace) - DIFFICULTY_OPEN_BORDERS;
    case Action::TerminateOpenBorders:
        return 1.0 - score(Action::OfferOpenBorders);
    default:
        (void)dealType;
        // A code without a case scores 0, below both marks, so it is neither proposed nor
        // accepted.
        return 0.0;
    }
}

void DiplomacyAgent::addAction(unsigned int code, Player& other) {
    if (!player.getDiplomacy().canPerformAction(code, other)) {
        return;
    }
    candidates.push_back({getActionScore(code, other, std::string(), std::string()), code, &other});
}

void DiplomacyAgent::process() {
    if (player.isDefeated() || player.isNative()) {
        return;
    }
    if (orvek::core::getThreadRand()._get(1, 5) != 1) {
        return;
    }
    // Cleared only once an initiative goes ahead, so after a skipped pass getCandidates still
    // returns the list of the previous one.
    candidates.clear();
    // Contacts by ID, so that the same world gives the same proposals.
    std::vector<Player*> contacts(player.getContacts().begin(), player.getContacts().end());
    // Scoring draws random numbers as it goes, so this order also settles which contact each draw
    // falls to.
    std::sort(contacts.begin(), contacts.end(),
              [](const Player* a, const Player* b) { return a->getID() < b->getID(); });
    for (Player* other : contacts) {
        if (other == nullptr || other->isNative()) {
            continue;
        }
        for (const unsigned int code : PROPOSALS) {
            addAction(code, *other);
        }
    }
    if (candidates.empty()) {
        return;
    }
    // The best score; among equal ones the higher code, then the later contact.
    const auto best = std::max_element(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::make_tuple(a.score, a.code, a.target->getID()) <
               std::make_tuple(b.score, b.code, b.target->getID());
    });
    // Strictly above the mark, unlike the answers: a best score of exactly 0.5 queues nothing.
    if (best->score > ACTION_SCORE_ACCEPT) {
        player.getDiplomacy().queueAction(best->code, *best->target);
    }
}

void DiplomacyAgent::answer(unsigned int code, Player& actor, const std::string& amount, const std::string& dealType,
                            const std::string& caption) const {
    // An answer keeps to the rule that it answers what was received; the
    // checks of a client's command (amounts against what was proposed) are
    // not the agent's.
    if (!player.getDiplomacy().answersPendingMessage(code, actor)) {
        return;
    }
    player.getDiplomacy().performAction(code, actor, amount, dealType, caption);
}

void DiplomacyAgent::answerWithAmount(unsigned int code, Player& actor, double base, const std::string& dealType,
                                      const std::string& prefix) const {
    // n picks the share and is also appended to the caption prefix, so the caption matches the
    // share. A base of 90 gives 22, 45, 67 or 90 for n from 0 to 3, since fractions are rounded
    // down.
    const int n = orvek::core::getThreadRand()._get(0, 3);
    // An overdrawn account is asked for, or gives, nothing.
    const double amount = std::floor(0.25 * std::max(base, 0.0) * (n + 1));
    answer(code, actor, orvek::core::toString(amount), dealType, prefix + orvek::core::toString(n));
}

// Searches four tables in turn. The first row that matches answers and returns, so the order of
// the tables decides if a code stands in more than one, and a code found in none gets no answer.
void DiplomacyAgent::respondToAction(unsigned int code, Player& actor, const std::string& amount,
                                     const std::string& dealType) const {
    const std::string none;
    for (const DiplomacyAnswers::Acknowledgement& row : DiplomacyAnswers::getAcknowledgements()) {
        if (row.received == code) {
            return answer(row.answer, actor, none, none, none);
        }
    }
    for (const DiplomacyAnswers::AmountNamed& row : DiplomacyAnswers::getAmountsNamed()) {
        if (row.received == code) {
            return answerWithAmount(row.answer, actor, row.ofActor ? actor.getCredits() : player.getCredits(),
                                    dealType, row.captionPrefix);
        }
    }
    for (const DiplomacyAnswers::CounterOffer& row : DiplomacyAnswers::getCounterOffers()) {
        if (row.offer != code) {
            continue;
        }
        const double score = getActionScore(code, actor, amount, dealType);
        // A score between the marks, such as 0.45, asks for credits in return, but only from an
        // actor who has more than 10; otherwise the offer is refused. The demand carries the
        // acceptance code as text in its deal type, which ties the payment to the deal it is for.
        if (score >= ACTION_SCORE_ACCEPT) {
            answer(row.acceptance, actor, none, none, none);
        } else if (actor.getCredits() > 10.0 && score >= ACTION_SCORE_ACCEPT_CONDITIONALLY) {
            answer(Action::DemandCreditsForDeal, actor, none, orvek::core::toString(row.acceptance), none);
        } else {
            answer(row.refusal, actor, none, none, none);
        }
        return;
    }
    for (const DiplomacyAnswers::YesOrNo& row : DiplomacyAnswers::getYesOrNo()) {
        if (row.received != code) {
            continue;
        }
        // The row names the action whose score decides, which need not be the one received. Amount
        // and deal type are handed on only where the row says so.
        const double score = getActionScore(row.scored, actor, amount, dealType);
        answer(score >= ACTION_SCORE_ACCEPT ? row.yes : row.no, actor, row.amount ? amount : none,
               row.dealType ? dealType : none, none);
        return;
    }
    // Every acceptance, refusal and payment ends the exchange.
}

} // namespace tarsune::world::ai
