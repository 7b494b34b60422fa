/*
 * Instantiates the resource manager's template code for features once, so other sources can link
 * to it.
 */
#include "game/World/FeatureManager.h"

template class orvek::core::ResourceManager<tarsune::world::Feature>;

namespace tarsune::world {

FeatureManager::FeatureManager(orvek::core::ResourceFactory<Feature>* factory) : WorldDataManager<Feature>(factory) {}

FeatureManager::~FeatureManager() = default;

} // namespace tarsune::world
