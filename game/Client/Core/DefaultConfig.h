#pragma once

#include <string>

#include "game/Core/DefaultConfig.h"

namespace tarsune::client::core {

// The client's settings table: the shared keys, then every key of the client's
// settings file with its default and its pattern.
class DefaultConfig : public tarsune::core::DefaultConfig {
public:
    // Number of tip flags, Tip0Shown to Tip24Shown.
    static const unsigned int TIPS;

    explicit DefaultConfig(orvek::core::ConfigManager& config);

    void set() override;

    // Display modes that exist: 0 full screen, 1 window, 2 borderless window.
    static bool isUsableDisplayMode(const std::string& value);
    static bool isUsableMasterServer(const std::string& value);
};

} // namespace tarsune::client::core
