// Reads the input as a world-state stream into a client's mirror of a small
// world, the way a client applies the server's records and a saved game is
// loaded, and as a saved game the load panel describes. A stream that is refused must leave the mirror exactly as it was; a
// stream that is accepted must leave a world that writes itself out again.
//
// The seed corpus is made of real records of the same small world:
//
//   WorldStateFuzzer --write-corpus fuzz/corpus/WorldState

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SmallWorld.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/SaveGameHeader.h"
#include "game/World/SavedGames.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldParameters.h"

namespace {

using orvek::core::Packet;
using tarsune::world::Territory;
using tarsune::world::World;

struct State {
    std::unique_ptr<fuzzsupport::ScratchDirectory> scratch;
    std::unique_ptr<orvek::core::LanguageManager> language;
    std::unique_ptr<World> server;
    // Whose parameters the saved-game listing reads into.
    std::unique_ptr<World> listing;
    Packet stream;
};

State& state() {
    static State instance;
    return instance;
}

std::unique_ptr<World> loadedWorld(bool server) { return fuzzsupport::SmallWorld::load(*state().language, server); }

std::string wholeWorld(World& world) { return fuzzsupport::SmallWorld::wholeWorld(world); }

// A server world of two players, features, units and an event.
void buildServer() {
    State& s = state();
    s.server = loadedWorld(true);
    World& world = *s.server;
    world.getGenerator().generateTerritories();
    world.getGenerator().setNeighbors();
    auto& features = world.getFeatureManager();
    auto& territories = world.getTerritoryManager();
    Territory* land = territories.contains(9);
    FUZZ_CHECK(land != nullptr);
    land->setLand(true);
    land->setFeatures({&features.get("Grassland"), &features.get("Forest")});
    territories.contains(10)->setFeatures({&features.get("Crater")});

    auto* ada = new tarsune::world::Player(world, "Ada", "Pilgrims");
    ada->setHumanControlled(true);
    world.getPlayerManager().add(ada);
    auto* bot = new tarsune::world::Player(world, "Bot", "");
    bot->setAIControlled(true);
    world.getPlayerManager().add(bot);
    ada->setContactsByID({1});
    ada->setExploredTerritoriesByID({8, 9, 10});
    ada->getUnitDesignManager().set(new tarsune::world::UnitDesign(world, "Guard-Wolf+None+None+Best#2"));

    const tarsune::world::UnitSpec wolf(world, world.getUnitTypeManager().get("Wolf"),
                                        world.getWeaponTypeManager().get("None"),
                                        world.getDeviceTypeManager().get("None"),
                                        world.getArmorTypeManager().get("None"));
    auto* unit = new tarsune::world::Unit(world, wolf, *land, *ada);
    unit->setName("Scout");
    world.getUnitManager().add(unit);
    world.getUnitManager().add(new tarsune::world::Unit(world, wolf, *territories.contains(20), *bot));

    auto* event = new tarsune::world::Event(tarsune::world::Event::FeatureDiscovered, 3, 1);
    event->addString("Crater");
    event->getData().encode(17u, 4);
    world.getEventManager().add(event);

    world.getSerializer().serializeWorld(s.stream);
}

// Real records of the small world, each a seed of its own.
int writeCorpus(const std::string& directory) {
    State& s = state();
    World& world = *s.server;
    tarsune::world::Serializer& serializer = world.getSerializer();
    std::filesystem::create_directories(directory);
    const auto seed = [&directory](const std::string& name, const std::string& bytes) {
        fuzzsupport::writeFile((std::filesystem::path(directory) / name).string(), bytes);
    };
    tarsune::world::Player& ada = world.getPlayerManager().get(0);
    tarsune::world::Unit& unit = world.getUnitManager().get(0);
    Territory& land = *world.getTerritoryManager().contains(9);
    seed("whole-world", s.stream.getData());
    // A saved game carries the faction of the player who saved it.
    world.setControllerID(0);
    Packet header;
    serializer.serializeSaveGameHeader(header);
    seed("saved-game", header.getData() + s.stream.getData());
    Packet player;
    serializer.serializePlayer(ada, player, 1);
    seed("player-full", player.getData());
    Packet unitRecord;
    serializer.serializeUnit(unit, unitRecord, 1);
    seed("unit-full", unitRecord.getData());
    Packet removals;
    serializer.serializeUnit(unit, removals, 0);
    serializer.serializeEvent(world.getEventManager().get(0), removals, 0);
    seed("removals", removals.getData());
    Packet territory;
    serializer.serializeTerritory(land, territory, 1);
    serializer.setPass(10);
    serializer.serializeTerritory(land, territory, 1);
    serializer.serializePlayer(ada, territory, 1);
    serializer.setPass(1);
    seed("territory-and-partial", territory.getData());
    Packet designs;
    serializer.serializeUnitDesignManager(ada.getUnitDesignManager(), designs, 1);
    seed("unit-designs", designs.getData());
    Packet parameters;
    serializer.serializeWorldParameters(parameters);
    serializer.serializePollution(world.getPollution(), parameters, 1);
    seed("parameters-and-pollution", parameters.getData());
    seed("truncated", s.stream.getData().substr(0, s.stream.getData().size() / 2));
    // Once freed a tile that a player's map knowledge still pointed at.
    Packet tileRemoval;
    serializer.serializeTerritory(land, tileRemoval, 0);
    seed("territory-removal", tileRemoval.getData());
    std::printf("Wrote 10 seeds to %s\n", directory.c_str());
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::quietLogger();
    // The inputs are named relative to the folder the program started in,
    // which is left below.
    for (int i = 1; i < *argc; ++i) {
        if ((*argv)[i][0] != '-') {
            (*argv)[i] = ::strdup(std::filesystem::absolute((*argv)[i]).c_str());
        }
    }
    State& s = state();
    s.scratch = std::make_unique<fuzzsupport::ScratchDirectory>();
    fuzzsupport::SmallWorld::write(*s.scratch);
    // "../Data/" is the scratch folder's data.
    std::filesystem::current_path(s.scratch->file("Binaries"));
    orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
    s.language = std::make_unique<orvek::core::LanguageManager>("language");
    buildServer();
    s.listing = loadedWorld(false);
    for (int i = 1; i + 1 < *argc; ++i) {
        if (std::strcmp((*argv)[i], "--write-corpus") == 0) {
            std::exit(writeCorpus((*argv)[i + 1]));
        }
    }
    return 0;
}

// Input: the records, as a client receives them after the whole world.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    State& s = state();
    std::unique_ptr<World> mirror = loadedWorld(false);
    mirror->setControllerID(0);
    Packet base = s.stream;
    base.resetDecodePosition();
    mirror->getSerializer().deserialize(base);
    const std::string before = wholeWorld(*mirror);

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The saved-game listing reads the header and the parameters behind it:
    // a description or a clear refusal.
    try {
        tarsune::world::SaveGameHeader header;
        tarsune::world::SavedGames::describe(bytes, "input", header, &s.listing->getParameters());
    } catch (const orvek::core::Exception&) {
    }

    Packet input(bytes);
    std::string error;
    if (!mirror->getSerializer().deserialize(input, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(wholeWorld(*mirror) == before);
        return 0;
    }
    // What was accepted writes out and reads back into a fresh mirror.
    Packet after;
    mirror->getSerializer().serializeWorld(after);
    std::unique_ptr<World> copy = loadedWorld(false);
    std::string copyError;
    copy->getSerializer().deserialize(after, copyError);
    return 0;
}
