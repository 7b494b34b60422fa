/*
 * Blends one quad of moving cloud shadow over the picture, guided by the frame's depth. The update
 * method moves the texture offset, onMessage sets the tile size once the world exists, and apply
 * passes both to the shader together with the intensity. Since apply takes the renderer's current
 * matrices, it has to run while the scene camera's projection is still set.
 */
#include "game/Client/Scene/PostEffect/CloudShadows.h"

#include <vector>

#include "engine/Core/Matrix.h"
#include "engine/Core/Message.h"
#include "engine/Video/Elements.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/CullManager.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::scene::posteffect {

using orvek::core::Vector;

CloudShadows::CloudShadows(WorldScene& scene)
    : orvek::filter::Filter(scene.getVideo(), "DisplayDepth", "Display"),
      intensity(0.0f),
      offset(0.0f, 0.0f, 0.0f, 1.0f),
      scene(scene),
      cloudTileDimension(0.0f, 0.0f, 0.0f, 1.0f) {
    scene.getWorld().addReceiver(this);
}

CloudShadows::~CloudShadows() = default;

void CloudShadows::update(unsigned int elapsed) {
    const float seconds = static_cast<float>(elapsed) * 0.001f;
    // Both axes move by the same amount, so the clouds drift diagonally: 250 ms changes the offset
    // by (-0.25, +0.25).
    offset.setX(offset.getX() - seconds);
    offset.setY(offset.getY() + seconds);
}

void CloudShadows::onMessage(const orvek::core::Message& message) {
    if (message.getSender() != &scene.getWorld() || message.getType() != tarsune::world::WorldMessage::WORLD_CREATED) {
        return;
    }
    // Worked out when the world is created and not in the constructor, since the tile depends on
    // the size of the wrapped world.
    cloudTileDimension = scene.getWrappedTileDimension(Vector(8.0f, 8.0f, 0.0f, 1.0f));
}

void CloudShadows::apply() {
    orvek::video::Renderer& renderer = *video.getRenderer();
    orvek::video::Shader& shader = video.getShaderManager()->get("CloudShadows");
    orvek::video::Texture& clouds = video.getTextureManager()->get("CloudShadows");
    orvek::video::Texture& depth = video.getTextureManager()->get("DisplayDepth");
    const std::vector<float>& corners = scene.getCullManager().getFrustumVertices();
    // Four corners of three floats each make 12. The draw below reads that many straight from this
    // array, so a shorter one would be read past its end.
    if (corners.size() < 12) {
        // No view of the ground yet (before the first update).
        return;
    }

    shader.bind();
    shader.setUniform("cloudTileHeight", cloudTileDimension.getY(), 1);
    shader.setUniform("cloudTileWidth", cloudTileDimension.getX(), 1);
    shader.setUniform("offset", offset, 1);
    shader.setUniform(orvek::video::Uniform::TEXTURE, 0, 1);
    shader.setUniform("depthTexture", 1, 1);
    shader.setUniform("intensity", intensity, 1);
    // The corners are already world positions, so the model matrix is the identity. It must be set
    // before the combined matrix is read for the uniform.
    renderer.setModelMatrix(orvek::core::Matrix());
    shader.setUniform(orvek::video::Uniform::MODEL_VIEW_PROJECTION_MATRIX, renderer.getModelViewProjectionMatrix(),
                      1);
    clouds.bind(0);
    depth.bind(1);

    // The shader reads the frame's depth, so the pass neither tests nor
    // writes it; the shadow is blended over the picture.
    const bool depthTest = renderer.isDepthTest();
    const bool blending = renderer.isBlending();
    renderer.setDepthTest(false);
    renderer.setDepthWrite(false);
    renderer.setBlending(true);
    // With culling off, the quad is drawn whichever way its corners wind.
    renderer.setCullFace(orvek::video::Renderer::CULL_NONE);
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::POSITION, corners.data(), 3, 0);
    renderer.renderElements(orvek::video::Elements::QUADS, 4);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::POSITION);
    renderer.setCullFace(orvek::video::Renderer::CULL_BACK);
    renderer.setDepthWrite(true);
    renderer.setDepthTest(depthTest);
    renderer.setBlending(blending);
    // Empties both texture units, so that later passes do not find the depth texture still bound.
    renderer.setTexture(nullptr, 1);
    renderer.setTexture(nullptr, 0);
}

} // namespace tarsune::client::scene::posteffect
