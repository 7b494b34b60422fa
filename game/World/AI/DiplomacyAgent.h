#pragma once

#include <string>
#include <vector>

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// The diplomat of a computer player. It scores every diplomatic action toward
// another player, now and then proposes the most attractive one (queued on its
// own player's diplomacy and performed after the pass), and answers at once
// the actions addressed to it.
class DiplomacyAgent : public Agent {
public:
    // One proposal weighed in an initiative.
    struct Candidate {
        double score = 0.0;
        unsigned int code = 0;
        Player* target = nullptr;
    };

    // An initiative queues its best action only above this; an answer
    // accepts at or above it.
    static const double ACTION_SCORE_ACCEPT;
    // The lowest score at which an answer asks for credits instead of refusing.
    static const double ACTION_SCORE_ACCEPT_CONDITIONALLY;
    // Half the width of the random deviation added to scores.
    static const double ACTION_SCORE_DEVIATION_MAX;
    static const double DIFFICULTY_ALLIANCE;
    static const double DIFFICULTY_GIFT;
    static const double DIFFICULTY_NON_AGGRESSION_PACT;
    static const double DIFFICULTY_OPEN_BORDERS;
    static const double DIFFICULTY_PEACE;
    static const double DIFFICULTY_RESEARCH_PACT;
    static const double DIFFICULTY_SHARE_MAP;
    static const double DIFFICULTY_TRADING_PACT;
    static const double DIFFICULTY_TRIBUTE;

    explicit DiplomacyAgent(AI& ai);
    ~DiplomacyAgent() override;

    // The initiative: one pass in five on average, the best allowed action
    // toward a contact is queued when it scores above the acceptance mark.
    void process() override;

    // A number uniform in [-0.1, 0.1) from the calling thread's generator.
    double getScoreDeviation() const;
    // The wish to perform the action toward the other player (for answer
    // codes, to give this answer). Only the payment answers read the amount.
    double getActionScore(unsigned int code, const Player& other, const std::string& amount,
                          const std::string& dealType) const;
    // Adds a candidate when the player's diplomacy allows the action now.
    void addAction(unsigned int code, Player& other);
    const std::vector<Candidate>& getCandidates() const { return candidates; }

    // Answers an action the actor performed toward this player: at most one
    // answer, performed at once toward the actor, and only when it passes
    // the checks every received answer passes.
    void respondToAction(unsigned int code, Player& actor, const std::string& amount,
                         const std::string& dealType) const;

private:
    // Performs the answer when it still fits the exchange; an answer the
    // exchange no longer admits is dropped.
    void answer(unsigned int code, Player& actor, const std::string& amount, const std::string& dealType,
                const std::string& caption) const;
    // Answers with a share of the base credits: a quarter to all of them.
    void answerWithAmount(unsigned int code, Player& actor, double base, const std::string& dealType,
                          const std::string& prefix) const;
    // 1 when the player pays the amount, with probability 0.8 - 0.6 amount
    // over its credits; 0 otherwise.
    double getPaymentScore(const std::string& amount) const;

    std::vector<Candidate> candidates;
};

} // namespace tarsune::world::ai
