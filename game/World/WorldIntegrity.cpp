#include "game/World/WorldIntegrity.h"

#include <map>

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

const char* const KIND_NAMES[] = {"player", "tile", "city", "unit", "operation", "event"};

std::string named(RecordContext::Kind kind, unsigned int id) {
    return std::string(KIND_NAMES[kind]) + " " + orvek::core::toString(id);
}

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

std::optional<std::string> checkCities(const World& world) {
    std::map<const Territory*, const City*> standing;
    for (const City* city : world.getCityManager().getItems()) {
        if (city == nullptr) {
            continue;
        }
        const std::string name = "City " + orvek::core::toString(city->getID());
        const Territory* territory = city->getTerritory();
        if (city->getPlayer() == nullptr && territory == nullptr) {
            return name + " has no owner-and-tile record.";
        }
        if (city->getPlayer() == nullptr) {
            return name + " has no owner.";
        }
        if (territory == nullptr) {
            return name + " stands on no tile.";
        }
        const auto [other, first] = standing.emplace(territory, city);
        if (!first) {
            return "Cities " + orvek::core::toString(other->second->getID()) + " and " +
                   orvek::core::toString(city->getID()) + " stand on one tile (" +
                   orvek::core::toString(territory->getID()) + ").";
        }
    }
    for (const auto& [territory, city] : standing) {
        if (territory->getCity() != city) {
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

void WorldIntegrity::noteRecord(RecordContext::Kind kind, unsigned int id, unsigned int pass) {
    currentKind = kind;
    currentID = id;
    if (pass < Serializer::Pass::FULL || pass > Serializer::Pass::LINKS || duplicate) {
        return;
    }
    const bool sections[] = {Serializer::Pass::hasValues(pass), Serializer::Pass::hasReferences(pass),
                             Serializer::Pass::hasLinks(pass)};
    for (unsigned int section = 0; section < 3; ++section) {
        if (sections[section] && !seen.emplace(kind, id, section).second) {
            duplicate = "Two " + std::string(kind == RecordContext::CITY ? "cities" : KIND_NAMES[kind]) +
                        (kind == RecordContext::CITY ? "" : "s") + " have the ID " + orvek::core::toString(id) + ".";
            return;
        }
    }
}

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
    if (world.getParameters().getTurn() > WorldParameters::TURN_MAX) {
        return "The world is at turn " + orvek::core::toString(world.getParameters().getTurn()) +
               "; a game's last turn is " + orvek::core::toString(WorldParameters::TURN_MAX) + ".";
    }
    for (const Reference& reference : references) {
        if (!exists(world, reference.kind, reference.id)) {
            std::string from = named(reference.from, reference.fromID);
            from[0] = static_cast<char>(from[0] - 'a' + 'A');
            return from + " names " + reference.what + " " + orvek::core::toString(reference.id) +
                   ", which does not exist.";
        }
    }
    if (std::optional<std::string> fault = checkCities(world)) {
        return fault;
    }
    if (std::optional<std::string> fault = checkUnits(world)) {
        return fault;
    }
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
