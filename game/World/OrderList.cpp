/*
 * Turns each child of an "orders" element into an owned order and keeps a parallel list of plain
 * pointers, so an index means the same order in both. Lookups compare names from the front, so the
 * first of two equal names wins.
 */
#include "game/World/OrderList.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "game/World/Order.h"

namespace tarsune::world {

OrderList::OrderList() = default;

OrderList::~OrderList() = default;

void OrderList::load(const boost::property_tree::ptree& element) {
    for (const auto& child : element) {
        if (child.first == "<xmlattr>") {
            ORVEK_THROW("Invalid tag: \"<xmlattr>\".");
        }
        owned.push_back(std::make_unique<const Order>(child.second));
        view.push_back(owned.back().get());
    }
}

void OrderList::clear() {
    // The view points into the owned orders, so it is emptied before they are destroyed.
    view.clear();
    owned.clear();
}

const Order* OrderList::find(const std::string& name) const {
    const int index = indexOf(name);
    return index < 0 ? nullptr : view[static_cast<std::size_t>(index)];
}

int OrderList::indexOf(const std::string& name) const {
    for (std::size_t index = 0; index < view.size(); ++index) {
        if (view[index]->getName() == name) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

} // namespace tarsune::world
