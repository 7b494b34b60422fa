/*
 * Puts an explosion on the target and plays the Deploy sound when DEPLOY is entered; the explosion
 * goes to the scene's ExplosionView, so this view has nothing to switch off later.
 */
#include "game/Client/Scene/Operation/Bombardment.h"

#include "game/Client/Scene/ExplosionView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Operation.h"
#include "game/World/WeaponType.h"

namespace tarsune::client::scene::operation {

Bombardment::Bombardment(const tarsune::world::Operation& operation, WorldScene& scene)
    : Operation(operation, scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
}

Bombardment::~Bombardment() = default;

void Bombardment::onStateEnter() {
    if (!hasState(tarsune::world::Operation::DEPLOY)) {
        return;
    }
    // Without a target there is no explosion, but the sound is still requested.
    if (const tarsune::world::Territory* target = getOperation().getTerritory()) {
        getScene().getExplosionView().addExplosion(tarsune::world::WeaponType::DEFAULT, *target);
    }
    playStateSound("Deploy");
}

} // namespace tarsune::client::scene::operation
