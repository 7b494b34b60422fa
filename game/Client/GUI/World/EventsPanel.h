#pragma once

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Button;
class LayoutContainer;
} // namespace orvek::gui

namespace tarsune::client::gui::world {

namespace map {
class EventsList;
}

class WorldHUD;

// Every event of the game so far, newest first, a heading line per turn;
// refilled each time it is shown. Choosing a line acts on its event and
// keeps it.
class EventsPanel : public orvek::gui::Panel {
public:
    explicit EventsPanel(WorldHUD& hud);
    ~EventsPanel() override;

    void onMessage(const orvek::core::Message& message) override;

    map::EventsList* getEventsList() const { return eventsList; }
    orvek::gui::Button* getCloseButton() const { return closeButton; }

private:
    void createList();
    void createButtonBar();

    orvek::gui::LayoutContainer* buttonBar = nullptr;
    WorldHUD& hud;
    map::EventsList* eventsList = nullptr;
    orvek::gui::Button* closeButton = nullptr;
};

} // namespace tarsune::client::gui::world
