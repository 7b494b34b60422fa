/*
 * Turns the calling thread's stack into text lines and hands them to CrashLog, followed by the
 * paths of the loaded modules. Both log overloads capture return addresses into a fixed array, and
 * logFrames builds each line piece by piece in one stack buffer. The program's path and base
 * address are shared by the symbol and module lookups; init fills them in and should run before
 * the first report.
 */
#include "engine/Core/StackTrace.h"

#include "engine/Core/CrashLog.h"
#include "engine/Core/Executable.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

namespace orvek::core {

namespace {

constexpr std::size_t LINE_SIZE = 10240;
constexpr std::size_t PATH_SIZE = 4096;
constexpr int MAX_MODULES = 256;
// Two digits for each byte of a pointer, so 8-byte addresses are padded to 16 digits and line up.
constexpr int HEX_DIGITS = static_cast<int>(sizeof(void*) * 2);

// The program's own file, for the main program's frames and module line
// (the system gives its module no name).
char programPath[PATH_SIZE] = "";
// Where the main program is loaded.
const void* programBase = nullptr;

// Returns the length without the terminator: "abc" into a buffer of 3 stores "ab" and gives 2. A
// size of 0 writes nothing, not even the terminator.
std::size_t copyText(const char* text, char* buffer, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::size_t length = std::strlen(text);
    if (length >= size) {
        length = size - 1;
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return length;
}

// Converts the result of snprintf, which is the length the whole text would have had, into the
// characters really stored. A result of 120 for a buffer of 100 gives 99, so callers can add it to
// their position without passing the end.
std::size_t formatted(int result, std::size_t size) {
    if (result < 0 || size == 0) {
        return 0;
    }
    return static_cast<std::size_t>(result) < size ? static_cast<std::size_t>(result) : size - 1;
}

const char* moduleName(const char* name) {
    return name == nullptr || name[0] == '\0' ? programPath : name;
}

// The symbol text of `address`, looked up at `lookup`: a return address
// belongs to the call just before it, which may be the end of its function.
std::size_t symbolText(const void* lookup, const void* address, char* buffer, std::size_t size) {
    Dl_info info{};
    if (dladdr(lookup, &info) == 0 || info.dli_sname == nullptr || info.dli_saddr == nullptr) {
        return copyText("??", buffer, size);
    }
    std::size_t length = StackTrace::demangleGCCSymbol(info.dli_sname, buffer, size);
    // Measured from the real address, not from the lookup one: a return address 0x1010 in a
    // function at 0x1000 is looked up at 0x100F but shown as + 0x10.
    const std::uintptr_t offset =
        reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_saddr);
    length += formatted(std::snprintf(buffer + length, size - length, " + 0x%0*" PRIXPTR, HEX_DIGITS, offset),
                        size - length);
    return length;
}

// Callback of dl_iterate_phdr, which stops at the first nonzero result. The count is kept by
// logModules, and the module after the first MAX_MODULES ends the walk unlogged.
int logModule(dl_phdr_info* info, std::size_t, void* data) {
    int& count = *static_cast<int*>(data);
    if (count++ >= MAX_MODULES) {
        return 1;
    }
    CrashLog::write(moduleName(info->dlpi_name));
    return 0;
}

} // namespace

void StackTrace::init() {
    // A second call keeps the path and base already noted and merely repeats the capture below.
    if (programPath[0] == '\0') {
        const std::string path = Executable::getSystemPath();
        copyText(path.empty() ? Executable::getPath().c_str() : path.c_str(), programPath, sizeof(programPath));
        Dl_info info{};
        if (dladdr(reinterpret_cast<const void*>(&StackTrace::init), &info) != 0) {
            programBase = info.dli_fbase;
        }
    }
    // The first capture loads the unwinder; do it now, not in a crash.
    void* frames[2];
    backtrace(frames, 2);
}

void StackTrace::log() {
    void* frames[MAX_FRAMES];
    const int count = backtrace(frames, MAX_FRAMES);
    if (count <= 0) {
        CrashLog::write("Could not get stack trace.");
        return;
    }
    logFrames(frames, count, false);
    logModules();
}

void StackTrace::log(const void* instruction) {
    void* frames[MAX_FRAMES];
    const int count = backtrace(frames, MAX_FRAMES);
    if (count <= 0) {
        CrashLog::write("Could not get stack trace.");
        return;
    }
    int first = 0;
    // Skips the frames above the given instruction, which in a signal handler belong to the
    // handler and the reporting itself.
    while (first < count && frames[first] != instruction) {
        ++first;
    }
    const bool found = first < count;
    if (!found) {
        first = 0;
    }
    // Numbering restarts at 0 for the first frame kept. When the instruction was not found, the
    // first frame is an ordinary return address and is looked up as one.
    logFrames(frames + first, count - first, found);
    logModules();
}

void StackTrace::logFrames(void* const* frames, int count, bool exactFirst) {
    char line[LINE_SIZE];
    for (int i = 0; i < count; ++i) {
        // One byte back from a return address lies inside the call instruction, so a call that
        // ends its function is not credited to the function that follows. A faulting instruction
        // is looked up as it is.
        const void* lookup = i == 0 && exactFirst ? frames[i] : static_cast<const char*>(frames[i]) - 1;
        // Each piece reports at most one character less than the room it was given, so at least
        // one byte is left for the next piece's terminator even when the line is cut.
        std::size_t length = formatted(std::snprintf(line, sizeof(line), "(%u) [0x%0*" PRIXPTR "] ",
                                                     static_cast<unsigned int>(i), HEX_DIGITS,
                                                     reinterpret_cast<std::uintptr_t>(frames[i])),
                                       sizeof(line));
        length += symbolText(lookup, frames[i], line + length, sizeof(line) - length);
        length += copyText(" ", line + length, sizeof(line) - length);
        getModule(lookup, line + length, sizeof(line) - length);
        CrashLog::write(line);
    }
}

void StackTrace::logModules() {
    CrashLog::write("Modules loaded:");
    int count = 0;
    dl_iterate_phdr(&logModule, &count);
}

std::size_t StackTrace::getSymbol(const void* address, char* buffer, std::size_t size) {
    return symbolText(address, address, buffer, size);
}

std::size_t StackTrace::demangleGCCSymbol(const char* symbol, char* buffer, std::size_t size) {
    // Only names of the C++ mangling scheme are demangled: a plain C name such
    // as "i" would otherwise read as a type.
    if (std::strncmp(symbol, "_Z", 2) == 0) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
        if (status == 0 && demangled != nullptr) {
            const std::size_t length = copyText(demangled, buffer, size);
            std::free(demangled);
            return length;
        }
        // Reached when demangling failed; the pointer is then normally null, which free accepts,
        // and the mangled name is copied instead.
        std::free(demangled);
    }
    return copyText(symbol, buffer, size);
}

std::size_t StackTrace::getModule(const void* address, char* buffer, std::size_t size) {
    Dl_info info{};
    const char* name = "??";
    if (dladdr(address, &info) != 0) {
        // The main program is recognised by its load address, because the name dladdr gives for it
        // may be just the text it was started with.
        name = info.dli_fbase == programBase ? programPath : moduleName(info.dli_fname);
    }
    return formatted(std::snprintf(buffer, size, "(%s)", name), size);
}

} // namespace orvek::core
