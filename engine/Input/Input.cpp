/*
 * Builds the event manager first, because keyboard and mouse are constructed from it, and destroys
 * those two before it.
 */
#include "engine/Input/Input.h"

#include "engine/Input/EventManager.h"
#include "engine/Input/Keyboard.h"
#include "engine/Input/Mouse.h"

namespace orvek::input {

Input::Input()
    : eventManager(std::make_unique<EventManager>()),
      keyboard(std::make_unique<Keyboard>(eventManager->get())),
      mouse(std::make_unique<Mouse>(*eventManager)) {}

Input::~Input() {
    mouse.reset();
    keyboard.reset();
}

} // namespace orvek::input
