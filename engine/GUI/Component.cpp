/*
 * Provides what widgets share: position and size, fading, focus, hover, hints, sounds and access
 * to the GUI's modules. Size changes are lazy: setters mark the component modified, and
 * getDimension applies auto size before it answers. Absolute positions are cached and derived from
 * the parent's, so a parent has to be placed before its children. Mouse input enters through
 * handle and leaves as messages to receivers, while changes to stacking order and updating are
 * queued to the GUI. The destructor cuts the ties the GUI still holds to the component.
 */
#include "engine/GUI/Component.h"

#include <algorithm>
#include <memory>

#include <boost/format.hpp>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Factory.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Core/Box.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/Core/Rand.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Hint.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/Text.h"

namespace orvek::gui {

using orvek::core::Vector;

// A blend factor of -1.0 means that no fading is in use: the component is then fully opaque or
// fully hidden, as its visible flag says.
Component::Component(GUI& gui, const Vector& position, const Vector& dimension)
    : absolutePosition(position),
      autoSize(false),
      blendDuration(200),
      blendFactor(-1.0),
      dimension(dimension),
      forceHandle(false),
      gui(gui),
      hint(nullptr),
      hovered(false),
      interactive(true),
      lastPress(0),
      maxDimension(0.0f, 0.0f),
      minDimension(0.0f, 0.0f),
      modal(false),
      modified(false),
      parent(nullptr),
      position(position),
      priority(0.0),
      progressive(false),
      renderOffScreen(false),
      restrictToParent(false),
      stayOnTop(false),
      visible(true) {}

// The copy belongs to no parent yet, so its absolute position starts as the plain position. The
// hint is cloned because each component deletes its own.
Component::Component(const Component& other)
    : orvek::core::Component(other),
      orvek::core::Messenger(other),
      absolutePosition(other.position),
      autoSize(other.autoSize),
      blendDuration(other.blendDuration),
      blendFactor(other.blendFactor),
      dimension(other.dimension),
      forceHandle(other.forceHandle),
      gui(other.gui),
      hint(other.hint != nullptr ? other.hint->clone() : nullptr),
      hovered(other.hovered),
      interactive(other.interactive),
      lastPress(other.lastPress),
      maxDimension(other.maxDimension),
      minDimension(other.minDimension),
      modal(other.modal),
      modified(other.modified),
      parent(nullptr),
      position(other.position),
      priority(other.priority),
      progressive(other.progressive),
      renderOffScreen(other.renderOffScreen),
      restrictToParent(other.restrictToParent),
      stayOnTop(other.stayOnTop),
      visible(other.visible) {}

Component::~Component() {
    // Comes first, so that watchers drop their pointers before the rest is taken apart.
    releaseWatchers();
    // When the GUI itself is destroyed, its own part is already gone by now, so nothing below may
    // call into it.
    if (static_cast<Component*>(&gui) == this) {
        delete hint;
        return;
    }
    if (parent != nullptr) {
        parent->removeChild(this);
    }
    // While the GUI tears down its tree, focus, hint display and queues are skipped; freeing the
    // hint and telling the GUI to forget the component is enough.
    if (gui.destroying) {
        delete hint;
        gui.forget(this);
        return;
    }
    if (gui.getFocus() == this) {
        gui.setFocus(nullptr);
    }
    Hint* hintObject = gui.getHintObject();
    if (hintObject != nullptr && hintObject != this) {
        hintObject->forgetContent(this);
    }
    if (hint != nullptr) {
        // A hint on display is still in use by the hint object, so the duty to delete it passes
        // there. One that is not displayed is deleted at once.
        if (hintObject != nullptr && hintObject->getHint() == hint) {
            hintObject->setDeleteHint(true);
        } else {
            delete hint;
        }
        hint = nullptr;
    }
    if (gui.getCommunicator() == this) {
        gui.setCommunicator(nullptr);
    }
    gui.removeUpdater(this);
    // Queued messages hold plain pointers to sender and receiver; one left behind would be
    // delivered with a dangling pointer.
    gui.removeQueuedMessagesWithParticipant(this);
    gui.forget(this);
}

bool Component::handle() {
    orvek::input::Mouse& mouse = *getInput().getMouse();
    if (!mouse.isEvent() || !isUnderCursor()) {
        // A modal component reports input as handled even when the pointer is elsewhere, which
        // keeps it from what lies behind.
        return modal;
    }
    focus();
    if (mouse.isButtonPress()) {
        if (mouse.isButton(0)) {
            sendMessage(MessageType::PRESSED, nullptr);
            const unsigned int now = gui.getTicks();
            // The unsigned difference survives a wrap of the tick counter: a press at 4294967290
            // and one at 10 are 16 apart. After a double press the stored time is reset to 0, so
            // that a quick third press does not normally count as another double.
            if (now - lastPress > DOUBLE_PRESSED_INTERVAL) {
                lastPress = now;
            } else {
                sendMessage(MessageType::DOUBLE_PRESSED, nullptr);
                lastPress = 0;
            }
        } else if (mouse.isButton(1)) {
            sendMessage(MessageType::RIGHT_PRESSED, nullptr);
        }
    } else if (mouse.isButtonRelease()) {
        if (mouse.isButton(0)) {
            sendMessage(MessageType::RELEASED, nullptr);
        } else if (mouse.isButton(1)) {
            sendMessage(MessageType::RIGHT_RELEASED, nullptr);
        }
    } else if (mouse.isWheelScroll()) {
        // The message carries a pointer to this local vector; a receiver that needs the distance
        // later must copy it.
        Vector distance = mouse.getWheelScrollDistance();
        sendMessage(MessageType::WHEEL_SCROLLED, &distance);
    }
    return true;
}

void Component::update(unsigned int elapsed) {
    // The share of a full fade that this update covers: 50 ms of a 200 ms duration give 0.25, so
    // four such updates complete it. A duration of 0 finishes in one update and avoids the
    // division. A factor of -1.0 matches neither branch below and stays as it is.
    const double step = blendDuration == 0 ? 1.0 : static_cast<double>(elapsed) / blendDuration;
    if (visible) {
        if (blendFactor >= 0.0 && blendFactor < 1.0) {
            blendFactor = std::min(1.0, blendFactor + step);
        }
    } else if (blendFactor > 0.0 && blendFactor <= 1.0) {
        blendFactor = std::max(0.0, blendFactor - step);
    }
}

void Component::align(unsigned int alignment) {
    if (parent == nullptr) {
        return;
    }
    setPosition(orvek::core::Math::align(getDimension(), parent->getDimension(), alignment));
}

// Applies the minimum first and the maximum second, so the maximum wins where they conflict: a
// width of 50 with minimum 80 and maximum 60 becomes 80, then 60. A maximum of 0 means no limit.
// The virtual setDimension at the end lets derived classes resize their parts.
void Component::applyAutoSize() {
    if (!autoSize) {
        return;
    }
    Vector size = dimension;
    size.setX(std::max(size.getX(), minDimension.getX()));
    size.setY(std::max(size.getY(), minDimension.getY()));
    if (maxDimension.getX() > 0.0f && maxDimension.getX() < size.getX()) {
        size.setX(maxDimension.getX());
    }
    if (maxDimension.getY() > 0.0f && maxDimension.getY() < size.getY()) {
        size.setY(maxDimension.getY());
    }
    setDimension(size);
}

void Component::applyModifications() {
    if (!modified) {
        return;
    }
    // Cleared before the work: resizing sends messages, and a receiver that calls getDimension
    // would otherwise come back here without end.
    setModified(false);
    applyAutoSize();
}

void Component::bringToBack() {
    // Queued instead of done at once, so the order of siblings does not change while they are
    // being walked.
    gui.queueMessage(orvek::core::Message(MessageType::BRING_TO_BACK, nullptr, this, &gui));
}

void Component::bringToFront() {
    gui.queueMessage(orvek::core::Message(MessageType::BRING_TO_FRONT, nullptr, this, &gui));
}

void Component::center() {
    align(orvek::core::Alignment::CENTER);
}

Component* Component::clone() const {
    return new Component(*this);
}

void Component::communicate() {}

const Vector& Component::getAbsolutePosition() const {
    return absolutePosition;
}

unsigned int Component::getBlendDuration() const {
    return blendDuration;
}

double Component::getBlendFactor() const {
    double own = blendFactor;
    if (own < 0.0) {
        own = visible ? 1.0 : 0.0;
    }
    if (parent != nullptr) {
        // A component is at most as opaque as its parent: a parent at 0.4 brings a child at 1.0
        // down to 0.4. The recursion carries this up to the root.
        return std::min(parent->getBlendFactor(), own);
    }
    return own;
}

const Vector& Component::getDimension() {
    // A pending auto size is settled first, so asking for the size can resize the component and
    // send DIMENSION_CHANGED.
    applyModifications();
    return dimension;
}

Component* Component::getHint() const {
    return hint;
}

Container* Component::getParent() const {
    return parent;
}

double Component::getPriority() const {
    return priority;
}

const Vector& Component::getPosition() const {
    return position;
}

bool Component::isFocus() const {
    return gui.getFocus() == this;
}

bool Component::isHovered() const {
    return hovered;
}

bool Component::isInteractive() const {
    return interactive;
}

bool Component::isModal() const {
    return modal;
}

bool Component::isModified() const {
    return modified;
}

bool Component::isOnScreen() {
    const orvek::core::Box own(absolutePosition, absolutePosition + getDimension());
    const orvek::core::Box screen(Vector(0.0f, 0.0f), gui.getStoredDimension());
    return own.intersects(screen);
}

bool Component::isProgressive() const {
    return progressive;
}

bool Component::isStayOnTop() const {
    return stayOnTop;
}

bool Component::isRendered() {
    // The cheap opacity test comes first; it spares a hidden component the on-screen test and the
    // auto size that may go with it.
    return getBlendFactor() > 0.0 && (renderOffScreen || isOnScreen());
}

// The pointer has to be inside both the GUI's clip box and the component's own box, edges
// included. A part that is clipped away, as in a scrolled area, therefore takes no mouse input.
bool Component::isUnderCursor() {
    if (!visible) {
        return false;
    }
    const Vector& mouse = getInput().getMouse()->getPosition();
    const orvek::core::Box& clip = gui.getClipBox();
    const Vector point(mouse.getX(), mouse.getY(), 0.0f, 1.0f);
    const auto inside = [&point](const Vector& min, const Vector& max) {
        return min.getX() <= point.getX() && point.getX() <= max.getX() && min.getY() <= point.getY() &&
               point.getY() <= max.getY();
    };
    return inside(clip.getMinCorner(), clip.getMaxCorner()) &&
           inside(absolutePosition, absolutePosition + getDimension());
}

bool Component::isVisible() const {
    return visible;
}

void Component::move(const Vector& distance) {
    setPosition(position + distance);
}

void Component::queueMessage(const orvek::core::Message& message) {
    gui.queueMessage(message);
}

void Component::registerForDeletion() {
    gui.registerForDeletion(this);
}

// Uses the parent's cached absolute position as it stands, so after a parent moves, its children
// have to be recomputed after it.
void Component::setAbsolutePosition() {
    absolutePosition = position;
    if (parent != nullptr) {
        absolutePosition += parent->getAbsolutePosition();
    }
    restrictToParentBox();
}

void Component::setAutoSize(bool value) {
    if (autoSize != value) {
        autoSize = value;
        modified = true;
    }
}

void Component::setBlendDuration(unsigned int duration) {
    blendDuration = duration;
}

void Component::setBlendFactor(double factor) {
    blendFactor = factor;
    // A factor other than -1.0 needs regular updates to fade. Going back to -1.0 ends them, unless
    // the component is progressive and needs them for its own reasons.
    if (factor != -1.0) {
        queueRequest(MessageType::START_UPDATING);
    } else if (!progressive) {
        queueRequest(MessageType::STOP_UPDATING);
    }
}

void Component::setDimension(const Vector& value) {
    setComponentDimension(value);
}

// Negative sizes become 0, so (-5, 20) is stored as (0, 20). The parent limit is applied before
// the message goes out, so receivers find size and position in agreement. The message is sent even
// if the size is the same as before.
void Component::setComponentDimension(const Vector& value) {
    dimension = value;
    dimension.setX(std::max(0.0f, dimension.getX()));
    dimension.setY(std::max(0.0f, dimension.getY()));
    dimension.setZ(std::max(0.0f, dimension.getZ()));
    restrictToParentBox();
    sendMessage(MessageType::DIMENSION_CHANGED, nullptr);
}

std::unique_ptr<Component> Component::cloneHint() const {
    return std::unique_ptr<Component>(hint != nullptr ? hint->clone() : nullptr);
}

void Component::setHint(std::unique_ptr<Component> value) {
    // Without this case the hint would be deleted and the same, now dangling, pointer stored
    // again.
    if (value.get() == hint) {
        // Handed the hint it holds: it keeps it.
        value.release();
    } else {
        delete hint;
        hint = value.release();
    }
    sendMessage(MessageType::HINT_CHANGED, nullptr);
    // The focused component's hint may be on display, so the GUI gets the new one straight away,
    // null included.
    if (isFocus()) {
        gui.showHint(hint);
    }
}

void Component::setHint(const orvek::video::Text& text, bool parse) {
    if (text.empty()) {
        setHint(nullptr);
        return;
    }
    // Created empty and filled afterwards, because the choice whether to parse the text is made in
    // setCaption.
    std::unique_ptr<Label> label = getFactory().createLabel(orvek::video::Text(""));
    label->setCaption(text, parse);
    setHint(std::move(label));
}

// Sends the message on every call, changed or not; callers may repeat the current state to have
// overrides refresh their look.
void Component::setHovered(bool value) {
    hovered = value;
    sendMessage(value ? MessageType::HOVERED : MessageType::UNHOVERED, nullptr);
}

void Component::setInteractive(bool value) {
    interactive = value;
}

void Component::setMaxDimension(const Vector& value) {
    if (value != maxDimension) {
        maxDimension = value;
        // The limits matter only to auto size, so a component of fixed size is not marked.
        if (autoSize) {
            modified = true;
        }
    }
}

void Component::setMinDimension(const Vector& value) {
    if (value != minDimension) {
        minDimension = value;
        if (autoSize) {
            modified = true;
        }
    }
}

void Component::setModal(bool value) {
    modal = value;
}

void Component::setModified(bool value) {
    modified = value;
}

void Component::setParent(Container* value) {
    parent = value;
}

void Component::setProgressive(bool value) {
    progressive = value;
    if (value) {
        queueRequest(MessageType::START_UPDATING);
    } else if (blendFactor == -1.0) {
        queueRequest(MessageType::STOP_UPDATING);
    }
}

void Component::setPosition(const Vector& value) {
    position = value;
    setAbsolutePosition();
}

void Component::setPriority(double value) {
    priority = value;
}

void Component::setRenderOffScreen(bool value) {
    renderOffScreen = value;
}

void Component::setStayOnTop(bool value) {
    stayOnTop = value;
    // Queued for either value, since the flag affects where the component belongs among its
    // siblings.
    bringToFront();
}

// Switches the flag and nothing else; with a blend factor in use, update then fades towards the
// new state. Setting the current value again sends no message.
void Component::setVisible(bool value, bool notify) {
    if (visible == value) {
        return;
    }
    visible = value;
    if (notify) {
        sendMessage(value ? MessageType::SHOWN : MessageType::HIDDEN, nullptr);
    }
}

void Component::toggleVisible(bool notify) {
    setVisible(!visible, notify);
}

void Component::unfocus() {
    // Clears the GUI's focus whichever component holds it.
    gui.setFocus(nullptr);
}

void Component::focus() {
    gui.setFocus(this);
}

void Component::setRestrictToParent(bool value) {
    restrictToParent = value;
    setAbsolutePosition();
}

// Pulls the component back over the right and bottom edges; the left and top are not limited. With
// a parent at x 100 and width 200, a component at absolute x 250 and width 80 ends at 330 and
// overflows by 30, so it moves to 220. The relative position shifts by the same amount, which
// keeps both in step. The stored size is used because getDimension could resize the component and
// end up here again.
void Component::restrictToParentBox() {
    if (!restrictToParent || parent == nullptr) {
        return;
    }
    // The overflow is measured against the parent's box in GUI coordinates.
    const Vector& parentPosition = parent->getAbsolutePosition();
    const Vector& parentDimension = parent->getStoredDimension();
    const float overflowX =
        absolutePosition.getX() + dimension.getX() - (parentPosition.getX() + parentDimension.getX());
    if (overflowX > 0.0f) {
        absolutePosition.setX(absolutePosition.getX() - overflowX);
        position.setX(position.getX() - overflowX);
    }
    const float overflowY =
        absolutePosition.getY() + dimension.getY() - (parentPosition.getY() + parentDimension.getY());
    if (overflowY > 0.0f) {
        absolutePosition.setY(absolutePosition.getY() - overflowY);
        position.setY(position.getY() - overflowY);
    }
}

void Component::queueRequest(unsigned int type) {
    queueMessage(orvek::core::Message(type, nullptr, this, &gui));
}

void Component::play(const std::string& name, unsigned int variations) const {
    orvek::audio::Audio* audio = getAudio();
    if (audio == nullptr || name.empty()) {
        return;
    }
    // Creates the shared random generator on first use if nobody has done so yet.
    if (!orvek::core::rng) {
        orvek::core::rng.reset(new orvek::core::Rand(0));
    }
    // Three variations give a number from 0 to 2. The check for 0 is needed because the unsigned
    // subtraction would wrap to a huge upper bound.
    const unsigned int variation = orvek::core::rng->_get(0u, variations == 0 ? 0u : variations - 1);
    std::string sound = name;
    try {
        boost::format pattern(name);
        // The name may hold a placeholder for the variation: Click%1% with variation 2 becomes
        // Click2. Boost normally throws if an argument finds no placeholder; switching that error
        // off lets plain names through unchanged. A malformed pattern still throws, and the name
        // is then used as written.
        pattern.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        sound = (pattern % variation).str();
    } catch (const boost::io::format_error&) {
        sound = name;
    }
    // A skin naming a sound the data set lacks costs the sound, not the click.
    orvek::audio::SoundSource* source = nullptr;
    try {
        source = audio->getFactory()->createManagedSoundSource("Interface", sound);
    } catch (const orvek::core::Exception& exception) {
        ORVEK_WARNING(exception.what());
        return;
    }
    if (source != nullptr) {
        source->play();
    }
}

// This and the getters below pass on the GUI's modules. Those returning a pointer may give null,
// as for audio in a GUI without sound, and callers have to check; those returning a reference need
// no check.
orvek::audio::Audio* Component::getAudio() const {
    return gui.getAudio();
}

orvek::cinematics::Cinematics* Component::getCinematics() const {
    return gui.getCinematics();
}

orvek::core::Core* Component::getCore() const {
    return gui.getCore();
}

GUIFactory& Component::getFactory() const {
    return gui.getFactory();
}

orvek::input::Input& Component::getInput() const {
    return gui.getInput();
}

orvek::network::Network* Component::getNetwork() const {
    return gui.getNetwork();
}

orvek::video::Video& Component::getVideo() const {
    return gui.getVideo();
}

} // namespace orvek::gui
