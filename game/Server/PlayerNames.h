#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tarsune::server::playernames {

// The longest player name kept from PLAYER_NAME, in bytes.
inline constexpr std::size_t LENGTH_MAX = 32;

// A name from a client as the others see it: invisible characters (control
// characters, which would forge log lines and chat rows, format characters
// such as the zero-width space and joiner, the byte-order mark and the
// bidirectional controls) and bytes of no valid UTF-8 sequence left out,
// every blank (the no-break spaces too) a space, no blank at either end nor
// two together, at most LENGTH_MAX bytes, never cut inside a UTF-8
// sequence, "Player" when nothing is left.
std::string clean(const std::string& name);

// The form in which names are compared, so that names that only look alike
// are one: the visible characters as clean keeps them, compatibility forms
// (full-width letters, ...) as their plain letters, look-alike letters of
// other scripts (Cyrillic, Greek) as the Latin ones, letters small, and
// combining marks joined to their letters or left out (see
// lookalikes::appendFolded).
std::string folded(const std::string& name);

// The clean name itself when no seated player goes by its folded form,
// else the first of "name (2)", "name (3)", ... that none does, the name cut
// (never inside a UTF-8 sequence) so that the whole stays within LENGTH_MAX.
std::string unique(const std::string& name, const std::function<bool(const std::string& folded)>& taken);

} // namespace tarsune::server::playernames
