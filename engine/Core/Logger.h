#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <fstream>
#include <ios>
#include <memory>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>

namespace orvek::core {

class FileLock;

// The program's log: every line goes to the log file (flushed at once) and to
// the newest 1000 records, and is echoed on the console unless its print flag
// is off. Debug lines are kept only while the debug switch is on (the engine's
// default; a program may turn it off for its players' logs). One global
// instance, `logger`, serves every thread under one mutex.
//
// A log file is bounded: a line that would take it past its bound first
// ends it with a line that says so, its lines are kept as its part file
// ("STEM.part.EXT") in place of an earlier part, and the file starts afresh
// with a line that names the part. So a log and its part never hold much
// more than twice the bound. When a write to the log file fails (a full
// disk), standard error is told so once for that file, whatever the print
// flags say.
class Logger {
public:
    static constexpr std::size_t RECORDS_MAX = 1000;
    // How many processes at once setOwnLogFile gives a file of their own.
    static constexpr unsigned int OWN_LOG_FILES_MAX = 16;
    // The bytes a log file may hold before it is rotated, unless set
    // otherwise.
    static constexpr std::uintmax_t LOG_FILE_BOUND = 32u * 1024u * 1024u;
    // The beginning of the line on standard error that tells that the log
    // file cannot be written.
    static const char* const LOG_FILE_FAILED;

    Logger();
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void logInfo(const std::string& message);
    void logWarning(const std::string& file, int line, const std::string& function, const std::string& message);
    void logDebug(const std::string& file, int line, const std::string& function, const std::string& message);
    // A failure that ends what the program was doing: "Error" in place of
    // "Warning", on standard error unless printErrors is off.
    void logError(const std::string& file, int line, const std::string& function, const std::string& message);
    // A crash-time line: log file and standard error, never the records.
    void log(const char* text);
    // Writes a finished line to the log file and the records; the caller holds the lock.
    void logToRecords(const std::string& line);

    std::string getTimeStamp() const;
    // The newest record, or the empty text when there is none.
    std::string getLastMessage() const;
    // A copy of the records, oldest first.
    std::deque<std::string> getRecords() const;

    void setLogFile(const std::string& file, std::ios_base::openmode mode);
    // Opens a log file that this process alone writes, from its start: the
    // file at the path when no other live process writes it, else the first
    // of "STEM.2.EXT", "STEM.3.EXT" ... up to OWN_LOG_FILES_MAX that none
    // writes. A file is locked for as long as it is the log file, and only
    // a file whose lock was taken is truncated, so a second instance of a
    // program never wipes the log of the first. Returns the path taken, or
    // the empty text after a warning when none could be opened. What the
    // file taken held, the log of the last process that wrote it (one that
    // crashed, perhaps), is kept first as its getLastLogFile.
    std::string setOwnLogFile(const std::string& file);
    // Where setOwnLogFile keeps the log a file held before: "STEM.last.EXT"
    // beside "STEM.EXT". When that log had reached its bound, its part file
    // is kept likewise, as the part file of the last log
    // ("STEM.last.part.EXT").
    static std::string getLastLogFile(const std::string& file);
    // Where a log file's lines go when it reaches its bound: "STEM.part.EXT"
    // beside "STEM.EXT".
    static std::string getPartLogFile(const std::string& file);
    // The bound of the log files from now on; 0 sets none.
    void setLogFileBound(std::uintmax_t bytes) { logFileBound.store(bytes, std::memory_order_relaxed); }
    std::uintmax_t getLogFileBound() const { return logFileBound.load(std::memory_order_relaxed); }
    // Whether a write to the current log file, or the opening of the one
    // asked for, has failed.
    bool hasLogFileFailed() const { return logFileFailed.load(std::memory_order_relaxed); }
    void setErrorLogFile(const std::string& file);
    // Replaces the error-log file with a copy of the log file; warns on failure.
    void createErrorLog();
    const std::string& getLogFile() const;
    std::ofstream* getLogFileStream() const;
    const std::string& getErrorLogFile() const;

    // Whether debug lines are logged at all: while off, a debug line reaches
    // neither the log file, the records nor the console.
    bool isDebug() const { return debug.load(std::memory_order_relaxed); }
    void setDebug(bool on) { debug.store(on, std::memory_order_relaxed); }
    bool isPrintDebug() const { return printDebug.load(std::memory_order_relaxed); }
    bool isPrintErrors() const { return printErrors.load(std::memory_order_relaxed); }
    bool isPrintInfo() const { return printInfo.load(std::memory_order_relaxed); }
    bool isPrintTimeStamps() const { return printTimeStamps.load(std::memory_order_relaxed); }
    bool isPrintWarnings() const { return printWarnings.load(std::memory_order_relaxed); }
    void setPrintDebug(bool on) { printDebug.store(on, std::memory_order_relaxed); }
    void setPrintErrors(bool on) { printErrors.store(on, std::memory_order_relaxed); }
    void setPrintInfo(bool on) { printInfo.store(on, std::memory_order_relaxed); }
    void setPrintTimeStamps(bool on) { printTimeStamps.store(on, std::memory_order_relaxed); }
    void setPrintWarnings(bool on) { printWarnings.store(on, std::memory_order_relaxed); }

    void setStdErrInterception(bool on);
    void setStdOutInterception(bool on);

private:
    enum class Target { OUT, ERR };
    std::string locatedLine(const std::string& file, int line, const std::string& function, const char* kind,
                            const std::string& message) const;
    void logLocated(const std::string& file, int line, const std::string& function, const char* kind,
                    const std::string& message, Target target, const std::atomic<bool>& print);
    void echo(Target target, const std::string& line);
    static std::string formatTime(std::time_t time);
    // Copies the log file, unless empty, to its getLastLogFile, and moves
    // its part file to the last log's.
    static void keepLastLog(const std::string& file);
    // Writes a finished line to the log file, rotating it first when the
    // line would take it past its bound; the caller holds the lock.
    void writeToFile(const std::string& line);
    void rotate();
    // Tells standard error, once for the current log file, that it cannot
    // be written.
    void reportFailure(const std::string& file, int error);
    static std::string stamp(std::time_t time);

    std::stringstream stdErrCapture;
    std::stringstream stdOutCapture;
    std::streambuf* stdErrCaptureBuffer;
    std::streambuf* stdOutCaptureBuffer;
    std::string errorLogFile;
    std::unique_ptr<std::ofstream> logFileStream;
    std::string logFile;
    // Held while the log file was opened by setOwnLogFile.
    std::unique_ptr<FileLock> logFileLock;
    // What the current log file holds.
    std::uintmax_t logFileBytes = 0;
    std::atomic<std::uintmax_t> logFileBound = LOG_FILE_BOUND;
    std::atomic<bool> logFileFailed = false;
    std::deque<std::string> records;
    mutable std::mutex mutex;
    // The flags take no lock, yet other threads read them while they log (the
    // world switches time stamps off and on in play), so they are atomic.
    std::atomic<bool> debug = true;
    std::atomic<bool> printDebug = true;
    std::atomic<bool> printErrors = true;
    std::atomic<bool> printInfo = true;
    std::atomic<bool> printTimeStamps = true;
    std::atomic<bool> printWarnings = true;
    std::streambuf* savedStdErrBuffer;
    bool stdErrInterception = false;
    std::streambuf* savedStdOutBuffer;
    bool stdOutInterception = false;
};

extern Logger logger;

} // namespace orvek::core

// Warning, error and debug lines located at the calling source line.
#define ORVEK_WARNING(message) ::orvek::core::logger.logWarning(__FILE__, __LINE__, __PRETTY_FUNCTION__, (message))
#define ORVEK_ERROR(message) ::orvek::core::logger.logError(__FILE__, __LINE__, __PRETTY_FUNCTION__, (message))
#define ORVEK_DEBUG(message) ::orvek::core::logger.logDebug(__FILE__, __LINE__, __PRETTY_FUNCTION__, (message))
