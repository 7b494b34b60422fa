/*
 * Keeps territory pointers in a vector and finds members by binary search on the ID, so count
 * relies on the constructor's input being sorted.
 */
#include "game/World/TerritoryList.h"

#include <algorithm>
#include <utility>

#include "game/World/Territory.h"

namespace tarsune::world {

TerritoryList::TerritoryList(std::vector<Territory*> territories) : items(std::move(territories)) {
    items.shrink_to_fit();
}

std::size_t TerritoryList::count(const Territory* territory) const {
    if (territory == nullptr) {
        return 0;
    }
    const auto found = std::lower_bound(items.begin(), items.end(), territory->getID(),
                                        [](const Territory* each, unsigned int id) { return each->getID() < id; });
    // The search stops at the first ID not below the wanted one.
    return found != items.end() && *found == territory ? 1 : 0;
}

} // namespace tarsune::world
