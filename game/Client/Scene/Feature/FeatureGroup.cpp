/*
 * Owns the feature views of one territory and keeps them matched to its feature list. Construction
 * and later changes both go through refresh, so there is one path that drops, updates and adds
 * views. The map is keyed by feature pointer: a feature counts as the same one for as long as its
 * address stays in the list.
 */
#include "game/Client/Scene/Feature/FeatureGroup.h"

#include <algorithm>

#include "game/Client/Scene/Feature/Feature.h"
#include "game/Client/Scene/Feature/FeatureFactory.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

FeatureGroup::FeatureGroup(WorldScene& scene, const tarsune::world::Territory& territory)
    : orvek::scene::Container(scene, orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      orvek::core::Entity(territory.getID()),
      worldScene(scene),
      territory(territory) {
    setAutoRefreshTransformation(false);
    // The destructor does not run for an object whose constructor throws, so views made before the
    // failure are deleted here.
    try {
        refresh();
    } catch (...) {
        deleteViews();
        throw;
    }
}

FeatureGroup::~FeatureGroup() {
    deleteViews();
}

void FeatureGroup::deleteViews() {
    for (auto& [feature, view] : views) {
        delete view;
    }
    views.clear();
}

void FeatureGroup::refresh() {
    const std::vector<tarsune::world::Feature*>& features = territory.getFeatures();
    for (auto it = views.begin(); it != views.end();) {
        // The key is compared, not dereferenced, so this test works even if the departed feature
        // has already been destroyed.
        if (std::find(features.begin(), features.end(), it->first) == features.end()) {
            delete it->second;
            it = views.erase(it);
        } else {
            it->second->refresh();
            ++it;
        }
    }
    for (const tarsune::world::Feature* feature : features) {
        // A feature listed twice still gets one view, since its first turn has stored the key.
        if (feature == nullptr || views.count(feature) != 0) {
            continue;
        }
        if (Feature* view = FeatureFactory::create(worldScene, territory, *feature)) {
            views.emplace(feature, view);
            addChild(view);
        }
    }
}

} // namespace tarsune::client::scene::feature
