#pragma once

#include <memory>

#include "engine/Core/Vector.h"
#include "engine/GUI/LayoutContainer.h"

namespace orvek::gui {
class Component;
class GUI;
class Label;
}

namespace orvek::video {
class Text;
}

namespace tarsune::client::gui {

// What every labelled form row of the client is: a container with a flow
// layout aligned top left whose first child is the caption label (auto-size
// off, words cut, markup parsed) and whose second child is the component the
// caption names. LabeledComponent adds the component's type.
class LabeledRow : public orvek::gui::LayoutContainer {
public:
    // Where the row's two children stand.
    struct Shape {
        // The gap of the row's flow layout.
        orvek::core::Vector gap;
        orvek::core::Vector dimension;
        orvek::core::Vector label;
        // The caption's alignment in its label.
        unsigned int alignment;
        // Given to the component after the caption is added.
        orvek::core::Vector component;
    };

    // A caption above a control as wide as the row: the row width × 36, the
    // caption (width − 22) × captionHeight at the top left, the control
    // width × 20.
    static Shape above(float width, float captionHeight, const orvek::core::Vector& gap);
    // A caption left of a 20 × 20 box: the row width × 20, the caption
    // (width − 22) × 20 in the middle left; with a gap of 2 the three add up
    // to the row's width.
    static Shape beside(float width, const orvek::core::Vector& gap);

    orvek::gui::Label* getLabel() const { return label; }

protected:
    // The row takes the component over as its second child.
    LabeledRow(orvek::gui::GUI& gui, const Shape& shape, const orvek::video::Text& caption,
               std::unique_ptr<orvek::gui::Component> component);

    orvek::gui::Component* getNamedComponent() const { return namedComponent; }

private:
    orvek::gui::Label* label;
    orvek::gui::Component* namedComponent;
};

} // namespace tarsune::client::gui
