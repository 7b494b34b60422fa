#include "game/Client/Scene/Operation/Promotion.h"

#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::operation {

Promotion::Promotion(const tarsune::world::Operation& operation, WorldScene& scene) : Operation(operation, scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
}

Promotion::~Promotion() = default;

} // namespace tarsune::client::scene::operation
