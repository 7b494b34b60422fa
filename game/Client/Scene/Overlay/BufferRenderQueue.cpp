/*
 * Brackets the drawing of the overlay queue. Binding swaps the framebuffer's colour attachment for
 * the target texture, clears it and widens the camera; unbinding restores the camera and attaches
 * the display's texture. The two must alternate, because savedPlanes holds a single set of planes
 * and a second bind would overwrite it with the widened ones.
 */
#include "game/Client/Scene/Overlay/BufferRenderQueue.h"

#include <GL/glew.h>

#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::overlay {

BufferRenderQueue::BufferRenderQueue(WorldScene& scene)
    : orvek::scene::RenderQueue(scene.getVideo(), WorldScene::RenderQueueID::OVERLAY, ""),
      scene(scene),
      target(scene.getVideo().getTextureManager()->get("Dynamic/Water")) {}

void BufferRenderQueue::bind() {
    orvek::scene::RenderQueue::bind();
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    if (orvek::video::FBO* fbo = renderer.getFBO()) {
        fbo->setColorAttachment(target, 0);
    }
    // Clearing to zero alpha leaves undrawn parts of the texture transparent; the clear colour is
    // then set to opaque black for later clears.
    renderer.setClearColor(orvek::core::Color(0.0f, 0.0f, 0.0f, 0.0f));
    renderer.clearColorBuffer();
    renderer.setClearColor(orvek::core::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // The source colour is added unscaled, so it is expected to be already multiplied by its
    // alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    orvek::scene::PerspectiveCamera& camera = scene.getCamera();
    savedPlanes = camera.getClippingPlanes();
    orvek::scene::Camera::ClippingPlanes wide = savedPlanes;
    wide.applyZoom(OverlayView::ZOOM);
    camera.setClippingPlanes(wide);
    camera.enable();
}

void BufferRenderQueue::unbind() {
    orvek::scene::PerspectiveCamera& camera = scene.getCamera();
    camera.setClippingPlanes(savedPlanes);
    camera.enable();
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    if (orvek::video::FBO* fbo = renderer.getFBO()) {
        fbo->setColorAttachment(getVideo().getDisplay()->getTexture(), 0);
    }
    orvek::scene::RenderQueue::unbind();
}

} // namespace tarsune::client::scene::overlay
