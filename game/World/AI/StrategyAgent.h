#pragma once

#include <map>
#include <string>

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// The player's strategy weights: a larger weight means the player needs more
// of that. Rebuilt from scratch in every post-pass of a computer player (never
// for natives) and read by the allocation, build and research agents, which
// score content definitions against them.
class StrategyAgent : public Agent {
public:
    static const std::string BUILD;
    static const std::string FIGHT;
    static const std::string IMPROVE_HABITAT;
    static const std::string IMPROVE_MORALE;
    static const std::string IMPROVE_POLLUTION;
    static const std::string OPERATIONS;

    explicit StrategyAgent(AI& ai);
    ~StrategyAgent() override;

    // Empties the map and adds the faction name (weight 1), then the build,
    // expand, fight and landscape weights; natives keep an empty map.
    void process() override;

    const std::map<std::string, double>& getStrategies() const { return strategies; }
    // The map as a saved game holds it.
    void setStrategies(const std::map<std::string, double>& value) { strategies = value; }
    // Adds the weight to the name's entry (created when missing); traces the
    // pair on standard output for a human-controlled player.
    void addStrategy(const std::string& name, double weight);

    // clamp() below limits to 0 .. 1.
    // 1 for x = 0, else clamp(0.5 / x).
    static double getBuildFactor(double x);
    // 1 when units < needed or x = 0, else clamp(0.5 / x).
    static double getFightFactor(double x, unsigned int units, unsigned int needed);
    // clamp(1 - 0.25 x).
    static double getImproveHabitatFactor(double x);
    // clamp(-0.25 x).
    static double getImproveMoraleFactor(double x);
    // clamp(0.25 (x - 2)).
    static double getImprovePollutionFactor(double x);
    // 0 when units <= needed, else clamp((units - needed) / needed): 1 when
    // nothing is needed.
    static double getOperationsFactor(unsigned int units, unsigned int needed);
    // The rank factor of a production or technology: 1 + a random [0, 0.1) +
    // 0.0125 per total tier, times 6 / t when the turns needed t =
    // remaining / rate exceed 6. A rate of 0 needs endless turns (0) when
    // something remains and none otherwise.
    static double getScoreModifier(double remaining, double rate, double tier);

private:
    void build();
    void expand();
    void fight();
    void landscape();

    std::map<std::string, double> strategies;
};

} // namespace tarsune::world::ai
