// The client program's entry.
#include "engine/Core/ArgumentManager.h"
#include "engine/Core/Executable.h"
#include "engine/Core/Logger.h"

#include <iostream>

int main(int argc, char** argv) {
    orvek::core::Executable::setName("Tarsune");
    orvek::core::Executable::setPath(argc > 0 ? argv[0] : "");
    orvek::core::ArgumentManager arguments(argc, argv);
    arguments.addOption("config-file", "CONFIG_FILE", "Use the given settings file.");
    arguments.addOption("help", "", "Show this help and exit.");
    arguments.addOption("log-file", "LOG_FILE", "Write the log to the given file.");
    arguments.addOption("no-update", "", "Do not look for updates.");
    arguments.addOption("version", "", "Show the version and exit.");
    arguments.set();
    orvek::core::logger.logInfo(orvek::core::Executable::getName());
    if (arguments.has("help")) {
        arguments.streamOptions(std::cout);
    }
    return 0;
}
