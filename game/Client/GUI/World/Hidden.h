#pragma once

#include <memory>

namespace tarsune::client::gui::world {

// The component hidden without notification and fully transparent, so that
// its first showing fades in.
template <typename T>
T* hidden(T* component) {
    component->setVisible(false, false);
    component->setBlendFactor(0.0);
    return component;
}

// The same for a component not yet added: returned for adding it where it
// belongs.
template <typename T>
std::unique_ptr<T> hidden(std::unique_ptr<T> component) {
    hidden(component.get());
    return component;
}

} // namespace tarsune::client::gui::world
