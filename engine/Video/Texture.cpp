/*
 * Keeps an image in memory and mirrors it in a GL texture. load fills pixels, dimension, format
 * and the power-of-two flag; build then makes a fresh GL name and either uploads those pixels or,
 * without any, a zeroed image through setDimension. Both ways end in setFromPixels, which applies
 * the stored parameters before the image and makes the mipmaps last. The parameter setters store
 * their value as well as sending it to GL, so a rebuild restores them. Since binding goes through
 * the renderer's channels, release has to clear those before the object goes.
 */
#include <GL/glew.h>

#include "engine/Video/Texture.h"

#include <algorithm>
#include <optional>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Video/Display.h"
#include "engine/Video/Elements.h"
#include "engine/Video/PNG.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"

namespace orvek::video {

using orvek::core::Vector;

namespace {

// The arguments of the upload of each format: internal format, pixel format,
// data type, whether pixels are sent.
struct FormatInfo {
    GLint internalFormat;
    GLenum pixelFormat;
    GLenum type;
    bool sendsPixels;
    unsigned int bytesPerPixel;
};

const FormatInfo* getFormatInfo(unsigned int format) {
    // Indexed by format - DEPTH24, so the rows must keep the order of Texture::Format: RGB8 is 6
    // and takes row 5. A new format needs its row at the same place and the range check below
    // widened.
    static const FormatInfo TABLE[] = {
        {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, true, 1},
        {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, true, 1},
        {GL_LUMINANCE32F_ARB, GL_LUMINANCE, GL_FLOAT, true, 4},
        {GL_R8, GL_RED, GL_UNSIGNED_BYTE, true, 1},
        {GL_R32F, GL_RED, GL_FLOAT, false, 0},
        {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, true, 3},
        {GL_RGB16F_ARB, GL_RGB, GL_FLOAT, false, 0},
        {GL_RGB32F_ARB, GL_RGB, GL_FLOAT, false, 0},
        {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, true, 4},
    };
    if (format < Texture::DEPTH24 || format > Texture::RGBA8) {
        return nullptr;
    }
    return &TABLE[format - Texture::DEPTH24];
}

unsigned int formatForBitsPerPixel(unsigned int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 8:
        return Texture::LUMINANCE8;
    case 24:
        return Texture::RGB8;
    case 32:
        return Texture::RGBA8;
    // Other depths, such as 16 bits, give NONE, which makes isUsable false for an image read from
    // a file or memory.
    default:
        return Texture::NONE;
    }
}

unsigned int truncated(float value) {
    // Converting a negative float to unsigned is undefined in C++, so such values, and NaN, become
    // 0. Fractions are dropped: 255.9 gives 255.
    return value > 0.0f ? static_cast<unsigned int>(value) : 0;
}

} // namespace

Texture::Texture(Video& video, const std::string& name, const std::string& path)
    : orvek::core::Resource(name, path), video(video) {
    applyWrapping(WRAP_REPEAT);
    load();
}

Texture::Texture(Video& video, const std::string& name, unsigned char* data, unsigned int size)
    : orvek::core::Resource(name, data, size), video(video) {
    applyWrapping(WRAP_REPEAT);
    load();
}

Texture::Texture(Video& video, const std::string& name, const Vector& dimension, unsigned int format,
                 unsigned int filtering)
    : orvek::core::Resource(name, ""),
      anisotropicFiltering(false),
      dimension(dimension),
      filtering(filtering),
      format(format),
      mipMapping(false),
      video(video),
      wrapping(WRAP_CLAMP_TO_EDGE) {
    applyWrapping(WRAP_CLAMP_TO_EDGE);
    buildSafely();
}

Texture::Texture(Video& video, const std::string& name, const Vector& dimension, unsigned int format,
                 const std::vector<unsigned char>& pixels)
    : orvek::core::Resource(name, ""), dimension(dimension), format(format), pixels(pixels), video(video) {
    applyWrapping(WRAP_REPEAT);
    // For raw pixels without a file or memory block, load only works out the power-of-two flag. It
    // must run before the build, because the upload of existing pixels reads that flag to choose
    // filters and mipmaps.
    load();
    buildSafely();
}

Texture::~Texture() {
    release();
}

void Texture::applyWrapping(std::uint32_t defaultWrapping) {
    // A rule for the texture's name wins over the constructor's default.
    const std::optional<std::uint32_t> rule = video.getTextureManager()->getWrapping(getName());
    wrapping = rule ? *rule : defaultWrapping;
}

// A constructor whose build fails leaves no GL texture behind and no renderer
// channel that still points at the object.
void Texture::buildSafely() {
    // C++ runs no destructor for an object whose constructor throws, so the cleanup has to happen
    // here.
    try {
        build();
    } catch (...) {
        release();
        throw;
    }
}

bool Texture::isPowerOfTwo(const Vector& size) {
    return orvek::core::Math::isPowerOfTwo(truncated(size.getX())) &&
           orvek::core::Math::isPowerOfTwo(truncated(size.getY()));
}

bool Texture::usesMipmaps() const {
    // The filter choice and buildMipmaps both ask this one question. If they disagreed, a mipmap
    // filter could be set on a texture without its smaller levels, which GL treats as incomplete.
    return mipMapping && powerOfTwo;
}

void Texture::load() {
    const orvek::core::File::Medium medium = getMedium();
    if (medium == orvek::core::File::MEDIUM_DISK) {
        // The old image is dropped before the read, and a failed read sets the format to NONE, so
        // a reload that fails does not go on with the former picture. The GL texture is untouched
        // until the next build.
        unload();
        if (!PNG::read(getPath(), pixels, dimension, bitsPerPixel,
                       video.getTextureManager()->getPixelBound(getName()))) {
            ORVEK_WARNING("Could not load texture \"" + getName() + "\" from file \"" + getPath() + "\".");
            format = NONE;
            return;
        }
    } else if (medium == orvek::core::File::MEDIUM_MEMORY) {
        unload();
        if (!PNG::read(getMemoryAddress(), getMemorySize(), pixels, dimension, bitsPerPixel,
                       video.getTextureManager()->getPixelBound(getName()))) {
            ORVEK_WARNING("Could not load texture \"" + getName() + "\" from memory.");
            format = NONE;
            return;
        }
    } else if (pixels.empty()) {
        // An empty texture has nothing to decode; its power-of-two flag is set by setDimension
        // during the build.
        return;
    }
    powerOfTwo = isPowerOfTwo(dimension);
    if (medium != orvek::core::File::MEDIUM_NONE) {
        // An image read again may hold another number of bits per pixel.
        format = formatForBitsPerPixel(bitsPerPixel);
    }
}

void Texture::unload() {
    dimension = Vector(0.0f, 0.0f, 0.0f, 1.0f);
    bitsPerPixel = 0;
    pixels.clear();
    pixels.shrink_to_fit();
}

void Texture::build() {
    // Deletes the former GL texture first, since the new name overwrites textureName and the old
    // one could no longer be deleted.
    release();
    GLuint name = 0;
    glGenTextures(1, &name);
    textureName = name;
    if (!pixels.empty()) {
        const FormatInfo* info = getFormatInfo(format);
        // A 64 x 64 RGB8 image needs 3 * 64 * 64 = 12288 bytes. With fewer, GL would read past the
        // end of the list, so a null pointer is sent, which allocates the image without filling
        // it. An unknown format needs 0 bytes and is turned away later, in setImageFromPixels.
        const std::size_t needed = info == nullptr ? 0
                                                   : static_cast<std::size_t>(info->bytesPerPixel) *
                                                         truncated(dimension.getX()) * truncated(dimension.getY());
        if (pixels.size() < needed) {
            ORVEK_WARNING("Texture \"" + getName() + "\" holds " + orvek::core::toString(pixels.size()) +
                          " bytes of pixels, fewer than its size and format need (" + orvek::core::toString(needed) +
                          "); its content is left undefined.");
            setFromPixels(nullptr);
        } else {
            setFromPixels(pixels.data());
        }
    } else if (matchDisplayResolution) {
        setDimension(video.getDisplay()->getResolution());
    } else {
        setDimension(dimension);
    }
}

void Texture::release() {
    Renderer& renderer = *video.getRenderer();
    // The renderer holds plain pointers to bound textures, so each channel showing this one is
    // emptied before the GL name is deleted. The destructor comes through here too, so the
    // renderer must outlive its textures. A second call finds the name 0 and deletes nothing.
    for (unsigned int channel = 0; channel < Renderer::TEXTURE_CHANNELS; ++channel) {
        if (renderer.getTexture(channel) == this) {
            renderer.setTexture(nullptr, channel);
        }
    }
    if (textureName != 0) {
        GLuint name = textureName;
        glDeleteTextures(1, &name);
        textureName = 0;
    }
}

void Texture::bind(unsigned int channel) {
    video.getRenderer()->setTexture(this, channel);
}

void Texture::setDimension(const Vector& size) {
    dimension = size;
    powerOfTwo = isPowerOfTwo(size);
    // Four bytes per pixel is the most that a format in the table sends, so the zeroed buffer is
    // large enough for them all; 256 x 128 takes 131072 bytes. Formats that send no pixels ignore
    // it.
    const std::size_t bytes = static_cast<std::size_t>(truncated(size.getX())) * truncated(size.getY()) * 4;
    {
        const std::vector<unsigned char> empty(bytes, 0);
        setFromPixels(empty.data());
    }
    // Sent after the upload, so receivers find the new size and image in place.
    video.getTextureManager()->sendMessage(TextureManager::TEXTURE_DIMENSION_CHANGED, this);
}

void Texture::setFromPixels(const unsigned char* data) {
    setWrapping(wrapping);
    setFilteringAndMipMapping();
    setAnisotropicFiltering(anisotropicFiltering);
    setImageFromPixels(data);
    // Mipmaps are derived from the base image, so they come after it. setImageFromPixels called
    // alone leaves the smaller levels as they were.
    buildMipmaps();
}

void Texture::setImageFromPixels(const unsigned char* data) {
    bind(0);
    const FormatInfo* info = getFormatInfo(format);
    if (info == nullptr) {
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, info->internalFormat, static_cast<GLsizei>(truncated(dimension.getX())),
                 static_cast<GLsizei>(truncated(dimension.getY())), 0, info->pixelFormat, info->type,
                 info->sendsPixels ? data : nullptr);
}

void Texture::setFromFrameBuffer(const Vector& position, const Vector& size) {
    bind(0);
    // Writes into the existing base level from its origin, without resizing it or renewing
    // mipmaps. The rectangle must fit the texture's size, or GL rejects the copy.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLint>(position.getX()),
                        static_cast<GLint>(position.getY()), static_cast<GLsizei>(size.getX()),
                        static_cast<GLsizei>(size.getY()));
}

void Texture::setFiltering(unsigned int value) {
    filtering = value;
    setFilteringAndMipMapping();
}

void Texture::setMipMapping(bool value) {
    // Only the filter changes here; the smaller levels are made by buildMipmaps or by the next
    // full upload.
    mipMapping = value;
    setFilteringAndMipMapping();
}

void Texture::setAnisotropicFiltering(bool value) {
    anisotropicFiltering = value;
    bind(0);
    // 1 samples isotropically; below it GL refuses the value and leaves the
    // texture as it was, so a setting of 0 means off as well.
    const float anisotropy = value ? std::max(video.getTextureManager()->getMaxAnisotropy(), 1.0f) : 1.0f;
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
}

void Texture::setWrapping(std::uint32_t value) {
    wrapping = value;
    bind(0);
    GLint mode = 0;
    if (value == WRAP_REPEAT) {
        mode = GL_REPEAT;
    } else if (value == WRAP_CLAMP_TO_EDGE) {
        mode = GL_CLAMP_TO_EDGE;
    } else {
        // An unknown code is stored, but GL keeps its former mode.
        return;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

void Texture::setFilteringAndMipMapping() {
    bind(0);
    GLint magnification = 0;
    GLint minification = 0;
    if (filtering == NEAREST) {
        magnification = GL_NEAREST;
        minification = usesMipmaps() ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    } else if (filtering == LINEAR) {
        magnification = GL_LINEAR;
        minification = usesMipmaps() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    } else {
        return;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
}

void Texture::buildMipmaps() {
    if (!usesMipmaps()) {
        return;
    }
    bind(0);
    glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::setMatchDisplayResolution(bool match) {
    // build looks at this only when the texture holds no pixels.
    matchDisplayResolution = match;
}

void Texture::render(const Vector& p, const Vector& d, const Vector& a, const Vector& b) {
    Renderer& renderer = *video.getRenderer();
    Shader* shader = renderer.getShader();
    if (shader != nullptr) {
        shader->setUniform(Uniform::COLOR, renderer.getColor(), 1);
        shader->setUniform(Uniform::MODEL_VIEW_PROJECTION_MATRIX, renderer.getModelViewProjectionMatrix(), 1);
        // The sampler gets unit 0, the channel bound below. Without a shader the uniforms are
        // skipped and the quad is still submitted.
        shader->setUniform(Uniform::TEXTURE, 0, 1);
    }
    bind(0);
    // The corners start at the far y edge. Position (10, 20) with size (100, 50) gives (10, 70),
    // (110, 70), (110, 20), (10, 20), and the coordinates below follow the same order, so a falls
    // on (10, 20) and b on (110, 70).
    const float positions[8] = {p.getX(),          p.getY() + d.getY(), p.getX() + d.getX(), p.getY() + d.getY(),
                                p.getX() + d.getX(), p.getY(),          p.getX(),            p.getY()};
    const float coordinates[8] = {a.getX(), b.getY(), b.getX(), b.getY(), b.getX(), a.getY(), a.getX(), a.getY()};
    renderer.enableVertexAttribute(VertexAttribute::POSITION, positions, 2, 0);
    renderer.enableVertexAttribute(VertexAttribute::TEXTURE_COORDINATE[0], coordinates, 2, 0);
    renderer.renderElements(Elements::QUADS, 4);
    // The attributes were given local arrays, so they are disabled before those go out of scope.
    renderer.disableVertexAttribute(VertexAttribute::TEXTURE_COORDINATE[0]);
    renderer.disableVertexAttribute(VertexAttribute::POSITION);
}

std::uint32_t Texture::getValidDimension(std::uint32_t n) {
    // Above 2^31 the shift below would push the only set bit out, leaving 0 and an endless loop.
    // Otherwise 100 gives 128, and 128 stays 128.
    if (n > (std::uint32_t(1) << 31)) {
        ORVEK_THROW("No power of two of 32 bits is at least " + orvek::core::toString(n) + ".");
    }
    std::uint32_t power = 1;
    while (power < n) {
        power <<= 1;
    }
    return power;
}

unsigned int Texture::getBytesPerPixel(unsigned int value) {
    const FormatInfo* info = getFormatInfo(value);
    return info == nullptr ? 0 : info->bytesPerPixel;
}

} // namespace orvek::video
