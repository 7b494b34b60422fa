/*
 * Decides which actions a player may take towards another, and carries actions out.
 * canPerformAction only answers the question; performAction does not ask it, so a caller with a
 * free choice must do so first, as performQueuedActions does. performAction reads the numbers,
 * logs the action, offers it to the relation, standing and exchange steps in turn until one takes
 * it, and delivers it. Delivery leaves the message pending at the receiver. A computer receiver
 * answers at once, so performAction can run again from the other side before the first call
 * returns.
 */
#include "game/World/Diplomacy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/DiplomacyAgent.h"
#include "game/World/DiplomacyAnswers.h"
#include "game/World/DiplomacyHelpers.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

using Action = DiplomacyAction;

// What a player may propose to another, and the actions carried out: relations, standings and exchanges.

// Rules.

bool Diplomacy::canPerformAction(unsigned int type, const Player& other) const {
    // Doing nothing is allowed even towards a defeated player, which is why this comes before the
    // next test. performAction, however, refuses this code.
    if (type == Action::None) {
        return true;
    }
    if (other.isDefeated()) {
        return false;
    }
    const Diplomacy& theirs = other.getDiplomacy();
    // The three helpers differ in whose deeds they ask about: did means this player towards other,
    // didToAnyone this player towards whomever (null receiver), and theyDid the other towards this
    // player.
    const auto did = [this, &other](unsigned int code, unsigned int turns) {
        return hasPerformedActionWithinLastTurns(code, turns, &other);
    };
    const auto didToAnyone = [this](unsigned int code, unsigned int turns) {
        return hasPerformedActionWithinLastTurns(code, turns, nullptr);
    };
    const auto theyDid = [this, &theirs](unsigned int code, unsigned int turns) {
        return theirs.hasPerformedActionWithinLastTurns(code, turns, &player);
    };
    const bool war = hasEnemy(other);
    const bool allied = hasAlly(other);
    const bool pact = hasNonAggressionPartner(other);
    // An ally cannot be attacked directly: the alliance must end first, then the non-aggression
    // pact, and then five turns must pass, whichever side ended the pact.
    if (type == Action::DeclareWar) {
        return !war && !allied && !pact && !did(Action::TerminateNonAggressionPact, 5) &&
               !theyDid(Action::TerminateNonAggressionPact, 5);
    }
    // The war rule stands above this line because war is the one action allowed against natives.
    if (other.isNative()) {
        return false;
    }
    // Only free choices have a case. Answers such as AllianceAccepted fall to the default and are
    // refused, since they are valid only as a reply to a pending message.
    switch (type) {
    // An alliance builds on a standing non-aggression pact, so the pact has to be offered and
    // accepted first.
    case Action::OfferAlliance:
        return !allied && !war && pact && !did(Action::OfferAlliance, COOLDOWN_OFFER_ALLIANCE) &&
               !did(Action::TerminateAlliance, 10) && !theyDid(Action::TerminateAlliance, 10);
    case Action::OfferNonAggressionPact:
        return !pact && !war && !allied && !did(Action::OfferNonAggressionPact, COOLDOWN_OFFER_NON_AGGRESSION_PACT) &&
               !did(Action::TerminateNonAggressionPact, 10) && !theyDid(Action::TerminateNonAggressionPact, 10);
    // For ten turns after a declaration of war neither side can offer peace, no matter who
    // declared it.
    case Action::OfferPeace:
        return war && !did(Action::OfferPeace, COOLDOWN_OFFER_PEACE) && !did(Action::DeclareWar, 10) &&
               !theyDid(Action::DeclareWar, 10);
    case Action::OfferResearchPact:
        return !hasResearchPartner(other) && !war && !did(Action::OfferResearchPact, COOLDOWN_OFFER_RESEARCH_PACT) &&
               !did(Action::TerminateResearchPact, 10) && !theyDid(Action::TerminateResearchPact, 10);
    case Action::OfferTradingPact:
        return !hasTradingPartner(other) && !war && !did(Action::OfferTradingPact, COOLDOWN_OFFER_TRADING_PACT) &&
               !did(Action::TerminateTradingPact, 10) && !theyDid(Action::TerminateTradingPact, 10);
    case Action::TerminateAlliance:
        return allied && !hasEnteredContractWithinLastTurns(AllianceContract, MINIMUM_DURATION_ALLIANCE, other);
    // The pact cannot be ended beneath an alliance that rests on it; the alliance has to go first.
    case Action::TerminateNonAggressionPact:
        return pact && !allied &&
               !hasEnteredContractWithinLastTurns(NonAggressionPactContract, MINIMUM_DURATION_NON_AGGRESSION_PACT,
                                                  other);
    case Action::TerminateResearchPact:
        return hasResearchPartner(other) &&
               !hasEnteredContractWithinLastTurns(ResearchPactContract, MINIMUM_DURATION_RESEARCH_PACT, other);
    case Action::TerminateTradingPact:
        return hasTradingPartner(other) &&
               !hasEnteredContractWithinLastTurns(TradingPactContract, MINIMUM_DURATION_TRADING_PACT, other);
    // Neither an alliance nor a pact stands in the way here: the action ends both itself and leads
    // to war. Only the cooldown limits it, and it counts the deeds of both sides.
    case Action::Condemn:
        return !did(Action::Condemn, COOLDOWN_CONDEMN) && !theyDid(Action::Condemn, COOLDOWN_CONDEMN);
    // Meant for players without a relation, and only while the other has troops massed at this
    // player's borders.
    case Action::DemandWithdrawal:
        return !war && !allied && !pact && !did(Action::DemandWithdrawal, COOLDOWN_DEMAND_WITHDRAWAL) &&
               other.hasTroopConcentrationsAtBordersOfPlayer(player);
    // The one who would pay must hold more than 10 credits: this player for a gift, the other for
    // a tribute.
    case Action::OfferGift0:
        return player.getCredits() > 10.0 && !war && !did(Action::DeclareWar, 10) &&
               !did(Action::OfferGift0, COOLDOWN_OFFER_GIFT);
    case Action::DemandTribute0:
        return other.getCredits() > 10.0 && !war && !did(Action::DemandTribute0, COOLDOWN_DEMAND_TRIBUTE);
    case Action::OfferShareMap: {
        const std::size_t territories = world.getTerritoryManager().getItems().size();
        // Sharing is pointless only if both know the whole map; if one of them lacks a territory,
        // the offer stands.
        const bool bothExplored = player.getExploredTerritories().size() == territories &&
                                  other.getExploredTerritories().size() == territories;
        return !war && !bothExplored && !did(Action::OfferShareMap, COOLDOWN_OFFER_SHARE_MAP) &&
               !theyDid(Action::OfferShareMap, COOLDOWN_OFFER_SHARE_MAP);
    }
    // The cooldown covers all receivers: denouncing one player also blocks denouncing another, and
    // for ten turns praising anyone.
    case Action::Denounce:
        return !war && !didToAnyone(Action::Denounce, COOLDOWN_DENOUNCE) && !didToAnyone(Action::Praise, 10);
    case Action::Praise:
        return !didToAnyone(Action::Praise, COOLDOWN_PRAISE) && !didToAnyone(Action::Denounce, 10);
    case Action::OfferOpenBorders:
        return !hasOpenBordersPartner(other) && !war && !allied &&
               !did(Action::OfferOpenBorders, COOLDOWN_OFFER_OPEN_BORDERS) && !did(Action::TerminateOpenBorders, 10) &&
               !theyDid(Action::TerminateOpenBorders, 10);
    // While the alliance lasts, open borders can be neither offered nor ended.
    case Action::TerminateOpenBorders:
        return hasOpenBordersPartner(other) && !allied &&
               !hasEnteredContractWithinLastTurns(OpenBordersContract, MINIMUM_DURATION_OPEN_BORDERS, other);
    default:
        return false;
    }
}

// Gives null if no message from other is waiting. The pointer leads into pendingActions, so it
// must not be kept across deliver or forget, which erase entries.
const DiplomacyAction* Diplomacy::getPendingActionFrom(const Player& other) const {
    const auto found = pendingActions.find(idOf(other));
    return found == pendingActions.end() ? nullptr : &found->second;
}

// True if the code is among the answers that fit the type of the pending message. The amount and
// the deal are not compared here.
bool Diplomacy::answersPendingMessage(unsigned int code, const Player& other) const {
    const DiplomacyAction* pending = getPendingActionFrom(other);
    if (pending == nullptr) {
        return false;
    }
    const std::vector<unsigned int> answers = DiplomacyAnswers::getAnswers(pending->getType());
    return std::find(answers.begin(), answers.end(), code) != answers.end();
}

void Diplomacy::deliver(const DiplomacyAction& action, Player& other) {
    // The reply the other player owes replaces whatever it owed before;
    // this player's own answer settles what it owed.
    DiplomacyAction waiting = action;
    if ((action.getType() == Action::AcceptCreditsForDeal0 || action.getType() == Action::RejectCreditsForDeal0) &&
        waiting.getDealType().empty()) {
        // The deal negotiated is the one the other player asked credits for.
        if (const DiplomacyAction* demand = getPendingActionFrom(other)) {
            waiting.setDealType(demand->getDealType());
        }
    }
    pendingActions.erase(idOf(other));
    // Must come before the receiver is asked to respond. Its answer runs deliver from the other
    // side, which erases this entry; stored afterwards, the message would look unanswered although
    // the answer was already given.
    other.getDiplomacy().pendingActions.insert_or_assign(idOf(player), waiting);
    if (other.isAIControlled() || player.isNative()) {
        // A computer receiver answers through its own diplomacy agent, at
        // once; so does a human one addressed by natives.
        other.getAI().getDiplomacyAgent().respondToAction(waiting.getType(), player, waiting.getAmount(),
                                                          waiting.getDealType());
        return;
    }
    world.sendMessage(WorldMessage::DIPLOMACY_ACTION_RECEIVED, &waiting);
}

bool Diplomacy::performAction(unsigned int type, Player& other, const std::string& amount, const std::string& dealType,
                              const std::string& caption) {
    // Numbers are read before anything changes.
    double credits = 0.0;
    unsigned int deal = 0;
    // The only refusal: past this point the action is carried out and the result is true. False
    // means that nothing was changed, logged or sent.
    if (!readAction(type, other, amount, dealType, credits, deal)) {
        return false;
    }

    // Being addressed by a player makes that player known to the receiver; natives do not become
    // contacts this way.
    if (!player.isNative()) {
        other.addContact(player);
    }
    logAction(type, other);
    // The first step that knows the code ends the chain. Plain offers are known to none of them:
    // they are only logged and delivered, and take effect when the answer is performed.
    if (!applyRelationAction(type, other) && !applyStandingAction(type, other)) {
        applyExchangeAction(type, other, credits);
    }

    if (type == Action::AcceptCreditsForDeal1) {
        // The credits are paid: the demander now performs the deal.
        other.getDiplomacy().performAction(deal, player, std::string(), std::string(), std::string());
    }

    DiplomacyAction action(world, type, &player, &other, amount, dealType);
    // A demand for tribute gives the payer's full treasury as its reason
    // only when the treasury is full, whoever words the demand.
    action.setCaption(type == Action::DemandTribute0 ? DiplomacyAction::getTributeCaption(other) : caption);
    deliver(action, other);
    return true;
}

// Fills credits and deal only for the codes that use them; for the others both keep the caller's
// values and the text is not looked at. Apart from a warning in the log nothing is changed, so
// performAction can still refuse.
bool Diplomacy::readAction(unsigned int type, const Player& other, const std::string& amount,
                           const std::string& dealType, double& credits, unsigned int& deal) const {
    switch (type) {
    case Action::AcceptCreditsForDeal1:
        if (!DiplomacyAction::parseAmount(amount, credits) || !DiplomacyAction::parseCode(dealType, deal)) {
            ORVEK_WARNING("Diplomatic action " + orvek::core::toString(type) + " of player " +
                          orvek::core::toString(idOf(player)) + " refused: the amount \"" + amount +
                          "\" or the deal \"" + dealType + "\" is not a number.");
            return false;
        }
        break;
    case Action::GiftAccepted1:
    case Action::TributeAccepted1:
        if (!DiplomacyAction::parseAmount(amount, credits)) {
            ORVEK_WARNING("Diplomatic action " + orvek::core::toString(type) + " of player " +
                          orvek::core::toString(idOf(player)) + " refused: the amount \"" + amount +
                          "\" is not a number of credits.");
            return false;
        }
        break;
    default:
        // Any code from 1 to TYPE_MAX gets through, as this checks the form of an action and not
        // the rules.
        if (type == Action::None || type > Action::TYPE_MAX) {
            ORVEK_WARNING("Diplomatic action " + orvek::core::toString(type) + " of player " +
                          orvek::core::toString(idOf(player)) + " refused: the code is unknown.");
            return false;
        }
        break;
    }
    // Tested for all codes. An action on oneself would enter the player into its own sets and pay
    // credits from and to the same treasury.
    if (&other == &player) {
        ORVEK_WARNING("Diplomatic action " + orvek::core::toString(type) + " of player " +
                      orvek::core::toString(idOf(player)) + " refused: it is addressed to the player itself.");
        return false;
    }
    return true;
}

// Handles the codes that enter or leave a contract and returns false for the rest, so that
// performAction tries the next step. For the accepting codes the player is the one who answers and
// other the one who offered; the enter functions treat both alike. Events are raised after the
// relation has changed.
bool Diplomacy::applyRelationAction(unsigned int type, Player& other) {
    switch (type) {
    case Action::DeclareWar:
        enterWar(other);
        sendEvents(Event::WarEntered, other);
        // The flavour events belong to wars between two non-native players; a war with natives
        // raises WarEntered alone.
        if (!player.isNative() && !other.isNative()) {
            player.addEvent(Event::FlavorWarDeclared);
            other.addEvent(Event::FlavorWarDeclared);
        }
        return true;
    case Action::TerminateAlliance:
        exitAlliance(other);
        sendEvents(Event::AllianceTerminated, other);
        return true;
    case Action::TerminateNonAggressionPact:
        exitNonAggressionPact(other);
        sendEvents(Event::NonAggressionTerminated, other);
        return true;
    case Action::TerminateResearchPact:
        exitResearchPact(other);
        return true;
    case Action::TerminateTradingPact:
        exitTradingPact(other);
        return true;
    // Undoes what would contradict a war before entering it. Each step asks first, because the
    // exit functions cost standing even without a contract, and entering a war twice would log it
    // and lower or raise opinions again.
    case Action::Condemn:
        if (hasAlly(other)) {
            exitAlliance(other);
        }
        if (hasNonAggressionPartner(other)) {
            exitNonAggressionPact(other);
        }
        if (!hasEnemy(other)) {
            enterWar(other);
            sendEvents(Event::WarEntered, other);
        }
        return true;
    case Action::AllianceAccepted:
        enterAlliance(other);
        sendEvents(Event::AllianceEntered, other);
        player.addEvent(Event::FlavorAllianceForged);
        other.addEvent(Event::FlavorAllianceForged);
        return true;
    case Action::NonAggressionPactAccepted:
        enterNonAggressionPact(other);
        sendEvents(Event::NonAggressionEntered, other);
        return true;
    case Action::PeaceAccepted:
        enterPeace(other);
        sendEvents(Event::PeaceEntered, other);
        return true;
    case Action::ResearchPactAccepted:
        enterResearchPact(other);
        return true;
    case Action::TradingPactAccepted:
        enterTradingPact(other);
        return true;
    case Action::AcceptOpenBorders:
        enterOpenBorders(other);
        return true;
    case Action::TerminateOpenBorders:
        exitOpenBorders(other);
        return true;
    default:
        return false;
    }
}

// Handles the codes whose effect lies in opinions. Mostly it is theirs that changes: the one who
// asked thinks differently of the player who refused or agreed.
bool Diplomacy::applyStandingAction(unsigned int type, Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    switch (type) {
    case Action::AllianceRejected:
        theirs.changeStanding(STANDING_DELTA_ALLIANCE_REJECTED, player);
        return true;
    case Action::NonAggressionPactRejected:
        theirs.changeStanding(STANDING_DELTA_NON_AGGRESSION_PACT_REJECTED, player);
        return true;
    case Action::PeaceRejected:
        theirs.changeStanding(STANDING_DELTA_PEACE_REJECTED, player);
        return true;
    case Action::ResearchPactRejected:
        theirs.changeStanding(STANDING_DELTA_RESEARCH_PACT_REJECTED, player);
        return true;
    case Action::TradingPactRejected:
        theirs.changeStanding(STANDING_DELTA_TRADING_PACT_REJECTED, player);
        return true;
    case Action::RejectOpenBorders:
        theirs.changeStanding(STANDING_DELTA_OPEN_BORDERS_REJECTED, player);
        return true;
    case Action::WithdrawalAccepted:
        theirs.changeStanding(STANDING_DELTA_WITHDRAWAL_ACCEPTED, player);
        theirs.announce();
        return true;
    case Action::WithdrawalRejected:
        theirs.changeStanding(STANDING_DELTA_WITHDRAWAL_REJECTED, player);
        theirs.announce();
        return true;
    // The direction is reversed: the player who refuses to pay changes its own opinion of the one
    // who demanded.
    case Action::TributeRejected0:
    case Action::TributeRejected1:
        changeStanding(STANDING_DELTA_TRIBUTE_REJECTED, other);
        announce();
        return true;
    // Speaking out changes no opinion yet; that happens when the receiver answers with
    // AcceptDenounce or RejectDenounce. Praise has no case at all and raises its event only once
    // accepted.
    case Action::Denounce:
        sendEvents(Event::Denounced, other);
        return true;
    case Action::AcceptDenounce:
        receiveDenounceOrPraise(STANDING_DELTA_DENOUNCE_ACCEPTED, other);
        return true;
    case Action::RejectDenounce:
        receiveDenounceOrPraise(STANDING_DELTA_DENOUNCE_REJECTED, other);
        return true;
    case Action::AcceptPraise:
        receiveDenounceOrPraise(STANDING_DELTA_PRAISE_ACCEPTED, other);
        sendEvents(Event::Praised, other);
        return true;
    default:
        return false;
    }
}

// Credits are those that readAction parsed. The direction depends on the code: for an accepted
// deal or tribute the player pays other, while for an accepted gift the player receives from
// other. The result is not used by performAction, since this is the last step.
bool Diplomacy::applyExchangeAction(unsigned int type, Player& other, double credits) {
    switch (type) {
    case Action::AcceptCreditsForDeal1:
        player.transferCredits(other, credits);
        return true;
    case Action::GiftAccepted1:
        receiveGift(other, credits);
        return true;
    case Action::TributeAccepted1:
        payTribute(other, credits);
        return true;
    case Action::AcceptShareMap:
        shareMap(other);
        return true;
    default:
        return false;
    }
}

// Nothing is checked or changed yet; the rules are applied when the queue is flushed. No amount
// and no deal are stored, so only actions that need neither can be queued.
void Diplomacy::queueAction(unsigned int type, Player& other) {
    queuedActions.emplace_back(world, type, &player, &other, std::string(), std::string());
}

void Diplomacy::performQueuedActions() {
    std::list<DiplomacyAction> actions;
    // The loop runs over a list of its own, because performing an action can reach code that
    // changes queuedActions, and erasing or adding there must not disturb the iteration.
    actions.swap(queuedActions);
    for (const DiplomacyAction& action : actions) {
        // An initiative that an earlier action of the flush made void (the
        // pact already entered, the war already ended) is dropped: queued
        // actions pass the rules again.
        if (action.getReceiver() != nullptr && action.getReceiver() != &player &&
            canPerformAction(action.getType(), *action.getReceiver())) {
            performAction(action.getType(), *action.getReceiver(), std::string(), std::string(), std::string());
        }
    }
    // What was queued during the flush is discarded here, so one flush does not lead to another.
    queuedActions.clear();
}

// Raises the event for each player who knows at least one of the two, so news also reaches those
// who have met only one side.
void Diplomacy::sendEvents(unsigned int type, const Player& other) const {
    for (Player* receiver : world.getPlayerManager().getItems()) {
        if (receiver == nullptr || (!receiver->hasContact(player) && !receiver->hasContact(other))) {
            continue;
        }
        orvek::core::Packet data;
        // The actor's ID comes first, then the other's, in one byte each, so IDs must stay below
        // 256. The packet is built anew for each receiver.
        data.encode(idOf(player), 1);
        data.encode(idOf(other), 1);
        world.getEventManager().raise(type, static_cast<int>(receiver->getID()), {}, &data);
    }
}

} // namespace tarsune::world
