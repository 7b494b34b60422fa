/*
 * Checks on a live GL context how a framebuffer object keeps its attachments, and how it and the
 * renderer's current framebuffer change together. The first test takes one object through
 * construction, a new colour attachment, a release and rebuild of the display's resources and the
 * loss of a texture; the second covers refused attachments and the highest slot accepted. Textures
 * go into the texture manager first, because the object is given names and not textures when it is
 * constructed. What the engine reports is compared with what GL returns for the bound framebuffer.
 */
#include "engine/Video/FBO.h"

#include "engine/Core/Exception.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "tests/engine/Video/VideoTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvek::core::Vector;
using orvek::video::FBO;
using orvek::video::Texture;

// GL answers for the framebuffer bound at the moment of the call, so the object under test has to
// be bound first.
GLint attachedName(GLenum attachment) {
    GLint name = 0;
    glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, attachment,
                                             GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &name);
    return name;
}

GLint boundFramebuffer() {
    GLint name = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &name);
    return name;
}

// The manager takes the raw pointer and the tests never delete it; the returned reference is for
// use while the manager still holds the texture.
Texture& addTexture(orvek::video::Video& video, const std::string& name, unsigned int format) {
    Texture* texture = new Texture(video, name, Vector(32.0f, 32.0f), format, Texture::LINEAR);
    video.getTextureManager()->set(texture);
    return *texture;
}

TEST(FBO, KeepsItsAttachmentsByNameAcrossATextureRebuild) {
    videotesting::Context context;
    orvek::video::Video& video = *context;
    orvek::video::Renderer& renderer = *video.getRenderer();
    addTexture(video, "PostEffects0", Texture::RGB8);
    Texture& second = addTexture(video, "PostEffects1", Texture::RGB8);
    addTexture(video, "PostEffectsDepth", Texture::DEPTH24);

    FBO* fbo = new FBO(video, "PostEffects", "PostEffects0", "PostEffectsDepth");
    video.getFBOManager()->set(fbo);
    EXPECT_NE(fbo->getID(), 0u);
    EXPECT_EQ(renderer.getFBO(), nullptr) << "build leaves the window's framebuffer current";
    EXPECT_EQ(boundFramebuffer(), 0);
    EXPECT_EQ(fbo->getColorTexture(0), &video.getTextureManager()->get("PostEffects0"));
    for (unsigned int slot : {1u, 2u, 3u, 4u, 100u}) {
        EXPECT_EQ(fbo->getColorTexture(slot), nullptr) << slot;
    }

    fbo->bind();
    EXPECT_TRUE(fbo->isComplete());
    // This replaces the constructor's "PostEffects0", so that the rebuild below can tell the last
    // attached name from the first one.
    fbo->setColorAttachment(second, 0);
    EXPECT_EQ(attachedName(GL_COLOR_ATTACHMENT0_EXT), static_cast<GLint>(second.getID()));

    // What a mode switch does: everything released, then built again with new names.
    const GLuint oldFramebuffer = fbo->getID();
    video.getDisplay()->releaseResources();
    EXPECT_EQ(fbo->getID(), 0u);
    EXPECT_EQ(renderer.getFBO(), nullptr) << "releasing the current one sets the window's framebuffer";
    EXPECT_FALSE(glIsFramebufferEXT(oldFramebuffer));
    EXPECT_EQ(second.getID(), 0u);
    video.getDisplay()->buildResources();
    // Without a new non-zero name the attachment check below could pass with 0 on both sides.
    ASSERT_NE(second.getID(), 0u);
    EXPECT_EQ(boundFramebuffer(), 0);

    fbo->bind();
    EXPECT_EQ(attachedName(GL_COLOR_ATTACHMENT0_EXT), static_cast<GLint>(second.getID()))
        << "slot 0 holds the texture attached last, by name";
    EXPECT_EQ(attachedName(GL_DEPTH_ATTACHMENT_EXT),
              static_cast<GLint>(video.getTextureManager()->get("PostEffectsDepth").getID()));
    EXPECT_TRUE(fbo->isComplete());
    EXPECT_EQ(fbo->getColorTextureName(0), "PostEffects1");

    // A build while current still ends on the window's framebuffer.
    fbo->build();
    EXPECT_EQ(renderer.getFBO(), nullptr);

    // A texture that left the manager is no longer handed out.
    video.getTextureManager()->remove("PostEffects1", true);
    EXPECT_EQ(fbo->getColorTexture(0), nullptr);
}

TEST(FBO, RefusedAttachments) {
    videotesting::Context context;
    orvek::video::Video& video = *context;
    Texture& color = addTexture(video, "Color", Texture::RGBA8);

    try {
        // The constructor throws, so this object never exists and its destructor does not run; a
        // pointer to it left in the renderer would dangle.
        FBO missing(video, "Missing", "Color", "NoSuchDepth");
        ADD_FAILURE() << "a missing texture must be refused";
    } catch (const orvek::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("\"NoSuchDepth\" does not exist."), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(video.getRenderer()->getFBO(), nullptr) << "the renderer forgets the failed object";
    EXPECT_EQ(boundFramebuffer(), 0);

    FBO fbo(video, "Target", "Color", "");
    fbo.bind();
    // Slots 0 to 3 are accepted: 4 throws, while 3, the last one, works below.
    EXPECT_THROW(fbo.setColorAttachment(color, 4), orvek::core::Exception);
    fbo.setColorAttachment(color, 3);
    EXPECT_EQ(fbo.getColorTextureName(3), "Color");
    EXPECT_EQ(attachedName(GL_COLOR_ATTACHMENT3_EXT), static_cast<GLint>(color.getID()));
    // The local object is destroyed before the context, so the renderer is made to let go of it
    // first.
    video.getRenderer()->setFBO(nullptr);
}

} // namespace
