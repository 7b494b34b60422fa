/*
 * Forwards frame, viewport and projection calls to the display and renderer, and sets up shader,
 * matrix and vertex data for each quad, image or mesh draw. No device object is kept here:
 * display, renderer and managers are asked from the video object on every call. The model matrix
 * is a plain translation, so vertices stay relative to the given position. Drawing relies on the
 * projection set earlier, which reaches the shader through the renderer's combined matrix.
 */
#include "engine/GUI/Painter.h"

#include <GL/glew.h>

#include "engine/Core/Math.h"
#include "engine/Video/Display.h"
#include "engine/Video/Elements.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Text.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"

namespace orvek::gui {

// Keeps only a reference, so the video object must outlive the painter.
Painter::Painter(orvek::video::Video& video) : video(video) {}

Painter::~Painter() = default;

void Painter::pollEvents() {
    video.getDisplay()->pollEvents();
}

void Painter::clearBuffers() {
    video.getDisplay()->clearBuffers();
}

void Painter::swapBuffers() {
    video.getDisplay()->swapBuffers();
}

void Painter::setViewport(const orvek::core::Vector& origin, const orvek::core::Vector& size) {
    video.getRenderer()->setViewport(origin, size);
}

void Painter::setOrthographicProjection(float left, float right, float bottom, float top, float near, float far) {
    video.getRenderer()->setOrthographicProjection(left, right, bottom, top, near, far);
}

void Painter::drawQuads(const std::string& textureName, const orvek::core::Vector& position,
                        const std::vector<float>& vertices, const std::vector<float>& textureCoordinates,
                        const orvek::core::Color& color) {
    using orvek::video::Uniform;
    using orvek::video::VertexAttribute;
    orvek::video::Renderer& renderer = *video.getRenderer();
    // Set before the uniforms, because both matrices uploaded below are read back from the
    // renderer.
    renderer.setModelMatrix(orvek::core::Math::getTranslation(position));
    orvek::video::Texture& texture = video.getTextureManager()->get(textureName);
    texture.bind(0);
    // Acts on the texture currently bound, hence after bind. The setting is stored in the texture
    // object and outlasts this draw; GL_LINEAR samples the base level without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // The anisotropy parameter exists only with this extension; 1.0 is its lowest value and means
    // ordinary isotropic filtering.
    if (GLEW_EXT_texture_filter_anisotropic) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f);
    }
    video.getShaderManager()->get("GUI").bind();
    // A null shader skips the uniforms only; the quads are still submitted below.
    orvek::video::Shader* shader = renderer.getShader();
    if (shader != nullptr) {
        shader->setUniform(Uniform::TEXTURE, 0, 1);
        shader->setUniform("backgroundTexture", 1, 1);
        shader->setUniform(Uniform::COLOR, static_cast<const orvek::core::Vector&>(color), 1);
        shader->setUniform(Uniform::MODEL_MATRIX, renderer.getModelMatrix(), 1);
        shader->setUniform(Uniform::MODEL_VIEW_PROJECTION_MATRIX, renderer.getModelViewProjectionMatrix(), 1);
    }
    // Two floats make one vertex, so one quad is 8 floats and is rendered as 8 / 2 = 4 vertices.
    // The count comes from the positions alone, so the texture coordinates must hold at least as
    // many pairs.
    renderer.enableVertexAttribute(VertexAttribute::POSITION, vertices.data(), 2, 0);
    renderer.enableVertexAttribute(VertexAttribute::TEXTURE_COORDINATE[0], textureCoordinates.data(), 2, 0);
    renderer.renderElements(orvek::video::Elements::QUADS, static_cast<unsigned int>(vertices.size() / 2));
    // The attributes were given pointers into the caller's vectors, so they are switched off
    // before returning and no later draw reads from them.
    renderer.disableVertexAttribute(VertexAttribute::TEXTURE_COORDINATE[0]);
    renderer.disableVertexAttribute(VertexAttribute::POSITION);
}

void Painter::drawImage(orvek::video::Texture& texture, orvek::video::Shader& shader, const orvek::core::Vector& position,
                        const std::vector<float>& vertices, const std::vector<float>& textureCoordinates,
                        const orvek::core::Color& color) {
    using orvek::video::Uniform;
    using orvek::video::VertexAttribute;
    orvek::video::Renderer& renderer = *video.getRenderer();
    // The caller supplies shader and texture, so nothing is looked up by name. Unlike drawQuads,
    // this leaves the texture's filtering as it is and uploads only the combined matrix, not the
    // model matrix.
    shader.bind();
    texture.bind(0);
    shader.setUniform(Uniform::TEXTURE, 0, 1);
    shader.setUniform(Uniform::COLOR, static_cast<const orvek::core::Vector&>(color), 1);
    renderer.setModelMatrix(orvek::core::Math::getTranslation(position));
    shader.setUniform(Uniform::MODEL_VIEW_PROJECTION_MATRIX, renderer.getModelViewProjectionMatrix(), 1);
    renderer.enableVertexAttribute(VertexAttribute::POSITION, vertices.data(), 2, 0);
    renderer.enableVertexAttribute(VertexAttribute::TEXTURE_COORDINATE[0], textureCoordinates.data(), 2, 0);
    renderer.renderElements(orvek::video::Elements::QUADS, static_cast<unsigned int>(vertices.size() / 2));
    renderer.disableVertexAttribute(VertexAttribute::TEXTURE_COORDINATE[0]);
    renderer.disableVertexAttribute(VertexAttribute::POSITION);
}

void Painter::drawMesh(orvek::video::Mesh& mesh, orvek::video::Shader& shader, const orvek::core::Vector& position) {
    orvek::video::Renderer& renderer = *video.getRenderer();
    shader.bind();
    // Smoothing is on for this mesh only and is switched off afterwards whatever its earlier
    // state. The shader gets just the combined matrix here; no colour or texture is set.
    renderer.setLineSmooth(true);
    renderer.setModelMatrix(orvek::core::Math::getTranslation(position));
    shader.setUniform(orvek::video::Uniform::MODEL_VIEW_PROJECTION_MATRIX, renderer.getModelViewProjectionMatrix(), 1);
    mesh.bind();
    mesh.render();
    mesh.unbind();
    renderer.setLineSmooth(false);
}

void Painter::drawText(orvek::video::Text& text, const orvek::core::Vector& position,
                       const orvek::core::Vector& dimension, unsigned int alignment, float alpha) {
    text.render(video, position, dimension, alignment, alpha);
}

} // namespace orvek::gui
