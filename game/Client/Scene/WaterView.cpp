/*
 * Draws the sea as one quad that is recomputed from the camera's frustum on each update. The view
 * first adds the mask and water render queues to the scene, then a model that enters itself in
 * both, so the same quad is drawn once into the mask texture and once as water. The model's
 * update() moves the texture offsets and the corners, bind() hands the offsets to the shader and
 * render() draws the quad. When the world is created, the view resizes the sky tile to suit it.
 */
#include "game/Client/Scene/WaterView.h"

#include <GL/glew.h>

#include "engine/Core/Message.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"
#include "engine/Scene/SceneFactory.h"
#include "game/Client/Scene/IntersectionManager.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::scene {

using orvek::core::Vector;

namespace {
// Name under which the mask queue registers its texture and later looks it up for removal.
const char* const MASK_TEXTURE = "Dynamic/Water";
}

// Model.

WaterView::Model::Model(WorldScene& scene)
    : orvek::scene::Model(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      worldScene(scene),
      skyTileHeight(static_cast<float>(8.0 * tarsune::world::Territory::HEIGHT)),
      skyTileWidth(static_cast<float>(8.0 * tarsune::world::Territory::WIDTH)) {
    addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    addToRenderQueue(WorldScene::RenderQueueID::WATER_MASK, "WaterMask", 0);
    addToRenderQueue(WorldScene::RenderQueueID::WATER, "Water", 0);
}

float WaterView::Model::wrap(float offset, float step) {
    offset += step;
    while (offset > 1.0f) {
        offset -= 1.0f;
    }
    return offset;
}

void WaterView::Model::update(unsigned int elapsed) {
    // With elapsed in milliseconds, the sky offset takes 200 s to grow by 1 and the water offset
    // 100 s.
    skyOffset = wrap(skyOffset, static_cast<float>(elapsed) * 0.001f * 0.005f);
    waterOffset = wrap(waterOffset, static_cast<float>(elapsed) * 0.001f * 0.01f);
    const std::vector<Vector> corners =
        worldScene.getIntersectionManager().getFrustumWithXYPlaneIntersection(Topography::WATER, 0.0f);
    // Copies the corners in reverse, which turns the quad's winding round: of four, corner 3
    // becomes vertex 0. With fewer than four corners, the remaining vertices keep their earlier
    // values.
    for (std::size_t i = 0; i < 4 && i < corners.size(); ++i) {
        const Vector& corner = corners[corners.size() - 1 - i];
        quad[3 * i] = corner.getX();
        quad[3 * i + 1] = corner.getY();
        quad[3 * i + 2] = corner.getZ();
    }
}

void WaterView::Model::bind(orvek::video::Material* material) {
    orvek::scene::Model::bind(material);
    if (orvek::video::Shader* shader = getVideo().getRenderer()->getShader()) {
        shader->setUniform("skyOffset", skyOffset, 1);
        shader->setUniform("skyTileHeight", skyTileHeight, 1);
        shader->setUniform("skyTileWidth", skyTileWidth, 1);
        shader->setUniform("waterOffset", waterOffset, 1);
    }
}

void WaterView::Model::render() {
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::POSITION, quad.data(), 3, 0);
    renderer.renderElements(GL_QUADS, 4);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::POSITION);
}

// Mask render queue.

WaterView::MaskRenderQueue::MaskRenderQueue(WorldScene& scene)
    : orvek::scene::RenderQueue(scene.getVideo(), WorldScene::RenderQueueID::WATER_MASK, "Transparent"),
      scene(scene),
      shader(&scene.getVideo().getShaderManager()->get("WaterMask")) {
    orvek::video::Video& video = scene.getVideo();
    const Vector resolution = video.getDisplay()->getResolution();
    texture = new orvek::video::Texture(video, MASK_TEXTURE, Vector(resolution.getX(), resolution.getY()),
                                        orvek::video::Texture::RGBA8, orvek::video::Texture::LINEAR);
    texture->setMatchDisplayResolution(true);
    video.getTextureManager()->set(texture);
}

WaterView::MaskRenderQueue::~MaskRenderQueue() {
    orvek::video::TextureManager& textures = *scene.getVideo().getTextureManager();
    // Removes the texture only if the name still stands for this one, so a texture registered
    // later under the same name is left alone.
    if (textures.contains(MASK_TEXTURE) == texture) {
        textures.remove(MASK_TEXTURE, true);
    }
}

void WaterView::MaskRenderQueue::bind() {
    orvek::scene::RenderQueue::bind();
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    // Redirects colour output to the mask; unbind() must put the display's texture back, or later
    // drawing would land in the mask.
    if (orvek::video::FBO* fbo = renderer.getFBO()) {
        fbo->setColorAttachment(*texture, 0);
    }
    // The quad's corners come straight from the intersection with the water plane, so no model
    // transformation may be applied.
    renderer.setModelMatrix(orvek::core::Matrix());
    renderer.setBlending(false);
    // The mask starts out fully transparent, and the clear colour then goes back to opaque black
    // for later clears.
    renderer.setClearColor(orvek::core::Color(0.0f, 0.0f, 0.0f, 0.0f));
    renderer.clearColorBuffer();
    renderer.setClearColor(orvek::core::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

// Undoes bind() in reverse: blending and the display's texture are restored before the base queue
// unbinds.
void WaterView::MaskRenderQueue::unbind() {
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    renderer.setBlending(true);
    if (orvek::video::FBO* fbo = renderer.getFBO()) {
        fbo->setColorAttachment(getVideo().getDisplay()->getTexture(), 0);
    }
    orvek::scene::RenderQueue::unbind();
}

// Water view.

WaterView::WaterView(WorldScene& scene)
    : orvek::scene::Container(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)), model(nullptr), scene(scene) {
    scene.addRenderQueue(new MaskRenderQueue(scene));
    scene.addRenderQueue(scene.getFactory()->createRenderQueue(WorldScene::RenderQueueID::WATER, ""));
    model = new Model(scene);
    addChild(model);
    scene.getWorld().addReceiver(this);
}

WaterView::~WaterView() = default;

// Until this message arrives, the sky tile keeps the constructor's size of 8 territory widths by 8
// heights.
void WaterView::onMessage(const orvek::core::Message& message) {
    if (message.getSender() != &scene.getWorld() || message.getType() != tarsune::world::WorldMessage::WORLD_CREATED) {
        return;
    }
    const Vector tile = scene.getWrappedTileDimension(Vector(8.0f, 8.0f, 0.0f, 1.0f));
    model->setSkyTile(tile.getX(), tile.getY());
}

} // namespace tarsune::client::scene
