/*
 * Defines the attribute names and maps a name to its component count by plain string comparison,
 * so lookups are case-sensitive and need the full spelling.
 */
#include "engine/Video/VertexAttribute.h"

namespace orvek::video {

const std::string VertexAttribute::POSITION = "vertexPosition";
const std::string VertexAttribute::NORMAL = "vertexNormal";
const std::string VertexAttribute::TANGENT = "vertexTangent";
const std::string VertexAttribute::COLOR = "vertexColor";
const std::string VertexAttribute::BONE_INDICES = "vertexBoneIndices";
const std::string VertexAttribute::BONE_WEIGHTS = "vertexBoneWeights";
const std::string VertexAttribute::TEXTURE_COORDINATE[4] = {"vertexTextureCoordinate0", "vertexTextureCoordinate1",
                                                            "vertexTextureCoordinate2", "vertexTextureCoordinate3"};

std::uint32_t VertexAttribute::getFileComponents(const std::string& name) {
    if (name == POSITION || name == NORMAL) {
        return 3;
    }
    if (name == TANGENT || name == COLOR || name == BONE_INDICES || name == BONE_WEIGHTS) {
        return 4;
    }
    for (const std::string& coordinate : TEXTURE_COORDINATE) {
        if (name == coordinate) {
            return 2;
        }
    }
    // "vertexTextureCoordinate4" ends here, since the sets stop at 3. A name added to the
    // constants above also needs a branch in this function, or it counts as unknown.
    return 0;
}

} // namespace orvek::video
