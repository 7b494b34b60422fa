#pragma once

#include <memory>
#include <string>

#include "engine/Core/Alignment.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Vector.h"
#include "engine/GUI/GUI.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/LabeledRow.h"

namespace tarsune::client::gui {

// One labelled form row of a component of type T: every caption beside or
// above a control in the client's forms is built here.
template <class T>
class LabeledComponent : public LabeledRow {
public:
    // The caption of a language key on the left half and the component (a
    // text box or a check box) on the right half, both as high as the
    // component, with no gap between them.
    LabeledComponent(orvek::gui::GUI& gui, const std::string& captionKey, std::unique_ptr<T> component, float width)
        : LabeledComponent(gui, halves(width, component->getDimension().getY()),
                           orvek::video::Text::fromPlainText(gui.getCore()->getLanguageManager()->get(captionKey)),
                           std::move(component)) {}

    // The caption and the component where the shape puts them. The
    // component is taken over when the row is built (a reference, so that a
    // delegating constructor can still read it in its other arguments).
    LabeledComponent(orvek::gui::GUI& gui, const Shape& shape, const orvek::video::Text& caption,
                     std::unique_ptr<T>&& component)
        : LabeledRow(gui, shape, caption, std::move(component)), component(static_cast<T*>(getNamedComponent())) {}

    T* getComponent() const { return component; }

private:
    static Shape halves(float width, float height) {
        const orvek::core::Vector half(width / 2.0f, height);
        return Shape{orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(width, height), half,
                     orvek::core::Alignment::CENTER_LEFT, half};
    }

    T* component;
};

} // namespace tarsune::client::gui
