/*
 * Maps the type of a world feature's render model to a newly allocated view, after checking what
 * some views need from the territory or the feature. Nothing is kept between calls, so a null
 * answer holds just for the moment: FeatureGroup stores no entry for it and asks again at its next
 * refresh, when a city or building data may have arrived.
 */
#include "game/Client/Scene/Feature/FeatureFactory.h"

#include "game/Client/Scene/Feature/Blackout.h"
#include "game/Client/Scene/Feature/City.h"
#include "game/Client/Scene/Feature/Construction.h"
#include "game/Client/Scene/Feature/FarmMine.h"
#include "game/Client/Scene/Feature/Fish.h"
#include "game/Client/Scene/Feature/Hive.h"
#include "game/Client/Scene/Feature/HotSprings.h"
#include "game/Client/Scene/Feature/Pollution.h"
#include "game/Client/Scene/Feature/Roads.h"
#include "game/Client/Scene/Feature/Rocks.h"
#include "game/Client/Scene/Feature/Vegetation.h"
#include "game/World/Feature.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using Model = tarsune::world::Feature::Model;

Feature* FeatureFactory::create(WorldScene& scene, const tarsune::world::Territory& territory,
                                const tarsune::world::Feature& feature) {
    const Model* model = feature.getModel();
    if (model == nullptr) {
        return nullptr;
    }
    switch (model->type) {
    case Model::BLACKOUT:
        return new Blackout(scene, territory, feature);
    // The city's record may come after the feature's. Its message then refreshes the group, and
    // this case is tried again.
    case Model::CITY:
        return territory.getCity() != nullptr ? new City(scene, territory, feature) : nullptr;
    // Unlike the city and hive views, this one depends on the feature's own building data, not on
    // the territory's city.
    case Model::CONSTRUCTION:
        return feature.getBuildings() != nullptr ? new Construction(scene, territory, feature) : nullptr;
    case Model::FARM_MINE:
        return new FarmMine(scene, territory, feature);
    case Model::FISH:
        return new Fish(scene, territory, feature);
    case Model::HIVE:
        return territory.getCity() != nullptr ? new Hive(scene, territory, feature) : nullptr;
    case Model::HOT_SPRINGS:
        return new HotSprings(scene, territory, feature);
    case Model::POLLUTION:
        return new Pollution(scene, territory, feature);
    // The roads view gets no feature, just the territory, though the group still files it under
    // the feature that asked for it.
    case Model::ROADS:
        return new Roads(scene, territory);
    case Model::ROCKS:
        return new Rocks(scene, territory, feature);
    case Model::VEGETATION:
        return new Vegetation(scene, territory, feature);
    default:
        return nullptr;
    }
}

} // namespace tarsune::client::scene::feature
