/*
 * Looks up the handler of each message by its command and runs it, until the source hands out an
 * empty message or a handler returns false.
 */
#include "game/Client/GUI/World/ServerMessagePump.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/Core/Logger.h"
#include "engine/Network/NetworkMessage.h"

namespace tarsune::client::gui::world {

void ServerMessagePump::on(unsigned short command, Handler handler) {
    handlers[command] = std::move(handler);
    // The last registration decides both the handler and whether the command is free.
    free.erase(command);
}

void ServerMessagePump::onFree(unsigned short command, Handler handler) {
    // This call takes the command out of the free set, so the insert has to follow it.
    on(command, std::move(handler));
    free.insert(command);
}

void ServerMessagePump::drain(const std::function<orvek::network::NetworkMessage()>& next,
                              const Excuse& excuse) const {
    for (;;) {
        // Started before next, so the time of taking the message counts too.
        const auto start = std::chrono::steady_clock::now();
        orvek::network::NetworkMessage message = next();
        if (!message) {
            return;
        }
        const bool more = apply(message);
        // Told before the stop is obeyed, so a free message that ends the draining is excused as
        // well.
        if (excuse && free.count(message.getCommand()) != 0) {
            excuse(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
        }
        if (!more) {
            return;
        }
    }
}

bool ServerMessagePump::apply(orvek::network::NetworkMessage& message) const {
    const auto handler = handlers.find(message.getCommand());
    if (handler == handlers.end()) {
        return true;
    }
    try {
        return handler->second(message);
    } catch (const std::exception& error) {
        // A message the mirror cannot take is dropped; the game goes on.
        ORVEK_WARNING("Message " + std::to_string(message.getCommand()) + " of the game server was refused: " +
                      error.what());
    }
    return true;
}

} // namespace tarsune::client::gui::world
