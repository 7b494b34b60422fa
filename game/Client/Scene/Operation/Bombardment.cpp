#include "game/Client/Scene/Operation/Bombardment.h"

#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::operation {

Bombardment::Bombardment(const tarsune::world::Operation& operation, WorldScene& scene) : Operation(operation, scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
}

Bombardment::~Bombardment() = default;

} // namespace tarsune::client::scene::operation
