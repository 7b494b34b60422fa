/*
 * Runs the client's confirmation dialog, message dialog and highlight marker inside a full GUI
 * shell with scripted input, and checks what their receivers hear, what they display and where
 * they stand. Each test builds its own Shell and calls create() before it touches the GUI. It then
 * shows a dialog, runs frames so that blending, layout and input take effect, and reads the
 * result. Input is queued on the shell's script first and only plays when frames run, which the
 * two input helpers do together. The two later tests feed long or hostile-looking texts through
 * the same dialogs and compare the laid-out lines and edges with the screen.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Color.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Vector.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Key.h"
#include "engine/Video/Display.h"
#include "engine/Video/String.h"
#include "engine/Video/StringStyle.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextItem.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/ConfirmationPanel.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/Highlight.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/MessagePanel.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"

namespace {

using clientguitesting::Shell;
using orvek::core::Vector;
using orvek::gui::MessageType;

using orvek::input::Key;

// A receiver that keeps the answers with the tag they carried.
class Asker : public orvek::core::Messenger {
public:
    // The type check has to come before the cast, because the data is read as a std::string and
    // dereferenced without a null test. This receiver therefore belongs on a dialog, whose answers
    // carry the tag, and not on a button, whose ACTIVATED may come with null data.
    void onMessage(const orvek::core::Message& message) override {
        if (!(message == MessageType::VALUE_CHANGED) && !(message == MessageType::ACTIVATED)) {
            return;
        }
        // The tag is copied, so an answer stays readable after the dialog is shown again with
        // another tag.
        answers.push_back({message.getType(), *static_cast<const std::string*>(message.getData())});
    }
    // Message type and tag in order of arrival. Nothing clears the list, so a test counts on from
    // one question to the next.
    std::vector<std::pair<unsigned int, std::string>> answers;
};

// Press and release share one scripted frame, so a single frame plays the whole keystroke.
void pressKey(Shell& shell, int key) {
    shell.script.frame().keyPress(key).keyRelease(key);
    shell.frames(1, 16);
}

// Move, press and release each take a scripted frame of their own, and the three frames run at the
// end play exactly these. The position is cut to whole numbers.
void click(Shell& shell, const Vector& at) {
    shell.script.frame().move(static_cast<int>(at.getX()), static_cast<int>(at.getY()));
    shell.script.frame().press(0);
    shell.script.frame().release(0);
    shell.frames(3, 16);
}

// Position plus half the size: a component at 580, 480 that measures 160 by 36 gives 660, 498. The
// value is a snapshot, so ask again after a move or a resize.
Vector middleOf(orvek::gui::Component& component) {
    return component.getAbsolutePosition() + component.getDimension() * 0.5f;
}

// A button of the test's own on the root, under the dialogs.
orvek::gui::Button* underButton(Shell& shell, const Vector& position) {
    auto ownedButton = shell.gui->getFactory().createButton();
    // The plain pointer is taken before the move below empties the owning one. The menu screen
    // owns the button from then on, and callers only borrow it.
    orvek::gui::Button* button = ownedButton.get();
    button->setCaption(orvek::video::Text(shell.text("GUI/OK")));
    button->setPosition(position);
    shell.gui->getMenuScreen()->addChild(std::move(ownedButton));
    return button;
}

// One dialog is asked three questions in a row with the same receivers attached, so each step
// relies on the answers counted before it.
TEST(ClientDialogs, ConfirmationIsModalAndAnswersWithTheTag) {
    Shell shell;
    shell.create();
    tarsune::client::gui::ConfirmationPanel& dialog = *shell.gui->getConfirmationPanel();
    guitesting::MessageLog buttonLog;
    orvek::gui::Button* outside = underButton(shell, Vector(40.0f, 600.0f));
    outside->addReceiver(&buttonLog);
    shell.frames(2, 16);

    Asker asker;
    Asker bystander;
    dialog.show("Delete", "Delete saved game", "Do you really want to delete <style color='Red'/>Quick Save 1<style color='Default'/>?",
                nullptr);
    // Receivers may be added after show(), since the answer is only sent once the user decides.
    // They also stay attached after an answer: the two later questions reach the same asker
    // without another addReceiver().
    dialog.addReceiver(&asker);
    dialog.addReceiver(&bystander);
    shell.frames(15, 16);
    // The fifteen frames are enough for the dialog to blend in completely, so the value is
    // compared exactly.
    EXPECT_EQ(dialog.getBlendFactor(), 1.0);
    EXPECT_EQ(dialog.getTitle()->getCaption().toString(), "Delete saved game");
    // The style tags of the message are markup here and do not appear in the caption's plain
    // string.
    EXPECT_EQ(dialog.getMessageLabel()->getCaption().toString(), "Do you really want to delete Quick Save 1?");
    shell.screenshot("ConfirmationDialog");

    // Modal: a click beside it reaches nothing under it; Escape answers nothing.
    click(shell, middleOf(*outside));
    EXPECT_TRUE(buttonLog.typesAmong({MessageType::ACTIVATED}).empty());
    pressKey(shell, Key::ESCAPE);
    EXPECT_TRUE(asker.answers.empty());
    EXPECT_TRUE(dialog.isVisible());

    // Enter is OK: both receivers get the answer with the tag.
    pressKey(shell, Key::ENTER);
    ASSERT_EQ(asker.answers.size(), 1u);
    // The message type tells the buttons apart, VALUE_CHANGED for OK and ACTIVATED for Cancel,
    // while the tag tells which question was answered.
    EXPECT_EQ(asker.answers[0], std::make_pair(static_cast<unsigned int>(MessageType::VALUE_CHANGED), std::string("Delete")));
    EXPECT_EQ(bystander.answers, asker.answers);
    EXPECT_FALSE(dialog.isVisible());

    // Cancel, with a panel to return to; keypad Enter is OK as well.
    tarsune::client::gui::menu::MenuPanel* panel = shell.gui->getMenuScreen()->getHUD()->getMenuPanel();
    // Hidden beforehand, so that finding the panel visible after Cancel proves that the dialog
    // brought it back.
    panel->setVisible(false, false);
    dialog.show("Overwrite", "Title", "", panel);
    shell.frames(15, 16);
    EXPECT_EQ(dialog.getMessageLabel()->getCaption().toString(), "");
    click(shell, middleOf(*dialog.getCancelButton()));
    ASSERT_EQ(asker.answers.size(), 2u);
    EXPECT_EQ(asker.answers[1], std::make_pair(static_cast<unsigned int>(MessageType::ACTIVATED), std::string("Overwrite")));
    EXPECT_TRUE(panel->isVisible());
    dialog.show("Sell", "Title", "Text", nullptr);
    shell.frames(15, 16);
    pressKey(shell, Key::KEYPAD_ENTER);
    ASSERT_EQ(asker.answers.size(), 3u);
    EXPECT_EQ(asker.answers[2].second, "Sell");
}

// The communicator is the state to follow here: show() sets it to null, and OK hands it to the
// panel given to show(), or leaves it null when there was none.
TEST(ClientDialogs, MessageDialogHoldsBackTheNetworkUntilOKAndHighlightPulsesOverAWidget) {
    Shell shell;
    shell.create();
    tarsune::client::gui::MessagePanel& dialog = *shell.gui->getMessagePanel();
    tarsune::client::gui::menu::MenuPanel* panel = shell.gui->getMenuScreen()->getHUD()->getMenuPanel();
    guitesting::MessageLog buttonLog;
    orvek::gui::Button* outside = underButton(shell, Vector(40.0f, 600.0f));
    outside->addReceiver(&buttonLog);
    shell.gui->setCommunicator(outside);

    // The second round shows the same notice while it is already open. The line logged in between
    // becomes the last message, so the check below only passes if this round's show() has logged
    // again.
    for (int time = 0; time < 2; ++time) {
        orvek::core::logger.logInfo("between");
        dialog.show("Network error", "The game server could not be reached.", panel);
        // The search starts at the closing bracket, so whatever the logger puts inside its prefix
        // does not matter.
        EXPECT_NE(orvek::core::logger.getLastMessage().find("] Network error: The game server could not be reached."),
                  std::string::npos);
    }
    EXPECT_EQ(shell.gui->getCommunicator(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    shell.frames(15, 16);

    // Not modal: the button under it still takes a click.
    click(shell, middleOf(*outside));
    EXPECT_EQ(buttonLog.typesAmong({MessageType::ACTIVATED}).size(), 1u);
    // Using a widget beside the open notice must not bring the communicator back; only OK does.
    EXPECT_EQ(shell.gui->getCommunicator(), nullptr);
    pressKey(shell, Key::ENTER);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(shell.gui->getCommunicator(), panel);

    // Without a panel OK leaves no communicator.
    dialog.show("Error", "", nullptr);
    shell.frames(15, 16);
    click(shell, middleOf(*dialog.getOKButton()));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(shell.gui->getCommunicator(), nullptr);

    // The highlight over a button: it pulses, follows the button's size,
    // lets the click through, and is the owner's to delete.
    orvek::gui::Button* target = underButton(shell, Vector(580.0f, 480.0f));
    // The log still holds the ACTIVATED of the earlier click and now also listens to the second
    // button. Without the clear the count further down would be 2 instead of 1.
    buttonLog.clear();
    target->addReceiver(&buttonLog);
    // The highlight becomes a child of the container it marks, yet this pointer keeps the
    // ownership.
    auto highlight = std::make_unique<tarsune::client::gui::Highlight>(*shell.gui);
    highlight->attachTo(*target);
    EXPECT_EQ(highlight->getParent(), target);
    shell.frames(30, 16);
    const double pulse = highlight->getBlendFactor();
    EXPECT_GT(pulse, 0.3);
    // Attaching to the container it is already on must leave the pulse where it was, so calling
    // this repeatedly does not make the marker flicker.
    highlight->attachTo(*target);
    EXPECT_EQ(highlight->getBlendFactor(), pulse);
    // No frame runs between the resize and the checks: the highlight takes over the new size at
    // once.
    target->setDimension(Vector(160.0f, 36.0f));
    EXPECT_EQ(highlight->getDimension().getX(), 160.0f);
    EXPECT_EQ(highlight->getDimension().getY(), 36.0f);
    shell.screenshot("HighlightedButton");
    click(shell, middleOf(*target));
    EXPECT_EQ(buttonLog.typesAmong({MessageType::ACTIVATED}).size(), 1u);
    // Another container restarts the pulse.
    highlight->attachTo(*outside);
    EXPECT_EQ(highlight->getBlendFactor(), 0.0);
    EXPECT_EQ(highlight->getParent(), outside);
    // The pulse runs both ways: after two seconds it has been back at 0.
    shell.frames(70, 16);
    EXPECT_LT(highlight->getBlendFactor(), 1.0);

    // A highlighted container that goes first lets the marker go.
    highlight->attachTo(*target);
    // The highlight is still attached at this point, so the button's destruction has to release it
    // without deleting it. The pointer dangles afterwards and must not be used again.
    delete target;
    EXPECT_FALSE(highlight->isAttached());
    shell.frames(2, 16);
    // The marker is destroyed while it has no parent, and the frames after it run the GUI without
    // either object.
    highlight.reset();
    shell.frames(2, 16);
}

// The notice and the question grow with their text: every German message (the
// longest the game writes) shows all its lines, above the buttons and inside
// the dialog, at both of the smallest screens.
TEST(ClientDialogs, EveryGermanMessageFitsAboveTheButtons) {
    Shell shell("German");
    shell.create();
    std::ifstream file(std::filesystem::path(TARSUNE_BINARIES_DIR) / ".." / "Data" / "Core" / "Languages" / "German" /
                       "Messages.xml");
    ASSERT_TRUE(file.good());
    std::stringstream read;
    read << file.rdbuf();
    const std::string table = read.str();
    std::vector<std::string> keys;
    // Captures the name of each entry, so an entry named GameSaved becomes the key
    // Messages/GameSaved. The iterator below refers to both the table string and this expression,
    // so both have to outlive the loop.
    const std::regex entry("<entry name=\"([^\"]+)\"");
    for (auto at = std::sregex_iterator(table.begin(), table.end(), entry); at != std::sregex_iterator(); ++at) {
        keys.push_back("Messages/" + (*at)[1].str());
    }
    // Guards against a pattern that finds next to nothing, in which case the loops below would
    // pass without checking a text.
    ASSERT_GT(keys.size(), 20u);
    std::vector<std::string> texts;
    for (const std::string& key : keys) {
        texts.push_back(shell.text(key));
    }
    // The longest notice: the lost server, with the hint at the last save.
    texts.push_back(shell.text("Messages/ServerNotAnswering") + " " + shell.text("Messages/ContinueLastSave"));
    // Longest by size() rather than by drawn width. It only picks the text for the screenshots;
    // the layout checks run over every text.
    std::string longest;
    for (const std::string& text : texts) {
        if (text.size() > longest.size()) {
            longest = text;
        }
    }
    tarsune::client::gui::MessagePanel& notice = *shell.gui->getMessagePanel();
    tarsune::client::gui::ConfirmationPanel& question = *shell.gui->getConfirmationPanel();
    // Puts both dialogs behind one shape so that the same checks serve them. The pointers are
    // borrowed from the GUI, and the show functions refer to locals of this test.
    struct Dialog {
        const char* name;
        orvek::gui::Panel* panel;
        std::function<void(const std::string&)> show;
        orvek::gui::Label* label;
        orvek::gui::Button* button;
    };
    const Dialog dialogs[] = {
        {"Notice", &notice, [&](const std::string& text) { notice.show(shell.text("Messages/Info"), text, nullptr); },
         notice.getMessageLabel(), notice.getOKButton()},
        {"Question", &question,
         [&](const std::string& text) { question.show("fit", shell.text("Messages/Info"), text, nullptr); },
         question.getMessageLabel(), question.getOKButton()},
    };
    orvek::video::Video& video = notice.getVideo();
    for (const Vector& screen : {Vector(1280.0f, 720.0f), Vector(1024.0f, 768.0f)}) {
        const std::string size = std::to_string(int(screen.getX())) + "x" + std::to_string(int(screen.getY()));
        SCOPED_TRACE(size);
        // The display's resolution and the GUI's dimension are set separately, and both have to
        // match the screen before a dialog is laid out on it.
        video.getDisplay()->setResolution(orvek::video::Display::Resolution(screen.getX(), screen.getY()));
        shell.gui->setDimension(screen);
        for (const Dialog& dialog : dialogs) {
            SCOPED_TRACE(dialog.name);
            for (const std::string& text : texts) {
                SCOPED_TRACE(text);
                // Each text replaces the previous one in the open dialog, so the dialog has to
                // adapt its size to a shorter text as well as to a longer one.
                dialog.show(text);
                shell.frames(1, 16);
                // A copy of the caption is wrapped to the label's width to learn how many lines
                // the text needs. The label's shown text must have just as many; fewer would mean
                // that it was cut.
                orvek::video::Text whole = dialog.label->getCaption();
                whole.wrapLines(video, static_cast<unsigned int>(dialog.label->getDimension().getX()), 0);
                const orvek::video::Text& shown = dialog.label->getShownText();
                EXPECT_EQ(shown.getLines().size(), whole.getLines().size()) << "a line is left out";
                EXPECT_LE(float(shown.getHeight(video)), dialog.label->getDimension().getY());
                // The edges are checked as a chain from top to bottom: label above button, button
                // within dialog, dialog within screen.
                const float textBottom = dialog.label->getAbsolutePosition().getY() + dialog.label->getDimension().getY();
                EXPECT_LE(textBottom, dialog.button->getAbsolutePosition().getY()) << "the button stands over the text";
                const float dialogBottom = dialog.panel->getAbsolutePosition().getY() + dialog.panel->getDimension().getY();
                EXPECT_LE(dialog.button->getAbsolutePosition().getY() + dialog.button->getDimension().getY(), dialogBottom)
                    << "the button hangs below the dialog";
                EXPECT_GE(dialog.panel->getAbsolutePosition().getY(), 0.0f);
                EXPECT_LE(dialogBottom, screen.getY());
            }
            dialog.show(longest);
            shell.settle({dialog.panel});
            shell.screenshot("DialogGerman" + std::string(dialog.name) + size);
            // Closes the dialog and resets its blending, so that it neither covers the next dialog
            // nor starts half blended in on the next screen.
            dialog.panel->setVisible(false, false);
            dialog.panel->setBlendFactor(0.0);
        }
    }
}

// What a server or a save writes reaches the notice as a quoted plain run:
// a reason that looks like markup is shown as written, in the body's size and
// a colour of its own, on one line however many it had, cut to what the
// notice holds; the notice stays within the screen.
TEST(ClientDialogs, AServersOrASavesReasonIsQuotedAsPlainTextInTheNotice) {
    Shell shell;
    shell.create();
    tarsune::client::gui::menu::MenuHUD& hud = *shell.gui->getMenuScreen()->getHUD();
    tarsune::client::gui::MessagePanel& notice = *shell.gui->getMessagePanel();
    const std::string markup = "<style color='Red' size='40'/>Big";
    std::string lines;
    for (int i = 0; i < 20; ++i) {
        lines += "<style color='Red' size='40'/>Your account is suspended.\n";
    }
    // Each line has 57 characters with its break, 1140 in all. The cut at 400 leaves seven whole
    // lines and the first character of the eighth.
    lines.resize(400);
    // The reason is the piece that must turn up inside a single quoted run. It may be shorter than
    // what was sent, since the notice cuts long reasons.
    struct Case {
        const char* name;
        std::function<void()> show;
        std::string reason;
    };
    // Builds a closure that runs later, when its case is reached. Key and reason are captured by
    // value because the arguments are gone by then. The packet is built afresh in the call, key
    // first and reason second.
    const auto serverInfo = [&](const std::string& key, const std::string& reason, bool multiplayer) {
        return [&hud, key, reason, multiplayer] {
            orvek::core::Packet payload;
            payload << key << reason;
            hud.showServerInfo(payload, multiplayer);
        };
    };
    const Case cases[] = {
        {"SaveDesignName", serverInfo("InvalidSaveGame", "The unit design " + markup + " has no chassis.", false),
         "The unit design " + markup},
        {"ServerLines", serverInfo("ServerFull", lines, true), "<style color='Red' size='40'/>Your account"},
        {"RefusedWorld", [&] { hud.showRefusedWorld("World not loaded: The city " + markup + " stands nowhere."); },
         "The city " + markup},
    };
    const unsigned int bodySize = shell.video->getStringStyleManager()->get("Default").getSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        ASSERT_TRUE(notice.isVisible());
        shell.settle({&notice});
        shell.screenshot("OutsideReason" + std::string(c.name));
        const orvek::video::Text& caption = notice.getMessageLabel()->getCaption();
        ASSERT_EQ(caption.getLines().size(), 1u) << caption.toString();
        // The checks on the quoted run only happen if a run contains the reason, so this flag
        // makes a caption without one fail.
        bool quoted = false;
        for (const auto& item : caption.getLines()[0]) {
            // The type has to be known before the cast on the next line, hence an assertion that
            // ends the test.
            ASSERT_EQ(item->getType(), orvek::video::TextItem::STRING);
            const auto& string = static_cast<const orvek::video::String&>(*item);
            const orvek::video::StringStyle style = string.getEffectiveStyle();
            EXPECT_EQ(style.getSize(), bodySize) << string.toString();
            EXPECT_NE(style.getColor(), orvek::core::Color::RED) << string.toString();
            if (string.toString().find(c.reason) != std::string::npos) {
                quoted = true;
                EXPECT_TRUE(string.isPlain());
                EXPECT_EQ(style.getColor(), orvek::core::Color::LIGHTGRAY);
                EXPECT_EQ(string.toString().front(), '"');
                EXPECT_LE(string.size(), tarsune::client::gui::MessagePanel::QUOTE_MAX + 5);
            }
        }
        EXPECT_TRUE(quoted) << caption.toString();
        // The notice holds all of it, on the screen.
        orvek::video::Video& video = notice.getVideo();
        orvek::video::Text whole = caption;
        whole.wrapLines(video, static_cast<unsigned int>(notice.getMessageLabel()->getDimension().getX()), 0);
        EXPECT_EQ(notice.getMessageLabel()->getShownText().getLines().size(), whole.getLines().size());
        EXPECT_GE(notice.getAbsolutePosition().getY(), 0.0f);
        // The lower edge may be at most one unit below that of a centred dialog: with a GUI height
        // of 720 and a notice of 360 the limit is 360 + 180 + 1 = 541.
        EXPECT_LE(notice.getAbsolutePosition().getY() + notice.getDimension().getY(),
                  shell.gui->getDimension().getY() / 2.0f + notice.getDimension().getY() / 2.0f + 1.0f);
        EXPECT_LE(notice.getDimension().getY(), 360.0f);
        // Presses OK by message, without input or frames. The notice closes at once, so its
        // visibility in the next case comes from that case's own call.
        notice.getOKButton()->sendMessage(MessageType::ACTIVATED, nullptr);
        EXPECT_FALSE(notice.isVisible());
    }
    EXPECT_EQ(tarsune::client::gui::MessagePanel::quote("a   b\nc").getLines()[0][0].toString(), "\"a b\nc\"")
        << "runs of spaces are one, a line break stays a mark on the line";
    EXPECT_TRUE(tarsune::client::gui::MessagePanel::quote("").getLines().size() == 1u);
}

} // namespace
