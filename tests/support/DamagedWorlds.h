/*
 * Builds one live server world and turns it into a list of saved games, each paired with text to
 * look for in the loader's refusal. Two kinds of fault are used: some bend the world's objects
 * before it is serialized, others leave the world alone and add or cut record bytes in the
 * finished stream. The cases share the same world, so a bent object is put back before the next
 * case is written, and the order of the steps matters. Byte edits rely on a record serialized on
 * its own matching the bytes it has inside the whole stream.
 */
#pragma once

// Saved games whose records each read, but whose world does not hold
// together: a server world of two players with two cities, made in this
// process from the game's data, written whole once and then once for each
// fault, with the fault put into the world (or its records) just before it
// is written. Shared by the tests of the loaders that must refuse them.

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Vector.h"
#include "game/Core/Data.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/support/WorldLoader.h"

namespace testsupport {

// One case for a loader test: a label, the bytes to load and the expected refusal. An empty reason
// marks the undamaged game, so a test has to tell that entry apart before it looks for a refusal.
struct DamagedWorld {
    // Not owned: the entries below point it at string literals, which outlive the list.
    const char* what;
    // The header record and the world, as the client sends a saved game.
    orvek::core::Packet contents;
    // A part of the reason the loader gives.
    std::string reason;
};

namespace damagedworlds {

using tarsune::world::City;
using tarsune::world::Serializer;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::World;

// The saved game of the world as it stands, then the edit applied to its bytes.
inline orvek::core::Packet write(World& world, const std::function<void(std::string&)>& edit = nullptr) {
    // The header goes in front of the world in the same packet. The edit then works on a string
    // copy of both, and a new packet is made from the result, so an edit can change the length
    // freely.
    orvek::core::Packet contents;
    world.getSerializer().serializeSaveGameHeader(contents);
    world.getSerializer().serializeWorld(contents);
    std::string bytes = contents.getData();
    if (edit) {
        edit(bytes);
    }
    return orvek::core::Packet(bytes);
}

// Takes a record's bytes out of the stream.
inline void erase(std::string& bytes, const std::string& record) {
    // Takes out the first match only, and leaves the stream as it was when there is none. A record
    // that no longer matches the world's state would therefore give an undamaged game without any
    // error here.
    const std::size_t at = bytes.find(record);
    if (at != std::string::npos) {
        bytes.erase(at, record.size());
    }
}

// Founds a city the way play does, through a settler's order, rather than by building a City
// directly. It tries the tiles in table order and returns the first city that results, or null
// when no tile takes one.
inline City* foundCity(World& world, tarsune::world::Player& player) {
    for (Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory == nullptr || !territory->isLand() || !territory->canAddCity(player)) {
            continue;
        }
        // The settler joins the unit manager before it gets a target and an order. One whose order
        // founds nothing is not taken out again here; the search goes on with a new settler on the
        // next tile.
        auto* settler = new Unit(world, *world.getUnitSpecManager().get("Settler", "None", "None", "None"), *territory,
                                 player);
        world.getUnitManager().add(settler);
        settler->setTarget(territory, false);
        settler->setOrderByName("BuildCity", false);
        settler->executeOrder();
        // Success is read from the tile, since the order's own outcome is not looked at.
        if (territory->getCity() != nullptr) {
            return territory->getCity();
        }
    }
    return nullptr;
}

} // namespace damagedworlds

// The saved game whole (first, with an empty reason), then one for each fault.
inline std::vector<DamagedWorld> makeDamagedWorlds() {
    using namespace damagedworlds;
    // Declared before the world, which is constructed with it, so that it is destroyed after the
    // world.
    orvek::core::LanguageManager language("language");
    language.setFromDirectory(tarsune::core::Data::DIRECTORY + "Core/Languages/English/");
    World world(language, true, 1);
    WorldLoader loader(world);
    loader.load(tarsune::core::Data::DIRECTORY);
    // The size is set after loading and before create(), which makes the map.
    world.getParameters().setSize(0);
    tarsune::world::PlayerManager& players = world.getPlayerManager();
    // Player 0 is human and named, player 1 is run by the AI and has an empty name. The available
    // factions are asked for again for each player, and at() throws if none is left.
    for (unsigned int id = 0; id < 2; ++id) {
        tarsune::world::Player* player = players.create(world, id, id == 0 ? "Player" : "");
        player->setHumanControlled(id == 0);
        player->setAIControlled(id != 0);
        player->setFaction(players.getAvailablePlayerFactions().at(0));
    }
    world.create(11);
    world.setControllerID(0);
    tarsune::world::Player& owner = players.get(0);
    // Both cities go to player 0. The headquarters case near the end depends on this, as it needs
    // a city that is not player 1's.
    City* first = foundCity(world, owner);
    City* second = foundCity(world, owner);
    std::vector<Unit*> units;
    // The manager's table can have empty slots. The units are gathered in table order, so units[0]
    // stands before units[1], which the transport cases at the end need.
    for (Unit* unit : world.getUnitManager().getItems()) {
        if (unit != nullptr) {
            units.push_back(unit);
        }
    }
    Territory* bare = nullptr;
    for (Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory != nullptr && territory->getCity() == nullptr) {
            bare = territory;
            break;
        }
    }
    std::vector<DamagedWorld> worlds;
    // Without two cities, two units and a tile free of a city the cases cannot be made, and the
    // caller gets an empty list, without even the whole game.
    if (first == nullptr || second == nullptr || units.size() < 2 || bare == nullptr) {
        return worlds;
    }
    Unit& unit = *units[0];
    Unit& other = *units[1];
    Serializer& serializer = world.getSerializer();
    // Returns the bytes of a single record, for appending a duplicate or for finding the record to
    // erase. Inside the lambda, write is the callable passed in and not the function above.
    const auto record = [&serializer](auto write) {
        orvek::core::Packet packet;
        write(serializer, packet);
        return packet.getData();
    };
    const std::string cityAgain =
        record([&](Serializer& s, orvek::core::Packet& p) { s.serializeCity(*first, p, Serializer::Pass::VALUES); });
    const std::string unitAgain =
        record([&](Serializer& s, orvek::core::Packet& p) { s.serializeUnit(unit, p, Serializer::Pass::VALUES); });
    // Taken before the first fault but erased from a stream written several cases later, so the
    // cases between must leave this unit's references as they found them.
    const std::string unitOwner = record(
        [&](Serializer& s, orvek::core::Packet& p) { s.serializeUnit(unit, p, Serializer::Pass::REFERENCES); });
    const std::string cityID = std::to_string(first->getID());
    const std::string unitID = std::to_string(unit.getID());

    worlds.push_back({"the whole world", write(world), ""});
    // The values record is appended after a complete world, so its ID is met a second time.
    worlds.push_back({"two cities of one ID", write(world, [&](std::string& bytes) { bytes += cityAgain; }),
                      "Two cities have the ID " + cityID + "."});
    worlds.push_back({"two units of one ID", write(world, [&](std::string& bytes) { bytes += unitAgain; }),
                      "Two units have the ID " + unitID + "."});
    {
        // The second city's own tile is remembered, as it is lost once the city is set on the
        // first one's tile. Both cities are given their tiles again afterwards.
        Territory* own = second->getTerritory();
        second->setTerritory(first->getTerritory());
        worlds.push_back({"two cities on one tile", write(world), "stand on one tile"});
        first->setTerritory(first->getTerritory());
        second->setTerritory(own);
    }
    unit.setTransport(&unit);
    worlds.push_back({"a unit carried by itself", write(world), "Unit " + unitID + " carries itself."});
    unit.setTransport(nullptr);
    // The ring is the shortest one possible: unit carries other, and other carries unit. Freight
    // and transport are then cleared on both, so that no link is left for the next cases.
    unit.setFreight(&other);
    other.setFreight(&unit);
    worlds.push_back({"two units carrying each other", write(world), "in a ring of units that carry each other"});
    unit.setFreight(nullptr);
    other.setFreight(nullptr);
    unit.setTransport(nullptr);
    other.setTransport(nullptr);
    {
        // A tile that is never added to the territory manager, with the ID 0xFFF0, which is the
        // 65520 in the reason. It lives only in this block, so the unit must get its real home
        // back before the block ends.
        Territory nowhere(world);
        nowhere.setID(0xFFF0);
        Territory* home = unit.getHome();
        unit.setHome(&nowhere);
        worlds.push_back({"a unit whose home does not exist", write(world),
                          "Unit " + unitID + " names home tile 65520, which does not exist."});
        unit.setHome(home);
    }
    {
        // One unregistered city serves two cases, first named by a tile and then by a player. Both
        // pointers are reset before it goes out of scope; null is right for the tile, which was
        // chosen for having no city.
        City gone(world);
        gone.setID(4000);
        bare->setCity(&gone);
        worlds.push_back({"a tile naming a missing city", write(world),
                          "Tile " + std::to_string(bare->getID()) + " names city 4000, which does not exist."});
        bare->setCity(nullptr);
        City* headquarters = owner.getHeadquarters();
        owner.setHeadquarters(&gone, false);
        worlds.push_back({"a missing headquarters", write(world),
                          "Player 0 names headquarters city 4000, which does not exist."});
        owner.setHeadquarters(headquarters, false);
    }
    const std::string cityPlace = record(
        [&](Serializer& s, orvek::core::Packet& p) { s.serializeCity(*first, p, Serializer::Pass::REFERENCES); });
    worlds.push_back({"a city without its owner-and-tile record",
                      write(world, [&](std::string& bytes) { erase(bytes, cityPlace); }),
                      "City " + cityID + " has no owner-and-tile record."});
    worlds.push_back({"a unit without its owner",
                      write(world, [&](std::string& bytes) { erase(bytes, unitOwner); }),
                      "Unit " + unitID + " has no owner."});
    {
        const unsigned int turn = world.getParameters().getTurn();
        // One past the limit. The reason spells the limit out as 10000, so it has to change
        // together with TURN_MAX.
        world.getParameters().setTurn(tarsune::world::WorldParameters::TURN_MAX + 1);
        worlds.push_back({"a saved game past the last turn", write(world), "a game's last turn is 10000."});
        world.getParameters().setTurn(turn);
    }
    // The auto-save cut where the owner-and-tile records begin: its players
    // lose theirs too, so the first city found says so.
    {
        // Written by hand instead of through write(), as it stops after the values pass. The
        // reason names no city ID, because which city is reported first depends on the loader.
        orvek::core::Packet values;
        serializer.serializeSaveGameHeader(values);
        serializer.serializeWorldParameters(values);
        world.serialize(values, Serializer::Pass::VALUES);
        worlds.push_back({"a saved game cut before its owner-and-tile records", values, "has no owner-and-tile record."});
    }
    // The records that would make tiles: a partial record beyond the map,
    // and the later passes of a tile whose values record is lost.
    const orvek::core::Vector dimension = world.getParameters().getDimension();
    // Also the first ID beyond the map, since IDs count from 0: a map of 8 by 6 has 48 tiles with
    // the IDs 0 to 47, and 48 lies outside.
    const unsigned int tiles = static_cast<unsigned int>(dimension.getX()) * static_cast<unsigned int>(dimension.getY());
    {
        Territory beyond(world);
        beyond.setID(tiles);
        // The serializer keeps this pass as state, so it is set back to FULL before write() runs;
        // otherwise the whole world would be written under the partial pass.
        serializer.setPass(Serializer::Pass::PARTIAL);
        const std::string partial =
            record([&](Serializer& s, orvek::core::Packet& p) { s.serializeTerritory(beyond, p, Serializer::Pass::FULL); });
        serializer.setPass(Serializer::Pass::FULL);
        worlds.push_back({"a partial tile record beyond the map",
                          write(world, [&](std::string& bytes) { bytes += partial; }),
                          "Territory ID " + std::to_string(tiles) + " lies outside the map of " +
                              std::to_string(tiles) + " tiles."});
    }
    // The last tile that nothing stands on, which the players are made to
    // forget while its records are lost, so that no other record names it.
    Territory* unnamed = nullptr;
    for (Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory != nullptr && territory->getCity() == nullptr && territory->getUnits().empty()) {
            unnamed = territory;
        }
    }
    if (unnamed != nullptr) {
        const unsigned int lost = unnamed->getID();
        struct Knowledge {
            tarsune::world::Player* player;
            std::set<unsigned int> explored;
            std::set<unsigned int> revealed;
            Territory* start;
        };
        // Holds copies of what each player knew. The sets edited below are second copies, so these
        // stay intact for putting the players back after both tile cases.
        std::vector<Knowledge> kept;
        for (tarsune::world::Player* player : players.getItems()) {
            if (player == nullptr) {
                continue;
            }
            kept.push_back({player, player->getExploredTerritoriesByID(), player->getRevealedTerritoriesByID(),
                            player->getStartTerritory()});
            std::set<unsigned int> explored = kept.back().explored;
            std::set<unsigned int> revealed = kept.back().revealed;
            explored.erase(lost);
            revealed.erase(lost);
            player->setExploredTerritoriesByID(explored);
            player->setRevealedTerritoriesByID(revealed);
            if (player->getStartTerritory() == unnamed) {
                player->setStartTerritory(nullptr);
            }
        }
        // Serializes the tile when called, which is inside the edit, after the stream was written.
        // The world does not change in between, so the bytes match.
        const auto tileRecord = [&](unsigned int pass) {
            return record([&](Serializer& s, orvek::core::Packet& p) { s.serializeTerritory(*unnamed, p, pass); });
        };
        const std::string id = std::to_string(lost);
        // The references and links records stay in the stream, so the tile is still mentioned but
        // has no values to be made from.
        worlds.push_back({"a tile made by its references record alone",
                          write(world, [&](std::string& bytes) { erase(bytes, tileRecord(Serializer::Pass::VALUES)); }),
                          "Territory " + id + " does not exist, and a record without its values cannot make it."});
        // With the records of all three passes gone nothing mentions the tile, and only the count
        // against the map's size can show the loss.
        worlds.push_back({"a map without one of its tiles", write(world, [&](std::string& bytes) {
                              for (unsigned int pass : {Serializer::Pass::VALUES, Serializer::Pass::REFERENCES,
                                                        Serializer::Pass::LINKS}) {
                                  erase(bytes, tileRecord(pass));
                              }
                          }),
                          "The map of " + std::to_string(tiles) + " tiles has no tile " + id + "."});
        for (const Knowledge& knowledge : kept) {
            knowledge.player->setExploredTerritoriesByID(knowledge.explored);
            knowledge.player->setRevealedTerritoriesByID(knowledge.revealed);
            knowledge.player->setStartTerritory(knowledge.start);
        }
    }
    {
        tarsune::world::Player& rival = players.get(1);
        City* headquarters = rival.getHeadquarters();
        // The city exists and is intact, so what is wrong is its owner: it belongs to player 0.
        rival.setHeadquarters(first, false);
        worlds.push_back({"a headquarters in another player's city", write(world),
                          "The headquarters of player 1 stand in city " + cityID + " of another player."});
        rival.setHeadquarters(headquarters, false);
    }
    const std::string otherID = std::to_string(other.getID());
    const std::string unitName = unit.getName();
    // The transport comes first in its table, so that it leaves first as a
    // refused world is taken apart.
    other.setTransport(&unit);
    worlds.push_back({"a unit whose transport does not carry it", write(world),
                      "Unit " + otherID + " is carried by unit " + unitID + ", which does not carry it."});
    other.setTransport(nullptr);
    unit.setFreight(&other);
    // Cleared after setFreight, so that whatever that call does to the other unit, only the
    // carrier's side of the link remains. This is the mirror of the case before, where only the
    // carried unit's side was set.
    other.setTransport(nullptr);
    worlds.push_back({"a transport whose freight it does not carry", write(world),
                      "Unit " + unitID + " carries unit " + otherID + ", which is not carried by it."});
    unit.setFreight(nullptr);
    unit.setName(unitName);
    return worlds;
}

} // namespace testsupport
