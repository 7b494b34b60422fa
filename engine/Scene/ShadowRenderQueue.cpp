/*
 * Spares the redrawing of shadow casters that have not changed since an earlier frame. A frame
 * goes through bind, render and unbind: bind sorts the casters, picks one of three ways to draw
 * and leaves the choice in drawing, which the other two follow. Still casters are drawn in bind
 * and copied aside there, moving ones are drawn over them in render, and unbind has the map
 * blurred, unless the last blurred map can stay as it is.
 */
#include "engine/Scene/ShadowRenderQueue.h"

#include <GL/glew.h>

#include <algorithm>

#include "engine/Scene/Model.h"
#include "engine/Scene/OrthographicCamera.h"
#include "engine/Scene/ShadowMap.h"
#include "engine/Video/Mesh.h"

namespace orvek::scene {

ShadowRenderQueue::ShadowRenderQueue(orvek::video::Video& video, ShadowMap& shadowMap, unsigned int id,
                                     const std::string& materialName)
    : RenderQueue(video, id, materialName), shadowMap(shadowMap) {}

bool ShadowRenderQueue::Caster::operator==(const Caster& other) const {
    if (component != other.component || material != other.material || mesh != other.mesh ||
        meshRevision != other.meshRevision || index != other.index || indexRevision != other.indexRevision) {
        return false;
    }
    // Exact comparison without tolerance: even the smallest move has to redraw the caster.
    for (int i = 0; i < 16; ++i) {
        if (transformation[i] != other.transformation[i]) {
            return false;
        }
    }
    return true;
}

bool ShadowRenderQueue::isStill(const RenderQueueItem& item) {
    const Component* component = item.getComponent();
    // The cast gives null for a component that is not a model, which then counts as moving.
    const auto* model = dynamic_cast<const Model*>(component);
    return model != nullptr && model->drawsItsMeshOnly();
}

bool ShadowRenderQueue::collect() {
    still.clear();
    moving.clear();
    casters.clear();
    for (const RenderQueueItem* item : getItems()) {
        if (!isStill(*item)) {
            moving.push_back(item);
            continue;
        }
        still.push_back(item);
        const auto* model = static_cast<const Model*>(item->getComponent());
        const orvek::video::Mesh* mesh = model->getMesh();
        const orvek::video::Mesh* index = model->getMeshIndex();
        // A mesh changed in place keeps its address, so the revision is recorded beside the
        // pointer.
        casters.push_back(Caster{model, item->getMaterial(), model->getTransformation(), mesh,
                                 mesh != nullptr ? mesh->getRevision() : 0, index,
                                 index != nullptr ? index->getRevision() : 0});
    }
    OrthographicCamera& light = *shadowMap.getLightCamera();
    auto same = [](const orvek::core::Matrix& a, const orvek::core::Matrix& b) {
        for (int i = 0; i < 16; ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    };
    const orvek::core::Vector& viewport = shadowMap.getViewport();
    float clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    return kept && std::equal(clear, clear + 4, keptClear) && casters == keptCasters && same(light.getViewMatrix(), keptLightView) &&
           same(light.getProjectionMatrix(), keptLightProjection) && viewport.getX() == keptViewport.getX() &&
           viewport.getY() == keptViewport.getY();
}

void ShadowRenderQueue::bind() {
    const bool unchanged = isEnabled() && collect();
    if (unchanged && moving.empty() && blurredStill) {
        drawing = Drawing::NONE;
        shadowMap.reuse();
        return;
    }
    shadowMap.bind();
    RenderQueue::bind();
    if (!isEnabled()) {
        drawing = Drawing::ALL;
        return;
    }
    // restore can fail although nothing changed; the still casters are then drawn again below.
    if (unchanged && shadowMap.restore()) {
        drawing = Drawing::MOVING;
        return;
    }
    drawing = Drawing::ALL;
    // Only still casters may be in the framebuffer when keep copies it: a moving one would show up
    // in later frames at its old place.
    renderItems(still);
    kept = shadowMap.keep();
    if (kept) {
        keptCasters = casters;
        keptLightView = shadowMap.getLightCamera()->getViewMatrix();
        keptLightProjection = shadowMap.getLightCamera()->getProjectionMatrix();
        keptViewport = shadowMap.getViewport();
        glGetFloatv(GL_COLOR_CLEAR_VALUE, keptClear);
    }
}

void ShadowRenderQueue::render() {
    if (drawing == Drawing::NONE || !isEnabled()) {
        return;
    }
    renderItems(moving);
}

void ShadowRenderQueue::unbind() {
    // bind returned before binding anything, so there is nothing to undo, and blurredStill stays
    // true for the next frame.
    if (drawing == Drawing::NONE) {
        return;
    }
    RenderQueue::unbind();
    shadowMap.unbind();
    // Moving casters are blurred into the texture with the others, so a frame that had some cannot
    // be reused.
    blurredStill = kept && isEnabled() && moving.empty();
}

} // namespace orvek::scene
