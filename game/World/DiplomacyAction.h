#pragma once

#include <string>
#include <unordered_map>

#include "engine/Core/Serializable.h"

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class Player;
class World;

// One diplomatic message from one player to another: an offer, a demand, a
// declaration or an answer. It travels as the payload of the diplomacy
// command and is performed through the actor's diplomacy.
class DiplomacyAction : public orvek::core::Serializable {
public:
    enum Type : unsigned int {
        None = 0,
        DeclareWar = 1,
        Eliminated = 2,
        Goodbye = 3,
        OfferAlliance = 4,
        OfferNonAggressionPact = 5,
        OfferPeace = 6,
        OfferResearchPact = 7,
        OfferTradingPact = 8,
        TerminateAlliance = 9,
        TerminateNonAggressionPact = 10,
        TerminateResearchPact = 11,
        TerminateTradingPact = 12,
        Condemn = 13,
        DemandWithdrawal = 14,
        OfferGift0 = 15,
        OfferCredits = 16,
        DemandTribute0 = 17,
        DemandCredits = 18,
        AcceptCreditsForDeal0 = 19,
        AcceptCreditsForDeal1 = 20,
        RejectCreditsForDeal0 = 21,
        RejectCreditsForDeal1 = 22,
        Greet = 23,
        AllianceAccepted = 24,
        AllianceRejected = 25,
        AllianceTerminated = 26,
        NonAggressionPactAccepted = 27,
        NonAggressionPactRejected = 28,
        NonAggressionPactTerminated = 29,
        PeaceAccepted = 30,
        PeaceRejected = 31,
        ResearchPactAccepted = 32,
        ResearchPactRejected = 33,
        ResearchPactTerminated = 34,
        TradingPactAccepted = 35,
        TradingPactRejected = 36,
        TradingPactTerminated = 37,
        WarAccepted = 38,
        CondemnAccepted = 39,
        WithdrawalAccepted = 40,
        WithdrawalRejected = 41,
        GiftAccepted0 = 42,
        GiftAccepted1 = 43,
        GiftRejected0 = 44,
        GiftRejected1 = 45,
        TributeAccepted0 = 46,
        TributeAccepted1 = 47,
        TributeRejected0 = 48,
        TributeRejected1 = 49,
        DemandCreditsForDeal = 50,
        DemandCreditsInDeal = 51,
        CreditsForDealRejected = 52,
        FirstMeeting = 53,
        OfferShareMap = 54,
        AcceptShareMap = 55,
        RejectShareMap = 56,
        Denounce = 57,
        AcceptDenounce = 58,
        RejectDenounce = 59,
        Praise = 60,
        AcceptPraise = 61,
        RejectPraise = 62,
        OfferOpenBorders = 63,
        AcceptOpenBorders = 64,
        RejectOpenBorders = 65,
        TerminateOpenBorders = 66,
        AcceptOpenBordersTerminated = 67,
    };

    // The highest action code.
    static constexpr unsigned int TYPE_MAX = 67;

    // Caption name of every code from 1 to 67.
    static const std::unordered_map<unsigned int, std::string> CAPTION_MAP;
    // Hint name of the codes that have one; some hold the empty name.
    static const std::unordered_map<unsigned int, std::string> HINT_MAP;

    DiplomacyAction(World& world, unsigned int type, Player* actor, Player* receiver, const std::string& amount,
                    const std::string& dealType);
    DiplomacyAction(const DiplomacyAction& other) = default;
    DiplomacyAction& operator=(const DiplomacyAction& other);
    ~DiplomacyAction() override;

    // Type byte (the low 8 bits of the code), actor ID, receiver ID, amount,
    // deal type and caption, whatever the pass.
    void serialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Reads the same; a player ID with no player in its slot gives a null
    // player. A short packet leaves what the packet's readers give.
    void deserialize(orvek::core::Packet& packet, unsigned int pass) override;

    // Whether the dialogue closes after this message.
    bool endsDialogue() const;
    bool operator==(unsigned int code) const { return type == code; }

    // The caption and hint names of a code; null when the code has none.
    static const std::string* getCaptionName(unsigned int code);
    static const std::string* getHintName(unsigned int code);
    // An amount text as a number of credits: decimal digits and points,
    // finite, not negative. False for any other text.
    static bool parseAmount(const std::string& text, double& value);
    // A deal text as an action code in decimal, 1 to TYPE_MAX.
    static bool parseCode(const std::string& text, unsigned int& value);

    // The caption of a demand for tribute that tells the payer its treasury
    // is full; the plain demand's is the code's own.
    static const std::string FULL_TREASURY_CAPTION;
    // A full treasury holds at least FULL_TREASURY_CREDITS (five times a
    // player's first purse) and at least FULL_TREASURY_TURNS turns of its
    // player's income, so that a purse that a rich economy earns in a few
    // turns is not called full either.
    static constexpr double FULL_TREASURY_CREDITS = 100.0;
    static constexpr double FULL_TREASURY_TURNS = 10.0;
    static bool isFullTreasury(double credits, double creditsPerTurn);
    // The caption of a demand for tribute of the payer: the full treasury's
    // when the payer's treasury is full, else empty (the plain demand).
    static std::string getTributeCaption(const Player& payer);

    World& getWorld() const { return *world; }
    unsigned int getType() const { return type; }
    void setType(unsigned int value) { type = value; }
    Player* getActor() const { return actor; }
    void setActor(Player* value) { actor = value; }
    Player* getReceiver() const { return receiver; }
    void setReceiver(Player* value) { receiver = value; }
    const std::string& getAmount() const { return amount; }
    void setAmount(const std::string& value) { amount = value; }
    const std::string& getDealType() const { return dealType; }
    void setDealType(const std::string& value) { dealType = value; }
    const std::string& getCaption() const { return caption; }
    void setCaption(const std::string& value) { caption = value; }

private:
    std::string caption;
    std::string amount;
    std::string dealType;
    Player* actor;
    Player* receiver;
    unsigned int type;
    World* world;
};

} // namespace tarsune::world
