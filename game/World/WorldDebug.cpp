/*
 * Carries out the two debug commands, add and print, on a running world. World::add picks a helper
 * by category, and the helper resolves the name through the matching content manager, then changes
 * the player or the world through the ordinary calls: completeResearch, Unit::addToWorld, or the
 * operation table with its message. A request that finds nothing to add logs a warning rather than
 * throwing, except for a missing row in the fixed unit list. World::print changes no game state;
 * it writes to standard output or to the log, switching off the shared logger's time stamps while
 * it does.
 */
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <mutex>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "game/Core/Data.h"
#include "game/World/AI/AI.h"
#include "game/World/Faction.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Sorter.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

// The debug commands: units, technologies and the like handed to a player, and the world printed.

// Debug commands.

namespace {

// What "Unit" "all" hands out, in this order: unit type, weapon, device and
// armour of each spec.
struct DebugUnitSpec {
    // The rows below fill these four fields by position and all have the same type, so a changed
    // field order would still compile but send the wrong names to the spec lookup.
    const char* unitType;
    const char* weaponType;
    const char* deviceType;
    const char* armorType;
};

// "None" is passed to the lookup like any other name, so an empty slot must still be written out.
// The third row, for example, asks for the spec made of "Trooper0", "Sniper0", "None" and
// "Armor0". The walk ends at the first row the data lacks, so the rows after it are not handed
// out.
constexpr DebugUnitSpec DEBUG_UNIT_SPECS[] = {
    {"Colonizer", "None", "None", "None"},
    {"Former", "None", "None", "None"},
    {"Trooper0", "Sniper0", "None", "Armor0"},
    {"Trooper1", "Flame1", "None", "None"},
    {"Trooper1Shock", "Sniper1", "None", "Armor3"},
    {"Trooper2", "Flame2", "None", "None"},
    {"ATV0", "Missile0", "None", "None"},
    {"ATV1", "Missile1", "None", "None"},
    {"ATV2", "Missile2", "None", "None"},
    {"Tank0", "Artillery0", "None", "Armor0"},
    {"Tank1", "Cannon1", "None", "Armor0"},
    {"Tank2", "Flak2", "None", "None"},
    {"Mech0", "Laser0", "None", "None"},
    {"Mech1", "Laser1", "None", "None"},
    {"Mech2", "Laser2", "None", "None"},
    {"Aircraft0", "Automatic0", "None", "None"},
    {"Aircraft1", "Automatic1", "None", "None"},
    {"Aircraft2", "Automatic2", "ConvertNative", "None"},
    {"Watercraft0", "Cannon0", "None", "None"},
    {"Watercraft1", "Cannon1", "None", "None"},
    {"Watercraft2", "Artillery2", "None", "None"},
    {"Bug0", "Bug0", "None", "None"},
    {"BugQueen", "Bug0", "None", "None"},
    {"SpitterBug", "SpitterBug", "None", "None"},
    {"QueenFlyer", "QueenFlyer", "None", "None"},
    {"Flyer", "Flyer", "None", "None"},
    {"Giant", "Giant", "None", "None"},
    {"Shark", "Shark", "None", "None"},
    {"Leviathan", "Leviathan", "None", "None"},
    {"Aspidoch", "Aspidoch", "None", "None"},
};

void warnNoPlaceForUnits(const Player& player) {
    ORVEK_WARNING("No unit added: player " + orvek::core::toString(player.getID()) +
                  " owns no unit on the map to place new units beside.");
}

void addUnit(World& world, const UnitSpec& spec, Territory& territory, Player& player) {
    Unit::addToWorld(*new Unit(world, spec, territory, player));
}

// The operation enters the manager's table before the message goes out, so a receiver of
// OPERATION_CREATED can already find it there.
void addOperation(World& world, const OperationType& type, Player& player) {
    auto* operation = new Operation(world, type, player);
    world.getOperationManager().add(operation);
    world.sendMessage(WorldMessage::OPERATION_CREATED, operation);
}

// The world stays const because the change happens in the player. Neither path tests here whether
// a technology is hidden or already known to the player; completeResearch is called regardless.
bool addTechnologies(const World& world, const std::string& name, Player& player) {
    if (name == "all") {
        const std::vector<Technology*> technologies = world.getTechnologyManager().getAll();
        if (technologies.empty()) {
            // This only warns: the loop then has nothing to do and the result is still true, as
            // for every "all" request that runs to its end.
            ORVEK_WARNING("No technology to add: the data defines none.");
        }
        for (Technology* technology : technologies) {
            player.completeResearch(*technology);
        }
        return true;
    }
    Technology* technology = world.getTechnologyManager().contains(name);
    if (technology == nullptr) {
        ORVEK_WARNING("Technology \"" + name + "\" does not exist; nothing added.");
        return false;
    }
    player.completeResearch(*technology);
    return true;
}

bool addUnits(World& world, const std::string& name, Player& player) {
    // Every new unit stands where the player's first unit stands at the call.
    const std::vector<Unit*> units = player.getUnits();
    // Null both when the player has no units and when the first unit has no territory, so one test
    // covers both cases below. Only the first unit is asked; where the others stand plays no part.
    Territory* territory = units.empty() ? nullptr : units.front()->getTerritory();
    if (name == "all") {
        if (territory == nullptr) {
            warnNoPlaceForUnits(player);
            return true;
        }
        // A row the data does not define throws from the lookup; the units
        // placed before it stay.
        for (const DebugUnitSpec& row : DEBUG_UNIT_SPECS) {
            // The "all" path finds a spec by its four parts, whereas the named path below looks up
            // one complete spec name.
            UnitSpec* spec = world.getUnitSpecManager().get(row.unitType, row.weaponType, row.deviceType, row.armorType);
            addUnit(world, *spec, *territory, player);
        }
        return true;
    }
    // Despite its name, contains returns the spec itself, or null when there is none. The name is
    // checked before the place, so an unknown name is reported as such even for a player without
    // units.
    UnitSpec* spec = world.getUnitSpecManager().contains(name);
    if (spec == nullptr) {
        ORVEK_WARNING("Unit spec \"" + name + "\" does not exist; nothing added.");
        return false;
    }
    if (territory == nullptr) {
        warnNoPlaceForUnits(player);
        return false;
    }
    addUnit(world, *spec, *territory, player);
    return true;
}

// The hidden test applies to "all" alone: a hidden operation type asked for by its exact name is
// still added.
bool addOperations(World& world, const std::string& name, Player& player) {
    if (name == "all") {
        unsigned int added = 0;
        for (const OperationType* type : world.getOperationTypeManager().getAll()) {
            if (!type->isHidden()) {
                addOperation(world, *type, player);
                ++added;
            }
        }
        if (added == 0) {
            ORVEK_WARNING("No operation added: the data defines no operation type that is not hidden.");
        }
        return true;
    }
    const OperationType* type = world.getOperationTypeManager().contains(name);
    if (type == nullptr) {
        ORVEK_WARNING("Operation type \"" + name + "\" does not exist; nothing added.");
        return false;
    }
    addOperation(world, *type, player);
    return true;
}

// Turns the log's time stamps off for its lifetime, and back as they were.
class TimeStampsOff {
public:
    // Keeps the earlier setting instead of assuming it was on, so nested guards work: an inner one
    // saves false and restores false, and the outer one then brings back the original value. The
    // destructor also runs on an early return or an exception. Copying is deleted because a second
    // owner would restore the setting a second time, at the wrong moment.
    TimeStampsOff() : before(orvek::core::logger.isPrintTimeStamps()) {
        orvek::core::logger.setPrintTimeStamps(false);
    }
    ~TimeStampsOff() { orvek::core::logger.setPrintTimeStamps(before); }
    TimeStampsOff(const TimeStampsOff&) = delete;
    TimeStampsOff& operator=(const TimeStampsOff&) = delete;

private:
    bool before;
};

} // namespace

// The result does not always mean that something was added. For a player without units, "Unit"
// with "all" logs a warning and returns true, while "Unit" with a valid spec name logs the same
// warning and returns false.
bool World::add(const std::string& category, const std::string& name, Player& player) {
    if (category == "Technology") {
        return addTechnologies(*this, name, player);
    }
    if (category == "Unit") {
        return addUnits(*this, name, player);
    }
    if (category == "Operation") {
        return addOperations(*this, name, player);
    }
    ORVEK_WARNING("Nothing to add under \"" + category + "\": the categories are \"Technology\", \"Unit\" and "
                  "\"Operation\".");
    return false;
}

void World::print(const std::string& keyword) const {
    if (keyword == "playerResources") {
        const TimeStampsOff timeStampsOff;
        bool any = false;
        // The player table can hold null slots. They are skipped without setting the flag, so a
        // table of nothing but null slots gets the same warning as one of length zero.
        for (const Player* player : playerManager->getItems()) {
            if (player == nullptr) {
                continue;
            }
            any = true;
            std::cout << " * " << player->getFactionName() << std::endl;
            // The stock comes first and the income per turn follows in parentheses: a stock of 12
            // with an income of 3 prints "Food: 12 (3)". Production has no stock here, so its line
            // shows the parentheses alone.
            std::cout << "Food: " << player->getFood() << " (" << player->getFoodPerTurn() << ")" << std::endl;
            std::cout << "Minerals: " << player->getMinerals() << " (" << player->getMineralsPerTurn() << ")"
                      << std::endl;
            std::cout << "Production: (" << player->getGrossProductionPerTurn() << ")" << std::endl;
            std::cout << "Research: " << player->getResearch() << " (" << player->getResearchPerTurn(true) << ")"
                      << std::endl;
            std::cout << "Credits: " << player->getCredits() << " (" << player->getCreditsPerTurn(true) << ")"
                      << std::endl;
            std::cout << "Morale: " << player->getMorale() << std::endl;
        }
        if (!any) {
            ORVEK_WARNING("No player resources to print: the player table is empty.");
        }
    } else if (keyword == "technologies") {
        const std::vector<Player*>& players = playerManager->getItems();
        // Testing for an empty table first matters, since front on an empty vector is undefined.
        // Slot 0 may also be null in a filled table, and both cases end in the warning.
        const Player* player = players.empty() ? nullptr : players.front();
        if (player == nullptr) {
            ORVEK_WARNING("No technologies printed: no player holds slot 0 of the player table.");
            return;
        }
        // Created after the early return, so the warning above is logged under the caller's own
        // time stamp setting.
        const TimeStampsOff timeStampsOff;
        for (const Technology* technology : sorter->getTechnologies()) {
            if (!technology->isHidden()) {
                orvek::core::logger.logInfo(technology->getInfo(parameters, player));
                // The empty entry separates one description from the next.
                orvek::core::logger.logInfo("");
            }
        }
    }
}

} // namespace tarsune::world
