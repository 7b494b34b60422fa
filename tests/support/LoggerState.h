#pragma once

// The global logger's state for tests: a test that changes the debug switch,
// the print flags or the log file holds a LoggerState, and the flags and the
// log file it found come back when it goes, however the test ends.

#include <ios>
#include <string>

#include "engine/Core/Logger.h"

namespace testsupport {

class LoggerState {
public:
    explicit LoggerState(orvek::core::Logger& log = orvek::core::logger)
        : log(log),
          debug(log.isDebug()),
          printDebug(log.isPrintDebug()),
          printErrors(log.isPrintErrors()),
          printInfo(log.isPrintInfo()),
          printTimeStamps(log.isPrintTimeStamps()),
          printWarnings(log.isPrintWarnings()),
          logFile(log.getLogFile()),
          errorLogFile(log.getErrorLogFile()) {}
    ~LoggerState() {
        log.setDebug(debug);
        log.setPrintDebug(printDebug);
        log.setPrintErrors(printErrors);
        log.setPrintInfo(printInfo);
        log.setPrintTimeStamps(printTimeStamps);
        log.setPrintWarnings(printWarnings);
        if (log.getLogFile() != logFile) {
            // The earlier file goes on where it was; an empty path closes the test's file.
            log.setLogFile(logFile, std::ios_base::app);
        }
        if (log.getErrorLogFile() != errorLogFile) {
            log.setErrorLogFile(errorLogFile);
        }
    }
    LoggerState(const LoggerState&) = delete;
    LoggerState& operator=(const LoggerState&) = delete;

    // Quiets the console echo of every kind of line for the holder's lifetime.
    LoggerState& quiet() {
        log.setPrintDebug(false);
        log.setPrintErrors(false);
        log.setPrintInfo(false);
        log.setPrintWarnings(false);
        return *this;
    }

private:
    orvek::core::Logger& log;
    bool debug;
    bool printDebug;
    bool printErrors;
    bool printInfo;
    bool printTimeStamps;
    bool printWarnings;
    std::string logFile;
    std::string errorLogFile;
};

} // namespace testsupport
