#pragma once

namespace tarsune::world {
class Unit;
class UnitSpec;
class WeaponType;
} // namespace tarsune::world

namespace tarsune::client::scene {
class WorkshopScene;
class WorldScene;
} // namespace tarsune::client::scene

namespace tarsune::client::scene::weapon {

class Weapon;

// Makes the weapon view for the category of a unit's (or a design's)
// weapon type; null for a unit without a weapon or a category without a view. The
// caller adds the view to a container, which then owns it.
class WeaponFactory {
public:
    static Weapon* create(const tarsune::world::Unit& unit, WorldScene& scene);
    static Weapon* create(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);

private:
    static bool hasView(const tarsune::world::WeaponType* type);
};

} // namespace tarsune::client::scene::weapon
