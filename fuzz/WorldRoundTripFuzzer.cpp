// Loads the input as a saved game into a small server world, the way the game
// server loads one, and holds what the server then does with it: a world the
// loader takes is saved, the save loads again into a fresh server world, and
// that world saves the same bytes. A world the loader refuses leaves nothing
// behind.
//
// The seed corpus is made of saves of the same small game:
//
//   WorldRoundTripFuzzer --write-corpus fuzz/corpus/WorldRoundTrip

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
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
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
};

State& state() {
    static State instance;
    return instance;
}

std::unique_ptr<World> serverWorld() { return fuzzsupport::SmallWorld::load(*state().language, true); }

// The small game: Ada (player 0) with a city and a unit carrying another,
// her rival Bot (player 1) with a unit of his own.
std::unique_ptr<World> buildGame() {
    std::unique_ptr<World> made = serverWorld();
    World& world = *made;
    world.getGenerator().generateTerritories();
    world.getGenerator().setNeighbors();
    auto& features = world.getFeatureManager();
    auto& territories = world.getTerritoryManager();
    for (unsigned int id : {8u, 9u, 10u, 17u, 20u}) {
        Territory* land = territories.contains(id);
        FUZZ_CHECK(land != nullptr);
        land->setLand(true);
        land->setFeatures({&features.get("Grassland")});
    }
    territories.contains(10)->setFeatures({&features.get("Grassland"), &features.get("Forest")});
    Territory& home = *territories.contains(9);

    auto* ada = new tarsune::world::Player(world, "Ada", "Pilgrims");
    ada->setHumanControlled(true);
    world.getPlayerManager().add(ada);
    auto* bot = new tarsune::world::Player(world, "Bot", "");
    bot->setAIControlled(true);
    world.getPlayerManager().add(bot);
    ada->setContactsByID({1});
    bot->setContactsByID({0});
    ada->setExploredTerritoriesByID({8, 9, 10, 17});
    ada->getUnitDesignManager().set(new tarsune::world::UnitDesign(world, "Guard-Wolf+None+None+Best#2"));

    auto* city = new tarsune::world::City(world);
    city->setPlayer(ada);
    city->setName("Harbor");
    city->setPopulation(3);
    world.getCityManager().add(city);
    city->setTerritory(&home);
    ada->setHeadquarters(city, false);

    const tarsune::world::UnitSpec wolf(world, world.getUnitTypeManager().get("Wolf"),
                                        world.getWeaponTypeManager().get("None"),
                                        world.getDeviceTypeManager().get("None"),
                                        world.getArmorTypeManager().get("None"));
    auto* carrier = new tarsune::world::Unit(world, wolf, home, *ada);
    carrier->setName("Carrier");
    world.getUnitManager().add(carrier);
    auto* scout = new tarsune::world::Unit(world, wolf, home, *ada);
    scout->setName("Scout");
    world.getUnitManager().add(scout);
    carrier->setFreight(scout);
    world.getUnitManager().add(new tarsune::world::Unit(world, wolf, *territories.contains(20), *bot));
    return made;
}

int writeCorpus(const std::string& directory) {
    std::unique_ptr<World> made = buildGame();
    World& world = *made;
    tarsune::world::Serializer& serializer = world.getSerializer();
    std::filesystem::create_directories(directory);
    const auto seed = [&directory](const std::string& name, const std::string& bytes) {
        fuzzsupport::writeFile((std::filesystem::path(directory) / name).string(), bytes);
    };
    Packet saved;
    world.save(saved);
    seed("server-save", saved.getData());
    // A saved game carries the faction of the player who saved it.
    world.setControllerID(0);
    Packet header;
    serializer.serializeSaveGameHeader(header);
    seed("saved-game", header.getData() + saved.getData());
    // A partial record of a tile beyond the map of 8 by 6 tiles.
    Territory beyond(world);
    beyond.setID(48);
    Packet partial;
    serializer.setPass(tarsune::world::Serializer::Pass::PARTIAL);
    serializer.serializeTerritory(beyond, partial, tarsune::world::Serializer::Pass::FULL);
    serializer.setPass(tarsune::world::Serializer::Pass::FULL);
    seed("partial-tile-beyond-the-map", header.getData() + saved.getData() + partial.getData());
    seed("cut", header.getData() + saved.getData().substr(0, saved.getData().size() * 2 / 3));
    std::printf("Wrote 4 seeds to %s\n", directory.c_str());
    return 0;
}

bool load(World& world, Packet& packet) {
    try {
        world.load(packet);
        return true;
    } catch (const orvek::core::Exception&) {
        return false;
    }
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
    // The server's route search over water takes the transport's type.
    fuzzsupport::SmallWorld::write(
        *s.scratch, {{"Units/Transport.xml", "<unit category=\"Transport\" field=\"Water\" movement=\"2\" power=\"1\" "
                                            "sight=\"1\" upkeep=\"1\"/>"}});
    // "../Data/" is the scratch folder's data.
    std::filesystem::current_path(s.scratch->file("Binaries"));
    orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
    s.language = std::make_unique<orvek::core::LanguageManager>("language");
    for (int i = 1; i + 1 < *argc; ++i) {
        if (std::strcmp((*argv)[i], "--write-corpus") == 0) {
            std::exit(writeCorpus((*argv)[i + 1]));
        }
    }
    return 0;
}

// Input: a saved game's contents, the header record first or not.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<World> first = serverWorld();
    Packet input(std::string(reinterpret_cast<const char*>(data), size));
    if (!load(*first, input)) {
        FUZZ_CHECK(first->getPlayerManager().getPlayerCount() == 0);
        FUZZ_CHECK(!first->isLoading());
        return 0;
    }
    Packet saved;
    first->save(saved);
    std::unique_ptr<World> second = serverWorld();
    Packet again(saved.getData());
    FUZZ_CHECK(load(*second, again));
    Packet savedAgain;
    second->save(savedAgain);
    FUZZ_CHECK(savedAgain.getData() == saved.getData());
    return 0;
}
