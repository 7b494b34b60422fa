#pragma once

namespace tarsune::client::gui::world {

// The component hidden without notification and fully transparent, so that
// its first showing fades in; returned for adding it where it belongs.
template <typename T>
T* hidden(T* component) {
    component->setVisible(false, false);
    component->setBlendFactor(0.0);
    return component;
}

} // namespace tarsune::client::gui::world
