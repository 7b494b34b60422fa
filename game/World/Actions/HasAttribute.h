#pragma once

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// Condition: the order is offered only to players with an attribute. Tag "hasAttribute".
class Actions::HasAttribute : public Actions::Action {
public:
    explicit HasAttribute(const boost::property_tree::ptree& element);
    const std::string& getAttribute() const { return attribute; }
    bool isAvailable(const Player& player) const override;

private:
    std::string attribute;
};

} // namespace tarsune::world
