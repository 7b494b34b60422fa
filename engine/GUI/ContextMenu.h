#pragma once

#include "engine/Core/Vector.h"
#include "engine/GUI/Container.h"

namespace orvek::gui {

class Surface;

// A pop-up list of captions that opens at the cursor for a component. The GUI
// root owns one and offers it every event before the tree while it is shown.
class ContextMenu : public Container {
public:
    ContextMenu(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                float itemHeight, bool showIcons, const orvek::core::Vector& iconDimension);
    ~ContextMenu() override;

    Component* getComponent() const { return component; }
    float getItemHeight() const { return itemHeight; }
    bool isShowIcons() const { return showIcons; }
    const orvek::core::Vector& getIconDimension() const { return iconDimension; }
    int getSelectedItemID() const { return selectedItemID; }
    Surface& getBackground() const { return *background; }
    Surface& getHighlight() const { return *highlight; }

private:
    Surface* background;
    Component* component;
    Surface* highlight;
    orvek::core::Vector iconDimension;
    float itemHeight;
    int selectedItemID;
    bool showIcons;
};

} // namespace orvek::gui
