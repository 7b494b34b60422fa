#pragma once

#include <vector>

#include "engine/Scene/Component.h"

namespace orvek::scene {

// A scene component with an ordered list of children that it owns. Every walk
// (refresh, enlisting) goes in insertion order; input is offered from the last
// child to the first.
class Container : public Component {
public:
    Container(Scene& scene, const orvek::core::Vector& position);
    // Deletes the children from the last to the first; none of them refreshes
    // its transformation on the way.
    ~Container() override;

    // Offers the input to the interactive children, the last first; true when one took it.
    bool handle() override;
    // Its own, then every child's, in order.
    void refreshTransformation() override;
    // Its own items, then every visible child's.
    void registerForRendering() override;
    // Its own items, then every progressive and visible child's.
    void registerForUpdating() override;

    // Takes the child from another container first; nothing when it is already ours.
    void addChild(Component* child);
    // Nothing when it is not ours; the child is not deleted.
    void removeChild(Component* child);
    // Releases every child without deleting it.
    void clearChildren();

    const std::vector<Component*>& getChildren() const { return children; }
    std::vector<Component*>& getChildrenAsParent() { return children; }

protected:
    // Deletes the children from the last to the first.
    void deleteChildren();

private:
    std::vector<Component*> children;
};

} // namespace orvek::scene
