#pragma once

#include <string>

#include "engine/Core/Color.h"
#include "engine/Core/Timer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"

namespace tarsune::world {
class Event;
}

namespace tarsune::client::gui::world {
class WorldHUD;
}

namespace tarsune::client::gui::world::map {

// The world's events as the player sees them, one line each. In current-turn
// mode (the map's list along the right edge) it shows this turn's events as
// they arrive, slides new lines in, makes their icons pulse and empties at
// the start of turn processing; choosing a line acts on its event and
// removes it. In history mode (inside the events panel) its owner fills it
// and chosen lines stay.
class EventsList : public orvek::gui::List {
public:
    // One event's line, named by the event's ID in decimal.
    class EventListItem : public orvek::gui::ListItem {
    public:
        EventListItem(EventsList& list, const std::string& name, const orvek::video::Text& text,
                      const std::string& icon);

        void setColor(const orvek::core::Color& color);
        const orvek::core::Color& getColor() const { return color; }
        void update(unsigned int elapsed) override;
        void setDimension(const orvek::core::Vector& dimension) override;
        void onMessage(const orvek::core::Message& message) override;
        const orvek::core::Timer& getTimer() const { return timer; }
        // In current-turn mode: the surface behind the line's text and icon,
        // so that the map's banners under the list do not show through the
        // letters; none in history mode, where the panel is the backing.
        orvek::gui::Component* getBacking() const { return backing; }
        // Fits the backing around the text and the icon as laid out now.
        void refreshBacking();

    private:
        orvek::gui::Component* backing = nullptr;
        orvek::core::Color color;
        orvek::core::Timer timer;
    };

    // currentTurn: the map's list of this turn's events.
    EventsList(WorldHUD& hud, bool currentTurn);
    ~EventsList() override;

    // Whether the event concerns the controlling player (and, in current-turn
    // mode, belongs to the current turn).
    bool isElegible(const tarsune::world::Event& event) const;
    // Appends the event's line; true when the event was consumed (a line was
    // added, or its rule drops it).
    bool add(tarsune::world::Event& event);
    // In current-turn mode: as high as the map HUD leaves between the players
    // panel (when shown) and the turn button above the minimap, at the top right.
    using orvek::gui::List::align;
    void align();
    void update(unsigned int elapsed) override;
    // Acts on the event: opens its city, selects its unit or operation,
    // moves the camera to its place or opens a panel.
    void handle(tarsune::world::Event& event);
    using orvek::gui::List::handle;
    // Clears the list and fills it from the world, newest first, with a
    // heading line before each turn.
    void refresh();
    using orvek::gui::List::refresh;
    void onMessage(const orvek::core::Message& message) override;

    bool isCurrentTurn() const { return currentTurn; }
    WorldHUD& getWorldHUD() const { return hud; }

private:
    bool isControlHeld() const;
    // The line of the event by its kind; true when the event was consumed.
    bool build(tarsune::world::Event& event);
    // In current-turn mode: whether the player is looking at the place where
    // the event happened.
    bool isInView(const tarsune::world::Event& event) const;
    void focusOn(unsigned int territoryID);

    bool blink = false;
    orvek::core::Timer timer;
    WorldHUD& hud;
    bool currentTurn;
};

} // namespace tarsune::client::gui::world::map
