/*
 * Draws a single fog pass over the output, reading the input as its texture and leaving blending
 * as the caller set it.
 */
#include "engine/Filter/DepthFog.h"

#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"

namespace orvek::filter {

DepthFog::DepthFog(orvek::video::Video& video, const std::string& inputTexture, const std::string& outputTexture)
    : Filter(video, inputTexture, outputTexture),
      color(0.0f, 0.0f, 0.0f, 1.0f),
      fogShader(&video.getShaderManager()->get("DepthFog")),
      parameters(0.0f, 0.0f, 0.0f, 1.0f) {}

// Without a framebuffer object it returns before any array is enabled, so there is nothing to
// undo.
void DepthFog::apply() {
    if (!setTarget(*outputTexture)) {
        return;
    }
    fogShader->bind();
    fogShader->setUniform("color", color, 1);
    fogShader->setUniform("texture", 0, 1);
    fogShader->setUniform("parameters", parameters, 1);
    inputTexture->bind(0);
    drawClipSpaceQuad();
    // drawClipSpaceQuad leaves the position array on, so it is switched off here.
    video.getRenderer()->disableVertexAttribute(orvek::video::VertexAttribute::POSITION);
}

} // namespace orvek::filter
