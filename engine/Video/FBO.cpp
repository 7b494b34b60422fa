/*
 * Wraps a GL framebuffer object whose attachments are looked up by name in the texture manager. A
 * build deletes any earlier object, creates a new one, binds it through the renderer, attaches the
 * textures and then gives drawing back to the window's framebuffer. The attachment calls act on
 * whatever framebuffer is bound, so the binding has to come before them.
 */
#include <GL/glew.h>

#include "engine/Video/FBO.h"

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace orvek::video {

const std::uint32_t FBO::ATTACHMENT_COLOR[FBO::COLOR_SLOTS] = {GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT,
                                                              GL_COLOR_ATTACHMENT2_EXT, GL_COLOR_ATTACHMENT3_EXT};
const std::uint32_t FBO::ATTACHMENT_DEPTH = GL_DEPTH_ATTACHMENT_EXT;

FBO::FBO(Video& video, const std::string& name, const std::string& colorTexture, const std::string& depthTexture)
    : orvek::core::Resource(name, ""),
      depthTextureName(depthTexture),
      framebufferName(0),
      textureManager(video.getTextureManager()),
      video(video) {
    colorTextureNames[0] = colorTexture;
    try {
        build();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so a GL object
        // created by then must be deleted here.
        release();
        throw;
    }
}

FBO::~FBO() {
    release();
}

void FBO::build() {
    // A repeated build replaces the GL object instead of losing its name; the texture names
    // survive the release and are attached again.
    release();
    GLuint name = 0;
    glGenFramebuffersEXT(1, &name);
    framebufferName = name;
    bind();
    try {
        for (unsigned int slot = 0; slot < COLOR_SLOTS; ++slot) {
            if (!colorTextureNames[slot].empty()) {
                setColorAttachment(textureManager->get(colorTextureNames[slot]), slot);
            }
        }
        if (!depthTextureName.empty()) {
            setDepthAttachment(textureManager->get(depthTextureName));
        }
    } catch (...) {
        video.getRenderer()->setFBO(nullptr);
        throw;
    }
    video.getRenderer()->setFBO(nullptr);
}

void FBO::release() {
    Renderer& renderer = *video.getRenderer();
    // The renderer has to let go of this object first, or it would go on pointing at one whose GL
    // name is gone.
    if (renderer.getFBO() == this) {
        renderer.setFBO(nullptr);
    }
    if (framebufferName != 0) {
        GLuint name = framebufferName;
        glDeleteFramebuffersEXT(1, &name);
        // Zero stands for "nothing built", so a second release, such as the destructor's after an
        // explicit one, deletes nothing.
        framebufferName = 0;
    }
}

void FBO::bind() {
    video.getRenderer()->setFBO(this);
}

void FBO::checkSlot(unsigned int slot) {
    if (slot >= COLOR_SLOTS) {
        ORVEK_THROW("Colour attachment slot " + orvek::core::toString(slot) + " is out of range (0 to 3).");
    }
}

void FBO::setColorAttachment(Texture& texture, unsigned int slot) {
    checkSlot(slot);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, ATTACHMENT_COLOR[slot], GL_TEXTURE_2D, texture.getID(), 0);
    colorTextureNames[slot] = texture.getName();
}

void FBO::setDepthAttachment(Texture& texture) {
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, ATTACHMENT_DEPTH, GL_TEXTURE_2D, texture.getID(), 0);
    depthTextureName = texture.getName();
}

Texture* FBO::getColorTexture(unsigned int slot) const {
    if (slot >= COLOR_SLOTS || colorTextureNames[slot].empty()) {
        return nullptr;
    }
    return textureManager->contains(colorTextureNames[slot]);
}

const std::string& FBO::getColorTextureName(unsigned int slot) const {
    checkSlot(slot);
    return colorTextureNames[slot];
}

bool FBO::isComplete() const {
    return glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
}

// GL keeps the draw buffer as part of the framebuffer bound at the time, so the object must be
// bound before its target is chosen.
void FBO::setTarget(std::uint32_t buffer) {
    glDrawBuffer(buffer);
}

void FBO::setTargets(const std::uint32_t* buffers, unsigned int count) {
    glDrawBuffers(static_cast<GLsizei>(count), buffers);
}

} // namespace orvek::video
