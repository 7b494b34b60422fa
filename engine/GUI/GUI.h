#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/Core/Box.h"
#include "engine/Core/Message.h"
#include "engine/Core/TickrateManager.h"
#include "engine/Core/Timer.h"
#include "engine/GUI/Container.h"

namespace orvek::core {
template <typename T>
class ResourceFactory;
}

namespace orvek::gui {

class ContextMenu;
class Hint;
class Label;
class Painter;
class Skin;
class SkinManager;

// The root of the widget tree and the owner of the main loop. It covers the
// display, gives every widget the engine modules, the widget factory and the
// skin manager, routes input (global keys, drag and cursor components, the
// context menu, then the tree), keeps the focus (the component under the
// mouse) and its hint, and runs the frame: network, input, update of the
// components that asked for it, deferred deletion, drawing. Requests that
// widgets queue are executed only at the delivery points of a frame: after
// the network step, after each input event and after the update pass.
// Main thread only.
class GUI : public Container {
public:
    // Where the root reads the time, in milliseconds (wrapping at 2^32).
    using TickSource = std::function<unsigned int()>;

    // Audio, core, network and cinematics may be null.
    GUI(orvek::video::Video& video, orvek::input::Input& input, orvek::audio::Audio* audio, orvek::core::Core* core,
        orvek::network::Network* network, orvek::cinematics::Cinematics* cinematics);
    ~GUI() override;

    // Needs the string style "Default" and a bound skin: makes the hint
    // object, the frame-rate label and the context menu, and caps the frame rate.
    virtual void init();
    // The main loop; returns once the quit flag is set at the end of a frame.
    void run();
    // One turn of the main loop.
    void runFrame();

    void communicate() override;
    // Drops a message without a receiver.
    void queueMessage(const orvek::core::Message& message) override;
    // Delivers the queue, including what is queued while it is delivered.
    void sendQueuedMessages();
    void onMessage(const orvek::core::Message& message) override;
    void removeQueuedMessagesWithParticipant(Component* component);
    using Component::registerForDeletion;
    // Deleted after the update pass; a component already queued, or inside a
    // queued container, is deleted once.
    void registerForDeletion(Component* component);
    void insertUpdater(Component* component);
    void removeUpdater(Component* component);
    bool isUpdater(Component* component) const;
    void update(unsigned int elapsed) override;
    void render() override;
    void renderFPS();
    // Milliseconds since the last measurement, clamped to the maximum.
    unsigned int getElapsedTime();
    // Also restarts the measurement.
    void setMaxElapsedTime(unsigned int maxElapsedTime, unsigned int second);
    unsigned int getMaxElapsedTime() const { return maxElapsedTime; }
    void setMaxTickrate();
    void setQuit(bool quit);
    bool isQuit() const { return quit; }

    bool handle() override;
    bool handleQuit();
    bool handleFPS();
    void handleCursor();
    void handleDragComponent();
    bool handleMinimized();
    void setCursor(Component* cursor, const orvek::core::Vector& offset);
    void showCursor(bool show);
    void setDragComponent(Component* component, const orvek::core::Vector& offset);
    void updateDragDrop(unsigned int elapsed);
    void setFocus(Component* component);
    // Shows a component's hint through the hint object (null: none); the
    // hint stays its component's.
    void showHint(Component* hint);
    void setDisplayHint(bool displayHint);
    void setDisplayFPS(bool displayFPS);
    void updateInfoLabel(unsigned int elapsed);
    // Also sets the renderer's viewport and projection to the box.
    void setClipBox(const orvek::core::Box& box);
    void renderCursor();
    void renderDragComponent();

    void setCommunicator(Component* communicator) { this->communicator = communicator; }
    Component* getCommunicator() const { return communicator; }
    // Deletes the factory held so far.
    void setFactory(GUIFactory* factory);
    GUIFactory& getFactory() const { return *factory; }
    // Takes ownership; the default one draws through the video module.
    void setPainter(Painter* painter);
    Painter& getPainter() const { return *painter; }
    void setTickSource(TickSource ticks);
    unsigned int getTicks() const { return ticks(); }

    orvek::audio::Audio* getAudio() const { return audio; }
    orvek::cinematics::Cinematics* getCinematics() const { return cinematics; }
    const orvek::core::Box& getClipBox() const { return clipBox; }
    // The clip box field only, without the renderer.
    void setClipBoxField(const orvek::core::Box& box) { clipBox = box; }
    ContextMenu* getContextMenu() const { return contextMenu; }
    orvek::core::Core* getCore() const { return core; }
    Component* getDragComponent() const { return dragComponent; }
    Component* getFocus() const { return focusComponent; }
    Label* getFPSLabel() const { return fpsLabel.get(); }
    Hint* getHintObject() const { return hintObject; }
    orvek::input::Input& getInput() const { return input; }
    orvek::network::Network* getNetwork() const { return network; }
    SkinManager& getSkinManager() const { return *skinManager; }
    orvek::video::Video& getVideo() const { return video; }
    bool isDisplayFPS() const { return displayFPS; }
    bool isDisplayHint() const { return displayHint; }
    bool isShowCursor() const { return showCursorFlag; }
    const orvek::core::TickrateManager& getTickrateManager() const { return tickrateManager; }
    const std::deque<orvek::core::Message>& getQueuedMessages() const { return queuedMessages; }
    const std::vector<Component*>& getDeletionList() const { return deletionList; }
    const std::unordered_set<Component*>& getUpdaters() const { return updaters; }

private:
    // The pointer left the focused component for none: as setFocus(nullptr),
    // but a hint shown since the request count given stays.
    void leaveFocus(unsigned int showingsBefore);
    // Deletes what was registered, in registration order.
    void deleteRegistered();
    // A component being destroyed leaves the deletion lists and the queue.
    friend class Component;
    void forget(Component* component);

    orvek::audio::Audio* audio;
    orvek::cinematics::Cinematics* cinematics;
    orvek::core::Box clipBox;
    Component* communicator;
    ContextMenu* contextMenu;
    orvek::core::Core* core;
    Component* cursorComponent;
    orvek::core::Vector cursorOffset;
    std::vector<Component*> deletionList;
    // The batch the deletion step is deleting, null outside it.
    std::vector<Component*>* deletionBatch;
    // Whether the request queue is being delivered (entries are then blanked, not erased).
    bool delivering;
    // Set while the root is destroyed: its children find no root state left to update.
    bool destroying;
    bool displayFPS;
    bool displayHint;
    Component* dragComponent;
    orvek::core::Vector dragOffset;
    GUIFactory* factory;
    Component* focusComponent;
    unsigned int frameCounter;
    std::unique_ptr<Label> fpsLabel;
    orvek::core::Timer fpsTimer;
    Hint* hintObject;
    orvek::input::Input& input;
    unsigned int lastTick;
    unsigned int maxElapsedTime;
    unsigned int maxElapsedTimeSecond;
    orvek::network::Network* network;
    Painter* painter;
    bool quit;
    std::deque<orvek::core::Message> queuedMessages;
    bool showCursorFlag;
    SkinManager* skinManager;
    orvek::core::TickrateManager tickrateManager;
    TickSource ticks;
    std::unordered_set<Component*> updaters;
    orvek::video::Video& video;
    // The skin manager's factory; outlives the manager.
    std::unique_ptr<orvek::core::ResourceFactory<Skin>> skinFactory;
};

} // namespace orvek::gui
