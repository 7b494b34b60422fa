#pragma once

#include <string>

namespace orvek::gui {
class DropList;
class List;
}

namespace tarsune::client::gui::menu {

// The name of a list's selected entry, empty while none is selected (the
// toolkit's own getters throw then).
class Selection {
public:
    static std::string of(const orvek::gui::List& list);
    static std::string of(const orvek::gui::DropList& list);
};

} // namespace tarsune::client::gui::menu
