#include "game/World/Actions/Action.h"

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

} // namespace tarsune::world
