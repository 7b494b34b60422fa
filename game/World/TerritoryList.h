#pragma once

#include <cstddef>
#include <vector>

#include "game/World/ByID.h"

namespace tarsune::world {

class Territory;

// A fixed list of territories in ID order, as a neighbourhood keeps it: a
// walk meets them as a set ordered by ID would, at a pointer a member.
class TerritoryList {
public:
    using const_iterator = std::vector<Territory*>::const_iterator;

    TerritoryList() = default;
    // The territories, already in ID order.
    explicit TerritoryList(std::vector<Territory*> territories);

    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    // 1 when the territory is in the list, else 0.
    std::size_t count(const Territory* territory) const;

private:
    std::vector<Territory*> items;
};

} // namespace tarsune::world
