/*
 * Lets the player carry icons from one row to another in two presses. Each mouse move over the
 * focused row works out how many icons a press would take; the press then either picks them up
 * into a new drag row or, with a row already in hand, drops that one here. The rows only tell
 * their receivers what happened, and a drop does not add icons to this row by itself: a receiver
 * has to refresh it.
 */
#include "game/Client/GUI/AssignmentContainer.h"

#include <cmath>

#include "engine/Core/Message.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Surface.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/Texture.h"

namespace tarsune::client::gui {

using orvek::core::Vector;

AssignmentContainer::AssignmentContainer(orvek::gui::GUI& gui) : IconsContainer(gui) {
    // The row listens to itself, so its own presses reach onMessage(). Its VALUE_CHANGED and
    // ACTIVATED come back the same way and are passed over there by type.
    addReceiver(this);
}

AssignmentContainer::~AssignmentContainer() = default;

bool AssignmentContainer::handle() {
    // The move that brings the pointer onto the row focuses it, and already
    // counts: at a low frame rate it may be the only move before the press.
    const bool handled = IconsContainer::handle();
    if (getGUI().getFocus() == this && getInput().getMouse()->isMove()) {
        updatePickCount();
    }
    return handled;
}

void AssignmentContainer::updatePickCount() {
    const std::vector<orvek::gui::Image*>& icons = getIcons();
    const int n = static_cast<int>(icons.size());
    if (n == 0) {
        pickCount = 0;
        return;
    }
    const double offset = getIconOffset();
    if (!(offset > 0.0)) {
        // Icons stacked on one spot: no icon can be told from another.
        pickCount = n;
        return;
    }
    const double x = static_cast<double>(getInput().getMouse()->getPosition().getX()) -
                     static_cast<double>(getAbsolutePosition().getX()) - 4.0 -
                     static_cast<double>(icons.back()->getDimension().getX()) * 0.5;
    // Rounding gives the index of the icon whose centre is nearest. With 5 icons spaced 10 apart
    // and x = 22, k is 2 and icons 2, 3 and 4 are picked, so 3. At x = -30, k is -3 and the 8 is
    // clamped to 5.
    const double k = std::round(x / offset);
    double picked = static_cast<double>(n) - k;
    // Written as a negation so that a NaN also ends at 1 before the cast to int.
    if (!(picked >= 1.0)) {
        picked = 1.0;
    } else if (picked > static_cast<double>(n)) {
        picked = static_cast<double>(n);
    }
    pickCount = static_cast<int>(picked);
}

void AssignmentContainer::onMessage(const orvek::core::Message& message) {
    IconsContainer::onMessage(message);
    if (message.getSender() != this || message.getType() != orvek::gui::MessageType::PRESSED) {
        return;
    }
    if (getGUI().getDragComponent() == nullptr) {
        pickUp();
    } else {
        assign();
    }
}

void AssignmentContainer::pickUp() {
    const std::vector<orvek::gui::Image*>& icons = getIcons();
    const int n = static_cast<int>(icons.size());
    if (n == 0 || pickCount <= 0) {
        return;
    }
    // The count dates from the last mouse move, and the row may have been refreshed with fewer
    // icons since.
    const int picked = std::min(pickCount, n);
    const orvek::video::Texture* texture = icons.back()->getTexture();
    const std::string name = texture != nullptr ? texture->getName() : std::string();

    auto hand = std::make_unique<IconsContainer>(getGUI());
    hand->setDimension(getDimension());
    if (orvek::gui::Surface* background = hand->getBackgroundSurface()) {
        background->setVisible(false, false);
    }
    hand->refresh(static_cast<double>(picked), name, "");
    hand->setFrom(this);
    // The GUI root owns the component being dragged.
    getGUI().setDragComponent(hand.release(), Vector(-10.0f, -10.0f));

    refresh(static_cast<double>(n - picked), name, "");
    int count = picked;
    sendMessage(orvek::gui::MessageType::VALUE_CHANGED, &count);
}

void AssignmentContainer::assign() {
    auto* hand = dynamic_cast<IconsContainer*>(getGUI().getDragComponent());
    if (hand == nullptr) {
        return;
    }
    int held = static_cast<int>(hand->getIcons().size());
    int fits = held;
    if (getIconsMax() >= 0) {
        // With a maximum of 10, 7 icons here and 5 in hand, room is 3, so 3 fit and 2 stay in
        // hand. A negative maximum means no limit.
        const int room = std::max(0, getIconsMax() - static_cast<int>(getIcons().size()));
        fits = std::min(held, room);
    }
    if (held > fits) {
        hand->refresh(static_cast<double>(held - fits));
    } else {
        getGUI().registerForDeletion(hand);
        getGUI().setDragComponent(nullptr, Vector(0.0f, 0.0f));
    }
    // Receivers get the number held before the drop, 5 in that example and not 3, so they must
    // apply the row's maximum themselves.
    sendMessage(orvek::gui::MessageType::ACTIVATED, &held);
}

} // namespace tarsune::client::gui
