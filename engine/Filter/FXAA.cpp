/*
 * Chains two clip-space draws through the buffer, which is the first draw's target and the
 * second's source, so it must differ from both input and output. No matrix is needed, as the quad
 * is already in clip space.
 */
#include "engine/Filter/FXAA.h"

#include "engine/Core/Vector.h"
#include "engine/Video/Display.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"

namespace orvek::filter {

FXAA::FXAA(orvek::video::Video& video, const std::string& inputTexture, const std::string& outputTexture,
           const std::string& bufferTexture)
    : Filter(video, inputTexture, outputTexture),
      bufferTexture(&video.getTextureManager()->get(bufferTexture)),
      fxaaShader(&video.getShaderManager()->get("FXAA")),
      luminanceShader(&video.getShaderManager()->get("Luminance")) {}

void FXAA::apply() {
    orvek::video::Renderer& renderer = *video.getRenderer();
    const orvek::core::Vector& resolution = video.getDisplay()->getResolution();
    if (!setTarget(*bufferTexture)) {
        return;
    }
    luminanceShader->bind();
    luminanceShader->setUniform("texture", 0, 1);
    inputTexture->bind(0);
    // With blending on, the luminance stored in alpha could act as a blend weight. The early
    // return above comes first, so it leaves blending unchanged.
    renderer.setBlending(false);
    drawClipSpaceQuad();

    setTarget(*outputTexture);
    fxaaShader->bind();
    // The size of one pixel in texture coordinates: at 800 by 600, 0.00125 by about 0.00167.
    fxaaShader->setUniform("pixelDelta", orvek::core::Vector(1.0f / resolution.getX(), 1.0f / resolution.getY(), 0.0f, 1.0f), 1);
    fxaaShader->setUniform("texture", 0, 1);
    bufferTexture->bind(0);
    drawClipSpaceQuad();

    renderer.disableVertexAttribute(orvek::video::VertexAttribute::POSITION);
    renderer.setBlending(true);
}

} // namespace orvek::filter
