#include "game/Server/Publisher.h"

#include "game/Core/ServerInfo.h"
#include "game/Server/Session.h"

namespace tarsune::server {

Publisher::Publisher(Session& session, orvek::network::tcp::Client& tcp, const std::string& host, unsigned short port)
    : session(session), tcp(tcp), host(host), port(port) {}

Publisher::~Publisher() = default;

void Publisher::update(unsigned int) {}

tarsune::core::ServerInfo Publisher::describe() const {
    return tarsune::core::ServerInfo();
}

} // namespace tarsune::server
