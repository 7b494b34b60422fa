#pragma once

#include <string>

#include "engine/Core/Vector.h"

namespace orvek::gui {
class GUI;
class Label;
class LayoutContainer;
}

namespace tarsune::client::gui::menu {

// What the lobby's parameter rows share: the caption label every row puts
// first.
class LobbyRow {
public:
    // The row's caption: auto-size off, words cut, the given size and
    // alignment, markup allowed.
    static orvek::gui::Label* addCaption(orvek::gui::LayoutContainer& row, const std::string& caption,
                                         const orvek::core::Vector& dimension, unsigned int alignment);
};

} // namespace tarsune::client::gui::menu
