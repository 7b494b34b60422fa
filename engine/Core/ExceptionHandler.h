#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include <csignal>

namespace orvek::core {

// The last line of defence: fatal signals and exceptions that nothing catches
// write a crash report (with CrashLog) and end in the terminate function,
// which copies the log to the error log, tells the user on standard error
// and exits with code 3.
//
// A fault report reads "Signal raised: ", the signal's number and name, the
// stack of the failing thread from the faulting frame on and the module
// list; an uncaught exception writes "Standard exception thrown:" and its
// text (or "Unknown exception thrown"), the stack and the module list.
class ExceptionHandler {
public:
    // Signal numbers and their names.
    static const std::unordered_map<unsigned int, std::string> SIGNALS;
    // Size of the alternate stack the signal handlers run on.
    static constexpr std::size_t SIGNAL_STACK_SIZE = 512 * 1024;
    static constexpr int EXIT_CODE = 3;
    // Seconds that the report and the terminate function may take: a crash
    // path stuck on a lock that the failing code held (the allocator's, the
    // dynamic loader's, the logger's, one of the application's) still ends
    // the process with EXIT_CODE once they have passed.
    static constexpr unsigned int CRASH_TIMEOUT = 10;

    ExceptionHandler() = delete;

    // Installs the handlers of SIGILL, SIGFPE, SIGSEGV, SIGBUS and SIGABRT
    // (on an alternate stack of the calling thread) and the termination
    // handler of uncaught exceptions.
    static void setHandlers();
    // Replaces the terminate function; an empty one restores terminate().
    static void setTerminate(std::function<void()> function);

    // The termination handler of uncaught exceptions.
    static void handleException();
    // The handler of the fatal signals.
    static void handleSignal(int signal, siginfo_t* info, void* context);
    // The default terminate function: error log, crash message, _exit(3).
    [[noreturn]] static void terminate();

    // "NAME has encountered a problem ..." and two line feeds.
    static std::string getCrashMessage();

private:
    // Whether the calling thread may write the report; a second failure
    // ends the process at once, another thread's failure waits for it.
    static void enterCrash();
    // Arms the CRASH_TIMEOUT alarm that ends a stuck crash path.
    static void startWatchdog();
    static void callTerminateHandler();

    static std::function<void()> terminateHandler;
};

} // namespace orvek::core
