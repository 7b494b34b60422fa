/*
 * Checks the scene cameras by sending points through project and unproject and comparing the
 * results with window positions worked out by hand. The fixture holds a stage, its scene and one
 * camera of each kind, both at the origin looking along +x with +y to the left and +z up. Later
 * tests cover when the cached matrices are rebuilt, how a moved ancestor reaches the view, what
 * enable passes to the renderer and how the audio listener is placed. Expected pixels are
 * fractions of the display's width and height, so they hold at whatever resolution the stage has.
 */
#include "engine/Scene/Camera.h"

#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/OrthographicCamera.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/Scene.h"
#include "engine/Video/Display.h"
#include "engine/Video/Renderer.h"
#include "tests/engine/Scene/SceneTesting.h"

namespace {

using orvek::core::Matrix;
using orvek::core::Vector;
using scenetesting::near;

// Counts how often the projection is built.
class CountingCamera : public orvek::scene::PerspectiveCamera {
public:
    using orvek::scene::PerspectiveCamera::PerspectiveCamera;
    // Hides nothing from the camera: it counts the call and returns the base class's matrix, so
    // the tests see real projections.
    Matrix buildProjectionMatrix() const override {
        ++builds;
        return orvek::scene::PerspectiveCamera::buildProjectionMatrix();
    }
    // Mutable because the build method it counts in is const.
    mutable int builds = 0;
};

// Sets an environment variable while it lives.
class Environment {
public:
    // Keeps the name as a bare pointer, so the string must outlive the object; the string literal
    // used below does.
    Environment(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            // Copies the old value, since the pointer from getenv may stop being valid once setenv
            // changes the variable.
            saved = old;
        }
        setenv(name, value, 1);
    }
    ~Environment() {
        // An empty optional means the variable was not set before, which differs from set but
        // empty; in that case it is removed again.
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // A copy would restore the variable a second time, perhaps after someone else has changed it.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* name;
    std::optional<std::string> saved;
};

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        // Looking along x with z up (the identity rotation), the view set once.
        perspective.setPosition(Vector(0.0f, 0.0f, 0.0f));
        orthographic.setPosition(Vector(0.0f, 0.0f, 0.0f));
    }

    // Declared before the scene reference and the cameras, because they are initialised from it,
    // and so destroyed after them.
    scenetesting::Stage stage;
    orvek::scene::Scene& scene = stage.getScene();
    orvek::scene::PerspectiveCamera perspective{scene};
    orvek::scene::OrthographicCamera orthographic{scene};
    const float width = stage.getVideo().getDisplay()->getResolution().getX();
    const float height = stage.getVideo().getDisplay()->getResolution().getY();
};

TEST_F(CameraTest, PerspectiveProjectionMapsTheViewToTheWindow) {
    struct Case {
        const char* what;
        Vector point;
        float x;
        float y;
    };
    // A field of view of 90 degrees both ways: a point as far aside as ahead lies on the edge.
    const Case cases[] = {
        {"straight ahead", Vector(1.5f, 0.0f, 0.0f), 0.5f, 0.5f},
        {"left edge (left is +y)", Vector(1.5f, 1.5f, 0.0f), 0.0f, 0.5f},
        {"right edge", Vector(1.5f, -1.5f, 0.0f), 1.0f, 0.5f},
        {"top edge (window y from the top)", Vector(1.5f, 0.0f, 1.5f), 0.5f, 0.0f},
        {"bottom right corner", Vector(1.2f, -1.2f, -1.2f), 1.0f, 1.0f},
        {"halfway up", Vector(1.2f, 0.0f, 0.6f), 0.5f, 0.25f},
    };
    // For "halfway up", z / x = 0.6 / 1.2 = 0.5 of the half height above the centre; counted from
    // the top that is (1 - 0.5) / 2 = 0.25 of the window height.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector p = perspective.project(c.point);
        EXPECT_NEAR(p.getX(), c.x * width, 1e-2f);
        EXPECT_NEAR(p.getY(), c.y * height, 1e-2f);
        EXPECT_GT(p.getZ(), 0.0f);
        EXPECT_LT(p.getZ(), 1.0f);
        EXPECT_FLOAT_EQ(p.getW(), 1.0f);
    }
    // Depth grows from the near to the far plane.
    EXPECT_NEAR(perspective.project(Vector(1.0f, 0.0f, 0.0f)).getZ(), 0.0f, 1e-5f);
    EXPECT_NEAR(perspective.project(Vector(2.0f, 0.0f, 0.0f)).getZ(), 1.0f, 1e-5f);
    // Only the order is compared, because perspective depth is not linear. With planes at 1 and 2
    // it is 2 - 2 / d, about 0.33 at distance 1.2 and 0.89 at 1.8.
    EXPECT_LT(perspective.project(Vector(1.2f, 0.0f, 0.0f)).getZ(), perspective.project(Vector(1.8f, 0.0f, 0.0f)).getZ());
}

TEST_F(CameraTest, HalfTheZoomDoublesEveryOffsetFromTheCentre) {
    const Vector points[] = {Vector(1.5f, 0.3f, 0.0f), Vector(1.5f, -0.2f, 0.4f), Vector(1.9f, 0.1f, -0.3f)};
    // The centre has z = 0, so subtracting it leaves the depth unchanged for the last check in the
    // loop.
    const Vector centre(width / 2.0f, height / 2.0f, 0.0f);
    for (const Vector& point : points) {
        perspective.setZoom(1.0f);
        const Vector before = perspective.project(point) - centre;
        // Half the zoom halves the extents of the view, so the same point lies twice as far out:
        // (1.5, 0.3, 0) goes from 0.2 to 0.4 of the half width.
        perspective.setZoom(0.5f);
        const Vector after = perspective.project(point) - centre;
        EXPECT_NEAR(after.getX(), 2.0f * before.getX(), 1e-2f);
        EXPECT_NEAR(after.getY(), 2.0f * before.getY(), 1e-2f);
        // Near and far are not scaled.
        EXPECT_NEAR(after.getZ(), before.getZ(), 1e-5f);
    }
}

TEST_F(CameraTest, UnprojectInvertsProject) {
    EXPECT_TRUE(near(perspective.unproject(Vector(width / 2.0f, height / 2.0f, 0.0f, 1.0f)),
                     Vector(1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(near(perspective.unproject(Vector(width / 2.0f, height / 2.0f, 1.0f, 1.0f)),
                     Vector(2.0f, 0.0f, 0.0f, 1.0f)));
    // The window's top left corner at depth 0 is the near plane's corner: distance 1 ahead, 1 to
    // the left (+y) and 1 up (+z).
    EXPECT_TRUE(near(perspective.unproject(Vector(0.0f, 0.0f, 0.0f, 1.0f)), Vector(1.0f, 1.0f, 1.0f, 1.0f)));

    // Moved, turned and zoomed cameras of both kinds.
    const float a = orvek::core::Math::toRadians(30.0f);
    // The arguments run row by row, and the columns are the camera's front, left and up axes. This
    // one turns about y, so the front (cos a, 0, -sin a) dips below the horizon.
    const Matrix turned(std::cos(a), 0.0f, std::sin(a), 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -std::sin(a), 0.0f, std::cos(a),
                        0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    // The casts give both entries one type, which the braced list needs for its element type to be
    // deduced.
    for (orvek::scene::Camera* camera : {static_cast<orvek::scene::Camera*>(&perspective),
                                         static_cast<orvek::scene::Camera*>(&orthographic)}) {
        camera->setPosition(Vector(3.0f, -2.0f, 5.0f));
        camera->setRotation(turned);
        camera->setZoom(0.7f);
        for (const Vector& s : {Vector(0.0f, 0.0f, 0.0f, 1.0f), Vector(width, height, 1.0f, 1.0f),
                                Vector(100.0f, 650.0f, 0.25f, 1.0f), Vector(1000.0f, 20.0f, 0.9f, 1.0f),
                                Vector(width / 2.0f, height / 3.0f, 0.5f, 1.0f)}) {
            // Starts from window points, so each one is sure to lie in the view however the camera
            // is placed. Pixels get a wider tolerance than depth because their values are far
            // larger.
            const Vector back = camera->project(camera->unproject(s));
            EXPECT_NEAR(back.getX(), s.getX(), 0.05f);
            EXPECT_NEAR(back.getY(), s.getY(), 0.05f);
            EXPECT_NEAR(back.getZ(), s.getZ(), 1e-3f);
        }
    }
}

TEST_F(CameraTest, OrthographicProjectionKeepsSizesWithDistance) {
    // The default volume spans -1 to 1 on every axis of the camera.
    const Vector near = orthographic.project(Vector(-1.0f, -1.0f, 0.5f));
    // The two points differ only in x, the viewing direction, so any difference in window x or y
    // would be a perspective effect. Both lie at the right edge (y = -1), and z = 0.5 gives (1 -
    // 0.5) / 2 = 0.25 of the height.
    const Vector far = orthographic.project(Vector(1.0f, -1.0f, 0.5f));
    EXPECT_NEAR(near.getX(), width, 1e-2f);
    EXPECT_NEAR(near.getY(), 0.25f * height, 1e-2f);
    EXPECT_NEAR(far.getX(), near.getX(), 1e-2f);
    EXPECT_NEAR(far.getY(), near.getY(), 1e-2f);
    EXPECT_NEAR(near.getZ(), 0.0f, 1e-5f);
    EXPECT_NEAR(far.getZ(), 1.0f, 1e-5f);
}

TEST_F(CameraTest, TheProjectionIsRebuiltOnlyWhenAskedForAfterAChange) {
    CountingCamera camera(scene);
    camera.setPosition(Vector());
    EXPECT_EQ(camera.builds, 0);
    const Matrix first = camera.getProjectionMatrix();
    EXPECT_EQ(camera.builds, 1);
    camera.project(Vector(1.5f, 0.0f, 0.0f));
    camera.getInverseProjectionMatrix();
    EXPECT_EQ(camera.builds, 1);

    camera.setZoom(0.5f);
    // The values are bottom, far, left, near, right and top, so this moves the far plane to 4.
    camera.setClippingPlanes(orvek::scene::Camera::ClippingPlanes{-1.0f, 4.0f, -1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(camera.builds, 1);
    // Enabling needs the projection, so the two pending changes are settled here by a single
    // build.
    camera.enable();
    EXPECT_EQ(camera.builds, 2);
    EXPECT_NE(camera.getProjectionMatrix(), first);
    EXPECT_TRUE(near(camera.getProjectionMatrix() * camera.getInverseProjectionMatrix(), Matrix()));
    camera.unproject(Vector(1.0f, 1.0f, 0.5f, 1.0f));
    EXPECT_EQ(camera.builds, 2);
}

TEST_F(CameraTest, TheViewFollowsEveryPlacementChangeAlsoOfAnAncestor) {
    auto* rig = new orvek::scene::Container(scene, Vector());
    scene.addChild(rig);
    auto* camera = new orvek::scene::PerspectiveCamera(scene);
    rig->addChild(camera);
    const Vector centre(width / 2.0f, height / 2.0f, 0.0f);
    rig->setPosition(Vector(10.0f, 0.0f, 0.0f));
    // The camera itself is never moved; it stands at x = 10 through the rig, so a point at x =
    // 11.5 is 1.5 straight ahead, between the planes.
    EXPECT_NEAR(camera->project(Vector(11.5f, 0.0f, 0.0f)).getX(), centre.getX(), 1e-2f);
    // A quarter turn of the rig about z: the camera now looks along +y.
    rig->setRotation(Matrix(0.0f, -1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            1.0f));
    const Vector ahead = camera->project(Vector(10.0f, 1.5f, 0.0f));
    EXPECT_NEAR(ahead.getX(), centre.getX(), 1e-2f);
    EXPECT_NEAR(ahead.getY(), height / 2.0f, 1e-2f);
    EXPECT_TRUE(near(camera->getViewMatrix() * camera->getInverseViewMatrix(), Matrix()));
    // The eye sits at the origin of eye space.
    EXPECT_TRUE(near(camera->getViewMatrix() * Vector(10.0f, 0.0f, 0.0f), Vector(0.0f, 0.0f, 0.0f, 1.0f)));
}

TEST_F(CameraTest, EnableHandsTheMatricesToTheRenderer) {
    perspective.setPosition(Vector(1.0f, 2.0f, 3.0f));
    orvek::video::Renderer& renderer = *stage.getVideo().getRenderer();
    // A scaling model matrix is set first, so that the identity expected after enable can only
    // come from a reset.
    renderer.setModelMatrix(Matrix(2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f,
                                   0.0f, 1.0f));
    perspective.enable();
    EXPECT_EQ(renderer.getProjectionMatrix(), perspective.getProjectionMatrix());
    EXPECT_EQ(renderer.getInverseProjectionMatrix(), perspective.getInverseProjectionMatrix());
    EXPECT_EQ(renderer.getViewMatrix(), perspective.getViewMatrix());
    EXPECT_EQ(renderer.getInverseViewMatrix(), perspective.getInverseViewMatrix());
    EXPECT_EQ(renderer.getModelMatrix(), Matrix());
    // With the model matrix back at identity, the combined matrix is just projection times view.
    EXPECT_TRUE(near(renderer.getModelViewProjectionMatrix(),
                     perspective.getProjectionMatrix() * perspective.getViewMatrix()));
}

TEST_F(CameraTest, ZoomScalesOnlyTheFourExtents) {
    // In field order: bottom -1, far 9, left -2, near 0.5, right 3, top 4. A zoom of 0.5 halves
    // all but near and far.
    orvek::scene::Camera::ClippingPlanes planes{-1.0f, 9.0f, -2.0f, 0.5f, 3.0f, 4.0f};
    planes.applyZoom(0.5f);
    EXPECT_FLOAT_EQ(planes.bottom, -0.5f);
    EXPECT_FLOAT_EQ(planes.left, -1.0f);
    EXPECT_FLOAT_EQ(planes.right, 1.5f);
    EXPECT_FLOAT_EQ(planes.top, 2.0f);
    EXPECT_FLOAT_EQ(planes.near, 0.5f);
    EXPECT_FLOAT_EQ(planes.far, 9.0f);
}

TEST_F(CameraTest, SetAsListenerPlacesTheMixersListener) {
    {
        // The stage's scene has no audio, so this call must only warn; the guard gives access to
        // the last warning.
        scenetesting::QuietWarnings quiet;
        perspective.setAsListener();
        EXPECT_NE(quiet.last().find("no audio"), std::string::npos) << quiet.last();
    }
    // OpenAL Soft then uses its null output and needs no sound device. It must be set before the
    // audio object below is created, as the library reads it when it starts.
    Environment drivers("ALSOFT_DRIVERS", "null");
    orvek::audio::Audio audio;
    orvek::scene::Scene heard(stage.getVideo(), nullptr, &audio, nullptr);
    orvek::scene::PerspectiveCamera camera(heard);
    camera.setPosition(Vector(4.0f, 5.0f, 6.0f));
    camera.facePoint(Vector(4.0f, 6.0f, 6.0f));
    camera.setAsListener();
    EXPECT_TRUE(near(audio.getMixer()->getListenerPosition(), Vector(4.0f, 5.0f, 6.0f, 1.0f)));
    // Without a current context OpenAL cannot be asked, so only the mixer's own position is
    // checked then. The six floats are the front vector, here +y, followed by the up vector, +z.
    if (alcGetCurrentContext() != nullptr) {
        float orientation[6] = {};
        alGetListenerfv(AL_ORIENTATION, orientation);
        EXPECT_NEAR(orientation[0], 0.0f, 1e-5f);
        EXPECT_NEAR(orientation[1], 1.0f, 1e-5f);
        EXPECT_NEAR(orientation[2], 0.0f, 1e-5f);
        EXPECT_NEAR(orientation[3], 0.0f, 1e-5f);
        EXPECT_NEAR(orientation[4], 0.0f, 1e-5f);
        EXPECT_NEAR(orientation[5], 1.0f, 1e-5f);
    }
}

} // namespace
