#pragma once

#include <string>

#include "engine/Core/Vector.h"
#include "engine/Filter/Filter.h"

namespace orvek::video {
class Shader;
}

namespace orvek::filter {

// Fog from a depth texture: "DepthFog" turns each depth into the fog's
// coverage between the minimum and the maximum depth, shaped by the exponent,
// and its colour is blended over the output as the caller's blending says.
class DepthFog : public Filter {
public:
    // Throws the managers' error for a texture or shader they lack.
    DepthFog(orvek::video::Video& video, const std::string& inputTexture, const std::string& outputTexture);

    void apply() override;

    const orvek::core::Vector& getColor() const { return color; }
    void setColor(const orvek::core::Vector& value) { color = value; }
    // Minimum in x, maximum in y, exponent in z, 1 in w.
    const orvek::core::Vector& getParameters() const { return parameters; }
    void setMinimum(float value) { parameters.setX(value); }
    void setMaximum(float value) { parameters.setY(value); }
    void setExponent(float value) { parameters.setZ(value); }

private:
    orvek::core::Vector color;
    orvek::video::Shader* fogShader;
    orvek::core::Vector parameters;
};

} // namespace orvek::filter
