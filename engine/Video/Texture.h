#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Core/Resource.h"
#include "engine/Core/Vector.h"

namespace orvek::video {

class Video;

// One two-dimensional GL texture, made from a PNG file, a PNG in memory, raw
// pixels, or empty (a render target). load decodes into memory without GL
// calls; build creates the GL texture and uploads, on the main thread. The
// decoded pixels stay in memory, so a rebuild after a context change reads no
// file. Wrapping comes from the texture manager's rules for the texture's name.
// Every parameter change or upload binds the texture to unit 0 first.
class Texture : public orvek::core::Resource {
public:
    enum Format : unsigned int {
        NONE = 0,
        DEPTH24 = 1,
        LUMINANCE8 = 2,
        LUMINANCE32F = 3,
        R8 = 4,
        R32F = 5,
        RGB8 = 6,
        RGB16F = 7,
        RGB32F = 8,
        RGBA8 = 9,
    };

    enum Filtering : unsigned int { NEAREST = 0, LINEAR = 1 };

    // Wrapping codes.
    static constexpr std::uint32_t WRAP_REPEAT = 0;
    static constexpr std::uint32_t WRAP_CLAMP_TO_EDGE = 1;

    // From a PNG file; loads it, builds nothing.
    Texture(Video& video, const std::string& name, const std::string& path);
    // From an encoded PNG in memory, which the texture does not own; loads it.
    Texture(Video& video, const std::string& name, unsigned char* data, unsigned int size);
    // Empty, of a size and format; builds at once (needs the context).
    Texture(Video& video, const std::string& name, const orvek::core::Vector& dimension, unsigned int format,
            unsigned int filtering);
    // From raw pixels, which are copied; builds at once (needs the context).
    Texture(Video& video, const std::string& name, const orvek::core::Vector& dimension, unsigned int format,
            const std::vector<unsigned char>& pixels);
    ~Texture() override;

    void build() override;
    // Whether the image of its file or memory block was read.
    bool isUsable() const override { return getMedium() == MEDIUM_NONE || format != NONE; }
    // Reads the image again; the pixel format follows what the file now holds.
    void load() override;
    void release() override;
    void unload() override;

    // Channels 0 to 15; others throw.
    void bind(unsigned int channel);
    // A quad at position with the size dimension, texture coordinate a at the
    // corner position and b at position + dimension, with the renderer's
    // current shader, colour and model-view-projection matrix.
    void render(const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                const orvek::core::Vector& a, const orvek::core::Vector& b);

    // A new size and an empty image of it; tells the texture manager's receivers.
    void setDimension(const orvek::core::Vector& dimension);
    // The whole upload: wrapping, filters, anisotropy, image, mipmaps. The
    // pointer must hold an image of the texture's dimension and format.
    void setFromPixels(const unsigned char* pixels);
    // Only the image step of the upload.
    void setImageFromPixels(const unsigned char* pixels);
    // Copies a rectangle of the framebuffer bound for reading into the texture.
    void setFromFrameBuffer(const orvek::core::Vector& position, const orvek::core::Vector& dimension);
    void setFiltering(unsigned int filtering);
    void setMipMapping(bool mipMapping);
    void setAnisotropicFiltering(bool anisotropicFiltering);
    void setWrapping(std::uint32_t wrapping);
    void setFilteringAndMipMapping();
    void buildMipmaps();
    // Takes effect at the next build.
    void setMatchDisplayResolution(bool match);

    const orvek::core::Vector& getDimension() const { return dimension; }
    unsigned int getFormat() const { return format; }
    std::uint32_t getID() const { return textureName; }
    std::uint32_t getBitsPerPixel() const { return bitsPerPixel; }
    const std::vector<unsigned char>& getPixels() const { return pixels; }
    unsigned int getFiltering() const { return filtering; }
    std::uint32_t getWrapping() const { return wrapping; }
    bool hasMipMapping() const { return mipMapping; }
    bool hasAnisotropicFiltering() const { return anisotropicFiltering; }
    bool hasMatchDisplayResolution() const { return matchDisplayResolution; }
    bool isPowerOfTwo() const { return powerOfTwo; }

    // The smallest power of two not below n (1 for 0); throws above 2^31.
    static std::uint32_t getValidDimension(std::uint32_t n);
    // The bytes one pixel of the format takes in a pixel list, 0 for formats
    // uploaded without data.
    static unsigned int getBytesPerPixel(unsigned int format);

private:
    void applyWrapping(std::uint32_t defaultWrapping);
    void buildSafely();
    bool usesMipmaps() const;
    static bool isPowerOfTwo(const orvek::core::Vector& dimension);

    bool anisotropicFiltering = true;
    std::uint32_t bitsPerPixel = 0;
    orvek::core::Vector dimension{0.0f, 0.0f, 0.0f, 1.0f};
    unsigned int filtering = LINEAR;
    unsigned int format = NONE;
    std::uint32_t textureName = 0;
    bool matchDisplayResolution = false;
    bool mipMapping = true;
    std::vector<unsigned char> pixels;
    bool powerOfTwo = false;
    Video& video;
    std::uint32_t wrapping = WRAP_REPEAT;
};

} // namespace orvek::video
