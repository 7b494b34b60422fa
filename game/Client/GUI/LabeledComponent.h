#pragma once

#include <string>

#include "engine/Core/Alignment.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Vector.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/Video/Text.h"

namespace tarsune::client::gui {

// One labelled form row: the caption of a language key on the left half and
// the component (a text box or a check box) on the right half, both as high
// as the component.
template <class T>
class LabeledComponent : public orvek::gui::LayoutContainer {
public:
    LabeledComponent(orvek::gui::GUI& gui, const std::string& captionKey, T* component, float width)
        : orvek::gui::LayoutContainer(gui, gui.getFactory().createFlowLayout(orvek::core::Alignment::TOP_LEFT,
                                                                             orvek::core::Vector(0.0f, 0.0f))),
          label(nullptr), component(component) {
        const float height = component->getDimension().getY();
        setDimension(orvek::core::Vector(width, height));
        label = getFactory().createLabel(orvek::video::Text(""));
        label->setAutoSize(false);
        label->setDimension(orvek::core::Vector(width / 2.0f, height));
        label->setAlignment(orvek::core::Alignment::CENTER_LEFT);
        label->setWordCut(true);
        label->setCaption(orvek::video::Text::fromPlainText(getCore()->getLanguageManager()->get(captionKey)), true);
        addChild(label);
        component->setDimension(orvek::core::Vector(width / 2.0f, height));
        addChild(component);
    }

    orvek::gui::Label* getLabel() const { return label; }
    T* getComponent() const { return component; }

private:
    orvek::gui::Label* label;
    T* component;
};

} // namespace tarsune::client::gui
