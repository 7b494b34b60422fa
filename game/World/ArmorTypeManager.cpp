/*
 * Holds the explicit instantiation of the resource manager for armor types that the header
 * declares extern.
 */
#include "game/World/ArmorTypeManager.h"

template class orvek::core::ResourceManager<tarsune::world::ArmorType>;

namespace tarsune::world {

ArmorTypeManager::ArmorTypeManager(orvek::core::ResourceFactory<ArmorType>* factory) : WorldDataManager<ArmorType>(factory) {}

ArmorTypeManager::~ArmorTypeManager() = default;

} // namespace tarsune::world
