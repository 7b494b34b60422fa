/*
 * Draws a territory's existing ground mesh again with a second material, so the decal follows the
 * terrain without geometry of its own. The view sets mesh, indices and material on its inner
 * model. At each bind that model hands the shader a mask computed from the territory's
 * coordinates.
 */
#include "game/Client/Scene/Feature/GroundDecal.h"

#include <cstdlib>

#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using orvek::core::Vector;

GroundDecal::Model::Model(orvek::scene::Scene& scene, const tarsune::world::Territory& territory, int tiling)
    : orvek::scene::SimpleModel(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)), territory(territory), tiling(tiling) {}

// With tiling 4, column 7 and row 3 give (7.5, 3, 3, 3): the remainders come from the whole
// column, before the half is added. A tiling of 0 or less counts as 1, which avoids a division by
// zero and makes both remainders 0.
Vector GroundDecal::Model::getMaskUniform() const {
    const Vector& coordinates = territory.getCoordinates();
    const int x = static_cast<int>(coordinates.getX());
    const int y = static_cast<int>(coordinates.getY());
    const int t = tiling > 0 ? tiling : 1;
    Vector mask(coordinates.getX(), coordinates.getY(), float(x % t), float(y % t));
    // In C++ -3 % 2 is -1, so without abs negative odd rows would miss their shift.
    if (std::abs(y) % 2 == 1) {
        mask.setX(mask.getX() + 0.5f);
    }
    return mask;
}

void GroundDecal::Model::bind(orvek::video::Material* material) {
    // The base bind comes first, because the uniform goes to the shader that is current after it.
    orvek::scene::Model::bind(material);
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    if (orvek::video::Shader* shader = renderer.getShader()) {
        shader->setUniform("mask", getMaskUniform(), 1);
    }
}

GroundDecal::GroundDecal(WorldScene& scene, const tarsune::world::Territory& territory, const std::string& material,
                         int tiling)
    : Feature(scene, territory, nullptr), model(new Model(scene, territory, tiling)) {
    addChild(model);
    model->setMesh("Ground" + territory.getCoordinatesStringAlt());
    model->setMeshIndex("GroundIndices2");
    setMaterial(material);
}

void GroundDecal::setMaterial(const std::string& material) {
    // Without clearing first, the old material would stay registered and be drawn as well.
    model->clearFromRenderQueues();
    model->addToRenderQueue(WorldScene::RenderQueueID::GROUND, material, 100);
}

} // namespace tarsune::client::scene::feature
