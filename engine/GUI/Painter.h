#pragma once

#include <string>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"

namespace orvek::video {
class Mesh;
class Shader;
class Text;
class Texture;
class Video;
} // namespace orvek::video

namespace orvek::gui {

// Every call by which the GUI toolkit reaches the window and the graphics
// pipeline: polling, clearing and presenting the frame, the clip viewport
// and projection, and drawing skinned quads, pictures, meshes and texts
// (images, graphs and the cinematic widget's picture included). This one calls the
// video module; a GUI root given another one (a test double that records the
// calls) runs its whole frame loop without a graphics context.
class Painter {
public:
    explicit Painter(orvek::video::Video& video);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    virtual ~Painter();

    virtual void pollEvents();
    virtual void clearBuffers();
    virtual void swapBuffers();
    // Window pixels, origin at the bottom left.
    virtual void setViewport(const orvek::core::Vector& origin, const orvek::core::Vector& size);
    virtual void setOrthographicProjection(float left, float right, float bottom, float top, float near, float far);
    // Quads of (x, y) vertices relative to position with their (u, v)
    // coordinates, textured with the named texture through the shader "GUI".
    virtual void drawQuads(const std::string& texture, const orvek::core::Vector& position,
                           const std::vector<float>& vertices, const std::vector<float>& textureCoordinates,
                           const orvek::core::Color& color);
    // Quads as above, textured with the texture itself (a picture that need
    // not be registered, a cinematic frame) through the given shader.
    virtual void drawImage(orvek::video::Texture& texture, orvek::video::Shader& shader,
                           const orvek::core::Vector& position, const std::vector<float>& vertices,
                           const std::vector<float>& textureCoordinates, const orvek::core::Color& color);
    // A built mesh at the position through the given shader, lines smoothed.
    virtual void drawMesh(orvek::video::Mesh& mesh, orvek::video::Shader& shader, const orvek::core::Vector& position);
    virtual void drawText(orvek::video::Text& text, const orvek::core::Vector& position,
                          const orvek::core::Vector& dimension, unsigned int alignment, float alpha);

    orvek::video::Video& getVideo() const { return video; }

private:
    orvek::video::Video& video;
};

} // namespace orvek::gui
