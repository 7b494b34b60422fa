#pragma once

namespace orvek::network {
class NetworkMessage;
}

namespace tarsune::server {

struct Client;
class Session;

// Chat lines (CHAT) to everyone or to one player, and chat commands
// (CHAT_COMMAND) for the world's debug commands on a development server.
class Chat {
public:
    explicit Chat(Session& session);
    ~Chat();
    Chat(const Chat&) = delete;
    Chat& operator=(const Chat&) = delete;

    // CHAT and CHAT_COMMAND in any phase; false for any other command.
    bool handle(Client& client, orvek::network::NetworkMessage& message);

private:
    Session& session;
};

} // namespace tarsune::server
