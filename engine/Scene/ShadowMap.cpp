/*
 * Draws a shadow map through a light's orthographic camera into a framebuffer and sets the matrix
 * with which later drawing looks it up. The light camera is placed first, coverPoints then fits
 * its planes and the texel size, and the casters are drawn between bind and unbind, which blurs
 * the result and returns to the scene's camera. A finished map can be copied aside with keep,
 * brought back with restore and made current with reuse. GLEW is included first because its header
 * must precede other OpenGL headers.
 */
#include <GL/glew.h>

#include "engine/Scene/ShadowMap.h"

#include <cfloat>
#include <cmath>

#include "engine/Scene/Camera.h"
#include "engine/Scene/OrthographicCamera.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace orvek::scene {

using orvek::core::Vector;

ShadowMap::ShadowMap(Scene& scene, orvek::video::FBO& fbo, orvek::video::Texture& colorTexture,
                     orvek::video::Texture& depthTexture, orvek::video::Texture* bufferTexture)
    : bufferTexture(bufferTexture),
      depthTexture(depthTexture),
      viewport(0.0f, 0.0f, 0.0f, 1.0f),
      fbo(fbo),
      horizontalBlurShader(nullptr),
      previousFBO(nullptr),
      scale(0.0f, 0.0f, 0.0f, 1.0f),
      scene(scene),
      texelSize(0.0f, 0.0f, 0.0f, 1.0f),
      colorTexture(colorTexture),
      verticalBlurShader(nullptr) {
    // This also computes the viewport and the scale and bias matrix, so both are valid before any
    // message arrives.
    setScale(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    lightCamera.reset(scene.getFactory()->createOrthographicCamera());
    orvek::video::Video& video = scene.getVideo();
    horizontalBlurShader = &video.getShaderManager()->get("HorizontalBlur5");
    verticalBlurShader = &video.getShaderManager()->get("VerticalBlur5");
    video.getTextureManager()->addReceiver(this);
}

// Defaulted here, where the camera and texture types are complete, as owning pointers need for
// deleting them.
ShadowMap::~ShadowMap() = default;

// Only the viewport depends on the texture's dimension; the scale and bias matrix holds fractions
// and stays valid. The texel size follows at the next coverPoints.
void ShadowMap::onMessage(const orvek::core::Message& message) {
    if (message.getSender() != scene.getVideo().getTextureManager() ||
        message.getType() != orvek::video::TextureManager::TEXTURE_DIMENSION_CHANGED ||
        message.getData() != &colorTexture) {
        return;
    }
    const Vector& dimension = colorTexture.getDimension();
    viewport = Vector(scale.getX() * dimension.getX(), scale.getY() * dimension.getY(), 0.0f, 1.0f);
}

void ShadowMap::setScale(const Vector& value) {
    scale = value;
    const Vector& dimension = colorTexture.getDimension();
    viewport = Vector(scale.getX() * dimension.getX(), scale.getY() * dimension.getY(), 0.0f, 1.0f);
    const float x = scale.getX() * 0.5f;
    const float y = scale.getY() * 0.5f;
    // Maps clip coordinates from -1..1 to 0..scale in x and y and to 0..1 in depth. With a scale
    // of 0.5, x is 0.25, so -1 becomes 0 and 1 becomes 0.5, the edge of the used part of the
    // texture.
    scaleBiasMatrix = orvek::core::Matrix(x, 0.0f, 0.0f, x, 0.0f, y, 0.0f, y, 0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f,
                                          1.0f);
}

void ShadowMap::coverPoints(const std::vector<Vector>& points) {
    if (points.empty()) {
        return;
    }
    const orvek::core::Matrix& view = lightCamera->getViewMatrix();
    // The bounds start inside out, so the first point replaces both.
    Vector minimum(FLT_MAX, FLT_MAX, FLT_MAX, 1.0f);
    Vector maximum(-FLT_MAX, -FLT_MAX, -FLT_MAX, 1.0f);
    for (const Vector& point : points) {
        const Vector p = view * point;
        for (int i = 0; i < 3; ++i) {
            minimum[i] = std::min(minimum[i], p[i]);
            maximum[i] = std::max(maximum[i], p[i]);
        }
    }
    Camera::ClippingPlanes planes{};
    planes.left = minimum.getX();
    planes.right = maximum.getX();
    // Bottom takes the larger y and top the smaller, which turns the image over in y and makes the
    // y texel size negative. snapToTexel divides and multiplies by it, so the sign cancels out.
    planes.bottom = maximum.getY();
    planes.top = minimum.getY();
    // The camera looks along negative z, so distances are negated: points at z -5 and -20 give
    // near 5 and far 20.
    planes.near = -maximum.getZ();
    planes.far = -minimum.getZ();
    lightCamera->setClippingPlanes(planes);
    // World units per texel: a width of 64 over 1024 pixels gives 0.0625. An empty viewport gives
    // 0, which switches the snapping off.
    texelSize = Vector(viewport.getX() > 0.0f ? (planes.right - planes.left) / viewport.getX() : 0.0f,
                       viewport.getY() > 0.0f ? (planes.top - planes.bottom) / viewport.getY() : 0.0f, 0.0f, 1.0f);
}

// Moves the light camera in whole texels, so shadow edges do not shimmer while the followed point
// moves. With a texel size of 0.0625, 1.3 becomes 21 texels, or 1.3125. Only the rotation is
// applied, since the camera's old position must not influence the new one. The offset is added
// unrounded and has to stay constant between calls for the grid to hold still.
void ShadowMap::snapToTexel(const Vector& point, const Vector& offset) {
    Vector q = lightCamera->getViewMatrix().getRotation() * point;
    // A texel size of 0 (nothing covered yet) leaves that axis as it is.
    for (int i = 0; i < 2; ++i) {
        if (texelSize[i] != 0.0f) {
            q[i] = std::round(q[i] / texelSize[i]) * texelSize[i];
        }
    }
    lightCamera->setPosition(lightCamera->getInverseViewMatrix().getRotation() * q + offset);
}

void ShadowMap::bind() {
    orvek::video::Renderer& renderer = *scene.getVideo().getRenderer();
    // unbind returns to this framebuffer, so each bind needs its unbind before the next bind.
    previousFBO = renderer.getFBO();
    fbo.bind();
    renderer.setViewport(Vector(0.0f, 0.0f), viewport);
    lightCamera->enable();
    setTextureMatrix();
    renderer.setDepthTest(true);
    // Culling front faces leaves the depth of the back faces in the map, which keeps lit surfaces
    // from shadowing themselves.
    renderer.setCullFace(orvek::video::Renderer::CULL_FRONT);
    renderer.clearColorAndDepthBuffer();
}

void ShadowMap::setTextureMatrix() {
    const Camera* camera = scene.getCamera();
    const orvek::core::Matrix inverseView = camera != nullptr ? camera->getInverseViewMatrix() : orvek::core::Matrix();
    // Read from right to left: from the scene camera's eye space to the world, into the light's
    // view, through its projection and on to texture coordinates.
    scene.getVideo().getRenderer()->setTextureMatrix(scaleBiasMatrix * lightCamera->getProjectionMatrix() *
                                                     lightCamera->getViewMatrix() * inverseView);
}

void ShadowMap::reuse() {
    orvek::video::Renderer& renderer = *scene.getVideo().getRenderer();
    // The map's content may be old, but the matrix contains the scene camera's inverse view and
    // has to follow that camera. The states set below are the ones unbind leaves behind.
    setTextureMatrix();
    renderer.setCullFace(orvek::video::Renderer::CULL_BACK);
    renderer.setDepthTest(false);
    renderer.setDepthWrite(true);
}

bool ShadowMap::keep() {
    // glCopyImageSubData needs this extension; on false nothing was kept and the map has to be
    // drawn again when needed.
    if (!GLEW_ARB_copy_image) {
        return false;
    }
    orvek::video::Video& video = scene.getVideo();
    const Vector& dimension = colorTexture.getDimension();
    // The copies are made anew when size or format differ, because the image copy works on equal
    // regions of compatible formats.
    if (keptColor == nullptr || keptColor->getDimension().getX() != dimension.getX() ||
        keptColor->getDimension().getY() != dimension.getY() || keptColor->getFormat() != colorTexture.getFormat() ||
        keptDepth->getFormat() != depthTexture.getFormat()) {
        // Not in the texture manager: nobody else draws with them.
        keptColor = std::make_unique<orvek::video::Texture>(video, "", dimension, colorTexture.getFormat(),
                                                            orvek::video::Texture::NEAREST);
        keptDepth = std::make_unique<orvek::video::Texture>(video, "", dimension, depthTexture.getFormat(),
                                                            orvek::video::Texture::NEAREST);
    }
    const auto width = static_cast<GLsizei>(dimension.getX());
    const auto height = static_cast<GLsizei>(dimension.getY());
    glCopyImageSubData(colorTexture.getID(), GL_TEXTURE_2D, 0, 0, 0, 0, keptColor->getID(), GL_TEXTURE_2D, 0, 0, 0, 0,
                       width, height, 1);
    // The colour texture's size is used for the depth copy too, so both textures must have the
    // same dimension.
    glCopyImageSubData(depthTexture.getID(), GL_TEXTURE_2D, 0, 0, 0, 0, keptDepth->getID(), GL_TEXTURE_2D, 0, 0, 0, 0,
                       width, height, 1);
    return true;
}

bool ShadowMap::restore() {
    const Vector& dimension = colorTexture.getDimension();
    // A colour texture resized since keep no longer matches the copy, and the caller has to draw
    // the map again.
    if (!GLEW_ARB_copy_image || keptColor == nullptr || keptColor->getDimension().getX() != dimension.getX() ||
        keptColor->getDimension().getY() != dimension.getY()) {
        return false;
    }
    const auto width = static_cast<GLsizei>(dimension.getX());
    const auto height = static_cast<GLsizei>(dimension.getY());
    glCopyImageSubData(keptColor->getID(), GL_TEXTURE_2D, 0, 0, 0, 0, colorTexture.getID(), GL_TEXTURE_2D, 0, 0, 0, 0,
                       width, height, 1);
    glCopyImageSubData(keptDepth->getID(), GL_TEXTURE_2D, 0, 0, 0, 0, depthTexture.getID(), GL_TEXTURE_2D, 0, 0, 0, 0,
                       width, height, 1);
    return true;
}

void ShadowMap::unbind() {
    orvek::video::Renderer& renderer = *scene.getVideo().getRenderer();
    renderer.setCullFace(orvek::video::Renderer::CULL_BACK);
    renderer.setDepthTest(false);
    // The blur draws into the map, so it runs before the previous framebuffer returns. It also
    // replaces the projection, which is why the camera is enabled after it.
    applyBlur();
    if (Camera* camera = scene.getCamera()) {
        camera->enable();
    }
    if (previousFBO != nullptr) {
        if (orvek::video::Texture* target = previousFBO->getColorTexture(0)) {
            renderer.setViewport(Vector(0.0f, 0.0f), target->getDimension());
        }
        previousFBO->bind();
    }
}

void ShadowMap::applyBlur() {
    orvek::video::Renderer& renderer = *scene.getVideo().getRenderer();
    // One unit is one pixel of the used area, with y growing downwards.
    renderer.setOrthographicProjection(0.0f, viewport.getX(), viewport.getY(), 0.0f, -1000.0f, 1000.0f);
    renderer.setModelMatrix(orvek::core::Matrix());
    renderer.setDepthWrite(false);
    const Vector origin(0.0f, 0.0f);
    // The viewport is in pixels, this is the same area as a fraction of the texture: a scale of
    // 0.5 on 1024 pixels gives 512 and 0.5.
    const Vector used(scale.getX(), scale.getY());
    const Vector& dimension = colorTexture.getDimension();

    // The blur is split into a horizontal pass into the buffer and a vertical pass back, since a
    // texture must not be read while it is being drawn to. Without a buffer texture the map stays
    // unblurred.
    if (bufferTexture != nullptr) {
        fbo.setColorAttachment(*bufferTexture, 0);
        horizontalBlurShader->bind();
        horizontalBlurShader->setUniform("texture", 0, 1);
        // The step is one texel of the whole texture, not of the viewport, because texture
        // coordinates span the whole texture.
        horizontalBlurShader->setUniform("dX", 1.0f / dimension.getX(), 1);
        horizontalBlurShader->setUniform("modelViewProjectionMatrix", renderer.getModelViewProjectionMatrix(), 1);
        colorTexture.bind(0);
        renderer.clearColorBuffer();
        colorTexture.render(origin, viewport, origin, used);

        // Besides receiving the second pass, the colour texture is attached again for the next
        // bind.
        fbo.setColorAttachment(colorTexture, 0);
        verticalBlurShader->bind();
        verticalBlurShader->setUniform("texture", 0, 1);
        verticalBlurShader->setUniform("dY", 1.0f / dimension.getY(), 1);
        verticalBlurShader->setUniform("modelViewProjectionMatrix", renderer.getModelViewProjectionMatrix(), 1);
        bufferTexture->bind(0);
        renderer.clearColorBuffer();
        bufferTexture->render(origin, viewport, origin, used);
    }
    renderer.setDepthWrite(true);
}

} // namespace orvek::scene
