#include "game/Core/DefaultConfig.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/RegEx.h"
#include "engine/Core/Registry.h"
#include "engine/Core/Validator.h"
#include "game/Core/RegEx.h"

namespace tarsune::core {

namespace {

// The registry place of the player's language, shared with the settings dialog.
const char* const REGISTRY_KEY = "Software\\Brellin Games\\Tarsune";
const char* const REGISTRY_VALUE = "Language";

// The file that holds the registry key, for the warnings.
std::string registryFile() {
    return orvek::core::Registry::getKeyPath(orvek::core::Registry::Root::CURRENT_USER, REGISTRY_KEY);
}

// Whole decimal text of an integer type, with the optional leading '+' the
// patterns allow; false when it does not fit the type.
template <typename T>
bool parsesAs(const std::string& value) {
    const char* begin = value.data();
    const char* end = begin + value.size();
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') {
            return false;
        }
    }
    T result{};
    auto [last, error] = std::from_chars(begin, end, result);
    return error == std::errc() && last == end;
}

} // namespace

const unsigned int DefaultConfig::SERVER_PORT = 0;
const boost::regex DefaultConfig::LANGUAGE("[a-zA-Z0-9 _-]+");

// The settings table hands its validator out read-only; the validator itself
// belongs to the application object, which keeps it as a changeable object.
DefaultConfig::DefaultConfig(orvek::core::ConfigManager& config)
    : config(config), validation(0), validator(const_cast<orvek::core::Validator*>(config.getValidator())) {}

DefaultConfig::~DefaultConfig() = default;

void DefaultConfig::createRegistryKey() {
    try {
        orvek::core::Registry::create(orvek::core::Registry::Root::CURRENT_USER, REGISTRY_KEY);
    } catch (const orvek::core::Exception& exception) {
        ORVEK_WARNING(std::string(exception.what()) + " (\"" + registryFile() + "\")");
    }
}

// The language step runs here rather than in a helper so that its warnings
// name this operation.
void DefaultConfig::setDefaults() {
    if (config.contains("WrittenLanguage") == nullptr) {
        // A language not stored yet (the first start) is no failure: the
        // defaults below apply without a word.
        std::string language;
        bool read = false;
        try {
            if (const std::optional<std::string> stored =
                    orvek::core::Registry::find(orvek::core::Registry::Root::CURRENT_USER, REGISTRY_KEY, REGISTRY_VALUE)) {
                language = *stored;
                read = true;
            }
        } catch (const orvek::core::Exception& exception) {
            ORVEK_WARNING(std::string(exception.what()) + " (value \"" + REGISTRY_VALUE + "\" of \"" +
                          registryFile() + "\")");
        }
        if (language == "EN") {
            language = "English";
        } else if (language == "DE") {
            language = "German";
        }
        // After a registry failure or without a stored language nothing is
        // stored and the defaults below apply.
        if (read && !orvek::core::RegEx::match(language, LANGUAGE)) {
            ORVEK_WARNING(std::string(REGISTRY_VALUE) + " \"" + language + "\" is invalid.");
        } else if (read) {
            config.set("SpokenLanguage", language);
            config.set("WrittenLanguage", language);
        }
    }
    validation = 0;
    set();
}

void DefaultConfig::setValidation() {
    validation = 1;
    set();
}

void DefaultConfig::set() {
    add("GameName", "Tarsune", RegEx::SERVER_NAME);
    add("ServerPassword", "", RegEx::SERVER_PASSWORD);
    add("ServerPort", orvek::core::toString(SERVER_PORT), RegEx::PORT, &isUsablePort);
    add("SpokenLanguage", "English", LANGUAGE);
    add("WrittenLanguage", "English", LANGUAGE);
}

void DefaultConfig::add(const std::string& key, const std::string& value, const boost::regex& pattern,
                        Usable usable) {
    if (validation != 0) {
        if (validator == nullptr) {
            ORVEK_THROW("Validator not set.");
        }
        validator->set(key, pattern);
        return;
    }
    const std::string* stored = config.contains(key);
    if (stored == nullptr) {
        config.set(key, value);
        return;
    }
    if (usable != nullptr && !usable(*stored)) {
        ORVEK_WARNING(key + " \"" + *stored + "\" cannot be used. Using \"" + value + "\".");
        config.set(key, value);
    }
}

bool DefaultConfig::isUsableInt(const std::string& value) {
    return parsesAs<int>(value);
}

bool DefaultConfig::isUsableUnsignedInt(const std::string& value) {
    return parsesAs<unsigned int>(value);
}

bool DefaultConfig::isUsableReal(const std::string& value) {
    try {
        return std::isfinite(orvek::core::toDouble(value));
    } catch (const orvek::core::Exception&) {
        return false;
    }
}

bool DefaultConfig::isUsablePort(const std::string& value) {
    return value.empty() || parsesAs<unsigned short>(value);
}

bool DefaultConfig::isUsableResolution(const std::string& value) {
    std::string::size_type x = value.find('x');
    return x != std::string::npos && parsesAs<unsigned int>(value.substr(0, x)) &&
           parsesAs<unsigned int>(value.substr(x + 1));
}

std::string DefaultConfig::toRealText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.6f", value);
    return buffer;
}

} // namespace tarsune::core
