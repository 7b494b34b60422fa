/*
 * Checks PNG::read from a stream, from memory and from a path, and PNG::write to a path. The
 * images to read are encoded by libpng directly, so reading is judged without relying on
 * PNG::write, and written files are examined chunk by chunk before they are read back. Expected
 * pixels are plain byte vectors, top row first. Failures are reported as a false result together
 * with a warning, whose text the tests compare.
 */
#include "engine/Video/PNG.h"

#include "tests/engine/Video/VideoTesting.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orvek::core::Vector;
using orvek::video::PNG;

// Encodes an image with libpng as given: rows in the file's own sample layout.
std::string encode(png_uint_32 width, png_uint_32 height, int bitDepth, int colorType,
                   const std::vector<unsigned char>& rows) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands the encoded bytes to this callback piece by piece, and they are appended to the
    // string passed as its user pointer. The lambda captures nothing, as it must to convert to a C
    // function pointer.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A palette may hold no more colours than the bit depth can address, so 1 bit gets 2 entries.
    // The other depths get 4, which limits the indices in the test images to 0 to 3.
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
        png_set_PLTE(png, info, palette, bitDepth == 1 ? 2 : 4);
    }
    png_write_info(png, info);
    // Rows are whole bytes without further padding, so the row size follows from the total. An
    // image 3 wide at 1 bit and 2 high comes as 2 bytes, one a row.
    const std::size_t rowSize = rows.size() / height;
    for (png_uint_32 i = 0; i < height; ++i) {
        png_write_row(png, const_cast<png_bytep>(rows.data() + i * rowSize));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Yields 1, 8, 15 and so on, wrapping at 256. As 7 is odd, no value repeats within 256 bytes, so
// swapped rows, channels or byte pairs change the comparison.
std::vector<unsigned char> sequence(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    return bytes;
}

// The chunk types of a PNG file in order.
std::vector<std::string> chunks(const std::string& file) {
    std::vector<std::string> types;
    // Skips the 8-byte signature in front of the first chunk.
    std::size_t at = 8;
    while (at + 8 <= file.size()) {
        // Chunk lengths are stored most significant byte first. The casts to unsigned char keep
        // bytes of 128 and more from being extended as negative numbers.
        const std::uint32_t length = (std::uint32_t(static_cast<unsigned char>(file[at])) << 24) |
                                     (std::uint32_t(static_cast<unsigned char>(file[at + 1])) << 16) |
                                     (std::uint32_t(static_cast<unsigned char>(file[at + 2])) << 8) |
                                     std::uint32_t(static_cast<unsigned char>(file[at + 3]));
        types.push_back(file.substr(at + 4, 4));
        // A chunk has 12 bytes besides its data: length, type and checksum, 4 bytes each. IHDR
        // with 13 data bytes starts at 8, so the next chunk starts at 33.
        at += 12 + length;
    }
    EXPECT_EQ(at, file.size()) << "chunks fill the file exactly";
    return types;
}

// Gives the offset of the first data byte of a chunk, right behind its 4-letter type. The type
// must occur in the file, and the first occurrence counts. For IHDR, with its type at 12, this is
// 16.
std::size_t chunkData(const std::string& file, const std::string& type) {
    return file.find(type) + 4;
}

struct ReadResult {
    bool ok = false;
    std::vector<unsigned char> pixels;
    // The 7 and 9 are markers: read is to set x and y and leave z and w as they were.
    Vector dimension{0.0f, 0.0f, 7.0f, 9.0f};
    unsigned int bitsPerPixel = 0;
};

ReadResult readStream(const std::string& bytes) {
    ReadResult result;
    std::istringstream stream(bytes);
    result.ok = PNG::read(stream, result.pixels, result.dimension, result.bitsPerPixel);
    return result;
}

TEST(PNG, ReadsImagesAsTheFileStoresThem) {
    struct Case {
        const char* label;
        png_uint_32 width;
        png_uint_32 height;
        int bitDepth;
        int colorType;
        unsigned int bitsPerPixel;
    };
    const Case cases[] = {
        {"RGB", 3, 2, 8, PNG_COLOR_TYPE_RGB, 24},
        {"RGBA", 4, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA, 32},
        {"grey", 5, 3, 8, PNG_COLOR_TYPE_GRAY, 8},
        {"grey with alpha", 2, 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA, 16},
        {"palette indices", 4, 1, 8, PNG_COLOR_TYPE_PALETTE, 8},
        {"16-bit grey, most significant byte first", 3, 1, 16, PNG_COLOR_TYPE_GRAY, 16},
        {"16-bit RGBA", 1, 2, 16, PNG_COLOR_TYPE_RGB_ALPHA, 64},
    };
    videotesting::QuietWarnings warnings;
    testsupport::TemporaryDirectory folder("PNGTest");
    for (const Case& c : cases) {
        // The byte count comes from the bits per pixel: 3 x 2 pixels of 24 bits take 18 bytes.
        std::vector<unsigned char> rows = sequence(c.width * c.height * c.bitsPerPixel / 8);
        // Bytes from the sequence could exceed the four palette entries, so this image uses valid
        // indices, unsorted to show that they are not remapped.
        if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
            rows = {3, 0, 2, 1};
        }
        const std::string bytes = encode(c.width, c.height, c.bitDepth, c.colorType, rows);

        const ReadResult stream = readStream(bytes);
        ASSERT_TRUE(stream.ok) << c.label;
        EXPECT_EQ(stream.bitsPerPixel, c.bitsPerPixel) << c.label;
        EXPECT_EQ(stream.dimension, Vector(float(c.width), float(c.height), 7.0f, 9.0f))
            << c.label << ": z and w are the caller's";
        EXPECT_EQ(stream.pixels, rows) << c.label << ": the top row first, samples unchanged";

        // From memory and from a file: the same outputs.
        std::string copy = bytes;
        ReadResult memory;
        memory.ok = PNG::read(reinterpret_cast<unsigned char*>(copy.data()), static_cast<unsigned int>(copy.size()),
                              memory.pixels, memory.dimension, memory.bitsPerPixel);
        const std::string path = folder.string() + "/image.png";
        testsupport::writeFile(path, bytes);
        ReadResult file;
        file.ok = PNG::read(path, file.pixels, file.dimension, file.bitsPerPixel);
        // The stream result was checked against the expected values above; the other two sources
        // need only agree with it.
        for (const ReadResult* other : {&memory, &file}) {
            EXPECT_TRUE(other->ok) << c.label;
            EXPECT_EQ(other->pixels, stream.pixels) << c.label;
            EXPECT_EQ(other->bitsPerPixel, stream.bitsPerPixel) << c.label;
            EXPECT_EQ(other->dimension, stream.dimension) << c.label;
        }
    }
}

TEST(PNG, ImagesBelowEightBitsPerPixelAreReadAsEight) {
    struct Case {
        const char* label;
        png_uint_32 width;
        png_uint_32 height;
        int bitDepth;
        int colorType;
        std::vector<unsigned char> rows;
        std::vector<unsigned char> pixels;
    };
    // Samples are packed from the most significant bit down. 0xA5 is 10100101, giving 255, 0, 255,
    // 0, 0, 255, 0, 255. Two-bit levels are multiplied by 85, so 0x1B (0, 1, 2, 3) becomes 0, 85,
    // 170, 255, and four-bit levels by 17, so 0x7A becomes 119 and 170. A row 3 wide at 1 bit uses
    // the top three bits of 0xA0, and the other five must not appear as pixels.
    const Case cases[] = {
        // Grey levels scale to 0 to 255.
        {"1-bit grey", 8, 2, 1, PNG_COLOR_TYPE_GRAY, {0xA5, 0x0F},
         {255, 0, 255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255}},
        {"2-bit grey", 4, 1, 2, PNG_COLOR_TYPE_GRAY, {0x1B}, {0, 85, 170, 255}},
        {"4-bit grey", 2, 2, 4, PNG_COLOR_TYPE_GRAY, {0x0F, 0x7A}, {0, 255, 119, 170}},
        // Palette indices stay indices, one a byte.
        {"1-bit palette", 8, 1, 1, PNG_COLOR_TYPE_PALETTE, {0x81}, {1, 0, 0, 0, 0, 0, 0, 1}},
        {"2-bit palette", 4, 2, 2, PNG_COLOR_TYPE_PALETTE, {0x1B, 0xE4}, {0, 1, 2, 3, 3, 2, 1, 0}},
        {"4-bit palette", 2, 1, 4, PNG_COLOR_TYPE_PALETTE, {0x31}, {3, 1}},
        // Rows that end inside a byte: every pixel still has its byte, and no more.
        {"1-bit grey, 3 wide", 3, 2, 1, PNG_COLOR_TYPE_GRAY, {0xA0, 0x40}, {255, 0, 255, 0, 255, 0}},
        {"4-bit palette, 3 wide", 3, 1, 4, PNG_COLOR_TYPE_PALETTE, {0x12, 0x30}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const ReadResult result = readStream(encode(c.width, c.height, c.bitDepth, c.colorType, c.rows));
        ASSERT_TRUE(result.ok) << c.label;
        EXPECT_EQ(result.bitsPerPixel, 8u) << c.label;
        EXPECT_EQ(result.dimension, Vector(float(c.width), float(c.height), 7.0f, 9.0f)) << c.label;
        EXPECT_EQ(result.pixels, c.pixels) << c.label;
    }
}

TEST(PNG, RefusesWhatItCannotRead) {
    videotesting::QuietWarnings warnings;
    const std::string good = encode(4, 4, 8, PNG_COLOR_TYPE_RGB, sequence(48));

    std::string badHeaderChecksum = good;
    // Byte 3 of the header data is the low byte of the width. Flipping its lowest bit turns 4 into
    // 5, a valid width, so it is the checksum that gives the change away.
    badHeaderChecksum[chunkData(good, "IHDR") + 3] ^= 0x01;
    std::string badDataChecksum = good;
    // The first two data bytes are the zlib header, so this flips a bit in the compressed data
    // after it. The expected warning ends after the chunk's name and leaves open which error
    // libpng finds.
    badDataChecksum[chunkData(good, "IDAT") + 2] ^= 0x40;
    std::string wrongSignature = good;
    // Byte 1 of the signature is the letter P.
    wrongSignature[1] = 'Q';

    struct Case {
        const char* label;
        std::string bytes;
        std::string warning;
    };
    // 33 bytes are the signature (8) and the complete IHDR chunk (25). Cutting 20 bytes off the
    // end removes the 12 of IEND, the 4 of the IDAT checksum and the last 4 bytes of compressed
    // data.
    const Case cases[] = {
        {"empty stream", "", "Not a PNG."},
        {"five bytes", good.substr(0, 5), "Not a PNG."},
        {"wrong signature", wrongSignature, "Not a PNG."},
        {"header only, no image data", good.substr(0, 33),
         "Could not read the PNG header: Unexpected end of PNG data."},
        {"cut inside the image data", good.substr(0, good.size() - 20),
         "Could not read the PNG image data: Unexpected end of PNG data."},
        {"bad checksum in the header", badHeaderChecksum, "Could not read the PNG header: IHDR: CRC error."},
        {"bad checksum in the image data", badDataChecksum, "Could not read the PNG image data: IDAT: "},
    };
    for (const Case& c : cases) {
        const ReadResult result = readStream(c.bytes);
        EXPECT_FALSE(result.ok) << c.label;
        EXPECT_NE(warnings.last().find(c.warning), std::string::npos) << c.label << ": " << warnings.last();
    }

    std::vector<unsigned char> pixels;
    Vector dimension;
    unsigned int bitsPerPixel = 0;
    EXPECT_FALSE(PNG::read("/nonexistent/folder/image.png", pixels, dimension, bitsPerPixel));
    EXPECT_NE(warnings.last().find("Could not open file \"/nonexistent/folder/image.png\" for reading."),
              std::string::npos);
}

TEST(PNG, WriteRoundTrips) {
    testsupport::TemporaryDirectory folder("PNGTest");
    struct Case {
        unsigned int bitsPerPixel;
        int colorType;
    };
    const Case cases[] = {{8, PNG_COLOR_TYPE_GRAY}, {24, PNG_COLOR_TYPE_RGB}, {32, PNG_COLOR_TYPE_RGB_ALPHA}};
    for (const Case& c : cases) {
        // Six pixels take 6, 18 or 24 bytes for the three depths, which is exactly what write
        // needs.
        const std::vector<unsigned char> pixels = sequence(3 * 2 * c.bitsPerPixel / 8);
        const std::string path = folder.string() + "/written" + std::to_string(c.bitsPerPixel) + ".png";
        // Fractions of the dimension are dropped.
        ASSERT_TRUE(PNG::write(path, pixels, Vector(3.7f, 2.2f), c.bitsPerPixel)) << c.bitsPerPixel;

        const std::string file = testsupport::readFile(path);
        // The list is exact: an extra chunk such as a time stamp or a text would fail here.
        EXPECT_EQ(chunks(file), (std::vector<std::string>{"IHDR", "IDAT", "IEND"})) << c.bitsPerPixel;
        // The header data starts with width and height, 4 bytes each, so byte 8 is the bit depth
        // and byte 9 the colour type.
        EXPECT_EQ(static_cast<unsigned char>(file[chunkData(file, "IHDR") + 8]), 8) << "8 bits per sample";
        EXPECT_EQ(static_cast<int>(file[chunkData(file, "IHDR") + 9]), c.colorType) << c.bitsPerPixel;

        const ReadResult back = readStream(file);
        ASSERT_TRUE(back.ok) << c.bitsPerPixel;
        EXPECT_EQ(back.pixels, pixels) << c.bitsPerPixel;
        // The coordinates are compared one by one because z and w still hold the markers 7 and 9.
        EXPECT_EQ(back.dimension.getX(), 3.0f);
        EXPECT_EQ(back.dimension.getY(), 2.0f);
        EXPECT_EQ(back.bitsPerPixel, c.bitsPerPixel);
    }
}

TEST(PNG, RefusedWritesLeaveFilesAlone) {
    testsupport::TemporaryDirectory folder("PNGTest");
    videotesting::QuietWarnings warnings;
    const std::string existing = folder.string() + "/existing.png";
    // The target exists already with known content, so a write that opened the file before
    // checking its arguments would empty it and be noticed.
    testsupport::writeFile(existing, "keep me");

    struct Case {
        const char* label;
        std::vector<unsigned char> pixels;
        Vector dimension;
        unsigned int bitsPerPixel;
        std::string warning;
    };
    // The first two buffers are larger than 2 x 2 pixels need (8 and 32 bytes), so it is the depth
    // alone that is refused. The third is one byte short of the 2 x 2 x 3 = 12 it needs.
    const Case cases[] = {
        {"16 bits per pixel", sequence(16), Vector(2.0f, 2.0f), 16, "Invalid number of bits per pixel."},
        {"64 bits per pixel", sequence(64), Vector(2.0f, 2.0f), 64, "Invalid number of bits per pixel."},
        {"a buffer shorter than the image", sequence(11), Vector(2.0f, 2.0f), 24, "fewer bytes"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(PNG::write(existing, c.pixels, c.dimension, c.bitsPerPixel)) << c.label;
        EXPECT_NE(warnings.last().find(c.warning), std::string::npos) << c.label << ": " << warnings.last();
        EXPECT_EQ(testsupport::readFile(existing), "keep me") << c.label;
    }

    // libpng refuses an empty image: no partial file stays behind.
    const std::string empty = folder.string() + "/empty.png";
    EXPECT_FALSE(PNG::write(empty, {}, Vector(0.0f, 0.0f), 24));
    EXPECT_FALSE(std::filesystem::exists(empty));

    const std::string missing = folder.string() + "/no/such/folder/image.png";
    // Twelve bytes are just enough for 2 x 2 pixels at 24 bits, so the arguments are valid and the
    // missing folder is what makes this fail.
    EXPECT_FALSE(PNG::write(missing, sequence(12), Vector(2.0f, 2.0f), 24));
    EXPECT_NE(warnings.last().find("Could not open file \"" + missing + "\" for writing."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
