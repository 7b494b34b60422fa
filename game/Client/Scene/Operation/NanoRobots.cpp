#include "game/Client/Scene/Operation/NanoRobots.h"

#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::operation {

NanoRobots::NanoRobots(const tarsune::world::Operation& operation, WorldScene& scene) : Operation(operation, scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
}

NanoRobots::~NanoRobots() = default;

} // namespace tarsune::client::scene::operation
