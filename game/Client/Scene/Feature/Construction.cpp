/*
 * Sets up a static model from the feature's building data, with a ground decal beneath it if the
 * data names a ground material. All of it happens in the constructor, and the decal and the mesh
 * both take their variation from the territory's coordinates.
 */
#include "game/Client/Scene/Feature/Construction.h"

#include "engine/Scene/SceneFactory.h"
#include "engine/Scene/SimpleModel.h"
#include "game/Client/Scene/Feature/GroundDecal.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Feature.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using orvek::core::Vector;

// The factory makes this view only for a feature with building data.
Construction::Construction(WorldScene& scene, const tarsune::world::Territory& territory,
                           const tarsune::world::Feature& feature)
    : Feature(scene, territory, &feature) {
    static const tarsune::world::Feature::Buildings none;
    // The reference leads into the feature's own data without a copy; the static default covers a
    // feature that has none.
    const tarsune::world::Feature::Buildings& data = feature.getBuildings() != nullptr ? *feature.getBuildings() : none;
    const Vector& coordinates = territory.getCoordinates();
    if (!data.getGroundMaterial().empty()) {
        groundDecal =
            new GroundDecal(scene, territory, data.getVariationFormatted(data.getGroundMaterial(), coordinates), 1);
        addChild(groundDecal);
    }
    model = scene.getFactory()->createSimpleModel();
    addChild(model);
    // The position is relative to the territory, so x and y stay 0 and only the terrain height is
    // set.
    model->setPosition(
        Vector(0.0f, 0.0f, scene.getTopography().getClampedHeightByPosition2D(territory.getPosition()), 1.0f));
    // Without model data the scale is left as the factory made it.
    if (const tarsune::world::Feature::Model* render = feature.getModel(); render != nullptr) {
        model->setScale(render->scale);
    }
    model->setMesh(data.getVariationFormatted(data.getMesh(), coordinates));
    model->addToRenderQueue(WorldScene::RenderQueueID::OPAQUE, data.getMaterial(), 100);
    model->addToRenderQueue(WorldScene::RenderQueueID::SHADOW, data.getDepthMaterial(), 0);
}

} // namespace tarsune::client::scene::feature
