#include "game/Client/Core/SettingsWriter.h"

#include <exception>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Logger.h"
#include "game/Client/Core/PasswordProtection.h"

namespace tarsune::client::core {

bool SettingsWriter::write(orvek::core::ConfigManager& settings) {
    try {
        PasswordProtection::writeSettings(settings);
        return true;
    } catch (const std::exception& error) {
        ORVEK_WARNING(std::string("The settings file cannot be written: ") + error.what());
        return false;
    }
}

} // namespace tarsune::client::core
