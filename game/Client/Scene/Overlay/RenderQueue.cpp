/*
 * Sets up blending and the texture matrix for the models drawn between bind and unbind. The two
 * must come in pairs and not nest, because there is one slot for the saved matrix and unbind
 * writes it back.
 */
#include "game/Client/Scene/Overlay/RenderQueue.h"

#include <GL/glew.h>

#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::overlay {

RenderQueue::RenderQueue(WorldScene& scene, unsigned int id, const std::string& materialName)
    : orvek::scene::RenderQueue(scene.getVideo(), id, materialName), scene(scene) {}

void RenderQueue::bind() {
    orvek::scene::RenderQueue::bind();
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    // Expects colours already multiplied by their alpha: a source of (0.5, 0, 0, 0.5) adds its 0.5
    // red in full and keeps half of what lies beneath.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    savedTextureMatrix = renderer.getTextureMatrix();
    orvek::scene::Camera::ClippingPlanes planes = scene.getCamera().getClippingPlanes();
    // Must use the same factor as the drawing of the overlay texture, or the marks would shift
    // against the terrain.
    planes.applyZoom(OverlayView::ZOOM);
    renderer.setTextureMatrix(renderer.getPerspectiveProjection(planes.left, planes.right, planes.bottom, planes.top,
                                                                planes.near, planes.far));
}

void RenderQueue::unbind() {
    orvek::scene::RenderQueue::unbind();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    getVideo().getRenderer()->setTextureMatrix(savedTextureMatrix);
}

} // namespace tarsune::client::scene::overlay
