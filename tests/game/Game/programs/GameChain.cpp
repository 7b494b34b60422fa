// Plays a part in the chain of processes that a game run makes, for the tests
// of the run script's waiting helper. The tests link it under the names of
// the game's programs. Its arguments are steps, done in order:
//   sleep:MS      waits MS milliseconds;
//   touch:FILE    creates FILE;
//   pid:FILE      writes its process ID into FILE;
//   server:FILE   starts ./TarsuneServer, which writes its process ID into
//                 FILE and then runs for a minute, and goes on;
//   start:NAME    starts ./NAME with the remaining steps as its arguments, not
//                 waiting for it, and ends at once with status 0 (a hand-over);
//   exit:CODE     ends with CODE;
//   kill          ends by SIGKILL.
// Without a step that ends it, it ends with status 0.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

void start(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> line;
    std::string path = "./" + program;
    line.push_back(path.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        line.push_back(argument.data());
    }
    line.push_back(nullptr);
    if (fork() == 0) {
        execv(line[0], line.data());
        _exit(126);
    }
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string step = argv[i];
        const std::string::size_type colon = step.find(':');
        const std::string kind = step.substr(0, colon);
        const std::string value = colon == std::string::npos ? "" : step.substr(colon + 1);
        if (kind == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(value.c_str())));
        } else if (kind == "touch") {
            std::ofstream(value).put('1');
        } else if (kind == "pid") {
            std::ofstream(value) << getpid();
        } else if (kind == "server") {
            start("TarsuneServer", {"pid:" + value, "sleep:60000"});
        } else if (kind == "start") {
            start(value, std::vector<std::string>(argv + i + 1, argv + argc));
            return 0;
        } else if (kind == "exit") {
            return std::atoi(value.c_str());
        } else if (kind == "kill") {
            raise(SIGKILL);
        } else {
            return 125;
        }
    }
    return 0;
}
