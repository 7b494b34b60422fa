#pragma once

#include "game/Core/ArgumentOptions.h"

namespace tarsune::client::core {

// The client's command-line options: exactly the shared ones.
class ArgumentOptions : public tarsune::core::ArgumentOptions {
public:
    explicit ArgumentOptions(orvek::core::ArgumentManager& argumentManager);
};

} // namespace tarsune::client::core
