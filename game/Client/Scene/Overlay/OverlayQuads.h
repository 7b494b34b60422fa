#pragma once

#include <cstdint>

#include "engine/Core/Vector.h"

namespace orvek::video {
class Mesh;
class Video;
} // namespace orvek::video

namespace tarsune::client::scene::overlay {

// The meshes of the map layers' flat marks: each vertex a position (x, y, 0)
// and a texture coordinate, and on a coloured mesh a colour; each quad four
// corners counterclockwise from (-x, -y), its texture running 0 to 1 over it.
class OverlayQuads {
public:
    // Registers an empty, built mesh under the name in the video module.
    static orvek::video::Mesh& createMesh(orvek::video::Video& video, const char* name, std::uint32_t elements,
                                          bool colored);
    // Empties the mesh's vertices and indices.
    static void clear(orvek::video::Mesh& mesh);
    // Appends a quad of two triangles around the centre; a colour for a coloured mesh only.
    static void add(orvek::video::Mesh& mesh, const orvek::core::Vector& centre, float halfWidth, float halfHeight,
                    const orvek::core::Vector* color = nullptr);
};

} // namespace tarsune::client::scene::overlay
