// Stands in for the game server in the server manager's tests: once a file
// named "register" exists in its working directory it registers itself in the
// process table with the port 4321, then runs until it is killed (or, left
// behind by a failed test, for at most two minutes).
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "game/Core/ProcessControl.h"

int main() {
    const tarsune::core::ProcessControl table;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    bool registered = false;
    while (std::chrono::steady_clock::now() < end) {
        if (!registered && std::filesystem::exists("register")) {
            registered = table.addServer(static_cast<int>(getpid()), 4321);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}
