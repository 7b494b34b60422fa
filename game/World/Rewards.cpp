/*
 * Owns the reward rows as raw pointers and draws from them without changing them. A draw shuffles
 * a list of indices, takes the first row the player can use, and scales its amount by the turn.
 */
#include "game/World/Rewards.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/Rand.h"
#include "game/World/Player.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/World.h"

namespace tarsune::world {

Rewards::Rewards() = default;

Rewards::~Rewards() {
    clear();
}

void Rewards::clear() {
    for (RewardType* row : rewardTypes) {
        delete row;
    }
    rewardTypes.clear();
}

void Rewards::load(const boost::property_tree::ptree& element) {
    for (const auto& child : element) {
        // A child that is refused throws before its row is added; the rows of the children before
        // it stay in the table.
        auto* row = new RewardType(child);
        rewardTypes.push_back(row);
    }
}

double Rewards::getTurnFactor(unsigned int turn) {
    // Turn 50 gives about 1.41, turn 100 gives 2, and from turn 200 on the factor stays at 4.
    return std::min(std::pow(2.0, 0.01 * static_cast<double>(turn)), 4.0);
}

std::optional<Reward> Rewards::pick(const Player& player, unsigned int turn) const {
    if (rewardTypes.empty()) {
        ORVEK_THROW("No rewards set.");
    }
    // The rows stay in place; only this draw's order of them is shuffled.
    std::vector<std::size_t> order(rewardTypes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    orvek::core::getThreadRand().shuffle(order.begin(), order.end());

    const TechnologyManager& technologies = player.getWorld().getTechnologyManager();
    for (const std::size_t index : order) {
        const RewardType& row = *rewardTypes[index];
        if (row.getType() == RewardType::TECHNOLOGY) {
            Technology& technology = technologies.get(row.getName());
            // Ownership is compared by address, so the player's set has to hold the manager's own
            // objects.
            if (player.getTechnologies().count(&technology) != 0) {
                continue;
            }
        }
        // The amount is drawn only for the chosen row; skipped rows take no draw for theirs.
        Reward reward(row);
        reward.setValue(reward.getValue() * getTurnFactor(turn));
        return reward;
    }
    return std::nullopt;
}

} // namespace tarsune::world
