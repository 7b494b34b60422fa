#pragma once

#include <string>

#include "game/Client/GUI/SaveLoadPanel.h"

namespace orvek::gui {
class Button;
class LayoutContainer;
}

namespace tarsune::client::gui {

// The load-game dialog: the saved-games list of its base with Load (Enter
// while a folder is selected), Delete and Cancel. Every load hides the
// dialog and hands the path to the status pane, together with the panel that
// opened the dialog, so that a load from the game lobby goes out as a lobby
// load. It also offers the two loads without a dialog: the newest saved game
// and the first quick-save slot.
class LoadGamePanel : public SaveLoadPanel {
public:
    // The first quick-save slot's name in the single-player directory.
    static const std::string QUICK_SAVE_NAME;

    explicit LoadGamePanel(orvek::gui::GUI& gui);
    ~LoadGamePanel() override;

    void onMessage(const orvek::core::Message& message) override;
    void refresh() override;
    void setEnabled(bool enabled) override;

    // Hides the dialog, gives the status pane the return panel and the path.
    void load(const std::string& path);
    // Enters the selected folder or loads the selected saved game.
    void loadSelectedSave();
    // Loads the newest compatible single-player saved game.
    void loadLastSave();
    // Loads "Quick Save 1" of the single-player directory when it exists; the
    // dialog and the status pane's return panel stay as they are.
    void quickLoad();

    orvek::gui::Button* getCancelButton() const { return cancelButton; }
    orvek::gui::Button* getDeleteButton() const { return deleteButton; }
    orvek::gui::Button* getLoadButton() const { return loadButton; }

private:
    void addButtonBar();

    orvek::gui::LayoutContainer* buttonBar;
    orvek::gui::Button* cancelButton;
    orvek::gui::Button* deleteButton;
    orvek::gui::Button* loadButton;
};

} // namespace tarsune::client::gui
