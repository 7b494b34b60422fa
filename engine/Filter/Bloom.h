#pragma once

#include <string>

#include "engine/Filter/Filter.h"

namespace orvek::video {
class Shader;
}

namespace orvek::filter {

// A glow: the whole image is shrunk into a centred region of the output (by
// default a quarter of the screen's width and height), blurred there in two
// separable passes through the buffer, stretched back over the whole screen
// into the buffer and blended with the unfiltered input into the output.
// Input, output and buffer textures have the display's size.
class Bloom : public Filter {
public:
    // Throws the managers' error for a texture or shader they lack.
    Bloom(orvek::video::Video& video, const std::string& inputTexture, const std::string& outputTexture,
          const std::string& bufferTexture);

    void apply() override;

    float getBrightness() const { return brightness; }
    void setBrightness(float value) { brightness = value; }
    float getContrast() const { return contrast; }
    void setContrast(float value) { contrast = value; }
    float getScale() const { return scale; }
    // The side of the shrunken image as a fraction of the screen's.
    void setScale(float value);
    // Texture coordinates (and fractions of the screen) of the centred region.
    float getLowerBound() const { return lowerBound; }
    float getUpperBound() const { return upperBound; }

private:
    orvek::video::Shader* blendShader;
    float brightness;
    orvek::video::Texture* bufferTexture;
    float contrast;
    orvek::video::Shader* horizontalBlurShader;
    orvek::video::Shader* scaleShader;
    float scale;
    float lowerBound;
    float upperBound;
    orvek::video::Shader* verticalBlurShader;
};

} // namespace orvek::filter
