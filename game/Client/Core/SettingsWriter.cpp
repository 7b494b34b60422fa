/*
 * Protects the plain password values in the table and then writes it, all inside one try block:
 * when protecting one fails, the write is not reached, so no plain value gets into the file.
 */
#include "game/Client/Core/SettingsWriter.h"

#include <exception>
#include <string>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Logger.h"
#include "game/Client/Core/PasswordProtection.h"

namespace tarsune::client::core {

bool SettingsWriter::write(orvek::core::ConfigManager& settings) {
    try {
        for (const char* key : PasswordProtection::PROTECTED_KEYS) {
            if (settings.contains(key) == nullptr) {
                continue;
            }
            const std::string value = settings.get(key);
            // An empty value stays empty, and a value already protected is skipped, as protecting
            // it again would wrap it twice.
            if (!value.empty() && !PasswordProtection::isProtected(value)) {
                settings.set(key, PasswordProtection::protect(value));
            }
        }
        // The table writes beside the old file and renames over it.
        settings.writeToFile();
        return true;
    } catch (const std::exception& error) {
        ORVEK_WARNING(std::string("The settings file cannot be written: ") + error.what());
        return false;
    }
}

} // namespace tarsune::client::core
