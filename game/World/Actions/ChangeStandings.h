#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// Every other non-native player changes its standing toward the subject
// player. Tag "changeStandings".
class Actions::ChangeStandings : public Actions::Action {
public:
    explicit ChangeStandings(const boost::property_tree::ptree& element);
    double getDelta() const { return delta; }

    bool execute(Player& player) const override;
private:
    double delta;
};

} // namespace tarsune::world
