#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvek::video {

class Renderer;

// How the floats of one vertex of an interleaved vertex array are laid out:
// named attributes, each with its number of float components, one after the
// other. Offsets and the size are counted in floats.
class VertexLayout {
public:
    using Attributes = std::vector<std::pair<std::string, std::uint32_t>>;

    VertexLayout();

    void add(const std::string& name, std::uint32_t count);
    void clear();
    const Attributes& getAttributes() const { return attributes; }
    std::uint32_t getSize() const { return size; }
    bool has(const std::string& name) const;
    // The offset of the first attribute of that name; the size when there is none.
    std::uint32_t getOffset(const std::string& name) const;
    // Points every attribute at the bound vertex buffer through the renderer.
    void bind(Renderer& renderer) const;
    void unbind(Renderer& renderer) const;

private:
    Attributes attributes;
    std::uint32_t size;
};

} // namespace orvek::video
