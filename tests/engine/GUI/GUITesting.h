#pragma once

// Shared by the GUI toolkit's tests: a painter that records what the GUI root
// draws instead of drawing it, a scripted input queue that hands each frame's
// events to the root when it polls the window, a settable clock, a receiver
// that logs the messages it gets, and test beds with the data set's skin,
// textures and text styles: one without a graphics context and one with the
// display's own hidden window.

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Color.h"
#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Vector.h"
#include "engine/GUI/Blink.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Highlight.h"
#include "engine/GUI/Painter.h"
#include "engine/GUI/Skin.h"
#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Input.h"
#include "engine/Video/Display.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/String.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/Text.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "tests/engine/Video/VideoTesting.h"

namespace guitesting {

inline std::string dataDirectory() {
    return videotesting::dataDirectory();
}

inline std::string skinPath() {
    return dataDirectory() + "GUI/Skins/Default.xml";
}

namespace detail {

// The blinks below the component with their members, and the pulsing
// highlights: what never holds still.
inline void findPulsing(const orvek::gui::Component& component, std::vector<const orvek::gui::Component*>& pulsing) {
    if (dynamic_cast<const orvek::gui::Highlight*>(&component) != nullptr) {
        pulsing.push_back(&component);
    }
    if (const auto* blink = dynamic_cast<const orvek::gui::Blink*>(&component)) {
        pulsing.push_back(blink);
        pulsing.insert(pulsing.end(), blink->getMembers().begin(), blink->getMembers().end());
    }
    if (const auto* container = dynamic_cast<const orvek::gui::Container*>(&component)) {
        for (const orvek::gui::Component* child : container->getChildren()) {
            findPulsing(*child, pulsing);
        }
    }
}

// Whether the component or one of its shown descendants is between shown and
// hidden. Below a component that is wholly shown, a child's blend factor is
// its own.
inline bool fading(const orvek::gui::Component& component, const std::vector<const orvek::gui::Component*>& pulsing) {
    if (std::find(pulsing.begin(), pulsing.end(), &component) != pulsing.end()) {
        return false;
    }
    const double factor = component.getBlendFactor();
    if (component.isVisible() ? factor < 1.0 : factor > 0.0) {
        return true;
    }
    if (!component.isVisible()) {
        return false;
    }
    if (const auto* container = dynamic_cast<const orvek::gui::Container*>(&component)) {
        for (const orvek::gui::Component* child : container->getChildren()) {
            if (fading(*child, pulsing)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace detail

// Whether one of the components of the GUI, or what they hold, still fades in
// or out. What pulses (a highlight, a blink's members) is not counted.
inline bool anyFading(const orvek::gui::GUI& gui, std::initializer_list<const orvek::gui::Component*> components) {
    std::vector<const orvek::gui::Component*> pulsing;
    detail::findPulsing(gui, pulsing);
    return std::any_of(components.begin(), components.end(),
                       [&](const orvek::gui::Component* each) { return detail::fading(*each, pulsing); });
}

// Events handed to the GUI root frame by frame: each poll of the window
// appends the next frame's events to the input queue.
class ScriptedInput {
public:
    using Frame = std::vector<orvek::input::Event>;

    // The events of the next frame not yet started.
    ScriptedInput& frame() {
        frames.emplace_back();
        return *this;
    }
    ScriptedInput& move(int x, int y) {
        orvek::input::Event event(orvek::input::EventType::MOUSE_MOVE);
        event.setMousePositionX(x);
        event.setMousePositionY(y);
        return add(event);
    }
    ScriptedInput& press(int button) {
        orvek::input::Event event(orvek::input::EventType::MOUSE_BUTTON_PRESS);
        event.setMouseButton(button);
        return add(event);
    }
    ScriptedInput& release(int button) {
        orvek::input::Event event(orvek::input::EventType::MOUSE_BUTTON_RELEASE);
        event.setMouseButton(button);
        return add(event);
    }
    ScriptedInput& click(int button = 0) { return press(button).release(button); }
    ScriptedInput& wheel(float x, float y) {
        orvek::input::Event event(orvek::input::EventType::MOUSE_WHEEL_SCROLL);
        event.setMouseWheelScrollDistance(orvek::core::Vector(x, y, 0.0f, 1.0f));
        return add(event);
    }
    ScriptedInput& keyPress(int key) {
        orvek::input::Event event(orvek::input::EventType::KEY_PRESS);
        event.setKeyboardKey(key);
        return add(event);
    }
    ScriptedInput& keyRelease(int key) {
        orvek::input::Event event(orvek::input::EventType::KEY_RELEASE);
        event.setKeyboardKey(key);
        return add(event);
    }
    ScriptedInput& quit() { return add(orvek::input::Event(orvek::input::EventType::QUIT)); }

    // Appends the events of the next scripted frame to the queue, if any.
    void deliver(orvek::input::EventManager& events) {
        if (frames.empty()) {
            return;
        }
        for (const orvek::input::Event& event : frames.front()) {
            events.add(event);
        }
        frames.pop_front();
    }
    bool empty() const { return frames.empty(); }

private:
    ScriptedInput& add(const orvek::input::Event& event) {
        if (frames.empty()) {
            frames.emplace_back();
        }
        frames.back().push_back(event);
        return *this;
    }

    std::deque<Frame> frames;
};

// One call the GUI made on its painter.
struct PaintCall {
    std::string name;
    std::vector<float> numbers;
    std::string text;
    orvek::core::Color color;
};

// Records the calls instead of drawing; no graphics context is needed. The
// recording holds the frame under way and the one before it (each from its
// pollEvents on), so that a test running frames until something happens keeps
// a bounded record however long it waits.
class RecordingPainter : public orvek::gui::Painter {
public:
    RecordingPainter(orvek::video::Video& video, orvek::input::Input& input, ScriptedInput& script)
        : Painter(video), input(input), script(script) {}

    void pollEvents() override {
        // What came before the last frame's start goes (nothing when a test
        // has cleared the calls since that start).
        const auto lastFrame = std::find_if(calls.rbegin(), calls.rend(),
                                            [](const PaintCall& call) { return call.name == "pollEvents"; });
        calls.erase(calls.begin(), lastFrame.base() - (lastFrame == calls.rend() ? 0 : 1));
        calls.push_back({"pollEvents", {}, "", {}});
        script.deliver(*input.getEventManager());
    }
    void clearBuffers() override { calls.push_back({"clearBuffers", {}, "", {}}); }
    void swapBuffers() override {
        calls.push_back({"swapBuffers", {}, "", {}});
        if (onSwap) {
            onSwap();
        }
    }
    void setViewport(const orvek::core::Vector& origin, const orvek::core::Vector& size) override {
        calls.push_back({"setViewport", {origin.getX(), origin.getY(), size.getX(), size.getY()}, "", {}});
    }
    void setOrthographicProjection(float left, float right, float bottom, float top, float near,
                                   float far) override {
        calls.push_back({"setOrthographicProjection", {left, right, bottom, top, near, far}, "", {}});
    }
    void drawQuads(const std::string& texture, const orvek::core::Vector& position, const std::vector<float>& vertices,
                   const std::vector<float>& textureCoordinates, const orvek::core::Color& color) override {
        PaintCall call{"drawQuads", {position.getX(), position.getY()}, texture, color};
        call.numbers.insert(call.numbers.end(), vertices.begin(), vertices.end());
        lastTextureCoordinates = textureCoordinates;
        calls.push_back(call);
    }
    void drawImage(orvek::video::Texture& texture, orvek::video::Shader&, const orvek::core::Vector& position,
                   const std::vector<float>& vertices, const std::vector<float>& textureCoordinates,
                   const orvek::core::Color& color) override {
        PaintCall call{"drawImage", {position.getX(), position.getY()}, texture.getName(), color};
        call.numbers.insert(call.numbers.end(), vertices.begin(), vertices.end());
        lastTextureCoordinates = textureCoordinates;
        calls.push_back(call);
    }
    void drawMesh(orvek::video::Mesh& mesh, orvek::video::Shader&, const orvek::core::Vector& position) override {
        calls.push_back({"drawMesh",
                         {position.getX(), position.getY(), static_cast<float>(mesh.getIndices().size())},
                         mesh.getName(),
                         {}});
    }
    void drawText(orvek::video::Text& text, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                  unsigned int alignment, float alpha) override {
        calls.push_back({"drawText",
                         {position.getX(), position.getY(), dimension.getX(), dimension.getY(),
                          static_cast<float>(alignment), alpha},
                         text.toString(),
                         {}});
    }

    // The names of the calls in order, optionally only those of one name.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const PaintCall& call : calls) {
            result.push_back(call.name);
        }
        return result;
    }
    std::vector<PaintCall> only(const std::string& name) const {
        std::vector<PaintCall> result;
        for (const PaintCall& call : calls) {
            if (call.name == name) {
                result.push_back(call);
            }
        }
        return result;
    }

    std::vector<PaintCall> calls;
    std::vector<float> lastTextureCoordinates;
    std::function<void()> onSwap;

private:
    orvek::input::Input& input;
    ScriptedInput& script;
};

// The messages a receiver got, in order.
class MessageLog : public orvek::core::Messenger {
public:
    struct Entry {
        unsigned int type;
        orvek::core::Messenger* sender;
    };

    void onMessage(const orvek::core::Message& message) override {
        entries.push_back({message.getType(), message.getSender()});
        if (onReceive) {
            onReceive(message);
        }
    }
    std::vector<unsigned int> types() const {
        std::vector<unsigned int> result;
        for (const Entry& entry : entries) {
            result.push_back(entry.type);
        }
        return result;
    }
    // Only the messages of one of the listed numbers, in order.
    std::vector<unsigned int> typesAmong(const std::vector<unsigned int>& wanted) const {
        std::vector<unsigned int> result;
        for (const Entry& entry : entries) {
            if (std::find(wanted.begin(), wanted.end(), entry.type) != wanted.end()) {
                result.push_back(entry.type);
            }
        }
        return result;
    }
    void clear() { entries.clear(); }

    std::vector<Entry> entries;
    std::function<void(const orvek::core::Message&)> onReceive;
};

// Restores the program-wide default string style when it ends.
class DefaultStyleKeeper {
public:
    DefaultStyleKeeper() {
        if (const orvek::video::StringStyle* before = orvek::video::String::getDefaultStyle()) {
            previous = std::make_unique<orvek::video::StringStyle>(*before);
        }
    }
    ~DefaultStyleKeeper() {
        if (previous) {
            orvek::video::String::setDefaultStyle(*previous);
        }
    }
    DefaultStyleKeeper(const DefaultStyleKeeper&) = delete;
    DefaultStyleKeeper& operator=(const DefaultStyleKeeper&) = delete;

private:
    std::unique_ptr<orvek::video::StringStyle> previous;
};

// A GUI root over the data set's skin, GUI textures and text styles, drawing
// into a recording painter, reading a settable clock and taking its input
// from a script. The video module opens no window: nothing here needs a
// graphics context (texts are not measured).
class Testbed {
public:
    explicit Testbed(bool initialise = true) {
        input = std::make_unique<orvek::input::Input>();
        video = std::make_unique<orvek::video::Video>(*input);
        loadData();
        gui = std::make_unique<orvek::gui::GUI>(*video, *input, nullptr, nullptr, nullptr, nullptr);
        gui->setDimension(orvek::core::Vector(1280.0f, 720.0f));
        painter = new RecordingPainter(*video, *input, script);
        gui->setPainter(painter);
        gui->setTickSource([this] { return now; });
        if (initialise) {
            gui->init();
        }
    }
    ~Testbed() {
        gui.reset();
        skin.reset();
        video.reset();
        input.reset();
    }
    Testbed(const Testbed&) = delete;
    Testbed& operator=(const Testbed&) = delete;

    // The skin, the GUI textures (loaded, not built) and the text styles.
    void loadData() {
        skin = std::make_unique<orvek::gui::Skin>("Default", skinPath());
        skin->bind();
        videotesting::loadTexturesBelow(*video->getTextureManager(), "GUI/");
        video->getStringStyleManager()->setFromDirectory(dataDirectory() + "Video/Fonts/Plain/", 1);
    }

    // Runs frames, advancing the clock by step milliseconds before each.
    void frames(unsigned int count, unsigned int step = 16) {
        for (unsigned int i = 0; i < count; ++i) {
            now += step;
            gui->runFrame();
        }
    }

    DefaultStyleKeeper styleKeeper;
    unsigned int now = 1000;
    ScriptedInput script;
    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<orvek::video::Video> video;
    std::unique_ptr<orvek::gui::Skin> skin;
    std::unique_ptr<orvek::gui::GUI> gui;
    RecordingPainter* painter = nullptr;
};

// A GUI root over the display's own hidden window with the data set's
// shaders, GUI textures, fonts and text styles built, drawing for real.
class GLTestbed {
public:
    explicit GLTestbed(unsigned int width = 320, unsigned int height = 200) {
        input = std::make_unique<orvek::input::Input>();
        video = std::make_unique<orvek::video::Video>(*input);
        orvek::video::Display& display = *video->getDisplay();
        display.setMinResolution(orvek::video::Display::Resolution(1.0f, 1.0f));
        display.setMode(orvek::video::Display::WINDOWED,
                        orvek::video::Display::Resolution(static_cast<float>(width), static_cast<float>(height)));
        videotesting::keepGraphicsDriverLoaded();
        skin = std::make_unique<orvek::gui::Skin>("Default", skinPath());
        skin->bind();
        video->getShaderManager()->setFromDirectory(dataDirectory() + "Video/Shaders/", 1);
        videotesting::loadTexturesBelow(*video->getTextureManager(), "GUI/");
        video->getFontManager()->setFromDirectory(dataDirectory() + "Video/Fonts/", 1);
        video->getStringStyleManager()->setFromDirectory(dataDirectory() + "Video/Fonts/Plain/", 1);
        display.buildResources();
        gui = std::make_unique<orvek::gui::GUI>(*video, *input, nullptr, nullptr, nullptr, nullptr);
        gui->setTickSource([this] { return now; });
        gui->init();
    }
    ~GLTestbed() {
        gui.reset();
        skin.reset();
        video.reset();
        input.reset();
    }
    GLTestbed(const GLTestbed&) = delete;
    GLTestbed& operator=(const GLTestbed&) = delete;

    DefaultStyleKeeper styleKeeper;
    unsigned int now = 1000;
    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<orvek::video::Video> video;
    std::unique_ptr<orvek::gui::Skin> skin;
    std::unique_ptr<orvek::gui::GUI> gui;
};

} // namespace guitesting
