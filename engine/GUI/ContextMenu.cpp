#include "engine/GUI/ContextMenu.h"

#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Surface.h"

namespace orvek::gui {

using orvek::core::Vector;

ContextMenu::ContextMenu(GUI& gui, const Vector& position, const Vector& dimension, float itemHeight,
                         bool showIcons, const Vector& iconDimension)
    : Container(gui, position, dimension),
      background(nullptr),
      component(nullptr),
      highlight(nullptr),
      iconDimension(iconDimension),
      itemHeight(itemHeight),
      selectedItemID(-1),
      showIcons(showIcons) {
    setVisible(false, true);
    setBlendFactor(0.0);
    background = gui.getFactory().createSurface(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), "pane.background");
    addChild(background);
    highlight = gui.getFactory().createSurface(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), "highlight");
    addChild(highlight);
    highlight->setInteractive(false);
    highlight->setVisible(false, true);
}

ContextMenu::~ContextMenu() = default;

} // namespace orvek::gui
