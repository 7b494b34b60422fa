/*
 * Shows a farm or mine as a small fixed group of Buildings over an optional ground decal, reusing
 * the block grid that City uses but with a constant population and era 0.
 */
#include "game/Client/Scene/Feature/FarmMine.h"

#include "engine/Core/Rand.h"
#include "game/Client/Scene/Feature/Buildings.h"
#include "game/Client/Scene/Feature/GroundDecal.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Feature.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

FarmMine::FarmMine(WorldScene& scene, const tarsune::world::Territory& territory,
                   const tarsune::world::Feature& feature)
    : Feature(scene, territory, &feature) {
    tarsune::world::Feature::Buildings data;
    territory.modifyBuildings(data);
    if (!data.getGroundMaterial().empty()) {
        groundDecal = new GroundDecal(
            scene, territory, data.getVariationFormatted(data.getGroundMaterial(), territory.getCoordinates()), 1);
        addChild(groundDecal);
    }
    buildings = new Buildings(scene, territory, DISTANCE_WEIGHT);
    addChild(buildings);
    // Laying the grid used up a number of draws that depends on the terrain. Seeding again makes
    // the mesh picks in refresh start from the territory ID alone.
    orvek::core::getThreadRand().seed(territory.getID() + SEED_OFFSET);
    buildings->refresh(POPULATION, 0);
}

} // namespace tarsune::client::scene::feature
