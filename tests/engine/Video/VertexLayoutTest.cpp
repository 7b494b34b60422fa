/*
 * Checks how a VertexLayout turns a list of named attributes into offsets, and what bind() makes
 * of them in GL. Sizes and offsets are counted in floats by the layout and in bytes by GL, so the
 * second test expects four times the numbers of the first. Its GL part needs a current shader and
 * a bound buffer before the layout is bound.
 */
#include "engine/Video/VertexLayout.h"

#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/VertexAttribute.h"
#include "tests/engine/Video/VideoTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using orvek::video::VertexAttribute;
using orvek::video::VertexLayout;

// Interleaved vertex of 3 + 2 + 3 + 4 = 12 floats, or 48 bytes. The order of the calls decides the
// offsets, so both tests depend on it.
VertexLayout modelLayout() {
    VertexLayout layout;
    layout.add(VertexAttribute::POSITION, 3);
    layout.add(VertexAttribute::TEXTURE_COORDINATE[0], 2);
    layout.add(VertexAttribute::NORMAL, 3);
    layout.add(VertexAttribute::TANGENT, 4);
    return layout;
}

TEST(VertexLayout, OffsetsAndSize) {
    VertexLayout empty;
    EXPECT_EQ(empty.getSize(), 0u);
    EXPECT_EQ(empty.getOffset(VertexAttribute::POSITION), 0u);
    EXPECT_FALSE(empty.has(VertexAttribute::POSITION));

    VertexLayout layout = modelLayout();
    EXPECT_EQ(layout.getSize(), 12u);
    // An offset is the sum of the components before the attribute: the normal starts at 3 + 2 = 5.
    // COLOR is absent and yields the whole size, 12, so callers need has() to tell a missing name
    // from a real offset.
    const std::pair<std::string, std::uint32_t> offsets[] = {{VertexAttribute::POSITION, 0},
                                                             {VertexAttribute::TEXTURE_COORDINATE[0], 3},
                                                             {VertexAttribute::NORMAL, 5},
                                                             {VertexAttribute::TANGENT, 8},
                                                             {VertexAttribute::COLOR, 12}};
    for (const auto& [name, offset] : offsets) {
        EXPECT_EQ(layout.getOffset(name), offset) << name;
    }
    EXPECT_FALSE(layout.has(VertexAttribute::COLOR));

    layout.add(VertexAttribute::TEXTURE_COORDINATE[0], 2);
    EXPECT_EQ(layout.getSize(), 14u) << "a repeated name counts";
    EXPECT_EQ(layout.getOffset(VertexAttribute::TEXTURE_COORDINATE[0]), 3u) << "the first one is found";
    EXPECT_EQ(layout.getAttributes().size(), 5u);
    layout.clear();
    EXPECT_EQ(layout.getSize(), 0u);
    EXPECT_TRUE(layout.getAttributes().empty());
}

TEST(VertexLayout, BindPointsEveryAttributeIntoTheBuffer) {
    videotesting::Context context;
    orvek::video::Renderer& renderer = *context->getRenderer();
    // The shader uses all four attributes in its output, because a GLSL linker may drop unused
    // ones, and these would have no location to query.
    orvek::video::Shader shader(*context, "Layout",
                                "attribute vec3 vertexPosition; attribute vec2 vertexTextureCoordinate0;"
                                "attribute vec3 vertexNormal; attribute vec4 vertexTangent; varying vec4 value;"
                                "void main() { value = vec4(vertexTextureCoordinate0, 0.0, 0.0) + vertexTangent"
                                " + vec4(vertexNormal, 0.0); gl_Position = vec4(vertexPosition, 1.0); }",
                                "varying vec4 value; void main() { gl_FragColor = value; }");
    // bind() below receives only the renderer, so the shader has to be current by then.
    shader.bind();
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    // GL ties each attribute pointer to the buffer bound at that moment and then takes the pointer
    // as a byte offset into it.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Room for three vertices without content, as nothing is drawn.
    glBufferData(GL_ARRAY_BUFFER, 48 * 3, nullptr, GL_STATIC_DRAW);

    const VertexLayout layout = modelLayout();
    layout.bind(renderer);
    struct Expected {
        std::string name;
        std::uintptr_t offset;
        GLint components;
    };
    // Byte offsets at four bytes per float: 3 * 4 = 12, 5 * 4 = 20, 8 * 4 = 32.
    const Expected expected[] = {{VertexAttribute::POSITION, 0, 3},
                                 {VertexAttribute::TEXTURE_COORDINATE[0], 12, 2},
                                 {VertexAttribute::NORMAL, 20, 3},
                                 {VertexAttribute::TANGENT, 32, 4}};
    for (const auto& [name, offset, components] : expected) {
        const GLuint location = static_cast<GLuint>(shader.getAttributeLocation(name));
        GLint enabled = 0;
        GLint stride = 0;
        GLint size = 0;
        void* pointer = nullptr;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        EXPECT_EQ(enabled, GL_TRUE) << name;
        EXPECT_EQ(stride, 48) << name;
        EXPECT_EQ(size, components) << name;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), offset) << name;
    }
    layout.unbind(renderer);
    // Starts at 1 so that a query that writes nothing cannot pass as disabled.
    GLint enabled = 1;
    glGetVertexAttribiv(static_cast<GLuint>(shader.getAttributeLocation(VertexAttribute::NORMAL)),
                        GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
}

} // namespace
