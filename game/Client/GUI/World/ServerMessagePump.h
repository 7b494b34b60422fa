#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <set>

namespace orvek::network {
class NetworkMessage;
}

namespace tarsune::client::gui::world {

// Drains the game server's messages: each command has its handler, a
// command without one is passed over, a message its handler cannot take is
// refused with a warning and the draining goes on, and a handler that
// returns false ends the draining for this frame. The messages of a free
// command (a chat line) cost the frame's budget nothing: however many come
// at once, the commands behind them are taken in the same frame.
class ServerMessagePump {
public:
    // What a message does; false when draining must stop for this frame.
    using Handler = std::function<bool(orvek::network::NetworkMessage& message)>;

    // Is told the time that taking and applying a free message took.
    using Excuse = std::function<void(std::chrono::microseconds)>;

    // The handler of the command; a later one for the same command replaces it.
    void on(unsigned short command, Handler handler);
    // The same for a command whose messages the frame's budget leaves free.
    void onFree(unsigned short command, Handler handler);
    // Applies the messages that next hands out until it gives the empty
    // message or a handler ends the frame's draining; the messages after
    // that stay with next. Each free message's time goes to excuse.
    void drain(const std::function<orvek::network::NetworkMessage()>& next, const Excuse& excuse = {}) const;
    // One message; false when draining must stop for this frame.
    bool apply(orvek::network::NetworkMessage& message) const;

private:
    std::map<unsigned short, Handler> handlers;
    std::set<unsigned short> free;
};

} // namespace tarsune::client::gui::world
