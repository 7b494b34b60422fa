#pragma once

#include <list>
#include <memory>

#include "engine/Core/Box.h"
#include "engine/GUI/Component.h"

namespace orvek::gui {

// A component that owns an ordered list of children: the first is drawn
// first (lowest), input is offered from the last to the first. Children that
// are not stay-on-top are kept below the stay-on-top ones. The children's
// absolute positions follow the container's. A clip mode can restrict the
// children's drawing and input to the container's box or widen it to the
// whole GUI.
class Container : public Component {
public:
    class ClipMode {
    public:
        ClipMode() = delete;
        enum TYPE : unsigned int { NONE = 0, BOX = 1, SCREEN = 2 };
    };

    using Children = std::list<Component*>;

    Container(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension);
    // Copies the component part, the clip mode and both flags; no children.
    Container(const Container& other);
    // Deletes the children, first to last.
    ~Container() override;

    bool handle() override;
    void render() override;
    Component* clone() const override;
    void setAbsolutePosition() override;

    // Takes ownership; a child of another container is moved here.
    virtual void addChild(Component* child);
    // The same for a child made for the container; the child, which the
    // container now owns.
    template <typename T>
    T* addChild(std::unique_ptr<T> child) {
        addChild(static_cast<Component*>(child.get()));
        return child.release();
    }
    virtual void bringChildToBack(Component* child);
    virtual void bringChildToFront(Component* child);
    // Detaches every child without deleting it.
    virtual void clearChildren();
    virtual void fitDimensionToChildren();
    virtual unsigned int getChildrenCount() const;
    virtual bool isForwardBringToFront() const;
    // Detaches the child without deleting it; the caller owns it again.
    virtual void removeChild(Component* child);
    virtual void setClipMode(unsigned int mode);
    virtual void setForwardBringToFront(bool forward);
    virtual void setHandleSelf(bool handleSelf);
    virtual void sortChildrenByPriority();

    const Children& getChildren() const { return children; }
    Children& getChildrenInternal() { return children; }
    unsigned int getClipMode() const { return clipMode; }
    bool isHandleSelf() const { return handleSelf; }

    // Offers the current event to the children, last to first; true when one took it.
    bool handleChildren();
    // Draws the children that are rendered, first to last.
    void renderChildren();
    // The clip box of the children by the clip mode. An inverted box (a
    // container wholly outside the current clip box) is returned as an empty
    // box at the minimum corner.
    orvek::core::Box buildClipBox();

protected:
    // Inserts below the first stay-on-top child unless the child is stay-on-top itself.
    void insertChild(Component* child);
    // Deletes every child now, first to last.
    void deleteChildren();

    Children children;
    unsigned int clipMode;
    bool forwardBringToFront;
    bool handleSelf;
};

} // namespace orvek::gui
