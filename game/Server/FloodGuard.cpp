/*
 * Turns a client's connection into a host key and measures its joins, chat and lobby changes
 * against rates kept under that key. An empty key, as for players of this computer, skips the host
 * rates and the bar. When a join or lobby change draws CLOSE, flooded notes the time for the host,
 * and enough such times within the window bar it, which admitJoin then reads. The rates, flood
 * times and bars share one clock, which moves only through update.
 */
#include "game/Server/FloodGuard.h"

#include "engine/Core/Logger.h"
#include "engine/Network/HostGroup.h"
#include "engine/Network/TCP/Server.h"
#include "game/Core/Command.h"
#include "game/Server/Client.h"
#include "game/Server/Session.h"

namespace tarsune::server {

using tarsune::core::Command;

namespace {

// Beyond this many hosts with flood closes kept, those with none left in
// the bar's time are let go.
constexpr std::size_t HOSTS_KEPT_MAX = 256;

} // namespace

// hostChat is not listed and so keeps ChatRate's default limits: 2 lines a second with a burst of
// 8.
FloodGuard::FloodGuard(Session& session)
    : session(session),
      joins(ChatRate::Limits{JOINS_PER_SECOND, JOIN_BURST, JOIN_DROPS_MAX}),
      changes(ChatRate::Limits{CHANGES_PER_SECOND, CHANGE_BURST, CHANGE_DROPS_MAX}),
      hostChanges(ChatRate::Limits{CHANGES_PER_SECOND, CHANGE_BURST, CHANGE_DROPS_MAX}),
      setups(ChatRate::Limits{CHANGES_PER_SECOND, SETUP_BURST, CHANGE_DROPS_MAX}),
      hostSetups(ChatRate::Limits{CHANGES_PER_SECOND, SETUP_BURST, CHANGE_DROPS_MAX}) {}

std::string FloodGuard::hostOf(const Client& client) const {
    const std::string address = session.getTCP().getRemoteAddress(client.connection);
    if (address.empty() || orvek::network::HostGroup::isThisComputer(address)) {
        return std::string();
    }
    return orvek::network::HostGroup::of(address);
}

bool FloodGuard::isBarred(const std::string& host) const {
    const auto found = barred.find(host);
    // Unsigned subtraction stays right when the clock wraps: barred at 4294967000 and asked at
    // 500, the age is 796 ms. An entry that has run out no longer bars, even while it is still in
    // the map.
    return found != barred.end() && clock - found->second < BAR_MILLISECONDS;
}

std::optional<std::string> FloodGuard::admitJoin(const Client& client) {
    const std::string host = hostOf(client);
    if (host.empty()) {
        return std::nullopt;
    }
    // Asked before the rate, so that tries during a bar take nothing from it and add no flood.
    if (isBarred(host)) {
        session.logRepeated("barred", host, "Connections from " + host + " kept flooding the game a moment ago; not seated.",
                            false);
        return std::string("HostBarred");
    }
    switch (joins.take(host, clock)) {
    case ChatRate::Verdict::SEND:
        return std::nullopt;
    case ChatRate::Verdict::CLOSE:
        flooded(client);
        break;
    case ChatRate::Verdict::DROP_AND_TELL:
    case ChatRate::Verdict::DROP:
        break;
    }
    session.logRepeated("joins too fast", host, host + " joins faster than the game takes; not seated.", false);
    // Asked again because flooded may just have barred the host: its third flood within the window
    // is already answered with HostBarred.
    return std::string(isBarred(host) ? "HostBarred" : "JoinTooFast");
}

ChatRate::Verdict FloodGuard::takeChat(const Client& client) {
    const std::string host = hostOf(client);
    if (host.empty()) {
        return ChatRate::Verdict::SEND;
    }
    // The share is the number of joined clients with the same host: three of them give 6 lines a
    // second and a burst of 24.
    unsigned int seated = 0;
    for (Client* other : session.getJoinedClients()) {
        seated += hostOf(*other) == host ? 1 : 0;
    }
    return hostChat.take(host, clock, static_cast<double>(seated));
}

bool FloodGuard::admitChange(Client& client, unsigned short command) {
    const std::string host = hostOf(client);
    const std::string address = session.getTCP().getRemoteAddress(client.connection);
    const bool ready = command == Command::READY;
    // The player's own rate comes first, and a change it drops costs the host's rate nothing.
    ChatRate::Verdict verdict = (ready ? changes : setups).take(ChatRate::keyOf(address, client.name), clock);
    if (verdict == ChatRate::Verdict::SEND && !host.empty()) {
        unsigned int seated = 0;
        for (Client* other : session.getJoinedClients()) {
            seated += hostOf(*other) == host ? 1 : 0;
        }
        verdict = (ready ? hostChanges : hostSetups).take(host, clock, static_cast<double>(seated));
    }
    switch (verdict) {
    case ChatRate::Verdict::SEND:
        return true;
    case ChatRate::Verdict::DROP_AND_TELL:
        session.refuse(client, command, "more lobby changes than their rate; dropped.");
        session.announce(client, "LobbyTooFast");
        return false;
    case ChatRate::Verdict::DROP:
        return false;
    case ChatRate::Verdict::CLOSE:
        ORVEK_WARNING("Connection " + std::to_string(client.connection) + " (\"" + client.name +
                      "\") floods the lobby with changes; closing it.");
        // Closing comes last: the notice goes out over the connection, and flooded finds the host
        // through it.
        session.sendServerInfo(client, "LobbyFlood");
        flooded(client);
        session.close(client.connection);
        return false;
    }
    return false;
}

void FloodGuard::flooded(const Client& client) {
    const std::string host = hostOf(client);
    if (host.empty()) {
        return;
    }
    if (floods.size() >= HOSTS_KEPT_MAX && floods.count(host) == 0) {
        for (auto it = floods.begin(); it != floods.end();) {
            it = it->second.empty() || clock - it->second.back() >= BAR_MILLISECONDS ? floods.erase(it) : std::next(it);
        }
        for (auto it = barred.begin(); it != barred.end();) {
            it = clock - it->second >= BAR_MILLISECONDS ? barred.erase(it) : std::next(it);
        }
    }
    std::deque<unsigned int>& times = floods[host];
    times.push_back(clock);
    // A time leaves at exactly 60000 ms of age: closes at 0, 30000 and 59999 bar the host, those
    // at 0, 30000 and 60000 do not.
    while (!times.empty() && clock - times.front() >= BAR_MILLISECONDS) {
        times.pop_front();
    }
    if (times.size() >= FLOODS_MAX) {
        ORVEK_WARNING("Connections from " + host + " keep flooding the game; it may not join for " +
                      std::to_string(BAR_MILLISECONDS / 1000) + " s.");
        barred[host] = clock;
        // After the bar the host starts again with no floods counted. The reference times ends
        // with this entry.
        floods.erase(host);
    }
}

} // namespace tarsune::server
