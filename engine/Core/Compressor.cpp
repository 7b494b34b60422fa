#include "engine/Core/Compressor.h"

#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/PendingFile.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace orvek::core {

namespace {

// The text of zlib's last error on the file, or the system's when zlib reports one.
std::string gzipError(gzFile file) {
    int code = Z_OK;
    const char* text = gzerror(file, &code);
    if (code == Z_ERRNO) {
        return ErrorInterpreter::getLastSystemError();
    }
    return text != nullptr && *text != '\0' ? std::string(text) : std::string("Unknown gzip error.");
}

std::string closeError(int code) {
    switch (code) {
    case Z_ERRNO:
        return ErrorInterpreter::getLastSystemError();
    case Z_STREAM_ERROR:
        return "Invalid gzip file state.";
    case Z_MEM_ERROR:
        return "Out of memory.";
    case Z_BUF_ERROR:
        return "The last read ended in the middle of a gzip stream.";
    default:
        return "Unknown gzip error " + toString(code) + ".";
    }
}

// A gzip writer over a pending file; closed (and its errors reported) by finish().
class GzipWriter {
public:
    GzipWriter(PendingFile& file, int level) : file(file) {
        const std::string mode = "wb" + toString(level);
        const int descriptor = ::dup(file.getDescriptor());
        if (descriptor == -1) {
            return;
        }
        gzip = gzdopen(descriptor, mode.c_str());
        if (gzip == nullptr) {
            const int error = errno;
            ::close(descriptor);
            errno = error;
        }
    }
    GzipWriter(const GzipWriter&) = delete;
    GzipWriter& operator=(const GzipWriter&) = delete;
    ~GzipWriter() {
        if (gzip != nullptr) {
            gzclose(gzip);
        }
    }

    bool isOpen() const { return gzip != nullptr; }

    void write(const char* bytes, std::size_t count, const std::string& path) {
        while (count > 0) {
            const unsigned int chunk = count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<unsigned int>(count);
            errno = 0;
            const int written = gzwrite(gzip, bytes, chunk);
            if (written <= 0) {
                ORVEK_THROW("Could not write gzip file \"" + path + "\": " + gzipError(gzip));
            }
            bytes += written;
            count -= static_cast<std::size_t>(written);
        }
    }

    void finish(const std::string& path) {
        errno = 0;
        const int result = gzclose(gzip);
        gzip = nullptr;
        if (result != Z_OK) {
            ORVEK_THROW("Could not write gzip file \"" + path + "\": " + closeError(result));
        }
        file.commit();
    }

private:
    PendingFile& file;
    gzFile gzip = nullptr;
};

// Reads the uncompressed bytes of a gzip file with zlib's inflate: one member
// after another, a file that does not start as gzip data passed through as it
// is, and anything after the last member that is not gzip data ignored. Unlike
// the gzip file functions, which drop the whole chunk in which they meet a
// damaged spot, it hands on every byte inflated before the damage, and then
// says what was wrong. Closes its file however the operation ends.
class GzipReader {
public:
    explicit GzipReader(const std::string& path) : file(std::fopen(path.c_str(), "rb")) {}
    GzipReader(const GzipReader&) = delete;
    GzipReader& operator=(const GzipReader&) = delete;
    ~GzipReader() {
        if (inflating) {
            inflateEnd(&stream);
        }
        if (file != nullptr) {
            std::fclose(file);
        }
    }
    bool isOpen() const { return file != nullptr; }

    // Up to count uncompressed bytes; 0 at the end of the data and after damage.
    std::size_t read(char* buffer, std::size_t count) {
        for (;;) {
            switch (mode) {
            case Mode::LOOK:
                look();
                break;
            case Mode::COPY:
                return copy(buffer, count);
            case Mode::INFLATE: {
                const std::size_t produced = inflateInto(buffer, count);
                if (produced > 0) {
                    return produced;
                }
                break;
            }
            case Mode::DONE:
                return 0;
            }
        }
    }

    // Why reading ended early (a damaged or cut-off stream, a read error); empty
    // when all data was read.
    const std::string& getDamage() const { return damage; }

private:
    enum class Mode { LOOK, COPY, INFLATE, DONE };

    // Moves the unread input to the front of the buffer and reads more behind
    // it; false when nothing more came.
    bool fill() {
        if (stream.avail_in > 0 && stream.next_in != input) {
            std::memmove(input, stream.next_in, stream.avail_in);
        }
        stream.next_in = input;
        const std::size_t room = sizeof(input) - stream.avail_in;
        const std::size_t got = std::fread(input + stream.avail_in, 1, room, file);
        stream.avail_in += static_cast<uInt>(got);
        if (got == 0 && std::ferror(file)) {
            damage = ErrorInterpreter::getLastSystemError();
        }
        return got > 0;
    }

    // Decides what the next bytes of the file are: a gzip member, the plain
    // bytes of a file that is no gzip file, or (after a member) the end.
    void look() {
        while (stream.avail_in < 2 && damage.empty() && fill()) {
        }
        const bool gzip = stream.avail_in >= 2 && stream.next_in[0] == 0x1F && stream.next_in[1] == 0x8B;
        if (gzip) {
            const int result = inflating ? inflateReset(&stream) : inflateInit2(&stream, 15 + 16);
            if (result != Z_OK) {
                damage = stream.msg != nullptr ? stream.msg : "Out of memory.";
                mode = Mode::DONE;
                return;
            }
            inflating = true;
            mode = Mode::INFLATE;
        } else {
            mode = first && damage.empty() ? Mode::COPY : Mode::DONE;
        }
        first = false;
    }

    std::size_t copy(char* buffer, std::size_t count) {
        if (stream.avail_in == 0 && !fill()) {
            mode = Mode::DONE;
            return 0;
        }
        const std::size_t taken = std::min<std::size_t>(count, stream.avail_in);
        std::memcpy(buffer, stream.next_in, taken);
        stream.next_in += taken;
        stream.avail_in -= static_cast<uInt>(taken);
        return taken;
    }

    std::size_t inflateInto(char* buffer, std::size_t count) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = static_cast<uInt>(std::min<std::size_t>(count, UINT_MAX));
        const uInt room = stream.avail_out;
        while (stream.avail_out > 0) {
            if (stream.avail_in == 0 && !fill()) {
                if (damage.empty()) {
                    damage = "unexpected end of file";
                }
                mode = Mode::DONE;
                break;
            }
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                mode = Mode::LOOK;
                break;
            }
            if (result != Z_OK && result != Z_BUF_ERROR) {
                damage = stream.msg != nullptr ? stream.msg : "Invalid compressed data.";
                mode = Mode::DONE;
                break;
            }
        }
        return room - stream.avail_out;
    }

    std::FILE* file;
    z_stream stream{};
    bool inflating = false;
    bool first = true;
    Mode mode = Mode::LOOK;
    std::string damage;
    Bytef input[Compressor::BUFFER_LENGTH];
};

// Reads every uncompressed byte of a gzip file into `sink`, in chunks of at
// most BUFFER_LENGTH bytes; throws before the data grows beyond `maximum`
// bytes, and warns when the file is damaged (the sink then has the bytes
// before the damage).
template <typename Sink>
void uncompress(GzipReader& gzip, const std::string& path, std::size_t maximum, Sink sink) {
    std::size_t total = 0;
    char buffer[Compressor::BUFFER_LENGTH];
    for (std::size_t count = gzip.read(buffer, sizeof(buffer)); count > 0; count = gzip.read(buffer, sizeof(buffer))) {
        if (count > maximum - total) {
            ORVEK_THROW("\"" + path + "\" uncompresses to more than " + toString(static_cast<unsigned long>(maximum)) +
                        " bytes, the most a file may hold.");
        }
        total += count;
        sink(buffer, count);
    }
    if (!gzip.getDamage().empty()) {
        ORVEK_WARNING("\"" + path + "\" is damaged (" + gzip.getDamage() + "); only the " +
                      toString(static_cast<unsigned long>(total)) + " bytes before the damage were read.");
    }
}

class PlainReader {
public:
    explicit PlainReader(const std::string& path) : file(std::fopen(path.c_str(), "rb")) {}
    PlainReader(const PlainReader&) = delete;
    PlainReader& operator=(const PlainReader&) = delete;
    ~PlainReader() {
        if (file != nullptr) {
            std::fclose(file);
        }
    }
    std::FILE* get() const { return file; }

private:
    std::FILE* file;
};

} // namespace

Compressor::Compressor() = default;

void Compressor::compressData(const std::string& data, const std::string& path, int level) {
    PendingFile file(path, 0666);
    if (!file.isOpen()) {
        ORVEK_THROW(ErrorInterpreter::getLastSystemError());
    }
    GzipWriter gzip(file, level);
    if (!gzip.isOpen()) {
        ORVEK_THROW(ErrorInterpreter::getLastSystemError());
    }
    gzip.write(data.data(), data.size(), path);
    gzip.finish(path);
}

std::string Compressor::uncompressFile(const std::string& path) {
    GzipReader gzip(path);
    if (!gzip.isOpen()) {
        ORVEK_THROW(ErrorInterpreter::getLastSystemError());
    }
    damage.clear();
    std::string result;
    uncompress(gzip, path, maximumSize, [&result](const char* bytes, std::size_t count) { result.append(bytes, count); });
    damage = gzip.getDamage();
    return result;
}

void Compressor::compressFile(const std::string& source, const std::string& destination, int level) {
    PlainReader input(source);
    if (input.get() == nullptr) {
        ORVEK_THROW("");
    }
    PendingFile file(destination, 0666);
    if (!file.isOpen()) {
        ORVEK_THROW(ErrorInterpreter::getLastSystemError());
    }
    GzipWriter gzip(file, level);
    if (!gzip.isOpen()) {
        ORVEK_THROW(ErrorInterpreter::getLastSystemError());
    }
    char buffer[BUFFER_LENGTH];
    for (;;) {
        const std::size_t count = std::fread(buffer, 1, BUFFER_LENGTH, input.get());
        if (count == 0) {
            break;
        }
        gzip.write(buffer, count, destination);
    }
    if (std::ferror(input.get())) {
        ORVEK_THROW("Could not read \"" + source + "\".");
    }
    gzip.finish(destination);
}

void Compressor::uncompressFile(const std::string& source, const std::string& destination) {
    GzipReader gzip(source);
    if (!gzip.isOpen()) {
        ORVEK_THROW(ErrorInterpreter::getLastSystemError());
    }
    PendingFile file(destination, 0666);
    if (!file.isOpen()) {
        ORVEK_THROW(ErrorInterpreter::getLastSystemError());
    }
    damage.clear();
    uncompress(gzip, source, maximumSize, [&file](const char* bytes, std::size_t count) { file.write(bytes, count); });
    damage = gzip.getDamage();
    file.commit();
}

} // namespace orvek::core
