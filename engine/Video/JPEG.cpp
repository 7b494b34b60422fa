/*
 * Checks the arguments, opens the target and lets libjpeg compress the buffer row by row. An error
 * inside libjpeg travels by longjmp from errorExit back into compress, which turns it into a false
 * result and a message. The function write then closes the file, logs the message and deletes what
 * was left. The jump ends in compress, so the C++ objects of write are destroyed normally.
 */
#include "engine/Video/JPEG.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <jpeglib.h>

#include "engine/Core/Logger.h"
#include "engine/Video/ImageLayout.h"

namespace orvek::video {

namespace {

// libjpeg's error manager with a way back: an error formats its message and
// jumps to the compressing function instead of ending the process.
struct ErrorManager {
    // Must stay the first member: errorExit casts libjpeg's pointer to it back to the whole
    // ErrorManager.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr info) {
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    // libjpeg does not expect its error_exit to return, so control leaves through the jump.
    std::longjmp(errors->jump, 1);
}

// The C steps of writing; libjpeg's errors jump back here, so the frame holds
// plain values only.
bool compress(std::FILE* file, const unsigned char* pixels, unsigned int width, unsigned int height,
              std::size_t rowStride, unsigned int quality, char* message) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = errorExit;
    errors.message[0] = '\0';
    // Yields 0 when the jump point is set and 1 when errorExit jumps back here.
    if (setjmp(errors.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_stdio_dest(&info, file);
    jpeg_set_defaults(&info);
    // Has to follow jpeg_set_defaults, which would reset the quality.
    jpeg_set_quality(&info, static_cast<int>(quality), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows lie rowStride bytes apart, but three bytes per pixel are read: at width 10 and 32
        // bits the stride is 40 bytes and the first 30 are used.
        JSAMPROW row = const_cast<JSAMPROW>(pixels + info.next_scanline * rowStride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool JPEG::write(const std::string& path, const std::vector<unsigned char>& pixels,
                 const orvek::core::Vector& dimension, unsigned int bitsPerPixel, unsigned int quality) {
    if (bitsPerPixel < 24) {
        ORVEK_WARNING("Invalid number of bits per pixel.");
        return false;
    }
    const std::optional<ImageLayout> layout = ImageLayout::of(pixels, dimension, bitsPerPixel);
    if (!layout) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        ORVEK_WARNING("Could not open file \"" + path + "\" for writing.");
        return false;
    }
    char message[JMSG_LENGTH_MAX] = {};
    const bool written = compress(file, pixels.data(), layout->width, layout->height, layout->rowSize, quality, message);
    // Closing flushes buffered data, so a full disk may show up only here; the result therefore
    // counts as part of the write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        ORVEK_WARNING("Could not write JPEG file \"" + path + "\"" + (written ? std::string(".") : ": " + std::string(message)));
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    return true;
}

} // namespace orvek::video
