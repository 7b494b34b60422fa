/*
 * Builds a titled panel and drives it by two routes: messages from the title and the visibility
 * button arrive in onMessage, while handle polls the mouse. A press on the title merely sets the
 * moving flag; later handle calls shift the panel by the mouse distance until button 0 is
 * released. The title is sized from the panel's stored width and the active skin, apart from the
 * layout, which goes to the content area.
 */
#include "engine/GUI/Panel.h"

#include "engine/Core/Alignment.h"
#include "engine/Core/Box.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Skin.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/Text.h"

namespace orvek::gui {

namespace {

const std::string TITLE_HEIGHT_KEY = "panel.title.<xmlattr>.height";
const std::string TITLE_LEFT_MARGIN_KEY = "panel.title.<xmlattr>.leftMargin";
const std::string TITLE_RIGHT_MARGIN_KEY = "panel.title.<xmlattr>.rightMargin";
const std::string TITLE_TOP_MARGIN_KEY = "panel.title.<xmlattr>.topMargin";
const std::string TITLE_STRING_STYLE_KEY = "panel.title.<xmlattr>.stringStyle";

// The title's size for a panel of the given width, from the bound skin.
orvek::core::Vector titleDimension(float width) {
    const Skin& skin = Skin::getActive();
    const float height = skin.getValue<float>(TITLE_HEIGHT_KEY);
    const float left = skin.getValue<float>(TITLE_LEFT_MARGIN_KEY);
    const float right = skin.getValue<float>(TITLE_RIGHT_MARGIN_KEY);
    // With margins of 10 and 6, a panel 300 wide gets a title 284 wide.
    return orvek::core::Vector(width - left - right, height, 0.0f, 1.0f);
}

const orvek::core::Box ZERO_MARGIN(Component::ZERO, Component::ZERO);

} // namespace

Panel::Panel(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
             const std::string& titleText, std::unique_ptr<Layout> layout)
    : ContentContainer(gui, position, dimension, ZERO_MARGIN, nullptr),
      title(nullptr),
      movable(true),
      moving(false) {
    setBackgroundSurface("panel");
    getContent().setLayout(std::move(layout));
    setBlendFactor(1.0);
    const Skin& skin = Skin::getActive();
    const orvek::core::Vector titlePosition(skin.getValue<float>(TITLE_LEFT_MARGIN_KEY),
                                            skin.getValue<float>(TITLE_TOP_MARGIN_KEY), 0.0f, 1.0f);
    // Made after the base constructor, since the title's width is derived from the dimension
    // stored there.
    title = addOwnChild(getFactory().createLabel(titlePosition, titleDimension(getStoredDimension().getX()),
                                                 orvek::video::Text(titleText)));
    title->setAlignment(orvek::core::Alignment::CENTER);
    // The style is optional: the fallback is an empty string, and then no style is added.
    const std::string style = skin.getValue<std::string>(TITLE_STRING_STYLE_KEY, "");
    if (!style.empty()) {
        title->addStringStyle(style);
    }
    // Without this the title's PRESSED would not reach onMessage and no drag could start.
    title->addReceiver(this);
}

Panel::~Panel() = default;

bool Panel::isMove() const { return moving; }

// Checked only when a drag is about to start; one already running goes on until release.
void Panel::setMovable(bool value) { movable = value; }

void Panel::setMoved(bool value) { moving = value; }

Label* Panel::getTitle() { return title; }

void Panel::setVisibilityButton(Button* button) {
    // The old button is dropped first, so a replaced button no longer toggles the panel, and
    // binding the same button again leaves a single registration.
    if (visibilityButton != nullptr) {
        visibilityButton->removeReceiver(this);
    }
    visibilityButton.set(button);
    if (button != nullptr) {
        button->addReceiver(this);
    }
}

void Panel::setVisible(bool visible, bool notify) { ContentContainer::setVisible(visible, notify); }

void Panel::setDimension(const orvek::core::Vector& dimension) {
    ContentContainer::setDimension(dimension);
    title->setDimension(titleDimension(getStoredDimension().getX()));
}

void Panel::onMessage(const orvek::core::Message& message) {
    if (message.getSender() == title) {
        if (movable && message == MessageType::PRESSED) {
            setMoved(true);
        }
    } else if (visibilityButton != nullptr && message.getSender() == visibilityButton) {
        if (message == MessageType::ACTIVATED) {
            setVisible(!isVisible(), true);
            // Asked again after the toggle, so the panel is raised when it has just been shown and
            // not when it has been hidden.
            if (isVisible()) {
                bringToFront();
            }
        }
    }
}

bool Panel::handle() {
    orvek::input::Mouse& mouse = *getInput().getMouse();
    if (moving) {
        // Release is tested before movement, so a distance reported together with the release is
        // not applied.
        if (mouse.isButtonRelease(0)) {
            setMoved(false);
        } else if (mouse.isMove()) {
            const orvek::core::Vector& distance = mouse.getMoveDistance();
            if (distance.getX() != 0.0f || distance.getY() != 0.0f) {
                move(distance);
            }
        }
        // While dragging, the base handling is skipped and the content gets no input through this
        // panel.
        return true;
    }
    // Raising does not use up the press: it still goes on to the title and content through the
    // base class.
    if (mouse.isButtonPress(0) && isUnderCursor()) {
        bringToFront();
    }
    return ContentContainer::handle();
}

} // namespace orvek::gui
