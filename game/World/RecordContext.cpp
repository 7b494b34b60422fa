/*
 * Answers whether an entity will exist once the records read so far are applied, without touching
 * the world. Readers report each creation or removal through setPresent, and has lets those notes
 * override the world's own tables. The note methods pass on to an integrity check when one is set
 * and otherwise do nothing.
 */
#include "game/World/RecordContext.h"

#include "game/World/CityManager.h"
#include "game/World/EventManager.h"
#include "game/World/OperationManager.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/TerritoryManager.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldIntegrity.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

// Dimension and version start as the world's current values and are copies, so setting them here
// leaves the world alone.
RecordContext::RecordContext(World& world)
    : world(world),
      dimension(world.getParameters().getDimension()),
      version(world.getSerializer().getVersion().toString()) {}

// The kind indexes the changes before the switch sees it, so it must be a real table, never KINDS.
bool RecordContext::has(Kind kind, unsigned int id) const {
    const auto change = changes[kind].find(id);
    // A noted change outranks the table: if the world holds unit 7 but a record removed it, the
    // stored false is the answer.
    if (change != changes[kind].end()) {
        return change->second;
    }
    switch (kind) {
    case PLAYER:
        return world.getPlayerManager().contains(id) != nullptr;
    case TERRITORY:
        return world.getTerritoryManager().contains(id) != nullptr;
    case CITY:
        return world.getCityManager().contains(id) != nullptr;
    case UNIT:
        return world.getUnitManager().contains(id) != nullptr;
    case OPERATION:
        return world.getOperationManager().contains(id) != nullptr;
    case EVENT:
        return world.getEventManager().contains(id) != nullptr;
    case KINDS:
        break;
    }
    return false;
}

void RecordContext::setPresent(Kind kind, unsigned int id, bool present) {
    // The latest note for an ID replaces the earlier one, so removing and then creating an entity
    // leaves it present.
    changes[kind][id] = present;
}

void RecordContext::noteRecord(Kind kind, unsigned int id, unsigned int pass) {
    if (integrity != nullptr) {
        integrity->noteRecord(kind, id, pass);
    }
}

void RecordContext::noteReference(Kind kind, unsigned int id, const char* what) const {
    if (integrity != nullptr) {
        integrity->noteReference(kind, id, what);
    }
}

} // namespace tarsune::world
