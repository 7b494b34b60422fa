/*
 * Turns fatal signals and uncaught exceptions into a crash report and a fixed exit code. Both
 * entry points first pass enterCrash, which admits a single reporting thread and arms a timeout,
 * then write the cause and the stack, and end in the terminate function. setHandlers must run
 * before any of this takes effect, and the signal stack it sets up serves only the thread that
 * calls it.
 */
#include "engine/Core/ExceptionHandler.h"

#include "engine/Core/CrashLog.h"
#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Executable.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/StackTrace.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>
#include <utility>

namespace orvek::core {

namespace {

constexpr std::size_t LINE_SIZE = 512;
const int FATAL_SIGNALS[] = {SIGILL, SIGFPE, SIGSEGV, SIGBUS, SIGABRT};

// Shared by the process: the first thread to set it writes the report, and it is never reset.
std::atomic<bool> crashing{false};
// One per thread, so that a failure within the report can be told from a failure in another
// thread.
thread_local bool reporting = false;

// The program counter saved when the signal arrived, from which handleSignal has the stack logged;
// null on other processor types.
const void* faultingInstruction(void* context) {
    if (context == nullptr) {
        return nullptr;
    }
    const ucontext_t* state = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(state->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return reinterpret_cast<const void*>(state->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(state->uc_mcontext.pc);
#else
    (void)state;
    return nullptr;
#endif
}

// The watchdog's alarm: only async-signal-safe work.
void endStuckCrash(int) { _exit(ExceptionHandler::EXIT_CODE); }

} // namespace

const std::unordered_map<unsigned int, std::string> ExceptionHandler::SIGNALS = {
    {SIGABRT, "SIGABRT"},
    {SIGBUS, "SIGBUS (Bus error)"},
    {SIGFPE, "SIGFPE (Floating point exception)"},
    {SIGILL, "SIGILL (Illegal instruction)"},
    {SIGINT, "SIGINT"},
    {SIGSEGV, "SIGSEGV (Segmentation fault)"},
    {SIGTERM, "SIGTERM"},
};

std::function<void()> ExceptionHandler::terminateHandler = &ExceptionHandler::terminate;

void ExceptionHandler::setHandlers() {
    StackTrace::init();

    // The handlers run on a stack of their own, so that a stack overflow of
    // this thread can still be reported.
    void* stack = mmap(nullptr, SIGNAL_STACK_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Without the alternate stack the handlers are still installed and run on the thread's normal
    // stack.
    if (stack == MAP_FAILED) {
        ORVEK_WARNING("Could not create the signal stack: " + ErrorInterpreter::getLastSystemError());
    } else {
        stack_t alternate{};
        alternate.ss_sp = stack;
        alternate.ss_size = SIGNAL_STACK_SIZE;
        if (sigaltstack(&alternate, nullptr) != 0) {
            ORVEK_WARNING("Could not set the signal stack: " + ErrorInterpreter::getLastSystemError());
            // Unmapped only after the warning is composed, because munmap could overwrite the
            // errno it reports. On success the mapping must stay for as long as the thread may use
            // it.
            munmap(stack, SIGNAL_STACK_SIZE);
        }
    }

    struct sigaction action {};
    action.sa_sigaction = &ExceptionHandler::handleSignal;
    // SA_NODEFER lets a fault inside the report reach enterCrash, which ends
    // the process, instead of the system killing it.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (const int signal : FATAL_SIGNALS) {
        if (sigaction(signal, &action, nullptr) != 0) {
            ORVEK_WARNING("Could not install the handler of signal " + toString(signal) + ": " +
                          ErrorInterpreter::getLastSystemError());
        }
    }

    std::set_terminate(&ExceptionHandler::handleException);
}

void ExceptionHandler::setTerminate(std::function<void()> function) {
    // Calling an empty std::function would throw in the middle of a crash, so the default takes
    // its place.
    terminateHandler = function ? std::move(function) : std::function<void()>(&ExceptionHandler::terminate);
}

void ExceptionHandler::enterCrash() {
    // Checked before the shared flag: a thread that fails again while reporting would otherwise
    // find crashing already set and wait for itself. An abort() in a replaced terminate function
    // also ends here, through SIGABRT.
    if (reporting) {
        // The report itself failed: leave at once.
        _exit(EXIT_CODE);
    }
    reporting = true;
    if (crashing.exchange(true)) {
        // Another thread is writing its report and will end the process.
        for (;;) {
            pause();
        }
    }
    startWatchdog();
}

void ExceptionHandler::startWatchdog() {
    struct sigaction action {};
    action.sa_handler = &endStuckCrash;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Installed before the alarm is armed, since the default action of SIGALRM would kill the
    // process without EXIT_CODE. It replaces any SIGALRM handler the application had.
    sigaction(SIGALRM, &action, nullptr);
    // The alarm goes to a thread that does not block it; the crashing thread
    // must be one of those, whatever its mask was.
    sigset_t alarmSignal;
    sigemptyset(&alarmSignal);
    sigaddset(&alarmSignal, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &alarmSignal, nullptr);
    alarm(CRASH_TIMEOUT);
}

void ExceptionHandler::callTerminateHandler() {
    terminateHandler();
    // A terminate function must not return; end the process all the same.
    terminate();
}

void ExceptionHandler::handleException() {
    enterCrash();
    // std::terminate can also be called with no exception in flight, for example when a joinable
    // std::thread is destroyed.
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            // Rethrowing is how the stored exception's type is found out; both catch clauses
            // together let nothing escape.
            std::rethrow_exception(current);
        } catch (const std::exception& exception) {
            CrashLog::write("Standard exception thrown:");
            CrashLog::write(exception.what());
        } catch (...) {
            CrashLog::write("Unknown exception thrown");
        }
    } else {
        CrashLog::write("Terminate called without an exception");
    }
    StackTrace::log();
    callTerminateHandler();
}

void ExceptionHandler::handleSignal(int signal, siginfo_t*, void* context) {
    enterCrash();
    CrashLog::write("Signal raised: ");
    char line[LINE_SIZE];
    const auto found = SIGNALS.find(static_cast<unsigned int>(signal));
    if (found != SIGNALS.end()) {
        // A segmentation fault on Linux reads "11 SIGSEGV (Segmentation fault) ". Text beyond
        // LINE_SIZE - 1 characters is cut off.
        std::snprintf(line, sizeof(line), "%i %s ", signal, found->second.c_str());
    } else {
        std::snprintf(line, sizeof(line), "%i (Unknown) ", signal);
    }
    CrashLog::write(line);
    StackTrace::log(faultingInstruction(context));
    callTerminateHandler();
}

std::string ExceptionHandler::getCrashMessage() {
    return Executable::getName() +
           " has encountered a problem and needs to close. Please contact support with game logs and save games.\n\n";
}

void ExceptionHandler::terminate() {
    logger.createErrorLog();
    const std::string message = getCrashMessage();
    // Drops the two line feeds that end the message; the console gets them.
    CrashLog::writeToFile(message.substr(0, message.size() - 2).c_str());
    CrashLog::writeToConsole(message.c_str());
    // _exit skips atexit functions and static destructors, which might rely on state the crash
    // left broken.
    _exit(EXIT_CODE);
}

} // namespace orvek::core
