#include "game/World/City.h"

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Rand.h"
#include "game/World/CityManager.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/World.h"

namespace tarsune::world {

const double City::SELL_MULTIPLIER = 0.25;
const double City::CREDITS_PER_PRODUCTION = 8.0;

City::City(World& world)
    : orvek::core::Entity(static_cast<unsigned int>(-1)), player(nullptr), territory(nullptr), tier(0), world(world) {}

City::~City() = default;

namespace {

// Appends the names of one list of the language table that are not taken.
void appendFree(const orvek::core::LanguageManager& language, const std::string& list,
                const std::set<std::string>& taken, std::vector<std::string>& candidates) {
    const unsigned int count = orvek::core::toUnsignedInt(language.get("Cities/" + list + "Count"));
    for (unsigned int i = 0; i < count; ++i) {
        const std::string& name = language.get("Cities/" + list + orvek::core::toString(i));
        if (taken.count(name) == 0) {
            candidates.push_back(name);
        }
    }
}

} // namespace

void City::setName(const std::string& value) {
    if (!value.empty() || !world.isServer()) {
        name = value;
        return;
    }
    // The city's own name is free again for the draw.
    const std::string old = name;
    name.clear();
    std::string drawn;
    bool found = false;
    try {
        found = chooseName(drawn);
    } catch (const std::exception& error) {
        ORVEK_WARNING(std::string("City names cannot be read: ") + error.what());
    }
    if (found) {
        name = drawn;
    } else {
        ORVEK_WARNING("Out of city names: \"" + old + "\" keeps its name.");
        name = old;
    }
}

bool City::chooseName(std::string& result) const {
    std::set<std::string> taken;
    for (const City* city : world.getCityManager().getItems()) {
        if (city != nullptr) {
            taken.insert(city->name);
        }
    }
    const orvek::core::LanguageManager& language = world.getLanguageManager();
    std::vector<std::string> candidates;
    if (player != nullptr && !player->isNative() && player->getFaction() != nullptr) {
        appendFree(language, player->getFaction()->getName(), taken, candidates);
    }
    if (candidates.empty()) {
        appendFree(language, "Neutral", taken, candidates);
    }
    if (candidates.empty()) {
        return false;
    }
    result = candidates[orvek::core::rng->_get(0u, static_cast<unsigned int>(candidates.size() - 1))];
    return true;
}

void City::resetName() {
    std::string drawn;
    if (!chooseName(drawn)) {
        ORVEK_THROW("Out of city names.");
    }
    name = drawn;
}

bool City::hasCoast() const {
    return territory != nullptr && territory->hasWaterNeighbor();
}

} // namespace tarsune::world
