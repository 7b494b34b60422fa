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
// two together, composed as the client draws it (a letter and its combining
// mark as the one letter where there is one; a compatibility form no font
// of the client draws, such as full-width letters, as its plain letters; see
// lookalikes::drawable), at most LENGTH_MAX bytes, never cut inside a UTF-8
// sequence, "Player" when nothing is left.
std::string clean(const std::string& name);

// The form in which names are compared, letters of either case alike: two
// names that differ only in what a player cannot see or tell apart have one
// (see lookalikes::shape). Names of one folded form are alike; so are
// others (see alike).
std::string folded(const std::string& name);

// Whether a player could take one name for the other: their folded forms
// are one, or their forms as written are (so "PauI", whose capital I draws
// as a small l, is "Paul", though its small form "paui" is not "paul").
bool alike(const std::string& one, const std::string& other);

// The clean name itself when taken says no seated player's name is alike,
// else the first of "name (2)", "name (3)", ... for which it says so, the
// name cut (never inside a UTF-8 sequence) so that the whole stays within
// LENGTH_MAX.
std::string unique(const std::string& name, const std::function<bool(const std::string& candidate)>& taken);

} // namespace tarsune::server::playernames
