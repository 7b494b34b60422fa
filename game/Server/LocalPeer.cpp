/*
 * Decides whether a given process owns the client end of a TCP connection by joining two views
 * that Linux keeps under /proc. The socket tables are read first and turn the pair of ports into
 * inode numbers; the process's descriptor links are then searched for one of those numbers.
 * Nothing is kept between calls, so each answer reflects the moment of asking, and a failed read
 * counts as no match.
 */
#include "game/Server/LocalPeer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace tarsune::server {

namespace {

// The port of an "ADDRESS:PORT" field, both in hexadecimal; false when it does not read.
bool readPort(const std::string& field, unsigned short& port) {
    const std::size_t colon = field.rfind(':');
    // Exactly four digits must follow the last colon, so the value cannot exceed 0xFFFF and the
    // cast below loses nothing: "0100007F:1F90" gives 8080.
    if (colon == std::string::npos || colon + 5 != field.size()) {
        return false;
    }
    unsigned int value = 0;
    for (std::size_t i = colon + 1; i < field.size(); ++i) {
        const char c = field[i];
        unsigned int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned int>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned int>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned int>(c - 'a' + 10);
        } else {
            return false;
        }
        value = value * 16 + digit;
    }
    port = static_cast<unsigned short>(value);
    return true;
}

// A file that does not open gives an empty text, in which findSockets finds no rows.
std::string readWhole(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::vector<unsigned long> LocalPeer::findSockets(const std::string& table, unsigned short localPort,
                                                  unsigned short remotePort) {
    std::vector<unsigned long> inodes;
    std::istringstream lines(table);
    std::string line;
    // The first line names the columns.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
        unsigned long inode = 0;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode)) {
            continue;
        }
        unsigned short ownPort = 0;
        unsigned short otherPort = 0;
        // Inode 0 marks a socket that no descriptor refers to any more, such as one in TIME_WAIT.
        if (readPort(local, ownPort) && readPort(remote, otherPort) && ownPort == localPort &&
            otherPort == remotePort && inode != 0) {
            inodes.push_back(inode);
        }
    }
    return inodes;
}

bool LocalPeer::holdsConnection(int processID, unsigned short peerPort, unsigned short serverPort) {
    if (processID <= 0 || peerPort == 0 || serverPort == 0) {
        return false;
    }
    std::vector<unsigned long> inodes;
    // An IPv4 connection made through an IPv6 socket is listed in tcp6 only, so both tables are
    // searched.
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        const std::vector<unsigned long> found = findSockets(readWhole(table), peerPort, serverPort);
        inodes.insert(inodes.end(), found.begin(), found.end());
    }
    if (inodes.empty()) {
        return false;
    }
    std::error_code error;
    const std::filesystem::path folder = "/proc/" + std::to_string(processID) + "/fd";
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // Kept apart from the loop's error: a descriptor closed since the listing skips one entry
        // and does not end the search.
        std::error_code unread;
        const std::string target = std::filesystem::read_symlink(entry->path(), unread).string();
        if (unread || target.rfind("socket:[", 0) != 0 || target.back() != ']') {
            continue;
        }
        // The prefix takes 8 characters and the bracket 1: "socket:[12345]" has 14, leaving the 5
        // digits.
        const std::string number = target.substr(8, target.size() - 9);
        if (std::any_of(inodes.begin(), inodes.end(),
                        [&number](unsigned long inode) { return std::to_string(inode) == number; })) {
            return true;
        }
    }
    return false;
}

} // namespace tarsune::server
