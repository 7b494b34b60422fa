#pragma once

#include "engine/GUI/ContentContainer.h"

namespace orvek::gui {

// A content container with the skin's look "pane".
class Pane : public ContentContainer {
public:
    // The layout (may be null) goes to the content area, which owns it.
    Pane(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension, Layout* layout);
    ~Pane() override;
};

} // namespace orvek::gui
