#pragma once

#include <cstddef>
#include <vector>

#include "game/World/ProductionItem.h"

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class World;

// A city's production queue: the entries in order, the first in production.
// Names read into the queue are resolved against its world.
class ProductionQueue {
public:
    using Items = std::vector<ProductionItem>;

    explicit ProductionQueue(World& world);
    ProductionQueue(const ProductionQueue& other) = default;
    ProductionQueue& operator=(const ProductionQueue& other);
    ~ProductionQueue();

    World& getWorld() const { return *world; }

    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    Items::const_iterator begin() const { return items.begin(); }
    Items::const_iterator end() const { return items.end(); }
    // The entry at the position; throws orvek::core::Exception outside the
    // queue.
    const ProductionItem& at(std::size_t position) const;

    // Adds a copy of the entry at the end, or before the position (at most
    // the size).
    void push_back(const ProductionItem& item);
    void insert(std::size_t position, const ProductionItem& item);
    // Removes the entry at the position; false, with nothing removed, outside
    // the queue.
    bool erase(std::size_t position);
    void clear() { items.clear(); }

    // The body's entry count is 16 bits.
    static constexpr std::size_t ITEMS_MAX = 65535;

private:
    Items items;
    World* world;

    friend orvek::core::Packet& operator>>(orvek::core::Packet& packet, ProductionQueue& queue);
};

// The body: the entry count (16 bits), then each entry's name, first entry
// first. More than 65535 entries throw "Production queue contains too many
// elements." and write nothing.
orvek::core::Packet& operator<<(orvek::core::Packet& packet, const ProductionQueue& queue);
// Replaces the queue's entries with the body read. A body that ends early or
// names what the world cannot produce throws orvek::core::Exception and
// leaves the queue as it was.
orvek::core::Packet& operator>>(orvek::core::Packet& packet, ProductionQueue& queue);

} // namespace tarsune::world
