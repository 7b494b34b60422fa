#pragma once

#include <memory>

#include "engine/GUI/Container.h"
#include "engine/GUI/Layout.h"

namespace orvek::gui {


// A container that owns a layout (may be null) and tells it of every child
// it gains or loses. A layout is set before the children are added.
class LayoutContainer : public Container {
public:
    LayoutContainer(GUI& gui, std::unique_ptr<Layout> layout);
    // A clone of the source's layout, bound to the copy, with an empty list.
    LayoutContainer(const LayoutContainer& other);
    ~LayoutContainer() override;

    Component* clone() const override;
    void setDimension(const orvek::core::Vector& dimension) override;
    using Container::addChild;
    void addChild(Component* child) override;
    void clearChildren() override;
    void removeChild(Component* child) override;

    virtual Layout* getLayout() const;
    virtual void reposition();
    // Deletes the current layout; the new one starts with an empty list.
    virtual void setLayout(std::unique_ptr<Layout> layout);

private:
    std::unique_ptr<Layout> layout;
};

} // namespace orvek::gui
