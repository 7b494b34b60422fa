/*
 * Defines the legal notices as constant texts, one sentence each.
 */
#include "game/Core/Legal.h"

namespace tarsune::core {

const std::string Legal::COPYRIGHT = "Copyright 2012-2013 Brellin Games.";
const std::string Legal::ALL_RIGHTS_RESERVED = "All rights reserved.";

} // namespace tarsune::core
