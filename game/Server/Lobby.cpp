#include "game/Server/Lobby.h"

#include "game/Server/Client.h"
#include "game/Server/Session.h"

namespace tarsune::server {

Lobby::Lobby(Session& session) : session(session) {}

Lobby::~Lobby() = default;

bool Lobby::join(Client&, const std::string&) {
    return false;
}

bool Lobby::handle(Client&, orvek::network::NetworkMessage&) {
    return false;
}

void Lobby::leave(Client&) {}

void Lobby::update(unsigned int) {}

void Lobby::reset() {}

} // namespace tarsune::server
