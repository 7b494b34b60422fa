#pragma once

// Helpers shared by the tests of the process table, the server manager and
// the game server program.

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "game/Core/ProcessControl.h"

#include <cstdlib>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

namespace tarsune::testing {

// Gives this test, and every program it starts, a process table of its own
// (unique to the process and the call), and returns the suffix it chose.
inline std::string useOwnProcessTable(const std::string& prefix = "Test") {
    static int counter = 0;
    const std::string suffix = prefix + std::to_string(static_cast<int>(::getpid())) + "-" + std::to_string(++counter);
    ::setenv(tarsune::core::ProcessControl::NAME_SUFFIX_VARIABLE.c_str(), suffix.c_str(), 1);
    return suffix;
}

// The table's record exactly as the shared object holds it.
struct RawRecord {
    int clientIDs[6];
    int serverID;
    unsigned short serverPort;
    unsigned short serverNotices;
};

// Reads the named shared object's bytes, without the table's verification.
inline RawRecord readRecord(const std::string& name) {
    RawRecord record;
    std::memset(&record, 0xff, sizeof(record));
    std::ifstream file("/dev/shm/" + name, std::ios::binary);
    file.read(reinterpret_cast<char*>(&record), sizeof(record));
    EXPECT_EQ(file.gcount(), static_cast<std::streamsize>(sizeof(record))) << name;
    return record;
}

// Polls, without ever failing on time, for a generous while.
inline bool waitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

inline bool connects(unsigned short port) {
    boost::asio::io_context service;
    boost::asio::ip::tcp::socket socket(service);
    boost::system::error_code error;
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
    return !error;
}

// The game server's log below the given HOME.
inline std::string readServerLog(const std::filesystem::path& home) {
    std::ifstream file(home / ".local/share/Orvek Studios/Tarsune/Logs/TarsuneServer.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace tarsune::testing
