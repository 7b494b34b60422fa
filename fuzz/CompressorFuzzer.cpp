// Reads the input as a gzip file (or a plain one, which reads through as it
// is), both into memory and into another file, and writes what it read back
// through the compressor to see it come back unchanged.

#include <string>

#include "engine/Core/Compressor.h"
#include "engine/Core/Exception.h"
#include "fuzz/FuzzSupport.h"

namespace {

fuzzsupport::ScratchDirectory* scratch = nullptr;

std::string readAll(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    static fuzzsupport::ScratchDirectory directory;
    scratch = &directory;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string input = scratch->file("input.gz");
    fuzzsupport::writeFile(input, bytes);

    orvek::core::Compressor compressor;
    std::string inflated;
    try {
        inflated = compressor.uncompressFile(input);
    } catch (const orvek::core::Exception&) {
        return 0;
    }
    // A file that does not start with the gzip magic is not gzip data.
    if (size >= 2 && !(data[0] == 0x1F && data[1] == 0x8B)) {
        FUZZ_CHECK(inflated == bytes);
    }

    // The file-to-file form reads the same bytes.
    const std::string copy = scratch->file("copy");
    try {
        compressor.uncompressFile(input, copy);
        FUZZ_CHECK(readAll(copy) == inflated);
    } catch (const orvek::core::Exception&) {
    }

    // What was read, written at a level the input picks, reads back unchanged.
    const int level = static_cast<int>(size % 11) - 1;
    const std::string written = scratch->file("written.gz");
    compressor.compressData(inflated, written, level);
    FUZZ_CHECK(compressor.uncompressFile(written) == inflated);

    // Compressing the input file itself gives its bytes back.
    const std::string packed = scratch->file("packed.gz");
    compressor.compressFile(input, packed, level);
    FUZZ_CHECK(compressor.uncompressFile(packed) == bytes);
    return 0;
}
