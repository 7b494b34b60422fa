/*
 * Passes the owning TCP object on to Communicator and adds nothing else.
 */
#include "engine/Network/TCP/Server.h"

namespace orvek::network::tcp {

Server::Server(TCP& tcp) : Communicator(tcp) {}

Server::~Server() = default;

} // namespace orvek::network::tcp
