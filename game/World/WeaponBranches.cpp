/*
 * Gives a sorted snapshot of a weapon's branches and tells whether there are any, reading the
 * table under its mutex.
 */
#include "game/World/WeaponBranches.h"

#include <algorithm>
#include <mutex>

namespace tarsune::world {

WeaponBranches::WeaponBranches() = default;

WeaponBranches::~WeaponBranches() = default;

std::vector<const WeaponBranch*> WeaponBranches::getAll() const {
    std::vector<const WeaponBranch*> all;
    {
        // The lock covers just the copying; sorting works on the local vector. The table still
        // owns the branches pointed to.
        std::lock_guard<std::mutex> lock(mutex);
        all.reserve(data.size());
        for (const auto& entry : data) {
            all.push_back(entry.second);
        }
    }
    std::sort(all.begin(), all.end(),
              [](const WeaponBranch* a, const WeaponBranch* b) { return a->getName() < b->getName(); });
    return all;
}

bool WeaponBranches::isEmpty() const {
    std::lock_guard<std::mutex> lock(mutex);
    return data.empty();
}

} // namespace tarsune::world
