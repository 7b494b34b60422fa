// Decodes the input as a PNG image from memory; an image read whole has
// exactly the pixels its size and depth call for, and writes back to a file
// that decodes to the same pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Vector.h"
#include "engine/Video/PNG.h"
#include "fuzz/FuzzSupport.h"

namespace {

using orvek::video::PNG;

std::unique_ptr<fuzzsupport::ScratchDirectory> scratch;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    scratch = std::make_unique<fuzzsupport::ScratchDirectory>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    std::vector<unsigned char> pixels;
    orvek::core::Vector dimension;
    unsigned int bitsPerPixel = 0;
    if (!PNG::read(bytes.data(), static_cast<unsigned int>(bytes.size()), pixels, dimension, bitsPerPixel)) {
        return 0;
    }
    FUZZ_CHECK(bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32 ||
               bitsPerPixel == 48 || bitsPerPixel == 64);
    const auto width = static_cast<std::size_t>(dimension.getX());
    const auto height = static_cast<std::size_t>(dimension.getY());
    FUZZ_CHECK(width > 0 && height > 0);
    FUZZ_CHECK(pixels.size() == width * height * (bitsPerPixel / 8));
    FUZZ_CHECK(pixels.size() <= PNG::MAX_BUFFER_SIZE);

    // The writer takes 8-bit grey, RGB and RGBA.
    if (bitsPerPixel == 8 || bitsPerPixel == 24 || bitsPerPixel == 32) {
        const std::string path = scratch->file("Image.png");
        FUZZ_CHECK(PNG::write(path, pixels, dimension, bitsPerPixel));
        std::vector<unsigned char> again;
        orvek::core::Vector againDimension;
        unsigned int againBits = 0;
        FUZZ_CHECK(PNG::read(path, again, againDimension, againBits));
        FUZZ_CHECK(again == pixels && againBits == bitsPerPixel);
    }
    return 0;
}
