/*
 * Draws a list of items, each with its own material, and can bind one material for the queue as a
 * whole. Sorting, binding, rendering and unbinding are separate steps for the caller; disabling
 * the queue stops only render.
 */
#include "engine/Scene/RenderQueue.h"

#include <algorithm>
#include <functional>

#include "engine/Core/Matrix.h"
#include "engine/Scene/Component.h"
#include "engine/Video/Material.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Video.h"

namespace orvek::scene {

RenderQueue::RenderQueue(orvek::video::Video& video, unsigned int id, const std::string& materialName)
    : enabled(true), id(id), material(nullptr), sorted(false), video(video) {
    setMaterial(materialName);
}

RenderQueue::~RenderQueue() = default;

void RenderQueue::setMaterial(const std::string& name) {
    // Here contains yields the material pointer, not a flag.
    material = name.empty() ? nullptr : video.getMaterialManager()->contains(name);
}

bool RenderQueue::compareItems(const RenderQueueItem* a, const RenderQueueItem* b) {
    if (a->getPriority() != b->getPriority()) {
        return a->getPriority() < b->getPriority();
    }
    // Equal materials end up side by side within a priority. std::less gives a total order even
    // for unrelated pointers, which the built-in comparison does not promise.
    return std::less<const orvek::video::Material*>()(a->getMaterial(), b->getMaterial());
}

void RenderQueue::sort() {
    // The flag switches sorting on; it does not record that the items are in order.
    if (sorted) {
        std::sort(items.begin(), items.end(), &RenderQueue::compareItems);
    }
}

void RenderQueue::bind() {
    if (material != nullptr) {
        video.getRenderer()->setModelMatrix(orvek::core::Matrix());
        material->bind();
    }
}

void RenderQueue::render() {
    if (!enabled) {
        return;
    }
    renderItems(items);
}

void RenderQueue::renderItems(const std::vector<const RenderQueueItem*>& list) {
    for (const RenderQueueItem* item : list) {
        Component* component = item->getComponent();
        component->bind(item->getMaterial());
        component->render();
        component->unbind(item->getMaterial());
    }
}

void RenderQueue::unbind() {
    // Tests the current material, so setMaterial must not be called between bind and unbind.
    if (material != nullptr) {
        material->unbind();
    }
}

} // namespace orvek::scene
