#pragma once

#include <string>

namespace orvek::video {
class Texture;
class Video;
} // namespace orvek::video

namespace orvek::filter {

// One full-screen pass, or a short fixed series of them, that reads a named
// texture and writes another through the framebuffer object bound when apply
// runs: before each pass the pass's target texture becomes that framebuffer's
// colour attachment 0, and after apply the last target stays attached.
// Textures come from the video module's texture manager by name and are not
// owned. Main thread only.
class Filter {
public:
    // Throws the texture manager's error for a name it lacks.
    Filter(orvek::video::Video& video, const std::string& inputTexture, const std::string& outputTexture);
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;
    virtual ~Filter();

    // Draws nothing when no framebuffer object is bound: the window's own
    // framebuffer takes no texture attachments.
    virtual void apply() = 0;

    orvek::video::Texture* getInputTexture() const { return inputTexture; }
    orvek::video::Texture* getOutputTexture() const { return outputTexture; }
    orvek::video::Video& getVideo() const { return video; }
    // Each looks the name up again and throws for a name the manager lacks,
    // keeping the texture it had.
    void setInputTexture(const std::string& name);
    void setOutputTexture(const std::string& name);

protected:
    // Makes the texture colour attachment 0 of the bound framebuffer object;
    // false when none is bound.
    bool setTarget(orvek::video::Texture& texture) const;
    // Two triangles over clip space, (-1, -1) to (1, 1), on "vertexPosition";
    // the position array stays enabled.
    void drawClipSpaceQuad() const;
    // One quad of four corners: three-float positions on "vertexPosition" and
    // two-float texture coordinates on "vertexTextureCoordinate0", after which
    // both arrays are disabled.
    void drawQuad(const float (&positions)[12], const float (&coordinates)[8]) const;

    orvek::video::Texture* inputTexture;
    orvek::video::Texture* outputTexture;
    orvek::video::Video& video;
};

} // namespace orvek::filter
