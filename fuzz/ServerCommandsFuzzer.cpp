// Reads the input as a command a client sent to the game server: the first
// byte picks the server's reader (the world's command readers and the records
// a client may send), the second the sending player (0 owns the city and the
// units, 1 is a rival, 2 and above no player at all), and the rest is the
// payload. The readers act on a small server world. A command that is refused
// must leave the world exactly as it was; one that is applied must leave a
// world that writes itself out and reads back into a client's mirror.
//
// The seed corpus is made of real commands on the same small world:
//
//   ServerCommandsFuzzer --write-corpus fuzz/corpus/ServerCommands

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SmallWorld.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/AddProduction.h"
#include "game/World/Commands/OperationOrder.h"
#include "game/World/Commands/PerformDiplomacyAction.h"
#include "game/World/Commands/PurchaseProduction.h"
#include "game/World/Commands/RefitUnit.h"
#include "game/World/Commands/RemoveProduction.h"
#include "game/World/Commands/RenameCity.h"
#include "game/World/Commands/RenameUnit.h"
#include "game/World/Commands/Sell.h"
#include "game/World/Commands/SetCityGrowthPolicy.h"
#include "game/World/Commands/SetProduction.h"
#include "game/World/Commands/SetTerritoryToAcquire.h"
#include "game/World/Commands/SetUnitDesigns.h"
#include "game/World/Commands/StartResearch.h"
#include "game/World/Commands/TransferTerritoryControl.h"
#include "game/World/Commands/UnitOrder.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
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
using tarsune::world::Serializer;
using tarsune::world::Territory;
using tarsune::world::World;

// Everything that outlives one input, reached through state(). LLVMFuzzerInitialize fills scratch
// and language; the entry point creates the two worlds when it first needs them. Members are
// destroyed in reverse order, so both worlds go before the language manager they were loaded with,
// and the scratch directory goes last.
struct State {
    std::unique_ptr<fuzzsupport::ScratchDirectory> scratch;
    std::unique_ptr<orvek::core::LanguageManager> language;
    // The server world of the last input, emptied and filled again for the
    // next one (loading the content anew for every input is slow), and the
    // whole-world stream every input must start from.
    std::unique_ptr<World> server;
    // Set once, from the first world built, and compared with the start of every later input.
    // Empty means that no input has got that far yet.
    std::string reference;
    // The client's mirror, emptied before each read.
    std::unique_ptr<World> mirror;
};

// One instance for the process, made on the first call and destroyed at exit.
State& state() {
    static State instance;
    return instance;
}

// Dereferences the language manager, so LLVMFuzzerInitialize must have run first. The flag is true
// for the server's world and false for the client's mirror.
std::unique_ptr<World> loadedWorld(bool server) { return fuzzsupport::SmallWorld::load(*state().language, server); }

// The stream stands for the world in every comparison here: two worlds count as equal when their
// streams are equal, so a change that the stream does not carry goes unnoticed.
std::string wholeWorld(World& world) { return fuzzsupport::SmallWorld::wholeWorld(world); }

// The game of the small world on a world whose content is loaded.
void populate(World& world) {
    // The territories have to exist before the lookups by ID below.
    world.getGenerator().generateTerritories();
    world.getGenerator().setNeighbors();
    auto& features = world.getFeatureManager();
    auto& territories = world.getTerritoryManager();
    // The city and the scout stand on 9, the rival's unit on 20, and the seeds aim at 10. Changing
    // this list means changing those uses too.
    for (unsigned int id : {8u, 9u, 10u, 17u, 20u}) {
        Territory* land = territories.contains(id);
        FUZZ_CHECK(land != nullptr);
        land->setLand(true);
        land->setFeatures({&features.get("Grassland")});
    }
    Territory& home = *territories.contains(9);

    // The order of adding fixes the IDs that the rest relies on: Ada is 0 and Rex is 1, both in
    // the contact lists below and as the sender byte of an input.
    auto* ada = new tarsune::world::Player(world, "Ada", "Pilgrims");
    ada->setHumanControlled(true);
    ada->setCredits(500);
    world.getPlayerManager().add(ada);
    auto* rex = new tarsune::world::Player(world, "Rex", "Wardens");
    rex->setHumanControlled(true);
    world.getPlayerManager().add(rex);
    // Contacts are given by ID, each player naming the other, so they are set once both players
    // have been added.
    ada->setContactsByID({1});
    rex->setContactsByID({0});
    ada->setExploredTerritoriesByID({8, 9, 10, 17});
    // writeCorpus takes the first of Ada's designs for its refit seed, so she must have at least
    // one.
    ada->getUnitDesignManager().set(new tarsune::world::UnitDesign(world, "Guard-Wolf+None+None+Best#2"));

    auto* city = new tarsune::world::City(world);
    city->setPlayer(ada);
    city->setName("Harbor");
    city->setPopulation(3);
    world.getCityManager().add(city);
    city->setTerritory(&home);

    // Both units share this spec. The scout is added first because writeCorpus fetches it as unit
    // 0 and expects it to be Ada's.
    const tarsune::world::UnitSpec wolf(world, world.getUnitTypeManager().get("Wolf"),
                                        world.getWeaponTypeManager().get("None"),
                                        world.getDeviceTypeManager().get("None"),
                                        world.getArmorTypeManager().get("None"));
    auto* scout = new tarsune::world::Unit(world, wolf, home, *ada);
    scout->setName("Scout");
    world.getUnitManager().add(scout);
    world.getUnitManager().add(new tarsune::world::Unit(world, wolf, *territories.contains(20), *rex));
}

// A server world: Ada (player 0) with a city, a unit in it and a design;
// her rival Rex (player 1) with a unit of his own.
std::unique_ptr<World> buildServer() {
    // Callers seed the global random generator with 0 beforehand, so that each build starts from
    // the same draws.
    std::unique_ptr<World> made = loadedWorld(true);
    populate(*made);
    return made;
}

// The readers in the order of the input's first byte; false when refused.
using Reader = std::function<bool(const Serializer&, Packet&, unsigned int)>;

// The position in the table is the command number. The seeds in writeCorpus use the same numbers
// as literals, so a reader put in the middle would change what existing corpus files mean. Each
// receive gives a refusal that tests as true, hence the negation. The 15 entries take numbers 0 to
// 14; a further one must raise RECORDS as well, or it would take number 15 from the records.
const std::vector<Reader>& readers() {
    static const std::vector<Reader> table = {
        [](const Serializer& s, Packet& p, unsigned int sender) { return !tarsune::world::UnitOrder().receive(s.getWorld(), p, sender); },
        [](const Serializer& s, Packet& p, unsigned int sender) { return !tarsune::world::OperationOrder().receive(s.getWorld(), p, sender); },
        [](const Serializer& s, Packet& p, unsigned int sender) { return !tarsune::world::RenameCity().receive(s.getWorld(), p, sender); },
        [](const Serializer& s, Packet& p, unsigned int sender) { return !tarsune::world::RenameUnit().receive(s.getWorld(), p, sender); },
        [](const Serializer& s, Packet& p, unsigned int sender) { return !tarsune::world::StartResearch().receive(s.getWorld(), p, sender); },
        [](const Serializer& s, Packet& p, unsigned int sender) { return !tarsune::world::PerformDiplomacyAction().receive(s.getWorld(), p, sender); },
        [](const Serializer& s, Packet& p, unsigned int sender) { return !tarsune::world::SetCityGrowthPolicy().receive(s.getWorld(), p, sender); },
        [](const Serializer& s, Packet& p, unsigned int sender) { return !tarsune::world::AddProduction().receive(s.getWorld(), p, sender); },
        [](const Serializer& s, Packet& p, unsigned int sender) { return !tarsune::world::SetProduction().receive(s.getWorld(), p, sender); },
        [](const Serializer& s, Packet& p, unsigned int sender) { return !tarsune::world::RemoveProduction().receive(s.getWorld(), p, sender); },
        [](const Serializer& s, Packet& p, unsigned int sender) { return !tarsune::world::PurchaseProduction().receive(s.getWorld(), p, sender); },
        [](const Serializer& s, Packet& p, unsigned int sender) { return !tarsune::world::Sell().receive(s.getWorld(), p, sender); },
        [](const Serializer& s, Packet& p, unsigned int sender) {
            return !tarsune::world::SetTerritoryToAcquire().receive(s.getWorld(), p, sender);
        },
        [](const Serializer& s, Packet& p, unsigned int sender) {
            return !tarsune::world::TransferTerritoryControl().receive(s.getWorld(), p, sender);
        },
        [](const Serializer& s, Packet& p, unsigned int sender) { return !tarsune::world::RefitUnit().receive(s.getWorld(), p, sender); },
    };
    return table;
}

// The input's first byte past the readers: the records a client sends.
constexpr unsigned char RECORDS = 15;

// Returns true when the command was applied and false when it was refused; the caller picks its
// checks by this. Number 14 goes to the last reader in the table, while 15 falls through to the
// unit designs.
bool apply(World& world, unsigned char command, unsigned int sender, Packet& payload) {
    Serializer& serializer = world.getSerializer();
    if (command < readers().size()) {
        return readers()[command](serializer, payload, sender);
    }
    // No value means that the designs were accepted. A refusal carries its reason, which must not
    // be empty.
    const std::optional<std::string> refusal = tarsune::world::SetUnitDesigns().receive(world, payload, sender);
    FUZZ_CHECK(!refusal || !refusal->empty());
    return !refusal;
}

// Builds each payload from live objects of a fresh server world, so the seeds match what
// populate() sets up. No seed is applied to that world; the few fields changed on the way are put
// back for the seeds that follow.
int writeCorpus(const std::string& directory) {
    std::unique_ptr<World> made = buildServer();
    World& world = *made;
    Serializer& serializer = world.getSerializer();
    std::filesystem::create_directories(directory);
    int written = 0;
    // Writes the layout that LLVMFuzzerTestOneInput takes apart: command, sender, payload. The
    // file rename-city, for example, starts with the bytes 2 and 0.
    const auto seed = [&](const std::string& name, unsigned char command, unsigned char sender, const Packet& payload) {
        std::string bytes;
        bytes.push_back(static_cast<char>(command));
        bytes.push_back(static_cast<char>(sender));
        bytes += payload.getData();
        fuzzsupport::writeFile((std::filesystem::path(directory) / name).string(), bytes);
        ++written;
    };
    tarsune::world::Player& ada = world.getPlayerManager().get(0);
    tarsune::world::Player& rex = world.getPlayerManager().get(1);
    tarsune::world::City& city = world.getCityManager().get(0);
    tarsune::world::Unit& scout = world.getUnitManager().get(0);
    Territory& next = *world.getTerritoryManager().contains(10);

    seed("order", 0, 0, tarsune::world::UnitOrder(scout).write());
    // The same payload as the seed before, sent by Rex, who does not own the scout. The other
    // forged seeds also change nothing but the sender.
    seed("order-forged", 0, 1, tarsune::world::UnitOrder(scout).write());
    Packet operation;
    // Put together field by field instead of by a command's write(). The casts matter: a bare 0 or
    // 10 would go out as an int and shift the fields after it.
    operation << static_cast<unsigned short>(0) << std::string("Attack") << static_cast<unsigned short>(10);
    seed("operation-order-none", 1, 0, operation);
    Packet renameCity;
    // The command is given only the city, so the city must bear the new name while the payload is
    // written. The old name returns straight afterwards.
    city.setName("New Harbor");
    renameCity << tarsune::world::RenameCity(city).write();
    city.setName("Harbor");
    seed("rename-city", 2, 0, renameCity);
    seed("rename-city-forged", 2, 1, renameCity);
    Packet renameUnit = tarsune::world::RenameUnit(scout).write();
    seed("rename-unit", 3, 0, renameUnit);
    seed("start-research", 4, 0,
         tarsune::world::StartResearch(world.getTechnologyManager().get("Optics")).write());
    Packet offer;
    // Ada is the actor inside the payload, so sending it as player 1 makes actor and sender
    // disagree.
    tarsune::world::DiplomacyAction peace(world, tarsune::world::DiplomacyAction::OfferPeace, &ada, &rex, "", "");
    offer << tarsune::world::PerformDiplomacyAction(peace).write();
    seed("diplomacy-offer", 5, 0, offer);
    seed("diplomacy-forged-actor", 5, 1, offer);
    Packet growth = tarsune::world::SetCityGrowthPolicy(city).write();
    seed("growth-policy", 6, 0, growth);
    seed("add-production", 7, 0, tarsune::world::AddProduction(city, "Farm").write());
    seed("set-production", 8, 0, tarsune::world::SetProduction(city, "Monument").write());
    seed("remove-production", 9, 0, tarsune::world::RemoveProduction(city, 0).write());
    seed("purchase-production", 10, 0, tarsune::world::PurchaseProduction(city, "Farm", -1).write());
    seed("sell", 11, 0, tarsune::world::Sell(city, "Farm").write());
    Packet acquire;
    // As with the name above, the target is set only while the payload is written.
    city.setTerritoryToAcquire(&next);
    acquire << tarsune::world::SetTerritoryToAcquire(city).write();
    city.setTerritoryToAcquire(nullptr);
    seed("territory-to-acquire", 12, 0, acquire);
    Packet transfer = tarsune::world::TransferTerritoryControl(next, city).write();
    seed("transfer-territory", 13, 0, transfer);
    Packet refit = tarsune::world::RefitUnit(scout, *ada.getUnitDesignManager().getAll().front()).write();
    seed("refit", 14, 0, refit);
    Packet designs;
    serializer.serializeUnitDesignManager(ada.getUnitDesignManager(), designs, 1);
    seed("records-designs", RECORDS, 0, designs);
    seed("records-designs-of-another", RECORDS, 1, designs);
    // apply() hands every payload numbered RECORDS to the unit designs' reader, so this seed and
    // the player's below give it records of another kind.
    Packet parameters;
    serializer.serializeWorldParameters(parameters);
    seed("records-parameters", RECORDS, 0, parameters);
    Packet player;
    serializer.serializePlayer(ada, player, 1);
    seed("records-player", RECORDS, 0, player);
    // populate() makes players 0 and 1 only, so sender 7 is nobody.
    seed("order-no-player", 0, 7, tarsune::world::UnitOrder(scout).write());
    std::printf("Wrote %d seeds to %s\n", written, directory.c_str());
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::quietLogger();
    // Paths are made absolute before the working directory changes below; a relative corpus path
    // would otherwise point into the scratch directory. Arguments that start with a dash stay as
    // they are. The copies are not freed, since argv goes on pointing to them.
    for (int i = 1; i < *argc; ++i) {
        if ((*argv)[i][0] != '-') {
            (*argv)[i] = ::strdup(std::filesystem::absolute((*argv)[i]).c_str());
        }
    }
    State& s = state();
    s.scratch = std::make_unique<fuzzsupport::ScratchDirectory>();
    // The extra files supply names used elsewhere: Rex plays the Wardens, and the production and
    // sale seeds name Farm and Monument.
    fuzzsupport::SmallWorld::write(*s.scratch, {
        {"Buildings/Farm.xml", "<building cost=\"40\" upkeep=\"1\"/>"},
        {"Buildings/Monument.xml", "<building cost=\"30\" upkeep=\"0\" sellable=\"false\"/>"},
        {"Factions/Wardens.xml", "<faction color=\"Blue\"/>"},
    });
    std::filesystem::current_path(s.scratch->file("Binaries"));
    s.language = std::make_unique<orvek::core::LanguageManager>("language");
    // The option needs a directory after it; as the last argument it is ignored and fuzzing starts
    // as usual. Otherwise the process exits here, before the engine runs any input.
    for (int i = 1; i + 1 < *argc; ++i) {
        if (std::strcmp((*argv)[i], "--write-corpus") == 0) {
            orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
            std::exit(writeCorpus((*argv)[i + 1]));
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Both leading bytes are needed. Exactly two bytes are enough and give an empty payload.
    if (size < 2) {
        return 0;
    }
    // The same draws and the same world on every run, so that a finding repeats.
    State& s = state();
    orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
    // The last input may have changed the world, whether or not its checks went on to the mirror,
    // so it is emptied and its parameters reset before it is filled again.
    if (s.server) {
        s.server->destroy(true);
        s.server->getParameters().reset();
        populate(*s.server);
    }
    // Reuse is only a shortcut: if the refilled world differs from the reference in any byte, it
    // is replaced by a newly loaded one. The generator is seeded again because the refill may have
    // drawn from it. On the first input there is no server, and the test stops before
    // dereferencing it.
    if (!s.server || wholeWorld(*s.server) != s.reference) {
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
        s.server = buildServer();
    }
    World* world = s.server.get();
    const std::string before = wholeWorld(*world);
    if (s.reference.empty()) {
        s.reference = before;
    }
    // Holds trivially on the first input. Later it fails only if even a newly built world differs
    // from the first, which would mean that findings no longer repeat.
    FUZZ_CHECK(before == s.reference);
    // Folds the byte onto the 16 command numbers: 18 gives 2, a city's renaming, and 255 gives 15,
    // the records. The sender is not folded, so values from 2 to 255 reach the readers as they
    // are.
    const unsigned char command = static_cast<unsigned char>(data[0] % (RECORDS + 1));
    const unsigned int sender = data[1];
    Packet payload(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    // The stream was taken before the command ran, so a reader that changes something and then
    // refuses is caught here.
    if (!apply(*world, command, sender, payload)) {
        FUZZ_CHECK(wholeWorld(*world) == before);
        return 0;
    }
    // What was applied writes out and reads back into a client's mirror.
    Packet after;
    world->getSerializer().serializeWorld(after);
    // The mirror is loaded at the first applied command and reused from then on. It must be
    // emptied first, or the objects of the previous read would still be there.
    if (s.mirror) {
        s.mirror->destroy(true);
    } else {
        s.mirror = loadedWorld(false);
    }
    // The mirror belongs to player 0 whoever sent the command.
    s.mirror->setControllerID(0);
    std::string error;
    FUZZ_CHECK(s.mirror->getSerializer().deserialize(after, error));
    return 0;
}
