#pragma once

#include "game/Client/GUI/IconsContainer.h"

namespace orvek::core {
class Message;
}

namespace tarsune::client::gui {

// A row of icons the player picks up with the mouse and drops on another row
// of the same kind: a press picks up the icon under the cursor and every icon
// right of it (the whole row left of the first icon), which then travel as
// the GUI's drag component; a press on a row while icons are in hand drops
// them there, up to the row's maximum, the rest staying in hand. The row
// knows nothing of what the icons stand for: its receivers hear
// VALUE_CHANGED with the number picked up and ACTIVATED with the number that
// was in hand at a drop (each a pointer to an int, valid only during the
// delivery), and refresh the rows from their own model.
class AssignmentContainer : public IconsContainer {
public:
    explicit AssignmentContainer(orvek::gui::GUI& gui);
    ~AssignmentContainer() override;

    bool handle() override;
    void onMessage(const orvek::core::Message& message) override;

    // Drops the GUI's drag row on this row; nothing without one.
    void assign();

    // How many icons a press picks up now.
    int getPickCount() const { return pickCount; }

private:
    void updatePickCount();
    void pickUp();

    int pickCount = 0;
};

} // namespace tarsune::client::gui
