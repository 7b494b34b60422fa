#pragma once

#include <memory>
#include <string>

namespace orvek::core {
class ConfigManager;
class Validator;
} // namespace orvek::core

namespace tarsune::server {

// The game server program's settings: the keys that the game core's
// settings table declares for every program of the game (GameName,
// ServerPassword, ServerPort, SpokenLanguage, WrittenLanguage), read from
// the server's own settings file with that table's patterns and defaults.
// The server uses three of them: the game name it lists on the master
// server, the port it listens on when "--port" is not given, and the
// language of the texts it makes (the names of new cities). It plays no
// voice, and no command of the protocol carries a password, so the other
// two are read and kept but change nothing.
class Settings {
public:
    // Reads the settings file (see read); without a path every key is at
    // its default.
    explicit Settings(const std::string& path = std::string());
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Reads the settings file. A missing file leaves the defaults; an entry
    // whose value fails its key's pattern, or that no key declares, is left
    // out and its key keeps its default; a file that cannot be read at all
    // is a warning, and every key keeps its default.
    void read(const std::string& path);

    const std::string& getGameName() const;
    // ServerPort as a port: an empty value is 0 (any free port).
    unsigned short getPort() const;
    const std::string& getWrittenLanguage() const;
    // Any key of the table, as stored.
    const std::string& get(const std::string& key) const;

private:
    std::unique_ptr<orvek::core::Validator> validator;
    std::unique_ptr<orvek::core::ConfigManager> config;
};

} // namespace tarsune::server
