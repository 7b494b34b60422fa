// A client or game server of the process table, for the tests: registers its
// own process ID, then waits for SIGTERM or SIGINT, removes its entry and ends
// with status 0. Status 2: the table refused the entry; 1: bad arguments.
// Left behind by a test that failed, it ends on its own after two minutes.
//   ProcessControlPeer client
//   ProcessControlPeer server PORT
//   ProcessControlPeer hold FILE: takes the table's interprocess lock, creates
//     FILE and keeps the lock until it is killed.
// Any other arguments end it at once, with status 1, before it opens the table.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "game/Core/ProcessControl.h"

namespace {

void waitForSignal(const sigset_t& signals) {
    const timespec limit = {120, 0};
    while (sigtimedwait(&signals, nullptr, &limit) < 0 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char** argv) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Blocked before the table is touched, so that an early SIGTERM waits for
    // the entry to be made and is then answered by its removal.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "hold" && argc > 2) {
        const std::string lock = "/" + tarsune::core::ProcessControl::getSharedMemoryName() + ".lock";
        const int handle = shm_open(lock.c_str(), O_RDWR | O_CREAT, 0600);
        if (handle < 0 || flock(handle, LOCK_EX) != 0) {
            return 1;
        }
        std::ofstream(argv[2]).put('1');
        waitForSignal(signals);
        return 0;
    }
    if (mode != "client" && !(mode == "server" && argc > 2)) {
        return 1; // without touching the table
    }
    const int self = static_cast<int>(getpid());
    const tarsune::core::ProcessControl table;
    if (mode == "client") {
        if (!table.addClient(self)) {
            return 2;
        }
    } else if (!table.addServer(self, static_cast<unsigned short>(std::atoi(argv[2])))) {
        return 2;
    }
    waitForSignal(signals);
    if (mode == "client") {
        table.removeClient(self);
    } else {
        table.removeServer(self);
    }
    return 0;
}
