#pragma once

#include "engine/GUI/Container.h"

namespace orvek::gui {

class Layout;

// A container that owns a layout (may be null) and tells it of every child
// it gains or loses. A layout is set before the children are added.
class LayoutContainer : public Container {
public:
    LayoutContainer(GUI& gui, Layout* layout);
    // A clone of the source's layout, bound to the copy, with an empty list.
    LayoutContainer(const LayoutContainer& other);
    ~LayoutContainer() override;

    Component* clone() const override;
    void setDimension(const orvek::core::Vector& dimension) override;
    void addChild(Component* child) override;
    void clearChildren() override;
    void removeChild(Component* child) override;

    virtual Layout* getLayout() const;
    virtual void reposition();
    // Deletes the current layout; the new one starts with an empty list.
    virtual void setLayout(Layout* layout);

private:
    Layout* layout;
};

} // namespace orvek::gui
