// The client program's entry.
#include "game/Client/Game/Game.h"

int main(int argc, char** argv) {
    tarsune::client::game::Game game;
    return game.main(argc, argv);
}
