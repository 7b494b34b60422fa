/*
 * Holds what the filters share: looking textures up by name, attaching a target and drawing a
 * quad. A filter's apply calls setTarget first, binds its shader and source textures, then calls
 * one of the draw helpers, which submit only vertices.
 */
#include "engine/Filter/Filter.h"

#include "engine/Video/Elements.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"

namespace orvek::filter {

namespace {

// Six two-float corners; the triangles share the diagonal from (-1, -1) to (1, 1).
const float CLIP_SPACE_QUAD[12] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f, -1.0f, 1.0f, -1.0f, -1.0f};

} // namespace

// Inside the initialisers video is the parameter, which matters because the member of that name is
// declared last and set last.
Filter::Filter(orvek::video::Video& video, const std::string& inputTexture, const std::string& outputTexture)
    : inputTexture(&video.getTextureManager()->get(inputTexture)),
      outputTexture(&video.getTextureManager()->get(outputTexture)),
      video(video) {}

Filter::~Filter() = default;

void Filter::setInputTexture(const std::string& name) {
    inputTexture = &video.getTextureManager()->get(name);
}

void Filter::setOutputTexture(const std::string& name) {
    outputTexture = &video.getTextureManager()->get(name);
}

bool Filter::setTarget(orvek::video::Texture& texture) const {
    orvek::video::FBO* fbo = video.getRenderer()->getFBO();
    if (fbo == nullptr) {
        return false;
    }
    fbo->setColorAttachment(texture, 0);
    return true;
}

void Filter::drawClipSpaceQuad() const {
    orvek::video::Renderer& renderer = *video.getRenderer();
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::POSITION, CLIP_SPACE_QUAD, 2, 0);
    renderer.renderElements(orvek::video::Elements::TRIANGLES, 6);
}

// The array sizes are part of the signature: four corners of three and of two floats. Callers may
// pass local arrays, since both attributes are disabled before returning.
void Filter::drawQuad(const float (&positions)[12], const float (&coordinates)[8]) const {
    orvek::video::Renderer& renderer = *video.getRenderer();
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::POSITION, positions, 3, 0);
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0], coordinates, 2, 0);
    renderer.renderElements(orvek::video::Elements::QUADS, 4);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0]);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::POSITION);
}

} // namespace orvek::filter
