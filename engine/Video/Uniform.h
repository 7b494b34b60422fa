#pragma once

#include <string>

namespace orvek::video {

// The names of the standard uniforms that the engine sets on shaders. A shader
// receives a value only when its source declares a uniform of exactly that name.
class Uniform {
public:
    Uniform() = delete;

    // Four floats: the renderer's current colour.
    static const std::string COLOR;
    static const std::string INVERSE_MODEL_VIEW_MATRIX;
    static const std::string INVERSE_MODEL_VIEW_PROJECTION_MATRIX;
    static const std::string INVERSE_VIEW_MATRIX;
    static const std::string MODEL_MATRIX;
    static const std::string MODEL_VIEW_MATRIX;
    static const std::string MODEL_VIEW_PROJECTION_MATRIX;
    static const std::string NORMAL_MATRIX;
    // One integer: the texture unit of the main texture.
    static const std::string TEXTURE;
    static const std::string TEXTURE_MATRIX;
};

} // namespace orvek::video
