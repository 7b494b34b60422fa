/*
 * Resolves a name to a producable, which is either borrowed from one of the world's managers or a
 * unit design the item owns itself. Both naming constructors go through setProducable, and the
 * packet form is just the name, which the reading constructor resolves again. While design is set,
 * producable points into it, so copying, moving and reassigning must keep the two in step.
 */
#include "game/World/ProductionItem.h"

#include <utility>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/InfiniteProducableManager.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/UnitDesign.h"
#include "game/World/World.h"

namespace tarsune::world {

namespace {

std::string readName(orvek::core::Packet& packet) {
    std::string name;
    packet >> name;
    if (!packet.isGood()) {
        ORVEK_THROW("Production item ends early.");
    }
    return name;
}

} // namespace

ProductionItem::ProductionItem(World& world, const std::string& name) : producable(nullptr) {
    setProducable(world, name);
}

ProductionItem::ProductionItem(World& world, orvek::core::Packet& packet) : producable(nullptr) {
    setProducable(world, readName(packet));
}

// A copied design has its own address, so producable must come from the new design, not from
// other. This needs design to be declared before producable.
ProductionItem::ProductionItem(const ProductionItem& other)
    : design(other.design ? std::make_unique<UnitDesign>(*other.design) : nullptr),
      producable(design ? design.get() : other.producable) {}

ProductionItem::ProductionItem(ProductionItem&& other) noexcept
    : design(std::move(other.design)), producable(other.producable) {
    // The design itself stays where it was on the heap; only the source's pointer to it has to go.
    other.producable = nullptr;
}

ProductionItem& ProductionItem::operator=(const ProductionItem& other) {
    if (this != &other) {
        // Copying first means that an exception from it leaves this item as it was.
        ProductionItem copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ProductionItem& ProductionItem::operator=(ProductionItem&& other) noexcept {
    if (this != &other) {
        design = std::move(other.design);
        producable = other.producable;
        other.producable = nullptr;
    }
    return *this;
}

ProductionItem::~ProductionItem() = default;

void ProductionItem::setProducable(World& world, const std::string& name) {
    // The managers are asked in turn before the name is parsed as a design, so their entries win
    // over a design of the same name.
    if (const Producable* found = world.getInfiniteProducableManager().contains(name)) {
        design.reset();
        producable = found;
        return;
    }
    if (const Producable* found = world.getBuildingTypeManager().contains(name)) {
        design.reset();
        producable = found;
        return;
    }
    if (const Producable* found = world.getOperationTypeManager().contains(name)) {
        design.reset();
        producable = found;
        return;
    }
    std::string parts[4];
    std::string displayName;
    if (!UnitDesign::parseParts(name, parts, displayName)) {
        ORVEK_THROW("Unknown producable \"" + name + "\".");
    }
    // Built aside, so that a refused name leaves the previous design and producable in place.
    std::unique_ptr<UnitDesign> made;
    try {
        made = std::make_unique<UnitDesign>(world, name);
    } catch (const std::exception& error) {
        ORVEK_THROW("Unknown producable \"" + name + "\": " + error.what());
    }
    design = std::move(made);
    producable = design.get();
}

bool ProductionItem::operator==(const std::string& name) const {
    // A moved-from item holds null and equals no name.
    return producable != nullptr && producable->getName() == name;
}

orvek::core::Packet& operator<<(orvek::core::Packet& packet, const ProductionItem& item) {
    return packet << item.getProducable().getName();
}

} // namespace tarsune::world
