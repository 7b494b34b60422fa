/*
 * Turns a selected index into the entry's name for both list types, with one overload for each.
 */
#include "game/Client/GUI/Menu/Selection.h"

#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/List.h"

namespace tarsune::client::gui::menu {

std::string Selection::of(const orvek::gui::List& list) {
    const int id = list.getSelectedItemID();
    // With three entries, ids 0 to 2 give a name, while -1 and 3 give an empty string before
    // getItem is reached.
    if (id < 0 || static_cast<unsigned int>(id) >= list.getItemCount()) {
        return std::string();
    }
    return list.getItem(static_cast<unsigned int>(id))->getName();
}

std::string Selection::of(const orvek::gui::DropList& list) {
    const int id = list.getSelectedItemID();
    if (id < 0 || static_cast<unsigned int>(id) >= list.getItemCount()) {
        return std::string();
    }
    return list.getItem(static_cast<unsigned int>(id))->getName();
}

} // namespace tarsune::client::gui::menu
