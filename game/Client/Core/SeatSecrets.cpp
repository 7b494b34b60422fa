/*
 * Keeps the secrets of game seats in a small text file of the user's. Nothing is cached: read()
 * loads the file on each call, and keep() and forget() pass a change to update(), which takes the
 * folder's lock, reads the seats, applies the change and writes the result if it differs. parse()
 * and format() are the two halves of the text form and must be changed together. The order of the
 * list carries meaning throughout, the oldest seat first.
 */
#include "game/Client/Core/SeatSecrets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>

#include "engine/Core/FileLock.h"
#include "engine/Core/Logger.h"
#include "engine/Core/PendingFile.h"
#include "engine/Core/Project.h"
#include "game/Core/GameIdentity.h"

namespace tarsune::client::core {

namespace {

// A writer of another client waits this long at most for the folder's lock.
constexpr std::chrono::milliseconds LOCK_WAIT{2000};
// A file beyond this is no file of seats.
constexpr std::size_t FILE_LENGTH_MAX = 64 * 1024;

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// At most five digits are taken, so the sum stays within 99999 and cannot overflow before the
// range test; "65536" gets that far and is refused. The port is set only on success.
bool readPort(const std::string& text, unsigned short& port) {
    if (text.empty() || text.size() > 5) {
        return false;
    }
    unsigned int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned int>(c - '0');
    }
    if (value == 0 || value > 65535) {
        return false;
    }
    port = static_cast<unsigned short>(value);
    return true;
}

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// Reads the whole file; false with the reason when it cannot be trusted.
bool readFile(const std::string& path, std::string& text, std::string& problem) {
    // With O_NOFOLLOW a symbolic link in the file's place fails to open and is reported as a
    // problem.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) {
        // A missing file is the normal state before the first seat, so it leaves the problem
        // empty, and readSeats() then gives no warning.
        if (errno != ENOENT) {
            problem = std::strerror(errno);
        }
        return false;
    }
    struct stat status {};
    // Asks the open descriptor and not the path, so the file that is checked is the very file that
    // is read, even if the path is replaced in between.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || (status.st_mode & 077) != 0 ||
        status.st_uid != ::getuid()) {
        ::close(descriptor);
        problem = "it is no file of this user's alone";
        return false;
    }
    text.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        // Tested after each chunk, so a huge file costs no more than one buffer above the limit. A
        // file of exactly the limit still passes.
        if (text.size() > FILE_LENGTH_MAX) {
            ::close(descriptor);
            problem = "it is too long";
            return false;
        }
    }
    ::close(descriptor);
    return true;
}

std::vector<SeatSecrets::Seat> readSeats(const std::string& path) {
    std::string text;
    std::string problem;
    if (!readFile(path, text, problem)) {
        if (!problem.empty()) {
            ORVEK_WARNING("The seats' secrets \"" + path + "\" are not read: " + problem + ".");
        }
        return {};
    }
    std::size_t skipped = 0;
    std::vector<SeatSecrets::Seat> seats = SeatSecrets::parse(text, skipped);
    if (skipped > 0) {
        ORVEK_WARNING("The seats' secrets \"" + path + "\" hold " + std::to_string(skipped) +
                      " lines that are no seat; they are passed over.");
    }
    return seats;
}

bool writeSeats(const std::string& path, const std::vector<SeatSecrets::Seat>& seats, std::string& problem) {
    if (seats.empty()) {
        // No seats means no file; one that is already gone counts as success.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            problem = std::strerror(errno);
            ORVEK_WARNING("The seats' secrets \"" + path + "\" cannot be removed: " + problem);
            return false;
        }
        return true;
    }
    try {
        orvek::core::PendingFile file(path, 0600);
        if (!file.isOpen()) {
            problem = std::strerror(errno);
            ORVEK_WARNING("The seats' secrets \"" + path + "\" cannot be written: " + problem);
            return false;
        }
        const std::string text = SeatSecrets::format(seats);
        file.write(text.data(), text.size());
        file.commit();
    } catch (const std::exception& error) {
        problem = error.what();
        ORVEK_WARNING("The seats' secrets \"" + path + "\" cannot be written: " + problem);
        return false;
    }
    return true;
}

// Reads the file, changes its seats and writes them back under the lock of
// its folder.
template <typename Change>
bool update(Change change, std::string& problem) {
    const std::string path = SeatSecrets::getPath();
    std::error_code error;
    // The folder has to exist before it can be locked. An error is not reported here.
    std::filesystem::create_directories(folderOf(path), error);
    std::unique_ptr<orvek::core::FileLock> lock;
    try {
        // The pointer lives until the function returns, so reading, changing and writing all
        // happen under the one lock. If the lock cannot be had, the change is still made, with a
        // warning.
        lock = orvek::core::FileLock::folder(folderOf(path), LOCK_WAIT);
    } catch (const std::exception& caught) {
        ORVEK_WARNING(std::string("The seats' secrets are kept without a lock: ") + caught.what());
    }
    // Must come after the lock: seats read earlier could lack one that another client wrote
    // meanwhile, and writing them back would drop it.
    std::vector<SeatSecrets::Seat> seats = readSeats(path);
    const std::vector<SeatSecrets::Seat> before = seats;
    change(seats);
    // An unchanged list is not written. The exception is a file that exists but yields no seat,
    // such as one with only its header line: it goes on to writeSeats(), which removes it.
    if (seats == before && !(seats.empty() && std::filesystem::exists(path, error))) {
        return true;
    }
    return writeSeats(path, seats, problem);
}

} // namespace

// parse() compares the whole first line with this, so changing it makes every existing file be
// refused.
const std::string SeatSecrets::HEADER = "TarsuneSeats 1";

std::string SeatSecrets::getPath() { return orvek::core::Project::getUserDataPath() + "Config/SeatSecrets"; }

bool SeatSecrets::isValid(const Seat& seat) {
    if (seat.host.empty() || seat.host.size() > HOST_LENGTH_MAX || seat.port == 0 ||
        seat.secret.size() != SECRET_LENGTH) {
        return false;
    }
    for (const char c : seat.host) {
        const auto byte = static_cast<unsigned char>(c);
        // Shuts out the tab and the line feed, which would break the fields and lines that
        // format() writes. Without the unsigned cast, bytes from 0x80 up could be negative and
        // would fail the test as well.
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    for (const char c : seat.secret) {
        if (!isHex(c)) {
            return false;
        }
    }
    return seat.identity.empty() || tarsune::core::GameIdentity::isValid(seat.identity);
}

std::vector<SeatSecrets::Seat> SeatSecrets::parse(const std::string& text, std::size_t& skipped) {
    std::vector<Seat> seats;
    skipped = 0;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        // A last line without a line feed is taken too; the next start then lies beyond the text
        // and ends the loop.
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (first) {
            first = false;
            if (line != HEADER) {
                // Another kind of file, or a later form this client cannot
                // read: nothing of it is taken.
                ++skipped;
                return {};
            }
            continue;
        }
        if (line.empty()) {
            continue;
        }
        const std::size_t tab = line.find('\t');
        // A missing tab is carried on as npos, so testing the second alone covers lines with no
        // tab or just one.
        const std::size_t second = tab == std::string::npos ? tab : line.find('\t', tab + 1);
        // A seat of an older client has no fourth field, the game's identity.
        const std::size_t third = second == std::string::npos ? second : line.find('\t', second + 1);
        Seat seat;
        // Lines with two or three tabs go on. The test of the second tab comes first because the
        // port's bounds depend on it: in "game", tab, "6180", tab, the tabs are at 4 and 9, and
        // the port is the 4 characters from 5.
        if (second == std::string::npos ||
            (third != std::string::npos && line.find('\t', third + 1) != std::string::npos) ||
            !readPort(line.substr(tab + 1, second - tab - 1), seat.port)) {
            ++skipped;
            continue;
        }
        seat.host = line.substr(0, tab);
        if (third == std::string::npos) {
            seat.secret = line.substr(second + 1);
        } else {
            seat.secret = line.substr(second + 1, third - second - 1);
            seat.identity = line.substr(third + 1);
            // format() writes the third tab only with an identity after it, so a tab with nothing
            // behind it marks a damaged line.
            if (seat.identity.empty()) {
                ++skipped;
                continue;
            }
        }
        if (!isValid(seat)) {
            ++skipped;
            continue;
        }
        // The later line of one game is its newer seat.
        for (auto it = seats.begin(); it != seats.end(); ++it) {
            if (it->host == seat.host && it->port == seat.port) {
                seats.erase(it);
                break;
            }
        }
        seats.push_back(std::move(seat));
        // Each round adds one seat at most, so dropping one from the front is enough to keep the
        // limit.
        if (seats.size() > MAX_SEATS) {
            seats.erase(seats.begin());
        }
    }
    return seats;
}

// Writes the seats as they are, in the order given; keep() has checked a new one before it gets
// here.
std::string SeatSecrets::format(const std::vector<Seat>& seats) {
    std::string text = HEADER + "\n";
    for (const Seat& seat : seats) {
        text += seat.host + "\t" + std::to_string(seat.port) + "\t" + seat.secret;
        if (!seat.identity.empty()) {
            text += "\t" + seat.identity;
        }
        text += "\n";
    }
    return text;
}

// Takes no lock: the file is replaced as a whole, so a reader finds either the old seats or the
// new ones.
std::vector<SeatSecrets::Seat> SeatSecrets::read() { return readSeats(getPath()); }

bool SeatSecrets::keep(const Seat& seat) {
    std::string problem;
    return keep(seat, problem);
}

bool SeatSecrets::keep(const Seat& seat, std::string& problem) {
    // Refused before the file is touched, since parse() would pass over such a line at the next
    // reading.
    if (!isValid(seat)) {
        problem = "the secret is of a form no server gives";
        ORVEK_WARNING("A seat's secret of a form no server gives was not kept.");
        return false;
    }
    return update([&seat](std::vector<Seat>& seats) {
        for (auto it = seats.begin(); it != seats.end(); ++it) {
            if (it->host == seat.host && it->port == seat.port) {
                seats.erase(it);
                break;
            }
        }
        // Added at the end even if the game had a seat before, which makes it the newest. With 16
        // other seats kept, the 17th pushes out the first.
        seats.push_back(seat);
        while (seats.size() > MAX_SEATS) {
            seats.erase(seats.begin());
        }
    }, problem);
}

// The host must match byte for byte. Where no seat matches, the list stays as it was and the
// result is normally true without a write.
bool SeatSecrets::forget(const std::string& host, unsigned short port) {
    std::string problem;
    return update([&](std::vector<Seat>& seats) {
        for (auto it = seats.begin(); it != seats.end(); ++it) {
            if (it->host == host && it->port == port) {
                seats.erase(it);
                break;
            }
        }
    }, problem);
}

} // namespace tarsune::client::core
