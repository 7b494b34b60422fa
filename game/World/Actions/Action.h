#pragma once

#include "game/World/Actions.h"

namespace tarsune::world {

// One action of a list. An action answers only the questions that concern
// it; every other one keeps the answer given here (true, priority 0), so an
// action meant for units does nothing and succeeds when it is executed for
// an operation or a player. Actions keep no state between calls.
class Actions::Action {
public:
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
};

} // namespace tarsune::world
