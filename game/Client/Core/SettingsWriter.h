#pragma once

namespace orvek::core {
class ConfigManager;
}

namespace tarsune::client::core {

// The one way the client stores its settings file: every password key in
// protected form, never in clear (a plain value in the table is replaced by
// its protected form first), the file replaced as a whole or not at all; a
// file that cannot be written is a warning and the program goes on with the
// settings it holds in memory.
class SettingsWriter {
public:
    SettingsWriter() = delete;

    // True when the file was written.
    static bool write(orvek::core::ConfigManager& settings);
};

} // namespace tarsune::client::core
