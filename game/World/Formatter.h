#pragma once

#include <string>

namespace tarsune::world {

// The short marked-up texts of game numbers that panels, hints and stat
// lists show.
class Formatter {
public:
    Formatter() = delete;

    // The number with its sign ("+" unless it is negative), never coloured.
    static std::string formatAttribute(double value);
};

} // namespace tarsune::world
