#pragma once

#include <functional>
#include <map>

namespace orvek::network {
class NetworkMessage;
}

namespace tarsune::client::gui::world {

// Drains the game server's messages: each command has its handler, a
// command without one is passed over, a message its handler cannot take is
// refused with a warning and the draining goes on, and a handler that
// returns false ends the draining for this frame.
class ServerMessagePump {
public:
    // What a message does; false when draining must stop for this frame.
    using Handler = std::function<bool(orvek::network::NetworkMessage& message)>;

    // The handler of the command; a later one for the same command replaces it.
    void on(unsigned short command, Handler handler);
    // Applies the messages that next hands out until it gives the empty
    // message or a handler ends the frame's draining; the messages after
    // that stay with next.
    void drain(const std::function<orvek::network::NetworkMessage()>& next) const;
    // One message; false when draining must stop for this frame.
    bool apply(orvek::network::NetworkMessage& message) const;

private:
    std::map<unsigned short, Handler> handlers;
};

} // namespace tarsune::client::gui::world
