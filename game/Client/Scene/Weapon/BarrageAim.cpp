/*
 * Sets a barrage's frame and target from the unit's place on the map, or fixed values when there
 * is no unit, territory or node.
 */
#include "game/Client/Scene/Weapon/BarrageAim.h"

#include "engine/Scene/Container.h"
#include "game/Client/Scene/Effect/Barrage.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/Weapon/Weapon.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"

namespace tarsune::client::scene::weapon {

using orvek::core::Vector;

void aimBarrage(const Weapon& weapon, effect::Barrage& barrage) {
    const tarsune::world::Unit* unit = weapon.getUnit();
    const tarsune::world::Territory* territory = unit != nullptr ? unit->getTerritory() : nullptr;
    orvek::scene::Container* node =
        territory != nullptr ? weapon.getWorldScene()->getTerritoryNode(territory->getID()) : nullptr;
    if (node == nullptr) {
        // Clears the frame, so one from an earlier activation does not linger.
        barrage.setTerritoryNodeTransformation(nullptr);
        barrage.setTarget(Vector(256.0f, 0.0f, 0.0f, 1.0f));
        return;
    }
    barrage.setTerritoryNodeTransformation(&node->getTransformation());
    const Vector centre = territory->getPosition();
    Vector aim;
    if (const tarsune::world::Territory* opponent = unit->getOpponentTerritory()) {
        // The wrapped position lies next to the unit's own territory, so the difference below does
        // not span the whole map.
        aim = opponent->getPositionWrapped(*territory);
    } else {
        aim = centre + unit->getFacing();
    }
    aim.setW(1.0f);
    // Clamping needs map coordinates, so the centre is subtracted last: aim x 1200 with centre x
    // 1000 gives target x 200.
    Vector target = weapon.getWorldScene()->getTopography().getClampedPositionByPosition(aim) - centre;
    target.setW(1.0f);
    barrage.setTarget(target);
}

} // namespace tarsune::client::scene::weapon
