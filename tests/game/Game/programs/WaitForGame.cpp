// The run script's waiting helper, built for its tests.
#include "scripts/wait-for-game.cpp"
