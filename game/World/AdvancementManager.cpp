/*
 * Holds the explicit instantiation of the resource manager for advancements that the header
 * declares extern.
 */
#include "game/World/AdvancementManager.h"

template class orvek::core::ResourceManager<tarsune::world::Advancement>;

namespace tarsune::world {

AdvancementManager::AdvancementManager(orvek::core::ResourceFactory<Advancement>* factory) : WorldDataManager<Advancement>(factory) {}

AdvancementManager::~AdvancementManager() = default;

} // namespace tarsune::world
