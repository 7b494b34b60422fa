/*
 * Runs five draws that pass the image between the output and buffer textures, so input, output and
 * buffer must be three different textures or a draw would sample the one it is writing. The order
 * of the draws matters: each after the first reads what an earlier one left, and the output is
 * scratch space until the last draw covers it. Textures and shaders are looked up once, in the
 * constructor, while the settings are read on every apply.
 */
#include "engine/Filter/Bloom.h"

#include "engine/Core/Vector.h"
#include "engine/Video/Display.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace orvek::filter {

// The two bounds are what setScale would compute from 0.25; a different default scale needs
// matching bounds here.
Bloom::Bloom(orvek::video::Video& video, const std::string& inputTexture, const std::string& outputTexture,
             const std::string& bufferTexture)
    : Filter(video, inputTexture, outputTexture),
      blendShader(&video.getShaderManager()->get("ScreenBlend")),
      brightness(0.5f),
      bufferTexture(&video.getTextureManager()->get(bufferTexture)),
      contrast(0.25f),
      horizontalBlurShader(&video.getShaderManager()->get("HorizontalBlur5")),
      scaleShader(&video.getShaderManager()->get("MinimalTextured")),
      scale(0.25f),
      lowerBound(0.375f),
      upperBound(0.625f),
      verticalBlurShader(&video.getShaderManager()->get("VerticalBlur5")) {}

// Splits the unused part evenly on both sides: a scale of 0.5 gives bounds 0.25 and 0.75, and 1
// gives 0 and 1, the full screen.
void Bloom::setScale(float value) {
    scale = value;
    lowerBound = (1.0f - scale) * 0.5f;
    upperBound = 1.0f - lowerBound;
}

void Bloom::apply() {
    orvek::video::Renderer& renderer = *video.getRenderer();
    const orvek::core::Vector& resolution = video.getDisplay()->getResolution();
    const float w = resolution.getX();
    const float h = resolution.getY();
    const float lo = lowerBound;
    const float hi = upperBound;

    // Corners run (lo, hi), (hi, hi), (hi, lo), (lo, lo), and the coordinate arrays keep that
    // order. At 800 by 600 with the default bounds the region spans x 300 to 500 and y 225 to 375.
    const float centre[12] = {w * lo, h * hi, 0.0f, w * hi, h * hi, 0.0f, w * hi, h * lo, 0.0f, w * lo, h * lo, 0.0f};
    const float enlarged[12] = {-3.0f, h + 3.0f, 0.0f, w + 3.0f, h + 3.0f, 0.0f, w + 3.0f, -3.0f, 0.0f, -3.0f, -3.0f, 0.0f};
    const float screen[12] = {0.0f, h, 0.0f, w, h, 0.0f, w, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const float full[8] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    const float centreCoordinates[8] = {lo, hi, hi, hi, hi, lo, lo, lo};
    // Positions are in pixels, so the caller's matrix has to map 0 to w and 0 to h onto the
    // target.
    const orvek::core::Matrix& matrix = renderer.getModelViewProjectionMatrix();

    // Shrink the whole image into the centre region of the output.
    if (!setTarget(*outputTexture)) {
        return;
    }
    scaleShader->bind();
    scaleShader->setUniform("modelViewProjectionMatrix", matrix, 1);
    scaleShader->setUniform("texture", 0, 1);
    inputTexture->bind(0);
    drawQuad(centre, full);

    // Blur the region horizontally into the buffer and vertically back.
    setTarget(*bufferTexture);
    horizontalBlurShader->bind();
    horizontalBlurShader->setUniform("modelViewProjectionMatrix", matrix, 1);
    horizontalBlurShader->setUniform("dX", 1.0f / w, 1);
    horizontalBlurShader->setUniform("texture", 0, 1);
    outputTexture->bind(0);
    // Position and coordinates name the same region, so the blur leaves the image where it was.
    drawQuad(centre, centreCoordinates);

    setTarget(*outputTexture);
    verticalBlurShader->bind();
    verticalBlurShader->setUniform("modelViewProjectionMatrix", matrix, 1);
    verticalBlurShader->setUniform("dY", 1.0f / h, 1);
    verticalBlurShader->setUniform("texture", 0, 1);
    bufferTexture->bind(0);
    drawQuad(centre, centreCoordinates);

    // Stretch the blurred region over the screen, a little beyond its edges.
    setTarget(*bufferTexture);
    scaleShader->bind();
    scaleShader->setUniform("modelViewProjectionMatrix", matrix, 1);
    outputTexture->bind(0);
    drawQuad(enlarged, centreCoordinates);

    // Blend the glow over the unfiltered image.
    setTarget(*outputTexture);
    blendShader->bind();
    blendShader->setUniform("modelViewProjectionMatrix", matrix, 1);
    blendShader->setUniform("lowerTexture", 0, 1);
    blendShader->setUniform("upperTexture", 1, 1);
    blendShader->setUniform("brightness", brightness, 1);
    blendShader->setUniform("contrast", contrast, 1);
    // The untouched input goes to unit 0 as the lower texture, the glow to unit 1 as the upper.
    inputTexture->bind(0);
    bufferTexture->bind(1);
    drawQuad(screen, full);
}

} // namespace orvek::filter
