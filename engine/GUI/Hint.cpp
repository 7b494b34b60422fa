#include "engine/GUI/Hint.h"

#include "engine/GUI/GUI.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"

namespace orvek::gui {

using orvek::core::Box;
using orvek::core::Vector;

const Vector Hint::DISPLACEMENT_DEFAULT(14.0f, 14.0f, 0.0f, 1.0f);

Hint::Hint(GUI& gui)
    : ContentContainer(gui, Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), Box(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)),
                       nullptr),
      displacement(DISPLACEMENT_DEFAULT),
      delayTimer(DELAY),
      enabled(true),
      deleteHint(false) {
    setBackgroundSurface("hint");
    stayOnTop = true;
    setRestrictToParent(true);
    forceHandle = true;
    setProgressive(true);
    setBlendFactor(0.0);
    blendDuration = FADE_DURATION;
    setVisible(false, true);
    setMaxDimension(Vector(250.0f, 0.0f));
}

Hint::~Hint() {
    detachContent();
    if (deleteHint) {
        delete hint;
    }
    hint = nullptr;
}

void Hint::detachContent() {
    content->clearChildren();
}

void Hint::show(Component* value) {
    if (!enabled) {
        return;
    }
    if (value == nullptr) {
        if (delayTimer.isRunning()) {
            delayTimer.stop();
            delayTimer.reset();
        }
        setVisible(false, true);
        return;
    }
    if (deleteHint && hint != value) {
        detachContent();
        delete hint;
        hint = nullptr;
        deleteHint = false;
    }
    hint = value;
    detachContent();
    if (value->getMaxDimension() == Vector(0.0f, 0.0f, 0.0f, 1.0f)) {
        value->setMaxDimension(maxDimension);
    }
    value->setAutoSize(true);
    value->setPosition(Vector(0.0f, 0.0f));
    content->addChild(value);
    setContentDimension(value->getDimension());
    setPosition(getInput().getMouse()->getPosition() + displacement);
    if (!delayTimer.isRunning()) {
        delayTimer.reset();
        delayTimer.start();
    }
}

void Hint::update(unsigned int elapsed) {
    Component::update(elapsed);
    delayTimer.update(elapsed);
    if (hint == nullptr) {
        return;
    }
    if (!delayTimer.isRunning() && getBlendFactor() == 0.0) {
        detachContent();
        if (deleteHint) {
            delete hint;
            deleteHint = false;
        }
        hint = nullptr;
        return;
    }
    if (getBlendFactor() > 0.0) {
        delayTimer.setRemainingTime(0);
    }
    if (delayTimer.isTriggered()) {
        setVisible(true, true);
        delayTimer.stop();
    }
}

void Hint::setEnabled(bool value) {
    enabled = value;
    if (!value) {
        setVisible(false, true);
    }
}

void Hint::toggleEnabled() {
    const bool wasEnabled = enabled;
    enabled = !enabled;
    if (wasEnabled) {
        setVisible(false, true);
    }
}

void Hint::forgetContent(Component* value) {
    if (value != nullptr && hint == value) {
        hint = nullptr;
        deleteHint = false;
    }
}

bool Hint::handle() {
    orvek::input::Mouse& mouse = *getInput().getMouse();
    if (mouse.getMoveDistance().getX() != 0.0f || mouse.getMoveDistance().getY() != 0.0f) {
        setPosition(mouse.getPosition() + displacement);
    }
    return false;
}

} // namespace orvek::gui
