#include "game/Server/Chat.h"

#include "game/Server/Client.h"
#include "game/Server/Session.h"

namespace tarsune::server {

Chat::Chat(Session& session) : session(session) {}

Chat::~Chat() = default;

bool Chat::handle(Client&, orvek::network::NetworkMessage&) {
    return false;
}

} // namespace tarsune::server
