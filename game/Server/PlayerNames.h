#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tarsune::server::playernames {

// The longest player name kept from PLAYER_NAME, in bytes.
inline constexpr std::size_t LENGTH_MAX = 32;

// A name from a client as the others see it: control characters (a line
// break would forge log lines and chat rows) left out, at most LENGTH_MAX
// bytes, never cut inside a UTF-8 sequence, "Player" when nothing is left.
std::string clean(const std::string& name);

// The name with its letters A to Z in lower case, so that names that differ
// only in case are one.
std::string folded(const std::string& name);

// The clean name itself when no seated player goes by it (in any case),
// else the first of "name (2)", "name (3)", ... that none does, the name cut
// (never inside a UTF-8 sequence) so that the whole stays within LENGTH_MAX.
std::string unique(const std::string& name, const std::function<bool(const std::string& folded)>& taken);

} // namespace tarsune::server::playernames
