/*
 * Settles which material a queued component is drawn with: the one given at registration wins, and
 * the component is asked only when that is null.
 */
#include "engine/Scene/RenderQueueItem.h"

#include "engine/Scene/Component.h"

namespace orvek::scene {

RenderQueueItem::RenderQueueItem(unsigned int queue, Component* component, orvek::video::Material* material,
                                 int priority)
    : component(component), material(material), priority(priority), queue(queue) {}

orvek::video::Material* RenderQueueItem::getMaterial() const {
    return material != nullptr ? material : component->getMaterial();
}

} // namespace orvek::scene
