/*
 * Holds what production commands share: a city and an item name as fields, and the test whether
 * that city may produce that item now. checkItem settles ownership first, then resolves the name
 * to a ProductionItem and lets productionRefusal judge it. getItemName resolves the name once more
 * for the moment the command is applied.
 */
#include "game/World/Commands/ProductionCommand.h"

#include <exception>

#include "game/World/BuildingType.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/Producable.h"
#include "game/World/ProductionItem.h"
#include "game/World/Requirements.h"
#include "game/World/UnitDesign.h"
#include "game/World/World.h"

namespace tarsune::world {

namespace {

// Why the city may not produce the item now; empty when it may.
std::optional<std::string> productionRefusal(const City& city, const ProductionItem& item) {
    const Producable& producable = item.getProducable();
    // An item with a unit design is judged by the design's own flag and requirements and returns
    // from this branch, so the search through the standing buildings is left to the other items.
    if (const UnitDesign* design = item.getUnitDesign()) {
        if (!design->isProducable() || !design->getRequirements().isSatisfied(city)) {
            return "the city may not produce " + producable.getName() + ".";
        }
        return std::nullopt;
    }
    if (!producable.isProducable() || !producable.getRequirements().isSatisfied(city)) {
        return "the city may not produce " + producable.getName() + ".";
    }
    for (const BuildingType* building : city.getBuildings()) {
        // The city lists building types while the item gives a producable, so the two are compared
        // by name.
        if (building->getName() == producable.getName()) {
            return producable.getName() + " stands in the city already.";
        }
    }
    return std::nullopt;
}

} // namespace

ProductionCommand::ProductionCommand(const City& city, const std::string& item)
    : city(static_cast<unsigned short>(city.getID())), item(item) {}

std::optional<std::string> ProductionCommand::checkItem(const World& world, unsigned int sender) const {
    if (std::optional<std::string> refusal = world.getCityManager().checkOwnCity(city, sender)) {
        return refusal;
    }
    const City* producer = &world.getCityManager().get(city);
    std::unique_ptr<ProductionItem> produced;
    // The name comes from the payload and may fit nothing; an exception thrown while the item is
    // built becomes the refusal's text instead of leaving check.
    try {
        // The item reads the world's tables only.
        produced = std::make_unique<ProductionItem>(const_cast<World&>(world), item);
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    return productionRefusal(*producer, *produced);
}

// Builds the item without catching anything, so call it only for a name that checkItem has taken.
std::string ProductionCommand::getItemName(World& world) const {
    return ProductionItem(world, item).getProducable().getName();
}

void ProductionCommand::describe(CommandFields& fields) {
    fields.u16(city);
    fields.text(item);
}

} // namespace tarsune::world
