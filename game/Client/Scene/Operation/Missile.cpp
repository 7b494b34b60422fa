#include "game/Client/Scene/Operation/Missile.h"

#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::operation {

Missile::Missile(const tarsune::world::Operation& operation, WorldScene& scene) : Operation(operation, scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
}

Missile::~Missile() = default;

} // namespace tarsune::client::scene::operation
