#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "engine/GUI/Panel.h"
#include "game/Client/GUI/DialogReturn.h"

namespace orvek::gui {
class Field;
class Image;
class Label;
class LayoutContainer;
class List;
}

namespace tarsune::client::gui {

// The base of the load-game and save-game dialogs: lists one directory of the
// saved-games tree (a parent row, the folders, then the saved games newest
// first) beside a pane that shows a picture and a text for the selected row.
// Rows are named by the full path of their file or folder; folder names end
// in "/". A derived panel adds its button bar in the strip below the list and
// implements setEnabled.
class SaveLoadPanel : public orvek::gui::Panel {
public:
    // How much of a saved game is uncompressed to list or describe it: the
    // header and the world parameters stand at the start and take far less.
    static constexpr std::size_t DESCRIPTION_PREFIX = 64u * 1024u;

    explicit SaveLoadPanel(orvek::gui::GUI& gui);
    ~SaveLoadPanel() override;

    void onMessage(const orvek::core::Message& message) override;
    virtual void refresh();
    virtual void setEnabled(bool enabled) = 0;

    void refreshInfo();
    // Lists the path when it is an existing directory; false otherwise.
    bool enterDirectory(const std::string& path);
    void promptDeleteConfirmation();
    void deleteSelectedSave();
    // The newest single-player saved game (path, description markup), or
    // two empty strings when it cannot be loaded. The newest by file time,
    // but for the rotating saves, whose order the rotation records: the
    // lowest slot of a series stands for it, as new as the newest of its
    // slots, and the other slots are never taken.
    std::pair<std::string, std::string> getLastSave() const;
    void cancel();

    const std::string& getCurrentDirectory() const { return currentDirectory; }
    void setCurrentDirectory(const std::string& directory) { currentDirectory = directory; }
    const std::string& getBaseDirectory() const { return baseDirectory; }
    void setBaseDirectory(const std::string& directory) { baseDirectory = directory; }
    // The panel the dialog was opened from and shows again when cancelled.
    orvek::gui::Panel* getReturnPanel() const { return returnPanel.get(); }
    void setReturnPanel(orvek::gui::Panel* panel) { returnPanel.from(panel); }
    // Opened from elsewhere (a shortcut over the map): cancelling shows no
    // panel this time; the return panel stays for the next opening from it.
    void openFromElsewhere() { returnPanel.fromElsewhere(); }
    // The panel this opening goes back to: the return panel, or none after
    // an opening from elsewhere.
    orvek::gui::Panel* getReturnTarget() const { return returnPanel.target(); }

    orvek::gui::List& getGameList() const { return *gameList; }
    orvek::gui::Label& getInfoLabel() const { return *infoLabel; }
    orvek::gui::Image& getInfoImage() const { return *infoImage; }

    // True for the name of a folder row: it ends in "/" (the parent row
    // also stands for a folder not made yet) or names an existing directory.
    static bool isFolderRow(const std::string& name);
    // "2013-Nov-17 01:03:58": the local time of a modification time.
    static std::string formatTime(long long seconds);
    // The directory above a directory path ending in "/", itself ending in
    // "/": the parent of "X/Y/" is "X/".
    static std::string getParentDirectory(const std::string& directory);

protected:
    void createInfoContainer();
    void createGameList();

private:
    void showPicture(const std::string& texture);

    orvek::gui::List* gameList;
    std::string baseDirectory;
    std::string currentDirectory;
    orvek::gui::Field* infoField;
    orvek::gui::Label* infoLabel;
    orvek::gui::Image* infoImage;
    orvek::gui::Field* imageField;
    orvek::gui::LayoutContainer* infoContainer;
    DialogReturn returnPanel;
    bool awaitingDelete;
};

} // namespace tarsune::client::gui
