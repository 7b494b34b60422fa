// What the whole-game run reads of the game's own state, as the game reads
// it:
//
//   wholegame_probe table             prints "clients N servers M" for the
//                                     process table of this user and suffix
//                                     (TARSUNE_PROCESS_CONTROL_SUFFIX)
//   wholegame_probe setting FILE NAME prints the setting's value as the
//                                     settings reader reads the file
//   wholegame_probe port              prints a TCP port of 127.0.0.1 that
//                                     was free a moment ago
//
// Exits 1 when the table or the file cannot be read or the setting is not in
// the file, 2 on a bad command line.

#include <cstdio>
#include <exception>
#include <string>

#include "engine/Core/ConfigManager.h"
#include "game/Core/ProcessControl.h"
#include "tests/engine/Network/FreePort.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "table" && argc == 2) {
            const tarsune::core::ProcessControl table;
            std::printf("clients %d servers %d\n", table.getClientCount(), table.getServerCount());
            return 0;
        }
        if (command == "port" && argc == 2) {
            std::printf("%u\n", static_cast<unsigned int>(networktest::freePort()));
            return 0;
        }
        if (command == "setting" && argc == 4) {
            orvek::core::ConfigManager settings("config");
            settings.setFile(argv[2]);
            settings.readFromFile();
            const std::string* value = settings.contains(argv[3]);
            if (value == nullptr) {
                std::fprintf(stderr, "wholegame_probe: no setting %s\n", argv[3]);
                return 1;
            }
            std::printf("%s\n", value->c_str());
            return 0;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wholegame_probe: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: wholegame_probe table | setting FILE NAME | port\n");
    return 2;
}
