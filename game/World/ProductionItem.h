#pragma once

#include <memory>
#include <string>

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class Producable;
class UnitDesign;
class World;

// One entry of a city's production queue, named by its producable. A
// building type, operation type or infinite producable is the world's shared
// definition; a unit design is a private copy that the entry owns.
class ProductionItem {
public:
    // Resolves the name; throws orvek::core::Exception when it names nothing
    // the world could produce.
    ProductionItem(World& world, const std::string& name);
    // Reads the entry's name from the packet and resolves it; throws when the
    // packet ends early or the name is refused.
    ProductionItem(World& world, orvek::core::Packet& packet);
    // Copies a unit design, shares anything else.
    ProductionItem(const ProductionItem& other);
    ProductionItem(ProductionItem&& other) noexcept;
    ProductionItem& operator=(const ProductionItem& other);
    ProductionItem& operator=(ProductionItem&& other) noexcept;
    ~ProductionItem();

    // First match wins: the world's infinite producables, building types,
    // operation types; otherwise a unit design whose name holds four parts
    // that all exist. A refused name throws and leaves the entry as it was.
    void setProducable(World& world, const std::string& name);
    const Producable& getProducable() const { return *producable; }
    // The owned unit design, or null when the entry shares a definition.
    const UnitDesign* getUnitDesign() const { return design.get(); }

    // Compares the producable's name exactly (letter case counts).
    bool operator==(const std::string& name) const;

private:
    std::unique_ptr<UnitDesign> design;
    const Producable* producable;
};

// The entry's body: the producable's name.
orvek::core::Packet& operator<<(orvek::core::Packet& packet, const ProductionItem& item);

} // namespace tarsune::world
