#include "game/Client/Scene/Operation/Satellite.h"

#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::operation {

Satellite::Satellite(const tarsune::world::Operation& operation, WorldScene& scene) : Operation(operation, scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
}

Satellite::~Satellite() = default;

} // namespace tarsune::client::scene::operation
