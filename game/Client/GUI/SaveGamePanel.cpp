/*
 * Asks the game server for save data and writes each answer to the file queued with its request.
 * sendRequest puts one entry on each of two parallel queues, and saveGame takes the front of both,
 * so answers have to arrive in the order of the requests. Quick and automatic saves queue a slot
 * prefix too: their data is written beside the slots, then moveSlotsUp renames it into slot 1.
 * Saves from the dialog queue an empty prefix and go straight to their file, after a confirmation
 * if it exists. Button presses, the confirmation's answer and the world's events come in through
 * onMessage.
 */
#include "game/Client/GUI/SaveGamePanel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/Core/Alignment.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/Core/RegEx.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextBox.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/ConfirmationPanel.h"
#include "game/Client/GUI/DialogParts.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Core/Command.h"
#include "game/World/SavedGames.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui {

namespace {

namespace fs = std::filesystem;
using orvek::core::Vector;

// The confirmation panel is shared with the base class's delete question. The tag comes back as
// the answer's data, and onMessage uses it to pass over answers to other questions.
const std::string OVERWRITE_TAG = "Overwrite";

// The selected row, or null while none is.
orvek::gui::AbstractListItem* selectedItem(const orvek::gui::List& list) {
    // A negative ID means no selection, so the list is asked for its item only when there is one.
    return list.getSelectedItemID() < 0 ? nullptr : list.getSelectedItem();
}

// An error during the check counts as "does not exist"; the error_code overload reports it without
// throwing.
bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// Prefix "saves/Quick Save " and number 2 give "saves/Quick Save 2" plus the extension. The prefix
// may carry a folder, and its trailing space parts the name from the number.
std::string slot(const std::string& prefix, unsigned int number) {
    return prefix + std::to_string(number) + tarsune::world::SavedGames::EXTENSION;
}

} // namespace

// rotationSlotOf compares whole file names built from these prefixes, so files written under a
// changed prefix would no longer be taken for slots.
const std::string SaveGamePanel::QUICK_SAVE_PREFIX = "Quick Save ";
const std::string SaveGamePanel::AUTO_SAVE_PREFIX = "Auto Save ";
// It follows the normal extension, so the file's extension becomes ".new" and the listing, which
// compares extensions, passes the unfinished save over.
const std::string SaveGamePanel::NEW_SAVE_SUFFIX = ".new";

// Only the file name counts, not its folders, and the text may stand anywhere in it: "My Auto Save
// 7" is an automatic save too.
bool SaveGamePanel::isAutoSave(const std::string& file) {
    return fs::path(file).filename().string().find("Auto Save") != std::string::npos;
}

// Builds the names of all ten slots and compares them whole instead of parsing a number, so "Auto
// Save 6" and "Auto Save 02" are no slots. The argument must be the bare file name with its
// extension and without a folder.
std::optional<std::pair<std::string, unsigned int>> SaveGamePanel::rotationSlotOf(const std::string& fileName) {
    for (const std::string* prefix : {&QUICK_SAVE_PREFIX, &AUTO_SAVE_PREFIX}) {
        for (unsigned int number = 1; number <= SLOTS; ++number) {
            if (fileName == fs::path(slot(*prefix, number)).filename().string()) {
                return std::make_pair(*prefix, number);
            }
        }
    }
    return std::nullopt;
}

// The cast to the client's GUI is unchecked and its world is dereferenced, so the panel must be
// given that GUI with the world already in place. The base constructor has built the list and the
// info pane by then, which puts the button bar after them in the flow.
SaveGamePanel::SaveGamePanel(orvek::gui::GUI& gui)
    : SaveLoadPanel(gui), buttonBar(nullptr), cancelButton(nullptr), deleteButton(nullptr), newButton(nullptr),
      newPanel(nullptr), overwriteButton(nullptr), awaitingOverwrite(false) {
    addButtonBar();
    newPanel = addChild(std::make_unique<NewPanel>(*this));
    // Above the list, not one more row of the dialog's flow.
    getContent().getLayout()->remove(newPanel);
    // With the layout no longer placing it, the name dialog needs a position of its own.
    newPanel->center();
    static_cast<GUI&>(gui).getWorld()->addReceiver(this);
}

SaveGamePanel::~SaveGamePanel() = default;

void SaveGamePanel::addButtonBar() {
    buttonBar = DialogParts::addButtonBar(*this);
    newButton = DialogParts::addButton(*this, *buttonBar, "GUI/New", false);
    overwriteButton = DialogParts::addButton(*this, *buttonBar, "GUI/Overwrite", false);
    deleteButton = DialogParts::addButton(*this, *buttonBar, "GUI/Delete", false);
    cancelButton = DialogParts::addButton(*this, *buttonBar, "GUI/Cancel", false);
    // Escape acts as the Cancel button, so it also closes the name dialog on its way out.
    cancelButton->addKey(orvek::input::Key::ESCAPE, std::vector<int>());
    // Nothing is selected yet. refreshInfo in the base class switches the buttons on through this
    // virtual method once a row is selected.
    setEnabled(false);
}

void SaveGamePanel::refresh() {
    SaveLoadPanel::refresh();
    // For "saves/single/" parent_path drops the empty element behind the last slash and filename
    // then gives "single". Without the ending slash the title would name the folder above.
    const std::string name = fs::path(getCurrentDirectory()).lexically_normal().parent_path().filename().string();
    getTitle()->setCaption(
        orvek::video::Text(getCore()->getLanguageManager()->get("GUI/SaveGame") + ": ") <<
            orvek::video::Text::fromPlainLine(name + "/"),
        true);
}

// New and Cancel are left alone, since both work without a selected row.
void SaveGamePanel::setEnabled(bool enabled) {
    if (overwriteButton == nullptr) {
        return;
    }
    orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    overwriteButton->setEnabled(enabled);
    deleteButton->setEnabled(enabled);
    orvek::gui::AbstractListItem* selected = selectedItem(getGameList());
    if (selected != nullptr && isFolderRow(selected->getName())) {
        // A folder can be entered but not deleted here, so Delete goes off again and the other
        // button turns into Enter. promptOverwriteConfirmation makes the same folder test when the
        // button is pressed.
        deleteButton->setEnabled(false);
        overwriteButton->setCaption(orvek::video::Text(language.get("GUI/Enter")));
    } else {
        overwriteButton->setCaption(orvek::video::Text(language.get("GUI/Overwrite")));
    }
}

// quickSave and autoSave put a file name directly behind the result, so it has to end in a slash.
std::string SaveGamePanel::getDefaultDirectory() const {
    const tarsune::world::World& world = *static_cast<GUI&>(const_cast<SaveGamePanel*>(this)->getGUI()).getWorld();
    return world.getParameters().isMultiplayer() ? tarsune::world::SavedGames::getMultiplayerDirectory()
                                                 : tarsune::world::SavedGames::getSinglePlayerDirectory();
}

// Both queues grow here together and are popped and cleared together elsewhere; that keeps each
// target beside its own rotation. The entries are queued before the command goes out, so an answer
// finds its target waiting. The packet is empty because the file name is needed only on this side.
void SaveGamePanel::sendRequest(unsigned short command, const std::string& rotation) {
    pendingSaveFiles.push_back(saveFile);
    pendingRotations.push_back(rotation);
    orvek::core::Packet empty;
    ServerCommand::send(getGUI(), command, empty);
}

// The empty rotation makes saveGame write directly to the target. saveFile must hold the wanted
// path before this is called.
void SaveGamePanel::requestSave() { sendRequest(tarsune::core::Command::SAVE_GAME, std::string()); }

void SaveGamePanel::rotateAndRequest(const std::string& prefix, unsigned short command) {
    std::error_code error;
    // A failure here is only logged and the request goes out all the same; saveGame reports a
    // write that fails.
    fs::create_directories(fs::path(prefix).parent_path(), error);
    if (error) {
        ORVEK_WARNING("Cannot create the folder of \"" + prefix + "\": " + error.message());
    }
    // The slots move up only once the answer is written: a game that ends
    // before (a crash, a lost server) keeps every save it had.
    saveFile = slot(prefix, 1);
    sendRequest(command, prefix);
}

bool SaveGamePanel::moveSlotsUp(const std::string& prefix, const std::string& written) {
    // At every step each save is under one name or another: the fifth is
    // the one let go.
    std::error_code error;
    // Going from the top down, each save moves into a slot already vacated, and rename replaces
    // what slot 5 held. Gaps do no harm: with slots 1, 2 and 4 in use, 4 becomes 5, 2 becomes 3, 1
    // becomes 2 and slot 4 stays empty.
    for (unsigned int number = SLOTS - 1; number >= 2; --number) {
        const std::string from = slot(prefix, number);
        if (!exists(from)) {
            continue;
        }
        fs::rename(from, slot(prefix, number + 1), error);
        if (error) {
            ORVEK_WARNING("Cannot move \"" + from + "\" to the next slot: " + error.message());
        }
    }
    const std::string first = slot(prefix, 1);
    if (exists(first)) {
        // The first slot's save stays where it is until the new one takes
        // its name; where the file system has no links it moves.
        fs::create_hard_link(first, slot(prefix, 2), error);
        // A rename that succeeds clears the error again, so the test after it sees only a failure
        // of both ways.
        if (error) {
            fs::rename(first, slot(prefix, 2), error);
        }
        if (error) {
            ORVEK_WARNING("Cannot move \"" + first + "\" to the next slot: " + error.message());
        }
    }
    // If slot 1 was linked it still has its earlier save here; this rename replaces the name, and
    // the earlier contents live on as slot 2.
    fs::rename(written, first, error);
    if (error) {
        ORVEK_WARNING("Cannot move the new save \"" + written + "\" to \"" + first + "\": " + error.message());
        return false;
    }
    return true;
}

void SaveGamePanel::quickSave() {
    rotateAndRequest(getDefaultDirectory() + QUICK_SAVE_PREFIX, tarsune::core::Command::SAVE_GAME);
}

void SaveGamePanel::autoSave() {
    // The setting is read at each call, so a change counts from the next processed turn on.
    if (!getCore()->getConfigManager()->getBool("AutoSave")) {
        return;
    }
    rotateAndRequest(getDefaultDirectory() + AUTO_SAVE_PREFIX, tarsune::core::Command::AUTO_SAVE);
}

// The entry leaves the queues before anything is written, so a failed write does not leave its
// target waiting for the next answer. saveFile names the target after a failure as well.
bool SaveGamePanel::saveGame(const orvek::core::Packet& data) {
    orvek::core::logger.logInfo("Saving game ...");
    if (pendingSaveFiles.empty()) {
        ORVEK_WARNING("Save data arrived that no request asked for.");
        // Emptied so that getSaveFile does not name the file of an earlier answer.
        saveFile.clear();
        orvek::core::logger.logInfo("Error saving game to \"\".");
        return false;
    }
    saveFile = pendingSaveFiles.front();
    pendingSaveFiles.pop_front();
    const std::string rotation = pendingRotations.front();
    pendingRotations.pop_front();
    const tarsune::world::World& world = *static_cast<GUI&>(getGUI()).getWorld();
    // A rotating save is written whole beside its slots first; then the
    // slots move up and it takes the first one.
    const std::string written = rotation.empty() ? saveFile : saveFile + NEW_SAVE_SUFFIX;
    // Writing reports failure by throwing. For a rotation the target is still the ".new" file, so
    // the slots have not been touched at this point.
    try {
        tarsune::world::SavedGames::write(world, data.getData(), written);
    } catch (const std::exception& error) {
        ORVEK_WARNING(error.what());
        orvek::core::logger.logInfo("Error saving game to \"" + saveFile + "\".");
        return false;
    }
    if (!rotation.empty() && !moveSlotsUp(rotation, written)) {
        orvek::core::logger.logInfo("Error saving game to \"" + saveFile + "\".");
        return false;
    }
    std::error_code error;
    // A rotated save has its final name by now, so the size is read from saveFile and not from the
    // name it was written under. The save already stands: an unreadable size is logged and the
    // result is still true.
    const std::uintmax_t size = fs::file_size(saveFile, error);
    if (error) {
        ORVEK_WARNING("Cannot read the size of \"" + saveFile + "\": " + error.message());
    } else {
        orvek::core::logger.logInfo("Game saved (" + orvek::core::toString(std::round(static_cast<double>(size) * 0.001)) +
                                    " kB).");
    }
    return true;
}

void SaveGamePanel::promptOverwriteConfirmation() {
    if (isFolderRow(saveFile)) {
        enterDirectory(saveFile);
        return;
    }
    ConfirmationPanel* confirmation = static_cast<GUI&>(getGUI()).getConfirmationPanel();
    if (confirmation == nullptr) {
        return;
    }
    orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    overwriteFile = saveFile;
    // onMessage acts on a confirmation only while this is set, and an answer with the overwrite
    // tag clears it.
    awaitingOverwrite = true;
    confirmation->show(OVERWRITE_TAG, language.get("GUI/OverwriteSavedGameTitle"),
                       language.get("GUI/OverwriteSavedGameMessage"), nullptr);
    // The panel listens only for this question; onMessage takes it off again once the answer has
    // come.
    confirmation->addReceiver(this);
}

// The base class goes first: it lists anew on SHOWN, follows the list's selection and handles the
// delete answer. The branches below then look at the same message by its sender.
void SaveGamePanel::onMessage(const orvek::core::Message& message) {
    SaveLoadPanel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    const bool activated = message == orvek::gui::MessageType::ACTIVATED;
    if (sender == cancelButton) {
        if (activated) {
            newPanel->setVisible(false, true);
            cancel();
        }
    } else if (sender == deleteButton) {
        if (activated) {
            promptDeleteConfirmation();
        }
    } else if (sender == newButton) {
        if (activated) {
            newPanel->setVisible(true, true);
        }
    } else if (sender == overwriteButton || sender == &getGameList()) {
        // A double press on a row does the same as the button, so it enters a folder or asks about
        // overwriting a save.
        const bool pressed = sender == overwriteButton ? activated : message == orvek::gui::MessageType::DOUBLE_PRESSED;
        orvek::gui::AbstractListItem* selected = selectedItem(getGameList());
        if (pressed && selected != nullptr) {
            // A row's name is its full path, so it can serve as the target unchanged.
            setSaveFile(selected->getName());
            promptOverwriteConfirmation();
        }
    } else if (sender == static_cast<GUI&>(getGUI()).getWorld()) {
        if (message == tarsune::world::WorldMessage::PROCESSING_FINISHED) {
            autoSave();
        } else if (message == tarsune::world::WorldMessage::WORLD_DESTROYED && !pendingSaveFiles.empty()) {
            // The game these requests belonged to is gone: an answer of the
            // next game must not land in one of its files.
            ORVEK_WARNING(orvek::core::toString(static_cast<unsigned int>(pendingSaveFiles.size())) +
                          " requested saves were not answered before the game ended.");
            pendingSaveFiles.clear();
            pendingRotations.clear();
        }
    } else if (ConfirmationPanel* confirmation = static_cast<GUI&>(getGUI()).getConfirmationPanel();
               confirmation != nullptr && sender == confirmation) {
        const bool confirmed = message == orvek::gui::MessageType::VALUE_CHANGED;
        const std::string* tag = static_cast<const std::string*>(message.getData());
        // VALUE_CHANGED confirms and ACTIVATED declines. The kind is tested first, so the data of
        // another message is not read as a string.
        if ((!confirmed && !activated) || tag == nullptr || *tag != OVERWRITE_TAG) {
            return;
        }
        confirmation->removeReceiver(this);
        if (confirmed && awaitingOverwrite) {
            // An automatic save may have set saveFile to its slot 1 while the question was open,
            // so the confirmed file is put back before it is queued.
            saveFile = overwriteFile;
            requestSave();
            // The question may have come from the name dialog or from the Overwrite button, so
            // both panels close. A refusal closes neither, and the player can choose again.
            newPanel->setVisible(false, true);
            setVisible(false, true);
        }
        awaitingOverwrite = false;
    }
}

SaveGamePanel::NewPanel::NewPanel(SaveGamePanel& saveGamePanel)
    // As wide as the save dialog's content, so that the name box in it is
    // long enough for a name, not only for the dialog's title.
    : orvek::gui::Panel(saveGamePanel.getGUI(), Vector(0.0f, 0.0f),
                        Vector(std::max(262.0f, saveGamePanel.getContent().getDimension().getX()), 84.0f),
                        saveGamePanel.getCore()->getLanguageManager()->get("GUI/NewSaveGame"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)),
      buttonBar(nullptr), cancelButton(nullptr), nameTextBox(nullptr), saveButton(nullptr),
      saveGamePanel(saveGamePanel) {
    // The flow layout places children in the order they are added, so the box has to come before
    // the bar.
    addTextBox();
    addButtonBar();
    // The panel grows to hold the name box above the button bar with both
    // buttons in one row: with a skin's wider margins or larger widgets than
    // 262 by 84 pixels leave room for, the bar would wrap and lie over the box.
    const Vector frame = getDimension() - getContent().getDimension();
    const float gap = orvek::gui::Layout::GAP_DEFAULT.getX();
    const Vector needed(saveButton->getDimension().getX() + gap + cancelButton->getDimension().getX(),
                        nameTextBox->getDimension().getY() + orvek::gui::Layout::GAP_DEFAULT.getY() +
                            buttonBar->getDimension().getY());
    // The panel only grows. With a width of 262, a frame of 20, two buttons of 150 and a gap of 4,
    // the need is 20 + 304 = 324, and the width becomes 324.
    const Vector fitted(std::max(getDimension().getX(), frame.getX() + needed.getX()),
                        std::max(getDimension().getY(), frame.getY() + needed.getY()));
    if (fitted != getDimension()) {
        setDimension(fitted);
        // Read after the resize, so that the box and the bar, sized for the former width, get the
        // new one before both layouts place their children again.
        const float width = getContent().getDimension().getX();
        nameTextBox->setDimension(Vector(width, nameTextBox->getDimension().getY()));
        buttonBar->setDimension(Vector(width, buttonBar->getDimension().getY()));
        buttonBar->getLayout()->reposition();
        getContent().getLayout()->reposition();
    }
    setVisible(false, false);
    setBlendFactor(0.0);
    // The panel listens to itself because its own SHOWN message resets the name box.
    addReceiver(this);
}

SaveGamePanel::NewPanel::~NewPanel() = default;

void SaveGamePanel::NewPanel::addTextBox() {
    nameTextBox = addChild(getFactory().createTextBox());
    nameTextBox->setDimension(
        Vector(getContent().getDimension().getX(), orvek::gui::TextBox::getDefaultDimension().getY()));
    nameTextBox->setMatchRegEx(orvek::core::RegEx::FILENAME);
    // Enter that ends the typing saves, also where the box takes the key
    // before the Save button sees it (the world screen gives a typing box
    // every key first).
    nameTextBox->addReceiver(this);
}

void SaveGamePanel::NewPanel::addButtonBar() {
    buttonBar = DialogParts::addButtonBar(*this);
    saveButton = DialogParts::addButton(*this, *buttonBar, "GUI/Save", true);
    cancelButton = DialogParts::addButton(*this, *buttonBar, "GUI/Cancel", false);
}

// Both the Save button and Enter in the box end up here. The dialog stays open for a refused name
// and for a file that exists, and closes once a request has been sent.
void SaveGamePanel::NewPanel::save() {
    const std::string name = nameTextBox->getCaption();
    // A pasted name skips the box's own check; one that could leave the
    // folder keeps the dialog open.
    if (!name.empty() && !orvek::core::RegEx::match(name, orvek::core::RegEx::FILENAME)) {
        ORVEK_WARNING("A saved game cannot be named \"" + name + "\".");
        nameTextBox->beginInput();
        return;
    }
    // The file goes into the folder being browsed, which need not be the default directory of the
    // quick saves.
    const std::string path = saveGamePanel.getCurrentDirectory() + name + tarsune::world::SavedGames::EXTENSION;
    saveGamePanel.setSaveFile(path);
    if (exists(path)) {
        // Both dialogs stay open behind the question; SaveGamePanel::onMessage closes them when
        // the player confirms.
        saveGamePanel.promptOverwriteConfirmation();
        return;
    }
    saveGamePanel.requestSave();
    setVisible(false, true);
    saveGamePanel.setVisible(false, true);
}

void SaveGamePanel::NewPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    if (sender == this) {
        if (message == orvek::gui::MessageType::SHOWN) {
            nameTextBox->setCaption(orvek::video::Text(""));
            nameTextBox->beginInput();
        }
    } else if (sender == cancelButton) {
        if (message == orvek::gui::MessageType::ACTIVATED) {
            setVisible(false, true);
        }
    } else if (sender == saveButton) {
        if (message == orvek::gui::MessageType::ACTIVATED) {
            save();
        }
    } else if (sender == nameTextBox) {
        // The visibility test keeps the box from saving when its typing ends after the dialog has
        // been hidden, as by Cancel.
        if (message == orvek::gui::MessageType::SELECTED && isVisible()) {
            save();
        }
    }
}

} // namespace tarsune::client::gui
