/*
 * Builds a caption label and a control into one flow row, with every size taken from a Shape. The
 * two static methods supply the usual shapes, and the constructor applies one, adding the label
 * before the control.
 */
#include "game/Client/GUI/LabeledRow.h"

#include "engine/Core/Alignment.h"
#include "engine/GUI/Component.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/Video/Text.h"

namespace tarsune::client::gui {

using orvek::core::Vector;

// At a width of 200 the caption is 178 wide and the control 200, too much for one line; the
// control's height of 20 leaves 16 of the 36 for the caption and the gap.
LabeledRow::Shape LabeledRow::above(float width, float captionHeight, const Vector& gap) {
    return Shape{gap, Vector(width, 36.0f), Vector(width - 22.0f, captionHeight), orvek::core::Alignment::TOP_LEFT,
                 Vector(width, 20.0f)};
}

LabeledRow::Shape LabeledRow::beside(float width, const Vector& gap) {
    return Shape{gap, Vector(width, 20.0f), Vector(width - 22.0f, 20.0f), orvek::core::Alignment::CENTER_LEFT,
                 Vector(20.0f, 20.0f)};
}

LabeledRow::LabeledRow(orvek::gui::GUI& gui, const Shape& shape, const orvek::video::Text& caption,
                       std::unique_ptr<orvek::gui::Component> component)
    : orvek::gui::LayoutContainer(
          gui, std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, shape.gap)),
      label(nullptr),
      namedComponent(nullptr) {
    setDimension(shape.dimension);
    auto ownedLabel = getFactory().createLabel(orvek::video::Text(""));
    label = ownedLabel.get();
    label->setAutoSize(false);
    label->setDimension(shape.label);
    label->setAlignment(shape.alignment);
    label->setWordCut(true);
    label->setCaption(caption, true);
    addChild(std::move(ownedLabel));
    // The component must not be null. Its own size is replaced by the shape's before the row takes
    // it over.
    component->setDimension(shape.component);
    namedComponent = addChild(std::move(component));
}

} // namespace tarsune::client::gui
