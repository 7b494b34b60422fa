/*
 * Carries out what contracts, gifts, tribute, shared maps and opinions change between two players.
 * A relation is kept twice, once in the sets of each player, so entering or leaving a named
 * contract works on this side and then on the other through its own Diplomacy. Both sides go
 * through enterContract or exitContract, which change one set, adjust one opinion and announce. In
 * changeStanding(delta, other) the opinion that changes is the one held by the object called.
 * Whether a contract may be entered or left is not decided here; callers settle that first.
 */
#include "game/World/Diplomacy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "game/World/AI/AI.h"
#include "game/World/DiplomacyHelpers.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

using Action = DiplomacyAction;

// Contracts entered and left, and the credits, maps and opinions that players give each other.

// Contracts.

void Diplomacy::enterContract(unsigned int type, Player& other, Players& set, double delta) {
    // Handles one side only: the caller makes the mirrored call on the other player's Diplomacy,
    // or the two would disagree about the relation. The announcement comes last, when the set and
    // the opinion have already changed.
    logContract(type, other);
    set.insert(&other);
    if (delta != 0.0) {
        changeStanding(delta, other);
    }
    announce();
}

// One side only, like enterContract, but without a log entry. Erasing a player that is not in the
// set does nothing, so enterWar can call this without asking whether the pact exists.
void Diplomacy::exitContract(Player& other, Players& set, double delta) {
    set.erase(&other);
    if (delta != 0.0) {
        changeStanding(delta, other);
    }
    announce();
}

void Diplomacy::enterAlliance(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    enterContract(AllianceContract, other, allies, STANDING_DELTA_ALLIANCE_ACCEPTED);
    // The set passed must belong to the object called: theirs.allies with theirs, never this
    // player's own set.
    theirs.enterContract(AllianceContract, player, theirs.allies, STANDING_DELTA_ALLIANCE_ACCEPTED);
}

void Diplomacy::enterNonAggressionPact(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    enterContract(NonAggressionPactContract, other, nonAggressionPartners, STANDING_DELTA_NON_AGGRESSION_PACT_ACCEPTED);
    theirs.enterContract(NonAggressionPactContract, player, theirs.nonAggressionPartners,
                         STANDING_DELTA_NON_AGGRESSION_PACT_ACCEPTED);
}

void Diplomacy::enterResearchPact(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    enterContract(ResearchPactContract, other, researchPartners, STANDING_DELTA_RESEARCH_PACT_ACCEPTED);
    theirs.enterContract(ResearchPactContract, player, theirs.researchPartners, STANDING_DELTA_RESEARCH_PACT_ACCEPTED);
}

void Diplomacy::enterTradingPact(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    enterContract(TradingPactContract, other, tradingPartners, STANDING_DELTA_TRADING_PACT_ACCEPTED);
    theirs.enterContract(TradingPactContract, player, theirs.tradingPartners, STANDING_DELTA_TRADING_PACT_ACCEPTED);
}

void Diplomacy::enterOpenBorders(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    enterContract(OpenBordersContract, other, openBordersPartners, STANDING_DELTA_OPEN_BORDERS_ACCEPTED);
    theirs.enterContract(OpenBordersContract, player, theirs.openBordersPartners, STANDING_DELTA_OPEN_BORDERS_ACCEPTED);
}

// The pacts that war ends cost no opinion of their own (0.0); the one change is that for the war,
// made on both sides. Alliance and non-aggression pact are not removed here: canPerformAction
// refuses a declaration while either stands, and Condemn leaves them before it calls this.
void Diplomacy::enterWar(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    // The earlier setting is kept and put back, so that a caller who had already suppressed
    // messages still has them suppressed afterwards. Without the suppression the four exits would
    // each announce a state in which the war is not yet entered.
    const bool suppressed = world.isSuppressSendingMessages();
    world.setSuppressMessageSending(true);
    exitContract(other, tradingPartners, 0.0);
    theirs.exitContract(player, theirs.tradingPartners, 0.0);
    exitContract(other, researchPartners, 0.0);
    theirs.exitContract(player, theirs.researchPartners, 0.0);
    world.setSuppressMessageSending(suppressed);
    enterContract(WarContract, other, enemies, STANDING_DELTA_WAR_DECLARED);
    theirs.enterContract(WarContract, player, theirs.enemies, STANDING_DELTA_WAR_DECLARED);
}

void Diplomacy::enterPeace(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    exitContract(other, enemies, STANDING_DELTA_PEACE_ACCEPTED);
    theirs.exitContract(player, theirs.enemies, STANDING_DELTA_PEACE_ACCEPTED);
    // Comes after both sides have dropped the enmity, so the territories are examined under the
    // new relation.
    displaceUnitsOnEveryTerritory();
}

// The player who ends the contract keeps its own opinion (0.0); only the other side's opinion of
// it changes. The functions that end the other pacts do the same.
void Diplomacy::exitAlliance(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    exitContract(other, allies, 0.0);
    theirs.exitContract(player, theirs.allies, STANDING_DELTA_ALLIANCE_TERMINATED);
    displaceUnitsOnEveryTerritory();
}

void Diplomacy::exitNonAggressionPact(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    exitContract(other, nonAggressionPartners, 0.0);
    theirs.exitContract(player, theirs.nonAggressionPartners, STANDING_DELTA_NON_AGGRESSION_PACT_TERMINATED);
}

void Diplomacy::exitResearchPact(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    exitContract(other, researchPartners, 0.0);
    theirs.exitContract(player, theirs.researchPartners, STANDING_DELTA_RESEARCH_PACT_TERMINATED);
}

void Diplomacy::exitTradingPact(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    exitContract(other, tradingPartners, 0.0);
    theirs.exitContract(player, theirs.tradingPartners, STANDING_DELTA_TRADING_PACT_TERMINATED);
}

void Diplomacy::exitOpenBorders(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    exitContract(other, openBordersPartners, 0.0);
    theirs.exitContract(player, theirs.openBordersPartners, STANDING_DELTA_OPEN_BORDERS_TERMINATED);
    displaceUnitsOnEveryTerritory();
}

void Diplomacy::displaceUnitsOnEveryTerritory() {
    // Clients leave here, so that units are moved by the server alone.
    if (!world.isServer()) {
        return;
    }
    for (Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory != nullptr) {
            territory->displaceUnitsWithoutPermissionToEnter();
        }
    }
}

// Each pact is tested first because the exit functions change the other side's opinion even if
// there was no pact to end.
void Diplomacy::terminateAllPactsWith(Player& other) {
    if (hasAlly(other)) {
        exitAlliance(other);
    }
    if (hasTradingPartner(other)) {
        exitTradingPact(other);
    }
    if (hasResearchPartner(other)) {
        exitResearchPact(other);
    }
    if (hasNonAggressionPartner(other)) {
        exitNonAggressionPact(other);
    }
}

// Credits, maps and opinions.

double Diplomacy::getCreditsStandingDelta(double base, double amount, double income) {
    // The change grows with the amount measured in turns of income and reaches the full base at
    // ten turns. With an income of 200, an amount of 500 gives 500 / 200 * 0.1 = 0.25 of the base,
    // and 2000 or more gives all of it. Without a positive income the division is avoided and the
    // full base counts.
    return income > 0.0 ? base * std::min(amount / income * 0.1, 1.0) : base;
}

// The player is the receiver and other the giver. The receiver's income sets the weight, so the
// same sum impresses a poor player more than a rich one; both opinions change by the same delta.
void Diplomacy::receiveGift(Player& other, double amount) {
    const double income = player.getCreditsPerTurn(true);
    other.setCredits(other.getCredits() - amount);
    player.setCredits(player.getCredits() + amount);
    const double delta = getCreditsStandingDelta(STANDING_DELTA_GIFT_ACCEPTED, amount, income);
    other.getDiplomacy().changeStanding(delta, player);
    changeStanding(delta, other);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, &other);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, &player);
    other.getDiplomacy().announce();
    announce();
}

// Here the player pays and other receives, the reverse of receiveGift. The payer's income sets the
// weight, and only the payer's opinion changes.
void Diplomacy::payTribute(Player& other, double amount) {
    const double income = player.getCreditsPerTurn(true);
    const double delta = getCreditsStandingDelta(STANDING_DELTA_TRIBUTE_ACCEPTED, amount, income);
    player.setCredits(player.getCredits() - amount);
    other.setCredits(other.getCredits() + amount);
    changeStanding(delta, other);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, &player);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, &other);
    announce();
    other.getDiplomacy().announce();
    ORVEK_DEBUG("Diplomacy::payTribute: " + player.getFactionName() + " paid " + other.getFactionName() + " " +
                orvek::core::toString(amount) + " credits.");
}

void Diplomacy::receiveDenounceOrPraise(double delta, Player& other) {
    changeStanding(delta, other);
    announce();
    for (Player* third : world.getPlayerManager().getItems()) {
        // Only players who know both sides form a view; natives and the two concerned are passed
        // over.
        if (third == nullptr || third->isNative() || third == &player || third == &other ||
            !third->hasContact(player) || !third->hasContact(other)) {
            continue;
        }
        Diplomacy& thirds = third->getDiplomacy();
        const double standing = thirds.getStanding(other);
        ORVEK_DEBUG("Diplomacy::receiveDenounceOrPraise: " + orvek::core::toString(standing));
        // Third players change their opinion of the player according to what they think of other,
        // the one who spoke. A standing of 0.75 passes on half the delta, 0.5 nothing, and 0.25
        // half the delta with the sign reversed.
        thirds.changeStanding((standing - 0.5) * 2.0 * delta, player);
        thirds.announce();
    }
}

void Diplomacy::shareMap(Player& other) {
    player.addExploredTerritories(other.getExploredTerritories());
    // By now the player's territories include those of other, so both end with the union: from {1,
    // 2} and {2, 3} each gets {1, 2, 3}.
    other.addExploredTerritories(player.getExploredTerritories());
    player.announceExploredTerritories();
    other.announceExploredTerritories();
}

// Edits the sets directly instead of calling the exit functions, so an elimination changes no
// opinions and displaces no units. The player's own sets are cleared when the loop reaches the
// player itself.
void Diplomacy::terminateAllPactsAfterElimination() {
    for (Player* other : world.getPlayerManager().getItems()) {
        if (other == nullptr || other->isNative()) {
            continue;
        }
        if (other == &player) {
            allies.clear();
            enemies.clear();
            nonAggressionPartners.clear();
            researchPartners.clear();
        } else {
            Diplomacy& theirs = other->getDiplomacy();
            theirs.allies.erase(&player);
            theirs.enemies.erase(&player);
            theirs.nonAggressionPartners.erase(&player);
            theirs.researchPartners.erase(&player);
        }
        other->getDiplomacy().announce();
    }
}

// Drops the pointers to a player from the sets and the queue, and the message pending from it, so
// that none is followed once the player is gone.
void Diplomacy::forget(const Player& other) {
    // The sets hold non-const pointers, so the key needs the cast; it is only compared, and the
    // player is not changed through it.
    Player* const key = const_cast<Player*>(&other);
    for (Players* set : {&allies, &enemies, &nonAggressionPartners, &openBordersPartners, &researchPartners,
                         &tradingPartners}) {
        set->erase(key);
    }
    queuedActions.remove_if([&other](const DiplomacyAction& action) {
        return action.getActor() == &other || action.getReceiver() == &other;
    });
    pendingActions.erase(idOf(other));
}

} // namespace tarsune::world
