/*
 * Defines the uniform names as namespace-scope strings, whose initialisation order relative to
 * other source files is not fixed, so a static object elsewhere must not read them in its
 * constructor.
 */
#include "engine/Video/Uniform.h"

namespace orvek::video {

const std::string Uniform::COLOR = "color";
const std::string Uniform::INVERSE_MODEL_VIEW_MATRIX = "inverseModelViewMatrix";
const std::string Uniform::INVERSE_MODEL_VIEW_PROJECTION_MATRIX = "inverseModelViewProjectionMatrix";
const std::string Uniform::INVERSE_VIEW_MATRIX = "inverseViewMatrix";
const std::string Uniform::MODEL_MATRIX = "modelMatrix";
const std::string Uniform::MODEL_VIEW_MATRIX = "modelViewMatrix";
const std::string Uniform::MODEL_VIEW_PROJECTION_MATRIX = "modelViewProjectionMatrix";
const std::string Uniform::NORMAL_MATRIX = "normalMatrix";
const std::string Uniform::TEXTURE = "texture";
const std::string Uniform::TEXTURE_MATRIX = "textureMatrix";

} // namespace orvek::video
