/*
 * Keeps a city's production entries in a vector and carries them to and from packets. The stream
 * operators are counterparts: a 16-bit count, then one entry after another, which the reader
 * rebuilds through the queue's world. Assignment and reading both build the new entries aside and
 * swap them in, so an exception on the way leaves the old queue in place.
 */
#include "game/World/ProductionQueue.h"

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"

namespace tarsune::world {

// Only the address is kept, so the world must outlive the queue.
ProductionQueue::ProductionQueue(World& world) : world(&world) {}

ProductionQueue& ProductionQueue::operator=(const ProductionQueue& other) {
    if (this != &other) {
        // Copying may throw, the swap does not; the world changes only once the entries have.
        Items copy = other.items;
        items.swap(copy);
        world = other.world;
    }
    return *this;
}

ProductionQueue::~ProductionQueue() = default;

const ProductionItem& ProductionQueue::at(std::size_t position) const {
    if (position >= items.size()) {
        ORVEK_THROW("Production queue has no entry " + orvek::core::toString(static_cast<unsigned int>(position)) +
                    ".");
    }
    return items[position];
}

void ProductionQueue::push_back(const ProductionItem& item) {
    items.push_back(item);
}

void ProductionQueue::insert(std::size_t position, const ProductionItem& item) {
    // A position past the end appends: with 3 entries, position 9 becomes 3.
    if (position > items.size()) {
        position = items.size();
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(position), item);
}

bool ProductionQueue::erase(std::size_t position) {
    if (position >= items.size()) {
        return false;
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

orvek::core::Packet& operator<<(orvek::core::Packet& packet, const ProductionQueue& queue) {
    // Checked before the first write, because the cast below would wrap: 65536 entries would be
    // announced as 0.
    if (queue.size() > ProductionQueue::ITEMS_MAX) {
        ORVEK_THROW("Production queue contains too many elements.");
    }
    packet << static_cast<unsigned short>(queue.size());
    for (const ProductionItem& item : queue) {
        packet << item;
    }
    return packet;
}

orvek::core::Packet& operator>>(orvek::core::Packet& packet, ProductionQueue& queue) {
    unsigned short count = 0;
    packet >> count;
    if (!packet.isGood()) {
        ORVEK_THROW("Production queue ends early.");
    }
    // Read everything first: a refused entry leaves the queue as it was.
    ProductionQueue::Items read;
    read.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        // Each construction takes one name off the packet, so the entries come out in the order
        // written.
        read.emplace_back(queue.getWorld(), packet);
    }
    queue.items.swap(read);
    return packet;
}

} // namespace tarsune::world
