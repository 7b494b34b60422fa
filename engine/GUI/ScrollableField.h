#pragma once

#include "engine/GUI/Container.h"

namespace orvek::gui {

class Field;
class LayoutContainer;
class ScrollBar;

// A field whose content, wider than the field, scrolls sideways under a
// horizontal scroll bar that shows only while it is needed. Children added
// to it go into the scrollable content.
class ScrollableField : public Container {
public:
    explicit ScrollableField(GUI& gui);
    ~ScrollableField() override;

    Field* getField() { return field; }
    const Field* getField() const { return field; }
    LayoutContainer* getScrollableContent() const { return scrollableContent; }
    ScrollBar* getScrollBar() const { return scrollBar; }

    using Container::addChild;
    void addChild(Component* component) override;
    void removeChild(Component* component) override;
    void setDimension(const orvek::core::Vector& dimension) override;
    void onMessage(const orvek::core::Message& message) override;
    virtual void setScrollableContentDimension(const orvek::core::Vector& dimension);
    // Scrolls in steps of this many pixels: the arrows and the wheel move
    // the content by one step, and wherever the bar is dragged the content
    // stands at a whole number of steps (or at the very end), so that
    // content laid out in columns of the step shows only whole columns.
    // 0 (the default) scrolls by the pixel.
    void setScrollStep(unsigned int step);
    unsigned int getScrollStep() const { return scrollStep; }
    // The content's offset as drawn: the bar's scrolled length, on a step.
    unsigned int getScrollOffset() const;

    void refresh();
    void refreshHorizontal();
    void refreshHorizontalScrollBar();

private:
    Field* field = nullptr;
    ScrollBar* scrollBar = nullptr;
    LayoutContainer* scrollableContent = nullptr;
    unsigned int scrollStep = 0;
};

} // namespace orvek::gui
