#pragma once

#include <string>
#include <vector>

#include "engine/Core/Vector.h"
#include "engine/Core/Link.h"
#include "engine/GUI/Container.h"
#include "engine/Video/Text.h"

namespace orvek::gui {

class Image;
class Label;
class Surface;

// The pop-up list the GUI root owns: it opens at the cursor for a component,
// highlights the row under the cursor and sends ACTIVATED when a row is
// pressed; any other mouse press closes it and goes on to what lies beneath.
class ContextMenu : public Container {
public:
    struct Item {
        orvek::video::Text caption;
        std::string icon;
        std::string name;
    };

    ContextMenu(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                float itemHeight, bool showIcons, const orvek::core::Vector& iconDimension);
    ~ContextMenu() override;

    void addItem(const Item& item);
    void clearItems();
    Item* getItem(unsigned int index);
    unsigned int getItemCount() const;
    Item* getItemFromCaption(const std::string& caption);
    Item* getItemFromName(const std::string& name);
    Item* getSelectedItem();
    int getSelectedItemID() const { return selectedItemID; }

    // Opens the menu for the component when it has items; null closes it. The
    // component is not owned: when it is deleted the menu closes and forgets it.
    void setComponent(Component* component);
    Component* getComponent() const { return component; }

    void refresh();
    void refreshComponents();
    void refreshPosition();

    float getItemHeight() const { return itemHeight; }
    Surface* getBackground() const { return background; }
    Surface* getHighlight() const { return highlight; }
    const std::vector<Label*>& getLabels() const { return labels; }
    const std::vector<Image*>& getIcons() const { return icons; }
    const std::vector<Component*>& getHitAreas() const { return hitAreas; }

    bool handle() override;
    void onMessage(const orvek::core::Message& message) override;

private:
    std::vector<Item> items;
    float itemHeight;
    bool showIcons;
    orvek::core::Vector iconDimension;
    orvek::core::Link<Component> component;
    int selectedItemID;
    Surface* background;
    Surface* highlight;
    std::vector<Label*> labels;
    std::vector<Image*> icons;
    std::vector<Component*> hitAreas;
};

} // namespace orvek::gui
