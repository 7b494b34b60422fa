/*
 * Turns the selected row of the saved-games list into a load, a step into a folder or a delete
 * prompt. Button presses and double presses arrive in onMessage; loadSelectedSave tells folders
 * from saves, and load hands a path to the status pane. The base panel supplies the list and the
 * current directory, while setEnabled keeps the buttons in step with the selected row. quickLoad
 * goes around the dialog and leaves its state alone.
 */
#include "game/Client/GUI/LoadGamePanel.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/DialogParts.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/World/SavedGames.h"

namespace tarsune::client::gui {

namespace {

namespace fs = std::filesystem;


// The selected row, or null while none is.
orvek::gui::AbstractListItem* selectedItem(const orvek::gui::List& list) {
    // The id is negative while no row is selected, so it is tested before the item is asked for.
    return list.getSelectedItemID() < 0 ? nullptr : list.getSelectedItem();
}

} // namespace

const std::string LoadGamePanel::QUICK_SAVE_NAME = "Quick Save 1";

LoadGamePanel::LoadGamePanel(orvek::gui::GUI& gui)
    : SaveLoadPanel(gui), buttonBar(nullptr), cancelButton(nullptr), deleteButton(nullptr), loadButton(nullptr) {
    addButtonBar();
}

LoadGamePanel::~LoadGamePanel() = default;

void LoadGamePanel::addButtonBar() {
    buttonBar = DialogParts::addButtonBar(*this);
    loadButton = DialogParts::addButton(*this, *buttonBar, "GUI/Load", false);
    deleteButton = DialogParts::addButton(*this, *buttonBar, "GUI/Delete", false);
    cancelButton = DialogParts::addButton(*this, *buttonBar, "GUI/Cancel", false);
    cancelButton->addKey(orvek::input::Key::ESCAPE, std::vector<int>());
    // No row is chosen yet, so Load and Delete start disabled; setEnabled leaves Cancel alone,
    // which stays usable.
    setEnabled(false);
}

void LoadGamePanel::refresh() {
    SaveLoadPanel::refresh();
    // Relies on the directory ending in a separator: "a/b/c/" has the parent path "a/b/c" and so
    // gives "c", while "a/b/c" would give "b".
    const std::string name = fs::path(getCurrentDirectory()).lexically_normal().parent_path().filename().string();
    getTitle()->setCaption(
        orvek::video::Text(getCore()->getLanguageManager()->get("GUI/LoadGame") + ": ") <<
            orvek::video::Text::fromPlainLine(name + "/"),
        true);
}

void LoadGamePanel::setEnabled(bool enabled) {
    // Without the buttons there is nothing to switch; the constructor nulls the pointers so that
    // this test holds before addButtonBar has run.
    if (loadButton == nullptr) {
        return;
    }
    orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    loadButton->setEnabled(enabled);
    deleteButton->setEnabled(enabled);
    orvek::gui::AbstractListItem* selected = selectedItem(getGameList());
    if (selected != nullptr && isFolderRow(selected->getName())) {
        // Overrides the state set above: Delete stays off for a folder even when enabled is true.
        deleteButton->setEnabled(false);
        loadButton->setCaption(orvek::video::Text(language.get("GUI/Enter")));
    } else {
        loadButton->setCaption(orvek::video::Text(language.get("GUI/Load")));
    }
}

void LoadGamePanel::load(const std::string& path) {
    setVisible(false, true);
    StatusPane& statusPane = *static_cast<GUI&>(getGUI()).getStatusPane();
    // The return panel has to be set before the load starts, so that the status pane already knows
    // it when the load ends or fails.
    statusPane.setReturnPanel(getReturnTarget());
    statusPane.loadGame(path);
}

void LoadGamePanel::loadSelectedSave() {
    orvek::gui::AbstractListItem* selected = selectedItem(getGameList());
    if (selected == nullptr) {
        return;
    }
    // A copy, so the path outlives the row if entering the folder rebuilds the list.
    const std::string path = selected->getName();
    if (isFolderRow(path)) {
        enterDirectory(path);
    } else {
        load(path);
    }
}

void LoadGamePanel::loadLastSave() { load(getLastSave().first); }

void LoadGamePanel::quickLoad() {
    // The parts are joined without a separator, so the directory must end with one.
    const std::string path =
        tarsune::world::SavedGames::getSinglePlayerDirectory() + QUICK_SAVE_NAME + tarsune::world::SavedGames::EXTENSION;
    std::error_code error;
    // This overload reports through error instead of throwing; a path that cannot be examined
    // counts as no quick save.
    if (fs::exists(path, error)) {
        static_cast<GUI&>(getGUI()).getStatusPane()->loadGameInPlace(path);
    }
}

void LoadGamePanel::onMessage(const orvek::core::Message& message) {
    SaveLoadPanel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    if (sender == cancelButton) {
        if (message == orvek::gui::MessageType::ACTIVATED) {
            cancel();
        }
    } else if (sender == deleteButton) {
        if (message == orvek::gui::MessageType::ACTIVATED) {
            promptDeleteConfirmation();
        }
    } else if (sender == loadButton) {
        if (message == orvek::gui::MessageType::ACTIVATED) {
            loadSelectedSave();
        }
    } else if (sender == &getGameList()) {
        if (message == orvek::gui::MessageType::DOUBLE_PRESSED) {
            loadSelectedSave();
        }
    }
}

} // namespace tarsune::client::gui
