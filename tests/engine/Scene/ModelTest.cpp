#include "engine/Scene/Model.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Scene/Scene.h"
#include "engine/Scene/SimpleModel.h"
#include "engine/Video/Elements.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/VertexAttribute.h"
#include "tests/engine/Video/VideoTesting.h"

namespace {

using orvek::core::Vector;
using orvek::video::Mesh;

// Under a GL context: a mesh of two quads in clip space, the left half and the
// right half of the window, and an index mesh that holds the right quad only.
class ModelDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<orvek::scene::Scene>(*context, nullptr, nullptr, nullptr);
        auto* halves = new Mesh(*context, "Halves", "");
        halves->getVertexLayout().add(orvek::video::VertexAttribute::POSITION, 3);
        halves->getVertices() = {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, 1, 0, 0, -1, 0, 1, -1, 0, 1, 1, 0, 0, 1, 0};
        halves->setIndices({0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4});
        halves->build();
        context->getMeshManager()->set(halves);
        auto* right = new Mesh(*context, "Right", "");
        right->setIndices({4, 5, 6, 6, 7, 4});
        context->getMeshManager()->set(right);
        auto* shader = new orvek::video::Shader(*context, "Flat",
                                  "attribute vec3 vertexPosition;\n"
                                  "void main() { gl_Position = vec4(vertexPosition, 1.0); }\n",
                                  "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n");
        context->getShaderManager()->set(shader);
        shader->bind();
    }
    void TearDown() override { scene.reset(); }

    // The red channel of the left and right halves after drawing the model over black.
    std::vector<int> draw(orvek::scene::Model& model) {
        orvek::video::Renderer& renderer = *context->getRenderer();
        renderer.setViewport(Vector(0.0f, 0.0f), Vector(64.0f, 64.0f));
        renderer.setClearColor(orvek::core::Color(0.0f, 0.0f, 0.0f, 1.0f));
        renderer.clearColorBuffer();
        renderer.setCullFace(orvek::video::Renderer::CULL_NONE);
        model.render();
        const std::vector<unsigned char> pixels = renderer.getPixels(Vector(64.0f, 64.0f));
        const std::size_t row = 32 * 64 * 3;
        return {pixels[row + 16 * 3 + 1], pixels[row + 48 * 3 + 1]};
    }

    videotesting::Context context{64, 64};
    std::unique_ptr<orvek::scene::Scene> scene;
};

TEST_F(ModelDrawing, AMeshIndexDrawsItsElementsOverTheMeshsVertices) {
    orvek::scene::SimpleModel model(*scene, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(draw(model), (std::vector<int>{0, 0}));
    model.setMesh("Halves");
    EXPECT_EQ(draw(model), (std::vector<int>{255, 255}));
    model.setMeshIndex("Right");
    EXPECT_EQ(model.getMeshIndex(), &context->getMeshManager()->get("Right"));
    EXPECT_EQ(draw(model), (std::vector<int>{0, 255}));
    model.setMeshIndex("Missing");
    EXPECT_EQ(model.getMeshIndex(), nullptr);
    EXPECT_EQ(draw(model), (std::vector<int>{255, 255}));
}

} // namespace
