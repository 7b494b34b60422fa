#pragma once

#include <string>

namespace tarsune::server {

// The secret of a player's seat: the server gives one to each client as it
// connects and sends it to that client alone with its player
// (CONTROLLER_ID). A player who drops out of a running game takes the seat
// back only by naming it again (PLAYER_NAME), so that nobody else takes it
// by typing the name. Never logged or shown.
namespace seatsecret {

// Bytes of randomness in a secret; the secret is their hexadecimal form.
inline constexpr unsigned int BYTES = 32;

// A new secret from the system's cryptographic random source; empty (a
// secret that matches nothing) when the source fails.
std::string make();

// Bytes of randomness in a game's identity (see Session::getGameIdentity).
inline constexpr unsigned int IDENTITY_BYTES = 16;

// A new game identity, the hexadecimal form of IDENTITY_BYTES bytes from the
// same source; empty when the source fails.
std::string makeIdentity();

// Whether the offered secret is the seat's, compared in a time that does not
// depend on where they differ; an empty secret matches nothing.
bool matches(const std::string& seat, const std::string& offered);

} // namespace seatsecret
} // namespace tarsune::server
