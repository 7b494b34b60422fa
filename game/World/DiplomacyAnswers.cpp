/*
 * Maps a received diplomatic message to the codes that may answer it, using four constant tables,
 * one for each kind of reply. getAnswers gathers the replies from all four, while getAcceptance
 * reads the counter-offer table alone. An exchange is a walk through these tables: OfferAlliance
 * may be met with DemandCreditsForDeal, then AcceptCreditsForDeal0, DemandCreditsInDeal and at
 * last AcceptCreditsForDeal1, which has no answer. A received code stands in one table only, so
 * adding it to a second one would mix two kinds of reply.
 */
#include "game/World/DiplomacyAnswers.h"

#include "game/World/DiplomacyAction.h"

namespace tarsune::world {

using Action = DiplomacyAction;

const std::vector<DiplomacyAnswers::Acknowledgement>& DiplomacyAnswers::getAcknowledgements() {
    // Built on the first call and shared afterwards, so the returned reference stays valid, as
    // with the other three tables. Both refusals of a credit deal, before and after the amount is
    // named, lead to the same acknowledgement.
    static const std::vector<Acknowledgement> table{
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
    return table;
}

const std::vector<DiplomacyAnswers::CounterOffer>& DiplomacyAnswers::getCounterOffers() {
    // A row here does more than pair an offer with its answers: it also lets the receiver ask for
    // credits, because getAnswers adds DemandCreditsForDeal and getAcceptance supplies the deal's
    // code. Gifts and tributes are therefore kept in the yes-or-no table.
    static const std::vector<CounterOffer> table{
        {Action::OfferAlliance, Action::AllianceAccepted, Action::AllianceRejected},
        {Action::OfferNonAggressionPact, Action::NonAggressionPactAccepted, Action::NonAggressionPactRejected},
        {Action::OfferPeace, Action::PeaceAccepted, Action::PeaceRejected},
        {Action::OfferResearchPact, Action::ResearchPactAccepted, Action::ResearchPactRejected},
        {Action::OfferTradingPact, Action::TradingPactAccepted, Action::TradingPactRejected},
        {Action::OfferShareMap, Action::AcceptShareMap, Action::RejectShareMap},
        {Action::OfferOpenBorders, Action::AcceptOpenBorders, Action::RejectOpenBorders},
    };
    return table;
}

const std::vector<DiplomacyAnswers::YesOrNo>& DiplomacyAnswers::getYesOrNo() {
    // The second column is the code whose score decides. It is the received code for
    // DemandWithdrawal, Denounce and Praise, and the yes answer in the other rows. The flags at
    // the end are amount, then deal; only the two credit deal rows hand back the deal.
    static const std::vector<YesOrNo> table{
        {Action::DemandWithdrawal, Action::DemandWithdrawal, Action::WithdrawalAccepted, Action::WithdrawalRejected,
         false, false},
        {Action::OfferGift0, Action::GiftAccepted0, Action::GiftAccepted0, Action::GiftRejected0, true, false},
        {Action::OfferCredits, Action::GiftAccepted1, Action::GiftAccepted1, Action::GiftRejected1, true, false},
        {Action::DemandTribute0, Action::TributeAccepted0, Action::TributeAccepted0, Action::TributeRejected0, true,
         false},
        {Action::DemandCredits, Action::TributeAccepted1, Action::TributeAccepted1, Action::TributeRejected1, true,
         false},
        {Action::DemandCreditsForDeal, Action::AcceptCreditsForDeal0, Action::AcceptCreditsForDeal0,
         Action::RejectCreditsForDeal0, true, true},
        {Action::DemandCreditsInDeal, Action::AcceptCreditsForDeal1, Action::AcceptCreditsForDeal1,
         Action::RejectCreditsForDeal1, true, true},
        {Action::Denounce, Action::Denounce, Action::AcceptDenounce, Action::RejectDenounce, false, false},
        {Action::Praise, Action::Praise, Action::AcceptPraise, Action::RejectPraise, false, false},
    };
    return table;
}

const std::vector<DiplomacyAnswers::AmountNamed>& DiplomacyAnswers::getAmountsNamed() {
    // The third column tells whose credits are shared out. After GiftAccepted0 the answering
    // player is the giver, so its own credits count; in the other two rows the actor of the
    // received acceptance is the one who pays.
    static const std::vector<AmountNamed> table{
        {Action::AcceptCreditsForDeal0, Action::DemandCreditsInDeal, true, "DemandCredits", true},
        {Action::GiftAccepted0, Action::OfferCredits, false, "OfferCredits", false},
        {Action::TributeAccepted0, Action::DemandCredits, true, "DemandCredits", false},
    };
    return table;
}

std::vector<unsigned int> DiplomacyAnswers::getAnswers(unsigned int received) {
    std::vector<unsigned int> answers;
    // A human player says goodbye to an eliminated one; computer players
    // leave it unanswered.
    if (received == Action::Eliminated) {
        answers.push_back(Action::Goodbye);
    }
    for (const Acknowledgement& row : getAcknowledgements()) {
        if (row.received == received) {
            answers.push_back(row.answer);
        }
    }
    for (const CounterOffer& row : getCounterOffers()) {
        if (row.offer == received) {
            // OfferAlliance (4), for example, gives 24, 25 and 50: accept, refuse, or ask for
            // credits first.
            answers.insert(answers.end(), {row.acceptance, row.refusal, Action::DemandCreditsForDeal});
        }
    }
    for (const YesOrNo& row : getYesOrNo()) {
        if (row.received == received) {
            answers.insert(answers.end(), {row.yes, row.no});
        }
    }
    for (const AmountNamed& row : getAmountsNamed()) {
        if (row.received == received) {
            answers.push_back(row.answer);
        }
    }
    // A code without a row, such as AllianceAccepted, leaves the list empty.
    return answers;
}

unsigned int DiplomacyAnswers::getAcceptance(unsigned int offer) {
    for (const CounterOffer& row : getCounterOffers()) {
        if (row.offer == offer) {
            return row.acceptance;
        }
    }
    // 0 is also None, which parseCode refuses, so a deal compared with this result can never
    // match. OfferTradingPact (8), by contrast, gives 35.
    return 0;
}

} // namespace tarsune::world
