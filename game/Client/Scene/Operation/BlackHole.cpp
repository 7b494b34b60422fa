#include "game/Client/Scene/Operation/BlackHole.h"

#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::operation {

BlackHole::BlackHole(const tarsune::world::Operation& operation, WorldScene& scene) : Operation(operation, scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
}

BlackHole::~BlackHole() = default;

} // namespace tarsune::client::scene::operation
