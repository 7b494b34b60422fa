#pragma once

#include <list>
#include <memory>
#include <vector>

#include "engine/Core/Box.h"

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Button;
class Container;
class LayoutContainer;
class TextField;
} // namespace orvek::gui

namespace tarsune::client::gui {
class Highlight;
}

namespace tarsune::client::gui::world {

class WorldHUD;

// A one-time tip hanging below the top bar, pointing at the widget it
// explains; a window's tip moves to where it hides the least of its window.
// Situations of the game raise tips by number; each tip shows once
// per installation (a settings flag remembers it), one at a time, the others
// waiting in order until OK; Disable tips switches them all off. A tip of a
// window (the city screen, a strategic window, the turn report) shows only
// while that window is open and is dropped when it closes; a tip of the map
// waits while a window, the city screen or a dialog is open, and one on
// display gives way to them and comes back once they are closed.
class TipPanel : public orvek::gui::Panel {
public:
    // The number of tips; a number on display of TIP_COUNT or more is none.
    static constexpr unsigned int TIP_COUNT = 25;
    static constexpr unsigned int NONE = TIP_COUNT;

    // One tip request: the widget to highlight (none for a tip without one),
    // the tip's number and the window it speaks of (none for a tip of the
    // map).
    struct Tip {
        orvek::gui::Container* container;
        unsigned int tip;
        const orvek::gui::Component* subject = nullptr;
    };

    explicit TipPanel(WorldHUD& hud);
    ~TipPanel() override;

    // Places the panel below the top bar, centred; a window's tip on display
    // finds its place again in the next frame.
    virtual void align();
    // The alignment of the component itself in its parent.
    using orvek::gui::Component::align;

    void showTip(const Tip& tip);
    void hideTip(unsigned int tip);
    void onMessage(const orvek::core::Message& message) override;
    // Follows the windows each frame: what is open decides which tip shows.
    void update(unsigned int elapsed) override;

    // Whether the tip could be on display now: its window is open, or, for a
    // tip of the map, nothing is open over the map.
    bool canShowNow(const Tip& tip) const;
    // Whether a waiting tip could be on display now.
    bool hasTipToShow() const;

    unsigned int getDisplayedTip() const { return displayed; }
    const std::list<Tip>& getQueue() const { return queue; }
    orvek::gui::Button* getOKButton() const { return okButton; }
    orvek::gui::Button* getDisableButton() const { return disableButton; }
    tarsune::client::gui::Highlight* getHighlight() const { return highlight.get(); }
    // The container the highlight lies over, or null.
    orvek::gui::Container* getHighlighted() const { return highlighted; }

    // The settings key of the shown flag of a tip.
    static std::string flagOf(unsigned int tip);

private:
    void raise(unsigned int tip, orvek::gui::Container* container = nullptr,
               const orvek::gui::Component* subject = nullptr);
    // Puts the tip on display; its flag is set and stored.
    void display(const Tip& tip);
    // Ends the tip on display, if any, answered by the player or put away
    // (gone with its window, or given way to one); the log says which.
    void endDisplayed(bool answered = false);
    // Brings what shows in line with the windows: drops the tips of closed
    // windows, sends a tip of the map back to the head of the queue while a
    // window is open, and shows the first waiting tip that can show.
    void refresh();
    bool isShown(unsigned int tip) const;
    bool areTipsOn() const;
    // Puts the tip on display where it hides the least of its window: never
    // over the window's header (its title row) nor over a bar, then over as
    // little as can be of what the window shows (texts, pictures, buttons,
    // rows), then over as little of the window as can be, then as near its
    // place below the top bar as can be. A tip of the map stays there.
    void place();
    // Logs where the tip on display stands ("Tip placed: N at X Y", its top
    // left corner in GUI pixels), for whoever answers tips by their buttons.
    void logPlace() const;
    // The box the tip of the window was placed beside, in GUI pixels.
    orvek::core::Box subjectBox() const;
    // The bottom bar's compendium button; null without the bar.
    orvek::gui::Container* compendiumButton() const;
    void onWorldMessage(const orvek::core::Message& message);
    void onUnitSelected();
    void onCityShown();

    unsigned int displayed = NONE;
    // The tip on display, as it was raised.
    Tip displayedTip{nullptr, NONE};
    // Tips of the map that gave way to a window after they had shown: they
    // come back although their flags are set.
    std::list<unsigned int> resumable;
    std::unique_ptr<tarsune::client::gui::Highlight> highlight;
    // Where align puts the panel; place moves a window's tip from there.
    orvek::core::Vector home;
    // The subject's box when the tip was placed: a window moved or resized
    // under the tip places it again.
    orvek::core::Box placedBeside{orvek::core::Vector(), orvek::core::Vector()};
    // The tip is to be placed again in the next frame (the HUD was aligned).
    bool placeDue = false;
    // The player dragged the tip on display: it stays where it was put.
    bool placedByHand = false;
    orvek::gui::Container* highlighted = nullptr;
    orvek::gui::LayoutContainer* buttonRow = nullptr;
    orvek::gui::Button* disableButton = nullptr;
    WorldHUD& hud;
    orvek::gui::Button* okButton = nullptr;
    std::list<Tip> queue;
    orvek::gui::TextField* textField = nullptr;
};

} // namespace tarsune::client::gui::world
