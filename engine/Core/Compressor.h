#pragma once

#include <cstdint>
#include <string>

namespace orvek::core {

// Writes and reads gzip files (one member, deflate data, no stored file name).
// Saved games are stored this way. Every failure throws orvek::core::Exception;
// a file being written is built under a temporary name beside its target and
// renamed over it only once it is complete, so a failed write never leaves a
// truncated file in place of the old one.
class Compressor {
public:
    // The chunk size of the streaming operations.
    static constexpr std::int32_t BUFFER_LENGTH = 16384;

    Compressor();

    // Stores the bytes gzip-compressed at the given zlib level (passed on as
    // the digit of the open mode "wb" + level; -1 compresses at level 1).
    void compressData(const std::string& data, const std::string& path, int level);
    // The uncompressed bytes of a gzip file; a plain file reads through as it is.
    std::string uncompressFile(const std::string& path);
    void compressFile(const std::string& source, const std::string& destination, int level);
    void uncompressFile(const std::string& source, const std::string& destination);
};

} // namespace orvek::core
