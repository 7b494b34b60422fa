#pragma once

// Shared by the list and drop list tests: an item whose content is a fixed
// height, fitted the way a list item fits its captions.

#include <string>

#include "engine/Core/Vector.h"
#include "engine/GUI/AbstractListItem.h"

namespace listtesting {

// Auto size keeps the width and sets the content's height.
class Row : public orvek::gui::AbstractListItem {
public:
    Row(orvek::gui::GUI& gui, const std::string& name, float height) : AbstractListItem(gui, name), height(height) {}
    Row* clone() const override { return new Row(*this); }
    void applyAutoSize() override {
        if (!isAutoSize()) {
            return;
        }
        Component::applyAutoSize();
        ContentContainer::setDimension(orvek::core::Vector(getStoredDimension().getX(), height));
    }

    float height;
};

} // namespace listtesting
