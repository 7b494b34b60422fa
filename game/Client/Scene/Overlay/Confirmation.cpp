/*
 * Draws a model whose colour is set per marker and handed to the shader at each bind.
 */
#include "game/Client/Scene/Overlay/Confirmation.h"

#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::overlay {

Confirmation::Confirmation(OverlayView& view)
    : orvek::scene::SimpleModel(view.getWorldScene(), orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f)) {}

void Confirmation::bind(orvek::video::Material* material) {
    orvek::scene::SimpleModel::bind(material);
    // Comes after the base class's bind so that the colour goes to the shader then current;
    // without a shader it is skipped.
    if (orvek::video::Shader* shader = getVideo().getRenderer()->getShader()) {
        shader->setUniform(orvek::video::Uniform::COLOR, color, 1);
    }
}

} // namespace tarsune::client::scene::overlay
