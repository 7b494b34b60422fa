/*
 * Turns a diplomatic message into a packet record and back, and holds the name tables and text
 * parsers that go with its action codes. Writing reduces both players to one byte each; reading
 * looks those bytes up in the player manager of the action's world, so an action needs its world
 * before it can be read. Reading does not judge the code, amount or deal it receives. The parsers
 * and name lookups are static and report failure through false or null, which leaves the decision
 * to the caller.
 */
#include "game/World/DiplomacyAction.h"

#include <cmath>
#include <exception>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"

namespace tarsune::world {

namespace {

// No player in a record is written as an ID beyond every slot.
constexpr unsigned char NO_PLAYER = 0xFF;

unsigned char playerByte(const Player* player) {
    // The ID is narrowed to one byte, so IDs 0 to 254 survive the trip. An ID of 255 would read as
    // no player, and 256 would wrap to 0 and name another player.
    return player == nullptr ? NO_PLAYER : static_cast<unsigned char>(player->getID());
}

} // namespace

// A new action code needs a row here as well as in the enum and TYPE_MAX, or getCaptionName
// returns null for it. Code 0, None, has no row.
const std::unordered_map<unsigned int, std::string> DiplomacyAction::CAPTION_MAP = {
    {DeclareWar, "DeclareWar"},
    {Eliminated, "Eliminated"},
    {Goodbye, "Goodbye"},
    {OfferAlliance, "OfferAlliance"},
    {OfferNonAggressionPact, "OfferNonAggressionPact"},
    {OfferPeace, "OfferPeace"},
    {OfferResearchPact, "OfferResearchPact"},
    {OfferTradingPact, "OfferTradingPact"},
    {TerminateAlliance, "TerminateAlliance"},
    {TerminateNonAggressionPact, "TerminateNonAggressionPact"},
    {TerminateResearchPact, "TerminateResearchPact"},
    {TerminateTradingPact, "TerminateTradingPact"},
    {Condemn, "Condemn"},
    {DemandWithdrawal, "DemandWithdrawal"},
    {OfferGift0, "OfferGift0"},
    {OfferCredits, "OfferCredits"},
    {DemandTribute0, "DemandTribute0"},
    {DemandCredits, "DemandCredits"},
    {AcceptCreditsForDeal0, "AcceptCreditsForDeal0"},
    {AcceptCreditsForDeal1, "AcceptCreditsForDeal1"},
    {RejectCreditsForDeal0, "RejectCreditsForDeal0"},
    {RejectCreditsForDeal1, "RejectCreditsForDeal1"},
    {Greet, "Greet"},
    {AllianceAccepted, "AllianceAccepted"},
    {AllianceRejected, "AllianceRejected"},
    {AllianceTerminated, "AllianceTerminated"},
    {NonAggressionPactAccepted, "NonAggressionPactAccepted"},
    {NonAggressionPactRejected, "NonAggressionPactRejected"},
    {NonAggressionPactTerminated, "NonAggressionPactTerminated"},
    {PeaceAccepted, "PeaceAccepted"},
    {PeaceRejected, "PeaceRejected"},
    {ResearchPactAccepted, "ResearchPactAccepted"},
    {ResearchPactRejected, "ResearchPactRejected"},
    {ResearchPactTerminated, "ResearchPactTerminated"},
    {TradingPactAccepted, "TradingPactAccepted"},
    {TradingPactRejected, "TradingPactRejected"},
    {TradingPactTerminated, "TradingPactTerminated"},
    {WarAccepted, "WarAccepted"},
    {CondemnAccepted, "CondemnAccepted"},
    {WithdrawalAccepted, "WithdrawalAccepted"},
    {WithdrawalRejected, "WithdrawalRejected"},
    {GiftAccepted0, "GiftAccepted0"},
    {GiftAccepted1, "GiftAccepted1"},
    {GiftRejected0, "GiftRejected0"},
    {GiftRejected1, "GiftRejected1"},
    {TributeAccepted0, "TributeAccepted0"},
    {TributeAccepted1, "TributeAccepted1"},
    {TributeRejected0, "TributeRejected0"},
    {TributeRejected1, "TributeRejected1"},
    {DemandCreditsForDeal, "DemandCreditsForDeal"},
    // The amount named in a deal is shown as a demand for credits.
    {DemandCreditsInDeal, "DemandCredits"},
    {CreditsForDealRejected, "CreditsForDealRejected"},
    {FirstMeeting, "FirstMeeting"},
    {OfferShareMap, "OfferShareMap"},
    {AcceptShareMap, "AcceptShareMap"},
    {RejectShareMap, "RejectShareMap"},
    {Denounce, "Denounce"},
    {AcceptDenounce, "AcceptDenounce"},
    {RejectDenounce, "RejectDenounce"},
    {Praise, "Praise"},
    {AcceptPraise, "AcceptPraise"},
    {RejectPraise, "RejectPraise"},
    {OfferOpenBorders, "OfferOpenBorders"},
    {AcceptOpenBorders, "AcceptOpenBorders"},
    {RejectOpenBorders, "RejectOpenBorders"},
    {TerminateOpenBorders, "TerminateOpenBorders"},
    {AcceptOpenBordersTerminated, "AcceptOpenBordersTerminated"},
};

// Offers, their answers and their terminations share one hint name, so a row describes the subject
// of a message and not its direction. Codes such as Greet and Condemn have no row at all.
const std::unordered_map<unsigned int, std::string> DiplomacyAction::HINT_MAP = {
    {DeclareWar, "WarHint"},
    {OfferAlliance, "AllianceHint"},
    {OfferNonAggressionPact, "NonAggressionPactHint"},
    {OfferPeace, ""},
    {OfferResearchPact, "ResearchPactHint"},
    {OfferTradingPact, "TradingPactHint"},
    {TerminateAlliance, "AllianceHint"},
    {TerminateNonAggressionPact, "NonAggressionPactHint"},
    {TerminateResearchPact, "ResearchPactHint"},
    {TerminateTradingPact, "TradingPactHint"},
    {DemandWithdrawal, ""},
    {OfferGift0, "GiftHint"},
    {DemandTribute0, "TributeHint"},
    {AllianceAccepted, "AllianceHint"},
    {AllianceRejected, "AllianceHint"},
    {NonAggressionPactAccepted, "NonAggressionPactHint"},
    {NonAggressionPactRejected, "NonAggressionPactHint"},
    {PeaceAccepted, ""},
    {PeaceRejected, ""},
    {ResearchPactAccepted, "ResearchPactHint"},
    {ResearchPactRejected, "ResearchPactHint"},
    {TradingPactAccepted, "TradingPactHint"},
    {TradingPactRejected, "TradingPactHint"},
    {WarAccepted, "WarHint"},
    {WithdrawalAccepted, ""},
    {WithdrawalRejected, ""},
    {GiftAccepted0, "GiftHint"},
    {GiftRejected0, "GiftHint"},
    {TributeAccepted0, "TributeHint"},
    {TributeRejected0, "TributeHint"},
    {OfferShareMap, "ShareMapHint"},
    {AcceptShareMap, "ShareMapHint"},
    {RejectShareMap, "ShareMapHint"},
    {Denounce, "DenounceHint"},
    {AcceptDenounce, "DenounceHint"},
    {RejectDenounce, "DenounceHint"},
    {Praise, "PraiseHint"},
    {AcceptPraise, "PraiseHint"},
    {RejectPraise, "PraiseHint"},
    {OfferOpenBorders, "OpenBordersHint"},
    {AcceptOpenBorders, "OpenBordersHint"},
    {RejectOpenBorders, "OpenBordersHint"},
    {TerminateOpenBorders, "OpenBordersHint"},
};

const std::string DiplomacyAction::FULL_TREASURY_CAPTION = "DemandTributeFullTreasury";

bool DiplomacyAction::isFullTreasury(double credits, double creditsPerTurn) {
    // Both marks have to be reached. With an income of 20 a turn, 150 credits pass the first mark
    // but not the second, which is 10 * 20 = 200; 250 credits pass both. With an income of zero or
    // less, the first mark alone decides.
    return credits >= FULL_TREASURY_CREDITS && credits >= FULL_TREASURY_TURNS * creditsPerTurn;
}

std::string DiplomacyAction::getTributeCaption(const Player& payer) {
    return isFullTreasury(payer.getCredits(), payer.getCreditsPerTurn(true)) ? FULL_TREASURY_CAPTION : std::string();
}

// Neither the code nor the players are checked here, and null players are accepted. The caption
// starts empty and is set through setCaption. The action keeps plain pointers and owns none of
// them, so the world and both players have to outlive it.
DiplomacyAction::DiplomacyAction(World& world, unsigned int type, Player* actor, Player* receiver,
                                 const std::string& amount, const std::string& dealType)
    : amount(amount), dealType(dealType), actor(actor), receiver(receiver), type(type), world(&world) {}

// Assignment also takes over the other action's world, so a later deserialize looks its players up
// there. Holding the world as a pointer makes this possible; a reference member would delete the
// default assignment.
DiplomacyAction& DiplomacyAction::operator=(const DiplomacyAction& other) = default;

DiplomacyAction::~DiplomacyAction() = default;

void DiplomacyAction::serialize(orvek::core::Packet& packet, unsigned int /*pass*/) {
    // The order of the fields is the record's format and has to match deserialize exactly. One
    // byte is enough for the code while TYPE_MAX stays below 256; a code of 256 would be written
    // as 0.
    packet << static_cast<unsigned char>(type & 0xFFu) << playerByte(actor) << playerByte(receiver) << amount
           << dealType << caption;
}

void DiplomacyAction::deserialize(orvek::core::Packet& packet, unsigned int /*pass*/) {
    // The record holds single bytes where the members are a wider integer and two pointers, so the
    // bytes are read into locals first and converted afterwards.
    unsigned char typeByte = 0;
    unsigned char actorID = 0;
    unsigned char receiverID = 0;
    packet >> typeByte >> actorID >> receiverID >> amount >> dealType >> caption;
    // Values from 0 to 255 are stored as they come, including ones that name no action.
    // DiplomacyCommandValidator::check refuses 0 and anything above TYPE_MAX.
    type = typeByte;
    const PlayerManager& players = world->getPlayerManager();
    // NO_PLAYER needs no case of its own: it is looked up like another ID and finds no slot. Code
    // that uses a freshly read action has to test both players for null.
    actor = players.contains(actorID);
    receiver = players.contains(receiverID);
}

bool DiplomacyAction::endsDialogue() const {
    // GiftAccepted0 and TributeAccepted0 are missing from this list on purpose of the exchange:
    // the next message then names the amount, as DiplomacyAnswers::getAmountsNamed shows. The
    // matching refusals do close the dialogue.
    switch (type) {
    case Goodbye:
    case GiftAccepted1:
    case GiftRejected0:
    case GiftRejected1:
    case TributeAccepted1:
    case TributeRejected0:
    case TributeRejected1:
    case AcceptShareMap:
    case RejectShareMap:
    case AcceptDenounce:
    case RejectDenounce:
    case AcceptPraise:
    case RejectPraise:
    case AcceptOpenBorders:
    case RejectOpenBorders:
    case AcceptOpenBordersTerminated:
        return true;
    default:
        // This relies on the enum's numbering: codes 24 to 41 are the closing answers to pacts,
        // peace, war, condemnation and withdrawal. A code inserted in that range would close the
        // dialogue too.
        return type >= AllianceAccepted && type <= WithdrawalRejected;
    }
}

const std::string* DiplomacyAction::getCaptionName(unsigned int code) {
    const auto found = CAPTION_MAP.find(code);
    // The pointer leads into the static map, so the caller must not free it, and it stays valid
    // while the program runs.
    return found == CAPTION_MAP.end() ? nullptr : &found->second;
}

bool DiplomacyAction::parseAmount(const std::string& text, double& value) {
    if (text.empty() || text.size() > 32) {
        return false;
    }
    for (const char c : text) {
        // Signs, exponents and words are refused here, so "-5", "1e3" and "inf" never reach the
        // conversion.
        if (!((c >= '0' && c <= '9') || c == '.')) {
            return false;
        }
    }
    // The loop does not count points, so a text like "1.2.3" gets this far. An exception from the
    // conversion becomes an ordinary refusal.
    try {
        value = orvek::core::toDouble(text);
    } catch (const std::exception&) {
        return false;
    }
    // The value has already been written when this test runs, so callers should use it only after
    // a true result.
    return std::isfinite(value) && value >= 0.0;
}

bool DiplomacyAction::parseCode(const std::string& text, unsigned int& value) {
    // Two digits cover the codes up to 67. If TYPE_MAX ever reaches 100, this limit has to grow
    // with it.
    if (text.empty() || text.size() > 2) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    // Only one or two digits arrive here, so the number cannot overflow an int.
    const int code = orvek::core::toInt(text, 10);
    // Refuses 0, which is None, and 68 to 99. The caller's value stays untouched on each failure,
    // unlike in parseAmount.
    if (code < 1 || code > static_cast<int>(TYPE_MAX)) {
        return false;
    }
    value = static_cast<unsigned int>(code);
    return true;
}

const std::string* DiplomacyAction::getHintName(unsigned int code) {
    const auto found = HINT_MAP.find(code);
    return found == HINT_MAP.end() ? nullptr : &found->second;
}

} // namespace tarsune::world
