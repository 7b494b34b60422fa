#pragma once

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions/Action.h"

namespace tarsune::world {

// New units of one spec on an operation's target, or in a player's most
// populous city. Tag "spawnUnits".
class Actions::SpawnUnits : public Actions::Action {
public:
    explicit SpawnUnits(const boost::property_tree::ptree& element);
    const std::string& getArmor() const { return armor; }
    unsigned int getCount() const { return count; }
    const std::string& getDevice() const { return device; }
    const std::string& getType() const { return type; }
    const std::string& getWeapon() const { return weapon; }

    bool canExecute(Operation& operation) const override;
    bool execute(Operation& operation) const override;
    bool execute(Player& player) const override;
private:
    std::string armor;
    unsigned int count;
    std::string device;
    std::string type;
    std::string weapon;
};

} // namespace tarsune::world
