#pragma once

#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

namespace tarsune::world {

class Operation;
class Player;
class Territory;

// A list of actions of orders, operations and acquisitions, one per child
// element, the tag naming the kind of action.
class Actions {
public:
    class Action;

    Actions();
    ~Actions();
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;

    // Appends one action per child element; a tag outside the action
    // vocabulary throws "Unknown action ".
    void load(const boost::property_tree::ptree& element);
    // Executes the actions for the player in list order, stopping at the
    // first one that fails; true when all succeeded.
    bool execute(Player& player) const;
    // For an operation: false while it deploys or when it is not the local
    // controller's, else true when every action can execute.
    bool canExecute(Operation& operation) const;
    // Executes the actions for the operation in list order, stopping at the
    // first one that fails; true when all succeeded.
    bool execute(Operation& operation) const;

    // How desirable the list's terrain change is for the player on the
    // territory: 0 for an empty list or when an action is not available to
    // the player, else the sum of the actions' priorities (below 0 is wanted).
    double getLandscapingPriority(const Player& player, const Territory& territory) const;

    bool isEmpty() const { return actions.empty(); }

private:
    std::vector<Action*> actions;
};

} // namespace tarsune::world
