#pragma once

namespace orvek::core {
class ArgumentManager;
}

namespace tarsune::core {

// Declares the command-line options shared by the game's programs on an
// argument table; the object itself keeps nothing.
class ArgumentOptions {
public:
    explicit ArgumentOptions(orvek::core::ArgumentManager& argumentManager);
};

} // namespace tarsune::core
