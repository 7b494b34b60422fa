/*
 * Declares the manager of features and tells including sources not to instantiate its resource
 * manager base template themselves.
 */
#pragma once

#include "game/World/Feature.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::Feature>;

namespace tarsune::world {

class FeatureManager : public WorldDataManager<Feature> {
public:
    explicit FeatureManager(orvek::core::ResourceFactory<Feature>* factory);
    ~FeatureManager() override;
};

} // namespace tarsune::world
