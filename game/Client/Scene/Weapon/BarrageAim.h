#pragma once

namespace tarsune::client::scene::effect {
class Barrage;
}

namespace tarsune::client::scene::weapon {

class Weapon;

// Gives a launcher's barrage the frame of the unit's territory node and its
// target: the opponent's territory centre (across the map's wrap the shorter
// way), or a point just beside the unit's own centre along its facing, lifted
// onto the ground or the water and taken relative to the unit's centre. In
// the workshop: no frame and the target (256, 0, 0).
void aimBarrage(const Weapon& weapon, effect::Barrage& barrage);

} // namespace tarsune::client::scene::weapon
