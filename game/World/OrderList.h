#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

namespace tarsune::world {

class Order;

// The orders a unit type or an operation type offers, read from its
// "orders" element and owned here, in file order.
class OrderList {
public:
    OrderList();
    ~OrderList();
    OrderList(const OrderList&) = delete;
    OrderList& operator=(const OrderList&) = delete;

    // Appends one order per child of the element; an attribute on the
    // element itself is refused.
    void load(const boost::property_tree::ptree& element);
    void clear();

    const std::vector<const Order*>& get() const { return view; }
    // Null when no order has the name.
    const Order* find(const std::string& name) const;
    // The order's index in file order, -1 when no order has the name.
    int indexOf(const std::string& name) const;

private:
    std::vector<std::unique_ptr<const Order>> owned;
    std::vector<const Order*> view;
};

} // namespace tarsune::world
