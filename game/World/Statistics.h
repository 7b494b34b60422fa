#pragma once

#include <string>
#include <vector>

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class Player;
class World;

// A player's scores, one value per turn of each kind, and its progress
// toward the economy, military and research victories. Everything is
// measured in credits: production at City::CREDITS_PER_PRODUCTION, research
// at City::CREDITS_PER_RESEARCH. The turn engine adds one entry per turn; a
// mirror gets the whole record from the server. The read-only side compares
// the latest scores with the other players' for grades, advisor texts,
// weights and modifiers.
class Statistics {
public:
    using History = std::vector<double>;

    // What one statistics record body carries, read and checked before
    // anything changes.
    struct Record {
        History diplomacyScores;
        History economyScores;
        History militaryScores;
        History researchScores;
        History totalScores;
        double economyVictoryProgress = 0.0;
        double militaryVictoryProgress = 0.0;
        double researchVictoryProgress = 0.0;
    };

    // The turn from which the victory progress counts in full.
    static constexpr unsigned int VICTORY_PROGRESS_TURN_MODIFIER = 50;
    // Progress from which the near victory is announced.
    static constexpr double VICTORY_NEAR = 0.75;

    explicit Statistics(Player& player);
    ~Statistics();
    Statistics(const Statistics&) = delete;
    Statistics& operator=(const Statistics&) = delete;

    Player& getPlayer() const { return player; }
    World& getWorld() const { return world; }

    // The statistics step of a turn: fits every history to the current turn,
    // computes the turn's scores and the economy, military and research
    // victory progress, and announces STATISTICS_CHANGED. Natives get no
    // statistics.
    void process();

    // The latest entries, 0 for an empty history.
    double getDiplomacyScore() const { return latest(diplomacyScores); }
    double getEconomyScore() const { return latest(economyScores); }
    double getMilitaryScore() const { return latest(militaryScores); }
    double getResearchScore() const { return latest(researchScores); }
    double getTotalScore() const { return latest(totalScores); }
    // Entry i is the score of turn i + 1.
    const History& getDiplomacyScores() const { return diplomacyScores; }
    const History& getEconomyScores() const { return economyScores; }
    const History& getMilitaryScores() const { return militaryScores; }
    const History& getResearchScores() const { return researchScores; }
    const History& getTotalScores() const { return totalScores; }
    double getEconomyVictoryProgress() const { return economyVictoryProgress; }
    double getMilitaryVictoryProgress() const { return militaryVictoryProgress; }
    double getResearchVictoryProgress() const { return researchVictoryProgress; }
    // min(turn x 0.02, 1): the share of a full lead that counts so far.
    double getVictoryProgressTurnModifier() const;
    // In the server's world, raises the near-victory event of the type for
    // every player when the progress crosses VICTORY_NEAR upward.
    void sendVictoryProgressEvents(double progress, double previous, unsigned int type) const;

    // The latest score over the mean of the other players that are neither
    // native nor defeated: 0 without an own score, 5 when nobody compares.
    double getEconomyScoreAgainstOthers() const;
    double getMilitaryScoreAgainstOthers() const;
    double getResearchScoreAgainstOthers() const;
    double getDiplomacyScoreAgainstOthers() const;
    // 0 to 5 by the strict thresholds 0, 0.4, 0.8, 1.2 and 1.6.
    static unsigned int getGradeFromScoreAgainstOthers(double score);
    // 1 to 5 by the strict thresholds 0.2, 0.4, 0.6 and 0.8.
    static unsigned int getGradeFromNormalizedScore(double score);
    unsigned int getEconomyGrade() const;
    unsigned int getMilitaryGrade() const;
    unsigned int getResearchGrade() const;
    // The others' mean standing toward this player, as a normalised score;
    // 0 when no other player compares.
    unsigned int getDiplomacyGrade() const;
    // One point icon per grade.
    static std::string getGradeStringFromGrade(unsigned int grade);
    // A line per category with a grade above 0: military, economy, research,
    // diplomacy; empty for a defeated player. Throws when a text is missing.
    std::string getString() const;
    // The same, with every category listed: one of grade 0 reads the
    // language text "GUI/NoGrade" in place of its points. The player's own
    // overview, whose rows stay put while a score is still 0.
    std::string getString(bool everyCategory) const;
    // The diplomacy advisor's text for the diplomacy grade.
    std::string getDiplomacyAdvisorString() const;

    // This player's part of the sum of both parts, 0 to 1; 0.5 when both
    // are 0.
    double getEconomyWeight(const Player& other) const;
    // The other's part holds the military of this player's other enemies.
    double getMilitaryWeight(const Player& other) const;
    double getResearchWeight(const Player& other) const;
    double getAverageWeight(const Player& other) const;
    double getVictoryWeight(const Player& other) const;
    // 1 when the other player has no city.
    double getCityWeight(const Player& other) const;
    double getExploredTerritoriesWeight(const Player& other) const;
    // The largest latest military, economy and research score, at least 0.
    double getHighestScore() const;
    double getHighestVictoryProgress() const;

    // Below 1 only for a player that leads every human player in military,
    // economy and research.
    double getAIMoraleBonusModifier() const;
    // The other players' mean economy score over this player's.
    double getEconomyModifier() const;
    // The other players' mean military score over this player's; 10 without
    // military, and more than 1 while the cities lack defenders.
    double getMilitaryModifier() const;

    // Reads a record body without changing anything. Throws
    // orvek::core::Exception when the body is short or carries a value that
    // is not a finite number or a progress outside 0 to 1.
    static Record read(orvek::core::Packet& packet);
    void apply(const Record& record);
    // Throws, writing nothing, when a history holds more entries than a
    // record can count.
    void write(orvek::core::Packet& packet) const;

private:
    static double latest(const History& history) { return history.empty() ? 0.0 : history.back(); }
    // Fits the history to the turn; false at turn 0, when there is no entry
    // to compute.
    bool fit(History& history) const;
    void calculateEconomyScore();
    void calculateMilitaryScore();
    void calculateResearchScore();
    void calculateDiplomacyScore();
    void calculateTotalScore();
    // The credits against three quarters of what buying out every other
    // non-native player costs.
    void calculateEconomyVictoryProgress();
    void calculateMilitaryVictoryProgress();
    void calculateResearchVictoryProgress();
    double getScoreAgainstOthers(double (Statistics::*score)() const) const;
    unsigned int getCityCount(const Player& owner) const;

    History diplomacyScores;
    History economyScores;
    double economyVictoryProgress;
    History militaryScores;
    double militaryVictoryProgress;
    Player& player;
    History researchScores;
    double researchVictoryProgress;
    History totalScores;
    World& world;
};

// The record body: the five histories (16-bit count and doubles) in the
// order diplomacy, economy, military, research, total, then the economy,
// military and research progress.
orvek::core::Packet& operator<<(orvek::core::Packet& packet, const Statistics& statistics);
// Reads a body into the statistics; a malformed body throws and leaves them
// as they were.
orvek::core::Packet& operator>>(orvek::core::Packet& packet, Statistics& statistics);

} // namespace tarsune::world
