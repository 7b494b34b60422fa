// The game server program's entry.
#include "game/Server/Server.h"

int main(int argc, char** argv) {
    tarsune::server::Server server;
    return server.main(argc, argv);
}
