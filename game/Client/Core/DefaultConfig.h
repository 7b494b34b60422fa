#pragma once

#include <set>
#include <string>

#include "engine/Video/Display.h"

#include "game/Core/DefaultConfig.h"

namespace tarsune::client::core {

// The client's settings table: the shared keys, then every key of the client's
// settings file with its default and its pattern.
class DefaultConfig : public tarsune::core::DefaultConfig {
public:
    // Number of tip flags, Tip0Shown to Tip24Shown.
    static const unsigned int TIPS;
    // The defaults of the resolution settings ("0x0" is the desktop's).
    static const std::string FULL_SCREEN_RESOLUTION;
    static const std::string WINDOWED_RESOLUTION;

    explicit DefaultConfig(orvek::core::ConfigManager& config);

    void set() override;

    // Display modes that exist: 0 full screen, 1 window, 2 borderless window.
    static bool isUsableDisplayMode(const std::string& value);
    static bool isUsableMasterServer(const std::string& value);

    // The window size that a resolution setting may open. The pattern takes
    // any "WIDTHxHEIGHT", but a size below the game's least (the display
    // refuses it) or larger than the screen (the window system fails, or the
    // frame's resources take gigabytes) would end the client at every start,
    // before it could write the setting again. The resolution to open for
    // the setting's text is the text itself when it
    // is usable, else the offered resolution nearest to it (the minimum when
    // nothing is offered). Usable is a size no smaller than the minimum that
    // is offered, is the given default, or fits the desktop ("0" for a side
    // stands for the desktop's). The caller warns when the result differs
    // from the text.
    static std::string chooseResolution(const std::string& text, const std::string& fallback,
                                        const orvek::video::Display::Resolution& minimum,
                                        const orvek::video::Display::Resolution& desktop,
                                        const std::set<orvek::video::Display::Resolution>& offered);
};

} // namespace tarsune::client::core
