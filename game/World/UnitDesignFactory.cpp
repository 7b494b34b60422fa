#include "game/World/UnitDesignFactory.h"

namespace tarsune::world {

UnitDesignFactory::UnitDesignFactory(World& world) : world(world) {}

UnitDesignFactory::~UnitDesignFactory() = default;

} // namespace tarsune::world
