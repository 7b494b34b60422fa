#pragma once

#include <cstddef>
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

    // The most bytes a gzip file may uncompress to unless set otherwise: far
    // more than any saved game, far less than would exhaust memory or disk.
    static constexpr std::size_t DEFAULT_MAXIMUM_SIZE = 256u * 1024u * 1024u;

    Compressor();

    // Reading a file that uncompresses to more than this many bytes throws an
    // Exception naming the file; the destination of a file-to-file read is
    // then left as it was.
    std::size_t getMaximumSize() const { return maximumSize; }
    void setMaximumSize(std::size_t bytes) { maximumSize = bytes; }

    // Stores the bytes gzip-compressed at the given zlib level (passed on as
    // the digit of the open mode "wb" + level; -1 compresses at level 1).
    void compressData(const std::string& data, const std::string& path, int level);
    // The uncompressed bytes of a gzip file; a plain file reads through as it
    // is. A damaged or cut-off file yields the bytes before the damage, with a
    // warning naming the file.
    std::string uncompressFile(const std::string& path);
    // Why the last read of a file ended early (a failed check, a cut-off
    // stream, a read error); empty when the whole file was read intact.
    const std::string& getDamage() const { return damage; }
    void compressFile(const std::string& source, const std::string& destination, int level);
    void uncompressFile(const std::string& source, const std::string& destination);

private:
    std::size_t maximumSize = DEFAULT_MAXIMUM_SIZE;
    std::string damage;
};

} // namespace orvek::core
