// The scene runner: what of a frame reaches the scene it drives, with and
// without a render gate, and the window's drawing state it gives back.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Video/Renderer.h"
#include "game/Client/GUI/RenderGate.h"
#include "game/Client/GUI/SceneRunner.h"
#include "tests/game/Client/Scene/MapTesting.h"

namespace {

// Counts what reaches it; drawing leaves the state a scene may leave.
class CountingScene : public orvek::core::Component {
public:
    explicit CountingScene(orvek::video::Renderer& renderer) : renderer(renderer) {}

    bool handle() override {
        ++handled;
        return true;
    }
    void update(unsigned int) override { ++updated; }
    void render() override {
        ++rendered;
        renderer.setBlending(false);
        renderer.setDepthTest(true);
    }

    orvek::video::Renderer& renderer;
    int handled = 0;
    int updated = 0;
    int rendered = 0;
};

class FlagGate : public tarsune::client::gui::RenderGate {
public:
    explicit FlagGate(bool open) : open(open) {}
    bool isOpen() const override { return open; }
    bool open;
};

TEST(SceneRunnerTest, AClosedGateLeavesOnlyThePictureOutAndTheWindowStateComesBack) {
    orvek::video::Video& video = maptesting::Window::get().getVideo();
    orvek::video::Renderer& renderer = *video.getRenderer();
    struct Case {
        std::string name;
        std::optional<bool> gate;  // none: no gate installed
        int rendered;
    };
    for (const Case& c : std::vector<Case>{{"no gate", std::nullopt, 1}, {"an open gate", true, 1},
                                           {"a closed gate", false, 0}}) {
        SCOPED_TRACE(c.name);
        CountingScene scene(renderer);
        tarsune::client::gui::SceneRunner runner(&scene, video, true);
        FlagGate gate(c.gate.value_or(true));
        if (c.gate.has_value()) {
            runner.setRenderGate(&gate);
        }
        // State a widget drawn before the scene may leave.
        renderer.setBlending(false);
        renderer.setDepthTest(true);
        EXPECT_TRUE(runner.handle());
        runner.update(16);
        runner.render();
        EXPECT_EQ(scene.handled, 1);
        EXPECT_EQ(scene.updated, 1);
        EXPECT_EQ(scene.rendered, c.rendered);
        EXPECT_TRUE(renderer.isBlending());
        EXPECT_FALSE(renderer.isDepthTest());
    }
}

TEST(SceneRunnerTest, TheGateIsAskedEveryFrame) {
    orvek::video::Video& video = maptesting::Window::get().getVideo();
    CountingScene scene(*video.getRenderer());
    tarsune::client::gui::SceneRunner runner(&scene, video, false);
    FlagGate gate(false);
    runner.setRenderGate(&gate);
    runner.render();
    EXPECT_EQ(scene.rendered, 0);
    gate.open = true;
    runner.render();
    EXPECT_EQ(scene.rendered, 1);
    runner.setRenderGate(nullptr);
    gate.open = false;
    runner.render();
    EXPECT_EQ(scene.rendered, 2);
    // A runner without input hands the scene none.
    EXPECT_FALSE(runner.handle());
    EXPECT_EQ(scene.handled, 0);
}

} // namespace
