#pragma once

namespace tarsune::world {
class Unit;
class UnitSpec;
} // namespace tarsune::world

namespace tarsune::client::scene {
class WorkshopScene;
class WorldScene;
} // namespace tarsune::client::scene

namespace tarsune::client::scene::weapon {

class Weapon;

// Makes the weapon view for the category of a unit's (or a design's) weapon
// type. Null for a unit without a weapon, the category "None", a category
// outside the table, and a weapon whose data lacks the unit category's
// branch or a branch state (logged). The caller owns the view.
class WeaponFactory {
public:
    static Weapon* create(const tarsune::world::Unit& unit, WorldScene& scene);
    static Weapon* create(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);

    // The table: the class of the weapon category, built for the entity in the scene.
    template <typename Entity, typename SceneType>
    static Weapon* create(unsigned int category, const Entity& entity, SceneType& scene);
};

} // namespace tarsune::client::scene::weapon
