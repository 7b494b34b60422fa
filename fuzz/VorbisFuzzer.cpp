// Decodes the input as an Ogg Vorbis file as sounds and music do: a stream
// that opens has one or two output channels and a rate above 0, and decodes
// into whole frames of 16-bit samples until it ends or fails.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "engine/Audio/Vorbis.h"
#include "fuzz/FuzzSupport.h"

namespace {

using orvek::audio::Vorbis;

std::unique_ptr<fuzzsupport::ScratchDirectory> scratch;

// Past this much output a stream is long enough; the sounds of the game are short.
constexpr std::size_t OUTPUT_LIMIT = std::size_t(16) << 20;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    scratch = std::make_unique<fuzzsupport::ScratchDirectory>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratch->file("Sound.ogg");
    fuzzsupport::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    FUZZ_CHECK(file != nullptr);
    OggVorbis_File decoder;
    int channels = 0;
    int rate = 0;
    if (!Vorbis::open(file, decoder, path, channels, rate)) {
        return 0;  // the file was closed
    }
    FUZZ_CHECK(channels == 1 || channels == 2);
    FUZZ_CHECK(rate > 0);
    std::vector<char> chunk(4096);
    std::size_t total = 0;
    for (;;) {
        const long count = Vorbis::read(decoder, chunk.data(), static_cast<int>(chunk.size()));
        if (count <= 0) {
            break;
        }
        FUZZ_CHECK(static_cast<std::size_t>(count) <= chunk.size());
        FUZZ_CHECK(count % (2 * channels) == 0);
        total += static_cast<std::size_t>(count);
        if (total > OUTPUT_LIMIT) {
            break;
        }
    }
    ov_clear(&decoder);
    return 0;
}
