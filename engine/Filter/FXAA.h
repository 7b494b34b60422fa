#pragma once

#include <string>

#include "engine/Filter/Filter.h"

namespace orvek::video {
class Shader;
}

namespace orvek::filter {

// Fast approximate anti-aliasing in two passes: "Luminance" copies the input
// into the buffer texture with each pixel's luminance in alpha, then "FXAA"
// smooths the edges it finds in the buffer into the output. Blending is off
// during the passes and on afterwards, whatever it was before.
class FXAA : public Filter {
public:
    // Throws the managers' error for a texture or shader they lack.
    FXAA(orvek::video::Video& video, const std::string& inputTexture, const std::string& outputTexture,
         const std::string& bufferTexture);

    void apply() override;

private:
    orvek::video::Texture* bufferTexture;
    orvek::video::Shader* fxaaShader;
    orvek::video::Shader* luminanceShader;
};

} // namespace orvek::filter
