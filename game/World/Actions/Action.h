#pragma once

#include <span>
#include <string>
#include <utility>

#include "game/World/Actions.h"
#include "game/World/Territory.h"

namespace tarsune::world {

// One action of a list. An action answers only the questions that concern
// it; every other one keeps the answer given here (true, priority 0), so an
// action meant for units does nothing and succeeds when it is executed for
// an operation or a player. Actions keep no state between calls.
class Actions::Action {
public:
    // One step of an ecoregion chain: an ecoregion and the one it turns into.
    using EcoregionStep = std::pair<const char*, const char*>;

    Action() = default;
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    virtual bool canExecute(Operation& operation) const;
    virtual bool canExecute(Player& player) const;
    virtual bool canExecute(Unit& unit) const;
    virtual bool execute(Operation& operation) const;
    virtual bool execute(Player& player) const;
    virtual bool execute(Unit& unit) const;
    virtual double getLandscapingPriority(const Player& player, const Territory& territory) const;
    virtual bool isAvailable(const Operation& operation) const;
    virtual bool isAvailable(const Player& player) const;
    virtual bool isAvailable(const Unit& unit) const;
    virtual bool isValid(Operation& operation) const;
    virtual bool isValid(Player& player) const;
    virtual bool isValid(Unit& unit) const;
    // While the action does not agree that its order makes sense for the
    // unit (isValid), the language key that tells the player why; empty for
    // an action that names no reason.
    virtual std::string getObstacle(Unit& unit) const;

protected:
    // The area of an operation: its target and every territory within the
    // radius of it, each once; empty without a target.
    static Territory::Set getArea(const Operation& operation, unsigned int radius);

    // The unit's target is land with an ecoregion that is not an end of the
    // chain (one the chain leads to but never leaves).
    static bool canChangeEcoregion(const Unit& unit, std::span<const EcoregionStep> chain);
    // Turns the target's ecoregion one step along the chain; a forest on it
    // grows again on the new ecoregion where it may.
    static void changeEcoregion(Unit& unit, std::span<const EcoregionStep> chain);
};

} // namespace tarsune::world
