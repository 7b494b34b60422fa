#include "game/Server/SeatSecret.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "engine/Core/Logger.h"

namespace tarsune::server::seatsecret {

std::string make() {
    unsigned char bytes[BYTES];
    if (RAND_bytes(bytes, static_cast<int>(BYTES)) != 1) {
        ORVEK_WARNING("No random bytes for a seat's secret: the seat cannot be taken back after a drop.");
        return std::string();
    }
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string secret;
    secret.reserve(2 * BYTES);
    for (const unsigned char byte : bytes) {
        secret.push_back(DIGITS[byte >> 4]);
        secret.push_back(DIGITS[byte & 0x0F]);
    }
    OPENSSL_cleanse(bytes, sizeof(bytes));
    return secret;
}

bool matches(const std::string& seat, const std::string& offered) {
    // Every secret has the same length, so the length tells nothing.
    if (seat.empty() || seat.size() != offered.size()) {
        return false;
    }
    return CRYPTO_memcmp(seat.data(), offered.data(), seat.size()) == 0;
}

} // namespace tarsune::server::seatsecret
