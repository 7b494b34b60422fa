#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Core/EntityManager.h"
#include "game/World/City.h"

namespace tarsune::world {

class Player;
class PlayerManager;

// The world's table of cities, each in the slot of its ID.
class CityManager : public orvek::core::EntityManager<City> {
public:
    CityManager();
    ~CityManager() override;

    const std::vector<City*>& getItems() const { return entities; }
    // Why the player of the ID may not command the city of the ID (a command
    // that player sent): no such city, or another owner's; empty when the
    // player owns it.
    std::optional<std::string> checkOwnCity(unsigned int id, unsigned int playerID) const;

    // The cities whose owner is not native (an owner is required), in table
    // order.
    std::vector<City*> getNonNative() const;

    // One pass of the player's output refresh on each of the player's
    // cities, in table order: 0 the yields, 1 what the owner's totals decide.
    void refreshResourceOutput(const Player& player, unsigned int pass) const;

    // What a loaded stream does not carry but the next turn reads: every
    // city's harvested tiles and yields, then every player's output, in
    // table order, as the turn engine refreshes them.
    void refreshAfterLoad(const PlayerManager& players) const;
};

} // namespace tarsune::world
