/*
 * Makes the random hexadecimal strings for seat secrets and game identities, and checks an offered
 * secret against a seat's. Both makers go through randomHex(), and each logs a warning and returns
 * an empty string when the random source fails. Since matches() turns down an empty seat secret, a
 * failed draw opens no seat.
 */
#include "game/Server/SeatSecret.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "engine/Core/Logger.h"

namespace tarsune::server::seatsecret {

namespace {

// The hexadecimal form of `count` random bytes; empty when the source fails.
std::string randomHex(unsigned char* bytes, unsigned int count) {
    if (RAND_bytes(bytes, static_cast<int>(count)) != 1) {
        return std::string();
    }
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * count);
    for (unsigned int i = 0; i < count; ++i) {
        // The high half comes first: byte 0xA7 gives 'a', then '7', so 32 bytes make 64
        // characters.
        text.push_back(DIGITS[bytes[i] >> 4]);
        text.push_back(DIGITS[bytes[i] & 0x0F]);
    }
    // Wipes the caller's buffer; a plain memset could be optimised away here.
    OPENSSL_cleanse(bytes, count);
    return text;
}

} // namespace

std::string make() {
    unsigned char bytes[BYTES];
    std::string secret = randomHex(bytes, BYTES);
    if (secret.empty()) {
        ORVEK_WARNING("No random bytes for a seat's secret: the seat cannot be taken back after a drop.");
    }
    return secret;
}

std::string makeIdentity() {
    unsigned char bytes[IDENTITY_BYTES];
    std::string identity = randomHex(bytes, IDENTITY_BYTES);
    if (identity.empty()) {
        ORVEK_WARNING("No random bytes for the game's identity: the game browser tells its seats by address alone.");
    }
    return identity;
}

bool matches(const std::string& seat, const std::string& offered) {
    // Every secret has the same length, so the length tells nothing.
    if (seat.empty() || seat.size() != offered.size()) {
        return false;
    }
    return CRYPTO_memcmp(seat.data(), offered.data(), seat.size()) == 0;
}

} // namespace tarsune::server::seatsecret
