/*
 * Drives the application frame by frame and serves as the root of the widget tree. Widgets put
 * requests into a message queue, which runFrame empties between its steps, so that a request to
 * reorder or to start updating does not run in the middle of the call that queued it. Components
 * are deleted in a separate step after the update pass, and forget takes a dying component out of
 * the lists and pointers that could still reach it. The drag component, context menu, frame-rate
 * label and cursor are drawn after the tree in their own steps.
 */
#include "engine/GUI/GUI.h"

#include <algorithm>
#include <limits>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Core/Clock.h"
#include "engine/Core/GenericResourceFactory.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Math.h"
#include "engine/GUI/ContextMenu.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Hint.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Painter.h"
#include "engine/GUI/SkinManager.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Input/Mouse.h"
#include "engine/Network/Network.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/TCP.h"
#include "engine/Video/Display.h"
#include "engine/Video/String.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/Text.h"
#include "engine/Video/Video.h"

namespace orvek::gui {

using orvek::core::Box;
using orvek::core::Message;
using orvek::core::Vector;
using orvek::input::Key;

namespace {

// Milliseconds over which frames are counted before the frame-rate label is rewritten.
constexpr unsigned int FPS_INTERVAL = 1000;

} // namespace

// The base class receives this object as its own GUI before any member below exists, so base
// construction must not use root state through that reference. The factory, painter and skin
// manager are made in the body, once every member has a value.
GUI::GUI(orvek::video::Video& video, orvek::input::Input& input, orvek::audio::Audio* audio, orvek::core::Core* core,
         orvek::network::Network* network, orvek::cinematics::Cinematics* cinematics)
    : Container(*this, Vector(0.0f, 0.0f), video.getDisplay()->getVirtualDimension()),
      audio(audio),
      cinematics(cinematics),
      clipBox(Vector(0.0f, 0.0f), video.getDisplay()->getVirtualDimension()),
      communicator(nullptr),
      contextMenu(nullptr),
      core(core),
      cursorComponent(nullptr),
      cursorOffset(0.0f, 0.0f),
      deletionBatch(nullptr),
      delivering(false),
      destroying(false),
      displayFPS(false),
      displayHint(true),
      dragComponent(nullptr),
      dragOffset(0.0f, 0.0f),
      factory(nullptr),
      focusComponent(nullptr),
      frameCounter(0),
      fpsLabel(nullptr),
      fpsTimer(FPS_INTERVAL),
      hintObject(nullptr),
      input(input),
      lastTick(0),
      maxElapsedTime(0),
      maxElapsedTimeSecond(0),
      network(network),
      painter(nullptr),
      quit(false),
      showCursorFlag(false),
      skinManager(nullptr),
      ticks(&orvek::core::Clock::getTicks),
      video(video),
      skinFactory(std::make_unique<orvek::core::GenericResourceFactory<Skin>>()) {
    updaters.max_load_factor(1.0f);
    factory = new GUIFactory(*this);
    painter = new Painter(video);
    skinManager = new SkinManager(skinFactory.get());
    skinManager->addExtension(".xml");
}

// Teardown runs from the widgets to the services: the separately held components go first, then
// pending deletions and the tree, and last the skin manager, factory and painter. Widget
// destructors thus still find those three in place.
GUI::~GUI() {
    destroying = true;
    fpsLabel.reset();
    delete contextMenu;
    contextMenu = nullptr;
    if (hintObject != nullptr) {
        // init added the hint to the tree, so it is taken out first; otherwise deleteChildren
        // would meet it again.
        removeChild(hintObject);
        delete hintObject;
        hintObject = nullptr;
    }
    // The root deletes whatever is being dragged when it ends, while the cursor component and the
    // communicator are merely dropped.
    delete dragComponent;
    dragComponent = nullptr;
    focusComponent = nullptr;
    communicator = nullptr;
    cursorComponent = nullptr;
    updaters.clear();
    // What waits for deletion goes now, also what was taken out of the tree.
    deleteRegistered();
    queuedMessages.clear();
    // The children go while the root's own state still exists.
    deleteChildren();
    delete skinManager;
    skinManager = nullptr;
    delete factory;
    factory = nullptr;
    delete painter;
    painter = nullptr;
}

// The hint becomes a child of the root, but the frame-rate label and the context menu are not
// added here: render, update and handle deal with them explicitly.
void GUI::init() {
    orvek::video::String::setDefaultStyle(video.getStringStyleManager()->get("Default"));
    hintObject = new Hint(*this);
    addChild(hintObject);
    fpsLabel = factory->createLabel(Vector(5.0f, 150.0f), Vector(0.0f, 0.0f), orvek::video::Text(""));
    // The "Shadowed" style is optional; without it the label keeps the style it was created with.
    if (const orvek::video::StringStyle* shadowed = video.getStringStyleManager()->contains("Shadowed")) {
        fpsLabel->setStringStyle(*shadowed);
    }
    contextMenu = new ContextMenu(*this, Vector(0.0f, 0.0f), Vector(120.0f, 20.0f), 20.0f, false, Vector(16.0f, 16.0f));
    blendFactor = 1.0;
    setMaxTickrate();
}

void GUI::run() {
    // Starts the measurement now, so that time spent on loading before the loop does not count as
    // the first frame's elapsed time.
    lastTick = ticks();
    if (quit) {
        return;
    }
    do {
        runFrame();
    } while (!quit);
}

// The order matters: messages are delivered after the steps that may queue them, and registered
// components are deleted after the update pass but before drawing, so they are not drawn once
// more.
void GUI::runFrame() {
    if (network != nullptr) {
        communicate();
        sendQueuedMessages();
    }
    painter->pollEvents();
    orvek::input::EventManager& events = *input.getEventManager();
    // Each event is handled and its requests delivered before the next one is fetched, so a later
    // event meets the tree as the earlier one left it. Setting the quit flag does not cut this
    // loop or the frame short.
    while (events.hasNext(*input.getKeyboard())) {
        handle();
        sendQueuedMessages();
    }
    const unsigned int elapsed = getElapsedTime();
    update(elapsed);
    sendQueuedMessages();
    deleteRegistered();
    if (network != nullptr) {
        network->getTCP().sendMessages();
    }
    if (audio != nullptr) {
        // The mixer takes seconds: 16 ms become 0.016.
        audio->getMixer()->update(static_cast<double>(elapsed) * 0.001);
    }
    render();
    tickrateManager.delay();
}

void GUI::communicate() {
    if (communicator == nullptr || network == nullptr) {
        return;
    }
    network->resetRunTime();
    communicator->communicate();
}

void GUI::queueMessage(const Message& message) {
    if (message.getReceiver() == nullptr) {
        return;
    }
    queuedMessages.push_back(message);
}

// Walks the queue by index and reads its size anew each round, so messages queued by a receiver
// are delivered in the same pass. Receivers that keep answering each other would therefore keep
// the pass from ending.
void GUI::sendQueuedMessages() {
    if (delivering) {
        // A receiver that delivers again: the running pass takes the new entries.
        return;
    }
    delivering = true;
    try {
        for (std::size_t index = 0; index < queuedMessages.size(); ++index) {
            // A copy, because the receiver may cause this very entry to be blanked while it is
            // still working with the message.
            const Message message = queuedMessages[index];
            if (message.getReceiver() != nullptr) {
                message.getReceiver()->receiveMessage(message);
            }
        }
    } catch (...) {
        delivering = false;
        // After an exception the undelivered rest is dropped as well, and the flag is lowered so
        // that later passes can run.
        queuedMessages.clear();
        throw;
    }
    delivering = false;
    queuedMessages.clear();
}

// The component acted upon is the sender, not the receiver. Messages whose sender is no component,
// or whose type is not listed, have no effect.
void GUI::onMessage(const Message& message) {
    Component* sender = dynamic_cast<Component*>(message.getSender());
    if (sender == nullptr) {
        return;
    }
    switch (message.getType()) {
    case MessageType::BRING_TO_BACK:
        if (sender->getParent() != nullptr) {
            sender->getParent()->bringChildToBack(sender);
        }
        break;
    case MessageType::BRING_TO_FRONT: {
        Component* each = sender;
        // Climbs from the sender towards the root, raising each container among its siblings in
        // turn. The climb ends at the first parent that does not forward the request, after that
        // parent has still raised its own child.
        while (Container* parent = each->getParent()) {
            parent->bringChildToFront(each);
            if (!parent->isForwardBringToFront()) {
                break;
            }
            each = parent;
        }
        break;
    }
    case MessageType::START_UPDATING:
        insertUpdater(sender);
        break;
    case MessageType::STOP_UPDATING:
        removeUpdater(sender);
        break;
    case MessageType::TOGGLE_PROGRESSIVE:
        sender->setProgressive(!sender->isProgressive());
        break;
    default:
        break;
    }
}

// Call this before a component goes away, so that no queued entry still points to it as sender or
// receiver.
void GUI::removeQueuedMessagesWithParticipant(Component* component) {
    const auto involves = [component](const Message& message) {
        // Messages hold Messenger pointers, so the component is converted to that base before the
        // addresses are compared.
        return message.getSender() == static_cast<orvek::core::Messenger*>(component) ||
               message.getReceiver() == static_cast<orvek::core::Messenger*>(component);
    };
    if (delivering) {
        // Entries keep their places while the queue is walked; blanks are skipped.
        for (Message& message : queuedMessages) {
            if (involves(message)) {
                // The type stays but the receiver becomes null, which sendQueuedMessages tests
                // before it delivers.
                message = Message(message.getType(), nullptr, nullptr, nullptr);
            }
        }
        return;
    }
    queuedMessages.erase(std::remove_if(queuedMessages.begin(), queuedMessages.end(), involves),
                         queuedMessages.end());
}

// Null and the root itself are ignored. Only registration happens here, so the caller may go on
// using the component until the deletion step.
void GUI::registerForDeletion(Component* component) {
    if (component == nullptr || component == this) {
        return;
    }
    if (std::find(deletionList.begin(), deletionList.end(), component) != deletionList.end()) {
        return;
    }
    // Inside a container that is deleted already: it goes with that container.
    for (Container* ancestor = component->getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        if (std::find(deletionList.begin(), deletionList.end(), ancestor) != deletionList.end()) {
            return;
        }
    }
    deletionList.push_back(component);
}

// The list is swapped into a local batch first. Components that destructors register meanwhile
// land in the now empty member list and wait for the next call.
void GUI::deleteRegistered() {
    std::vector<Component*> batch;
    batch.swap(deletionList);
    // Lets forget reach this local vector while destructors run.
    deletionBatch = &batch;
    try {
        for (std::size_t index = 0; index < batch.size(); ++index) {
            Component* component = batch[index];
            // The slot is emptied before the delete. If the destructor also destroys a later entry
            // of the batch, forget nulls that slot too, and deleting null does nothing.
            batch[index] = nullptr;
            delete component;
        }
    } catch (...) {
        deletionBatch = nullptr;
        throw;
    }
    deletionBatch = nullptr;
}

void GUI::forget(Component* component) {
    // A component deleted with its container, or otherwise before its turn,
    // is not deleted a second time.
    std::replace(deletionList.begin(), deletionList.end(), component, static_cast<Component*>(nullptr));
    deletionList.erase(std::remove(deletionList.begin(), deletionList.end(), nullptr), deletionList.end());
    if (deletionBatch != nullptr) {
        // Batch slots are nulled instead of erased, because deleteRegistered is walking the vector
        // by index.
        std::replace(deletionBatch->begin(), deletionBatch->end(), component, static_cast<Component*>(nullptr));
    }
    if (cursorComponent == component) {
        cursorComponent = nullptr;
    }
    if (dragComponent == component) {
        dragComponent = nullptr;
    }
}

void GUI::insertUpdater(Component* component) {
    // A set, so starting twice has no further effect and one stop is enough. The pointers are not
    // owned.
    updaters.insert(component);
}

void GUI::removeUpdater(Component* component) {
    updaters.erase(component);
}

bool GUI::isUpdater(Component* component) const {
    return updaters.count(component) != 0;
}

void GUI::update(unsigned int elapsed) {
    updateInfoLabel(elapsed);
    updateDragDrop(elapsed);
    if (contextMenu != nullptr) {
        contextMenu->update(elapsed);
    }
    // The set may change while its members update (a member that deletes
    // another); each is updated only while it is still a member.
    const std::vector<Component*> snapshot(updaters.begin(), updaters.end());
    for (Component* component : snapshot) {
        // The context menu was updated above, so it is left out even if it is also a member.
        if (component == contextMenu || updaters.count(component) == 0) {
            continue;
        }
        component->update(elapsed);
    }
}

// Later steps draw over earlier ones: the tree, the dragged component, the context menu, the frame
// rate and finally the cursor.
void GUI::render() {
    painter->clearBuffers();
    // Widgets may have narrowed the clip box through setClipBox, so each frame starts again from
    // the full root area.
    clipBox = Box(Vector(0.0f, 0.0f), dimension);
    Container::render();
    renderDragComponent();
    // An invisible menu is still drawn while its blend factor is above 0, which lets it fade out.
    if (contextMenu != nullptr && (contextMenu->isVisible() || contextMenu->getBlendFactor() > 0.0)) {
        contextMenu->render();
    }
    renderFPS();
    renderCursor();
    painter->swapBuffers();
}

void GUI::renderFPS() {
    if (displayFPS && fpsLabel != nullptr) {
        fpsLabel->render();
    }
}

unsigned int GUI::getElapsedTime() {
    const unsigned int now = ticks();
    // Unsigned subtraction is the true distance, also across the counter's wrap.
    unsigned int elapsed = now - lastTick;
    // A maximum of 0 means no limit.
    if (maxElapsedTime != 0 && elapsed > maxElapsedTime) {
        elapsed = maxElapsedTime;
    }
    // Stores the real time even after clamping, so the excess is discarded and not made up in
    // later frames. With a maximum of 100, a stall of 700 ms counts as 100.
    lastTick = now;
    return elapsed;
}

void GUI::setMaxElapsedTime(unsigned int value, unsigned int second) {
    maxElapsedTime = value;
    maxElapsedTimeSecond = second;
    lastTick = ticks();
}

void GUI::setMaxTickrate() {
    const orvek::video::Display& display = *video.getDisplay();
    if (display.isVerticalSynchronization()) {
        // A negative rate is raised to 0, since it could not be converted to an unsigned value.
        const int rate = std::max(0, display.getRefreshRate());
        // The cap lies a tenth above the refresh rate, so vertical synchronization sets the pace:
        // 60 Hz gives a cap of 66.
        tickrateManager.setMaxTickrate(static_cast<unsigned int>(static_cast<double>(rate) * 1.1));
    } else {
        tickrateManager.setMaxTickrate(orvek::core::TickrateManager::MAXTICKRATE_UNLIMITED);
    }
}

// Only sets the flag; run tests it after the current frame is complete. Listeners are told on
// every call with true, even if the flag was already set.
void GUI::setQuit(bool value) {
    quit = value;
    if (value) {
        sendMessage(MessageType::ACTIVATED, nullptr);
    }
}

// Offers one event to the handlers in order of precedence and returns true once one of them
// consumes it. Moving the cursor and drag components consumes nothing, so the tree still sees the
// same mouse movement. The mouse state is refreshed first because the later steps read it.
bool GUI::handle() {
    input.getMouse()->update();
    if (handleQuit()) {
        return true;
    }
    handleCursor();
    if (handleFPS()) {
        return true;
    }
    handleDragComponent();
    // Only a visible menu is asked, and an event it takes does not reach the tree.
    if (contextMenu != nullptr && contextMenu->isVisible() && contextMenu->handle()) {
        return true;
    }
    clipBox = Box(Vector(0.0f, 0.0f), dimension);
    // Taken before the tree handles the event, so leaveFocus can tell whether a hint was shown in
    // between.
    const unsigned int showings = hintObject != nullptr ? hintObject->getShowings() : 0u;
    if (Container::handle()) {
        // A component that took the move without focusing (the map's
        // controllers) leaves no stale focus behind: the component the
        // pointer left loses its hover and its hint.
        if (input.getMouse()->isMove() && focusComponent != nullptr && !focusComponent->isUnderCursor()) {
            leaveFocus(showings);
        }
        return true;
    }
    // Nothing in the tree took the mouse event, so no component keeps the focus. Events of other
    // kinds leave it alone.
    if (input.getMouse()->isEvent()) {
        leaveFocus(showings);
    }
    return false;
}

bool GUI::handleQuit() {
    if (input.getEventManager()->isQuit() || input.getKeyboard()->isKeysPress(Key::F4, Key::LEFT_ALT)) {
        setQuit(true);
        return true;
    }
    return false;
}

bool GUI::handleFPS() {
    if (input.getKeyboard()->isKeysPress(Key::F1, Key::LEFT_ALT)) {
        setDisplayFPS(!displayFPS);
        return true;
    }
    return false;
}

void GUI::handleCursor() {
    const Vector& moved = input.getMouse()->getMoveDistance();
    if (cursorComponent != nullptr && showCursorFlag && (moved.getX() != 0.0f || moved.getY() != 0.0f)) {
        // The cursor offset is subtracted, so it names the point inside the component that lies on
        // the mouse position: mouse x 100 with offset 4 puts the left edge at 96.
        cursorComponent->setPosition(input.getMouse()->getPosition() - cursorOffset);
    }
}

void GUI::handleDragComponent() {
    const Vector& moved = input.getMouse()->getMoveDistance();
    if (dragComponent != nullptr && (moved.getX() != 0.0f || moved.getY() != 0.0f)) {
        // Unlike the cursor offset this one is added: mouse x 100 with offset -10 puts the
        // component at 90.
        dragComponent->setPosition(input.getMouse()->getPosition() + dragOffset);
    }
}

bool GUI::handleMinimized() {
    return false;
}

// Places the component at once, since handleCursor moves it only when the mouse moves. Null
// removes the cursor and leaves the old offset unused.
void GUI::setCursor(Component* cursor, const Vector& offset) {
    cursorComponent = cursor;
    if (cursor != nullptr) {
        cursorOffset = offset;
        cursor->setPosition(input.getMouse()->getPosition() - offset);
    }
}

void GUI::showCursor(bool show) {
    showCursorFlag = show;
    if (hintObject != nullptr) {
        hintObject->setDisplacement(show ? Vector(18.0f, 18.0f) : Hint::DISPLACEMENT_DEFAULT);
    }
}

// Replaces the pointer without deleting the component held before, so the caller must see to that
// one.
void GUI::setDragComponent(Component* component, const Vector& offset) {
    dragComponent = component;
    if (component != nullptr) {
        dragOffset = offset;
        component->setPosition(input.getMouse()->getPosition() + offset);
    }
}

void GUI::updateDragDrop(unsigned int elapsed) {
    if (dragComponent != nullptr) {
        dragComponent->update(elapsed);
    }
}

// The old component loses its hover before the new one gains it, and focusComponent changes last,
// so getFocus still names the old component while both are notified. Setting the same component
// again does nothing and does not show its hint anew.
void GUI::setFocus(Component* component) {
    if (component == focusComponent) {
        return;
    }
    if (focusComponent != nullptr) {
        focusComponent->setHovered(false);
    }
    if (component != nullptr) {
        component->setHovered(true);
        showHint(component->getHint());
    } else {
        showHint(nullptr);
    }
    focusComponent = component;
}

void GUI::leaveFocus(unsigned int showingsBefore) {
    if (focusComponent == nullptr) {
        return;
    }
    // A hint that what lies beneath every component (the map) showed for
    // this same event stays; only the hint of the component left goes.
    if (hintObject != nullptr && hintObject->getShowings() != showingsBefore && hintObject->getHint() != nullptr &&
        hintObject->getHint() != focusComponent->getHint()) {
        // Same as setFocus(nullptr) except that the hint is not cleared. If the count was 4 before
        // the event and is 5 now, and the current hint is not the focused component's own, the new
        // hint stays.
        focusComponent->setHovered(false);
        focusComponent = nullptr;
        return;
    }
    setFocus(nullptr);
}

void GUI::showHint(Component* value) {
    if (hintObject != nullptr) {
        hintObject->show(value);
    }
}

void GUI::setDisplayHint(bool value) {
    if (!value) {
        showHint(nullptr);
        displayHint = false;
        return;
    }
    displayHint = true;
    // Turning hints on again shows the focused component's hint at once, without waiting for the
    // focus to change.
    if (focusComponent != nullptr) {
        showHint(focusComponent->getHint());
    }
}

void GUI::setDisplayFPS(bool value) {
    if (value) {
        if (!fpsTimer.isRunning()) {
            fpsTimer.start();
        }
    } else if (fpsTimer.isRunning()) {
        // Discards the partly elapsed interval, so that the next start begins a full one.
        fpsTimer.stop();
        fpsTimer.reset();
    }
    displayFPS = value;
}

// Runs once per update and counts frames until the timer triggers; only then are the text and the
// network figures rebuilt. Nothing is counted while the display is off.
void GUI::updateInfoLabel(unsigned int elapsed) {
    if (!displayFPS) {
        return;
    }
    ++frameCounter;
    fpsTimer.update(elapsed);
    if (!fpsTimer.isTriggered()) {
        return;
    }
    // 30 frames or more are green, 15 to 29 yellow and fewer red.
    const char* colour = frameCounter > 29 ? "Green" : (frameCounter < 15 ? "Red" : "Yellow");
    orvek::video::Text text(std::string("FPS: <style color='") + colour + "'/>" + orvek::core::toString(frameCounter) +
                            "<style color='Default'/>");
    text.parse(video);
    if (network != nullptr) {
        orvek::network::tcp::Client& client = network->getTCPClient();
        // Prefers connection 0 and falls back to 1. The check that follows leaves the network part
        // out when neither is connected.
        const unsigned int connection = client.isConnected(0) ? 0 : 1;
        if (client.isConnected(connection)) {
            // Delays arrive in seconds and are shown in whole milliseconds, so 0.042 becomes 42.
            const double last = orvek::core::Math::round(client.getLastPingDelay(connection) * 1000.0);
            const double average = orvek::core::Math::round(client.getAveragePingDelay(connection) * 1000.0);
            orvek::video::Text ping("<br/><br/>Last Ping: " + orvek::core::toString(last) + " ms<br/>Average Ping: " +
                                    orvek::core::toString(average) + " ms<br/><br/>Server: ");
            ping.parse(video);
            text << ping;
            // The address comes from outside and is shown as written.
            text << orvek::video::Text::fromPlainText(client.getRemoteAddress(connection) + ":" +
                                                      orvek::core::toString(
                                                          static_cast<unsigned int>(client.getRemotePort(connection))));
        }
    }
    if (fpsLabel != nullptr) {
        fpsLabel->setCaption(text, false);
    }
    fpsTimer.reset();
    frameCounter = 0;
}

void GUI::setClipBox(const Box& box) {
    clipBox = box;
    const Vector& minimum = box.getMinCorner();
    const Vector& maximum = box.getMaxCorner();
    const float height = video.getDisplay()->getResolution().getY();
    // Box coordinates grow downwards while the viewport is measured from the bottom, so y is
    // mirrored: with height 600, a box from y 100 to 250 starts at 600 - 250 = 350 and is 150
    // high.
    painter->setViewport(Vector(minimum.getX(), height - maximum.getY()),
                         Vector(maximum.getX() - minimum.getX(), maximum.getY() - minimum.getY()));
    // The larger y is passed before the smaller to keep y growing downwards, so widgets go on
    // drawing in the same coordinates inside any clip box.
    painter->setOrthographicProjection(minimum.getX(), maximum.getX(), maximum.getY(), minimum.getY(), -1.0f, 1.0f);
}

void GUI::renderCursor() {
    if (cursorComponent != nullptr && showCursorFlag && input.getMouse()->hasFocus()) {
        cursorComponent->render();
    }
}

void GUI::renderDragComponent() {
    // As with the context menu, a component that is fading out is still drawn, but nothing is
    // drawn while the mouse is outside the window's focus.
    if (dragComponent != nullptr && (dragComponent->isVisible() || dragComponent->getBlendFactor() > 0.0) &&
        input.getMouse()->hasFocus()) {
        dragComponent->render();
    }
}

// Takes ownership of the new factory. Passing the current one is ignored, as it would otherwise be
// deleted and kept. getFactory dereferences the pointer, so it must not be called while null is
// set.
void GUI::setFactory(GUIFactory* value) {
    if (value == factory) {
        return;
    }
    delete factory;
    factory = value;
}

void GUI::setPainter(Painter* value) {
    // Null is refused because drawing uses the painter without a check.
    if (value == painter || value == nullptr) {
        return;
    }
    delete painter;
    painter = value;
}

void GUI::setTickSource(TickSource value) {
    ticks = std::move(value);
    // Readings of two clocks cannot be subtracted from each other, so the measurement restarts
    // with the new source, which must be callable.
    lastTick = ticks();
}

} // namespace orvek::gui
