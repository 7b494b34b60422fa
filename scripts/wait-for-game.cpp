// Runs a program and waits for the game it starts, also when the game is
// started again by a process that the program hands over to (the client hands
// over to the updater, which starts the client again and quits).
//
//   wait-for-game GAME [LEFT ...] -- PROGRAM [ARGUMENT ...]
//
// The program runs as a child of a subreaper, so every process of the game
// that loses its parent becomes this process's child. It waits until no such
// child runs but those named LEFT (a game server that outlives its client),
// and ends with the exit status of the last process named GAME to end: its
// exit code, or 128 and the signal's number when a signal ended it. Without
// any, the status of PROGRAM itself; 127 when PROGRAM could not be started.
// Names are the processes' names as the system keeps them (at most 15
// characters of the executable's file name). Interrupts from the terminal go
// to the game; this process outlives them to report the game's status.

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The name the system keeps for a process, truncated as it truncates it.
constexpr std::size_t NAME_LENGTH = 15;

std::string shortName(const std::string& name) { return name.substr(0, NAME_LENGTH); }

// The process's name; empty once it is gone. A process that has ended but
// has not been reaped keeps its name.
std::string nameOf(pid_t id) {
    std::ifstream file("/proc/" + std::to_string(id) + "/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

// The parent of a process, from its status line; 0 when it is gone.
pid_t parentOf(const std::string& id) {
    std::ifstream file("/proc/" + id + "/stat");
    std::string line;
    std::getline(file, line);
    // The name, in parentheses, may hold blanks and parentheses itself.
    const std::string::size_type end = line.rfind(')');
    if (end == std::string::npos) {
        return 0;
    }
    std::istringstream fields(line.substr(end + 1));
    char state = 0;
    long parent = 0;
    fields >> state >> parent;
    return static_cast<pid_t>(parent);
}

// The names of this process's children that are still running.
std::vector<std::string> runningChildren() {
    std::vector<std::string> names;
    DIR* folder = opendir("/proc");
    if (folder == nullptr) {
        return names;
    }
    const pid_t self = getpid();
    while (const dirent* entry = readdir(folder)) {
        const std::string id = entry->d_name;
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        if (parentOf(id) == self) {
            names.push_back(nameOf(static_cast<pid_t>(std::atol(id.c_str()))));
        }
    }
    closedir(folder);
    return names;
}

int statusOf(int code, int what) { return what == CLD_EXITED ? code : 128 + code; }

int usage() {
    std::fprintf(stderr, "Usage: wait-for-game GAME [LEFT ...] -- PROGRAM [ARGUMENT ...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int separator = 1;
    while (separator < argc && std::strcmp(argv[separator], "--") != 0) {
        ++separator;
    }
    if (separator < 2 || separator + 1 >= argc) {
        return usage();
    }
    const std::string game = shortName(argv[1]);
    std::set<std::string> left;
    for (int i = 2; i < separator; ++i) {
        left.insert(shortName(argv[i]));
    }

    if (prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0) {
        std::fprintf(stderr, "wait-for-game: cannot adopt the game's processes: %s\n", std::strerror(errno));
        return 1;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction savedInterrupt {};
    struct sigaction savedQuit {};
    sigaction(SIGINT, &ignore, &savedInterrupt);
    sigaction(SIGQUIT, &ignore, &savedQuit);

    const pid_t program = fork();
    if (program < 0) {
        std::fprintf(stderr, "wait-for-game: cannot start %s: %s\n", argv[separator + 1], std::strerror(errno));
        return 1;
    }
    if (program == 0) {
        sigaction(SIGINT, &savedInterrupt, nullptr);
        sigaction(SIGQUIT, &savedQuit, nullptr);
        execv(argv[separator + 1], argv + separator + 1);
        std::fprintf(stderr, "wait-for-game: cannot start %s: %s\n", argv[separator + 1], std::strerror(errno));
        _exit(127);
    }

    int programStatus = 1;
    int gameStatus = -1;
    for (;;) {
        bool waiting = false;
        for (const std::string& name : runningChildren()) {
            waiting = waiting || left.count(name) == 0;
        }
        if (!waiting) {
            break;
        }
        // Looked at before it is reaped, while its name is still there.
        siginfo_t info {};
        if (waitid(P_ALL, 0, &info, WEXITED | WNOWAIT) != 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        const pid_t ended = info.si_pid;
        const bool isGame = nameOf(ended) == game;
        int status = 0;
        while (waitpid(ended, &status, 0) < 0 && errno == EINTR) {
        }
        const int result = statusOf(info.si_status, info.si_code);
        if (ended == program) {
            programStatus = result;
        }
        if (isGame) {
            gameStatus = result;
        }
    }
    return gameStatus >= 0 ? gameStatus : programStatus;
}
