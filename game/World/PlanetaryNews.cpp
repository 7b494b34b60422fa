#include "game/World/PlanetaryNews.h"

namespace tarsune::world {

PlanetaryNews::PlanetaryNews(World& world) : world(world) {}

PlanetaryNews::~PlanetaryNews() = default;

} // namespace tarsune::world
