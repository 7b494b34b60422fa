#include "engine/Core/Process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Pipe.h"

extern char** environ;

namespace orvek::core {

namespace {

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// The start options of posix_spawn, released on every path.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // The child starts with no blocked signal and every signal at its default,
        // whatever this process ignores or blocks.
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The argument vector of exec: the executable's absolute path first, then the
// caller's further arguments unchanged.
std::vector<char*> argumentVector(const std::string& executable, const std::vector<std::string>& arguments) {
    std::vector<char*> vector;
    vector.push_back(const_cast<char*>(executable.c_str()));
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        vector.push_back(const_cast<char*>(arguments[i].c_str()));
    }
    vector.push_back(nullptr);
    return vector;
}

// The first argument made absolute against the current directory; the
// current directory's own error text when it cannot be read.
std::string absoluteExecutable(const std::string& first) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(first, error);
    if (error) {
        ORVEK_THROW("Could not start " + inQuotes(first) + ": " + ErrorInterpreter::getSystemError(error.value()));
    }
    return path.string();
}

std::filesystem::path workingDirectoryOf(const std::filesystem::path& given, const std::string& first) {
    if (!given.empty()) {
        return given;
    }
    const std::filesystem::path parent = std::filesystem::path(first).parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// A descriptor that refers to one process, for waiting on and signalling any
// process without the race of a reused ID. -1 with errno set when there is no
// such process.
int openProcess(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

bool sendSignal(int processHandle, int signal) {
    return ::syscall(SYS_pidfd_send_signal, processHandle, signal, nullptr, 0) == 0;
}

// Polls the process descriptor; readable once the process has ended.
// Returns 1 for ended, 0 for running, -1 with errno set on failure.
int pollEnd(int processHandle, int timeout) {
    pollfd entry = {processHandle, POLLIN, 0};
    int result;
    do {
        result = ::poll(&entry, 1, timeout);
    } while (result < 0 && errno == EINTR);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

class ProcessHandle {
public:
    explicit ProcessHandle(pid_t pid) : handle(openProcess(pid)) {}
    ~ProcessHandle() {
        if (handle >= 0) {
            ::close(handle);
        }
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    bool isOpen() const { return handle >= 0; }
    int get() const { return handle; }

private:
    int handle;
};

// The real user ID of a process, from its status file; false when it cannot be read.
bool readUserID(pid_t pid, uid_t& user) {
    std::ifstream status("/proc/" + toString(static_cast<int>(pid)) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Uid:", 0) == 0) {
            std::istringstream fields(line.substr(4));
            long long real = -1;
            if (fields >> real && real >= 0) {
                user = static_cast<uid_t>(real);
                return true;
            }
            return false;
        }
    }
    return false;
}

bool isOfCurrentUser(pid_t pid) {
    uid_t user;
    return readUserID(pid, user) && user == ::getuid();
}

// Reads a /proc link; false with errno set on failure.
bool readLink(const std::string& link, std::string& target) {
    std::vector<char> buffer(256);
    while (true) {
        const ssize_t size = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (size < 0) {
            return false;
        }
        if (static_cast<std::size_t>(size) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(size));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

void waitForOpener(pid_t pid, std::string path) {
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid, &status, 0);
    } while (result < 0 && errno == EINTR);
    if (result < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ORVEK_WARNING("Could not open " + inQuotes(path) + ".");
    }
}

} // namespace

Process::Process(const std::vector<std::string>& arguments, const Context& context) {
    if (arguments.empty()) {
        ORVEK_THROW("Could not start " + inQuotes("") + ": no executable given.");
    }
    const std::string executable = absoluteExecutable(arguments[0]);
    const std::filesystem::path directory = workingDirectoryOf(context.workingDirectory, arguments[0]);
    std::vector<char*> vector = argumentVector(executable, arguments);

    try {
        createPipes(context);
        SpawnSetup setup;
        if (context.showWindow == 0) {
            configureChildStdStreams(context, setup.actions);
        }
        posix_spawn_file_actions_addchdir_np(&setup.actions, directory.c_str());
        pid_t child = 0;
        const int result = ::posix_spawn(&child, executable.c_str(), &setup.actions, &setup.attributes,
                                         vector.data(), environ);
        if (result != 0) {
            ORVEK_THROW("Could not start " + inQuotes(arguments[0]) + ": " +
                        ErrorInterpreter::getSystemError(static_cast<unsigned int>(result)));
        }
        id = child;
    } catch (...) {
        deletePipes();
        throw;
    }
    closeParentPipeEnds(context);
}

Process::~Process() { deletePipes(); }

void Process::deletePipes() {
    delete stdOutPipe;
    stdOutPipe = nullptr;
    delete stdInPipe;
    stdInPipe = nullptr;
    delete stdErrPipe;
    stdErrPipe = nullptr;
}

void Process::createPipes(const Context& context) {
    if (context.stdIn == Context::STREAM_PIPE) {
        stdInPipe = new Pipe();
        stdInPipe->setInheritOutputHandle(false);
    }
    if (context.stdOut == Context::STREAM_PIPE) {
        stdOutPipe = new Pipe();
        stdOutPipe->setInheritInputHandle(false);
    }
    if (context.stdErr == Context::STREAM_PIPE) {
        stdErrPipe = new Pipe();
        stdErrPipe->setInheritInputHandle(false);
    }
}

void Process::configureChildStdStreams(const Context& context, posix_spawn_file_actions_t& actions) {
    struct Stream {
        Context::StreamMode mode;
        int target;
        int childEnd;
        int nullFlags;
    };
    const Stream streams[] = {
        {context.stdIn, STDIN_FILENO, stdInPipe != nullptr ? stdInPipe->getInputHandle() : -1, O_RDONLY},
        {context.stdOut, STDOUT_FILENO, stdOutPipe != nullptr ? stdOutPipe->getOutputHandle() : -1, O_WRONLY},
        {context.stdErr, STDERR_FILENO, stdErrPipe != nullptr ? stdErrPipe->getOutputHandle() : -1, O_WRONLY},
    };
    for (const Stream& stream : streams) {
        if (stream.mode == Context::STREAM_PIPE) {
            // The duplicate in the child loses close-on-exec; the original keeps it.
            posix_spawn_file_actions_adddup2(&actions, stream.childEnd, stream.target);
        } else if (stream.mode != Context::STREAM_PARENT) {
            // No stream: the null device, so that the child's next opened file
            // never takes the place of a standard stream.
            posix_spawn_file_actions_addopen(&actions, stream.target, "/dev/null", stream.nullFlags, 0);
        }
    }
}

void Process::closeParentPipeEnds(const Context&) {
    if (stdInPipe != nullptr) {
        stdInPipe->closeInput();
    }
    if (stdOutPipe != nullptr) {
        stdOutPipe->closeOutput();
    }
    if (stdErrPipe != nullptr) {
        stdErrPipe->closeOutput();
    }
}

int Process::exitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return WTERMSIG(status) == SIGKILL ? 1 : 128 + WTERMSIG(status);
    }
    return -1;
}

void Process::observeEnd(int status) {
    exitStatus = exitCodeOf(status);
    id = 0;
}

bool Process::isRunning() {
    if (id < 1) {
        return false;
    }
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(id, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
        ORVEK_THROW("Could not get return status of " + inQuotes(toString(static_cast<int>(id))) + ": " +
                    ErrorInterpreter::getLastSystemError());
    }
    if (result == 0) {
        exitStatus = -1;
        return true;
    }
    observeEnd(status);
    return false;
}

int Process::getExitStatus() {
    isRunning();
    return exitStatus;
}

void Process::wait() {
    if (id < 1) {
        return;
    }
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(id, &status, 0);
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
        ORVEK_THROW("Waiting for " + inQuotes(toString(static_cast<int>(id))) + " failed: " +
                    ErrorInterpreter::getLastSystemError());
    }
    observeEnd(status);
}

void Process::terminate(bool wait) {
    if (isRunning()) {
        // The child is not reaped yet, so its ID cannot have been reused.
        if (::kill(id, SIGKILL) != 0) {
            ORVEK_THROW("Could not terminate " + inQuotes(toString(static_cast<int>(id))) + ": " +
                        ErrorInterpreter::getLastSystemError());
        }
    }
    if (wait) {
        this->wait();
    }
}

std::ostream& Process::getStdIn() {
    if (stdInPipe == nullptr) {
        ORVEK_THROW("Stream not captured.");
    }
    return stdInPipe->getOutputStream();
}

std::istream& Process::getStdOut() {
    if (stdOutPipe == nullptr) {
        ORVEK_THROW("Stream not captured.");
    }
    return stdOutPipe->getInputStream();
}

std::istream& Process::getStdErr() {
    if (stdErrPipe == nullptr) {
        ORVEK_THROW("Stream not captured.");
    }
    return stdErrPipe->getInputStream();
}

std::unordered_set<int> Process::getPipeHandles() const {
    std::unordered_set<int> handles;
    for (const Pipe* pipe : {stdInPipe, stdOutPipe, stdErrPipe}) {
        if (pipe == nullptr) {
            continue;
        }
        if (pipe->getInputHandle() >= 0) {
            handles.insert(pipe->getInputHandle());
        }
        if (pipe->getOutputHandle() >= 0) {
            handles.insert(pipe->getOutputHandle());
        }
    }
    return handles;
}

const std::filesystem::path Process::getExecutable() const { return getExecutable(id); }

int Process::count() const { return count(getExecutable()); }

pid_t Process::startDaemon(const std::vector<std::string>& arguments, const std::string& workingDirectory) {
    if (arguments.empty()) {
        ORVEK_THROW("Could not start " + inQuotes("") + ": no executable given.");
    }
    const std::string executable = absoluteExecutable(arguments[0]);
    const std::string directory = workingDirectoryOf(workingDirectory, arguments[0]).string();
    std::vector<char*> vector = argumentVector(executable, arguments);

    // The daemon is started by an intermediate child that ends at once, so the
    // daemon is adopted by the system's reaper and never lingers as our zombie.
    // The intermediate child reports the daemon's ID; the daemon reports a
    // failed exec through a close-on-exec pipe, which stays silent on success.
    int idPipe[2];
    int errorPipe[2];
    if (::pipe2(idPipe, O_CLOEXEC) != 0) {
        ORVEK_THROW("Could not start " + inQuotes(arguments[0]) + ": " + ErrorInterpreter::getLastSystemError());
    }
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        const std::string error = ErrorInterpreter::getLastSystemError();
        ::close(idPipe[0]);
        ::close(idPipe[1]);
        ORVEK_THROW("Could not start " + inQuotes(arguments[0]) + ": " + error);
    }

    const pid_t intermediate = ::fork();
    if (intermediate == 0) {
        // Only async-signal-safe calls from here on.
        ::close(idPipe[0]);
        ::close(errorPipe[0]);
        const pid_t daemon = ::fork();
        if (daemon == 0) {
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            for (int signal = 1; signal < NSIG; ++signal) {
                struct sigaction action;
                if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) {
                    action.sa_handler = SIG_DFL;
                    ::sigaction(signal, &action, nullptr);
                }
            }
            if (::chdir(directory.c_str()) == 0) {
                ::execve(executable.c_str(), vector.data(), environ);
            }
            const int error = errno;
            [[maybe_unused]] ssize_t ignored = ::write(errorPipe[1], &error, sizeof(error));
            ::_exit(127);
        }
        const int forkError = daemon < 0 ? errno : 0;
        [[maybe_unused]] ssize_t ignored = ::write(idPipe[1], &daemon, sizeof(daemon));
        if (daemon < 0) {
            ignored = ::write(errorPipe[1], &forkError, sizeof(forkError));
        }
        ::_exit(0);
    }
    const int forkError = errno;
    ::close(idPipe[1]);
    ::close(errorPipe[1]);
    if (intermediate < 0) {
        ::close(idPipe[0]);
        ::close(errorPipe[0]);
        ORVEK_THROW("Could not start " + inQuotes(arguments[0]) + ": " +
                    ErrorInterpreter::getSystemError(static_cast<unsigned int>(forkError)));
    }
    int status = 0;
    while (::waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }

    auto readAll = [](int handle, void* data, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t count = ::read(handle, static_cast<char*>(data) + done, size - done);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                break;
            }
            done += static_cast<std::size_t>(count);
        }
        return done;
    };
    pid_t daemon = -1;
    const bool hasID = readAll(idPipe[0], &daemon, sizeof(daemon)) == sizeof(daemon);
    int error = 0;
    const bool failed = readAll(errorPipe[0], &error, sizeof(error)) == sizeof(error);
    ::close(idPipe[0]);
    ::close(errorPipe[0]);
    if (!hasID || failed || daemon < 1) {
        const std::string text = failed ? ErrorInterpreter::getSystemError(static_cast<unsigned int>(error))
                                        : std::string("Could not get error message.");
        ORVEK_THROW("Could not start " + inQuotes(arguments[0]) + ": " + text);
    }
    return daemon;
}

pid_t Process::getSelfID() { return ::getpid(); }

bool Process::isRunning(int pid) {
    if (pid < 1) {
        return false;
    }
    const ProcessHandle process(pid);
    if (!process.isOpen()) {
        return false;
    }
    return pollEnd(process.get(), 0) == 0;
}

void Process::wait(pid_t pid) {
    if (pid < 1) {
        return;
    }
    const ProcessHandle process(pid);
    if (!process.isOpen() || pollEnd(process.get(), -1) < 0) {
        ORVEK_THROW("Waiting for " + inQuotes(toString(static_cast<int>(pid))) + " failed: " +
                    ErrorInterpreter::getLastSystemError());
    }
}

void Process::wait(const std::string& name) {
    for (const pid_t pid : getIDs(name)) {
        wait(pid);
    }
}

void Process::wait(const std::filesystem::path& path) {
    for (const pid_t pid : getIDs(path)) {
        wait(pid);
    }
}

void Process::terminate(pid_t pid, bool wait) {
    if (!isRunning(pid)) {
        return;
    }
    {
        // Signalled through its descriptor, so an ID reused meanwhile is never hit.
        const ProcessHandle process(pid);
        if (!process.isOpen() || !sendSignal(process.get(), SIGKILL)) {
            if (errno == ESRCH) {
                return; // ended in between
            }
            ORVEK_THROW("Could not terminate " + inQuotes(toString(static_cast<int>(pid))) + ": " +
                        ErrorInterpreter::getLastSystemError());
        }
    }
    if (wait) {
        Process::wait(pid);
    }
}

bool Process::end(pid_t pid, int graceMilliseconds) {
    if (pid < 1) {
        return false;
    }
    // One descriptor for the whole exchange: the signals reach this process
    // and no other that took its ID after it ended.
    const ProcessHandle process(pid);
    if (!process.isOpen() || pollEnd(process.get(), 0) != 0) {
        return false;
    }
    if (!sendSignal(process.get(), SIGTERM)) {
        if (errno == ESRCH) {
            return false;
        }
        ORVEK_THROW("Could not end " + inQuotes(toString(static_cast<int>(pid))) + ": " +
                    ErrorInterpreter::getLastSystemError());
    }
    if (pollEnd(process.get(), graceMilliseconds < 0 ? 0 : graceMilliseconds) == 1) {
        return true;
    }
    if (!sendSignal(process.get(), SIGKILL) && errno != ESRCH) {
        ORVEK_THROW("Could not terminate " + inQuotes(toString(static_cast<int>(pid))) + ": " +
                    ErrorInterpreter::getLastSystemError());
    }
    if (pollEnd(process.get(), -1) < 0) {
        ORVEK_THROW("Waiting for " + inQuotes(toString(static_cast<int>(pid))) + " failed: " +
                    ErrorInterpreter::getLastSystemError());
    }
    return false;
}

void Process::terminate(const std::string& name, bool wait) {
    for (const pid_t pid : getIDs(name)) {
        if (isOfCurrentUser(pid)) {
            terminate(pid, wait);
        }
    }
}

void Process::terminate(const std::filesystem::path& path, bool wait) {
    for (const pid_t pid : getIDs(path)) {
        if (isOfCurrentUser(pid)) {
            terminate(pid, wait);
        }
    }
}

std::vector<Process::ProcessInfo> Process::getProcesses() {
    DIR* directory = ::opendir("/proc");
    if (directory == nullptr) {
        ORVEK_THROW("Could not get process list: " + ErrorInterpreter::getLastSystemError());
    }
    std::vector<ProcessInfo> processes;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        // Processes whose executable cannot be read (other users', kernel
        // threads, ended ones) are left out.
        std::string executable;
        if (!readLink("/proc/" + name + "/exe", executable)) {
            continue;
        }
        processes.push_back({executable, static_cast<pid_t>(std::strtol(name.c_str(), nullptr, 10))});
    }
    ::closedir(directory);
    std::stable_sort(processes.begin(), processes.end(),
                     [](const ProcessInfo& a, const ProcessInfo& b) { return a.id < b.id; });
    return processes;
}

std::vector<pid_t> Process::getIDs(const std::string& name) {
    const std::filesystem::path wanted(name);
    std::vector<pid_t> ids;
    for (const ProcessInfo& process : getProcesses()) {
        if (process.executable.filename().compare(wanted) == 0) {
            ids.push_back(process.id);
        }
    }
    return ids;
}

std::vector<pid_t> Process::getIDs(const std::filesystem::path& path) {
    std::vector<pid_t> ids;
    for (const ProcessInfo& process : getProcesses()) {
        if (process.executable.compare(path) == 0) {
            ids.push_back(process.id);
        }
    }
    return ids;
}

int Process::count(const std::filesystem::path& path) { return static_cast<int>(getIDs(path).size()); }

const std::filesystem::path Process::getExecutable(pid_t pid) {
    if (pid < 1) {
        return {};
    }
    std::string executable;
    if (!readLink("/proc/" + toString(static_cast<int>(pid)) + "/exe", executable)) {
        const int error = errno;
        if (error == ENOENT || error == ESRCH || error == EACCES || error == EPERM) {
            return {}; // no such process, or not ours to inspect
        }
        ORVEK_THROW("Could not get process image of process " + inQuotes(toString(static_cast<int>(pid))) + ": " +
                    ErrorInterpreter::getSystemError(static_cast<unsigned int>(error)));
    }
    ORVEK_DEBUG("executable: " + executable);
    return executable;
}

std::vector<std::string> Process::getArguments(pid_t pid) {
    std::vector<std::string> arguments;
    if (pid < 1) {
        return arguments;
    }
    std::ifstream file("/proc/" + toString(static_cast<int>(pid)) + "/cmdline", std::ios::binary);
    std::string argument;
    // Each argument ends with a NUL.
    while (std::getline(file, argument, '\0')) {
        arguments.push_back(argument);
    }
    return arguments;
}

unsigned long long Process::getStartTime(pid_t pid) {
    if (pid < 1) {
        return 0;
    }
    std::ifstream file("/proc/" + toString(static_cast<int>(pid)) + "/stat");
    std::string text;
    std::getline(file, text);
    // "PID (NAME) STATE ...": the name may hold spaces and parentheses, so
    // the fields are counted after its last ")"; the start time is field 22.
    const std::string::size_type end = text.rfind(')');
    if (end == std::string::npos) {
        return 0;
    }
    std::istringstream fields(text.substr(end + 1));
    std::string field;
    for (int number = 3; number < 22; ++number) {
        if (!(fields >> field)) {
            return 0;
        }
    }
    unsigned long long start = 0;
    return fields >> start ? start : 0;
}

void Process::open(const std::string& path) {
    // A target that looks like an option is handed over as a relative path,
    // so that it is never taken for one.
    const std::string target = !path.empty() && path[0] == '-' ? "./" + path : path;
    char program[] = "xdg-open";
    char* vector[] = {program, const_cast<char*>(target.c_str()), nullptr};
    SpawnSetup setup;
    pid_t opener = 0;
    if (::posix_spawnp(&opener, program, &setup.actions, &setup.attributes, vector, environ) != 0) {
        ORVEK_WARNING("Could not open " + inQuotes(path) + ".");
        return;
    }
    // The opener may stay until the document's viewer closes: it is reaped on a
    // thread of its own, which also reports a failed open.
    std::thread(waitForOpener, opener, path).detach();
}

} // namespace orvek::core
