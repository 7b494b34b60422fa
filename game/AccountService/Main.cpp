// A stand-in for the online account service, for tests and a local setup:
// it answers account creation and log-in over HTTP on this computer.
//
//   TarsuneAccountService --accounts FILE [--address ADDRESS] [--port PORT] [--help]
//
// FILE is the accounts database; a file of the older form found there (a line
// per account) is moved into a database once and kept as "FILE.old".
// Each value may also follow its option after "=". Once it listens it prints
// "Listening on port N" on one line. Runs until it is interrupted (SIGINT or
// SIGTERM).

#include <atomic>
#include <chrono>
#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <thread>

#include "game/AccountService/AccountService.h"
#include "game/AccountService/AccountStore.h"

namespace {

std::atomic<bool> running{true};

void stop(int) { running.store(false); }

const char* const USAGE = "Usage: TarsuneAccountService --accounts FILE [--address ADDRESS] [--port PORT] [--help]\n";

int usage(const std::string& problem) {
    std::cerr << problem << "\n" << USAGE;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string accounts;
    std::string address = "127.0.0.1";
    unsigned long port = 6180;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        std::string value;
        const std::size_t equals = option.find('=');
        if (equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        } else if (option != "--help") {
            if (i + 1 >= argc) {
                return usage("The option " + option + " needs a value.");
            }
            value = argv[++i];
        }
        if (option == "--help") {
            std::cout << USAGE;
            return 0;
        }
        if (option == "--accounts") {
            accounts = value;
        } else if (option == "--address") {
            address = value;
        } else if (option == "--port") {
            try {
                std::size_t used = 0;
                port = std::stoul(value, &used);
                if (used != value.size() || port > 65535) {
                    return usage("\"" + value + "\" is no port.");
                }
            } catch (const std::exception&) {
                return usage("\"" + value + "\" is no port.");
            }
        } else {
            return usage("Unknown option " + option + ".");
        }
    }
    if (accounts.empty()) {
        return usage("The accounts file is missing.");
    }
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    // A closed output or a peer gone mid-answer must not end the service.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        tarsune::accountservice::AccountStore store(accounts);
        tarsune::accountservice::AccountService service(store);
        service.start(address, static_cast<unsigned short>(port));
        std::cout << "Listening on port " << service.getPort() << std::endl;
        while (running.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
