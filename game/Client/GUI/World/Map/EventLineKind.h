#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Video/Text.h"

namespace tarsune::client::gui::world::map {

class EventArguments;

// One kind of line of the events list: the event types it serves, those of
// them whose line is tinted red, and how the line's text, icon and tooltip
// come from the event's arguments.
struct EventLineKind {
    struct Line {
        orvek::video::Text text{""};
        std::string icon;
        orvek::video::Text hint{""};
    };
    // The line; none when the event is consumed without one.
    using Build = std::optional<Line> (*)(EventArguments& arguments);

    std::vector<unsigned int> types;
    std::vector<unsigned int> red;
    Build build;

    bool isRed(unsigned int type) const;

    // The kind of line of the event type; null for a type without a line.
    static const EventLineKind* find(unsigned int type);
};

} // namespace tarsune::client::gui::world::map
