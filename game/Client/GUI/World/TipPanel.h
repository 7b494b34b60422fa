#pragma once

#include <list>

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
// explains. Situations of the game raise tips by number; each tip shows once
// per installation (a settings flag remembers it), one at a time, the others
// waiting in order until OK; Disable tips switches them all off.
class TipPanel : public orvek::gui::Panel {
public:
    // The number of tips; a number on display of TIP_COUNT or more is none.
    static constexpr unsigned int TIP_COUNT = 25;
    static constexpr unsigned int NONE = TIP_COUNT;

    // One tip request: the widget to highlight (none for a tip without one)
    // and the tip's number.
    struct Tip {
        orvek::gui::Container* container;
        unsigned int tip;
    };

    explicit TipPanel(WorldHUD& hud);
    ~TipPanel() override;

    // Places the panel below the top bar.
    virtual void align();

    void showTip(const Tip& tip);
    void hideTip(unsigned int tip);
    void onMessage(const orvek::core::Message& message) override;

    unsigned int getDisplayedTip() const { return displayed; }
    const std::list<Tip>& getQueue() const { return queue; }
    orvek::gui::Button* getOKButton() const { return okButton; }
    orvek::gui::Button* getDisableButton() const { return disableButton; }
    tarsune::client::gui::Highlight* getHighlight() const { return highlight; }
    // The container the highlight lies over, or null.
    orvek::gui::Container* getHighlighted() const { return highlighted; }

    // The settings key of the shown flag of a tip.
    static std::string flagOf(unsigned int tip);

private:
    void raise(unsigned int tip, orvek::gui::Container* container = nullptr);
    bool isShown(unsigned int tip) const;
    bool areTipsOn() const;
    // The bottom bar's compendium button; null without the bar.
    orvek::gui::Container* compendiumButton() const;
    void onWorldMessage(const orvek::core::Message& message);
    void onUnitSelected();
    void onCityShown();

    unsigned int displayed = NONE;
    tarsune::client::gui::Highlight* highlight = nullptr;
    orvek::gui::Container* highlighted = nullptr;
    orvek::gui::LayoutContainer* buttonRow = nullptr;
    orvek::gui::Button* disableButton = nullptr;
    WorldHUD& hud;
    orvek::gui::Button* okButton = nullptr;
    std::list<Tip> queue;
    orvek::gui::TextField* textField = nullptr;
};

} // namespace tarsune::client::gui::world
