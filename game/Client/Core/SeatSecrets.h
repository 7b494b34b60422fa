#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tarsune::client::core {

// The secrets of the seats this user's clients hold in games, kept where a
// client started after a crash finds them: the file "Config/SeatSecrets" of
// the per-user data, which only the user may read or write (mode 0600). It
// is replaced as a whole (PendingFile) under a lock of its folder, so two
// clients of the user never lose each other's seats, and it is removed when
// it holds no seat any more. A file that others may read is not trusted: it
// is passed over with a warning and replaced by the next write.
//
// The text: the line "TarsuneSeats 1", then one line per seat, the game's
// address, its port, the seat's secret and the game's identity separated by
// one tab each, the newest seat last. The identity (and its tab) is left out
// where the server gave none, as an older client's file has none. A line that is none of these is passed over with a
// warning; at most MAX_SEATS are kept (the oldest go first).
class SeatSecrets {
public:
    struct Seat {
        Seat() = default;
        Seat(std::string host, unsigned short port, std::string secret, std::string identity = std::string())
            : host(std::move(host)), port(port), secret(std::move(secret)), identity(std::move(identity)) {}

        std::string host;
        unsigned short port = 0;
        std::string secret;
        // The identity of the game (tarsune::core::GameIdentity); empty when
        // the server gave none.
        std::string identity;

        bool operator==(const Seat& other) const {
            return host == other.host && port == other.port && secret == other.secret && identity == other.identity;
        }
    };

    static const std::string HEADER;
    // A player holds a seat in a handful of games at most.
    static constexpr std::size_t MAX_SEATS = 16;
    // The most bytes of an address: a host name's bound.
    static constexpr std::size_t HOST_LENGTH_MAX = 253;
    // A secret is 64 hexadecimal digits (32 random bytes).
    static constexpr std::size_t SECRET_LENGTH = 64;

    SeatSecrets() = delete;

    static std::string getPath();
    // The seats of the file; none when there is no file, or it cannot be
    // read or may be read by others (a warning says so).
    static std::vector<Seat> read();
    // Keeps the seat, in place of an earlier one of the same game; false
    // (with a warning) when the seat is not a valid one or the file cannot
    // be written.
    static bool keep(const Seat& seat);
    // The same, with why the seat was not kept.
    static bool keep(const Seat& seat, std::string& problem);
    // Lets the game's seat go; the file goes with its last seat. False (with
    // a warning) when the file cannot be written.
    static bool forget(const std::string& host, unsigned short port);

    // The seats of the text; what cannot be read is counted in skipped.
    static std::vector<Seat> parse(const std::string& text, std::size_t& skipped);
    static std::string format(const std::vector<Seat>& seats);
    static bool isValid(const Seat& seat);
};

} // namespace tarsune::client::core
