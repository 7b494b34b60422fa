#pragma once

// Helpers shared by the fuzz targets: a quiet logger, a packet's good flag, a
// reader over the fuzzer's bytes, scratch files, and the check that turns a
// broken property into a crash the fuzzer records.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"

// Aborts with the failed condition, so that the input is kept as a crash.
#define FUZZ_CHECK(condition)                                                                        \
    do {                                                                                             \
        if (!(condition)) {                                                                          \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);      \
            std::abort();                                                                            \
        }                                                                                            \
    } while (false)

namespace fuzzsupport {

// Silences the console echo of the global logger: bad input makes the decoders
// warn on every run, and printing would slow the fuzzer down. The records are
// still kept, so the warning paths run as in the programs.
inline void quietLogger() {
    orvek::core::logger.setPrintDebug(false);
    orvek::core::logger.setPrintErrors(false);
    orvek::core::logger.setPrintInfo(false);
    orvek::core::logger.setPrintWarnings(false);
}

// The packet's good flag, seen from outside: a copy read from its start with
// one byte more always has a byte left, so it tests true exactly when good.
inline bool isGood(const orvek::core::Packet& packet) {
    orvek::core::Packet copy = packet;
    copy.resetDecodePosition();
    copy.getData().push_back('\0');
    return copy != nullptr;
}

// Reads the fuzzer's bytes front to back; past the end every read gives zeros
// or empty text.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool empty() const { return position >= size; }
    std::size_t remaining() const { return size - position; }

    std::uint8_t byte() { return position < size ? data[position++] : 0; }

    // The next count bytes, or fewer when the input ends first.
    std::string bytes(std::size_t count) {
        const std::size_t taken = count < remaining() ? count : remaining();
        std::string result(reinterpret_cast<const char*>(data + position), taken);
        position += taken;
        return result;
    }

    // Everything not read yet.
    std::string rest() { return bytes(remaining()); }

    // The bytes up to the next separator (which is consumed), or the rest.
    std::string until(char separator) {
        std::string result;
        while (position < size) {
            const char c = static_cast<char>(data[position++]);
            if (c == separator) {
                break;
            }
            result.push_back(c);
        }
        return result;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

// A folder of this process under the system's temporary folder for the files a
// decoder must read from disk; removed at exit.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarsune-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // The path of a file in the folder.
    std::string file(const std::string& name) const { return (path / name).string(); }

private:
    std::filesystem::path path;
};

// Replaces the file with the bytes; aborts when it cannot, since every later
// result would be meaningless.
inline void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream.close();
    if (!stream) {
        std::fprintf(stderr, "Could not write %s\n", path.c_str());
        std::abort();
    }
}

} // namespace fuzzsupport
