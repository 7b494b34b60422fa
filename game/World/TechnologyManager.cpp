/*
 * Holds the technologies as world data and adds up what the visible ones cost.
 */
#include "game/World/TechnologyManager.h"

// Matches the extern declaration in the header, so the template's code is generated once, here.
template class orvek::core::ResourceManager<tarsune::world::Technology>;

namespace tarsune::world {

TechnologyManager::TechnologyManager(orvek::core::ResourceFactory<Technology>* factory)
    : WorldDataManager<Technology>(factory) {}

TechnologyManager::~TechnologyManager() = default;

double TechnologyManager::getTotalCost(const WorldParameters* parameters) const {
    double total = 0.0;
    for (const Technology* technology : getAll()) {
        if (!technology->isHidden()) {
            // No player is passed, so the sum belongs to the parameters alone.
            total += technology->getCost(parameters, nullptr);
        }
    }
    return total;
}

} // namespace tarsune::world
