#pragma once

#include <vector>

#include "engine/Core/XMLDataManager.h"
#include "game/World/WeaponBranch.h"

namespace tarsune::world {

// A weapon's branches by unit-category name; owns them.
class WeaponBranches : public orvek::core::XMLDataManager<WeaponBranch> {
public:
    WeaponBranches();
    ~WeaponBranches() override;

    // Every branch, ordered by name.
    std::vector<const WeaponBranch*> getAll() const;
    bool isEmpty() const;
};

} // namespace tarsune::world
