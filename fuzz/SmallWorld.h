#pragma once

// The small world that the world-stream fuzzers read their inputs into: its
// content, written below "Data/World/" of a scratch folder, and its worlds,
// loaded on the calling thread (the definitions shown by name take their
// names as texts).

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "fuzz/FuzzSupport.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"
#include "tests/support/GeneratorSettings.h"
#include "tests/support/WorldLoader.h"

namespace fuzzsupport {

class SmallWorld {
public:
    struct File {
        const char* path;
        const char* text;
    };

    // Writes the content, then the fuzzer's own files (below "Data/World/"
    // too), and the "Binaries" folder that the program runs in, so that
    // "../Data/" is the scratch folder's data.
    static void write(const ScratchDirectory& scratch, std::initializer_list<File> more = {}) {
        static const File common[] = {
            {"Armors/None.xml", "<armor/>"},
            {"Armors/Best.xml", "<armor/>"},
            {"Devices/None.xml", "<device/>"},
            {"Weapons/None.xml", "<weapon category=\"None\"><branches><branch unitCategory=\"Trooper\" "
                                 "icon=\"Weapons/None\"/><branch unitCategory=\"Tank\" icon=\"Weapons/None\"/>"
                                 "</branches></weapon>"},
            {"Units/Trooper0.xml", "<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" "
                                   "upkeep=\"1\"/>"},
            {"Units/Wolf.xml", "<unit category=\"Tank\" field=\"Land\" movement=\"2\" power=\"2\" sight=\"1\" "
                               "upkeep=\"1\"/>"},
            {"Features/Grassland.xml", "<feature type=\"Terrain\"/>"},
            {"Features/Forest.xml", "<feature type=\"Ecoregion\" obstructsSight=\"true\"/>"},
            {"Features/Crater.xml", "<feature type=\"Effect\"/>"},
            {"Features/Pollution.xml", "<feature type=\"Effect\"/>"},
            {"Technologies/Optics.xml", "<technology category=\"Physics\" reward=\"Unit\" tier=\"1\"/>"},
            {"Advancements/Zeal.xml", "<advancement/>"},
            {"Factions/Pilgrims.xml", "<faction color=\"Red\"/>"},
            {"WorldParameters.xml",
             "<worldParameters><size><tiny dimension=\"8 6\"/><small dimension=\"8 6\"/><medium dimension=\"8 6\"/>"
             "<large dimension=\"8 6\"/><huge dimension=\"8 6\"/></size></worldParameters>"},
            {"WorldGenerator.xml", testsupport::GENERATOR_SETTINGS},
        };
        const std::filesystem::path root = scratch.file("Data/World");
        const auto put = [&root](const File& file) {
            const std::filesystem::path path = root / file.path;
            std::filesystem::create_directories(path.parent_path());
            writeFile(path.string(), file.text);
        };
        for (const File& file : common) {
            put(file);
        }
        for (const File& file : more) {
            put(file);
        }
        std::filesystem::create_directories(scratch.file("Binaries"));
    }

    // A world with the content loaded, from the program's working folder.
    static std::unique_ptr<tarsune::world::World> load(orvek::core::LanguageManager& language, bool server) {
        auto world = std::make_unique<tarsune::world::World>(language, server);
        testsupport::WorldLoader loader(*world);
        loader.load(tarsune::core::Data::DIRECTORY);
        return world;
    }

    // The world's whole-world stream.
    static std::string wholeWorld(tarsune::world::World& world) {
        orvek::core::Packet packet;
        world.getSerializer().serializeWorld(packet);
        return packet.getData();
    }
};

} // namespace fuzzsupport
