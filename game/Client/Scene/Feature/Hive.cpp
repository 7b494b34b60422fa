/*
 * Builds a hive from the territory's combined building data, with the city's tier written into the
 * mesh name and the ground material name. The constructor fills a local definition, adds a decal
 * if a ground material is named, then sets up the model and its queues. Without a city the tier is
 * 0.
 */
#include "game/Client/Scene/Feature/Hive.h"

#include "engine/Core/Formatter.h"
#include "engine/Scene/SceneFactory.h"
#include "game/Client/Scene/Feature/GroundDecal.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/City.h"
#include "game/World/Feature.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using orvek::core::Vector;

namespace {

// Puts the tier into a name's placeholder: "Nest%1%" with tier 2 becomes "Nest2". The mask turns
// off the errors for too many and too few arguments, so a plain "Nest" comes back unchanged. A
// malformed format throws and is returned as it was given.
std::string withTier(const std::string& format, unsigned int tier) {
    try {
        orvek::core::Formatter formatter(format);
        formatter.exceptions(boost::io::all_error_bits ^ (boost::io::too_many_args_bit | boost::io::too_few_args_bit));
        formatter % tier;
        return formatter.str();
    } catch (const std::exception&) {
        return format;
    }
}

} // namespace

Hive::Hive(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature& feature)
    : Feature(scene, territory, &feature) {
    tarsune::world::Feature::Buildings definition;
    territory.modifyBuildings(definition);
    const tarsune::world::City* city = territory.getCity();
    const unsigned int tier = city != nullptr ? city->getTier() : 0u;
    if (!definition.getGroundMaterial().empty()) {
        groundDecal = new GroundDecal(scene, territory, withTier(definition.getGroundMaterial(), tier), 1);
        addChild(groundDecal);
    }
    model = scene.getFactory()->createSimpleModel();
    addChild(model);
    // The view is in territory-local coordinates, so x and y stay 0 and just the terrain height at
    // the territory's position is looked up.
    model->setPosition(Vector(0.0f, 0.0f, scene.getTopography().getHeightByPosition2D(territory.getPosition()), 1.0f));
    if (const tarsune::world::Feature::Model* render = feature.getModel(); render != nullptr) {
        model->setScale(render->scale);
    }
    meshName = withTier(definition.getMesh(), tier);
    model->setMesh(meshName);
    // The model is registered twice, since the shadow queue draws it with a depth material of its
    // own.
    model->addToRenderQueue(WorldScene::RenderQueueID::OPAQUE, definition.getMaterial(), 100);
    model->addToRenderQueue(WorldScene::RenderQueueID::SHADOW, "SimpleModelDepth", 0);
}

Hive::~Hive() = default;

} // namespace tarsune::client::scene::feature
