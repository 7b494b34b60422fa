#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "game/Server/ChatRate.h"

namespace tarsune::server {

struct Client;
class Session;

// What holds the callers of one other host to about one player's pace,
// however they name themselves: the host's joins and lobby changes and its
// players' chat have rates of their own by host (HostGroup: an IPv4
// address, an IPv6 network of 64 bits), and a host whose connections keep
// being closed for flooding may not join for a while. The players of this
// computer (127.0.0.1, ::1) are held by player alone. Lobby changes (ready,
// slot, faction) also have a rate of their own by player. Times are
// milliseconds of the server's clock, the time its loop hands to update.
class FloodGuard {
public:
    // Joins of one host: a few at once, then one every five seconds; a host
    // that keeps on after that has flooded.
    static constexpr double JOINS_PER_SECOND = 0.2;
    static constexpr double JOIN_BURST = 4.0;
    static constexpr unsigned int JOIN_DROPS_MAX = 8;
    // Lobby changes of one player, and of one host's players together:
    // Ready, whose every change restarts or stops the countdown, has a burst
    // of its own; the slots and factions, which an admin sets up for every
    // seat at once when a game is made, have a burst of two for each seat
    // and a few more.
    static constexpr double CHANGES_PER_SECOND = 2.0;
    static constexpr double CHANGE_BURST = 8.0;
    static constexpr double SETUP_BURST = 40.0;
    static constexpr unsigned int CHANGE_DROPS_MAX = 40;
    // Connections of one host closed for flooding within BAR_MILLISECONDS
    // that bar the host for BAR_MILLISECONDS.
    static constexpr unsigned int FLOODS_MAX = 3;
    static constexpr unsigned int BAR_MILLISECONDS = 60000;

    explicit FloodGuard(Session& session);

    // The server's clock runs on by the milliseconds.
    void update(unsigned int milliseconds) { clock += milliseconds; }

    // The host of the client's connection; empty for the players of this
    // computer.
    std::string hostOf(const Client& client) const;

    // A PLAYER_NAME of the client: the key of the SERVER_INFO that refuses
    // it ("HostBarred", "JoinTooFast"), none when it may go on joining.
    std::optional<std::string> admitJoin(const Client& client);
    // A lobby change of the client: false when it is dropped (the sender is
    // told once a while; a sender who keeps on is closed).
    bool admitChange(Client& client, unsigned short command);
    // A chat line of the client that the player's own rate let pass: the
    // verdict of its host's rate, which grows with the players the host has
    // seated.
    ChatRate::Verdict takeChat(const Client& client);
    // A connection of the client is closed for flooding: its host comes
    // nearer its bar.
    void flooded(const Client& client);
    bool isBarred(const std::string& host) const;

private:
    Session& session;
    ChatRate joins;
    ChatRate changes;
    ChatRate hostChanges;
    ChatRate setups;
    ChatRate hostSetups;
    ChatRate hostChat;
    // Times of each host's flood closes within the bar's time, and when
    // each barred host was barred.
    std::map<std::string, std::deque<unsigned int>> floods;
    std::map<std::string, unsigned int> barred;
    unsigned int clock = 0;
};

} // namespace tarsune::server
