#pragma once

namespace orvek::core {

class ArgumentManager;
class ConfigManager;
class LanguageManager;
class ProcessManager;

// The engine core object: owns the command line, the settings table, the
// language table and the registry of child processes, all created empty from
// the program's argument vector. Created on the main thread after the crash
// handlers are installed and deleted as the last step of the program.
class Core {
public:
    Core(int argumentCount, char** argumentVector);
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    ArgumentManager* getArgumentManager() const { return argumentManager; }
    ConfigManager* getConfigManager() const { return configManager; }
    LanguageManager* getLanguageManager() const { return languageManager; }
    ProcessManager* getProcessManager() const { return processManager; }

private:
    ArgumentManager* argumentManager = nullptr;
    ConfigManager* configManager = nullptr;
    LanguageManager* languageManager = nullptr;
    ProcessManager* processManager = nullptr;
};

} // namespace orvek::core
