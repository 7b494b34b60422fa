#pragma once

namespace orvek::scene {

class Component;

// One registration of a component in an update queue, held by value in the
// component. The priority is recorded; queues update in registration order.
class UpdateQueueItem {
public:
    UpdateQueueItem(unsigned int queue, Component* component, int priority)
        : component(component), priority(priority), queue(queue) {}

    Component* getComponent() const { return component; }
    int getPriority() const { return priority; }
    unsigned int getQueue() const { return queue; }

private:
    Component* component;
    int priority;
    unsigned int queue;
};

} // namespace orvek::scene
