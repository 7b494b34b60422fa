#include "game/Client/Scene/Operation/EMPBeam.h"

#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::operation {

EMPBeam::EMPBeam(const tarsune::world::Operation& operation, WorldScene& scene) : Operation(operation, scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
}

EMPBeam::~EMPBeam() = default;

} // namespace tarsune::client::scene::operation
