#include "game/World/CityManager.h"

namespace tarsune::world {

CityManager::CityManager() = default;

CityManager::~CityManager() = default;

} // namespace tarsune::world
