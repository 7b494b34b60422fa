/*
 * Instantiates the resource manager template for ModificationType once here, where the extern
 * declaration in the header expects to find it.
 */
#include "game/World/ModificationTypeManager.h"

template class orvek::core::ResourceManager<tarsune::world::ModificationType>;

namespace tarsune::world {

ModificationTypeManager::ModificationTypeManager(orvek::core::ResourceFactory<ModificationType>* factory) : WorldDataManager<ModificationType>(factory) {}

ModificationTypeManager::~ModificationTypeManager() = default;

} // namespace tarsune::world
