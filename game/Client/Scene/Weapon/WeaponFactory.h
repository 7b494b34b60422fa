#pragma once

namespace tarsune::world {
class Unit;
class WeaponType;
} // namespace tarsune::world

namespace tarsune::client::scene {
class WorldScene;
} // namespace tarsune::client::scene

namespace tarsune::client::scene::weapon {

class Weapon;

// Makes the weapon view for the category of a unit's weapon
// type; null for a unit without a weapon or a category without a view. The
// caller adds the view to a container, which then owns it.
class WeaponFactory {
public:
    static Weapon* create(const tarsune::world::Unit& unit, WorldScene& scene);

private:
    static bool hasView(const tarsune::world::WeaponType* type);
};

} // namespace tarsune::client::scene::weapon
