#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextBox.h"
#include "engine/GUI/TextField.h"
#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Key.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextFormat.h"
#include "game/Core/ChatText.h"
#include "game/Client/GUI/Announcement.h"
#include "game/Client/GUI/ChatContainer.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/Command.h"
#include "game/Core/Version.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/support/LoggerState.h"

namespace {

using clientguitesting::Shell;
using orvek::core::Vector;
using tarsune::core::Command;

using orvek::input::Key;

// A chat box as its owners keep it: a child of the menu screen, reached
// by input through a hidden, force-handled delegate.
class ChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell = std::make_unique<Shell>();
        shell->create();
        orvek::gui::Container& screen = *shell->gui->getMenuScreen();
        shell->gui->getMenuScreen()->getHUD()->getMenuPanel()->setVisible(false, false);
        chat = new tarsune::client::gui::ChatContainer(*shell->gui);
        screen.addChild(chat);
        chat->setPosition(Vector(440.0f, 500.0f));
        auto ownedDelegate = shell->gui->getFactory().createDelegate(*chat);
        delegate = ownedDelegate.get();
        delegate->setVisible(false, false);
        delegate->setForceHandle(true);
        screen.addChild(std::move(ownedDelegate));
    }

    // The player of the ID, made when the world does not hold it yet (a lobby
    // world the server sent may have brought it already).
    void addPlayer(unsigned int id, const std::string& name) {
        tarsune::world::PlayerManager& players = shell->world->getPlayerManager();
        tarsune::world::Player* player = players.create(*shell->world, id, name);
        if (player == nullptr) {
            player = players.getItems().at(id);
            ASSERT_NE(player, nullptr) << "no slot " << id;
            player->setName(name);
        }
        player->setHumanControlled(true);
    }

    void key(int code) {
        orvek::input::Event press(orvek::input::EventType::KEY_PRESS);
        press.setKeyboardKey(code);
        orvek::input::Event release(orvek::input::EventType::KEY_RELEASE);
        release.setKeyboardKey(code);
        shell->input->getEventManager()->add(press);
        shell->input->getEventManager()->add(release);
        shell->frames(1, 16);
    }

    void type(const std::string& text) {
        for (char c : text) {
            orvek::input::Event character(orvek::input::EventType::CHARACTER);
            character.setKeyboardCharacter(static_cast<unsigned char>(c));
            shell->input->getEventManager()->add(character);
        }
        shell->frames(1, 16);
    }

    // Enter, the text, Enter: what a player does to say something.
    void say(const std::string& text) {
        key(Key::ENTER);
        type(text);
        key(Key::ENTER);
    }

    std::size_t lineCount() const { return chat->getTextField()->getCaption().getLines().size(); }
    std::string lastLine() const {
        const orvek::video::Text& log = chat->getTextField()->getCaption();
        return log.empty() ? std::string() : log.getLine(static_cast<unsigned int>(log.getLines().size() - 1)).toString();
    }

    std::unique_ptr<Shell> shell;
    tarsune::client::gui::ChatContainer* chat = nullptr;
    orvek::gui::Delegate* delegate = nullptr;
};

TEST_F(ChatTest, LinesShowNamesAsWrittenAndOnlyToTheirReaders) {
    addPlayer(1, "Ann");
    addPlayer(2, "Bo<style color='Red'/>b");
    addPlayer(3, "Cy");
    shell->world->setControllerID(3);
    const std::string bob = "Bo<style color='Red'/>b";

    const struct {
        int controller;
        int sender;
        int receiver;
        const char* text;
        const char* shown;  // null: no line
    } cases[] = {
        {3, 2, -1, "hello <style color='Red'/>all", "Bo<style color='Red'/>b: hello <style color='Red'/>all"},
        {3, 2, 3, "psst", "{Bo<style color='Red'/>b}: psst"},
        {2, 2, 3, "psst", "-> {Cy}: psst"},
        {1, 2, 3, "psst", nullptr},
        {-1, 2, 3, "nobody reads this", nullptr},
        {-1, 2, -1, "to all", "Bo<style color='Red'/>b: to all"},
        {3, 9, -1, "from nowhere", "from nowhere"},
        {3, 2, -1, "", "Bo<style color='Red'/>b: "},
    };
    orvek::audio::Mixer& mixer = *shell->audio->getMixer();
    for (const auto& c : cases) {
        shell->world->setControllerID(c.controller);
        const std::size_t before = lineCount();
        mixer.stopSound();
        chat->add(c.sender, c.receiver, c.text);
        if (c.shown == nullptr) {
            EXPECT_EQ(lineCount(), before) << c.text;
            EXPECT_FALSE(mixer.isPlayingSound()) << c.text;
        } else {
            EXPECT_EQ(lineCount(), before + 1) << c.text;
            EXPECT_EQ(lastLine(), c.shown);
            // Only the lines of others ring.
            EXPECT_EQ(mixer.isPlayingSound(), c.sender != c.controller) << c.text;
        }
    }
    mixer.stopSound();
    // Announcements are our own markup; what the reader rejects shows as written.
    chat->add("<style color='Red'/>Alert");
    EXPECT_EQ(lastLine(), "Alert");
    chat->add("<style broken");
    EXPECT_EQ(lastLine(), "<style broken");
    const std::size_t before = lineCount();
    chat->add("");
    EXPECT_EQ(lineCount(), before);
    shell->world->setControllerID(3);
    chat->setBackgroundVisible(true);
    chat->add(1, -1, "Anyone seen the storm in the south?");
    shell->frames(20, 16);
    // The log stands at its newest line, and the lines the label is handed
    // fit it in the label's own style, so the newest is drawn.
    {
        orvek::gui::Label& label = *chat->getTextField()->getLabel();
        const orvek::video::Text& shown = label.getCaption();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.getLine(static_cast<unsigned int>(shown.getLines().size() - 1)).toString(), lastLine());
        unsigned int height = 0;
        for (const auto& line : shown.getLines()) {
            height += line.getHeight(*shell->video);
        }
        EXPECT_LE(static_cast<float>(height), label.getDimension().getY());
    }
    shell->screenshot("ChatBox");
    chat->setBackgroundVisible(false);

    // The log fades 12 s after the latest line; the lobby's never does.
    orvek::gui::Label& log = *chat->getTextField()->getLabel();
    chat->add(2, -1, "Then we march at dawn.");
    EXPECT_TRUE(log.isVisible());
    shell->frames(2, 5990);
    EXPECT_TRUE(log.isVisible());
    shell->frames(1, 40);
    EXPECT_FALSE(log.isVisible());
    chat->setKeepBackgroundVisible(true);
    chat->add("kept");
    shell->frames(3, 6000);
    EXPECT_TRUE(log.isVisible());
}

// A chat kept open (the lobby's) names its recipient from the start: the
// host alone sees "All", not an empty box, before any guest joins.
TEST_F(ChatTest, AKeptOpenChatNamesAllBeforeAnyGuestJoins) {
    addPlayer(0, "Host");
    shell->world->setControllerID(0);
    chat->setKeepBackgroundVisible(true);
    orvek::gui::DropList& recipients = *chat->getReceiverDropList();
    ASSERT_TRUE(recipients.isVisible());
    ASSERT_GE(recipients.getSelectedItemID(), 0) << "the box is blank";
    EXPECT_EQ(recipients.getSelectedItem()->getName(), "-1") << "everybody";
}

// A server may relay (or a man in the middle write) anything: a line longer
// than the server's own bound is cut to it, the log keeps its last lines, and
// no line, whatever its markup names, ends the frame that draws it.
TEST_F(ChatTest, TheLogBoundsLinesAndItsLengthAndDrawsWhateverTheyName) {
    addPlayer(1, "Ann<style size='60000'/>");
    shell->world->setControllerID(2);
    chat->setKeepBackgroundVisible(true);
    const std::string name = "Ann<style size='60000'/>";
    const unsigned int most = tarsune::core::ChatText::TEXT_MAX;

    std::string huge(16u << 20, 'x');
    huge.replace(0, 4, "\xc3\xa9\xc3\xa9");
    chat->add(1, -1, huge);
    const std::string kept = lastLine();
    ASSERT_EQ(kept.rfind(name + ": ", 0), 0u);
    EXPECT_EQ(tarsune::core::ChatText::countCharacters(kept.substr(name.size() + 2)), most);
    EXPECT_EQ(kept.substr(name.size() + 2, 4), "\xc3\xa9\xc3\xa9") << "characters are kept whole";

    const std::pair<const char*, orvek::video::Text> announcements[] = {
        {"our text naming a missing picture", orvek::video::Text("<icon texture='NoSuchPicture'/>Hi")},
        {"a player's name in our text", (orvek::video::TextFormat("%1% joined.") % "<icon texture='x'/>").text()},
    };
    orvek::gui::Label& label = *chat->getTextField()->getLabel();
    for (const auto& [what, text] : announcements) {
        SCOPED_TRACE(what);
        chat->add(text);
        const std::string shown = lastLine();
        ASSERT_TRUE(shell->runUntil([&] {
            const orvek::video::Text& drawn = label.getShownText();
            return !label.isModified() && !drawn.empty() &&
                   drawn.getLine(static_cast<unsigned int>(drawn.getLines().size() - 1)).toString() == shown;
        }));
    }
    EXPECT_EQ(lastLine(), "<icon texture='x'/> joined.");

    for (unsigned int i = 0; i < tarsune::client::gui::ChatContainer::LOG_MAX + 5; ++i) {
        chat->add(1, -1, "line " + std::to_string(i));
    }
    EXPECT_EQ(lineCount(), tarsune::client::gui::ChatContainer::LOG_MAX);
    EXPECT_EQ(lastLine(), name + ": line " + std::to_string(tarsune::client::gui::ChatContainer::LOG_MAX + 4));
}

// A line break in a relayed line must not start a line that reads as
// another player's: the client drops control characters.
TEST_F(ChatTest, ALineBreakInALineAddsNoLine) {
    addPlayer(1, "A");
    addPlayer(2, "B");
    shell->world->setControllerID(2);
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"gg\nB: I surrender", "A: ggB: I surrender"},
        {"gg\r\nB: I surrender", "A: ggB: I surrender"},
        {"\tgg\x7F", "A: gg"},
    };
    for (const auto& c : cases) {
        const std::size_t before = lineCount();
        chat->add(1, -1, c.text);
        EXPECT_EQ(lineCount(), before + 1) << c.text;
        EXPECT_EQ(lastLine(), c.shown);
    }
}

// An announcement's arguments are names and chat lines: a 4 MiB argument is
// cut to a chat line's bound, with a warning, and the log holds that much.
TEST_F(ChatTest, AHugeAnnouncementArgumentIsCutToALinesBound) {
    testsupport::LoggerState logger;
    logger.quiet();
    const std::string huge(4u << 20, 'x');
    orvek::core::Packet packet;
    packet << std::string("ChatCommandUnknown") << huge;
    const orvek::video::Text text = tarsune::client::gui::Announcement::read(*shell->world, packet);
    const std::string expected = (orvek::video::TextFormat(shell->text("Messages/ChatCommandUnknown")) %
                                  std::string(tarsune::core::ChatText::TEXT_MAX, 'x'))
                                     .text()
                                     .toString();
    const std::string written = orvek::core::logger.getLastMessage();
    EXPECT_NE(written.find("is cut to"), std::string::npos) << written.substr(0, 200);
    EXPECT_LT(written.size(), 4096u);
    EXPECT_EQ(text.toString(), expected);
    chat->add(text);
    EXPECT_EQ(lastLine(), expected);
    // Arguments past the most a text can use are left out.
    orvek::core::Packet many;
    many << std::string("ChatCommandUnknown");
    for (int i = 0; i < 100000; ++i) {
        many << std::string("y");
    }
    EXPECT_EQ(tarsune::client::gui::Announcement::read(*shell->world, many).toString(),
              (orvek::video::TextFormat(shell->text("Messages/ChatCommandUnknown")) % "y").text().toString());
}

TEST_F(ChatTest, HistoryKeepsTheTypedLinesWithinItsBounds) {
    orvek::gui::TextBox& box = *chat->getTextBox();
    // Enter twice sends nothing and leaves no entry.
    key(Key::ENTER);
    EXPECT_TRUE(box.isInput());
    key(Key::ENTER);
    EXPECT_FALSE(box.isInput());
    EXPECT_TRUE(chat->getHistory().empty());

    say("first");
    say("second");
    say("third");
    ASSERT_EQ(chat->getHistory(), (std::deque<std::string>{"first", "second", "third"}));
    key(Key::ENTER);
    for (int i = 0; i < 5; ++i) {
        key(Key::UP);
    }
    EXPECT_EQ(box.getCaption(), "first");
    EXPECT_EQ(chat->getHistoryIndex(), 3u);
    for (int i = 0; i < 5; ++i) {
        key(Key::DOWN);
    }
    EXPECT_EQ(chat->getHistoryIndex(), 0u);
    EXPECT_EQ(box.getCaption(), "");
    key(Key::ENTER);
    EXPECT_EQ(chat->getHistory().size(), 3u);

    // "/c" clears the log and is no chat line.
    chat->add("a line");
    say("/c");
    EXPECT_TRUE(chat->getTextField()->getCaption().empty());

    // At the bound the oldest entry goes when a new input begins.
    for (unsigned int i = 0; i < tarsune::client::gui::ChatContainer::HISTORY_MAX + 1; ++i) {
        box.beginInput();
        box.setCaption(orvek::video::Text::fromPlainText("line " + std::to_string(i)));
        box.sendMessage(orvek::gui::MessageType::TEXT_EDITED, nullptr);
        box.endInput();
        box.sendMessage(orvek::gui::MessageType::SELECTED, nullptr);
    }
    EXPECT_EQ(chat->getHistory().size(), tarsune::client::gui::ChatContainer::HISTORY_MAX);
    EXPECT_EQ(chat->getHistory().back(), "line 1024");
    EXPECT_EQ(chat->getHistory().front(), "line 1");
}

TEST_F(ChatTest, TwoClientsOnOneRealServerExchangeLines) {
    tarsune::client::gui::StatusPane& pane = *shell->gui->getStatusPane();
    pane.setReturnPanel(shell->gui->getMenuScreen()->getHUD()->getMenuPanel());
    pane.initGame(true, true);
    ASSERT_TRUE(shell->runUntil([&] { return pane.hasState(tarsune::client::gui::StatusPane::CONNECTED); }));
    const unsigned short port = shell->serverManager->getPort();
    ASSERT_NE(port, 0);
    // The test reads the server's messages itself: the lobby, which the
    // connection made their reader, takes none of them.
    shell->gui->setCommunicator(nullptr);

    // The second client joins as "Bo".
    orvek::network::Network other;
    other.setMaxRunTime(0);
    orvek::network::tcp::Client& peer = other.getTCPClient();
    peer.connect("127.0.0.1", port, 0, -1);
    std::vector<orvek::network::NetworkMessage> peerInbox;
    const auto pumpPeer = [&] {
        while (orvek::network::NetworkMessage message = peer.getMessage(0)) {
            peerInbox.push_back(message);
        }
    };
    const auto peerHas = [&](unsigned short command) {
        pumpPeer();
        for (const auto& message : peerInbox) {
            if (message.getCommand() == command) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(shell->runUntil([&] { return peerHas(orvek::network::ReservedCommand::CONNECTED); }));
    orvek::core::Packet version;
    tarsune::core::Version::VERSION.serialize(version);
    peer.addMessage(Command::VERSION, version, 0);
    orvek::core::Packet name;
    name << std::string("Bo");
    peer.addMessage(Command::PLAYER_NAME, name, 0);
    peer.sendMessages();
    ASSERT_TRUE(shell->runUntil([&] { return peerHas(Command::WORLD); }));
    peerInbox.clear();

    // The shell's world as the lobby would have it.
    addPlayer(0, "Player");
    addPlayer(1, "Bo");
    shell->world->setControllerID(0);

    // What the shell's player says reaches the other client; what comes back
    // is shown with the sender's name. The test hands the server's lines to
    // the chat box.
    std::vector<orvek::network::NetworkMessage> inbox;
    const auto chatLines = [&] {
        while (orvek::network::NetworkMessage message = shell->network->getTCPClient().getMessage(0)) {
            if (message.getCommand() == Command::CHAT) {
                signed char sender = 0;
                signed char receiver = 0;
                std::string text;
                message >> sender >> receiver >> text;
                chat->add(sender, receiver, text);
            }
            inbox.push_back(message);
        }
    };
    say("hello from the shell");
    ASSERT_TRUE(shell->runUntil([&] { return peerHas(Command::CHAT); }));
    for (auto& message : peerInbox) {
        if (message.getCommand() == Command::CHAT) {
            signed char sender = 0;
            signed char receiver = 0;
            std::string text;
            message >> sender >> receiver >> text;
            EXPECT_EQ(sender, 0);
            EXPECT_EQ(receiver, -1);
            EXPECT_EQ(text, "hello from the shell");
        }
    }
    orvek::core::Packet line;
    line << static_cast<signed char>(-1) << std::string("hello back");
    peer.addMessage(Command::CHAT, line, 0);
    peer.sendMessages();
    ASSERT_TRUE(shell->runUntil([&] {
        chatLines();
        return lastLine() == "Bo: hello back";
    }));

    // A command goes whole to the server, which answers it.
    inbox.clear();
    say("/C");
    EXPECT_TRUE(shell->runUntil([&] {
        chatLines();
        for (const auto& message : inbox) {
            if (message.getCommand() == Command::ANNOUNCEMENT) {
                return true;
            }
        }
        return false;
    }));
    peer.disconnect(-1);
}

} // namespace
