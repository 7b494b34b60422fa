#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Core/Resource.h"

namespace orvek::video {

class Texture;
class TextureManager;
class Video;

// An offscreen render target: a GL framebuffer object with up to four colour
// attachments and one depth attachment, each a texture of the texture manager.
// Attachments are remembered by texture name, so a build after the textures
// were rebuilt attaches the new GL textures of the same names.
class FBO : public orvek::core::Resource {
public:
    static constexpr unsigned int COLOR_SLOTS = 4;
    // GL_COLOR_ATTACHMENT0_EXT to GL_COLOR_ATTACHMENT3_EXT.
    static const std::uint32_t ATTACHMENT_COLOR[COLOR_SLOTS];
    // GL_DEPTH_ATTACHMENT_EXT.
    static const std::uint32_t ATTACHMENT_DEPTH;

    // Builds at once: the context must be current and every named texture held
    // by the texture manager (an empty name attaches nothing). A failed build
    // leaves the renderer with the window's framebuffer.
    FBO(Video& video, const std::string& name, const std::string& colorTexture, const std::string& depthTexture);
    ~FBO() override;

    void build() override;
    void release() override;

    void bind();
    std::uint32_t getID() const { return framebufferName; }
    // Attach to whichever framebuffer object is bound and remember the name;
    // slots 0 to 3, others throw.
    void setColorAttachment(Texture& texture, unsigned int slot);
    void setDepthAttachment(Texture& texture);
    // Null for an empty slot, a slot above 3, or a name the manager no longer holds.
    Texture* getColorTexture(unsigned int slot) const;
    const std::string& getColorTextureName(unsigned int slot) const;
    const std::string& getDepthTextureName() const { return depthTextureName; }
    // Whether the framebuffer bound now is complete.
    bool isComplete() const;

    static void setTarget(std::uint32_t buffer);
    static void setTargets(const std::uint32_t* buffers, unsigned int count);

private:
    static void checkSlot(unsigned int slot);

    std::array<std::string, COLOR_SLOTS> colorTextureNames;
    std::string depthTextureName;
    std::uint32_t framebufferName;
    TextureManager* textureManager;
    Video& video;
};

} // namespace orvek::video
