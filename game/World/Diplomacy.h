#pragma once

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Core/Serializable.h"
#include "game/World/ByID.h"
#include "game/World/DiplomacyAction.h"

namespace orvek::core {
class LanguageManager;
class Packet;
} // namespace orvek::core

namespace tarsune::world {

class Player;
class RecordContext;
class World;

// A player's diplomatic state: its standing toward every player slot, the
// partners of its alliances, wars and pacts, the logs of the actions it
// performed and the contracts it entered, the actions its computer player
// queued, and for a native player the rest and aggression counters toward
// each slot. Diplomatic actions change it; both sides of a contract change
// in the same operation.
class Diplomacy : public orvek::core::Serializable {
public:
    // Partner sets, ordered by player ID so that every walk over them is the
    // same on every run.
    using LessByID = tarsune::world::LessByID;
    using Players = SetByID<Player>;

    struct LogEntry {
        unsigned int playerID = 0;
        unsigned int turn = 0;
        // An action code in the action log, a contract type in the contract log.
        unsigned int type = 0;
        bool operator==(const LogEntry& other) const {
            return playerID == other.playerID && turn == other.turn && type == other.type;
        }
    };

    enum ContractType : unsigned int {
        AllianceContract = 0,
        NonAggressionPactContract = 1,
        ResearchPactContract = 3,
        TradingPactContract = 4,
        WarContract = 5,
        OpenBordersContract = 6,
    };

    enum StandingGrade : unsigned int { Hostile = 0, Neutral = 1, Friendly = 2 };

    // What one diplomacy record body carries, read and checked before
    // anything of the world changes.
    struct Record {
        bool values = false;
        std::vector<double> standings;
        std::vector<LogEntry> actionLog;
        std::vector<LogEntry> contractLog;
        bool counters = false;
        std::vector<double> aggression;
        bool references = false;
        // Player IDs of allies, enemies, non-aggression, research, trading
        // and open-borders partners, in this order.
        std::vector<unsigned int> sets[6];
    };

    static const int AGGRESSION_MIN;
    static const int AGGRESSION_MAX;
    static const int REST_MIN;
    static const int REST_MAX;

    static const unsigned int COOLDOWN_CONDEMN;
    static const unsigned int COOLDOWN_DEMAND_TRIBUTE;
    static const unsigned int COOLDOWN_DEMAND_WITHDRAWAL;
    static const unsigned int COOLDOWN_DENOUNCE;
    static const unsigned int COOLDOWN_OFFER_ALLIANCE;
    static const unsigned int COOLDOWN_OFFER_GIFT;
    static const unsigned int COOLDOWN_OFFER_NON_AGGRESSION_PACT;
    static const unsigned int COOLDOWN_OFFER_OPEN_BORDERS;
    static const unsigned int COOLDOWN_OFFER_PEACE;
    static const unsigned int COOLDOWN_OFFER_RESEARCH_PACT;
    static const unsigned int COOLDOWN_OFFER_SHARE_MAP;
    static const unsigned int COOLDOWN_OFFER_TRADING_PACT;
    static const unsigned int COOLDOWN_PRAISE;
    static const unsigned int MINIMUM_DURATION_ALLIANCE;
    static const unsigned int MINIMUM_DURATION_NON_AGGRESSION_PACT;
    static const unsigned int MINIMUM_DURATION_OPEN_BORDERS;
    static const unsigned int MINIMUM_DURATION_RESEARCH_PACT;
    static const unsigned int MINIMUM_DURATION_TRADING_PACT;

    static const double STANDING_DELTA_ALLIANCE_ACCEPTED;
    static const double STANDING_DELTA_ALLIANCE_REJECTED;
    static const double STANDING_DELTA_ALLIANCE_TERMINATED;
    static const double STANDING_DELTA_DENOUNCE_ACCEPTED;
    static const double STANDING_DELTA_DENOUNCE_REJECTED;
    static const double STANDING_DELTA_GIFT_ACCEPTED;
    static const double STANDING_DELTA_NON_AGGRESSION_PACT_ACCEPTED;
    static const double STANDING_DELTA_NON_AGGRESSION_PACT_REJECTED;
    static const double STANDING_DELTA_NON_AGGRESSION_PACT_TERMINATED;
    static const double STANDING_DELTA_OPEN_BORDERS_ACCEPTED;
    static const double STANDING_DELTA_OPEN_BORDERS_REJECTED;
    static const double STANDING_DELTA_OPEN_BORDERS_TERMINATED;
    static const double STANDING_DELTA_PEACE_ACCEPTED;
    static const double STANDING_DELTA_PEACE_REJECTED;
    static const double STANDING_DELTA_PRAISE_ACCEPTED;
    static const double STANDING_DELTA_RESEARCH_PACT_ACCEPTED;
    static const double STANDING_DELTA_RESEARCH_PACT_REJECTED;
    static const double STANDING_DELTA_RESEARCH_PACT_TERMINATED;
    static const double STANDING_DELTA_TRADING_PACT_ACCEPTED;
    static const double STANDING_DELTA_TRADING_PACT_REJECTED;
    static const double STANDING_DELTA_TRADING_PACT_TERMINATED;
    static const double STANDING_DELTA_TRIBUTE_ACCEPTED;
    static const double STANDING_DELTA_TRIBUTE_REJECTED;
    static const double STANDING_DELTA_WAR_DECLARED;
    static const double STANDING_DELTA_WITHDRAWAL_ACCEPTED;
    static const double STANDING_DELTA_WITHDRAWAL_REJECTED;

    static const std::string STANDING_STRING_HOSTILE;
    static const std::string STANDING_STRING_NEUTRAL;
    static const std::string STANDING_STRING_FRIENDLY;
    static const std::string STANDING_STRINGS[3];

    explicit Diplomacy(Player& player);
    ~Diplomacy() override;
    Diplomacy(const Diplomacy&) = delete;
    Diplomacy& operator=(const Diplomacy&) = delete;

    Player& getPlayer() const { return player; }

    // Start-up and the turn step.
    void initialize();
    void initializeAggression();
    void initializeStandings();
    void process();
    void processAggression();

    // Standings, 0 to 1 toward each player slot.
    double getStanding(const Player& other) const;
    // Adds the delta and clamps the result to 0 .. 1.
    void changeStanding(double delta, const Player& other);
    unsigned int getStandingGrade(const Player& other) const;
    static unsigned int getStandingGrade(double standing);
    // 0 to 6, the finer grade of the standing texts.
    static unsigned int getDetailedStandingGrade(double standing);
    const std::vector<double>& getStandings() const { return standings; }

    // Partner sets.
    bool hasAlly(const Player& other) const;
    bool hasEnemy(const Player& other) const;
    bool hasNonAggressionPartner(const Player& other) const;
    bool hasOpenBordersPartner(const Player& other) const;
    bool hasResearchPartner(const Player& other) const;
    bool hasTradingPartner(const Player& other) const;
    const Players& getAllies() const { return allies; }
    const Players& getEnemies() const { return enemies; }
    const Players& getNonAggressionPartners() const { return nonAggressionPartners; }
    const Players& getOpenBordersPartners() const { return openBordersPartners; }
    const Players& getResearchPartners() const { return researchPartners; }
    const Players& getTradingPartners() const { return tradingPartners; }

    // Logs.
    const std::vector<LogEntry>& getActionLog() const { return actionLog; }
    const std::vector<LogEntry>& getContractLog() const { return contractLog; }
    // Appends the action and announces this diplomacy; nothing for Goodbye.
    void logAction(unsigned int type, const Player& other);
    void logContract(unsigned int type, const Player& other);
    // With a null player, toward any player. An action performed exactly
    // that many turns ago still counts.
    bool hasPerformedActionWithinLastTurns(unsigned int type, unsigned int turns, const Player* other) const;
    bool hasEnteredContractWithinLastTurns(unsigned int type, unsigned int turns, const Player& other) const;
    // -1 (the largest unsigned value) when never performed.
    int getTurnsSinceActionWasLastPerformed(unsigned int type, const Player* other) const;
    // -1 without a running contract of the type with the player, and for
    // open borders.
    int getContractDuration(unsigned int type, const Player& other) const;

    // Native rest and aggression counters.
    double getAggression(const Player& other) const;
    const std::vector<double>& getAggressions() const { return aggression; }
    bool hasAggressionAgainst(const Player& other) const;
    double getAggressionModifier(const Player& other) const;
    void modifyAggressionAgainst(const Player& other, double amount);
    // What the other player did to this native player (a hit on one of its
    // units, a city's pollution): it shortens a rest as modifyAggressionAgainst
    // does, but never below the rest the native aggression setting promises
    // (getPromisedRest), and lengthens an aggression.
    void provokeBy(const Player& other, double amount);
    // The rest toward the other player that the shortest starting rest of
    // this native player's faction leaves at this turn: its first raid on
    // that player comes no earlier than that rest's end, whatever the player
    // does to it. 0 once that rest is over, and for a faction that starts
    // aggressive.
    double getPromisedRest(const Player& other) const;
    void setAggression(const Player& other, double value);

    // The rules of diplomatic actions.
    bool canPerformAction(unsigned int type, const Player& other) const;
    // Performs the action of this diplomacy's player toward the other: contact,
    // log entry, effect, then the message reaches the receiver. Amounts and
    // deal codes that are not numbers are refused, with a warning, before
    // anything changes; false then.
    bool performAction(unsigned int type, Player& other, const std::string& amount, const std::string& dealType,
                       const std::string& caption);
    void queueAction(unsigned int type, Player& other);
    void performQueuedActions();
    const std::list<DiplomacyAction>& getQueuedActions() const { return queuedActions; }
    void sendEvents(unsigned int type, const Player& other) const;

    // The code answers the message last delivered from the other player that
    // still awaits this player's answer (DiplomacyAnswers). Computer players'
    // answers and the checks of a client's command both keep to this rule.
    bool answersPendingMessage(unsigned int code, const Player& other) const;
    // The message last delivered from the other player that still awaits
    // this player's answer; null when there is none.
    const DiplomacyAction* getPendingActionFrom(const Player& other) const;

    // Contracts; each changes both sides.
    void enterAlliance(Player& other);
    void enterNonAggressionPact(Player& other);
    void enterResearchPact(Player& other);
    void enterTradingPact(Player& other);
    void enterOpenBorders(Player& other);
    void enterWar(Player& other);
    void enterPeace(Player& other);
    void exitAlliance(Player& other);
    void exitNonAggressionPact(Player& other);
    void exitResearchPact(Player& other);
    void exitTradingPact(Player& other);
    void exitOpenBorders(Player& other);
    void terminateAllPactsWith(Player& other);
    // This side only.
    void enterContract(unsigned int type, Player& other, Players& set, double delta);
    void exitContract(Player& other, Players& set, double delta);

    // The standing change of moving credits: the base delta scaled by the
    // amount's share of a tenth of the receiver's income per turn, at most
    // the base; the base itself without income.
    static double getCreditsStandingDelta(double base, double amount, double income);
    void payTribute(Player& other, double amount);
    void receiveGift(Player& other, double amount);
    void receiveDenounceOrPraise(double delta, Player& other);
    void shareMap(Player& other);
    void terminateAllPactsAfterElimination();
    // Lets go of a player that leaves the world: its place in every pact and
    // war of this side, and the messages to or from it that wait here.
    void forget(const Player& other);

    // Texts.
    static std::string getStandingString(unsigned int grade);
    // The mood this player shows toward the other: the detailed grade of its
    // standing, but no warmer than distrust (2) while a demand, a threat or a
    // pact it ended toward the other lies fewer than MOOD_MEMORY_TURNS turns back.
    unsigned int getShownStandingGrade(const Player& other) const;
    static const unsigned int MOOD_MEMORY_TURNS;
    // "GUI/DetailedStanding" and the shown grade.
    std::string getDetailedStandingString(const orvek::core::LanguageManager& languageManager,
                                          const Player& other) const;
    std::string getString(const Player& other, bool withIncome) const;

    void serialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Reads and applies a body; throws orvek::core::Exception, with the
    // diplomacy unchanged, when the body is short, out of range or names a
    // player that does not exist.
    void deserialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Reads a body without changing anything; throws as deserialize does.
    static Record read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context);
    // Applies a body that read accepted.
    void apply(const Record& record);

    // The record body carries a log entry's turn in one byte. The whole
    // turns travel in a record of their own behind the body: the turns of
    // the action log, then those of the contract log, each a 16-bit count
    // and 32-bit turns.
    void serializeLogTurns(orvek::core::Packet& packet) const;
    struct LogTurns {
        std::vector<unsigned int> actions;
        std::vector<unsigned int> contracts;
    };
    static LogTurns readLogTurns(orvek::core::Packet& packet);
    // Restores the whole turns of the logs as they stand; false, with the
    // logs unchanged, when the turns do not match them (another count, or a
    // turn whose low byte differs from the entry's).
    bool applyLogTurns(const LogTurns& turns);

private:
    void announce() const;
    unsigned int getTurn() const;
    Players* getSet(unsigned int index);
    void deliver(const DiplomacyAction& action, Player& other);
    // The steps of performAction: the action's numbers read and its code
    // and receiver checked (false, with a warning, for one refused); then
    // its effect, by kind: a relation entered or left, a standing changed
    // by an answer, or credits, a map or a deal exchanged. Each is false for
    // an action of another kind.
    bool readAction(unsigned int type, const Player& other, const std::string& amount, const std::string& dealType,
                    double& credits, unsigned int& deal) const;
    bool applyRelationAction(unsigned int type, Player& other);
    bool applyStandingAction(unsigned int type, Player& other);
    bool applyExchangeAction(unsigned int type, Player& other, double credits);
    // Moves every unit off land its owner may no longer enter, tile by tile
    // in ID order; the server's world only (mirrors get the moves from it).
    void displaceUnitsOnEveryTerritory();

    std::vector<LogEntry> actionLog;
    std::vector<double> aggression;
    Players allies;
    std::vector<LogEntry> contractLog;
    Players enemies;
    Players nonAggressionPartners;
    Players openBordersPartners;
    // The message last delivered from each player (by ID) that awaits an
    // answer; held by the turn engine only, never written.
    std::map<unsigned int, DiplomacyAction> pendingActions;
    Player& player;
    std::list<DiplomacyAction> queuedActions;
    Players researchPartners;
    std::vector<double> standings;
    Players tradingPartners;
    World& world;
};

} // namespace tarsune::world
