#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Matrix.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Vector.h"

namespace orvek::video {
class FBO;
class Shader;
class Texture;
} // namespace orvek::video

namespace orvek::scene {

class OrthographicCamera;
class Scene;

// Renders the shadow casters from the light's point of view into a colour
// texture (one float channel of depth), softens it with a separable blur and
// leaves the renderer a texture matrix that maps eye-space positions of the
// scene's camera onto the shadow texture. The light camera, an orthographic
// camera owned here, is placed, aimed and fitted by the user. The shadow
// render queue calls bind before drawing its items and unbind after them.
// A scale below 1 uses only that fraction of the texture. Main thread only.
class ShadowMap : public orvek::core::Messenger {
public:
    // The framebuffer object has the colour texture at attachment 0 and the
    // depth texture as depth attachment; the buffer texture is of the colour
    // texture's size and format. Throws the shader manager's error when
    // "HorizontalBlur5" or "VerticalBlur5" is missing.
    ShadowMap(Scene& scene, orvek::video::FBO& fbo, orvek::video::Texture& colorTexture,
              orvek::video::Texture& depthTexture, orvek::video::Texture* bufferTexture);
    ~ShadowMap() override;

    // A new size of the colour texture renews the viewport.
    void onMessage(const orvek::core::Message& message) override;
    // Draws into the shadow framebuffer with the light camera from here on.
    virtual void bind();
    // Blurs, re-enables the scene's camera and restores the framebuffer bound before.
    virtual void unbind();
    // For a frame whose casters are those of the last one: the texture matrix
    // for the scene camera and the renderer state that unbind leaves, the
    // blurred texture of the last frame kept as it is.
    void reuse();
    // The texture matrix: eye-space positions of the scene's camera to the
    // shadow texture.
    void setTextureMatrix();
    // Between bind and unbind: copies the casters drawn so far (the colour and
    // depth textures) aside, and back into the framebuffer in a later frame,
    // so that casters that did not change are not drawn again. keep returns
    // false (and restore has nothing) where the driver cannot copy textures.
    bool keep();
    bool restore();

    OrthographicCamera* getLightCamera() const { return lightCamera.get(); }
    // The used fractions (x, y) of the colour texture.
    void setScale(const orvek::core::Vector& value);
    const orvek::core::Vector& getScale() const { return scale; }
    const orvek::core::Vector& getViewport() const { return viewport; }
    const orvek::core::Matrix& getScaleBiasMatrix() const { return scaleBiasMatrix; }
    // The size of one texel in the light's view plane, set by coverPoints.
    const orvek::core::Vector& getTexelSize() const { return texelSize; }

    // Fits the light camera's clipping planes around the world-space points;
    // an empty list changes nothing.
    void coverPoints(const std::vector<orvek::core::Vector>& points);
    // Places the light camera at the point rounded to whole texels in the
    // light's view plane, plus the offset.
    void snapToTexel(const orvek::core::Vector& point, const orvek::core::Vector& offset);
    // The horizontal and vertical blur passes.
    void applyBlur();

private:
    orvek::core::Matrix scaleBiasMatrix;
    orvek::video::Texture* bufferTexture;
    orvek::video::Texture& depthTexture;
    orvek::core::Vector viewport;
    orvek::video::FBO& fbo;
    orvek::video::Shader* horizontalBlurShader;
    std::unique_ptr<OrthographicCamera> lightCamera;
    orvek::video::FBO* previousFBO;
    orvek::core::Vector scale;
    Scene& scene;
    orvek::core::Vector texelSize;
    orvek::video::Texture& colorTexture;
    // The kept casters: colour and depth, of the colour texture's size.
    std::unique_ptr<orvek::video::Texture> keptColor;
    std::unique_ptr<orvek::video::Texture> keptDepth;
    orvek::video::Shader* verticalBlurShader;
};

} // namespace orvek::scene
