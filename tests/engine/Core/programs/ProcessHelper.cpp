// A child for the process tests. Its first argument names what it does:
//   echo             copies standard input to standard output, line by line
//   print ARGS...    writes each further argument on a line of its own
//   error TEXT       writes TEXT and a line break to standard error
//   exit CODE        exits with CODE
//   sleep SECONDS    sleeps, then exits with 0
//   stubborn SECONDS ignores SIGTERM, writes "ready", then sleeps and exits with 0
//   cwd              writes its working directory
//   self             writes its own process ID and executable as the process list sees them
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Process.h"

int main(int argc, char** argv) {
    // The process list logs debug lines; keep the child's output to what the tests read.
    orvek::core::logger.setPrintDebug(false);
    if (argc < 2) {
        std::cerr << "no command" << std::endl;
        return 2;
    }
    const std::string command = argv[1];
    if (command == "echo") {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::cout << line << std::endl;
        }
        return 0;
    }
    if (command == "print") {
        for (int i = 2; i < argc; ++i) {
            std::cout << argv[i] << '\n';
        }
        return 0;
    }
    if (command == "error" && argc > 2) {
        std::cerr << argv[2] << std::endl;
        return 0;
    }
    if (command == "exit" && argc > 2) {
        return orvek::core::toInt(argv[2]);
    }
    if (command == "sleep" && argc > 2) {
        std::this_thread::sleep_for(std::chrono::seconds(orvek::core::toInt(argv[2])));
        return 0;
    }
    if (command == "stubborn" && argc > 2) {
        ::signal(SIGTERM, SIG_IGN);
        std::cout << "ready" << std::endl;
        std::this_thread::sleep_for(std::chrono::seconds(orvek::core::toInt(argv[2])));
        return 0;
    }
    if (command == "cwd") {
        std::cout << std::filesystem::current_path().string() << std::endl;
        return 0;
    }
    if (command == "self") {
        const pid_t self = orvek::core::Process::getSelfID();
        std::cout << self << '\n' << orvek::core::Process::getExecutable(self).string() << std::endl;
        return 0;
    }
    std::cerr << "unknown command " << command << std::endl;
    return 2;
}
