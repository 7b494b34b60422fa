#include "engine/Core/Compressor.h"

#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/PendingFile.h"

#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdio>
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

// A gzip reader that closes its file however the operation ends.
class GzipReader {
public:
    explicit GzipReader(const std::string& path) { gzip = gzopen(path.c_str(), "rb"); }
    GzipReader(const GzipReader&) = delete;
    GzipReader& operator=(const GzipReader&) = delete;
    ~GzipReader() {
        if (gzip != nullptr) {
            gzclose(gzip);
        }
    }
    bool isOpen() const { return gzip != nullptr; }
    // Up to count uncompressed bytes; 0 at the end of the data or on a read error.
    int read(char* buffer, unsigned int count) {
        const int result = gzread(gzip, buffer, count);
        return result > 0 ? result : 0;
    }

private:
    gzFile gzip = nullptr;
};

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
    std::string result;
    char buffer[BUFFER_LENGTH];
    for (int count = gzip.read(buffer, BUFFER_LENGTH); count > 0; count = gzip.read(buffer, BUFFER_LENGTH)) {
        result.append(buffer, static_cast<std::size_t>(count));
    }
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
    char buffer[BUFFER_LENGTH];
    for (int count = gzip.read(buffer, BUFFER_LENGTH); count > 0; count = gzip.read(buffer, BUFFER_LENGTH)) {
        file.write(buffer, static_cast<std::size_t>(count));
    }
    file.commit();
}

} // namespace orvek::core
