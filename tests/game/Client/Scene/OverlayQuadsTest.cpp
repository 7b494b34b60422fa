/*
 * Checks the vertices and indices that OverlayQuads writes into a mesh, once without and once with
 * a colour per vertex. Each case creates a named mesh, fills it twice with the same two quads,
 * clearing it before each fill, and compares the result with a hand-written table of corners. The
 * mesh is removed by its name at the end of the case.
 */
#include "game/Client/Scene/Overlay/OverlayQuads.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "tests/game/Client/Scene/MapTesting.h"

namespace {

using orvek::core::Vector;
using tarsune::client::scene::overlay::OverlayQuads;

TEST(OverlayQuadsTest, QuadsRunCounterclockwiseWithTheirTextureAndTheColourOfAColouredMesh) {
    orvek::video::Video& video = maptesting::Window::get().getVideo();
    const Vector green(0.0f, 1.0f, 0.0f, 0.5f);
    struct Case {
        const char* name;
        bool colored;
        // Floats per vertex: three of position and two of texture coordinates make 5, and a colour
        // adds four to make 9.
        std::uint32_t size;
    };
    for (const Case& c : {Case{"Test/PlainQuads", false, 5}, Case{"Test/ColouredQuads", true, 9}}) {
        SCOPED_TRACE(c.name);
        orvek::video::Mesh& mesh = OverlayQuads::createMesh(video, c.name, GL_TRIANGLES, c.colored);
        ASSERT_EQ(video.getMeshManager()->contains(c.name), &mesh);
        ASSERT_EQ(mesh.getVertexLayout().getSize(), c.size);
        for (int pass = 0; pass < 2; ++pass) {
            // A second pass over a cleared mesh starts again at vertex 0.
            OverlayQuads::clear(mesh);
            // The sizes are half extents: 10 around x = 100 gives 90 to 110. The centre's z of 7
            // does not reach the corners, which are expected at z = 0.
            OverlayQuads::add(mesh, Vector(100.0f, 50.0f, 7.0f, 1.0f), 10.0f, 5.0f, c.colored ? &green : nullptr);
            OverlayQuads::add(mesh, Vector(-20.0f, 0.0f, 0.0f, 1.0f), 2.0f, 2.0f, c.colored ? &green : nullptr);
            ASSERT_EQ(mesh.getVertexCount(), 8u);
            // The second quad repeats the first one's pattern, shifted by four vertices.
            EXPECT_EQ(mesh.getIndices(), (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
            const std::vector<std::vector<float>> corners = {{90, 45, 0, 0, 0},  {110, 45, 0, 1, 0},
                                                             {110, 55, 0, 1, 1}, {90, 55, 0, 0, 1},
                                                             {-22, -2, 0, 0, 0}, {-18, -2, 0, 1, 0},
                                                             {-18, 2, 0, 1, 1},  {-22, 2, 0, 0, 1}};
            for (std::uint32_t v = 0; v < 8; ++v) {
                const float* vertex = mesh.getVertex(v);
                for (std::size_t i = 0; i < 5; ++i) {
                    EXPECT_EQ(vertex[i], corners[v][i]) << "vertex " << v << ", value " << i;
                }
                if (c.colored) {
                    EXPECT_EQ(Vector(vertex[5], vertex[6], vertex[7], vertex[8]), green) << "vertex " << v;
                }
            }
        }
        video.getMeshManager()->remove(c.name, true);
    }
}

} // namespace
