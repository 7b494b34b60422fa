/*
 * Describes an interleaved vertex by an ordered attribute list, from which offsets are summed on
 * demand. The running size is kept equal to the sum of all counts.
 */
#include "engine/Video/VertexLayout.h"

#include <cstddef>

#include "engine/Video/Renderer.h"

namespace orvek::video {

VertexLayout::VertexLayout() : size(0) {}

void VertexLayout::add(const std::string& name, std::uint32_t count) {
    attributes.emplace_back(name, count);
    size += count;
}

void VertexLayout::clear() {
    attributes.clear();
    size = 0;
}

bool VertexLayout::has(const std::string& name) const {
    for (const auto& attribute : attributes) {
        if (attribute.first == name) {
            return true;
        }
    }
    return false;
}

// With position 3, normal 3 and texture coordinate 2, the last starts at 3 + 3 = 6; an unknown
// name runs through to 8.
std::uint32_t VertexLayout::getOffset(const std::string& name) const {
    std::uint32_t offset = 0;
    for (const auto& attribute : attributes) {
        if (attribute.first == name) {
            return offset;
        }
        offset += attribute.second;
    }
    return offset;
}

void VertexLayout::bind(Renderer& renderer) const {
    std::size_t offset = 0;
    for (const auto& attribute : attributes) {
        // An offset into the bound buffer, passed where a client pointer would go.
        const float* pointer = reinterpret_cast<const float*>(offset * sizeof(float));
        // In that layout each call gets 8 * 4 = 32 bytes as the vertex size, and the texture
        // coordinate starts at byte 24.
        renderer.enableVertexAttribute(attribute.first, pointer, attribute.second, size * sizeof(float));
        offset += attribute.second;
    }
}

// Walks the current list, so the layout must not change between bind and unbind.
void VertexLayout::unbind(Renderer& renderer) const {
    for (const auto& attribute : attributes) {
        renderer.disableVertexAttribute(attribute.first);
    }
}

} // namespace orvek::video
