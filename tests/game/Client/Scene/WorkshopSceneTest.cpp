// The unit-design preview: which design it shows and in which colour, how
// its camera eases and its unit turns, and what it draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/Core/Math.h"
#include "engine/Core/Matrix.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/ShadowMap.h"
#include "engine/Scene/SimpleModel.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/PNG.h"
#include "game/Client/Scene/Unit/Unit.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/Client/Scene/WorkshopScene.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "tests/game/Client/Scene/MapTesting.h"

namespace {

using orvek::core::Color;
using orvek::core::Vector;
using tarsune::client::scene::WorkshopScene;

// Each test calls open() first, because workshop stays null and spec() has no world to look in
// until then. The preview is built on top of the world scene, so the two are dropped in the
// reverse order.
class WorkshopSceneTest : public maptesting::MapTest {
protected:
    void TearDown() override {
        // The preview was constructed from a reference to the world, so it has to go before the
        // base class takes the world down.
        workshop.reset();
        MapTest::TearDown();
    }

    // The world scene makes the shared shadow textures the preview draws with.
    void open(const std::string& name, const Vector& size = Vector(320.0f, 240.0f, 0.0f, 1.0f)) {
        makeScene();
        maptesting::Window& window = maptesting::Window::get();
        workshop = std::make_unique<WorkshopScene>(*world, window.getVideo(), nullptr, nullptr, &window.getInput(),
                                                   name, size);
    }

    // Leaves device and armour at "None" and, by default, the weapon too, so a test names only
    // what it is about. The names are looked up in the managers of the world that open() brought
    // up.
    tarsune::world::UnitSpec spec(const std::string& type, const std::string& weapon = "None") const {
        return tarsune::world::UnitSpec(*world, world->getUnitTypeManager().get(type),
                                        world->getWeaponTypeManager().get(weapon),
                                        world->getDeviceTypeManager().get("None"),
                                        world->getArmorTypeManager().get("None"));
    }

    // Draws the design turned for the given time and keeps the picture as
    // the named file among the scene tests' artefacts.
    std::vector<unsigned char> draw(const tarsune::world::UnitSpec& design, const Color& colour,
                                    const std::string& file) {
        workshop->setUnitSpec(&design, colour);
        // One step of 400 ms completes the camera's easing, and the 17 ms step after it is an
        // ordinary frame. At 36 degrees a second the unit has turned about 15 degrees (14.4 + 0.6)
        // in the picture, the same for each fresh scene.
        workshop->update(400);
        workshop->update(17);
        workshop->render();
        maptesting::Window& window = maptesting::Window::get();
        // The preview is rendered into its own frame buffer, and the pixels are read from
        // whichever one is bound. The display's buffer is bound again afterwards so that later
        // drawing and reading go to the window.
        window.getVideo().getFBOManager()->get("Workshop").bind();
        std::vector<unsigned char> pixels = window.getVideo().getRenderer()->getPixels(workshop->getDimension());
        window.getVideo().getDisplay()->getFBO().bind();
        const auto folder = std::filesystem::path(TEST_PROGRAMS_DIR).parent_path() / "artefacts" / "MapScene";
        std::filesystem::create_directories(folder);
        // 24 bits a pixel means three bytes each, the same layout the pixel loops step through.
        orvek::video::PNG::write((folder / file).string(), pixels, workshop->getDimension(), 24);
        return pixels;
    }

    std::unique_ptr<WorkshopScene> workshop;
};

// The pixels of a light, unsaturated grey: the steel of a barrel, for a unit
// in a strong colour on no ground.
std::size_t steelPixels(const std::vector<unsigned char>& pixels) {
    std::size_t count = 0;
    // The test is written as i + 2 < size() because size() - 2 would wrap round to a huge number
    // on an empty picture.
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        const int low = std::min({pixels[i], pixels[i + 1], pixels[i + 2]});
        const int high = std::max({pixels[i], pixels[i + 1], pixels[i + 2]});
        // The darkest channel must exceed 70 and the spread stay under 30. A pixel of 120, 118,
        // 110 counts (low 110, spread 10), while a red of 230, 25, 25 fails on both.
        count += low > 70 && high - low < 30 ? 1 : 0;
    }
    return count;
}

// Notes the unit node's turn from the preview's last update queue, which runs
// after the parallel pass and before anything the scene does on the main thread.
class TurnProbe : public orvek::scene::Component {
public:
    explicit TurnProbe(WorkshopScene& scene) : orvek::scene::Component(scene, Vector(0, 0, 0, 1)), workshop(scene) {}
    // Reads the node instead of working anything out from the elapsed time, so seen holds whatever
    // rotation was in force when this queue ran.
    void update(unsigned int) override { seen = workshop.getUnitNode().getRotation(); }

    WorkshopScene& workshop;
    orvek::core::Matrix seen;
};

// Compares x, y and z one by one, so a failure names the axis. The w component is left out of the
// comparison.
void expectClose(const Vector& a, const Vector& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.getX(), b.getX(), tolerance);
    EXPECT_NEAR(a.getY(), b.getY(), tolerance);
    EXPECT_NEAR(a.getZ(), b.getZ(), tolerance);
}

TEST_F(WorkshopSceneTest, ShadowScaleFollowsTheScenesName) {
    for (const auto& [name, scale] : {std::pair{"Workshop", 0.5f}, {"Portrait", 0.25f}}) {
        SCOPED_TRACE(name);
        open(name);
        EXPECT_FLOAT_EQ(workshop->getShadowMap().getScale().getX(), scale);
        EXPECT_FLOAT_EQ(workshop->getShadowMap().getScale().getY(), scale);
        EXPECT_EQ(workshop->getDimension(), Vector(320.0f, 240.0f, 0.0f, 1.0f));
        // The preview goes before the scene, as in TearDown(), and both go before the next pass
        // calls open() and builds them anew under the other name.
        workshop.reset();
        scene.reset();
    }
}

TEST_F(WorkshopSceneTest, DesignsColoursAndTheEasedCamera) {
    open("Workshop");
    const Vector start(0.0f, 0.0f, 32.0f, 1.0f);
    expectClose(workshop->getFocus(), start);
    expectClose(workshop->getCamera().getPosition(), start + WorkshopScene::CAMERA_OFFSET);

    const tarsune::world::UnitSpec tank = spec("Tank0", "Cannon");
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const Color green(0.0f, 1.0f, 0.0f, 1.0f);
    workshop->setUnitSpec(&tank, red);
    tarsune::client::scene::unit::Unit* shown = workshop->getUnit();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getCycle(), 0u);
    EXPECT_EQ(shown->getState(), 1u);
    EXPECT_EQ(shown->getFactionColor(), red);
    EXPECT_TRUE(workshop->getGround().isVisible());
    // An equal design only takes the new colour.
    const tarsune::world::UnitSpec same = spec("Tank0", "Cannon");
    // The design is a second object with equal contents, so this only passes if designs are
    // compared by value. The unchanged unit pointer then shows that the unit was kept and not
    // rebuilt.
    workshop->setUnitSpec(&same, green);
    EXPECT_EQ(workshop->getUnit(), shown);
    EXPECT_EQ(shown->getFactionColor(), green);

    // 100 ms close a quarter of the gap, 400 ms all of it.
    const Vector target = workshop->getFocusTarget();
    const float zoomTarget = workshop->getZoomTarget();
    // Guards the next checks: with a gap of more than 1, a quarter step is more than 0.25 long,
    // far above the 0.001 tolerance. A camera that stood still would otherwise pass.
    ASSERT_GT((target - start).getLength(), 1.0f);
    workshop->update(100);
    expectClose(workshop->getFocus(), start + (target - start) * 0.25f);
    EXPECT_NEAR(workshop->getZoom(), 1.0f + (zoomTarget - 1.0f) * 0.25f, 1e-4f);
    // The step covers more time than is left of the easing, so the focus must stop at the target
    // and not run past it.
    workshop->update(400);
    expectClose(workshop->getFocus(), target);
    EXPECT_NEAR(workshop->getZoom(), zoomTarget, 1e-5f);
    // The camera stands at the same offset from its focus as at zoom 1, so zooming does not move
    // it.
    expectClose(workshop->getCamera().getPosition(), target + WorkshopScene::CAMERA_OFFSET);

    // The unit turns 36 degrees a second, unless told not to.
    const Vector before = workshop->getUnitNode().getRotation().getColumn(0);
    workshop->update(1000);
    const Vector after = workshop->getUnitNode().getRotation().getColumn(0);
    // The product of the two columns is their dot product, the cosine of the angle between them.
    // Rounding can push it slightly past 1, where acos gives NaN, hence the clamp. The angle has
    // no sign, so the direction of the turn is not checked.
    EXPECT_NEAR(std::acos(std::clamp(before * after, -1.0f, 1.0f)), orvek::core::Math::toRadians(36.0f), 1e-3f);
    workshop->setRotateUnit(false);
    workshop->update(1000);
    expectClose(workshop->getUnitNode().getRotation().getColumn(0), after);

    // No design: the bare ground, the camera easing home.
    workshop->setUnitSpec(nullptr, red);
    EXPECT_EQ(workshop->getUnit(), nullptr);
    EXPECT_TRUE(workshop->getGround().isVisible());
    // No update has run since the design was taken away, so only the targets are back at the
    // start; the camera itself would follow over the next updates.
    expectClose(workshop->getFocusTarget(), start);
    EXPECT_FLOAT_EQ(workshop->getZoomTarget(), 1.0f);
    EXPECT_EQ(workshop->getColor(), red);
}

// The unit's model works out its weapons' matrices from the node's in the
// parallel pass, so the node turns after the update queues, on the main thread.
TEST_F(WorkshopSceneTest, TheUnitNodeTurnsOnlyAfterTheUpdatePass) {
    open("Portrait");
    const tarsune::world::UnitSpec tank = spec("Tank0", "Cannon");
    workshop->setUnitSpec(&tank, Color(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NE(workshop->getUnit(), nullptr);
    auto* probe = new TurnProbe(*workshop);
    workshop->addChild(probe);
    probe->addToUpdateQueue(tarsune::client::scene::WorldScene::UpdateQueueID::WEAPON_EFFECTS, 0);
    // The steps turn the node by about 0.6, 9 and 36 degrees. None is a full circle, so the
    // rotation must differ after each update.
    for (unsigned int elapsed : {17u, 250u, 1000u}) {
        const orvek::core::Matrix before = workshop->getUnitNode().getRotation();
        workshop->update(elapsed);
        // An exact comparison is right here: nothing may have touched the matrix between the copy
        // taken before the update and the one the probe took.
        EXPECT_EQ(probe->seen, before) << elapsed << " ms";
        EXPECT_NE(workshop->getUnitNode().getRotation(), before) << elapsed << " ms";
    }
}

TEST_F(WorkshopSceneTest, ModelsWithoutGroundOrWithoutAViewLeaveThePreviewAsTheySay) {
    // The unit files are changed before open(), so that the world brought up there has the altered
    // types.
    for (const char* type : {"Skiff", "Rover"}) {
        const auto path = gameData() / "World" / "Units" / (std::string(type) + ".xml");
        std::ifstream in(path);
        std::stringstream buffer;
        buffer << in.rdbuf();
        // The Skiff gains an attribute in front of its type. For the Rover the old value has to go
        // somewhere for the XML to stay well formed, so type="A" becomes type="None" x="A".
        const std::string replacement = std::string(type) == "Skiff" ? "<model showGround=\"false\" type=" : "<model type=\"None\" x=";
        write(path, std::regex_replace(buffer.str(), std::regex("<model type="), replacement));
    }
    open("Workshop");
    const tarsune::world::UnitSpec boat = spec("Skiff");
    workshop->setUnitSpec(&boat, Color(1.0f, 1.0f, 1.0f, 1.0f));
    ASSERT_NE(workshop->getUnit(), nullptr);
    EXPECT_FALSE(workshop->getGround().isVisible());
    const tarsune::world::UnitSpec none = spec("Rover");
    workshop->setUnitSpec(&none, Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(workshop->getUnit(), nullptr);
    // An update with a design set but no unit to turn must pass without a crash.
    workshop->update(17);
}

// A design without a weapon shows its chassis alone: the barrel, the rifle or
// the gun arms are part of the weapon and come only with one.
TEST_F(WorkshopSceneTest, OnlyAnArmedDesignShowsAWeapon) {
    open("Workshop");
    // Only the first element spells out std::pair; the element type is deduced from it, so the
    // others can be bare braces.
    for (const auto& [type, weapon] : {std::pair{"Tank1", "Cannon"}, {"Trooper0", "Rifle"}, {"Mech0", "Laser0"},
                                       {"Rover", "Rifle"}, {"Skiff", "Cannon0"}}) {
        SCOPED_TRACE(type);
        for (const char* carried : {"None", weapon}) {
            const tarsune::world::UnitSpec design = spec(type, carried);
            workshop->setUnitSpec(&design, Color(1.0f, 0.0f, 0.0f, 1.0f));
            tarsune::client::scene::unit::Unit* shown = workshop->getUnit();
            ASSERT_NE(shown, nullptr);
            // Converted to std::string because comparing two char pointers would compare
            // addresses, not text.
            const bool armed = std::string(carried) != "None";
            EXPECT_EQ(shown->getWeapons().size(), armed ? 1u : 0u) << carried;
            EXPECT_EQ(shown->getModel().isBoneShown("Weapon"), armed) << carried;
            // The "Top" bone is shown in both cases, so hiding the weapon must not take the rest
            // of the model with it.
            EXPECT_TRUE(shown->getModel().isBoneShown("Top")) << carried;
        }
        workshop->setUnitSpec(nullptr, Color(1.0f, 0.0f, 0.0f, 1.0f));
    }
}

TEST_F(WorkshopSceneTest, AnUnarmedTankDrawsNoBarrel) {
    const auto path = gameData() / "World" / "Units" / "Tank1.xml";
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Without the ground, its greys cannot be counted as steel.
    write(path, std::regex_replace(buffer.str(), std::regex("<model type="), "<model showGround=\"false\" type="));
    const Color red(0.9f, 0.1f, 0.1f, 1.0f);
    open("Workshop", Vector(400.0f, 300.0f, 0.0f, 1.0f));
    const tarsune::world::UnitSpec unarmed = spec("Tank1");
    const std::size_t bare = steelPixels(draw(unarmed, red, "WorkshopUnarmed.png"));
    // Both scenes are rebuilt so that the second picture starts from the same camera and turn as
    // the first, and the weapon is the only difference between them.
    workshop.reset();
    scene.reset();
    open("Workshop", Vector(400.0f, 300.0f, 0.0f, 1.0f));
    const tarsune::world::UnitSpec armed = spec("Tank1", "Cannon");
    const std::size_t barrel = steelPixels(draw(armed, red, "WorkshopArmed.png"));
    // Of the 120000 pixels, a barrel must give more than 400 and a bare chassis fewer than 20. The
    // wide gap leaves room for a few stray grey pixels on edges and highlights.
    EXPECT_GT(barrel, 400u);
    EXPECT_LT(bare, 20u);
}

TEST_F(WorkshopSceneTest, ThePreviewsCentreShowsTheUnitInItsColour) {
    open("Workshop", Vector(400.0f, 300.0f, 0.0f, 1.0f));
    const tarsune::world::UnitSpec tank = spec("Tank1", "Cannon");
    const Color colour(0.9f, 0.2f, 0.15f, 1.0f);
    workshop->setUnitSpec(&tank, colour);
    workshop->update(400);
    workshop->update(17);
    workshop->render();
    maptesting::Window& window = maptesting::Window::get();
    window.getVideo().getFBOManager()->get("Workshop").bind();
    const std::vector<unsigned char> pixels = window.getVideo().getRenderer()->getPixels(workshop->getDimension());
    window.getVideo().getDisplay()->getFBO().bind();
    const auto folder = std::filesystem::path(TEST_PROGRAMS_DIR).parent_path() / "artefacts" / "MapScene";
    std::filesystem::create_directories(folder);
    orvek::video::PNG::write((folder / "WorkshopPreview.png").string(), pixels, workshop->getDimension(), 24);
    // Around the centre, most pixels are the red of the faction.
    std::size_t red = 0;
    std::size_t counted = 0;
    // A window of 60 by 60 pixels around the centre (200, 150) of the 400 by 300 picture. More
    // than 1200 of its 3600 pixels have to pass.
    for (int y = 120; y < 180; ++y) {
        for (int x = 170; x < 230; ++x) {
            // The row length of 400 must match the width given to open(). The centre pixel, for
            // example, starts at (150 * 400 + 200) * 3 = 180600.
            const std::size_t i = (std::size_t(y) * 400 + std::size_t(x)) * 3;
            ++counted;
            // Red must be over twice green and over twice blue, which allows for shading. The
            // faction colour itself is about 230, 51, 38 and passes. The floor of 60 rejects
            // near-black pixels such as 5, 1, 1, where the ratio says nothing.
            red += pixels[i] > 2 * pixels[i + 1] && pixels[i] > 2 * pixels[i + 2] && pixels[i] > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(red, counted / 3);
}

} // namespace
