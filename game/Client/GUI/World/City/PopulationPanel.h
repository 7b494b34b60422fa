#pragma once

#include <string>
#include <vector>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Button;
class ImageButton;
class Label;
} // namespace orvek::gui

namespace tarsune::client::gui {
class AssignmentContainer;
}

namespace tarsune::client::gui::world::city {

class CityHUD;

// The city's colonists in the left column: one row of icons per job
// (farmers, miners, workers, scientists) with its label and a lock button,
// and the raze button. The player drags colonists from row to row; a drop
// on another row moves them on the client's copy of the city and tells the
// server, a press outside the rows puts them back. Locks and razing are sent
// too; the city HUD refreshes the panel when the city changes.
class PopulationPanel : public orvek::gui::Panel {
public:
    explicit PopulationPanel(CityHUD& hud);
    ~PopulationPanel() override;

    bool handle() override;
    void onMessage(const orvek::core::Message& message) override;

    void refresh();
    void refreshTitle();
    void refreshFields();
    void refreshField(tarsune::client::gui::AssignmentContainer& row, int count, const std::string& texture);
    void refreshLockButtons();
    // The line under the rows that says why a colonist mines while it does.
    void refreshMiningReason();
    void refreshRazeButton();

    // How often refresh ran, for the city screen's own checks.
    unsigned int getRefreshCount() const { return refreshCount; }
    CityHUD& getCityHUD() const { return hud; }
    const std::vector<orvek::gui::Label*>& getLabels() const { return labels; }
    const std::vector<tarsune::client::gui::AssignmentContainer*>& getRows() const { return rows; }
    const std::vector<orvek::gui::ImageButton*>& getLockButtons() const { return lockButtons; }
    orvek::gui::Button* getRazeButton() const { return razeButton; }
    orvek::gui::Label* getMiningReasonLabel() const { return miningReasonLabel; }
    unsigned int getDragSource() const { return dragSource; }

private:
    bool isOwnRow(const orvek::gui::Component* component) const;
    void playSound();

    CityHUD& hud;
    std::vector<orvek::gui::Label*> labels;
    std::vector<tarsune::client::gui::AssignmentContainer*> rows;
    std::vector<orvek::gui::ImageButton*> lockButtons;
    static constexpr float MINING_REASON_HEIGHT = 34.0f;

    orvek::gui::Label* miningReasonLabel = nullptr;
    orvek::gui::Button* razeButton = nullptr;
    unsigned int dragSource = 0;
    unsigned int refreshCount = 0;
};

} // namespace tarsune::client::gui::world::city
