#include "game/World/Player.h"

namespace tarsune::world {

// The player's own turn (cities, resources, research, events) is built
// beside the player's economy; until it arrives the player set's turn calls
// this empty body so that the library links. Remove this file together with
// the arrival of the real Player::process.
void Player::process() {}

} // namespace tarsune::world
