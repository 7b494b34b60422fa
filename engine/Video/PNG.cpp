/*
 * Reads PNG data into a tightly packed pixel buffer and writes such buffers back to PNG files
 * through libpng. The path and memory forms of read both wrap their source in a stream and hand it
 * to the stream form, which checks the signature, reads the header, bounds the size, and only then
 * allocates and reads the rows. Each libpng step that can fail by jumping runs in a small helper
 * that returns false instead, so the callers, which own the vectors and libpng structures, clean
 * up in the ordinary way.
 */
#include "engine/Video/PNG.h"

#include <algorithm>

#include <cstdio>
#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <string>
#include <system_error>

#include <png.h>

#include "engine/Core/Logger.h"
#include "engine/Video/ImageLayout.h"

namespace orvek::video {

namespace {

// What libpng said when it gave up: its error callback keeps the text here
// and jumps back to the step that was reading. A plain value, since the jump
// passes over no destructor.
struct ReadFailure {
    char message[256];
};

// libpng requires an error callback not to return, hence the jump at the end. The text is cut to
// 255 characters plus the terminator, and must be copied before the jump, because the message may
// not outlive it.
void keepError(png_structp png, png_const_charp message) {
    ReadFailure* failure = static_cast<ReadFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof(failure->message), "%s", message != nullptr ? message : "");
    png_longjmp(png, 1);
}

// libpng's warnings (an unknown chunk, a wrong colour profile) are no reason
// to refuse an image, and its own printing would go past the log.
void ignoreWarning(png_structp, png_const_charp) {}

// "Could not read the PNG header: IHDR: CRC error." from libpng's text.
std::string describeFailure(const char* step, const ReadFailure& failure) {
    std::string reason = failure.message;
    // Trailing dots and spaces go because the sentence adds its own full stop; a text made only of
    // them counts as empty and becomes "damaged data".
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return std::string("Could not read the PNG ") + step + ": " + (reason.empty() ? "damaged data" : reason) + ".";
}

// The read callback: a short stream is an error that libpng reports through
// its error return, never a read past what the stream holds. No C++ object
// lives in this frame, since libpng's error return jumps out of it.
void readData(png_structp png, png_bytep data, png_size_t length) {
    std::istream* stream = static_cast<std::istream*>(png_get_io_ptr(png));
    stream->read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(length));
    if (static_cast<png_size_t>(stream->gcount()) != length) {
        png_error(png, "Unexpected end of PNG data.");
    }
}

// The C steps of reading. libpng's errors jump back into these functions;
// their frames hold plain values only.
bool readHeader(png_structp png, png_infop info, std::istream* stream, png_uint_32* width, png_uint_32* height,
                int* bitDepth, int* channels) {
    // The jump target must be set before the first libpng call that can fail. It is valid only
    // while this function runs, so each later step sets its own.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, stream, readData);
    // The caller has already taken the eight signature bytes from the stream; without this libpng
    // would look for them again and reject the data.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    // Samples below 8 bits (grey or palette images of 1, 2 or 4 bits) come one
    // to a byte: grey levels scaled to 0 to 255, palette indices as they are.
    if (png_get_bit_depth(png, info) < 8) {
        if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) {
            png_set_packing(png);
        } else {
            png_set_expand_gray_1_2_4_to_8(png);
        }
    }
    // Applies the transformations chosen above to the info structure, so the values read next
    // describe the output rows: a 4-bit grey image now reports 8 bits and one channel.
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    *bitDepth = png_get_bit_depth(png, info);
    *channels = png_get_channels(png, info);
    return true;
}

bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // Fills all rows in one call, so every pointer must already lead to a full row of the size the
    // updated header gives.
    png_read_image(png, rows);
    return true;
}

bool writeImage(png_structp png, png_infop info, std::FILE* file, png_uint_32 width, png_uint_32 height,
                int colorType, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The info structure keeps only the row pointers, so the rows and their pixels must stay alive
    // until png_write_png returns.
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

void removePartialFile(const std::string& path) {
    // The error_code form does not throw, so a failed removal cannot replace the write error being
    // handled.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

bool PNG::read(const std::string& path, std::vector<unsigned char>& pixels, orvek::core::Vector& dimension,
               unsigned int& bitsPerPixel, std::size_t maxBufferSize) {
    std::ifstream stream(path, std::ios::in | std::ios::binary);
    if (!stream) {
        ORVEK_WARNING("Could not open file \"" + path + "\" for reading.");
        return false;
    }
    return read(stream, pixels, dimension, bitsPerPixel, maxBufferSize);
}

bool PNG::read(unsigned char* data, unsigned int size, std::vector<unsigned char>& pixels,
               orvek::core::Vector& dimension, unsigned int& bitsPerPixel, std::size_t maxBufferSize) {
    // The explicit size keeps zero bytes inside the data, which a plain C string conversion would
    // stop at. The stream reads from a copy, leaving the caller's bytes unchanged.
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size), std::ios::in | std::ios::binary);
    return read(stream, pixels, dimension, bitsPerPixel, maxBufferSize);
}

bool PNG::read(std::istream& stream, std::vector<unsigned char>& pixels, orvek::core::Vector& dimension,
               unsigned int& bitsPerPixel, std::size_t maxBufferSize) {
    // A caller can lower the limit but never raise it above MAX_BUFFER_SIZE.
    const std::size_t bound = std::min(maxBufferSize, MAX_BUFFER_SIZE);
    png_byte signature[8] = {};
    stream.read(reinterpret_cast<char*>(signature), sizeof(signature));
    if (stream.gcount() != static_cast<std::streamsize>(sizeof(signature)) ||
        png_sig_cmp(signature, 0, sizeof(signature)) != 0) {
        ORVEK_WARNING("Not a PNG.");
        return false;
    }
    // libpng holds a pointer to this, so it must outlive the read structure.
    ReadFailure failure{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, keepError, ignoreWarning);
    if (png == nullptr) {
        ORVEK_WARNING("Could not create read structure.");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        ORVEK_WARNING("Could not create info structure.");
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int channels = 0;
    if (!readHeader(png, info, &stream, &width, &height, &bitDepth, &channels)) {
        ORVEK_WARNING(describeFailure("header", failure));
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // These outputs are set before the size check and the row reading, so they may have changed
    // even when false is returned.
    dimension.setX(static_cast<float>(width));
    dimension.setY(static_cast<float>(height));
    bitsPerPixel = static_cast<unsigned int>(bitDepth * channels);

    // Whole bytes per pixel times width, with no padding: 8 bits in 4 channels make 32 bits, so
    // 100 pixels take 400 bytes a row.
    const std::size_t rowSize = static_cast<std::size_t>(bitsPerPixel / 8) * width;
    // Dividing the bound avoids overflowing the product. With a bound of 100 and 3 rows the
    // quotient is 33, so rows of 33 bytes pass (99 in all) and rows of 34 are refused. The zero
    // test guards the division.
    if (height != 0 && rowSize > bound / height) {
        ORVEK_WARNING("PNG image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels is too large.");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    pixels.resize(rowSize * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 i = 0; i < height; ++i) {
        rows[i] = pixels.data() + i * rowSize;
    }
    if (!readRows(png, rows.data())) {
        ORVEK_WARNING(describeFailure("image data", failure));
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool PNG::write(const std::string& path, const std::vector<unsigned char>& pixels,
                const orvek::core::Vector& dimension, unsigned int bitsPerPixel) {
    int colorType = 0;
    // Only 8-bit samples are written, as grey, RGB or RGBA; read can also return other depths,
    // such as 48 for 16-bit RGB, which are refused here.
    switch (bitsPerPixel) {
    case 32:
        colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        break;
    case 24:
        colorType = PNG_COLOR_TYPE_RGB;
        break;
    case 8:
        colorType = PNG_COLOR_TYPE_GRAY;
        break;
    default:
        ORVEK_WARNING("Invalid number of bits per pixel.");
        return false;
    }
    // Checked before the file is opened, since opening with "wb" empties an existing file: input
    // refused here leaves it untouched.
    const std::optional<ImageLayout> layout = ImageLayout::of(pixels, dimension, bitsPerPixel);
    if (!layout) {
        return false;
    }
    const png_uint_32 width = layout->width;
    const png_uint_32 height = layout->height;
    const std::size_t rowSize = layout->rowSize;

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        ORVEK_WARNING("Could not open file \"" + path + "\" for writing.");
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        ORVEK_WARNING("Ran out of memory while creating PNG write struct.");
        std::fclose(file);
        removePartialFile(path);
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        ORVEK_WARNING("Ran out of memory while creating PNG info struct.");
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        removePartialFile(path);
        return false;
    }

    // libpng only reads through the row pointers.
    std::vector<png_bytep> rows(height);
    unsigned char* start = const_cast<unsigned char*>(pixels.data());
    for (png_uint_32 i = 0; i < height; ++i) {
        rows[i] = start + i * rowSize;
    }
    const bool written = writeImage(png, info, file, width, height, colorType, rows.data());
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes and can fail, on a full disk for example, so its result
    // counts as part of the write. It runs even after a failed write, which also releases the file
    // before its removal.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        ORVEK_WARNING("Could not write PNG file \"" + path + "\".");
        removePartialFile(path);
        return false;
    }
    return true;
}

} // namespace orvek::video
