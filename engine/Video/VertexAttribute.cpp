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

} // namespace orvek::video
