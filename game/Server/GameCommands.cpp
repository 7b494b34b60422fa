#include "game/Server/GameCommands.h"

#include "game/Server/Client.h"
#include "game/Server/Session.h"

namespace tarsune::server {

GameCommands::GameCommands(Session& session) : session(session) {}

GameCommands::~GameCommands() = default;

bool GameCommands::handle(Client&, orvek::network::NetworkMessage&) {
    return false;
}

void GameCommands::leave(Client&) {}

void GameCommands::update(unsigned int) {}

} // namespace tarsune::server
