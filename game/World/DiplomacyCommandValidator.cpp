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
    return std::all_of(caption.begin(), caption.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

} // namespace

bool DiplomacyCommandValidator::check(const DiplomacyAction& action, std::string& reason) {
    const unsigned int type = action.getType();
    if (type == Action::None || type > Action::TYPE_MAX) {
        reason = "the action code " + orvek::core::toString(type) + " is unknown.";
        return false;
    }
    const Player* actor = action.getActor();
    if (actor == nullptr) {
        reason = "the actor does not exist.";
        return false;
    }
    const Player* other = action.getReceiver();
    if (other == nullptr || other == actor) {
        reason = "the receiver does not exist.";
        return false;
    }
    if (!isAcceptableCaption(action.getCaption())) {
        reason = "the caption is not a caption name.";
        return false;
    }
    const Diplomacy& diplomacy = actor->getDiplomacy();
    const std::string& amount = action.getAmount();
    const std::string& dealType = action.getDealType();
    if (isFreeChoice(type)) {
        if (!amount.empty() || !dealType.empty()) {
            reason = "the action carries no amount and no deal.";
            return false;
        }
        if (!diplomacy.canPerformAction(type, *other)) {
            reason = "the action is not allowed now.";
            return false;
        }
        return true;
    }
    const DiplomacyAction* pending = diplomacy.getPendingActionFrom(*other);
    if (pending == nullptr) {
        reason = "no message from the receiver awaits an answer.";
        return false;
    }
    if (!diplomacy.answersPendingMessage(type, *other)) {
        reason = "the action does not answer the receiver's last message.";
        return false;
    }
    // The amount a proposal names.
    const auto checkProposal = [&] {
        double value = 0.0;
        if (!DiplomacyAction::parseAmount(amount, value)) {
            reason = "the amount is not a number of credits.";
            return false;
        }
        return true;
    };
    // The amount of an answer to a proposal: the one proposed, or none for
    // a refusal.
    const auto checkAnswer = [&](bool accepted) {
        if (!accepted && amount.empty()) {
            return true;
        }
        double value = 0.0;
        double proposed = 0.0;
        if (!DiplomacyAction::parseAmount(amount, value) ||
            !DiplomacyAction::parseAmount(pending->getAmount(), proposed) || value != proposed) {
            reason = "the amount is not the one proposed.";
            return false;
        }
        return true;
    };
    const auto checkDeal = [&](const std::string& expected) {
        unsigned int code = 0;
        if (!DiplomacyAction::parseCode(dealType, code) || dealType != expected) {
            reason = "the deal is not the one negotiated.";
            return false;
        }
        return true;
    };
    switch (type) {
    case Action::OfferCredits:
        return dealType.empty() ? checkProposal() : (reason = "the gift carries no deal.", false);
    case Action::DemandCredits:
        return dealType.empty() ? checkProposal() : (reason = "the tribute carries no deal.", false);
    case Action::DemandCreditsInDeal:
        return checkDeal(pending->getDealType()) && checkProposal();
    case Action::GiftAccepted1:
    case Action::TributeAccepted1:
        return dealType.empty() ? checkAnswer(true) : (reason = "the answer carries no deal.", false);
    case Action::GiftRejected1:
    case Action::TributeRejected1:
        return dealType.empty() ? checkAnswer(false) : (reason = "the answer carries no deal.", false);
    case Action::AcceptCreditsForDeal1:
        // The payment moves at most what the payer holds.
        return checkDeal(pending->getDealType()) && checkAnswer(true);
    case Action::RejectCreditsForDeal1:
        return (dealType.empty() || checkDeal(pending->getDealType())) && checkAnswer(false);
    case Action::DemandCreditsForDeal:
        if (!amount.empty()) {
            reason = "the demand names its amount later.";
            return false;
        }
        return checkDeal(orvek::core::toString(DiplomacyAnswers::getAcceptance(pending->getType())));
    case Action::AcceptCreditsForDeal0:
    case Action::RejectCreditsForDeal0:
        // The deal may be named again, as computer players do; only the one
        // negotiated.
        if (!amount.empty()) {
            reason = "the answer carries no amount.";
            return false;
        }
        return dealType.empty() || checkDeal(pending->getDealType());
    default:
        if (!amount.empty() || !dealType.empty()) {
            reason = "the answer carries no amount and no deal.";
            return false;
        }
        return true;
    }
}

} // namespace tarsune::world
