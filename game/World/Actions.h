#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

namespace tarsune::world {

class Operation;
class Player;
class Territory;
class Unit;

// The action list of an order or an advancement: a short script of owned
// actions, one per child element of an "actions" element, the tag naming
// the kind of action. The list is asked about one subject at a time (a unit,
// an operation or a player) whether the order makes sense, is offered, can
// run now, what it does and how desirable its terrain change is.
class Actions {
public:
    class Action;

    // The actions, one class per tag (game/World/Actions/).
    class AddFeature;
    class Attack;
    class Automatize;
    class BuildCity;
    class ChangeStandings;
    class CheckForCity;
    class CheckForMovement;
    class CheckForUnits;
    class Damage;
    class DestroyFeatureWithType;
    class Disband;
    class Drop;
    class Guard;
    class HasAttribute;
    class HealUnits;
    class HoldPosition;
    class Heal;
    class ImproveEcoregion;
    class Kill;
    class KillAllUnits;
    class Move;
    class PromoteUnits;
    class RemoveFeature;
    class RemoveFeatureWithType;
    class RevealTerritories;
    class Skip;
    class SpawnStarterOperations;
    class SpawnStarterUnits;
    class SpawnUnits;
    class WorsenEcoregion;

    Actions();
    // Deletes the actions.
    ~Actions();
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;

    // Empties the list, then appends one new action per child element in
    // document order. A tag outside the action vocabulary (the attribute node
    // "<xmlattr>" included) throws "Unknown action "; a missing required
    // attribute throws the property tree's error. On an error the actions
    // built so far stay in the list.
    void load(const boost::property_tree::ptree& element);
    // Deletes every action and empties the list.
    void unload();
    // Appends an action built by the caller; the list takes it over.
    void add(Action* action);

    // Whether the order makes sense for the subject: every action agrees.
    bool isValid(Operation& operation) const;
    bool isValid(Player& player) const;
    bool isValid(Unit& unit) const;
    // Why the order makes no sense for the unit: the language key of the
    // first action that does not agree and names a reason; empty when every
    // action agrees or none of those that do not names one.
    std::string getObstacle(Unit& unit) const;
    // Whether the order is offered to the subject: every action agrees.
    bool isAvailable(const Operation& operation) const;
    bool isAvailable(const Player& player) const;
    bool isAvailable(const Unit& unit) const;
    // Whether the order can run now. Never for an operation while it deploys
    // or one that is not the local controller's; never for a unit in the
    // middle of a move step, in a state that holds up the turn, or not the
    // local controller's. Otherwise every action must agree.
    bool canExecute(Operation& operation) const;
    bool canExecute(Player& player) const;
    bool canExecute(Unit& unit) const;
    // Executes the actions in list order and stops at the first one that
    // returns false (the actions before it stay done); true when every
    // action returned true or the list is empty.
    bool execute(Operation& operation) const;
    bool execute(Player& player) const;
    bool execute(Unit& unit) const;

    // How desirable the list's terrain change is for the player on the
    // territory: 0 for an empty list or as soon as an action is not available
    // to the player, else the sum of the actions' priorities (below 0 is
    // wanted).
    double getLandscapingPriority(const Player& player, const Territory& territory) const;

    bool isEmpty() const { return actions.empty(); }
    std::size_t getSize() const { return actions.size(); }
    // The action at a position of the list.
    const Action& getAction(std::size_t index) const { return *actions.at(index); }

private:
    std::vector<Action*> actions;
};

} // namespace tarsune::world
