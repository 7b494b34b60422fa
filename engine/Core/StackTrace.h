#pragma once

#include <cstddef>

namespace orvek::core {

// Stack and module lines of crash reports, written with CrashLog. Each stack
// line reads "(i) [0xADDRESS] symbol + 0xOFFSET (module)"; the module list is
// "Modules loaded:" and one path a line. Nothing here allocates on the
// reporting path except the demangler.
class StackTrace {
public:
    // The most frames one capture returns.
    static constexpr int MAX_FRAMES = 62;

    StackTrace() = delete;

    // Readies the unwinder and notes the program's own path, so that a crash
    // report needs neither; called when the crash handlers are installed.
    static void init();

    // The stack of the calling thread, its first frame this call's own, then
    // the module list.
    static void log();
    // The stack of the calling thread from the frame of the given instruction
    // on (the faulting instruction of a signal; all frames when it is not
    // among them), then the module list.
    static void log(const void* instruction);
    static void logModules();

    // The texts below go into the caller's buffer, NUL-terminated and cut to
    // fit; each returns the number of characters written.

    // The demangled name of the symbol that holds the address and the
    // distance from its start (" + 0x..."), or "??".
    static std::size_t getSymbol(const void* address, char* buffer, std::size_t size);
    // The demangled form of a mangled name; any other name unchanged.
    static std::size_t demangleGCCSymbol(const char* symbol, char* buffer, std::size_t size);
    // "(", the path of the module that holds the address, ")".
    static std::size_t getModule(const void* address, char* buffer, std::size_t size);

private:
    // Frames are return addresses, except the first when exactFirst is set
    // (a faulting instruction).
    static void logFrames(void* const* frames, int count, bool exactFirst);
};

} // namespace orvek::core
