#pragma once

#include <string>

namespace orvek::video {
class Video;
}

namespace tarsune::client::gui::world {

// Markup of the game's own texts made safe to show: an icon whose picture
// the data set lacks is left out, and a text that still does not read is
// shown as plain text, each with a warning, instead of failing the frame
// that lays it out.
class SafeMarkup {
public:
    SafeMarkup() = delete;

    // The markup itself when it reads, else a form of it that does.
    static std::string of(orvek::video::Video& video, const std::string& markup);
};

} // namespace tarsune::client::gui::world
