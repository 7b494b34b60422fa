#pragma once

namespace tarsune::world {
class Unit;
}

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::unit {

class Unit;

// Picks the member kind from the unit type's model type.
class UnitFactory {
public:
    // A new member the caller owns; null for the model type None and unknown codes.
    static Unit* create(const tarsune::world::Unit& unit, WorldScene& scene);
};

} // namespace tarsune::client::scene::unit
