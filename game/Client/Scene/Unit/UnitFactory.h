#pragma once

namespace tarsune::world {
class Unit;
class UnitSpec;
} // namespace tarsune::world

namespace tarsune::client::scene {
class WorkshopScene;
class WorldScene;
} // namespace tarsune::client::scene

namespace tarsune::client::scene::unit {

class Unit;

// Picks the member kind from the unit type's model type.
class UnitFactory {
public:
    // A new member the caller owns; null for the model type None and unknown codes.
    static Unit* create(const tarsune::world::Unit& unit, WorldScene& scene);
    // The preview of a design in the workshop scene.
    static Unit* create(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
    // The table: the class of the model kind, built for the object in the
    // scene; none for the kind None (5) and any kind above 8.
    template <typename Object, typename SceneType>
    static Unit* create(unsigned int kind, const Object& object, SceneType& scene);
};

} // namespace tarsune::client::scene::unit
