#pragma once

#include <memory>

#include "engine/GUI/ContentContainer.h"
#include "engine/GUI/Layout.h"

namespace orvek::gui {

// A content container with the skin's look "field".
class Field : public ContentContainer {
public:
    // The layout (may be null) goes to the content area, which owns it.
    Field(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
         std::unique_ptr<Layout> layout);
    ~Field() override;
};

} // namespace orvek::gui
