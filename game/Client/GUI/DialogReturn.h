#pragma once

#include "engine/Core/Link.h"
#include "engine/GUI/Panel.h"

namespace tarsune::client::gui {

// Where a dialog goes back to when it closes: the panel the player opened it
// from (a menu). A dialog opened from elsewhere, by a shortcut over the map,
// keeps that panel for its next opening from it but goes back to nothing
// this time, so that no menu opens that the player never opened.
class DialogReturn {
public:
    explicit DialogReturn(orvek::gui::Panel* panel = nullptr) { from(panel); }

    // The dialog opens from the panel (none: from nowhere).
    void from(orvek::gui::Panel* value) {
        panel = value;
        returning = true;
    }
    // The dialog opens from elsewhere: it goes back to nothing when it closes.
    void fromElsewhere() { returning = false; }

    // The panel the dialog returns to when it opens from it.
    orvek::gui::Panel* get() const { return panel; }
    // The panel this opening goes back to, none after an opening from
    // elsewhere.
    orvek::gui::Panel* target() const { return returning ? panel.get() : nullptr; }
    // Shows the target again, with notification.
    void showTarget() const {
        if (orvek::gui::Panel* shown = target()) {
            shown->setVisible(true, true);
        }
    }

private:
    orvek::core::Link<orvek::gui::Panel> panel;
    bool returning = true;
};

} // namespace tarsune::client::gui
