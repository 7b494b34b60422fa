#pragma once

#include <string>

#include "engine/Core/Resource.h"
#include "game/World/ValueEffect.h"

namespace tarsune::world {

class Unit;

// A named adjustment of food and minerals yields. Its manager is created with
// the world and filled by nothing: no file is read for it.
class ModificationType : public orvek::core::Resource {
public:
    ModificationType(const std::string& name, const std::string& path);
    ~ModificationType() override;

    // Reads nothing.
    void load() override;

    void modifyFood(double& value) const { food.apply(value); }
    void modifyMinerals(double& value) const { minerals.apply(value); }
    // Leaves the value as it is.
    void modifyPower(double& value, const Unit& unit) const;

private:
    ValueEffect food;
    ValueEffect minerals;
};

} // namespace tarsune::world
