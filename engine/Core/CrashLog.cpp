/*
 * Writes report lines straight to file descriptors, using stack buffers for the text it builds. A
 * line's stamp, text and ending go out together through writev, first to the log file and then, if
 * errors are echoed, to standard error. The log's descriptor is found by comparing device and
 * inode numbers with those of the log path. Failures are silently dropped, as there is nowhere
 * left to report them.
 */
#include "engine/Core/CrashLog.h"

#include "engine/Core/Logger.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace orvek::core {

namespace {

// Upper bound of the descriptor scan, which keeps it finite when the process limit is huge or
// unlimited.
constexpr int MAX_DESCRIPTORS = 65536;

// "[YYYY-Mon-DD HH:MM:SS] " of the current UTC time, computed by hand: the C
// library's conversion may take a lock.
void formatStamp(char* buffer, std::size_t size) {
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t seconds = now.tv_sec;
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division truncates toward zero, so a time before 1970 needs a borrow: -1 second becomes day
    // -1, second 86399.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Civil date of a day count since 1970-01-01.
    days += 719468;
    // Days now count from 1 March of year 0, in eras of 400 years or 146097 days. 2000-03-01 is
    // day 11017 since 1970, shifted to 730485, which is era 5, day 0.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March, so the leap day ends the year. Day 306 gives month 10, which
    // becomes January 1 of the following calendar year.
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    std::snprintf(buffer, size, "[%04d-%s-%02d %02d:%02d:%02d] ", year, MONTHS[month - 1], day,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
}

void writeAll(int fd, const char* stamp, const char* text, const char* end) {
    iovec parts[3] = {{const_cast<char*>(stamp), std::strlen(stamp)},
                      {const_cast<char*>(text), std::strlen(text)},
                      {const_cast<char*>(end), std::strlen(end)}};
    int first = 0;
    while (first < 3) {
        const ssize_t written = writev(fd, parts + first, 3 - first);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // A short write resumes where it stopped: with a 23-byte stamp and 30 bytes written, the
        // stamp is done and the text continues 7 bytes in. Empty parts are skipped here as well.
        std::size_t left = static_cast<std::size_t>(written);
        while (first < 3 && left >= parts[first].iov_len) {
            left -= parts[first].iov_len;
            ++first;
        }
        if (first < 3) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + left;
            parts[first].iov_len -= left;
        }
    }
}

// The descriptor through which the logger writes its file: a writable one
// open on the same file. Writing there keeps the logger's position in step.
int findLogDescriptor(const struct stat& file) {
    rlimit limit{};
    int count = MAX_DESCRIPTORS;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < static_cast<rlim_t>(MAX_DESCRIPTORS)) {
        count = static_cast<int>(limit.rlim_cur);
    }
    for (int fd = 0; fd < count; ++fd) {
        struct stat status {};
        if (fstat(fd, &status) != 0 || status.st_dev != file.st_dev || status.st_ino != file.st_ino) {
            continue;
        }
        // A descriptor open just for reading on the same file is passed over, since writing to it
        // would fail.
        const int flags = fcntl(fd, F_GETFL);
        if (flags != -1 && (flags & O_ACCMODE) != O_RDONLY) {
            return fd;
        }
    }
    return -1;
}

void writeFileLine(const char* stamp, const char* text) {
    const std::string& path = logger.getLogFile();
    if (path.empty()) {
        return;
    }
    struct stat file {};
    if (stat(path.c_str(), &file) != 0) {
        return;
    }
    const int fd = findLogDescriptor(file);
    if (fd >= 0) {
        writeAll(fd, stamp, text, "\n");
        return;
    }
    // With no writable descriptor found, the line is appended through a temporary one. Without
    // O_CREAT, a log file that has vanished is not recreated.
    const int own = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (own >= 0) {
        writeAll(own, stamp, text, "\n");
        close(own);
    }
}

} // namespace

void CrashLog::write(const char* text) {
    // Starts empty, so that with time stamps off the line simply begins with its text.
    char stamp[64] = "";
    if (logger.isPrintTimeStamps()) {
        formatStamp(stamp, sizeof(stamp));
    }
    writeFileLine(stamp, text);
    if (logger.isPrintErrors()) {
        writeAll(STDERR_FILENO, stamp, text, "\n");
    }
}

void CrashLog::writeToFile(const char* text) {
    char stamp[64] = "";
    if (logger.isPrintTimeStamps()) {
        formatStamp(stamp, sizeof(stamp));
    }
    writeFileLine(stamp, text);
}

void CrashLog::writeToConsole(const char* text) { writeAll(STDERR_FILENO, "", text, ""); }

} // namespace orvek::core
