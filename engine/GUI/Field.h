#pragma once

#include "engine/GUI/ContentContainer.h"

namespace orvek::gui {

// A content container with the skin's look "field".
class Field : public ContentContainer {
public:
    // The layout (may be null) goes to the content area, which owns it.
    Field(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension, Layout* layout);
    ~Field() override;
};

} // namespace orvek::gui
