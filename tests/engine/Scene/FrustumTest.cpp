#include "engine/Scene/Frustum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Scene/OrthographicCamera.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/Scene.h"
#include "tests/engine/Scene/SceneTesting.h"

namespace {

using orvek::core::Matrix;
using orvek::core::Vector;
using scenetesting::near;

class FrustumTest : public ::testing::Test {
protected:
    scenetesting::Stage stage;
    orvek::scene::Scene& scene = stage.getScene();
};

// Turned about z by the first angle, then about the new left axis by the second (degrees).
Matrix orientation(float yaw, float pitch) {
    const float y = orvek::core::Math::toRadians(yaw);
    const float p = orvek::core::Math::toRadians(pitch);
    const Matrix aroundZ(std::cos(y), -std::sin(y), 0.0f, 0.0f, std::sin(y), std::cos(y), 0.0f, 0.0f, 0.0f, 0.0f, 1.0f,
                         0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    const Matrix aroundY(std::cos(p), 0.0f, std::sin(p), 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -std::sin(p), 0.0f, std::cos(p),
                         0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    return aroundZ * aroundY;
}

TEST_F(FrustumTest, CornersOfTheDefaultPerspectiveVolume) {
    orvek::scene::PerspectiveCamera camera(scene);
    camera.setPosition(Vector());
    orvek::scene::Frustum frustum;
    frustum.extract(camera);
    const std::vector<Vector> expected = {
        Vector(1.0f, 1.0f, 1.0f),  Vector(1.0f, -1.0f, 1.0f),  Vector(1.0f, -1.0f, -1.0f), Vector(1.0f, 1.0f, -1.0f),
        Vector(2.0f, 2.0f, 2.0f),  Vector(2.0f, -2.0f, 2.0f),  Vector(2.0f, -2.0f, -2.0f), Vector(2.0f, 2.0f, -2.0f),
    };
    ASSERT_EQ(frustum.getCornerPoints().size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(near(frustum.getCornerPoints()[i], expected[i])) << "corner " << i;
    }
    // Points on the faces left, right, bottom, top, near and far: the middles
    // of one diagonal of each.
    const std::vector<Vector> centres = {Vector(1.5f, 1.5f, -0.5f), Vector(1.5f, -1.5f, -0.5f),
                                         Vector(1.5f, 0.5f, -1.5f), Vector(1.5f, -0.5f, 1.5f),
                                         Vector(1.0f, 0.0f, 0.0f),  Vector(2.0f, 0.0f, 0.0f)};
    ASSERT_EQ(frustum.getCenterPoints().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(near(frustum.getCenterPoints()[i], centres[i])) << "centre " << i;
    }
    EXPECT_TRUE(near(frustum.getNormals()[4], Vector(-1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(near(frustum.getNormals()[5], Vector(1.0f, 0.0f, 0.0f)));
}

TEST_F(FrustumTest, NormalsPointOutwardsAndTheBoxIsTight) {
    struct Case {
        const char* what;
        bool perspective;
        Vector position;
        float yaw;
        float pitch;
        float zoom;
    };
    const Case cases[] = {
        {"perspective at rest", true, Vector(), 0.0f, 0.0f, 1.0f},
        {"perspective moved and turned", true, Vector(5.0f, -3.0f, 2.0f), 130.0f, -35.0f, 1.0f},
        {"perspective zoomed in", true, Vector(1.0f, 1.0f, 1.0f), -60.0f, 20.0f, 0.3f},
        {"orthographic at rest", false, Vector(), 0.0f, 0.0f, 1.0f},
        {"orthographic turned", false, Vector(-4.0f, 2.0f, 8.0f), 45.0f, 60.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<orvek::scene::Camera> camera;
        if (c.perspective) {
            camera = std::make_unique<orvek::scene::PerspectiveCamera>(scene);
        } else {
            camera = std::make_unique<orvek::scene::OrthographicCamera>(scene);
        }
        camera->setPosition(c.position);
        camera->setRotation(orientation(c.yaw, c.pitch));
        camera->setZoom(c.zoom);
        orvek::scene::Frustum frustum;
        // Twice: every step replaces what the last extraction left.
        frustum.extract(*camera);
        frustum.extract(*camera);
        const std::vector<Vector>& corners = frustum.getCornerPoints();
        ASSERT_EQ(corners.size(), 8u);
        ASSERT_EQ(frustum.getNormals().size(), 6u);
        ASSERT_EQ(frustum.getCenterPoints().size(), 6u);
        Vector inside(0.0f, 0.0f, 0.0f);
        for (const Vector& corner : corners) {
            inside += corner / 8.0f;
        }
        for (std::size_t face = 0; face < 6; ++face) {
            const Vector& normal = frustum.getNormals()[face];
            EXPECT_NEAR(normal.getLength(), 1.0f, 1e-4f) << "face " << face;
            EXPECT_LT(normal.getScalarProduct(inside - frustum.getCenterPoints()[face]), 0.0f) << "face " << face;
        }
        const orvek::core::Box& box = frustum.getBoundingBox();
        for (int axis = 0; axis < 3; ++axis) {
            float least = corners[0][axis];
            float most = corners[0][axis];
            for (const Vector& corner : corners) {
                EXPECT_TRUE(box.contains(corner));
                least = std::min(least, corner[axis]);
                most = std::max(most, corner[axis]);
            }
            EXPECT_FLOAT_EQ(box.getMinCorner()[axis], least);
            EXPECT_FLOAT_EQ(box.getMaxCorner()[axis], most);
        }
        EXPECT_FLOAT_EQ(box.getMinCorner().getW(), 1.0f);
        EXPECT_FLOAT_EQ(box.getMaxCorner().getW(), 1.0f);
    }
}

TEST_F(FrustumTest, AFreshFrustumIsEmpty) {
    orvek::scene::Frustum frustum;
    EXPECT_TRUE(frustum.getCornerPoints().empty());
    EXPECT_TRUE(frustum.getNormals().empty());
    EXPECT_TRUE(near(frustum.getBoundingBox().getMinCorner(), Vector(0.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(near(frustum.getBoundingBox().getMaxCorner(), Vector(0.0f, 0.0f, 0.0f, 1.0f)));
}

} // namespace
