#pragma once

namespace orvek::video {
class Material;
}

namespace orvek::scene {

class Component;

// One registration of a component in a render queue, held by value in the
// component. The queue keeps a pointer to it for the length of one pass.
class RenderQueueItem {
public:
    RenderQueueItem(unsigned int queue, Component* component, orvek::video::Material* material, int priority);

    Component* getComponent() const { return component; }
    // The item's own material, or else the component's default material as it
    // stands at the moment of the call; null when neither is set.
    orvek::video::Material* getMaterial() const;
    // The item's own material only.
    orvek::video::Material* getOwnMaterial() const { return material; }
    int getPriority() const { return priority; }
    unsigned int getQueue() const { return queue; }

private:
    Component* component;
    orvek::video::Material* material;
    int priority;
    unsigned int queue;
};

} // namespace orvek::scene
