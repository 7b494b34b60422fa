#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace tarsune::server {

// How fast each player may chat, kept by a key of the player rather than by
// connection (its name and address, or its seat in a running game), so that
// leaving and joining again resets nothing: a few lines a second with a
// small burst; the lines beyond it are dropped (the sender is told once a
// while); a sender who keeps on is closed and may not join again under that
// key for a while. The same rate with other limits holds joins and lobby
// changes, and the players of one host together (FloodGuard). Times are
// milliseconds of the server's clock.
class ChatRate {
public:
    // Lines a second once the burst is spent.
    static constexpr double LINES_PER_SECOND = 2.0;
    // Lines that may come at once after a quiet while.
    static constexpr double BURST = 8.0;
    // Dropped lines in a row after which the sender is closed.
    static constexpr unsigned int DROPS_MAX = 40;
    // How long a sender closed for flooding may not join again.
    static constexpr unsigned int BAR_MILLISECONDS = 60000;
    // How long after telling a sender that lines were dropped it is told again.
    static constexpr unsigned int NOTICE_MILLISECONDS = 10000;

    // What a rate allows: so many a second once the burst is spent, the
    // burst, and the drops in a row after which the sender is closed.
    struct Limits {
        double perSecond = LINES_PER_SECOND;
        double burst = BURST;
        unsigned int dropsMax = DROPS_MAX;
    };

    ChatRate() = default;
    explicit ChatRate(const Limits& limits) : limits(limits) {}

    enum class Verdict {
        // The line goes out.
        SEND,
        // Dropped; the sender is told so.
        DROP_AND_TELL,
        // Dropped; the sender was told a moment ago.
        DROP,
        // Dropped, and the sender is closed and barred.
        CLOSE,
    };

    // The key of a player: the address and the name, letters of any case alike.
    static std::string keyOf(const std::string& address, const std::string& name);

    // A line from the player of the key at the time. A share above 1 lets
    // the key have that many times the rate and the burst (a host with
    // several players seated).
    Verdict take(const std::string& key, unsigned int now, double share = 1.0);
    // Whether the player of the key was closed for flooding a short while ago.
    bool isBarred(const std::string& key, unsigned int now) const;

private:
    struct State {
        double tokens = 0.0;
        unsigned int refilledAt = 0;
        unsigned int dropped = 0;
        bool told = false;
        unsigned int toldAt = 0;
        bool barred = false;
        unsigned int barredAt = 0;
    };
    // Lets go of the players whose burst is whole again and who are not barred.
    void forgetIdle(unsigned int now);

    Limits limits;
    std::map<std::string, State> players;
};

} // namespace tarsune::server
