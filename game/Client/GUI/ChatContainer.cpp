/*
 * Shows the chat log with a recipient list and an input box, and sends what the player types to
 * the server. Incoming lines pass through one of the two add() forms into addToLog(), which only
 * marks the log as changed; the next update() lays it out, and a timer later hides it. Typed lines
 * run from handle() through the text box's messages, which keep the history, to sendMessage(),
 * where parseCommands() gets the first look. The GUI's world must exist before the container is
 * built, because the constructor registers with it.
 */
#include "game/Client/GUI/ChatContainer.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Factory.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Core/Alignment.h"
#include "engine/Core/Color.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Panel.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Surface.h"
#include "engine/GUI/TextBox.h"
#include "engine/GUI/TextField.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/StringStyle.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/Text.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/GameOverPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Core/ChatText.h"
#include "game/Core/Command.h"
#include "game/Core/RegEx.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::gui {

using orvek::input::Key;

namespace {

using orvek::core::Vector;
using orvek::video::Text;


constexpr unsigned int LOG_FADE = 500;
const Vector DROP_LIST_DIMENSION(120.0f, 20.0f);
// Doubles as the drop list item's name and, read back as a number in sendMessage(), as the
// receiver id for everybody.
const std::string EVERYBODY = "-1";

// The cast is unchecked and the world is dereferenced at once, so the GUI must be the client's own
// and have a world.
tarsune::world::World& worldOf(orvek::gui::GUI& gui) { return *static_cast<GUI&>(gui).getWorld(); }

} // namespace

ChatContainer::ChatContainer(orvek::gui::GUI& gui)
    : orvek::gui::LayoutContainer(gui, nullptr),
      historyIndex(0),
      textBox(nullptr),
      keepBackgroundVisible(false),
      textField(nullptr),
      receiverDropList(nullptr),
      timer(FADE_DELAY) {
    orvek::gui::GUIFactory& factory = getFactory();
    std::unique_ptr<orvek::gui::FlowLayout> layout =
        factory.createFlowLayout(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT);
    layout->setCollapseInvisible(false);
    setLayout(std::move(layout));

    auto ownedTextField = factory.createTextField();
    textField = ownedTextField.get();
    textField->getField()->getBackgroundSurface()->setBlendFactor(0.0);
    textField->setAlignment(orvek::core::Alignment::BOTTOM_LEFT);
    textField->getLabel()->setStringStyle("<style name='Shadowed'/>");
    textField->getLabel()->setBlendFactor(0.0);
    textField->getLabel()->setBlendDuration(LOG_FADE);
    addChild(std::move(ownedTextField));

    auto ownedReceiverDropList = factory.createDropList(Vector(0.0f, 0.0f), DROP_LIST_DIMENSION);
    receiverDropList = ownedReceiverDropList.get();
    receiverDropList->setBlendFactor(0.0);
    addChild(std::move(ownedReceiverDropList));

    auto ownedTextBox = factory.createTextBox();
    textBox = ownedTextBox.get();
    textBox->getBackgroundSurface()->setBlendFactor(0.0);
    textBox->getLabel()->setStringStyle("<style name='Shadowed'/>");
    textBox->setMatchRegEx(tarsune::core::RegEx::CHAT);
    addChild(std::move(ownedTextBox));

    keepBackgroundVisible = false;
    // The three children must exist by now: this call and setDimension() below use them without a
    // null check.
    setBackgroundVisible(false);
    setDimension(Vector(400.0f, 158.0f));
    setStayOnTop(true);
    setInteractive(false);
    setProgressive(true);
    // The countdown stays off until showLog() starts it for a line.
    timer.stop();

    textBox->addReceiver(this);
    worldOf(gui).addReceiver(this);
}

ChatContainer::~ChatContainer() = default;

bool ChatContainer::isBackgroundVisible() const { return textField->getField()->getBackgroundSurface()->isVisible(); }

// While the background is kept, showLog() starts no countdown and the grave accent key does not
// toggle it.
void ChatContainer::setKeepBackgroundVisible(bool keep) {
    keepBackgroundVisible = keep;
    setBackgroundVisible(keep);
}

void ChatContainer::setBackgroundVisible(bool visible) {
    // The surface goes first, because refreshScrollBar() reads its visibility back to decide
    // whether the bar may show.
    textField->getField()->getBackgroundSurface()->setVisible(visible, true);
    refreshScrollBar();
    textField->getLabel()->setVisible(visible, false);
    textField->setInteractive(visible);
    receiverDropList->setVisible(visible, false);
    // A shown box names its recipients from the start (a lobby's host has
    // "All" before any guest joins).
    if (visible) {
        refreshReceiverDropList();
    }
    textBox->getBackgroundSurface()->setVisible(visible, false);
    textBox->setInteractive(visible);
}

void ChatContainer::setDimension(const Vector& dimension) {
    orvek::gui::LayoutContainer::setDimension(dimension);
    const float gap = getLayout() != nullptr ? getLayout()->getGap().getY() : 0.0f;
    textField->setDimension(dimension - Vector(0.0f, gap + 20.0f));
    receiverDropList->setDimension(DROP_LIST_DIMENSION);
    // The box takes the width the drop list leaves, less 4 between them: 400 - 120 - 4 = 276 at
    // the constructor's size. The text field above gives up 20 in height for this row, plus the
    // layout's gap.
    textBox->setDimension(Vector(dimension.getX() - DROP_LIST_DIMENSION.getX() - 4.0f, 20.0f));
    reposition();
}

void ChatContainer::refresh() {
    layOutLog();
    // Setting the same visibility again brings the children in line with it. With the background
    // off this hides the log's label too, so showLog() has to come after it.
    setBackgroundVisible(isBackgroundVisible());
    showLog();
}

void ChatContainer::layOutLog() {
    // Cleared here, so a direct refresh() also spares the next update() a second layout.
    logChanged = false;
    textField->refresh();
    textField->getScrollBar()->scrollToEnd();
    refreshScrollBar();
}

void ChatContainer::refreshScrollBar() {
    // The bar shows with the background, while the log is longer than the box.
    orvek::gui::ScrollBar* scrollBar = textField->getScrollBar();
    scrollBar->setVisible(isBackgroundVisible() && scrollBar->getTotalLength() > scrollBar->getVisibleLength(), false);
}

void ChatContainer::showLog() {
    if (!keepBackgroundVisible) {
        textField->getLabel()->setVisible(true, false);
        // Each new line starts the delay afresh, so the log stays up until no line has come for
        // that long.
        timer.reset();
        timer.start();
    }
}

void ChatContainer::update(unsigned int elapsed) {
    orvek::gui::LayoutContainer::update(elapsed);
    // The lines of the frame are laid out once, however many came.
    if (logChanged) {
        layOutLog();
    }
    timer.update(elapsed);
    if (timer.isTriggered()) {
        textField->getLabel()->setVisible(false, false);
        timer.stop();
    }
}

// For lines that may carry markup. Parsing works on a copy, so if it throws, the fallback is built
// from the untouched original and the line still appears, markup and all, as plain text.
void ChatContainer::add(const Text& text) {
    if (text.empty()) {
        return;
    }
    Text line(text);
    try {
        line.parse(getVideo());
    } catch (const std::exception& caught) {
        ORVEK_WARNING(std::string("Chat line shown as written: ") + caught.what());
        line = Text::fromPlainText(text.toString());
    }
    addToLog(line);
    playSound();
}

void ChatContainer::addToLog(const Text& line) {
    // LOG_MAX goes along with every append, so that a long session does not grow the log without
    // end.
    textField->append(line, LOG_MAX);
    logChanged = true;
    showLog();
}

// For lines between players. With self = 3, a line from 5 to everybody reads "name: ", one from 5
// to 3 reads "{name}: ", one from 3 to 5 reads "-> {name}: ", and one from 5 to 7 is dropped. If
// the player is not known, the line shows without a prefix.
void ChatContainer::add(int sender, int receiver, const std::string& text) {
    tarsune::world::World& world = worldOf(getGUI());
    // Without a controlled player only the lines to everybody show.
    const bool controlled = world.hasController();
    // -2 differs from -1, the id for everybody, so a client without a player is not mistaken for
    // the addressee of public lines.
    const int self = controlled ? world.getControllerID() : -2;
    if (receiver != self && receiver != -1 && sender != self) {
        return;
    }
    Text line("");
    if (receiver == -1) {
        Text name = playerName(sender);
        if (!name.empty()) {
            line << name << Text::fromPlainText(": ");
        }
    } else if (sender == self) {
        Text name = playerName(receiver);
        if (!name.empty()) {
            line << Text::fromPlainText("-> {") << name << Text::fromPlainText("}: ");
        }
    } else {
        Text name = playerName(sender);
        if (!name.empty()) {
            line << Text::fromPlainText("{") << name << Text::fromPlainText("}: ");
        }
    }
    // The server relays no longer line and none with a control character; a
    // line break would start a line that reads as someone else's, so such
    // characters are dropped and a longer line is cut as the server would.
    const std::string kept = tarsune::core::ChatText::withoutControlCharacters(text);
    if (kept.size() < text.size()) {
        ORVEK_WARNING("A chat line's control characters are dropped.");
    }
    // Bounding follows the removal, so dropped characters do not use up the allowed length.
    std::string bounded = tarsune::core::ChatText::bounded(kept);
    if (bounded.size() < kept.size()) {
        ORVEK_WARNING("A chat line of " + orvek::core::toString(static_cast<unsigned int>(kept.size())) +
                      " bytes is cut to " + orvek::core::toString(tarsune::core::ChatText::TEXT_MAX) +
                      " characters.");
    }
    line << Text::fromPlainText(bounded);
    // Goes past add(text), which would parse markup: what a player typed must stay plain text. The
    // sound is therefore played here, and only for lines by others.
    addToLog(line);
    if (sender != self) {
        playSound();
    }
}

// Gives the player's name in the player's colour, or an empty text for a negative or unknown id,
// which callers take as "no prefix". The negative test has to precede the cast, since -1 would
// turn into a huge unsigned id.
Text ChatContainer::playerName(int id) {
    if (id < 0) {
        return Text("");
    }
    tarsune::world::Player* player = worldOf(getGUI()).getPlayerManager().contains(static_cast<unsigned int>(id));
    if (player == nullptr) {
        return Text("");
    }
    // A burst of lines from one player reads the colour's style once.
    const std::string color = player->getColor().toString();
    ShownName& shown = shownNames[id];
    // The entry is rebuilt when the name or colour differs from what it was made with, so a
    // rename, or an id taken over by another player, does not show the old text. An empty text
    // marks a new entry.
    if (shown.name != player->getName() || shown.color != color || shown.text.empty()) {
        shown.name = player->getName();
        shown.color = color;
        shown.text = Text::fromPlainLine(shown.name);
        try {
            shown.text.addStringStyle(
                orvek::video::StringStyle(*getVideo().getStringStyleManager(), "<style color='" + color + "'/>"));
        } catch (const std::exception& caught) {
            // The uncoloured name stays in the cache, so a colour that fails is not tried again
            // for each line.
            ORVEK_WARNING(std::string("Player colour not shown: ") + caught.what());
        }
    }
    return shown.text;
}

void ChatContainer::playSound() {
    // A burst of lines rings once: a line that comes while the sound plays
    // adds none.
    if (sound != nullptr && sound->isPlaying()) {
        return;
    }
    orvek::audio::Audio* audio = getAudio();
    if (audio == nullptr) {
        return;
    }
    try {
        if (sound == nullptr) {
            // The source is made at the first sound and then reused. If making it throws, the
            // pointer stays null and the next line tries again; the chat goes on without sound.
            sound.reset(audio->getFactory()->createSoundSource("Interface", "Interface/Chat"));
        }
        sound->play();
    } catch (const std::exception& caught) {
        ORVEK_WARNING(caught.what());
    }
}

void ChatContainer::refreshReceiverDropList() {
    const int selected = receiverDropList->getSelectedItemID();
    // The choice is kept by item name, which is the player's id as text, so it survives the
    // rebuild even if players were renamed or sorted differently. It is copied before clearItems()
    // removes the item.
    const std::string remembered =
        selected < 0 ? EVERYBODY : receiverDropList->getItem(static_cast<unsigned int>(selected))->getName();
    receiverDropList->clearItems();
    orvek::gui::GUIFactory& factory = getFactory();
    receiverDropList->addItem(factory.createListItem(
        EVERYBODY, Text(""), Text::fromPlainText(getCore()->getLanguageManager()->get("GUI/All")), Text("")));
    std::vector<tarsune::world::Player*> players = worldOf(getGUI()).getPlayerManager().getHumanControlledPlayers();
    std::sort(players.begin(), players.end(), tarsune::world::Player::LessByName<tarsune::world::Player>());
    for (tarsune::world::Player* player : players) {
        receiverDropList->addItem(factory.createListItem(orvek::core::toString(player->getID()), Text(""),
                                                         playerName(static_cast<int>(player->getID())), Text("")));
    }
    receiverDropList->setSelectedItem(remembered, false);
    if (receiverDropList->getSelectedItemID() < 0) {
        // The addressee has left: the line goes to everybody.
        receiverDropList->setSelectedItem(EVERYBODY, false);
    }
}

// Index 0 is the newest entry, at the back. With 3 entries, index 1 shows history[1] and index 2
// shows history[0], the oldest.
void ChatContainer::showHistoryEntry() {
    if (historyIndex < history.size()) {
        textBox->setCaption(Text::fromPlainText(history[history.size() - 1 - historyIndex]));
    }
}

bool ChatContainer::handle() {
    const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
    if (keyboard.isKeyPress(Key::ENTER) || keyboard.isKeyPress(Key::KEYPAD_ENTER)) {
        if (textBox->isInput()) {
            textBox->endInput();
            // Must come before sendMessage(), which empties the box: onMessage() stores the
            // caption in the history on SELECTED and would otherwise find it blank.
            textBox->sendMessage(orvek::gui::MessageType::SELECTED, nullptr);
            setInteractive(false);
            sendMessage();
        } else {
            setInteractive(true);
            textBox->beginInput();
        }
        return true;
    }
    const std::vector<int> alone;
    const bool down = keyboard.isKeysPress(Key::DOWN, alone) || keyboard.isKeyRepeat(Key::DOWN);
    const bool up = keyboard.isKeysPress(Key::UP, alone) || keyboard.isKeyRepeat(Key::UP);
    if ((down || up) && textBox->isInput()) {
        if (!history.empty()) {
            if (down) {
                historyIndex = historyIndex > 0 ? historyIndex - 1 : 0;
            } else {
                // Up goes to older lines and stops at the oldest: with 3 entries, three presses
                // give 1, 2, 2. The subtraction relies on the test for an empty history above, and
                // the branch for down avoids going below 0 for the same reason, as the index is
                // unsigned.
                historyIndex = std::min(historyIndex + 1, static_cast<unsigned int>(history.size() - 1));
            }
            showHistoryEntry();
        }
        // The arrows are taken while typing even when there is no history, so they do not reach
        // the base class.
        return true;
    }
    // Only outside input; within a line the slash goes on to the base class like other keys.
    if (keyboard.isKeysPress(Key::SLASH, alone) && !textBox->isInput()) {
        textBox->beginInput();
        return true;
    }
    if (keyboard.isKeysPress(Key::GRAVE_ACCENT, alone) && !keepBackgroundVisible) {
        setBackgroundVisible(!isBackgroundVisible());
        // A countdown left from the last line would otherwise hide the label soon after the player
        // opened the log.
        timer.stop();
        return true;
    }
    return orvek::gui::LayoutContainer::handle();
}

void ChatContainer::onMessage(const orvek::core::Message& message) {
    orvek::gui::LayoutContainer::onMessage(message);
    if (!isRendered()) {
        return;
    }
    if (message.getSender() == textBox) {
        if (message == orvek::gui::MessageType::TEXT_EDITED) {
            if (!history.empty()) {
                // During input the last history entry is the line being written, so it follows
                // each edit, including edits to an older line that was recalled.
                history.back() = textBox->getCaption();
            }
        } else if (message == orvek::gui::MessageType::SELECTED) {
            const bool visible = textBox->getBackgroundSurface()->isVisible();
            // After input the list stays only if the background is shown; otherwise it was visible
            // just for the typing.
            receiverDropList->setVisible(visible, false);
            textBox->setInteractive(visible);
            if (!history.empty()) {
                history.back() = textBox->getCaption();
                if (history.back().empty()) {
                    // An input that ended with nothing typed leaves no blank entry behind.
                    history.pop_back();
                }
            }
        } else if (message == orvek::gui::MessageType::ACTIVATED) {
            refreshReceiverDropList();
            receiverDropList->setVisible(true, false);
            textBox->setInteractive(true);
            // Room is made first, so the history holds at most HISTORY_MAX entries including the
            // blank one added for the new line. The index then returns to that entry.
            while (history.size() >= HISTORY_MAX) {
                history.pop_front();
            }
            history.emplace_back();
            historyIndex = 0;
        }
        return;
    }
    // A hidden list can wait, because both showing the background and starting input rebuild it.
    if (message == tarsune::world::WorldMessage::PLAYER_CHANGED &&
        message.getSender() == static_cast<orvek::core::Messenger*>(&worldOf(getGUI())) &&
        receiverDropList->isVisible()) {
        refreshReceiverDropList();
    }
}

// Sends the typed line to the chosen recipient and empties the box. Nothing is added to the log
// here; lines enter it through add().
void ChatContainer::sendMessage() {
    const std::string line = textBox->getCaption();
    if (line.empty()) {
        return;
    }
    if (!parseCommands()) {
        int receiver = -1;
        const int selected = receiverDropList->getSelectedItemID();
        if (selected >= 0) {
            try {
                receiver = orvek::core::toInt(receiverDropList->getItem(static_cast<unsigned int>(selected))->getName(), 10);
            } catch (const std::exception&) {
                // A name that is not a number falls back to everybody, as does having no
                // selection.
                receiver = -1;
            }
        }
        orvek::core::Packet packet;
        // The order and types are part of the protocol: the receiver as a signed char, which holds
        // -1 and ids from 0 to 127, then the line.
        packet << static_cast<signed char>(receiver) << line;
        ServerCommand::send(getGUI(), tarsune::core::Command::CHAT, packet);
    }
    textBox->setCaption(Text(""));
}

// Returns true for any line that starts with a slash, so none of them goes out as chat. The local
// commands must match exactly: "/clear now" is not one of them and goes to the server.
bool ChatContainer::parseCommands() {
    const std::string line = textBox->getCaption();
    if (line.empty() || line[0] != '/') {
        return false;
    }
    if (line == "/clear" || line == "/c") {
        textField->clear();
    } else if (line == "/score") {
        tarsune::world::World& world = worldOf(getGUI());
        // The panel is toggled only for a spectator. For others "/score" does nothing but still
        // counts as handled.
        if (world.hasController() && world.getController().isSpectator()) {
            if (world::WorldScreen* screen = static_cast<GUI&>(getGUI()).getWorldScreen()) {
                if (orvek::gui::Panel* panel = screen->getHUD()->getGameOverPanel()) {
                    panel->toggleVisible(true);
                }
            }
        }
    } else {
        orvek::core::Packet packet;
        // The whole line is sent, slash included.
        packet << line;
        ServerCommand::send(getGUI(), tarsune::core::Command::CHAT_COMMAND, packet);
    }
    return true;
}

} // namespace tarsune::client::gui
