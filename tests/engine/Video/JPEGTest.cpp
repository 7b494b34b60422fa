/*
 * Writes small images as JPEG files and reads them back with libjpeg to check size, component
 * count and colours. Generated pixels go through JPEG::write into a temporary folder, and decode
 * turns the file back into raw rows. A second test covers writes that must fail, checking the
 * false result, the warning and what is left on disk.
 */
#include "engine/Video/JPEG.h"

#include "tests/engine/Video/VideoTesting.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

using orvek::core::Vector;
using orvek::video::JPEG;

// The zero defaults are what decode returns when the file cannot be opened, so the size checks of
// a caller fail as well.
struct Decoded {
    unsigned int width = 0;
    unsigned int height = 0;
    int components = 0;
    std::vector<unsigned char> pixels;
};

// Decodes a JPEG file with libjpeg's own reader.
Decoded decode(const std::string& path) {
    Decoded result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        ADD_FAILURE() << "no file " << path;
        return result;
    }
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // Creating the decompressor can already report errors, so the handler has to be attached
    // before that call.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // The output fields are final only after jpeg_start_decompress.
    result.width = info.output_width;
    result.height = info.output_height;
    result.components = info.output_components;
    result.pixels.resize(std::size_t(result.width) * result.height * result.components);
    // Each jpeg_read_scanlines call advances output_scanline, which both ends the loop and selects
    // the next row's place in the buffer. Finishing the decompression requires that the rows have
    // been read to the end.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = result.pixels.data() + std::size_t(info.output_scanline) * result.width * result.components;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return result;
}

// A 16 x 16 image, red in the top half and blue in the bottom half: each row
// 16 RGB pixels, padded to 16 * bytesPerPixel bytes (the writer takes the
// bits per pixel only as the distance between rows).
std::vector<unsigned char> halves(unsigned int bytesPerPixel) {
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 16; ++y) {
        const bool top = y < 8;
        for (int x = 0; x < 16; ++x) {
            pixels.push_back(top ? 255 : 0);
            pixels.push_back(0);
            pixels.push_back(top ? 0 : 255);
        }
        // With 3 bytes per pixel this adds nothing; with 4 it appends 16 filler bytes, making a
        // row 48 + 16 = 64 bytes long.
        pixels.resize(pixels.size() + 16 * (bytesPerPixel - 3), 77);
    }
    return pixels;
}

TEST(JPEG, WrittenFilesDecodeToTheSameSizeAndPicture) {
    testsupport::TemporaryDirectory folder("JPEGTest");
    struct Case {
        const char* label;
        Vector dimension;
        unsigned int bitsPerPixel;
        unsigned int quality;
    };
    const Case cases[] = {
        {"24 bits, quality 90", Vector(16.0f, 16.0f), 24, 90},
        {"fractions dropped", Vector(16.9f, 16.9f), 24, 90},
        {"32-bit rows: padding after the RGB pixels", Vector(16.0f, 16.0f), 32, 90},
        {"quality 100", Vector(16.0f, 16.0f), 24, 100},
        {"quality 0", Vector(16.0f, 16.0f), 24, 0},
    };
    for (const Case& c : cases) {
        // The cases share one path, so each write after the first also has to replace an existing
        // file.
        const std::string path = folder.string() + "/shot.jpg";
        ASSERT_TRUE(JPEG::write(path, halves(c.bitsPerPixel / 8), c.dimension, c.bitsPerPixel, c.quality)) << c.label;
        const Decoded decoded = decode(path);
        EXPECT_EQ(decoded.width, 16u) << c.label;
        EXPECT_EQ(decoded.height, 16u) << c.label;
        ASSERT_EQ(decoded.components, 3) << c.label;
        // At quality 0 the colours may drift too far to test, so that case checks only the size
        // and the components.
        if (c.quality >= 90) {
            // The top row red and the bottom row blue, within the loss of the format.
            const unsigned char* top = decoded.pixels.data();
            // Start of the last row: 15 rows of 16 pixels with 3 bytes each, byte 720.
            const unsigned char* bottom = decoded.pixels.data() + 15 * 16 * 3;
            EXPECT_GT(top[0], 200) << c.label;
            EXPECT_LT(top[2], 60) << c.label;
            EXPECT_LT(bottom[0], 60) << c.label;
            EXPECT_GT(bottom[2], 200) << c.label;
        }
    }
    // A 2 x 2 image.
    const std::string small = folder.string() + "/small.jpg";
    ASSERT_TRUE(JPEG::write(small, std::vector<unsigned char>(12, 128), Vector(2.0f, 2.0f), 24, 90));
    const Decoded decoded = decode(small);
    EXPECT_EQ(decoded.width, 2u);
    EXPECT_EQ(decoded.height, 2u);
}

TEST(JPEG, RefusedWritesLeaveFilesAlone) {
    testsupport::TemporaryDirectory folder("JPEGTest");
    videotesting::QuietWarnings warnings;
    const std::string existing = folder.string() + "/existing.jpg";
    testsupport::writeFile(existing, "keep me");

    // The buffer is larger than the 4 * 4 * 2 = 32 bytes that 16-bit pixels need, so the depth
    // alone is the reason for refusal.
    EXPECT_FALSE(JPEG::write(existing, std::vector<unsigned char>(64, 0), Vector(4.0f, 4.0f), 16, 90));
    EXPECT_NE(warnings.last().find("Invalid number of bits per pixel."), std::string::npos) << warnings.last();
    EXPECT_EQ(testsupport::readFile(existing), "keep me");
    // One byte short: 2 x 2 pixels at 24 bits need 12. The refusal must come before the existing
    // file is opened for writing, or its text would be lost.
    EXPECT_FALSE(JPEG::write(existing, std::vector<unsigned char>(11, 0), Vector(2.0f, 2.0f), 24, 90));
    EXPECT_EQ(testsupport::readFile(existing), "keep me");

    // libjpeg refuses an empty image: the error comes back as false, and the
    // partial file is removed.
    const std::string empty = folder.string() + "/empty.jpg";
    EXPECT_FALSE(JPEG::write(empty, {}, Vector(0.0f, 0.0f), 24, 90));
    EXPECT_NE(warnings.last().find("Could not write JPEG file"), std::string::npos) << warnings.last();
    EXPECT_FALSE(std::filesystem::exists(empty));

    // The parent folders do not exist, and the writer is expected to report this instead of
    // creating them.
    const std::string missing = folder.string() + "/no/such/folder/shot.jpg";
    EXPECT_FALSE(JPEG::write(missing, std::vector<unsigned char>(12, 0), Vector(2.0f, 2.0f), 24, 90));
    EXPECT_NE(warnings.last().find("Could not open file \"" + missing + "\" for writing."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
