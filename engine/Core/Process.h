#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvek::core {

class Pipe;

// One child process started from an argument vector (never through a shell),
// with each standard stream a pipe to the parent, the parent's own stream, or
// nothing; and static operations on any process of the machine.
//
// A child's end is observed by isRunning(), getExitStatus() or wait(); it is
// reaped then, so a finished child is never reported as running, and from
// then on getID() is 0. A child that was killed reports exit code 1 (the exit
// code of ending a process through terminate), one ended by another signal
// 128 plus the signal's number. Destroying a Process releases its pipes only;
// the child keeps running.
class Process {
public:
    struct Context {
        enum StreamMode : std::int32_t {
            STREAM_PIPE = 0,   // a new pipe, the parent keeps the other end
            STREAM_PARENT = 1, // the parent's own stream
            STREAM_NONE = 2    // nothing: the child's stream is the null device
        };

        // A window show command; it has no meaning here except that, as with
        // a shown window, a non-zero value leaves the child with the parent's
        // own standard streams whatever the stream modes say (pipes are still
        // made, but the child gets no end of them).
        std::int32_t showWindow = 0;
        StreamMode stdErr = STREAM_PARENT;
        StreamMode stdIn = STREAM_PARENT;
        StreamMode stdOut = STREAM_PARENT;
        // Empty: the directory part of the first argument, or "." when it has none.
        std::filesystem::path workingDirectory;
    };

    struct ProcessInfo {
        std::filesystem::path executable;
        pid_t id;
    };

    // Starts the child; arguments[0] is the executable, taken relative to the
    // current directory (no search path). Throws orvek::core::Exception
    // "Could not start ..." when it cannot be started.
    Process(const std::vector<std::string>& arguments, const Context& context);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t getID() const { return id; }
    bool isRunning();
    // -1 while the child runs, then its exit code.
    int getExitStatus();
    void wait();
    // Kills the child if it runs (exit code 1), then waits for it when asked.
    void terminate(bool wait);

    // The parent's ends of the captured streams; throw "Stream not captured."
    // for a stream that has no pipe.
    std::ostream& getStdIn();
    std::istream& getStdOut();
    std::istream& getStdErr();
    // The handles that this object's pipes still hold.
    std::unordered_set<int> getPipeHandles() const;

    // The child's executable (empty once its end was observed), and the number
    // of running processes with that executable.
    const std::filesystem::path getExecutable() const;
    int count() const;

    // Starts a child that nobody tracks or waits for (it is handed to the
    // system's reaper at once) in the given directory, with the parent's own
    // standard streams; returns its ID.
    static pid_t startDaemon(const std::vector<std::string>& arguments, const std::string& workingDirectory);

    static pid_t getSelfID();
    // Whether a process of that ID exists and has not ended (an ended but not
    // yet reaped child counts as ended).
    static bool isRunning(int pid);
    static void wait(pid_t pid);
    static void wait(const std::string& name);
    static void wait(const char* name) { wait(std::string(name)); }
    static void wait(const std::filesystem::path& path);
    static void terminate(pid_t pid, bool wait);
    // Asks the process to end (SIGTERM), so that it can close what it holds,
    // and gives it up to graceMilliseconds to do so; one that still runs
    // then is killed (SIGKILL) and waited for. Another process that took
    // the ID meanwhile is never signalled. True when it ended as asked,
    // false when it had to be killed or was gone already.
    static bool end(pid_t pid, int graceMilliseconds);
    // Only processes of the current user (same real user ID) are ended by name or path.
    static void terminate(const std::string& name, bool wait);
    static void terminate(const char* name, bool wait) { terminate(std::string(name), wait); }
    static void terminate(const std::filesystem::path& path, bool wait);
    // The running processes whose executable can be read, in ascending ID order.
    static std::vector<ProcessInfo> getProcesses();
    // IDs of the listed processes whose executable's file name equals the name.
    static std::vector<pid_t> getIDs(const std::string& name);
    static std::vector<pid_t> getIDs(const char* name) { return getIDs(std::string(name)); }
    // IDs of the listed processes whose executable equals the path.
    static std::vector<pid_t> getIDs(const std::filesystem::path& path);
    static int count(const std::filesystem::path& path);
    // The process's executable, empty for an ID below 1 or a process that
    // cannot be inspected.
    static const std::filesystem::path getExecutable(pid_t pid);
    // The arguments the process was started with (the executable first);
    // empty for an ID below 1 or a process that cannot be inspected.
    static std::vector<std::string> getArguments(pid_t pid);
    // When the process started, in the system's clock ticks since boot; 0 for
    // an ID below 1 or a process that cannot be inspected. Of two processes,
    // the one with the smaller value started first, so a process ID that the
    // system has given to a later process is told from the earlier one.
    static unsigned long long getStartTime(pid_t pid);
    // Opens a document or web address with the desktop's default handler
    // (xdg-open); a failure only logs a warning.
    static void open(const std::string& path);

private:
    void createPipes(const Context& context);
    void configureChildStdStreams(const Context& context, posix_spawn_file_actions_t& actions);
    void closeParentPipeEnds(const Context& context);
    void deletePipes();
    void observeEnd(int status);

    static int exitCodeOf(int status);

    std::int32_t exitStatus = -1;
    pid_t id = 0;
    Pipe* stdErrPipe = nullptr;
    Pipe* stdInPipe = nullptr;
    Pipe* stdOutPipe = nullptr;
};

} // namespace orvek::core
