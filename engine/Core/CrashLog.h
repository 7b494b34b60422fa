#pragma once

namespace orvek::core {

// The writer of crash-report lines. A crash can strike a thread that holds
// the logger's lock or is inside the allocator, so this writer takes no lock
// and allocates nothing: it writes each line with one system call to the
// logger's open log file (at the logger's own file position, so later lines
// of the logger follow it) and, unless the logger's error echo is off, to
// standard error. Lines carry the logger's time stamp when time stamps are on
// and never enter the logger's records.
class CrashLog {
public:
    CrashLog() = delete;

    // One report line: the log file and the error echo.
    static void write(const char* text);
    // One line in the log file only.
    static void writeToFile(const char* text);
    // The text as it is on standard error, whatever the echo flag says.
    static void writeToConsole(const char* text);
};

} // namespace orvek::core
