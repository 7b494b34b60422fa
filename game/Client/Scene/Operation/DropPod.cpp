#include "game/Client/Scene/Operation/DropPod.h"

#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::operation {

DropPod::DropPod(const tarsune::world::Operation& operation, WorldScene& scene) : Operation(operation, scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
}

DropPod::~DropPod() = default;

} // namespace tarsune::client::scene::operation
