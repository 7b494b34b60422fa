#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Core/Matrix.h"
#include "engine/Core/Vector.h"

namespace orvek::video {

class FBO;
class Shader;
class Texture;

// The one front to the OpenGL pipeline state and the transformation matrices.
// It caches the state that changes most often (shader, framebuffer object,
// texture bindings, active texture unit, blending, depth testing), so that a
// repeated request costs no GL call. The getters hand out references that stay
// valid, and show the current value, for the renderer's whole life.
// Main thread only; no GL call is made before a context exists.
class Renderer {
public:
    static constexpr std::uint32_t TEXTURE_CHANNELS = 16;

    // Face-culling modes.
    enum CULL_FACE : unsigned int { CULL_BACK = 0, CULL_FRONT = 1, CULL_NONE = 2 };

    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Puts a freshly created context into the engine's starting state; changes
    // none of the cached fields.
    void initialize();

    void setBlending(bool blending);
    void setDepthTest(bool depthTest);
    void setDepthWrite(bool depthWrite);
    void setColorWrite(bool red, bool green, bool blue, bool alpha);
    // An unknown mode does nothing.
    void setCullFace(unsigned int mode);
    void setLineSmooth(bool lineSmooth) const;
    void setLineWidth(float width) const;
    void setMultisample(bool multisample) const;
    void setClearColor(const orvek::core::Color& color);
    void setColor(const orvek::core::Color& color);
    void setShader(Shader* shader);
    // Null makes the window's own framebuffer current.
    void setFBO(FBO* fbo);
    // Switches the active unit to the channel, then binds the texture (null
    // unbinds); each step only when it changes something. Throws for a channel
    // of TEXTURE_CHANNELS or more.
    void setTexture(Texture* texture, unsigned int channel);
    void setViewport(const orvek::core::Vector& position, const orvek::core::Vector& dimension) const;

    void clearColorBuffer() const;
    void clearDepthBuffer() const;
    void clearColorAndDepthBuffer() const;

    const orvek::core::Color& getColor() const { return color; }
    Shader* getShader() const { return shader; }
    FBO* getFBO() const { return fbo; }
    // Throws for a channel of TEXTURE_CHANNELS or more.
    Texture* getTexture(unsigned int channel) const;
    std::uint32_t getActiveTextureChannel() const { return textureChannel; }
    bool isBlending() const { return blending; }
    bool isDepthTest() const { return depthTest; }

    const orvek::core::Matrix& getModelMatrix() const { return modelMatrix; }
    const orvek::core::Matrix& getViewMatrix() const { return viewMatrix; }
    const orvek::core::Matrix& getProjectionMatrix() const { return projectionMatrix; }
    const orvek::core::Matrix& getTextureMatrix() const { return textureMatrix; }
    const orvek::core::Matrix& getModelViewMatrix() const { return modelViewMatrix; }
    const orvek::core::Matrix& getModelViewProjectionMatrix() const { return modelViewProjectionMatrix; }
    const orvek::core::Matrix& getNormalMatrix() const { return normalMatrix; }
    const orvek::core::Matrix& getInverseModelMatrix() const { return inverseModelMatrix; }
    const orvek::core::Matrix& getInverseModelViewMatrix() const { return inverseModelViewMatrix; }
    const orvek::core::Matrix& getInverseModelViewProjectionMatrix() const { return inverseModelViewProjectionMatrix; }
    const orvek::core::Matrix& getInverseProjectionMatrix() const { return inverseProjectionMatrix; }
    const orvek::core::Matrix& getInverseViewMatrix() const { return inverseViewMatrix; }

    // Model-view and model-view-projection follow every change of model, view
    // and projection; the inverses and the normal matrix change only on request.
    void setModelMatrix(const orvek::core::Matrix& matrix);
    void setViewMatrix(const orvek::core::Matrix& matrix, const orvek::core::Matrix& inverse);
    void setProjectionMatrix(const orvek::core::Matrix& matrix, const orvek::core::Matrix& inverse);
    void setTextureMatrix(const orvek::core::Matrix& matrix);
    // The projection, with view and model reset to the identity.
    void setOrthographicProjection(float left, float right, float bottom, float top, float near, float far);
    void setPerspectiveProjection(float left, float right, float bottom, float top, float near, float far);
    void setInverseModelMatrix();
    void setInverseModelViewMatrix();
    void setInverseModelViewProjectionMatrix();
    // The transpose of the inverse model-view matrix as it stands.
    void setNormalMatrix();

    // The matrices of glOrtho and glFrustum.
    orvek::core::Matrix getOrthographicProjection(float left, float right, float bottom, float top, float near,
                                                  float far) const;
    orvek::core::Matrix getPerspectiveProjection(float left, float right, float bottom, float top, float near,
                                                 float far) const;
    static orvek::core::Matrix getLookAtView(const orvek::core::Vector& eye, const orvek::core::Vector& center,
                                             const orvek::core::Vector& up);

    // Enables (disables) the array of a standard attribute when the current
    // shader has it; data is client memory or an offset into the bound buffer.
    void enableVertexAttribute(const std::string& name, const float* data, unsigned int size, unsigned int stride);
    void disableVertexAttribute(const std::string& name);

    void renderElements(unsigned int mode, unsigned int count) const;
    // The count vertices from first on.
    void renderElements(unsigned int mode, unsigned int first, unsigned int count) const;
    void renderIndexedElements(unsigned int mode, const std::uint16_t* indices, unsigned int count) const;
    void renderIndexedElements(unsigned int mode, const std::uint32_t* indices, unsigned int count) const;
    void renderRangedIndexedElements(unsigned int mode, const std::uint32_t* indices, unsigned int count,
                                     unsigned int start, unsigned int end) const;

    // The lower-left rectangle of the framebuffer bound for reading as RGB rows,
    // the top row first.
    std::vector<unsigned char> getPixels(const orvek::core::Vector& dimension) const;
    // Reverses the order of the rows of an image of `height` rows.
    static void flipRows(std::vector<unsigned char>& pixels, unsigned int rowSize, unsigned int height);

private:
    void checkChannel(unsigned int channel) const;

    bool blending;
    orvek::core::Color clearColor;
    orvek::core::Color color;
    bool depthTest;
    FBO* fbo;
    orvek::core::Matrix inverseModelMatrix;
    orvek::core::Matrix inverseModelViewMatrix;
    orvek::core::Matrix inverseModelViewProjectionMatrix;
    orvek::core::Matrix inverseProjectionMatrix;
    orvek::core::Matrix inverseViewMatrix;
    orvek::core::Matrix modelMatrix;
    orvek::core::Matrix modelViewMatrix;
    orvek::core::Matrix modelViewProjectionMatrix;
    orvek::core::Matrix normalMatrix;
    orvek::core::Matrix projectionMatrix;
    Shader* shader;
    std::uint32_t textureChannel;
    orvek::core::Matrix textureMatrix;
    std::array<Texture*, TEXTURE_CHANNELS> textures;
    orvek::core::Matrix viewMatrix;
};

} // namespace orvek::video
