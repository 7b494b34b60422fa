#include "engine/Core/Core.h"

#include <string>

#include "engine/Core/ArgumentManager.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Executable.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/ProcessManager.h"

namespace orvek::core {

Core::Core(int argumentCount, char** argumentVector) {
    // The executable's path first, so that everything built afterwards can find it.
    Executable::setPath(argumentCount > 0 && argumentVector != nullptr && argumentVector[0] != nullptr
                            ? std::string(argumentVector[0])
                            : std::string());
    try {
        argumentManager = new ArgumentManager(argumentCount, argumentVector);
        configManager = new ConfigManager("config");
        languageManager = new LanguageManager("language");
        processManager = new ProcessManager();
    } catch (...) {
        delete languageManager;
        delete configManager;
        delete argumentManager;
        throw;
    }
}

Core::~Core() {
    // The registry goes first; its children keep running.
    delete processManager;
    delete languageManager;
    delete configManager;
    delete argumentManager;
}

} // namespace orvek::core
