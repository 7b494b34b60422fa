#include "game/World/TechnologyManager.h"

template class orvek::core::ResourceManager<tarsune::world::Technology>;

namespace tarsune::world {

TechnologyManager::TechnologyManager(orvek::core::ResourceFactory<Technology>* factory) : WorldDataManager<Technology>(factory) {}

TechnologyManager::~TechnologyManager() = default;

} // namespace tarsune::world
