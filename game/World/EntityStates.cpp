/*
 * Fills the name table from a property tree.
 */
#include "game/World/EntityStates.h"

#include <memory>

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

EntityStates::EntityStates() = default;

EntityStates::~EntityStates() = default;

void EntityStates::load(const boost::property_tree::ptree& tree) {
    clear(true);
    for (const auto& child : tree) {
        if (child.first == "<xmlcomment>") {
            continue;
        }
        // The unique_ptr owns the state until set has returned, so an exception from set doesn't
        // leak it.
        std::unique_ptr<EntityState> state(new EntityState(child));
        set(state->getName(), state.get());
        state.release();
    }
}

} // namespace tarsune::world
