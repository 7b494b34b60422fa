/*
 * Formats log lines and sends each to the log file, a bounded queue of records and the console.
 * The public log methods take the mutex, build the line and pass it down to helpers that expect
 * the lock to be held already. Writing to the file counts its bytes, and that count decides when
 * the file is rotated. A process can claim a log file by a lock, keeping what the file held before
 * emptying it.
 */
#include "engine/Core/Logger.h"

#include "engine/Core/Exception.h"
#include "engine/Core/FileLock.h"
#include "engine/Core/LexicalCast.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

namespace orvek::core {

Logger logger;

const char* const Logger::LOG_FILE_FAILED = "The log file cannot be written";

Logger::Logger()
    : stdErrCaptureBuffer(stdErrCapture.rdbuf()),
      stdOutCaptureBuffer(stdOutCapture.rdbuf()),
      savedStdErrBuffer(std::cerr.rdbuf()),
      savedStdOutBuffer(std::cout.rdbuf()) {
    // Both calls put the console's own buffers in place, which the initializer list has saved by
    // now, so output starts uncaptured.
    setStdOutInterception(false);
    setStdErrInterception(false);
}

Logger::~Logger() {
    if (logFileStream) {
        logFileStream->close();
        logFileStream.reset();
    }
    // The console streams outlive this object, so they must not be left pointing at its capture
    // buffers.
    std::cout.rdbuf(savedStdOutBuffer);
    std::cerr.rdbuf(savedStdErrBuffer);
}

std::string Logger::formatTime(std::time_t time) {
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    // Times are in UTC, and the reentrant call shares no static buffer with other threads. Time 0
    // gives "1970-Jan-01 00:00:00".
    gmtime_r(&time, &utc);
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%04d-%s-%02d %02d:%02d:%02d", utc.tm_year + 1900, MONTHS[utc.tm_mon],
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buffer;
}

std::string Logger::getTimeStamp() const {
    if (!printTimeStamps) {
        return "";
    }
    return stamp(std::time(nullptr));
}

std::string Logger::stamp(std::time_t time) {
    std::string text(1, '[');
    text += formatTime(time);
    text += "] ";
    return text;
}

// The kind brings its own separators, such as ": Warning: ", so the line reads file(line):
// function: Warning: message.
std::string Logger::locatedLine(const std::string& file, int line, const std::string& function, const char* kind,
                                const std::string& message) const {
    return getTimeStamp() + Exception::fileName(file.c_str()) + "(" + toString(line) + "): " + function + kind +
           message;
}

void Logger::reportFailure(const std::string& file, int error) {
    // The exchange lets just the first failure through, even when two threads fail together.
    // Opening another log file clears the flag again.
    if (logFileFailed.exchange(true)) {
        return;
    }
    // A stream of its own on the saved buffer reaches the real standard error even while std::cerr
    // is being captured.
    std::ostream stream(savedStdErrBuffer);
    stream << LOG_FILE_FAILED << ": \"" << file << "\" (" << std::strerror(error)
           << "). Its lines are lost; the console still shows them." << std::endl;
}

void Logger::writeToFile(const std::string& line) {
    const std::uintmax_t bound = getLogFileBound();
    // The 1 stands for the line break. With a bound of 100 and 90 bytes held, a line of 9
    // characters still fits and one of 10 rotates. An empty file is not rotated, so a line longer
    // than the bound is written whole.
    if (bound != 0 && logFileBytes != 0 && logFileBytes + line.size() + 1 > bound) {
        rotate();
    }
    // Cleared so that an older error is not reported as the cause of this write; when the stream
    // sets none, EIO stands in.
    errno = 0;
    *logFileStream << line << '\n';
    logFileStream->flush();
    if (!*logFileStream) {
        reportFailure(logFile, errno != 0 ? errno : EIO);
        // A disk that has room again takes the later lines.
        logFileStream->clear();
        return;
    }
    logFileBytes += line.size() + 1;
}

// Writes its own lines straight to the stream, not through writeToFile, which could start another
// rotation.
void Logger::rotate() {
    const std::string part = getPartLogFile(logFile);
    const std::string bound = toString(getLogFileBound());
    *logFileStream << getTimeStamp() << "The log file reached its bound of " << bound
                   << " bytes: its lines so far are kept as \"" << part << "\" and it starts afresh." << '\n';
    // Closing flushes the last line, so the copy below holds the whole file.
    logFileStream->close();
    // Copied, not renamed: the file keeps its place and its lock.
    std::error_code error;
    // The copy grows under a temporary name and is renamed when complete, so a failed copy leaves
    // the earlier part as it was.
    const std::string copy = part + ".new";
    std::filesystem::copy_file(logFile, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (!error) {
        std::filesystem::rename(copy, part, error);
    }
    std::string kept = "The log goes on from \"" + part + "\", which holds its lines up to its bound of " + bound +
                       " bytes.";
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        kept = "The log reached its bound of " + bound + " bytes; its lines could not be kept as \"" + part +
               "\": " + error.message() + ".";
    }
    // The file is emptied even when the copy failed: the log stays within its bound at the cost of
    // those lines, and the first new line says so.
    logFileStream->open(logFile, std::ios_base::out | std::ios_base::trunc);
    logFileBytes = 0;
    if (!logFileStream->is_open()) {
        reportFailure(logFile, errno != 0 ? errno : EIO);
        return;
    }
    const std::string line = getTimeStamp() + kept;
    *logFileStream << line << '\n';
    logFileStream->flush();
    // The count restarts with the line just written, so it matches what the file holds.
    logFileBytes = line.size() + 1;
}

void Logger::logToRecords(const std::string& line) {
    if (logFileStream) {
        writeToFile(line);
    }
    // The oldest record makes room before the new one goes in, so the queue stays at RECORDS_MAX.
    if (records.size() >= RECORDS_MAX) {
        records.pop_front();
    }
    records.push_back(line);
}

void Logger::echo(Target target, const std::string& line) {
    std::ostream& stream = target == Target::OUT ? std::cout : std::cerr;
    const bool intercepted = target == Target::OUT ? stdOutInterception : stdErrInterception;
    // A captured stream gets its console buffer back for this one line, so log lines reach the
    // console and stay out of the capture.
    if (intercepted) {
        stream.rdbuf(target == Target::OUT ? savedStdOutBuffer : savedStdErrBuffer);
    }
    stream << line << '\n';
    stream.flush();
    if (intercepted) {
        stream.rdbuf(target == Target::OUT ? stdOutCaptureBuffer : stdErrCaptureBuffer);
    }
}

void Logger::logInfo(const std::string& message) {
    // The lock is taken before the time stamp is read, so lines are stored in the order in which
    // they were stamped.
    std::lock_guard<std::mutex> lock(mutex);
    const std::string line = getTimeStamp() + message;
    logToRecords(line);
    if (printInfo) {
        echo(Target::OUT, line);
    }
}

void Logger::logLocated(const std::string& file, int line, const std::string& function, const char* kind,
                        const std::string& message, Target target, const std::atomic<bool>& print) {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string text = locatedLine(file, line, function, kind, message);
    logToRecords(text);
    // The print flag governs the console alone; the file and the records have the line by now.
    if (print) {
        echo(target, text);
    }
}

void Logger::logWarning(const std::string& file, int line, const std::string& function, const std::string& message) {
    logLocated(file, line, function, ": Warning: ", message, Target::ERR, printWarnings);
}

void Logger::logError(const std::string& file, int line, const std::string& function, const std::string& message) {
    logLocated(file, line, function, ": Error: ", message, Target::ERR, printErrors);
}

void Logger::logDebug(const std::string& file, int line, const std::string& function, const std::string& message) {
    // Tested before the lock, so a debug line that is switched off does not wait for other
    // threads.
    if (!debug) {
        return;
    }
    logLocated(file, line, function, ": Debug: ", message, Target::OUT, printDebug);
}

void Logger::log(const char* text) {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string prefix = printTimeStamps ? stamp(std::time(nullptr)) : std::string();
    if (logFileStream) {
        // The crash path: no rotation, only the count.
        *logFileStream << prefix << text << '\n';
        logFileStream->flush();
        // The count may pass the bound here; the next ordinary line then rotates the file.
        logFileBytes += prefix.size() + std::strlen(text) + 1;
    }
    if (printErrors) {
        echo(Target::ERR, prefix + text);
    }
}

std::string Logger::getLastMessage() const {
    std::lock_guard<std::mutex> lock(mutex);
    return records.empty() ? std::string() : records.back();
}

std::deque<std::string> Logger::getRecords() const {
    std::lock_guard<std::mutex> lock(mutex);
    return records;
}

// Takes no lock itself, because its warning goes through logWarning, which locks the same mutex.
void Logger::setLogFile(const std::string& file, std::ios_base::openmode mode) {
    if (file.empty()) {
        if (logFileStream) {
            logFileStream->close();
        }
        logFileStream.reset();
        logFile.clear();
        logFileLock.reset();
        return;
    }
    // The new file is opened before the old one is closed, so a failed opening leaves the current
    // log in use.
    auto stream = std::make_unique<std::ofstream>(file, mode);
    if (!stream->is_open()) {
        const int error = errno != 0 ? errno : EIO;
        ORVEK_WARNING("Could not create log file \"" + file + "\". Using old log file.");
        if (!logFileStream) {
            reportFailure(file, error);
        }
        return;
    }
    if (logFileStream) {
        logFileStream->close();
    }
    logFileStream = std::move(stream);
    logFile = file;
    // Lets go of the lock on the file used before. setOwnLogFile therefore stores its new lock
    // only after this method has returned.
    logFileLock.reset();
    std::error_code error;
    // An appended file already holds bytes that count towards the bound; in other modes the count
    // starts at 0.
    const std::uintmax_t size = (mode & std::ios_base::app) != 0 ? std::filesystem::file_size(file, error) : 0;
    logFileBytes = error ? 0 : size;
    logFileFailed = false;
}

std::string Logger::getPartLogFile(const std::string& file) {
    const std::filesystem::path path(file);
    // "logs/game.log" gives "logs/game.part.log". Applied to the last log "logs/game.last.log", it
    // gives "logs/game.last.part.log".
    return ((path.parent_path() / path.stem()).string() + ".part") + path.extension().string();
}

std::string Logger::getLastLogFile(const std::string& file) {
    const std::filesystem::path path(file);
    return ((path.parent_path() / path.stem()).string() + ".last") + path.extension().string();
}

void Logger::keepLastLog(const std::string& file) {
    // Only the holder of the log file's lock writes its last log, so no other
    // process races this copy; the copy takes the last log's name once whole.
    std::error_code error;
    // An empty file, or one whose size cannot be read, has nothing to keep, so an earlier last log
    // and its part stay untouched.
    if (std::filesystem::file_size(file, error) == 0 || error) {
        return;
    }
    // The earlier lines of a last log that reached its bound stay beside it;
    // an older part that belongs to no last log goes.
    const std::string part = getPartLogFile(file);
    const std::string lastPart = getPartLogFile(getLastLogFile(file));
    if (std::filesystem::exists(part, error)) {
        std::filesystem::rename(part, lastPart, error);
        if (error) {
            ORVEK_WARNING("Could not keep the last log's part \"" + part + "\" as \"" + lastPart + "\".");
        }
    } else {
        std::filesystem::remove(lastPart, error);
    }
    const std::string last = getLastLogFile(file);
    const std::string copy = last + ".new";
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (!error) {
        std::filesystem::rename(copy, last, error);
    }
    if (error) {
        std::filesystem::remove(copy, error);
        ORVEK_WARNING("Could not keep the last log \"" + file + "\" as \"" + last + "\".");
    }
}

// Tries the candidates in order, "game.log", "game.2.log" and so on up to "game.16.log", and takes
// the first whose lock it gets. A candidate that fails for another reason than being in use ends
// the search.
std::string Logger::setOwnLogFile(const std::string& file) {
    const std::filesystem::path path(file);
    const std::string stem = (path.parent_path() / path.stem()).string();
    const std::string extension = path.extension().string();
    for (unsigned int number = 1; number <= OWN_LOG_FILES_MAX; ++number) {
        const std::string candidate = number == 1 ? file : stem + "." + toString(number) + extension;
        std::unique_ptr<FileLock> lock;
        try {
            lock = FileLock::tryFile(candidate);
        } catch (const Exception&) {
            const int error = errno != 0 ? errno : EIO;
            ORVEK_WARNING("Could not create log file \"" + candidate + "\". Using old log file.");
            if (!logFileStream) {
                reportFailure(candidate, error);
            }
            return {};
        }
        if (!lock) {
            // Another live process writes this one.
            continue;
        }
        // Must come before the truncation below, which wipes the old lines.
        keepLastLog(candidate);
        // A device in the log's place (/dev/null) is written as it is.
        struct stat status {};
        const bool regular = ::fstat(lock->getDescriptor(), &status) == 0 && S_ISREG(status.st_mode);
        // Emptied through the locked descriptor, so the file that is wiped is the very one whose
        // lock is held.
        if (regular && ::ftruncate(lock->getDescriptor(), 0) != 0) {
            const int error = errno;
            ORVEK_WARNING("Could not create log file \"" + candidate + "\". Using old log file.");
            if (!logFileStream) {
                reportFailure(candidate, error);
            }
            return {};
        }
        setLogFile(candidate, std::ios_base::out);
        // setLogFile returns nothing, so the name tells whether the opening worked. On failure the
        // local lock is released on return.
        if (logFile != candidate) {
            return {};
        }
        logFileLock = std::move(lock);
        // The program's ending after exit (static destruction, a sanitizer's
        // leak check) may take a while: the log file is closed and its lock
        // let go before it, so that a program started again at once takes
        // the same name.
        static const bool closedAtExit = std::atexit([] {
            if (logger.logFileLock) {
                logger.setLogFile("", std::ios_base::out);
            }
        }) == 0;
        static_cast<void>(closedAtExit);
        return candidate;
    }
    ORVEK_WARNING("Could not create log file \"" + file + "\": other processes write all " +
                  toString(OWN_LOG_FILES_MAX) + " of its files. Using old log file.");
    if (!logFileStream) {
        reportFailure(file, EBUSY);
    }
    return {};
}

void Logger::setErrorLogFile(const std::string& file) { errorLogFile = file; }

void Logger::createErrorLog() {
    if (errorLogFile.empty()) {
        return;
    }
    try {
        if (std::filesystem::exists(errorLogFile)) {
            // The old copy goes first because copy_file without options fails when its target
            // exists.
            std::filesystem::remove(errorLogFile);
        }
        std::filesystem::copy_file(logFile, errorLogFile, std::filesystem::copy_options::none);
    } catch (const std::filesystem::filesystem_error& error) {
        // This runs on the crash path, possibly on a thread that holds the
        // lock, so the warning is written straight out without taking it.
        const std::string line = locatedLine(__FILE__, __LINE__, __PRETTY_FUNCTION__, ": Warning: ", error.what());
        if (logFileStream) {
            *logFileStream << line << '\n';
            logFileStream->flush();
        }
        if (printWarnings) {
            // Bypasses std::cerr, so the warning shows even while that stream is captured.
            std::ostream stream(savedStdErrBuffer);
            stream << line << '\n';
            stream.flush();
        }
    }
}

const std::string& Logger::getLogFile() const { return logFile; }

std::ofstream* Logger::getLogFileStream() const { return logFileStream.get(); }

const std::string& Logger::getErrorLogFile() const { return errorLogFile; }

void Logger::setStdErrInterception(bool on) {
    std::cerr.rdbuf(on ? stdErrCaptureBuffer : savedStdErrBuffer);
    // echo reads this flag to know which buffer to put back, so it must change together with the
    // stream's buffer.
    stdErrInterception = on;
}

void Logger::setStdOutInterception(bool on) {
    std::cout.rdbuf(on ? stdOutCaptureBuffer : savedStdOutBuffer);
    stdOutInterception = on;
}

} // namespace orvek::core
