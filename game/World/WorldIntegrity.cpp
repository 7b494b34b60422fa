/*
 * Collects notes on records and on the IDs they name while a world is being read, then checks the
 * finished world against them and against its own links. A record must be noted before its
 * references, since each reference is filed under the record noted last. The check runs from the
 * notes to the tiles, cities, units and headquarters, and returns a sentence on the first fault it
 * meets, or nothing when it finds none. It changes neither the notes nor the world.
 */
#include "game/World/WorldIntegrity.h"

#include <algorithm>

#include "engine/Core/LexicalCast.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/EventManager.h"
#include "game/World/OperationManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

namespace {

// Indexed by RecordContext::Kind, so the order must match that enumeration. KINDS has no entry
// here and must not be used as an index. The names have to begin with a lower-case letter, because
// check turns the first one into a capital by arithmetic.
const char* const KIND_NAMES[] = {"player", "tile", "city", "unit", "operation", "event"};

std::string named(RecordContext::Kind kind, unsigned int id) {
    return std::string(KIND_NAMES[kind]) + " " + orvek::core::toString(id);
}

// Looks the ID up in the manager for its kind. KINDS stands for no record at all, so nothing of
// that kind exists.
bool exists(const World& world, RecordContext::Kind kind, unsigned int id) {
    switch (kind) {
    case RecordContext::PLAYER:
        return world.getPlayerManager().contains(id) != nullptr;
    case RecordContext::TERRITORY:
        return world.getTerritoryManager().contains(id) != nullptr;
    case RecordContext::CITY:
        return world.getCityManager().contains(id) != nullptr;
    case RecordContext::UNIT:
        return world.getUnitManager().contains(id) != nullptr;
    case RecordContext::OPERATION:
        return world.getOperationManager().contains(id) != nullptr;
    case RecordContext::EVENT:
        return world.getEventManager().contains(id) != nullptr;
    case RecordContext::KINDS:
        break;
    }
    return false;
}

// Makes sure that cities and tiles agree in both directions. The first loop files each city under
// its tile, the second asks that tile to name the city back, and the third finds tiles naming a
// city that stands somewhere else.
std::optional<std::string> checkCities(const World& world) {
    // The city on each tile, by tile ID.
    const std::vector<Territory*>& tiles = world.getTerritoryManager().getItems();
    std::vector<const City*> standing(tiles.size(), nullptr);
    for (const City* city : world.getCityManager().getItems()) {
        if (city == nullptr) {
            continue;
        }
        const std::string name = "City " + orvek::core::toString(city->getID());
        const Territory* territory = city->getTerritory();
        // Tested before the two single cases, so that a city lacking both gets its own message
        // instead of only the one about the owner.
        if (city->getPlayer() == nullptr && territory == nullptr) {
            return name + " has no owner-and-tile record.";
        }
        if (city->getPlayer() == nullptr) {
            return name + " has no owner.";
        }
        if (territory == nullptr) {
            return name + " stands on no tile.";
        }
        const unsigned int at = territory->getID();
        // The range test must come first, as it guards the index. Comparing pointers then shows
        // that the territory is the one the map holds under that ID and not another object with
        // the same number.
        if (at >= standing.size() || tiles[at] != territory) {
            return name + " stands on tile " + orvek::core::toString(at) + ", which is not the map's.";
        }
        // If city 3 is already filed under tile 40 when city 5 arrives, the message names 3 and 5
        // and tile 40.
        if (const City* other = standing[at]; other != nullptr) {
            return "Cities " + orvek::core::toString(other->getID()) + " and " +
                   orvek::core::toString(city->getID()) + " stand on one tile (" + orvek::core::toString(at) +
                   ").";
        }
        standing[at] = city;
    }
    for (std::size_t at = 0; at < standing.size(); ++at) {
        const City* city = standing[at];
        const Territory* territory = tiles[at];
        // A slot of tiles may be null, but a city was filed only where the slot held its
        // territory, so testing city first also protects the call on territory.
        if (city != nullptr && territory->getCity() != city) {
            return "City " + orvek::core::toString(city->getID()) + " stands on tile " +
                   orvek::core::toString(territory->getID()) + ", which does not name it as its city.";
        }
    }
    for (const Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory != nullptr && territory->getCity() != nullptr &&
            territory->getCity()->getTerritory() != territory) {
            return "Tile " + orvek::core::toString(territory->getID()) + " names city " +
                   orvek::core::toString(territory->getCity()->getID()) + ", which stands elsewhere.";
        }
    }
    return std::nullopt;
}

// Every tile of the map stands in its slot, and there are no others; a
// world whose map is not yet made has no tiles at all.
std::optional<std::string> checkTiles(const World& world) {
    const std::vector<Territory*>& tiles = world.getTerritoryManager().getItems();
    if (std::none_of(tiles.begin(), tiles.end(), [](const Territory* tile) { return tile != nullptr; })) {
        return std::nullopt;
    }
    const orvek::core::Vector dimension = world.getParameters().getDimension();
    // A side of zero or less counts as no tiles, because converting a negative float to an
    // unsigned type is undefined.
    const auto side = [](float length) { return length > 0.0f ? static_cast<std::size_t>(length) : std::size_t{0}; };
    const std::size_t count = side(dimension.getX()) * side(dimension.getY());
    // Running to the larger of the two sizes finds both faults: a 10 by 8 map needs IDs 0 to 79,
    // so a table that ends at 78 lacks tile 79, while a tile in slot 80 is outside. Empty slots
    // past the count are accepted.
    for (std::size_t id = 0; id < std::max(count, tiles.size()); ++id) {
        const Territory* tile = id < tiles.size() ? tiles[id] : nullptr;
        if (id >= count && tile != nullptr) {
            return "Tile " + orvek::core::toString(static_cast<unsigned int>(id)) + " lies outside the map of " +
                   orvek::core::toString(static_cast<unsigned int>(count)) + " tiles.";
        }
        if (id < count && tile == nullptr) {
            return "The map of " + orvek::core::toString(static_cast<unsigned int>(count)) + " tiles has no tile " +
                   orvek::core::toString(static_cast<unsigned int>(id)) + ".";
        }
    }
    return std::nullopt;
}

// Requires an owner and a tile for each unit, and that transport and freight name each other. A
// unit that is itself being carried must still have a tile.
std::optional<std::string> checkUnits(const World& world) {
    const std::vector<Unit*>& units = world.getUnitManager().getItems();
    for (const Unit* unit : units) {
        if (unit == nullptr) {
            continue;
        }
        const std::string name = "Unit " + orvek::core::toString(unit->getID());
        if (unit->getPlayer() == nullptr) {
            return name + " has no owner.";
        }
        if (unit->getTerritory() == nullptr) {
            return name + " stands on no tile.";
        }
        if (unit->getTransport() == unit || unit->getFreight() == unit) {
            return name + " carries itself.";
        }
        if (const Unit* transport = unit->getTransport(); transport != nullptr && transport->getFreight() != unit) {
            return name + " is carried by unit " + orvek::core::toString(transport->getID()) +
                   ", which does not carry it.";
        }
        if (const Unit* freight = unit->getFreight(); freight != nullptr && freight->getTransport() != unit) {
            return name + " carries unit " + orvek::core::toString(freight->getID()) +
                   ", which is not carried by it.";
        }
        // A ring of transports comes back to where it began; a chain ends
        // within as many steps as there are units.
        const Unit* step = unit->getTransport();
        // Pairs can agree and still form a ring: with A carried by B, B by C and C by A, the walk
        // from A returns on its third step. The bound also ends a walk that runs into a ring its
        // starting unit is not part of; that ring is found from its own members.
        for (std::size_t n = 0; step != nullptr && n < units.size(); ++n) {
            if (step == unit) {
                return name + " is carried in a ring of units that carry each other.";
            }
            step = step->getTransport();
        }
    }
    return std::nullopt;
}

} // namespace

// Makes this the current record even when the pass is out of range or a duplicate is already
// known, so later references are still filed under the right one. Only the first duplicate is
// kept.
void WorldIntegrity::noteRecord(RecordContext::Kind kind, unsigned int id, unsigned int pass) {
    currentKind = kind;
    currentID = id;
    if (pass < Serializer::Pass::FULL || pass > Serializer::Pass::LINKS || duplicate) {
        return;
    }
    // A record may be read in several passes, each covering some of its sections, so an ID seen
    // twice is no fault in itself. Only the same section read twice for one kind and ID is.
    const bool sections[] = {Serializer::Pass::hasValues(pass), Serializer::Pass::hasReferences(pass),
                             Serializer::Pass::hasLinks(pass)};
    std::vector<unsigned char>& table = seen[kind];
    if (id >= table.size()) {
        // Grows to at least twice the size, so rising IDs do not resize the table each time: from
        // 8 entries, ID 8 leads to 16 and ID 40 to 41. New entries are 0, meaning no section has
        // been seen.
        table.resize(std::max<std::size_t>(id + 1, table.size() * 2), 0);
    }
    for (unsigned int section = 0; section < 3; ++section) {
        const auto bit = static_cast<unsigned char>(1u << section);
        // If city 7 already has bit 1 set for its values, a links section adds bit 4 and makes 5.
        // Another values section for city 7 then meets bit 1 and is reported.
        if (sections[section] && (table[id] & bit) != 0) {
            duplicate = "Two " + std::string(kind == RecordContext::CITY ? "cities" : KIND_NAMES[kind]) +
                        (kind == RecordContext::CITY ? "" : "s") + " have the ID " + orvek::core::toString(id) + ".";
            return;
        }
        if (sections[section]) {
            table[id] = static_cast<unsigned char>(table[id] | bit);
        }
    }
}

// Only stores the reference, because the record it names may come later in the reading; check
// looks it up once the world is complete. Without a current record there is nothing to file it
// under, and it is dropped.
void WorldIntegrity::noteReference(RecordContext::Kind kind, unsigned int id, const char* what) {
    if (currentKind == RecordContext::KINDS) {
        return;
    }
    references.push_back(Reference{currentKind, currentID, kind, id, what});
}

std::optional<std::string> WorldIntegrity::check(const World& world) const {
    if (duplicate) {
        return duplicate;
    }
    // The last turn itself is still accepted.
    if (world.getParameters().getTurn() > WorldParameters::TURN_MAX) {
        return "The world is at turn " + orvek::core::toString(world.getParameters().getTurn()) +
               "; a game's last turn is " + orvek::core::toString(WorldParameters::TURN_MAX) + ".";
    }
    for (const Reference& reference : references) {
        if (!exists(world, reference.kind, reference.id)) {
            std::string from = named(reference.from, reference.fromID);
            // Turns "city 4" into "City 4" for the start of the sentence.
            from[0] = static_cast<char>(from[0] - 'a' + 'A');
            return from + " names " + reference.what + " " + orvek::core::toString(reference.id) +
                   ", which does not exist.";
        }
    }
    if (std::optional<std::string> fault = checkTiles(world)) {
        return fault;
    }
    if (std::optional<std::string> fault = checkCities(world)) {
        return fault;
    }
    if (std::optional<std::string> fault = checkUnits(world)) {
        return fault;
    }
    // A player without headquarters passes. The city's owner is known to be set by now, since
    // checkCities has already refused any listed city without one.
    for (const Player* player : world.getPlayerManager().getItems()) {
        if (player != nullptr && player->getHeadquarters() != nullptr &&
            player->getHeadquarters()->getPlayer() != player) {
            return "The headquarters of player " + orvek::core::toString(player->getID()) + " stand in city " +
                   orvek::core::toString(player->getHeadquarters()->getID()) + " of another player.";
        }
    }
    return std::nullopt;
}

} // namespace tarsune::world
