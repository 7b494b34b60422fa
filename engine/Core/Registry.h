#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace orvek::core {

// A per-user store of named string values under named keys. Each key is one
// file below the root's folder, its path made of the key's components (split
// at '\' and '/'); the user's root is the config folder ($XDG_CONFIG_HOME, or
// ~/.config). A key is not created by writing to it: it must exist.
// Both value operations throw orvek::core::Exception on failure, with the messages
// "Could not open registry key: ", "Could not query registry key value: " or
// "Could not set registry key value: " followed by the system's error text.
class Registry {
public:
    enum class Root { CURRENT_USER };

    // The most bytes a value's data may take, its terminating NUL included.
    static constexpr std::size_t VALUE_SIZE = 512;

    Registry() = delete;

    // The value `name` of the key `key`, up to its first NUL character.
    static std::string get(Root root, const std::string& key, const std::string& name);
    // The value `name` of the key `key` as get() reads it, or nothing when the
    // key or the value is not there yet; every other failure throws as get() does.
    static std::optional<std::string> find(Root root, const std::string& key, const std::string& name);
    // Stores `value` as the value `name` of the existing key `key`, replacing
    // a value of that name.
    static void set(Root root, const std::string& key, const std::string& name, const std::string& value);

    // Creates the key, with the folders of the keys above it, when it does
    // not exist; an existing key stays as it is. This is what an installer
    // does on a first installation. Throws orvek::core::Exception
    // "Could not create registry key: " and the system's error text.
    static void create(Root root, const std::string& key);

    // The folder that holds the root's keys; empty when it cannot be found.
    static std::string getRootPath(Root root);
    // The file that holds the key; empty when the key names no place below
    // the root (or the root cannot be found).
    static std::string getKeyPath(Root root, const std::string& key);
};

} // namespace orvek::core
