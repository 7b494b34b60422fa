/*
 * Passes pipeline settings, matrices and draw calls on to OpenGL, skipping the call where a cached
 * field shows that nothing would change. The cache knows only what went through these setters, so
 * a direct GL call elsewhere that changes the same state makes later comparisons wrong. A draw
 * uses whatever shader, textures and attribute arrays were set before it. The combined matrices
 * are rebuilt as their parts change, while the inverses must be requested after the matrices they
 * come from. The GLEW header stands first because it must precede other OpenGL headers.
 */
#include <GL/glew.h>

#include "engine/Video/Renderer.h"

#include <algorithm>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Math.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Shader.h"
#include "engine/Video/Texture.h"

namespace orvek::video {

using orvek::core::Color;
using orvek::core::Matrix;
using orvek::core::Vector;

// Makes no GL call, so it may run before a context exists. The cached switches and bindings
// describe a new context after initialize: blending on, depth test off, nothing bound, unit 0
// active.
Renderer::Renderer()
    : blending(true),
      clearColor(1.0f, 1.0f, 1.0f, 1.0f),
      color(1.0f, 1.0f, 1.0f, 1.0f),
      depthTest(false),
      fbo(nullptr),
      shader(nullptr),
      textureChannel(0) {
    textures.fill(nullptr);
}

void Renderer::initialize() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDisable(GL_MULTISAMPLE);
    glEnable(GL_BLEND);
    // Mixes by source alpha: at alpha 0.25 the result is a quarter new colour and three quarters
    // old.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    // GL's default alignment of 4 would pad a row of 5 RGB pixels from 15 to 16 bytes, but
    // getPixels sizes its buffer for rows without padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void Renderer::setBlending(bool on) {
    if (on == blending) {
        return;
    }
    blending = on;
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}

void Renderer::setDepthTest(bool on) {
    if (on == depthTest) {
        return;
    }
    depthTest = on;
    if (on) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

// Not cached, so each call reaches GL. The mask also governs glClear: while it is off, clearing
// the depth buffer changes nothing.
void Renderer::setDepthWrite(bool on) {
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

// As with the depth mask, a channel switched off here is also left alone by clearColorBuffer.
void Renderer::setColorWrite(bool red, bool green, bool blue, bool alpha) {
    glColorMask(red ? GL_TRUE : GL_FALSE, green ? GL_TRUE : GL_FALSE, blue ? GL_TRUE : GL_FALSE,
                alpha ? GL_TRUE : GL_FALSE);
}

void Renderer::setCullFace(unsigned int mode) {
    switch (mode) {
    case CULL_BACK:
        // Enabled again in both culling cases, since an earlier CULL_NONE may have switched it
        // off.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    case CULL_FRONT:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    case CULL_NONE:
        glDisable(GL_CULL_FACE);
        break;
    default:
        break;
    }
}

void Renderer::setLineSmooth(bool on) const {
    if (on) {
        glEnable(GL_LINE_SMOOTH);
    } else {
        glDisable(GL_LINE_SMOOTH);
    }
}

void Renderer::setLineWidth(float width) const {
    glLineWidth(width);
}

void Renderer::setMultisample(bool on) const {
    if (on) {
        glEnable(GL_MULTISAMPLE);
    } else {
        glDisable(GL_MULTISAMPLE);
    }
}

void Renderer::setClearColor(const Color& value) {
    clearColor = value;
    glClearColor(value.getRed(), value.getGreen(), value.getBlue(), value.getAlpha());
}

// Sends nothing to GL; the value takes effect only through code that reads it with getColor.
void Renderer::setColor(const Color& value) {
    color = value;
}

// Compares addresses and doesn't own the shader. Set another one or null before destroying the
// current shader, or a new object at the same address would be taken for the one already in use.
void Renderer::setShader(Shader* value) {
    if (value == shader) {
        return;
    }
    shader = value;
    glUseProgram(value != nullptr ? value->getID() : 0);
}

void Renderer::setFBO(FBO* value) {
    if (value == fbo) {
        return;
    }
    fbo = value;
    // This target binds the object for drawing and reading alike, so getPixels then reads from it
    // too.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, value != nullptr ? value->getID() : 0);
}

// Guards the index into the textures array for both setTexture and getTexture.
void Renderer::checkChannel(unsigned int channel) const {
    if (channel >= TEXTURE_CHANNELS) {
        ORVEK_THROW("Texture channel " + orvek::core::toString(channel) + " is out of range (0 to " +
                    orvek::core::toString(TEXTURE_CHANNELS - 1) + ").");
    }
}

void Renderer::setTexture(Texture* texture, unsigned int channel) {
    checkChannel(channel);
    // The unit comes first because glBindTexture acts on the active one. It is switched even if
    // the texture is already bound there, so the channel is the active one after every successful
    // call.
    if (channel != textureChannel) {
        textureChannel = channel;
        glActiveTexture(GL_TEXTURE0 + channel);
    }
    if (textures[channel] == texture) {
        return;
    }
    textures[channel] = texture;
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->getID() : 0);
}

Texture* Renderer::getTexture(unsigned int channel) const {
    checkChannel(channel);
    return textures[channel];
}

// The casts drop fractions: a width of 99.9 becomes 99.
void Renderer::setViewport(const Vector& position, const Vector& dimension) const {
    glViewport(static_cast<GLint>(position.getX()), static_cast<GLint>(position.getY()),
               static_cast<GLsizei>(dimension.getX()), static_cast<GLsizei>(dimension.getY()));
}

void Renderer::clearColorBuffer() const {
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::clearDepthBuffer() const {
    glClear(GL_DEPTH_BUFFER_BIT);
}

void Renderer::clearColorAndDepthBuffer() const {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::setModelMatrix(const Matrix& matrix) {
    modelMatrix = matrix;
    // Model-view must be computed before the full product, which is built from it. Read from the
    // right, a vertex passes through model, then view, then projection.
    modelViewMatrix = viewMatrix * modelMatrix;
    modelViewProjectionMatrix = projectionMatrix * modelViewMatrix;
}

void Renderer::setViewMatrix(const Matrix& matrix, const Matrix& inverse) {
    viewMatrix = matrix;
    // The caller supplies the inverse; it is stored as given and not compared with the matrix.
    inverseViewMatrix = inverse;
    modelViewMatrix = viewMatrix * modelMatrix;
    modelViewProjectionMatrix = projectionMatrix * modelViewMatrix;
}

void Renderer::setProjectionMatrix(const Matrix& matrix, const Matrix& inverse) {
    projectionMatrix = matrix;
    inverseProjectionMatrix = inverse;
    // Model-view doesn't depend on the projection, so only the full product is rebuilt.
    modelViewProjectionMatrix = projectionMatrix * modelViewMatrix;
}

void Renderer::setTextureMatrix(const Matrix& matrix) {
    textureMatrix = matrix;
}

void Renderer::setOrthographicProjection(float left, float right, float bottom, float top, float near, float far) {
    projectionMatrix = getOrthographicProjection(left, right, bottom, top, near, far);
    viewMatrix = Matrix();
    // Comes last because it rebuilds both products from the projection and view just assigned. The
    // stored inverse matrices keep their earlier values.
    setModelMatrix(Matrix());
}

void Renderer::setPerspectiveProjection(float left, float right, float bottom, float top, float near, float far) {
    projectionMatrix = getPerspectiveProjection(left, right, bottom, top, near, far);
    viewMatrix = Matrix();
    setModelMatrix(Matrix());
}

void Renderer::setInverseModelMatrix() {
    inverseModelMatrix = modelMatrix.getInverse();
}

void Renderer::setInverseModelViewMatrix() {
    inverseModelViewMatrix = modelViewMatrix.getInverse();
}

void Renderer::setInverseModelViewProjectionMatrix() {
    inverseModelViewProjectionMatrix = modelViewProjectionMatrix.getInverse();
}

// Call setInverseModelViewMatrix first, or the result belongs to an earlier model-view. The
// inverse transpose keeps normals perpendicular to surfaces under uneven scaling.
void Renderer::setNormalMatrix() {
    normalMatrix = inverseModelViewMatrix.getTranspose();
}

// Each pair of bounds must differ, as their difference is a divisor. With l = 0 and r = 800, x =
// 800 gives 2 - 1 = 1 and x = 0 gives -1.
Matrix Renderer::getOrthographicProjection(float l, float r, float b, float t, float n, float f) const {
    return Matrix(2.0f / (r - l), 0.0f, 0.0f, (l + r) / (l - r),
                  0.0f, 2.0f / (t - b), 0.0f, (b + t) / (b - t),
                  0.0f, 0.0f, -2.0f / (f - n), (n + f) / (n - f),
                  0.0f, 0.0f, 0.0f, 1.0f);
}

// The last row puts -z into w, so the later division by w shrinks distant things. A point at z =
// -n gets z = -n and w = n, hence depth -1.
Matrix Renderer::getPerspectiveProjection(float l, float r, float b, float t, float n, float f) const {
    return Matrix(2.0f * n / (r - l), 0.0f, (r + l) / (r - l), 0.0f,
                  0.0f, 2.0f * n / (t - b), (t + b) / (t - b), 0.0f,
                  0.0f, 0.0f, (n + f) / (n - f), -2.0f * n * f / (f - n),
                  0.0f, 0.0f, -1.0f, 0.0f);
}

// Needs eye and center apart and up not parallel to the line between them, otherwise a zero vector
// would have to be normalized.
Matrix Renderer::getLookAtView(const Vector& eye, const Vector& center, const Vector& up) {
    Vector f = center - eye;
    f.normalize();
    Vector s = f.getCrossProduct(up);
    s.normalize();
    Vector negativeS = s;
    negativeS.invert();
    // Forward cross minus s equals s cross forward, an up vector square to both. Looking along (0,
    // 0, -1) with up (0, 1, 0) gives s = (1, 0, 0) and u = (0, 1, 0).
    Vector u = f.getCrossProduct(negativeS);
    u.normalize();
    const Matrix rotation(s.getX(), s.getY(), s.getZ(), 0.0f,
                          u.getX(), u.getY(), u.getZ(), 0.0f,
                          -f.getX(), -f.getY(), -f.getZ(), 0.0f,
                          0.0f, 0.0f, 0.0f, 1.0f);
    // The translation applies first and brings the eye to the origin, about which the rotation
    // then turns the world.
    return rotation * orvek::core::Math::getTranslation(eye * -1.0f);
}

void Renderer::enableVertexAttribute(const std::string& name, const float* data, unsigned int size,
                                     unsigned int stride) {
    if (shader == nullptr) {
        return;
    }
    const int location = shader->getAttributeLocation(name);
    if (location == -1) {
        return;
    }
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    // Only the pointer is recorded here; client memory must stay valid until the draw call has
    // read it. The stride is in bytes, with 0 meaning tightly packed.
    glVertexAttribPointer(static_cast<GLuint>(location), static_cast<GLint>(size), GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(stride), data);
}

void Renderer::disableVertexAttribute(const std::string& name) {
    if (shader == nullptr) {
        return;
    }
    // The location is looked up in the current shader, so disable an attribute before switching
    // away from the shader it was enabled with.
    const int location = shader->getAttributeLocation(name);
    if (location == -1) {
        return;
    }
    glDisableVertexAttribArray(static_cast<GLuint>(location));
}

void Renderer::renderElements(unsigned int mode, unsigned int count) const {
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
}

void Renderer::renderElements(unsigned int mode, unsigned int first, unsigned int count) const {
    glDrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

void Renderer::renderIndexedElements(unsigned int mode, const std::uint16_t* indices, unsigned int count) const {
    // The overload fixes the index type GL is told; 16-bit indices reach vertex 65535 at most.
    glDrawElements(mode, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, indices);
}

void Renderer::renderIndexedElements(unsigned int mode, const std::uint32_t* indices, unsigned int count) const {
    glDrawElements(mode, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indices);
}

void Renderer::renderRangedIndexedElements(unsigned int mode, const std::uint32_t* indices, unsigned int count,
                                           unsigned int start, unsigned int end) const {
    // start and end are the lowest and highest vertex index that may occur in indices, both
    // inclusive, not positions in that array.
    glDrawRangeElements(mode, start, end, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indices);
}

std::vector<unsigned char> Renderer::getPixels(const Vector& dimension) const {
    const float w = dimension.getX();
    const float h = dimension.getY();
    // Tested before the casts, since converting a negative float to unsigned is undefined.
    if (w <= 0.0f || h <= 0.0f) {
        return {};
    }
    const unsigned int width = static_cast<unsigned int>(w);
    const unsigned int height = static_cast<unsigned int>(h);
    // Widening the first factor makes the whole product std::size_t instead of 32-bit arithmetic.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3, 0);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGB, GL_UNSIGNED_BYTE,
                 pixels.data());
    // glReadPixels delivers the bottom row first.
    flipRows(pixels, width * 3, height);
    return pixels;
}

void Renderer::flipRows(std::vector<unsigned char>& pixels, unsigned int rowSize, unsigned int height) {
    // Swaps rows pairwise from the outside in: with 5 rows, 0 with 4 and 1 with 3, while row 2
    // stays. The buffer must hold at least rowSize * height bytes.
    for (unsigned int i = 0; i < height / 2; ++i) {
        auto top = pixels.begin() + static_cast<std::ptrdiff_t>(i) * rowSize;
        auto bottom = pixels.begin() + static_cast<std::ptrdiff_t>(height - i - 1) * rowSize;
        std::swap_ranges(top, top + rowSize, bottom);
    }
}

} // namespace orvek::video
