/*
 * Shows a textured quad over the target while the operation is in its DISAPPEAR state. The state
 * hooks place, turn and hide it, while the quad reads the view's progress each time it is bound
 * and passes the resulting alpha to the shader.
 */
#include "game/Client/Scene/Operation/Satellite.h"

#include "engine/Core/Math.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Operation.h"

namespace tarsune::client::scene::operation {

using orvek::core::Vector;

Satellite::Scan::Scan(Satellite& satellite)
    : orvek::scene::SimpleModel(satellite.orvek::scene::Container::getScene(), Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      satellite(satellite) {}

// A trapezoid over the progress: 0.125 gives 0.5, 0.25 to 0.75 gives 1, and 0.9 gives 0.4. An
// untimed state reports a progress of 1 and so gets an alpha of 0.
float Satellite::Scan::getAlpha() const {
    const float p = satellite.getProgress();
    if (p < 0.25f) {
        return 4.0f * p;
    }
    if (p > 0.75f) {
        return 1.0f - 4.0f * (p - 0.75f);
    }
    return 1.0f;
}

void Satellite::Scan::bind(orvek::video::Material* material) {
    orvek::scene::SimpleModel::bind(material);
    // The uniform goes to whichever shader is current after the base class has bound the material;
    // with no shader it is skipped.
    if (orvek::video::Shader* shader = getVideo().getRenderer()->getShader()) {
        shader->setUniform("color", Vector(1.0f, 1.0f, 1.0f, getAlpha()), 1);
    }
}

Satellite::Satellite(const tarsune::world::Operation& operation, WorldScene& scene)
    : Operation(operation, scene), scan(new Scan(*this)) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
    addChild(scan);
    scan->setMesh("QuadTextured");
    scan->facePoint(Vector(0.0f, 0.0f, 1.0f, 1.0f), Vector(0.0f, 1.0f, 0.0f, 1.0f));
    scan->setScale(Vector(256.0f, 256.0f, 1.0f, 1.0f));
    scan->addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/Scan", 0);
}

Satellite::~Satellite() = default;

void Satellite::onStateEnter() {
    if (!hasState(tarsune::world::Operation::DISAPPEAR)) {
        return;
    }
    setVisible(true);
    // Only x and y of the ground offset survive, as the height is replaced by that of the grid
    // plane.
    Vector position = getGroundOffset(false);
    position.setZ(Topography::GRID_BASE);
    setPosition(position);
    playStateSound("Disappear");
}

void Satellite::onStateUpdate(unsigned int elapsed) {
    if (!hasState(tarsune::world::Operation::DISAPPEAR)) {
        return;
    }
    // One turn a second, clockwise seen from above.
    scan->setRotation(orvek::core::Math::getRotation(Vector(0.0f, 0.0f, 1.0f, 1.0f), -0.36f * float(elapsed)) *
                      scan->getRotation());
}

void Satellite::onStateExit() {
    if (hasState(tarsune::world::Operation::DISAPPEAR)) {
        setVisible(false);
    }
}

} // namespace tarsune::client::scene::operation
