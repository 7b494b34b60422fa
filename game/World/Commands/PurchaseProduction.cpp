/*
 * Buys an item for a city, either for an entry of its production queue or, with index -1, apart
 * from the queue. check adds the index range and the city's ability to buy to the shared item
 * test; apply then hands the resolved name and the index to the city.
 */
#include "game/World/Commands/PurchaseProduction.h"

#include <memory>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/Producable.h"
#include "game/World/ProductionItem.h"
#include "game/World/ProductionQueue.h"
#include "game/World/World.h"

namespace tarsune::world {

PurchaseProduction::PurchaseProduction(const City& city, const std::string& item, int index)
    : ProductionCommand(city, item), index(static_cast<signed char>(index)) {
    // The parameter is tested, not the member, which the cast has narrowed already: 255 would be
    // stored as -1 and pass for a purchase apart from the queue.
    if (index < -1 || index > INDEX_MAX) {
        throw orvek::core::Exception("A purchase cannot name queue entry " + orvek::core::toString(index) + ".");
    }
}

std::optional<std::string> PurchaseProduction::check(const World& world, unsigned int sender) const {
    std::optional<std::string> refusal = checkItem(world, sender);
    if (refusal) {
        return refusal;
    }
    const City& buyer = world.getCityManager().get(city);
    // A payload can hold any signed byte, so the lower bound is tested again. index >= 0 must come
    // before the cast, which would turn -1 into a huge number. With three entries, -1 to 2 pass
    // and 3 is refused.
    if (index < -1 || (index >= 0 && static_cast<std::size_t>(index) >= buyer.getProductionQueue().size())) {
        return "Invalid item ID \"" + orvek::core::toString(static_cast<int>(index)) + "\".";
    }
    const ProductionItem bought(const_cast<World&>(world), item);
    if (!buyer.canPurchase(bought.getProducable())) {
        return "the city cannot buy " + bought.getProducable().getName() + " now.";
    }
    return std::nullopt;
}

void PurchaseProduction::apply(World& world, unsigned int) const {
    world.getCityManager().get(city).purchaseProduction(getItemName(world), index);
}

void PurchaseProduction::describe(CommandFields& fields) {
    ProductionCommand::describe(fields);
    fields.s8(index);
}

} // namespace tarsune::world
