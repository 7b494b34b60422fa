#pragma once

#include "engine/GUI/Container.h"

namespace orvek::gui {

class ArrowButton;
class Button;
class Surface;

// An integer offset (the scrolled length) into a total length of which a
// visible length is shown: a track with a proportional thumb between two
// arrow buttons. Arrow clicks, wheel steps, presses on the track and dragging
// the thumb change the offset; every change sends MessageType::ACTIVATED and
// the owner scrolls its content itself.
class ScrollBar : public Container {
public:
    explicit ScrollBar(GUI& gui);
    ~ScrollBar() override;

    // Non-zero is vertical (the default), 0 horizontal; turns the arrows and lays out.
    void setDirection(unsigned int direction);
    unsigned int getDirection() const { return direction; }
    void setScrollDelta(int delta) { scrollDelta = delta; }
    int getScrollDelta() const { return scrollDelta; }
    void setScrollOrigin(float origin) { scrollOrigin = origin; }
    void setScrolled(bool dragging) { scrolled = dragging; }
    // True while the thumb is being dragged.
    bool isScrolled() const { return scrolled; }

    // Keeps the scrolled length within the new maximum (which may notify).
    void setTotalLength(unsigned int length);
    // Does not clamp the scrolled length: owners set the visible length first.
    void setVisibleLength(unsigned int length);
    // Clamped to the maximum; notifies only when the value changes.
    void setScrolledLength(unsigned int length);
    unsigned int getTotalLength() const { return totalLength; }
    unsigned int getVisibleLength() const { return visibleLength; }
    unsigned int getScrolledLength() const { return scrolledLength; }
    // Total less visible, 0 when everything is visible.
    unsigned int getMaxScrolledLength() const;
    void scrollToBeginning();
    void scrollToEnd();

    Button* getScrollButton() const { return scrollButton; }
    ArrowButton* getScrollBackButton() const { return scrollBackButton; }
    ArrowButton* getScrollForwardButton() const { return scrollForwardButton; }
    Surface* getScrollFieldSurface() const { return scrollFieldSurface; }

    virtual void refresh();
    void refreshScrollButtonDimension();
    void refreshScrollButtonPosition();

    bool handle() override;
    void setDimension(const orvek::core::Vector& dimension) override;
    void onMessage(const orvek::core::Message& message) override;

private:
    // The thickness across the bar and the track's length along it.
    float getThickness();
    float getTrackLength();
    // The mouse coordinate along the bar.
    float getMouseCoordinate() const;

    unsigned int direction = 1;
    Button* scrollButton = nullptr;
    int scrollDelta = 40;
    ArrowButton* scrollForwardButton = nullptr;
    bool scrolled = false;
    unsigned int scrolledLength = 0;
    Surface* scrollFieldSurface = nullptr;
    int dragStartLength = 0;
    float scrollOrigin = 0.0f;
    ArrowButton* scrollBackButton = nullptr;
    unsigned int totalLength = 0;
    unsigned int visibleLength = 0;
};

} // namespace orvek::gui
