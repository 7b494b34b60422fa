#include "engine/Core/ConfigManager.h"

#include "engine/Core/Exception.h"

namespace orvek::core {

ConfigManager::ConfigManager(const std::string& rootName) : StringManager(rootName) {}

ConfigManager::~ConfigManager() = default;

void ConfigManager::readFromFile() {
    setFromFile(file, validator, false);
}

void ConfigManager::writeToFile() const {
    if (validator == nullptr) {
        ORVEK_THROW("Validator not set.");
    }
    setToFile(file, *validator);
}

} // namespace orvek::core
