/*
 * Decides whether a diplomatic action may be performed, returning a reason for refusal or nothing
 * when it may. Code, players and caption are checked first, since the later steps use them. The
 * path then splits: a freely chosen action is put to the rules of the actor's diplomacy, while any
 * other code has to answer a message pending from the receiver. For such answers, the amount and
 * deal are held against the pending message, so a player cannot change the terms halfway. The
 * action itself is only read.
 */
#include "game/World/DiplomacyCommandValidator.h"

#include <algorithm>

#include "engine/Core/LexicalCast.h"
#include "game/World/Diplomacy.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/DiplomacyAnswers.h"
#include "game/World/Player.h"

namespace tarsune::world {

using Action = DiplomacyAction;

namespace {

// The longest caption name a client may send.
constexpr std::size_t CAPTION_LENGTH_MAX = 64;

// The codes a player chooses freely, checked by the rules alone.
bool isFreeChoice(unsigned int type) {
    // A code left out of this list is treated as an answer and needs a pending message. That is
    // why OfferCredits and DemandCredits are absent: they follow GiftAccepted0 and
    // TributeAccepted0 and do not open an exchange.
    switch (type) {
    case Action::DeclareWar:
    case Action::OfferAlliance:
    case Action::OfferNonAggressionPact:
    case Action::OfferPeace:
    case Action::OfferResearchPact:
    case Action::OfferTradingPact:
    case Action::TerminateAlliance:
    case Action::TerminateNonAggressionPact:
    case Action::TerminateResearchPact:
    case Action::TerminateTradingPact:
    case Action::Condemn:
    case Action::DemandWithdrawal:
    case Action::OfferGift0:
    case Action::DemandTribute0:
    case Action::OfferShareMap:
    case Action::Denounce:
    case Action::Praise:
    case Action::OfferOpenBorders:
    case Action::TerminateOpenBorders:
        return true;
    default:
        return false;
    }
}

// Caption names are plain words and digits.
bool isAcceptableCaption(const std::string& caption) {
    if (caption.size() > CAPTION_LENGTH_MAX) {
        return false;
    }
    // An empty caption passes, because all_of is true for an empty range. The ranges are spelled
    // out so that the result does not depend on the locale; spaces, underscores and points fail.
    return std::all_of(caption.begin(), caption.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

} // namespace

std::optional<std::string> DiplomacyCommandValidator::check(const DiplomacyAction& action) {
    const unsigned int type = action.getType();
    // A code read from a packet can be anything from 0 to 255, so 68 and above are stopped here,
    // before a player is used.
    if (type == Action::None || type > Action::TYPE_MAX) {
        return "the action code " + orvek::core::toString(type) + " is unknown.";
    }
    const Player* actor = action.getActor();
    if (actor == nullptr) {
        return "the actor does not exist.";
    }
    const Player* other = action.getReceiver();
    // A message to oneself is refused with the same words as a missing receiver. Past this line
    // both pointers can be dereferenced.
    if (other == nullptr || other == actor) {
        return "the receiver does not exist.";
    }
    if (!isAcceptableCaption(action.getCaption())) {
        return "the caption is not a caption name.";
    }
    const Diplomacy& diplomacy = actor->getDiplomacy();
    const std::string& amount = action.getAmount();
    const std::string& dealType = action.getDealType();
    // Both outcomes of this branch return, so the code below deals with answers only.
    if (isFreeChoice(type)) {
        if (!amount.empty() || !dealType.empty()) {
            return "the action carries no amount and no deal.";
        }
        if (!diplomacy.canPerformAction(type, *other)) {
            return "the action is not allowed now.";
        }
        return std::nullopt;
    }
    // This is the message the receiver sent and the actor now answers. The checks below read its
    // type, amount and deal, so the null test has to come first.
    const DiplomacyAction* pending = diplomacy.getPendingActionFrom(*other);
    if (pending == nullptr) {
        return "no message from the receiver awaits an answer.";
    }
    if (!diplomacy.answersPendingMessage(type, *other)) {
        return "the action does not answer the receiver's last message.";
    }
    using Refusal = std::optional<std::string>;
    // The amount a proposal names.
    const auto checkProposal = [&]() -> Refusal {
        // The number is dropped afterwards; a proposal sets the amount, so there is nothing
        // earlier to compare it with.
        double value = 0.0;
        if (!DiplomacyAction::parseAmount(amount, value)) {
            return "the amount is not a number of credits.";
        }
        return std::nullopt;
    };
    // The amount of an answer to a proposal: the one proposed, or none for
    // a refusal.
    const auto checkAnswer = [&](bool accepted) -> Refusal {
        // A refusal may leave the amount out, but one that it does name has to match. An
        // acceptance without an amount fails below, since parseAmount refuses an empty text.
        if (!accepted && amount.empty()) {
            return std::nullopt;
        }
        double value = 0.0;
        double proposed = 0.0;
        // The amounts are compared as numbers, so "50" and "50.0" agree. Exact equality works
        // because both texts go through the same parser with no arithmetic in between.
        if (!DiplomacyAction::parseAmount(amount, value) ||
            !DiplomacyAction::parseAmount(pending->getAmount(), proposed) || value != proposed) {
            return "the amount is not the one proposed.";
        }
        return std::nullopt;
    };
    const auto checkDeal = [&](const std::string& expected) -> Refusal {
        unsigned int code = 0;
        // The deal is compared as text, so "07" does not match "7". Parsing it as well means an
        // empty deal is refused even when the expected text is empty.
        if (!DiplomacyAction::parseCode(dealType, code) || dealType != expected) {
            return "the deal is not the one negotiated.";
        }
        return std::nullopt;
    };
    // The deal negotiated, then the amount.
    const auto checkDealAnd = [&](const Refusal& amountRefusal) -> Refusal {
        // The caller has already worked out the amount's refusal when this runs; if both are
        // wrong, the deal's refusal is the one reported.
        Refusal refusal = checkDeal(pending->getDealType());
        return refusal ? refusal : amountRefusal;
    };
    switch (type) {
    case Action::OfferCredits:
        return dealType.empty() ? checkProposal() : Refusal("the gift carries no deal.");
    case Action::DemandCredits:
        return dealType.empty() ? checkProposal() : Refusal("the tribute carries no deal.");
    case Action::DemandCreditsInDeal:
        // The amount is new at this step, but the deal has to be the one the pending acceptance
        // carries.
        return checkDealAnd(checkProposal());
    case Action::GiftAccepted1:
    case Action::TributeAccepted1:
        return dealType.empty() ? checkAnswer(true) : Refusal("the answer carries no deal.");
    case Action::GiftRejected1:
    case Action::TributeRejected1:
        return dealType.empty() ? checkAnswer(false) : Refusal("the answer carries no deal.");
    case Action::AcceptCreditsForDeal1:
        // The payment moves at most what the payer holds.
        return checkDealAnd(checkAnswer(true));
    case Action::RejectCreditsForDeal1:
        // A refusal may omit the deal, the amount or both; whatever it does name has to match the
        // pending message.
        return dealType.empty() ? checkAnswer(false) : checkDealAnd(checkAnswer(false));
    case Action::DemandCreditsForDeal:
        if (!amount.empty()) {
            return "the demand names its amount later.";
        }
        // The pending message is the offer itself, so the expected deal is derived from its code:
        // OfferAlliance (4) is accepted by 24, and the deal has to read "24". For a pending code
        // that is no counter-offer the expected text is "0", which parseCode refuses.
        return checkDeal(orvek::core::toString(DiplomacyAnswers::getAcceptance(pending->getType())));
    case Action::AcceptCreditsForDeal0:
    case Action::RejectCreditsForDeal0:
        // The deal may be named again, as computer players do; only the one
        // negotiated.
        if (!amount.empty()) {
            return "the answer carries no amount.";
        }
        return dealType.empty() ? std::nullopt : checkDeal(pending->getDealType());
    // Plain answers such as AllianceAccepted or GiftAccepted0 end up here, and their code says
    // everything.
    default:
        if (!amount.empty() || !dealType.empty()) {
            return "the answer carries no amount and no deal.";
        }
        return std::nullopt;
    }
}

} // namespace tarsune::world
