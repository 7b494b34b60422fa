#include "game/Client/Scene/Operation/Growth.h"

#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::operation {

Growth::Growth(const tarsune::world::Operation& operation, WorldScene& scene) : Operation(operation, scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
}

Growth::~Growth() = default;

} // namespace tarsune::client::scene::operation
