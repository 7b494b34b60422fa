#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "game/Client/GUI/SaveLoadPanel.h"

namespace orvek::core {
class Packet;
}

namespace orvek::gui {
class Button;
class LayoutContainer;
class TextBox;
}

namespace tarsune::client::gui {

// The save-game dialog of a running game: the saved-games list of its base
// with New (a small name dialog), Overwrite (Enter while a folder is
// selected), Delete and Cancel. It also makes the quick saves (F11) and the
// automatic saves at the end of each turn's processing, five rotating files
// each, and writes every saved game the client produces.
//
// Saving asks the game server for its save data; the world screen hands the
// answer to saveGame. Each request queues its target file, and each answer
// fills the oldest waiting target, so requests made before an answer arrives
// all land in their own files. After saveGame, getSaveFile names the file
// that answer went to. Targets still waiting when the world is destroyed
// (the game ended) are dropped.
class SaveGamePanel : public SaveLoadPanel {
public:
    // The name dialog: one text box for the name and Save and Cancel.
    class NewPanel : public orvek::gui::Panel {
    public:
        explicit NewPanel(SaveGamePanel& saveGamePanel);
        ~NewPanel() override;

        void onMessage(const orvek::core::Message& message) override;

        orvek::gui::TextBox* getNameTextBox() const { return nameTextBox; }
        orvek::gui::Button* getSaveButton() const { return saveButton; }
        orvek::gui::Button* getCancelButton() const { return cancelButton; }

    private:
        void addTextBox();
        void addButtonBar();
        void save();

        orvek::gui::LayoutContainer* buttonBar;
        orvek::gui::Button* cancelButton;
        orvek::gui::TextBox* nameTextBox;
        orvek::gui::Button* saveButton;
        SaveGamePanel& saveGamePanel;
    };

    // How many rotating quick and automatic saves are kept.
    static constexpr unsigned int SLOTS = 5;
    static const std::string QUICK_SAVE_PREFIX;
    static const std::string AUTO_SAVE_PREFIX;
    // Added to the first slot's file name for the new save written beside
    // the slots before they move up; no saved game of the list.
    static const std::string NEW_SAVE_SUFFIX;

    explicit SaveGamePanel(orvek::gui::GUI& gui);
    ~SaveGamePanel() override;

    // Whether the file's name marks an automatic save, which is written
    // without telling the player: the name contains "Auto Save".
    static bool isAutoSave(const std::string& file);
    // The rotation prefix and slot of a saved game's file name ("Auto Save
    // 2" and the extension: "Auto Save " and 2), or nothing for any other
    // name.
    static std::optional<std::pair<std::string, unsigned int>> rotationSlotOf(const std::string& fileName);

    void onMessage(const orvek::core::Message& message) override;
    void refresh() override;
    void setEnabled(bool enabled) override;

    // The multiplayer saved-games directory in a multiplayer game, else the
    // single-player one; where quick and automatic saves go.
    std::string getDefaultDirectory() const;
    const std::string& getSaveFile() const { return saveFile; }
    void setSaveFile(const std::string& file) { saveFile = file; }
    // The targets whose answers have not arrived yet, oldest first.
    const std::deque<std::string>& getPendingSaveFiles() const { return pendingSaveFiles; }

    // Writes the server's save data behind the header of the running world,
    // gzip-compressed, to the oldest waiting target; false when there is none
    // or the file cannot be written (an existing file then stays as it was).
    bool saveGame(const orvek::core::Packet& data);
    // Asks for a save into the first quick-save slot; when it has been
    // written, the older slots move up (the fifth is let go).
    void quickSave();
    // Like quickSave with the automatic slots, unless AutoSave is off.
    void autoSave();
    // Enters saveFile when it is a folder, else asks whether to overwrite it.
    void promptOverwriteConfirmation();
    // Requests the save data for saveFile from the game server.
    void requestSave();

    NewPanel* getNewPanel() const { return newPanel; }
    orvek::gui::Button* getCancelButton() const { return cancelButton; }
    orvek::gui::Button* getDeleteButton() const { return deleteButton; }
    orvek::gui::Button* getNewButton() const { return newButton; }
    orvek::gui::Button* getOverwriteButton() const { return overwriteButton; }

private:
    void addButtonBar();
    // Makes slot 1 the target and sends the command; the slots move up when
    // the answer has been written.
    void rotateAndRequest(const std::string& prefix, unsigned short command);
    // Moves slots 4 to 1 one up (slot 5's save is let go) and the written
    // new save into slot 1; false when the new save could not take it.
    bool moveSlotsUp(const std::string& prefix, const std::string& written);
    // rotation: the prefix of the slots the answer goes to, or empty.
    void sendRequest(unsigned short command, const std::string& rotation);

    orvek::gui::LayoutContainer* buttonBar;
    orvek::gui::Button* cancelButton;
    orvek::gui::Button* deleteButton;
    orvek::gui::Button* newButton;
    NewPanel* newPanel;
    orvek::gui::Button* overwriteButton;
    std::string saveFile;
    std::deque<std::string> pendingSaveFiles;
    // For each waiting target, the prefix of its rotating slots, or empty.
    std::deque<std::string> pendingRotations;
    // The file the open overwrite confirmation is about; a save requested
    // meanwhile (an automatic one) cannot redirect it.
    std::string overwriteFile;
    bool awaitingOverwrite;
};

} // namespace tarsune::client::gui
