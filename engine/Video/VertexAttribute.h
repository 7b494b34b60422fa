#pragma once

#include <cstdint>
#include <string>

namespace orvek::video {

// The names of the standard vertex attributes. The renderer enables an array
// only when the current shader has an active attribute of that name.
class VertexAttribute {
public:
    VertexAttribute() = delete;

    static const std::string POSITION;
    static const std::string NORMAL;
    static const std::string TANGENT;
    static const std::string COLOR;
    static const std::string BONE_INDICES;
    static const std::string BONE_WEIGHTS;
    // Texture-coordinate sets 0 to 3.
    static const std::string TEXTURE_COORDINATE[4];

    // The components a mesh file gives the attribute of the name (position
    // and normal 3, texture coordinates 2, the others 4); 0 for a name that
    // is none of these.
    static std::uint32_t getFileComponents(const std::string& name);
};

} // namespace orvek::video
