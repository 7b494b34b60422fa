#include "game/Client/Scene/Unit/Colonizer.h"

#include "game/Client/Scene/Effect/ClusterExplosion.h"
#include "game/World/Unit.h"

namespace tarsune::client::scene::unit {

Colonizer::Colonizer(const tarsune::world::Unit& unit, WorldScene& scene) : Unit(unit, scene) {
    clusterExplosion = new effect::ClusterExplosion(getScene());
    addChild(clusterExplosion);
    clusterExplosion->setEnabled(false);
}

Colonizer::~Colonizer() = default;

void Colonizer::onStateEnter() {
    Unit::onStateEnter();
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(true);
    }
}

void Colonizer::onStateExit() {
    if (getState() == tarsune::world::Unit::DIE) {
        clusterExplosion->setEnabled(false);
    }
}

} // namespace tarsune::client::scene::unit
