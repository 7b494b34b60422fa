/*
 * Supplies the neutral answers an action inherits for questions it does not override, and the
 * shared helpers for areas and ecoregion changes. The defaults are chosen so that such an action
 * never blocks or alters the result of a list walk in Actions. canChangeEcoregion() and
 * changeEcoregion() are meant to be given the same chain, the first to test the target and the
 * second to change it.
 */
#include "game/World/Actions/Action.h"

#include <string>

#include "game/World/Feature.h"
#include "game/World/Operation.h"
#include "game/World/Unit.h"

namespace tarsune::world {

bool Actions::Action::canExecute(Operation& /*operation*/) const {
    return true;
}

bool Actions::Action::canExecute(Player& /*player*/) const {
    return true;
}

bool Actions::Action::canExecute(Unit& /*unit*/) const {
    return true;
}

bool Actions::Action::execute(Operation& /*operation*/) const {
    return true;
}

bool Actions::Action::execute(Player& /*player*/) const {
    return true;
}

bool Actions::Action::execute(Unit& /*unit*/) const {
    return true;
}

// Zero leaves the sum over the list unchanged.
double Actions::Action::getLandscapingPriority(const Player& /*player*/, const Territory& /*territory*/) const {
    return 0.0;
}

bool Actions::Action::isAvailable(const Operation& /*operation*/) const {
    return true;
}

bool Actions::Action::isAvailable(const Player& /*player*/) const {
    return true;
}

bool Actions::Action::isAvailable(const Unit& /*unit*/) const {
    return true;
}

bool Actions::Action::isValid(Operation& /*operation*/) const {
    return true;
}

bool Actions::Action::isValid(Player& /*player*/) const {
    return true;
}

bool Actions::Action::isValid(Unit& /*unit*/) const {
    return true;
}

// An empty key makes Actions::getObstacle() go on to the next refusing action.
std::string Actions::Action::getObstacle(Unit& /*unit*/) const {
    return "";
}

Territory::Set Actions::Action::getArea(const Operation& operation, unsigned int radius) {
    Territory::Set area;
    if (Territory* target = operation.getTerritory()) {
        area = target->getArea(radius);
    }
    return area;
}

bool Actions::Action::canChangeEcoregion(const Unit& unit, std::span<const EcoregionStep> chain) {
    const Territory* target = unit.getTarget();
    if (target == nullptr || !target->isLand()) {
        return false;
    }
    // A land tile without an ecoregion has nothing to change.
    const Feature* ecoregion = target->getFeatureWithType(Feature::ECOREGION);
    if (ecoregion == nullptr) {
        return false;
    }
    const std::string& name = ecoregion->getName();
    bool leaves = false;
    bool reached = false;
    for (const auto& [from, to] : chain) {
        leaves = leaves || name == from;
        reached = reached || name == to;
    }
    // With the chain A to B, B to C: A and B pass because a step leaves them, and C fails because
    // it is only reached. An ecoregion outside the chain passes too, but changeEcoregion() finds
    // no step for it and leaves it alone.
    return leaves || !reached;
}

void Actions::Action::changeEcoregion(Unit& unit, std::span<const EcoregionStep> chain) {
    static const std::string FOREST = "Forest";
    Territory* target = unit.getTarget();
    if (target == nullptr) {
        return;
    }
    const Feature* ecoregion = target->getFeatureWithType(Feature::ECOREGION);
    if (ecoregion == nullptr) {
        return;
    }
    // A copy, since the name is still in use while the feature it came from is being removed.
    const std::string current = ecoregion->getName();
    for (const auto& [from, to] : chain) {
        if (current == from) {
            target->removeFeature(current);
            target->addFeature(to, 0);
            // Tested after the swap, so a forest is renewed only if it is still there once the new
            // ecoregion is in place.
            if (target->hasFeature(FOREST)) {
                target->removeFeature(FOREST);
                target->addFeature(FOREST, 0);
            }
            // One call makes one step: A becomes B and does not run on to C.
            return;
        }
    }
}

} // namespace tarsune::world
