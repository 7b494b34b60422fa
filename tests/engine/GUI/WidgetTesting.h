/*
 * Gives each widget test a complete GUI of its own and the means to drive it by hand. SetUp builds
 * input, video, textures, skin and root in that order, and TearDown takes them down in reverse. A
 * test then sends events through feed, lets time pass through frame, and checks either the
 * messages a Recorder has kept or the pixels that draw reads back. Each of the driving calls also
 * delivers the queued messages, so their effects can be checked as soon as the call returns; draw
 * delivers none.
 */
#pragma once

// Shared by the widget tests: a GUI root over a real window (hidden, 640 by
// 480) with the data set's shaders, fonts, text styles and pictures, a skin
// of flat single-colour textures bound (so that what a widget drew can be
// told by its colour), the audio and cinematics modules a test asks for, a
// clock the test turns, input fed event by event, and a receiver that records
// what it is sent.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Vector.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Skin.h"
#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/String.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/Text.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "tests/engine/GUI/GUITesting.h"
#include "tests/engine/Video/VideoTesting.h"

namespace widgettesting {

using orvek::core::Vector;

// SetUp has a local variable of the same name, which hides this function there; addTexture and
// draw use the function.
inline Vector v(float x, float y) { return Vector(x, y, 0.0f, 1.0f); }

// Flat colours, so that what a widget drew can be told apart in the frame.
struct Swatch {
    // The texture name under which SetUp registers the colour, and by which the skin document
    // refers to it.
    const char* name;
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

// The colour and font of every string of a text, line by line, as "r g b/font";
// an unset colour or font reads "none".
inline std::vector<std::string> stringLooks(const orvek::video::Text& text) {
    std::vector<std::string> looks;
    for (const orvek::video::Text::Line& line : text.getLines()) {
        for (const auto& item : line.getItems()) {
            // Items of a line that are not strings have no style to report and are left out, so
            // the result can be shorter than the list of items.
            const auto* string = dynamic_cast<const orvek::video::String*>(item.get());
            if (string == nullptr) {
                continue;
            }
            const orvek::core::Color& color = string->getStyle().getColor();
            // std::to_string writes six decimals and substr keeps the first four characters, which
            // cuts and does not round: 128 / 255 = 0.501961 reads "0.50", and 0.999 would read
            // "0.99".
            std::string look = color == orvek::core::Color::NONE
                                   ? std::string("none")
                                   : std::to_string(color.getRed()).substr(0, 4) + " " +
                                         std::to_string(color.getGreen()).substr(0, 4) + " " +
                                         std::to_string(color.getBlue()).substr(0, 4);
            const std::string& font = string->getStyle().getFont();
            looks.push_back(look + "/" + (font.empty() ? std::string("none") : font));
        }
    }
    return looks;
}

// Each texture named in skinDocument has its entry here, so a new name there needs a new colour
// here. Keep the colours distinct, or two widgets can no longer be told apart in a frame.
// Test/Picture is the one entry the skin does not use.
inline const std::vector<Swatch>& swatches() {
    static const std::vector<Swatch> all = {
        {"Test/Button", 40, 40, 200},   {"Test/ButtonPressed", 200, 40, 40}, {"Test/Highlight", 255, 255, 0},
        {"Test/Pane", 60, 60, 60},      {"Test/Panel", 30, 90, 30},          {"Test/Hint", 90, 30, 90},
        {"Test/Field", 20, 20, 20},     {"Test/Bar", 0, 160, 160},           {"Test/Picture", 255, 128, 0},
    };
    return all;
}

// Every key the widgets of the toolkit read.
inline const std::string& skinDocument() {
    // The raw string opens directly with the XML declaration, because nothing, not even a line
    // break, may stand before it. The title's stringStyle holds markup of its own, so its angle
    // brackets are written as entities.
    static const std::string document = R"(<?xml version="1.0" encoding="UTF-8"?>
<skin>
  <pane>
    <background texture="Test/Pane"
        leftDelta="4" rightDelta="4" topDelta="4" bottomDelta="4"
        leftMargin="0" rightMargin="0" topMargin="0" bottomMargin="0"/>
    <content leftMargin="4" rightMargin="4" topMargin="4" bottomMargin="4"/>
  </pane>
  <field>
    <background texture="Test/Field"
        leftDelta="2" rightDelta="2" topDelta="2" bottomDelta="2"
        leftMargin="0" rightMargin="0" topMargin="0" bottomMargin="0"/>
    <content leftMargin="2" rightMargin="2" topMargin="2" bottomMargin="2"/>
  </field>
  <headline>
    <background texture="Test/Pane"/>
    <content leftMargin="3" rightMargin="3" topMargin="1" bottomMargin="1"/>
  </headline>
  <panel>
    <background texture="Test/Panel"
        leftDelta="4" rightDelta="4" topDelta="4" bottomDelta="4"
        leftMargin="0" rightMargin="0" topMargin="0" bottomMargin="0"/>
    <content leftMargin="6" rightMargin="6" topMargin="30" bottomMargin="6"/>
    <title height="20" leftMargin="10" rightMargin="12" topMargin="5" stringStyle="&lt;style name='Default'/&gt;"/>
  </panel>
  <hint>
    <background texture="Test/Hint"
        leftDelta="2" rightDelta="2" topDelta="2" bottomDelta="2"
        leftMargin="0" rightMargin="0" topMargin="0" bottomMargin="0"/>
    <content leftMargin="3" rightMargin="3" topMargin="3" bottomMargin="3"/>
  </hint>
  <highlight texture="Test/Highlight"
        leftDelta="2" rightDelta="2" topDelta="2" bottomDelta="2"
        leftMargin="0" rightMargin="0" topMargin="0" bottomMargin="0"/>
  <bar><background texture="Test/Bar"/></bar>
  <button pressedSound="" releasedSound="">
    <background texture="Test/Button" pressedTexture="Test/ButtonPressed"
        dimension="80 24" minDimension="40 20" maxDimension="300 0"
        leftDelta="4" rightDelta="4" topDelta="4" bottomDelta="4"
        leftMargin="0" rightMargin="0" topMargin="0" bottomMargin="0"/>
    <content leftMargin="2" rightMargin="2" topMargin="2" bottomMargin="2"/>
  </button>
  <imageButton dimension="32 32"/>
  <textBox dimension="120 22"/>
  <list selectedSound=""/>
  <dropList selectedSound=""/>
</skin>
)";
    return document;
}

// Records every message delivered to it, in order.
class Recorder : public orvek::core::Messenger {
public:
    // Keeps just the sender's address and the type, not the message itself. The address serves for
    // comparison and is never followed here, so an entry does no harm after its sender is gone.
    void onMessage(const orvek::core::Message& message) override {
        received.emplace_back(message.getSender(), message.getType());
    }
    // Gives the whole sequence, so that one comparison checks the kinds, their order and that
    // nothing else arrived.
    std::vector<unsigned int> types() const {
        std::vector<unsigned int> result;
        for (const auto& entry : received) {
            result.push_back(entry.second);
        }
        return result;
    }
    // Compares senders by address, which separates two widgets sending the same type to one
    // recorder. The order of delivery is kept.
    std::vector<unsigned int> typesFrom(const orvek::core::Messenger* sender) const {
        std::vector<unsigned int> result;
        for (const auto& entry : received) {
            if (entry.first == sender) {
                result.push_back(entry.second);
            }
        }
        return result;
    }
    std::size_t count(unsigned int type) const {
        std::size_t n = 0;
        for (const auto& entry : received) {
            n += entry.second == type ? 1 : 0;
        }
        return n;
    }
    // Call this after the preparations of a test, so that later checks see only what the step
    // under test has sent.
    void clear() { received.clear(); }

    std::vector<std::pair<const orvek::core::Messenger*, unsigned int>> received;
};

// The folder lies beside the one of the test programs: with /build/tests it is
// /build/artefacts/GUI. It is created on the first call and remembered afterwards. If creating it
// throws, the static stays uninitialised and the next call tries again.
inline const std::filesystem::path& artefactDirectory() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = std::filesystem::path(TEST_PROGRAMS_DIR).parent_path() / "artefacts" / "GUI";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// GoogleTest makes a new fixture object for every test, so no widget, skin or clock value carries
// over from one test to the next.
class WidgetTest : public ::testing::Test {
protected:
    // Floats because they go into vectors; pixel converts the width back to an integer for its
    // index.
    static constexpr float WIDTH = 640.0f;
    static constexpr float HEIGHT = 480.0f;

    // The order matters: the video module is built on the input module, the skin is bound after
    // the textures it names are registered, and the root comes last, as it takes references to
    // video and input.
    void SetUp() override {
        input = std::make_unique<orvek::input::Input>();
        video = std::make_unique<orvek::video::Video>(*input);
        orvek::video::Video& v = *video;
        const std::string data = videotesting::dataDirectory();
        v.getShaderManager()->setFromDirectory(data + "Video/Shaders/", 1);
        v.getFontManager()->setFromDirectory(data + "Video/Fonts/", 1);
        v.getStringStyleManager()->setFromDirectory(data + "Video/Fonts/Plain/", 1);
        videotesting::loadTexturesBelow(*v.getTextureManager(), "GUI/");
        v.getDisplay()->setMode(orvek::video::Display::WINDOWED, orvek::video::Display::Resolution(WIDTH, HEIGHT));
        videotesting::keepGraphicsDriverLoaded();
        for (const Swatch& swatch : swatches()) {
            addTexture(swatch.name, 16, 16, swatch.red, swatch.green, swatch.blue);
        }
        // The skin takes a pointer to bytes that are not const, so it gets a copy of the shared
        // document. The copy is a member and therefore outlives the skin.
        skinText = skinDocument();
        skin = std::make_unique<orvek::gui::Skin>("Test", reinterpret_cast<unsigned char*>(skinText.data()),
                                                 static_cast<unsigned int>(skinText.size()));
        skin->bind();
        // audio() and cinematics() are virtual and called from here, not from a constructor, so
        // the override of a derived fixture is the one that runs.
        gui = std::make_unique<orvek::gui::GUI>(v, *input, audio(), nullptr, nullptr, cinematics());
        // The lambda reads the member at each call, so the root sees the time as frame moves it
        // on. It captures the fixture itself, which has to outlive the root.
        gui->setTickSource([this] { return now; });
        gui->init();
        // Delivers what init has queued, so that a test does not receive it with its own first
        // step.
        gui->sendQueuedMessages();
    }

    // The reverse of the order in SetUp: the root goes while the video and input modules it refers
    // to still exist, and video goes before the input it was built on.
    void TearDown() override {
        gui.reset();
        skin.reset();
        video.reset();
        input.reset();
    }

    // The audio and cinematics modules the root is given; none unless a test overrides.
    virtual orvek::audio::Audio* audio() { return nullptr; }
    virtual orvek::cinematics::Cinematics* cinematics() { return nullptr; }

    void addTexture(const std::string& name, unsigned int width, unsigned int height, unsigned char red,
                    unsigned char green, unsigned char blue) {
        std::vector<unsigned char> pixels;
        // Four bytes per pixel in RGBA order, so a swatch of 16 by 16 takes 1024. The widening to
        // size_t comes first, so the product is not computed in unsigned int.
        pixels.reserve(std::size_t(width) * height * 4);
        for (unsigned int i = 0; i < width * height; ++i) {
            // Alpha is 255, fully opaque, so a blended swatch keeps its exact colour in the frame.
            pixels.insert(pixels.end(), {red, green, blue, 255});
        }
        video->getTextureManager()->set(new orvek::video::Texture(*video, name, v(float(width), float(height)),
                                                                  orvek::video::Texture::RGBA8, pixels));
    }

    // Queues one event and has the root handle it, then delivers the requests,
    // as a frame of the main loop does.
    void feed(const orvek::input::Event& event) {
        input->getEventManager()->add(event);
        // hasNext does more than ask: it makes the next event current and updates the held keys.
        // Messages are delivered within the loop, so the effects of one event are in place before
        // the next is handled.
        while (input->getEventManager()->hasNext(*input->getKeyboard())) {
            gui->handle();
            gui->sendQueuedMessages();
        }
    }
    // The casts drop the fraction, so 10.9 becomes 10.
    void moveTo(float x, float y) {
        orvek::input::Event event(orvek::input::EventType::MOUSE_MOVE);
        event.setMousePositionX(static_cast<int>(x));
        event.setMousePositionY(static_cast<int>(y));
        feed(event);
    }
    // The event is given a button but no position; use moveTo beforehand when the place of the
    // click matters.
    void button(int type, int which = 0) {
        orvek::input::Event event(type);
        event.setMouseButton(which);
        feed(event);
    }
    void press(int which = 0) { button(orvek::input::EventType::MOUSE_BUTTON_PRESS, which); }
    void release(int which = 0) { button(orvek::input::EventType::MOUSE_BUTTON_RELEASE, which); }
    // Sends a single event, so a press leaves the key held until keyRelease is called for the same
    // code.
    void key(int type, int code) {
        orvek::input::Event event(type);
        event.setKeyboardKey(code);
        feed(event);
    }
    void keyPress(int code) { key(orvek::input::EventType::KEY_PRESS, code); }
    void keyRelease(int code) { key(orvek::input::EventType::KEY_RELEASE, code); }

    // One update pass of the root and its delivery.
    void frame(unsigned int elapsed) {
        // The clock moves before the update, so that code asking the tick source during the pass
        // gets the new time: after frame(50) on a new fixture it reads 100050.
        now += elapsed;
        gui->update(elapsed);
        gui->sendQueuedMessages();
    }

    // Draws the tree into the display's frame and reads it back, RGB rows top first.
    std::vector<unsigned char> draw() {
        gui->render();
        // The pixels are read from the bound framebuffer, so the display's own has to be bound
        // after rendering and before getPixels. Afterwards the renderer is left with none set.
        video->getDisplay()->getFBO().bind();
        std::vector<unsigned char> pixels = video->getRenderer()->getPixels(v(WIDTH, HEIGHT));
        video->getRenderer()->setFBO(nullptr);
        return pixels;
    }
    static std::vector<unsigned char> pixel(const std::vector<unsigned char>& frame, int x, int y) {
        // Three bytes per pixel, rows from the top: (10, 2) starts at (2 * 640 + 10) * 3 = 3870.
        // The index is not checked, so x must lie in 0 to 639 and y in 0 to 479.
        const std::size_t at = (std::size_t(y) * std::size_t(WIDTH) + std::size_t(x)) * 3;
        return {frame[at], frame[at + 1], frame[at + 2]};
    }
    void saveArtefact(const std::string& name) {
        video->getDisplay()->capturePNG((artefactDirectory() / name).string());
    }

    // Valid from SetUp to TearDown only; the same goes for videoModule.
    orvek::gui::GUI& root() { return *gui; }
    orvek::video::Video& videoModule() { return *video; }

    // The root makes "Default" every string's default style: put back the one before.
    guitesting::DefaultStyleKeeper styleKeeper;
    // The time handed out by the tick source. It stands still between calls of frame, which makes
    // anything timed repeatable.
    unsigned int now = 100000;
    // Members are destroyed in reverse order of declaration, so this order matches the one in
    // TearDown. The style keeper above is declared before them all: it exists before the root
    // changes the default style and goes after the root has gone.
    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<orvek::video::Video> video;
    std::string skinText;
    std::unique_ptr<orvek::gui::Skin> skin;
    std::unique_ptr<orvek::gui::GUI> gui;
};

} // namespace widgettesting
