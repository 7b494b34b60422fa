#include "game/World/Diplomacy.h"

namespace tarsune::world {

Diplomacy::Diplomacy(Player& player) : player(player) {}

Diplomacy::~Diplomacy() = default;

} // namespace tarsune::world
