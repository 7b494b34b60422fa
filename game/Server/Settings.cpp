/*
 * Loads a settings file into a validated table and answers lookups from it. Each read builds a new
 * table, sets the patterns before the file is read and fills in the defaults after it, so the
 * getters only look keys up.
 */
#include "game/Server/Settings.h"

#include <exception>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Validator.h"
#include "game/Core/DefaultConfig.h"

namespace tarsune::server {

Settings::Settings(const std::string& path) : validator(std::make_unique<orvek::core::Validator>()) {
    read(path);
}

Settings::~Settings() = default;

void Settings::read(const std::string& path) {
    // A fresh table, so that nothing of an earlier read survives; an empty
    // path reads nothing.
    config = std::make_unique<orvek::core::ConfigManager>("config");
    // The table gets a plain pointer, so the validator must outlive it. It is declared before
    // config and therefore destroyed after it.
    config->setValidator(validator.get());
    config->setFile(path);
    tarsune::core::DefaultConfig table(*config);
    table.setValidation();
    try {
        config->readFromFile();
    } catch (const std::exception& error) {
        ORVEK_WARNING("The settings could not be read from \"" + path + "\": " + error.what());
        // A read that threw may already have stored some entries, so the defaults below start from
        // an empty table.
        config = std::make_unique<orvek::core::ConfigManager>("config");
        config->setValidator(validator.get());
    }
    tarsune::core::DefaultConfig defaults(*config);
    defaults.setDefaults();
}

const std::string& Settings::getGameName() const {
    return get("GameName");
}

unsigned short Settings::getPort() const {
    // The defaults pass has replaced a value that is no port.
    const std::string& value = get("ServerPort");
    return value.empty() ? 0 : static_cast<unsigned short>(orvek::core::toUnsignedInt(value));
}

const std::string& Settings::getWrittenLanguage() const {
    return get("WrittenLanguage");
}

const std::string& Settings::get(const std::string& key) const {
    return config->get(key);
}

} // namespace tarsune::server
