#pragma once

#include "engine/GUI/Container.h"

namespace orvek::gui {

// A container that covers the GUI root and follows its size; it stays in the
// root's updater set and fades with its visibility. Subclasses lay out their
// children in align(), which runs whenever the dimension changes.
class Screen : public Container {
public:
    explicit Screen(GUI& gui);
    ~Screen() override;

    using Component::align;
    // The re-layout hook; does nothing here.
    virtual void align();
    void onMessage(const orvek::core::Message& message) override;
    void setDimension(const orvek::core::Vector& dimension) override;
};

} // namespace orvek::gui
