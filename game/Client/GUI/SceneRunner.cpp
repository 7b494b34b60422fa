/*
 * Forwards input, updates and drawing to one scene and fences its drawing off from the widgets
 * around it. With a null scene, render returns before it touches the framebuffer or any drawing
 * state.
 */
#include "game/Client/GUI/SceneRunner.h"

#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/RenderGate.h"

namespace tarsune::client::gui {

SceneRunner::SceneRunner(orvek::core::Component* scene, orvek::video::Video& video, bool handlesInput)
    : scene(scene), video(video), handlesInput(handlesInput) {}

bool SceneRunner::handle() {
    return handlesInput && scene != nullptr && scene->handle();
}

void SceneRunner::update(unsigned int elapsed) {
    if (scene != nullptr) {
        scene->update(elapsed);
    }
}

void SceneRunner::render() {
    if (scene == nullptr) {
        return;
    }
    video.getDisplay()->getFBO().bind();
    if (gate == nullptr || gate->isOpen()) {
        scene->render();
    }
    orvek::video::Renderer& renderer = *video.getRenderer();
    // Bound again because the scene may have left another framebuffer bound. This stands outside
    // the gate test, so a closed gate skips only the scene.
    video.getDisplay()->getFBO().bind();
    renderer.setBlending(true);
    renderer.setDepthTest(false);
    renderer.setDepthWrite(true);
    renderer.setColorWrite(true, true, true, true);
    renderer.setCullFace(orvek::video::Renderer::CULL_BACK);
}

} // namespace tarsune::client::gui
