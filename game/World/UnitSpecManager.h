#pragma once

#include "engine/Core/DataManager.h"
#include "game/World/UnitSpec.h"

namespace tarsune::world {

class World;

// Every valid unit spec, by its name.
class UnitSpecManager : public orvek::core::DataManager<UnitSpec> {
public:
    explicit UnitSpecManager(World& world);
    ~UnitSpecManager() override;

private:
    World& world;
};

} // namespace tarsune::world
