#pragma once

#include <optional>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Reward.h"
#include "game/World/RewardType.h"

namespace tarsune::world {

class Player;

// The table of rewards a feature hands out when it is explored or razed.
// The table is read-only after loading, so several threads may draw from it
// at once, each with its own generator.
class Rewards {
public:
    Rewards();
    ~Rewards();
    Rewards(const Rewards&) = delete;
    Rewards& operator=(const Rewards&) = delete;

    // Appends one row per child of the element, in document order; the list
    // is not emptied first.
    void load(const boost::property_tree::ptree& element);
    // Deletes every row.
    void clear();

    // Draws one reward for the player with the calling thread's generator:
    // the rows in random order, the first that is not a technology the player
    // already owns, its amount scaled by min(2^(turn / 100), 4). Nothing when
    // every row is such a technology; "No rewards set." for an empty table; a
    // technology row naming no technology fails with the lookup error.
    std::optional<Reward> pick(const Player& player, unsigned int turn) const;

    const std::vector<RewardType*>& getRewardTypes() const { return rewardTypes; }
    bool isEmpty() const { return rewardTypes.empty(); }

    // The growth of every amount with the turn number.
    static double getTurnFactor(unsigned int turn);

private:
    std::vector<RewardType*> rewardTypes;
};

} // namespace tarsune::world
