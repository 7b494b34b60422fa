#pragma once

namespace orvek::video {

// The OpenGL primitive modes that meshes, textures and text draw with; each
// constant is the GL mode number itself.
class Elements {
public:
    Elements() = delete;

    static constexpr unsigned int LINES = 1;
    static constexpr unsigned int LINE_LOOP = 2;
    static constexpr unsigned int LINE_STRIP = 3;
    static constexpr unsigned int TRIANGLES = 4;
    static constexpr unsigned int TRIANGLE_STRIP = 5;
    static constexpr unsigned int QUADS = 7;
    static constexpr unsigned int QUAD_STRIP = 8;
};

} // namespace orvek::video
