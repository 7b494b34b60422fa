#pragma once

#include "engine/GUI/Screen.h"

namespace orvek::gui {
class Component;
class TextBox;
}

namespace tarsune::world {
class World;
}

namespace tarsune::client::gui {

// The base of the client's full-window screens: the keys that work on every
// screen (screenshots, full screen or window, the HUD, resource reloads).
// A text box taking typing takes its keys first: Ctrl+H then hides nothing.
// A screen starts hidden and fully transparent.
class Screen : public orvek::gui::Screen {
public:
    Screen(orvek::gui::GUI& gui, tarsune::world::World& world);
    ~Screen() override;

    bool handle() override;
    // Reloads the resources of every manager: only those whose file changed
    // when onlyModified is true, all of them otherwise.
    virtual void reload(bool onlyModified);
    // Switches the hint overlay; screens with a HUD switch it too.
    virtual void toggleHUDVisible(bool fade);

    tarsune::world::World& getWorld() const { return world; }

    // The first shown text box in input mode under the component, depth
    // first, leaving out the subtree of skipped; null when none types.
    static orvek::gui::TextBox* findTypingTextBox(orvek::gui::Component& component,
                                                  const orvek::gui::Component* skipped = nullptr);

private:
    bool handleScreenShot();
    bool handleDisplayMode();

    tarsune::world::World& world;
};

} // namespace tarsune::client::gui
