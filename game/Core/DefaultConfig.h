#pragma once

#include <string>

#include <boost/regex.hpp>

namespace orvek::core {
class ConfigManager;
class Validator;
} // namespace orvek::core

namespace tarsune::core {

// The settings table of the game core: every key a program knows, declared
// once with its default value and its validation pattern. The validation pass
// registers the patterns before the settings file is read; the defaults pass
// afterwards gives every missing key its default. The table is built on the
// configuration for one pass and owns nothing.
class DefaultConfig {
public:
    // Default port handed to the local game server (0: the server picks one).
    static const unsigned int SERVER_PORT;
    // Language names become parts of data paths: letters, digits, blanks,
    // '-' and '_' only, never empty.
    static const boost::regex LANGUAGE;

    // Creates the current user's registry key of the player's language when
    // it is missing, as an installer would on a first installation, so that
    // the language can be stored there and read back. A failure is a warning
    // that names the key's file.
    static void createRegistryKey();

    explicit DefaultConfig(orvek::core::ConfigManager& config);
    virtual ~DefaultConfig();
    DefaultConfig(const DefaultConfig&) = delete;
    DefaultConfig& operator=(const DefaultConfig&) = delete;

    // Languages from the registry when none is written, then every missing
    // key's default; a stored value its reader cannot use is replaced too.
    virtual void setDefaults();
    // Registers every key's pattern with the configuration's validator.
    virtual void setValidation();
    // Declares the keys, one add() per key.
    virtual void set();

    // Whether a value can be used by the reader of the key; a value that
    // passes its pattern may still fail here (a lone ".", a number out of range).
    using Usable = bool (*)(const std::string& value);
    static bool isUsableInt(const std::string& value);
    static bool isUsableUnsignedInt(const std::string& value);
    static bool isUsableReal(const std::string& value);
    static bool isUsablePort(const std::string& value);
    static bool isUsableResolution(const std::string& value);

    // A real default as the table stores it: six decimals ("0.250000").
    static std::string toRealText(double value);

protected:
    void add(const std::string& key, const std::string& value, const boost::regex& pattern,
             Usable usable = nullptr);

private:
    orvek::core::ConfigManager& config;
    int validation;
    orvek::core::Validator* validator;
};

} // namespace tarsune::core
