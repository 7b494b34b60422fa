#include "game/World/Actions.h"

#include <string>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"

namespace tarsune::world {

// One action of a list.
class Actions::Action {
public:
    virtual ~Action() = default;
    virtual bool execute(Player& player) const = 0;
    virtual double getLandscapingPriority(const Player& /*player*/, const Territory& /*territory*/) const {
        return 0.0;
    }
    virtual bool isAvailable(const Player& /*player*/) const { return true; }
};

Actions::Actions() = default;

Actions::~Actions() {
    for (Action* action : actions) {
        delete action;
    }
}

void Actions::load(const boost::property_tree::ptree& element) {
    for (const auto& child : element) {
        // The vocabulary of actions is not built yet: every tag is unknown.
        ORVEK_THROW("Unknown action \"" + child.first + "\".");
    }
}

bool Actions::execute(Player& player) const {
    for (const Action* action : actions) {
        if (!action->execute(player)) {
            return false;
        }
    }
    return true;
}

double Actions::getLandscapingPriority(const Player& player, const Territory& territory) const {
    double priority = 0.0;
    for (const Action* action : actions) {
        if (!action->isAvailable(player)) {
            return 0.0;
        }
        priority += action->getLandscapingPriority(player, territory);
    }
    return priority;
}

} // namespace tarsune::world
