#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/Core/Timer.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/Video/Text.h"

namespace orvek::audio {
class SoundSource;
}

namespace orvek::gui {
class DropList;
class TextBox;
class TextField;
}


namespace tarsune::client::gui {

// The chat box: a log of chat lines and announcements, an input line and the
// choice of who receives the next line. Typed lines go to the game server as
// Command::CHAT (commands it interprets as Command::CHAT_COMMAND); the lines
// the server relays come back through add, the sender's or addressee's name
// in the player's colour. Players' names and texts are always shown as
// written, never read as markup. Its owner wraps it in a hidden,
// force-handled delegate so that every input event reaches handle.
class ChatContainer : public orvek::gui::LayoutContainer {
public:
    static constexpr unsigned int HISTORY_MAX = 1024;
    // The most lines the log keeps; older lines go.
    static constexpr unsigned int LOG_MAX = 256;
    // How long the log shows after the latest line while the background is
    // not kept, in milliseconds.
    static constexpr unsigned int FADE_DELAY = 12000;

    explicit ChatContainer(orvek::gui::GUI& gui);
    ~ChatContainer() override;

    // An announcement, unparsed: its raw strings are our own markup (markup
    // the reader rejects shows as plain text), its plain strings what others
    // wrote. An empty text does nothing.
    void add(const orvek::video::Text& text);
    // A chat line as the server relays it (receiver -1: everybody); a line
    // longer than the server relays (ChatText::TEXT_MAX) is cut to it.
    void add(int sender, int receiver, const std::string& text);

    orvek::gui::TextField* getTextField() const { return textField; }
    orvek::gui::TextBox* getTextBox() const { return textBox; }
    orvek::gui::DropList* getReceiverDropList() const { return receiverDropList; }
    const std::deque<std::string>& getHistory() const { return history; }
    unsigned int getHistoryIndex() const { return historyIndex; }
    const orvek::core::Timer& getTimer() const { return timer; }
    bool isBackgroundVisible() const;

    void setKeepBackgroundVisible(bool keep);
    void setBackgroundVisible(bool visible);
    // Lays the log out now and shows it (the next frame would lay it out).
    void refresh();
    void refreshReceiverDropList();
    // True when the input line was a command (handled here or sent whole).
    bool parseCommands();
    void sendMessage();

    bool handle() override;
    void update(unsigned int elapsed) override;
    void setDimension(const orvek::core::Vector& dimension) override;
    void onMessage(const orvek::core::Message& message) override;

private:
    // The player's name as plain text in the player's colour; empty when the
    // ID names no player.
    orvek::video::Text playerName(int id);
    // Appends a parsed line to the log, which keeps its last LOG_MAX lines;
    // the frame's update lays the log out once for all its new lines.
    void addToLog(const orvek::video::Text& line);
    // Lays the log out and scrolls it to its newest line.
    void layOutLog();
    void refreshScrollBar();
    // Shows the log's text again for FADE_DELAY (unless it is kept).
    void showLog();
    void playSound();
    void showHistoryEntry();

    std::deque<std::string> history;
    unsigned int historyIndex;
    orvek::gui::TextBox* textBox;
    bool keepBackgroundVisible;
    orvek::gui::TextField* textField;
    orvek::gui::DropList* receiverDropList;
    orvek::core::Timer timer;
    // New lines wait for the frame's layout.
    bool logChanged = false;
    // The chat sound, made at its first line.
    std::unique_ptr<orvek::audio::SoundSource> sound;
    // A player's name as last shown, with its colour's style.
    struct ShownName {
        std::string name;
        std::string color;
        orvek::video::Text text{""};
    };
    std::map<int, ShownName> shownNames;
};

} // namespace tarsune::client::gui
