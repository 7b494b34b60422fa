/*
 * Drives buttons with simulated mouse and keyboard input and checks the messages they send, their
 * state, their parts and the pixels drawn. One fixture places a button at (100, 100) and records
 * what it sends; most tests move the pointer, press, release and then compare the recording. A
 * second fixture adds an audio module and skins that name sounds. Many tests run a table of cases
 * on the same button, so they restore its state and clear the recording between cases.
 */
#include "engine/GUI/Button.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Core/Exception.h"
#include "engine/GUI/Skin.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Surface.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "tests/engine/Audio/OpenALTesting.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::gui::Button;
using orvek::gui::MessageType;
using orvek::input::EventType;
using widgettesting::v;

using orvek::input::Key;

class ButtonTest : public widgettesting::WidgetTest {
protected:
    void SetUp() override {
        // The root that makes and holds the button comes from the base fixture, so this has to run
        // first.
        WidgetTest::SetUp();
        auto ownedButton = root().getFactory().createButton(orvek::video::Text("Go"));
        // The plain pointer is taken before ownership moves to the root; it stays valid only as
        // long as the root keeps the button.
        button = ownedButton.get();
        button->setPosition(v(100.0f, 100.0f));
        root().addChild(std::move(ownedButton));
        button->addReceiver(&recorder);
    }

    // Only the press, release and activation messages, in the order received.
    std::vector<unsigned int> clicks() const {
        // Messages of other types are left out, so the expected lists need not mention what moving
        // the pointer causes.
        std::vector<unsigned int> result;
        for (unsigned int type : recorder.types()) {
            if (type == MessageType::PRESSED || type == MessageType::RELEASED || type == MessageType::ACTIVATED) {
                result.push_back(type);
            }
        }
        return result;
    }

    Button* button = nullptr;
    widgettesting::Recorder recorder;
};

TEST_F(ButtonTest, PartsAndGeometry) {
    EXPECT_EQ(button->getStoredDimension(), v(80.0f, 24.0f));
    EXPECT_EQ(button->getMinDimension(), v(40.0f, 20.0f));
    // The height of 0 means no upper limit: the auto-size test caps the width at 300 but not the
    // height.
    EXPECT_EQ(button->getMaxDimension(), v(300.0f, 0.0f));
    EXPECT_EQ(Button::getDefaultDimension(), v(80.0f, 24.0f));
    const auto& children = button->getChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children.front(), button->getBackground()) << "drawn first";
    EXPECT_EQ(*std::next(children.begin()), button->getHighlight());
    EXPECT_EQ(children.back(), button->getCaptionLabel());
    EXPECT_EQ(button->getCaptionLabel()->getPosition(), v(2.0f, 2.0f));
    // The caption keeps 2 pixels free on each side: 80 - 4 = 76 and 24 - 4 = 20. After the resize
    // below, 120 by 30 leaves 116 by 26.
    EXPECT_EQ(button->getCaptionLabel()->getStoredDimension(), v(76.0f, 20.0f));
    EXPECT_FALSE(button->getHighlight()->isVisible());
    // The parts cover the button's face, so they must not take the mouse input meant for the
    // button.
    for (const orvek::gui::Component* part : children) {
        EXPECT_FALSE(part->isInteractive());
    }
    EXPECT_EQ(button->getCaption().toString(), "Go");

    button->setDimension(v(120.0f, 30.0f));
    EXPECT_EQ(button->getBackground()->getStoredDimension(), v(120.0f, 30.0f));
    EXPECT_EQ(button->getHighlight()->getStoredDimension(), v(120.0f, 30.0f));
    EXPECT_EQ(button->getCaptionLabel()->getStoredDimension(), v(116.0f, 26.0f));
}

TEST_F(ButtonTest, ClickSequences) {
    const unsigned int P = MessageType::PRESSED;
    const unsigned int R = MessageType::RELEASED;
    const unsigned int A = MessageType::ACTIVATED;
    struct Case {
        const char* name;
        bool clickable;
        bool enabled;
        bool releaseAway;
        std::vector<unsigned int> expected;
        // A button that is not clickable stays down after the release, wherever the pointer is by
        // then.
        bool pressedAfter;
    };
    const std::vector<Case> cases = {
        // The button hears its own release first and activates inside it.
        {"click", true, true, false, {P, A, R}, false},
        {"press away", true, true, true, {P}, false},
        {"not clickable, released over it", false, true, false, {P, R}, true},
        {"not clickable, released away", false, true, true, {P}, true},
        {"disabled", true, false, false, {P, R}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases before may have left the button pressed or disabled. The recording is cleared
        // last, so that nothing sent during this reset counts.
        button->setPressed(false, false);
        button->setEnabled(true);
        button->setClickable(c.clickable);
        button->setEnabled(c.enabled);
        moveTo(500.0f, 400.0f);
        recorder.clear();

        moveTo(110.0f, 110.0f);
        press();
        // A disabled button still passes on the press message, as its expected list shows, but
        // does not go down.
        EXPECT_EQ(button->isPressed(), c.enabled);
        EXPECT_EQ(button->getBackground()->getTexture(), c.enabled ? "Test/ButtonPressed" : "Test/Button");
        // Pressing shifts the caption by one pixel right and down, from (2, 2) to (3, 3), along
        // with the change of texture.
        EXPECT_EQ(button->getCaptionLabel()->getPosition(), c.enabled ? v(3.0f, 3.0f) : v(2.0f, 2.0f));
        if (c.releaseAway) {
            // The button covers 100 to 180 across and 100 to 124 down, so this point is well
            // outside and the release does not reach it.
            moveTo(400.0f, 300.0f);
        }
        release();
        EXPECT_EQ(clicks(), c.expected);
        EXPECT_EQ(button->isPressed(), c.pressedAfter);
        EXPECT_EQ(button->getBackground()->getTexture(), c.pressedAfter ? "Test/ButtonPressed" : "Test/Button");
        EXPECT_EQ(button->getCaptionLabel()->getPosition(), c.pressedAfter ? v(3.0f, 3.0f) : v(2.0f, 2.0f));
    }
}

TEST_F(ButtonTest, PressRaisesTheButtonInItsParent) {
    // Added after the button, so it lies above the button until the press changes the order.
    orvek::gui::Component* other = root().addChild(root().getFactory().createComponent(v(0.0f, 0.0f), v(10.0f, 10.0f)));
    ASSERT_NE(std::find(root().getChildren().begin(), root().getChildren().end(), other), root().getChildren().end());
    moveTo(110.0f, 110.0f);
    press();
    // The hint object stays on top; the button comes right below it.
    const auto& children = root().getChildren();
    EXPECT_EQ(*std::prev(children.end(), 2), button);

    // The programmatic press neither raises nor plays.
    release();
    // Puts the button below the other component again; otherwise the check that follows could not
    // tell whether setPressed raises it.
    root().bringChildToFront(other);
    button->setPressed(true, true);
    // Delivers what is still queued before the recording is cleared, so the exact list compared
    // below holds only what the next call sends.
    root().sendQueuedMessages();
    EXPECT_EQ(*std::prev(root().getChildren().end(), 2), other);
    recorder.clear();
    button->setPressed(false, true);
    EXPECT_EQ(recorder.types(), std::vector<unsigned int>{MessageType::ACTIVATED});
    button->setPressed(false, true);
    EXPECT_EQ(recorder.count(MessageType::ACTIVATED), 1u) << "only the transition activates";
}

// An entry matches only when exactly its modifiers are held. Control and shift together therefore
// fit neither entry for A, and B with control held does not fit the entry that wants none.
TEST_F(ButtonTest, Shortcuts) {
    button->addKey(Key::A, Key::LEFT_CONTROL);
    button->addKey(Key::A, std::vector<int>{Key::LEFT_SHIFT});
    button->addKey(Key::B, std::vector<int>{});
    struct Case {
        const char* name;
        std::vector<int> held;
        int key;
        bool presses;
    };
    const std::vector<Case> cases = {
        {"first entry's modifier", {Key::LEFT_CONTROL}, Key::A, true},
        {"second entry's modifier", {Key::LEFT_SHIFT}, Key::A, true},
        {"another modifier", {Key::LEFT_ALT}, Key::A, false},
        {"one modifier too many", {Key::LEFT_CONTROL, Key::LEFT_SHIFT}, Key::A, false},
        {"no modifier wanted", {}, Key::B, true},
        {"no modifier wanted, one held", {Key::LEFT_CONTROL}, Key::B, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        // Modifiers go down before the key, since the match is decided when the key itself is
        // pressed.
        for (int held : c.held) {
            keyPress(held);
        }
        keyPress(c.key);
        EXPECT_EQ(button->isPressed(), c.presses);
        // The modifiers may be let go first: the release still counts.
        for (int held : c.held) {
            keyRelease(held);
        }
        keyRelease(c.key);
        EXPECT_FALSE(button->isPressed());
        EXPECT_EQ(recorder.count(MessageType::ACTIVATED), c.presses ? 1u : 0u);
    }

    // A shortcut's release ends a press that came from the mouse.
    recorder.clear();
    moveTo(110.0f, 110.0f);
    press();
    moveTo(400.0f, 300.0f);
    // No key press came before this, and the pointer has left the button; the release of a
    // matching shortcut is enough to activate it.
    keyRelease(Key::B);
    EXPECT_EQ(recorder.count(MessageType::ACTIVATED), 1u);

    // Disabled, the keys do nothing; a clone has none.
    button->setEnabled(false);
    recorder.clear();
    keyPress(Key::B);
    keyRelease(Key::B);
    EXPECT_TRUE(recorder.received.empty());
    std::unique_ptr<orvek::gui::Component> copy(button->clone());
    // The cast relies on clone() returning the same kind of widget it was called on.
    EXPECT_TRUE(static_cast<Button*>(copy.get())->getKeys().empty());
    // Two of the three entries are for the same key: adding a key again with other modifiers keeps
    // the earlier entry.
    EXPECT_EQ(button->getKeys().size(), 3u);
}

TEST_F(ButtonTest, HighlightFollowsHoverHighlightAndEnabled) {
    orvek::gui::Surface& highlight = *button->getHighlight();
    struct Case {
        const char* name;
        bool enabled;
        bool highlighted;
        bool hovered;
        bool visible;
        // Checked only while the highlight is visible; for hidden cases the value has no effect.
        float alpha;
    };
    const std::vector<Case> cases = {
        {"plain, away", true, false, false, false, 1.0f},
        {"plain, hovered", true, false, true, true, 1.0f},
        {"highlighted, away", true, true, false, true, 1.0f},
        {"highlighted, hovered", true, true, true, true, 2.0f},
        {"disabled, highlighted, hovered", false, true, true, false, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The highlight is set while the button is enabled and the button is disabled afterwards,
        // so the last case shows that disabling hides a highlight already on.
        button->setEnabled(true);
        button->setHighlighted(c.highlighted);
        button->setEnabled(c.enabled);
        if (c.hovered) {
            moveTo(110.0f, 110.0f);
        } else {
            moveTo(500.0f, 400.0f);
        }
        EXPECT_EQ(button->isHovered(), c.hovered);
        EXPECT_EQ(highlight.isVisible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(highlight.getColor().getAlpha(), c.alpha);
        }
    }
    // Enabling again only sets the colour: the highlight stays hidden until
    // it is highlighted again.
    button->setEnabled(true);
    // The last case left the button disabled, highlighted and hovered, which is the state these
    // checks start from.
    EXPECT_FALSE(highlight.isVisible());
    EXPECT_EQ(highlight.getColor().getAlpha(), 2.0f);
    button->setHighlighted(true);
    EXPECT_TRUE(highlight.isVisible());
    EXPECT_EQ(button->getCaptionLabel()->getStateColor(), orvek::core::Color::NONE);
    button->setEnabled(false);
    EXPECT_EQ(button->getCaptionLabel()->getStateColor(), orvek::core::Color::DARKGRAY);
}

TEST_F(ButtonTest, EnablingAndDisablingKeepInlineColoursAndFonts) {
    // Makes two strings: "Buy " without a style of its own and "gold" with its own colour and
    // font. Disabling may grey only the first.
    const orvek::video::Text caption("Buy <style color='Gold' font='DejaVuSansMono'/>gold");
    struct Case {
        const char* widget;
        std::function<std::unique_ptr<orvek::gui::Component>()> make;
        // The table carries its own functions for switching and for finding the label, because the
        // widgets are handled as plain components and the list item is not cast to a button.
        std::function<void(orvek::gui::Component&, bool)> setEnabled;
        std::function<orvek::gui::Label&(orvek::gui::Component&)> label;
    };
    auto asButton = [](orvek::gui::Component& c) -> Button& { return static_cast<Button&>(c); };
    const std::vector<Case> cases = {
        {"button", [&] { return root().getFactory().createButton(caption); },
         [&](orvek::gui::Component& c, bool on) { asButton(c).setEnabled(on); },
         [&](orvek::gui::Component& c) -> orvek::gui::Label& { return *asButton(c).getCaptionLabel(); }},
        {"image button",
         [&] {
             std::unique_ptr<orvek::gui::ImageButton> button = root().getFactory().createImageButton();
             button->setCaption(caption);
             return button;
         },
         [&](orvek::gui::Component& c, bool on) { asButton(c).setEnabled(on); },
         [&](orvek::gui::Component& c) -> orvek::gui::Label& { return *asButton(c).getCaptionLabel(); }},
        {"list item",
         [&] {
             return root().getFactory().createListItem("item", caption, orvek::video::Text(""), orvek::video::Text(""));
         },
         [](orvek::gui::Component& c, bool on) { static_cast<orvek::gui::ListItem&>(c).setEnabled(on); },
         [](orvek::gui::Component& c) -> orvek::gui::Label& {
             return *static_cast<orvek::gui::ListItem&>(c).getCenterLabel();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        std::unique_ptr<orvek::gui::Component> widget(c.make());
        orvek::gui::Label& label = c.label(*widget);
        // Taken before any switching, as the look to which enabling must return. Each entry is the
        // colour, a slash and the font.
        const std::vector<std::string> enabled = widgettesting::stringLooks(label.getCaption());
        ASSERT_EQ(enabled.size(), 2u);
        EXPECT_NE(enabled[1].substr(0, 4), "none") << "gold is its own colour";
        EXPECT_EQ(enabled[1].substr(enabled[1].find('/')), "/DejaVuSansMono");
        const std::string plainFont = enabled[0].substr(enabled[0].find('/'));
        // Goes off, on and off again, so that colours lost in the first change would show in the
        // later ones.
        for (bool on : {false, true, false}) {
            c.setEnabled(*widget, on);
            label.getDimension();
            const std::vector<std::string> looks = widgettesting::stringLooks(label.getCaption());
            ASSERT_EQ(looks.size(), 2u);
            // Only the colour in front of the slash turns to dark grey; the font part is carried
            // over from the enabled look.
            EXPECT_EQ(looks[0], on ? enabled[0] : "0.33 0.33 0.33" + plainFont) << on;
            EXPECT_EQ(looks[1], enabled[1]) << on;
            // What is shown (perhaps cut short) looks the same.
            const std::vector<std::string> shown = widgettesting::stringLooks(label.getShownText());
            ASSERT_FALSE(shown.empty());
            // A shortened text may hold fewer strings than the caption, so only those present in
            // both are compared.
            for (std::size_t i = 0; i < shown.size() && i < looks.size(); ++i) {
                EXPECT_EQ(shown[i], looks[i]) << on << " " << i;
            }
        }
    }
}

TEST_F(ButtonTest, AutoSizeFollowsTheCaptionWithinTheLimits) {
    struct Case {
        const char* caption;
    };
    for (const char* caption : {"OK", "A caption that is far wider than three hundred pixels in any font we ship"}) {
        SCOPED_TRACE(caption);
        button->setCaption(orvek::video::Text(caption));
        button->setAutoSize(true);
        const orvek::core::Vector dimension = button->getDimension();
        const orvek::core::Vector label = button->getCaptionLabel()->getDimension();
        // The 4 is the caption's margin of 2 on both sides. A label 20 wide would give 24, raised
        // to the minimum of 40; one 400 wide would give 404, cut to 300.
        const float width = std::min(300.0f, std::max(40.0f, label.getX() + 4.0f));
        const float height = std::max(20.0f, label.getY() + 4.0f);
        EXPECT_EQ(dimension, v(width, height));
        EXPECT_EQ(button->getBackground()->getStoredDimension(), dimension) << "the parts follow";
        // Switched off again so that the next caption also goes through turning it on.
        button->setAutoSize(false);
    }
}

TEST_F(ButtonTest, CaptionOfAnEmptyButtonAndSkinWithoutMaximum) {
    Button* empty = root().addChild(root().getFactory().createButton());
    EXPECT_THROW(empty->getCaption(), orvek::core::Exception);

    std::string document = widgettesting::skinDocument();
    const std::string maximum = " maxDimension=\"300 0\"";
    // If the attribute were not in the document, find would return npos and erase would throw, so
    // the test cannot go on with an unchanged skin by mistake.
    document.erase(document.find(maximum), maximum.size());
    orvek::gui::Skin other("Other", reinterpret_cast<unsigned char*>(document.data()),
                           static_cast<unsigned int>(document.size()));
    // Widgets take their limits from the skin bound when they are made, so this has to come before
    // the new button.
    other.bind();
    std::unique_ptr<Button> unlimited(new Button(root()));
    EXPECT_EQ(unlimited->getMaxDimension(), v(0.0f, 0.0f));
    // The button goes while its skin is still bound. The fixture's skin is then bound again,
    // because the local one ends with this test.
    unlimited.reset();
    skin->bind();
}

TEST_F(ButtonTest, DrawsItsFaceAndThePressedFace) {
    std::vector<unsigned char> frame = draw();
    EXPECT_EQ(pixel(frame, 104, 120), (std::vector<unsigned char>{40, 40, 200})) << "the released face";
    EXPECT_EQ(pixel(frame, 50, 50), (std::vector<unsigned char>{0, 0, 0})) << "nothing elsewhere";
    button->setPressed(true, false);
    frame = draw();
    // This point lies in the 2 pixel margin outside the caption, so no letter can cover the face
    // there.
    EXPECT_EQ(pixel(frame, 101, 101), (std::vector<unsigned char>{200, 40, 40})) << "the pressed face";
}

// A button on a skin that names its sounds, with an audio module on OpenAL
// Soft's null driver and the data set's sounds.
class ButtonSoundTest : public widgettesting::WidgetTest {
protected:
    void SetUp() override {
        // The variable must be set before the audio module is made, because OpenAL Soft chooses
        // its driver from it.
        drivers = std::make_unique<audiotest::ScopedEnvironment>("ALSOFT_DRIVERS", "null");
        audioModule = std::make_unique<orvek::audio::Audio>();
        audioModule->getSoundManager()->setFromDirectory(std::string(TARSUNE_SOURCE_DIR) + "/Data/Audio/Sounds/", 1);
        // audio() returns null until the module above exists, so the base fixture is set up only
        // after it.
        WidgetTest::SetUp();
        auto ownedButton = root().getFactory().createButton(orvek::video::Text("Go"));
        button = ownedButton.get();
        button->setPosition(v(100.0f, 100.0f));
        root().addChild(std::move(ownedButton));
        // The pointer rests on the button from the start, so the cases only need to press and
        // release.
        moveTo(110.0f, 110.0f);
    }
    void TearDown() override {
        // The widgets go first, then the skin, then the audio module; the driver setting stays in
        // place until the module is gone.
        WidgetTest::TearDown();
        soundSkin.reset();
        audioModule.reset();
        drivers.reset();
    }
    orvek::audio::Audio* audio() override { return audioModule.get(); }

    // Binds a copy of the test skin whose buttons play the given sounds.
    void useSounds(const std::string& pressed, const std::string& released) {
        std::string text = widgettesting::skinDocument();
        const std::string plain = R"(<button pressedSound="" releasedSound="">)";
        // The button already exists when this is called, so the tests expect it to look up its
        // sounds in the bound skin at each press and release, not when it is made.
        text.replace(text.find(plain), plain.size(),
                     "<button pressedSound=\"" + pressed + "\" releasedSound=\"" + released + "\">");
        // Kept in a member so that the bytes handed to the skin are still there after this
        // function returns.
        soundSkinText = text;
        soundSkin = std::make_unique<orvek::gui::Skin>("Sounds", reinterpret_cast<unsigned char*>(soundSkinText.data()),
                                                      static_cast<unsigned int>(soundSkinText.size()));
        soundSkin->bind();
    }
    bool playing() const { return audioModule->getMixer()->isPlayingSound(); }

    std::unique_ptr<audiotest::ScopedEnvironment> drivers;
    std::unique_ptr<orvek::audio::Audio> audioModule;
    std::string soundSkinText;
    // Declared after its text, so it is destroyed before it.
    std::unique_ptr<orvek::gui::Skin> soundSkin;
    Button* button = nullptr;
};

TEST_F(ButtonSoundTest, PlaysTheSkinsSoundsOnPressAndReleaseOnly) {
    struct Case {
        const char* name;
        std::string pressed;
        std::string released;
        bool enabled;
        bool afterPress;
        bool afterRelease;
    };
    const std::vector<Case> cases = {
        {"pressed sound", "Interface/Chat", "", true, true, false},
        {"released sound", "", "Interface/Chat", true, false, true},
        {"a disabled button stays silent", "Interface/Chat", "Interface/Chat", false, false, false},
        {"a missing sound costs the sound, not the click", "Interface/Missing", "", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useSounds(c.pressed, c.released);
        // A sound from the case before could still be running and would be taken for one of this
        // case.
        audioModule->getMixer()->stopSound();
        button->setEnabled(c.enabled);
        ASSERT_FALSE(playing());
        // With the missing sound the press must neither throw nor fail: the button still goes
        // down, in silence.
        EXPECT_NO_THROW(press());
        EXPECT_EQ(button->isPressed(), c.enabled);
        EXPECT_EQ(playing(), c.afterPress);
        // Ends the press sound, so that anything heard after the release was started by the
        // release.
        audioModule->getMixer()->stopSound();
        EXPECT_NO_THROW(release());
        EXPECT_EQ(playing(), c.afterRelease);
        EXPECT_FALSE(button->isPressed());
    }

    // The programmatic press plays nothing.
    useSounds("Interface/Chat", "Interface/Chat");
    audioModule->getMixer()->stopSound();
    button->setEnabled(true);
    button->setPressed(true, true);
    button->setPressed(false, true);
    // Delivers queued messages before the check, so that a sound started by one of them would be
    // noticed too.
    root().sendQueuedMessages();
    EXPECT_FALSE(playing());
}

} // namespace
