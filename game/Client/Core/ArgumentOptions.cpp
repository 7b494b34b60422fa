#include "game/Client/Core/ArgumentOptions.h"

namespace tarsune::client::core {

ArgumentOptions::ArgumentOptions(orvek::core::ArgumentManager& argumentManager)
    : tarsune::core::ArgumentOptions(argumentManager) {}

} // namespace tarsune::client::core
