// The map frame's finish and its surroundings: the post effects and the cloud
// shadows, the ambient sound under the view centre, a flat world of two
// alternating terrains whose picture is checked pixel by pixel, and a scene
// built again for a smaller world.

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Audio/Sound.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "engine/Filter/DepthFog.h"
#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Mouse.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/Texture.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/CullManager.h"
#include "game/Client/Scene/FogOfWarView.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Client/Scene/PostEffect/CloudShadows.h"
#include "game/Client/Scene/PostEffects.h"
#include "game/Client/Scene/Topography.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/WorldMessage.h"
#include "tests/engine/Audio/OpenALTesting.h"
#include "tests/engine/Video/VideoTesting.h"
#include "tests/game/Client/Scene/MapTesting.h"
#include "tests/support/Wait.h"

namespace {

using orvek::core::Vector;
using tarsune::client::scene::CameraManager;
using tarsune::client::scene::GroundView;
using tarsune::client::scene::PostEffects;
using tarsune::client::scene::Topography;
using tarsune::client::scene::WorldScene;
using tarsune::client::scene::posteffect::CloudShadows;
using tarsune::world::Territory;
using tarsune::world::WorldMessage;

// Keeps the type and the data pointer of each message at the same index, in order of arrival. The
// pointers are borrowed, so they are good only as long as the sender's objects live.
class Recorder : public orvek::core::Messenger {
public:
    void onMessage(const orvek::core::Message& message) override {
        types.push_back(message.getType());
        data.push_back(message.getData());
    }
    std::vector<unsigned int> types;
    std::vector<void*> data;
};

// A flat ground at the grid plane in one of two terrains; each names its ambient sound.
std::string flatTerrain(const std::string& material, const std::string& sound) {
    // Minimum and maximum are both 0.6, so the stamp's image has no range left to vary the height
    // in, and the mask range of 1 to 1 does the same for the mask.
    return "<feature type=\"Terrain\" ambientSound=\"" + sound + "\"><ground primaryMaterial=\"" + material +
           "\" renderPriority=\"2\"><heightfields><heightfield name=\"Lowland\" min=\"0.6\" max=\"0.6\" "
           "maskMin=\"1\" maskMax=\"1\"/></heightfields></ground></feature>";
}

// What a pixel shows of the two terrains: green grass, or pale snow.
enum class Ground { GRASS, SNOW, OTHER };

// The order of the tests matters. A pixel of (150, 170, 150) meets both conditions: green leads by
// 20, and all channels are above 140 with red and green less than 40 apart. It counts as grass
// because grass is tried first.
Ground classify(const unsigned char* pixel) {
    const int r = pixel[0], g = pixel[1], b = pixel[2];
    if (g > r + 12 && g > b + 12) {
        return Ground::GRASS;
    }
    if (r > 140 && g > 140 && b > 140 && std::abs(r - g) < 40) {
        return Ground::SNOW;
    }
    return Ground::OTHER;
}

const char* name(Ground ground) {
    return ground == Ground::GRASS ? "grass" : ground == Ground::SNOW ? "snow" : "other";
}

// Adds a core with its own settings and, on request, an audio module to the map fixture. A test
// picks its world with makeScene for the ordinary map or makeTwoColourScene for one whose colours
// can be predicted, and then draws with frame.
class MapFrameTest : public maptesting::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Written before a test generates its world, because makeTwoColourScene then asks the
        // feature manager for these features by name.
        writeGame("Features/TestMeadow.xml", flatTerrain("Grass", "Ambient/Forest"));
        writeGame("Features/TestSnowfield.xml", flatTerrain("Snow", "Ambient/Tundra"));
        writeGame("Features/TestNoSound.xml", flatTerrain("Grass", ""));
        writeGame("Features/TestUnknownSound.xml", flatTerrain("Grass", "Ambient/NoSuchSound"));
        // Shaped like the arguments of main: a writable program name and a null pointer after it,
        // which the count of 1 leaves out.
        char program[] = "Tarsune";
        char* arguments[] = {program, nullptr};
        ownCore = std::make_unique<orvek::core::Core>(1, arguments);
        // Grid lines and smoothed edges would change pixels that the tests classify by colour, so
        // both start off; tests that need anti-aliasing switch it on themselves.
        ownCore->getConfigManager()->set("ShowGrid", "0");
        ownCore->getConfigManager()->set("AntiAliasing", "0");
        // This pointer only borrows the core, which ownCore keeps alive until TearDown.
        core = ownCore.get();
    }

    void TearDown() override {
        // The base cleans up first, while the core and the audio module it has borrowed pointers
        // to still exist. The driver setting is undone last, after the audio module that was
        // opened under it is gone.
        MapTest::TearDown();
        ownCore.reset();
        audioModule.reset();
        drivers.reset();
    }

    // OpenAL Soft's null driver and the data set's sounds.
    void useAudio() {
        // The variable has to be set before the module is constructed, since OpenAL Soft reads it
        // when it chooses a driver. The null driver needs no sound device, so the test also runs
        // on machines without one.
        drivers = std::make_unique<audiotest::ScopedEnvironment>("ALSOFT_DRIVERS", "null");
        audioModule = std::make_unique<orvek::audio::Audio>();
        audioModule->getSoundManager()->setFromDirectory(std::string(TARSUNE_SOURCE_DIR) + "/Data/Audio/Sounds/", 1);
        audio = audioModule.get();
    }

    // The generated map with every territory's features replaced: meadow and
    // snowfield alternate like the squares of a chess board; no units.
    void makeTwoColourScene(unsigned int size = 0) {
        generateWorld(4242, size);
        // Units and features are exchanged without telling anyone. The scene is built afterwards
        // from the finished world, with messages switched on again.
        world->setSuppressMessageSending(true);
        // A copy of the list, because remove changes the manager's own items while the loop runs.
        // Slots can be null, and each unit is deleted here once the manager has let go of it.
        const std::vector<tarsune::world::Unit*> units = world->getUnitManager().getItems();
        for (tarsune::world::Unit* unit : units) {
            if (unit != nullptr) {
                world->getUnitManager().remove(unit->getID(), false);
                delete unit;
            }
        }
        // No territory is added or removed here, only its features are replaced, so the loop can
        // run over the manager's own list.
        for (Territory* territory : world->getTerritoryManager().getItems()) {
            if (territory != nullptr) {
                territory->setFeatures({&world->getFeatureManager().get(isMeadow(*territory) ? "TestMeadow"
                                                                                             : "TestSnowfield")});
            }
        }
        world->setSuppressMessageSending(false);
        makeSceneOnWorld();
        // Fog of war would cover or tint the two colours that classify has to tell apart.
        scene->getFogOfWarView().setVisible(false);
    }

    static bool isMeadow(const Territory& territory) {
        // The parity of the coordinate sum: (2, 2) and (3, 1) are meadows, (2, 3) is a snowfield,
        // so one step along a row or a column always changes the terrain. A negative odd sum
        // leaves -1, which is not 0 either, so the pattern holds below zero too.
        const Vector& c = territory.getCoordinates();
        return (static_cast<int>(c.getX()) + static_cast<int>(c.getY())) % 2 == 0;
    }

    Territory* territoryAt(const Vector& position) const {
        return world->getTerritoryManager().containsByCoordinates(Topography::getTerritoryCoordinatesByPosition(position));
    }

    Vector centreOfMap() const {
        // A territory takes 256 by 222 units of the map, and half of each is used here: a
        // dimension of 10 by 8 has its centre at (1280, 888).
        const Vector& dimension = world->getParameters().getDimension();
        return Vector(dimension.getX() * 128.0f, dimension.getY() * 111.0f);
    }

    // The pixels of a texture, bottom row first.
    static std::vector<unsigned char> texturePixels(const std::string& name) {
        orvek::video::Texture& texture = maptesting::Window::get().getVideo().getTextureManager()->get(name);
        // Four bytes for each pixel, as the RGBA read below delivers them. Rows of four-byte
        // pixels need no padding under OpenGL's default alignment, so the buffer is filled
        // exactly.
        std::vector<unsigned char> rgba(std::size_t(texture.getDimension().getX() * texture.getDimension().getY() * 4));
        videotesting::BindingKeeper keeper;
        glBindTexture(GL_TEXTURE_2D, texture.getID());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // Fills a registered texture with one colour through the post effects' framebuffer.
    static void fill(const std::string& name, const orvek::core::Color& color) {
        orvek::video::Video& video = maptesting::Window::get().getVideo();
        orvek::video::FBO& fbo = video.getFBOManager()->get("PostEffects");
        fbo.bind();
        // The framebuffer has to be bound before the texture is attached and cleared, or the clear
        // would hit whatever was bound before.
        fbo.setColorAttachment(video.getTextureManager()->get(name), 0);
        video.getRenderer()->setClearColor(color);
        video.getRenderer()->clearColorBuffer();
        // Attaches PostEffects0 again and returns to the display's framebuffer, so later drawing
        // does not land in the texture that was just filled.
        fbo.setColorAttachment(video.getTextureManager()->get("PostEffects0"), 0);
        video.getDisplay()->getFBO().bind();
    }

    // Averages over all bytes with equal weight for each channel, giving 0 to 255. The list must
    // not be empty, as its size is the divisor.
    static double meanBrightness(const std::vector<unsigned char>& pixels) {
        double sum = 0.0;
        for (unsigned char value : pixels) {
            sum += value;
        }
        return sum / static_cast<double>(pixels.size());
    }

    // Sends the event through the real queue: it is added, has to be reported by hasNext, and only
    // then is the mouse updated. A failed ASSERT leaves just this helper; the calling test goes
    // on.
    void mouse(int type, int x, int y) {
        orvek::input::Input& input = maptesting::Window::get().getInput();
        orvek::input::Event event(type);
        event.setMousePositionX(x);
        event.setMousePositionY(y);
        input.getEventManager()->add(event);
        ASSERT_TRUE(input.getEventManager()->hasNext(*input.getKeyboard()));
        input.getMouse()->update();
    }

    // Runs 120 updates of 17 each, 2040 in all, to let the camera's zoom run its course, and then
    // draws one frame. Whether the zoom target was reached is not checked here.
    void zoomFully(float distance) {
        scene->getCameraManager().setMouseWheelScrollDistance(distance);
        for (int i = 0; i < 120; ++i) {
            scene->update(17);
        }
        frame();
    }

    std::unique_ptr<orvek::core::Core> ownCore;
    std::unique_ptr<audiotest::ScopedEnvironment> drivers;
    std::unique_ptr<orvek::audio::Audio> audioModule;
};

// Post effects and cloud shadows.

TEST_F(MapFrameTest, TheFogColourFollowsThePollutionAndKeepsTheClearAlpha) {
    makeScene();
    PostEffects& effects = scene->getPostEffects();
    const auto user = root / "user-WorldScene.xml";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before setFromFile opens it.
    std::ofstream(user) << "<worldScene><light><clear ambientColor=\"0.4 0.4 0.4 1\" diffuseColor=\"1 1 1 1\" "
                           "specularColor=\"0 0 0 1\"/><polluted ambientColor=\"0 0 0 1\" diffuseColor=\"0 0 0 1\" "
                           "specularColor=\"0 0 0 1\"/></light><postEffects><depthFog><clear color=\"0.2 0.4 0.6 "
                           "0.8\"/><polluted color=\"0.6 0.2 0 0.3\"/></depthFog></postEffects></worldScene>";
    // The first path names no file, so the settings have to come from the second one alone.
    scene->setFromFile((root / "missing.xml").string(), user.string());
    struct Case {
        double intensity;
        Vector fog;
    };
    // The expected alpha stays at the clear colour's 0.8, although the polluted colour has 0.3.
    // Half-way, red is (0.2 + 0.6) / 2 = 0.4 and green (0.4 + 0.2) / 2 = 0.3. The return to 0 at
    // the end shows that the blend starts from the stored clear colour and not from the last
    // result.
    for (const Case& c : {Case{0.0, Vector(0.2f, 0.4f, 0.6f, 0.8f)}, Case{1.0, Vector(0.6f, 0.2f, 0.0f, 0.8f)},
                          Case{0.5, Vector(0.4f, 0.3f, 0.3f, 0.8f)}, Case{0.0, Vector(0.2f, 0.4f, 0.6f, 0.8f)}}) {
        SCOPED_TRACE(c.intensity);
        scene->setPollutionIntensity(c.intensity);
        const Vector& fog = effects.getDepthFog().getColor();
        // At both ends the colour must be exactly the configured one; in between, the blend may be
        // off by rounding, but the alpha may not.
        if (c.intensity == 0.0 || c.intensity == 1.0) {
            EXPECT_EQ(fog, c.fog) << fog.getX() << " " << fog.getY() << " " << fog.getZ() << " " << fog.getW();
        } else {
            EXPECT_NEAR(fog.getX(), c.fog.getX(), 1e-6f);
            EXPECT_NEAR(fog.getY(), c.fog.getY(), 1e-6f);
            EXPECT_NEAR(fog.getZ(), c.fog.getZ(), 1e-6f);
            EXPECT_EQ(fog.getW(), c.fog.getW());
        }
        EXPECT_FLOAT_EQ(effects.getCloudShadows().getIntensity(), static_cast<float>(c.intensity));
    }
    // A key missing from the settings is the reader's error.
    EXPECT_ANY_THROW(effects.setFromPropertyTree(boost::property_tree::ptree()));

    // Fresh post effects fog in light blue until the settings and the first intensity arrive.
    PostEffects fresh(*scene);
    EXPECT_EQ(fresh.getDepthFog().getColor(), Vector(0.5f, 0.75f, 1.0f, 1.0f));
    // The configured clear colour is still black at this point, although the fog itself already
    // shows its light blue.
    EXPECT_EQ(fresh.getClearFogColor(), Vector(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(fresh.getDepthFog().getParameters().getX(), 0.55f);
    EXPECT_FLOAT_EQ(fresh.getDepthFog().getParameters().getY(), 0.99f);
    EXPECT_FLOAT_EQ(fresh.getDepthFog().getParameters().getZ(), 1.25f);
    EXPECT_FALSE(fresh.handle());
}

TEST_F(MapFrameTest, CloudsDriftByTheElapsedTimeHoweverItIsSplit) {
    makeScene();
    // Each split adds up to 1020: once whole, 60 * 17, 1000 + 20, 1 + 1019 + 0 and 1020 single
    // steps. The 0 checks that an update without elapsed time moves nothing.
    const std::vector<std::vector<unsigned int>> splits = {
        {1020}, std::vector<unsigned int>(60, 17), {1000, 20}, {1, 1019, 0}, std::vector<unsigned int>(1020, 1)};
    for (const auto& split : splits) {
        SCOPED_TRACE(split.size());
        CloudShadows clouds(*scene);
        for (unsigned int elapsed : split) {
            clouds.update(elapsed);
        }
        // The drift is 0.001 for each unit of time, so 1020 gives 1.02, and the offset runs past 1
        // without being wrapped back. The tolerance leaves room for the rounding of 1020 small
        // additions.
        EXPECT_NEAR(clouds.getOffset().getX(), -1.02f, 1e-4f);
        EXPECT_NEAR(clouds.getOffset().getY(), 1.02f, 1e-4f);
        EXPECT_EQ(clouds.getOffset().getZ(), 0.0f);
        EXPECT_EQ(clouds.getOffset().getW(), 1.0f);
    }
    // The post effects move their clouds in the parallel update pass.
    const Vector before = scene->getPostEffects().getCloudShadows().getOffset();
    // 100 units of time move the clouds by 0.1.
    scene->update(100);
    EXPECT_NEAR(scene->getPostEffects().getCloudShadows().getOffset().getX(), before.getX() - 0.1f, 1e-4f);
}

TEST_F(MapFrameTest, CloudTilesWaitForTheWorldAndSpanItInWholeTiles) {
    makeScene();
    // Constructed after the world's creation messages have gone out, so this instance has no tile
    // size until WORLD_CREATED is sent again below.
    CloudShadows clouds(*scene);
    EXPECT_EQ(clouds.getCloudTileDimension().getX(), 0.0f);
    EXPECT_EQ(clouds.getCloudTileDimension().getY(), 0.0f);
    // The same number from another sender is not the world's.
    Recorder other;
    other.addReceiver(&clouds);
    other.sendMessage(WorldMessage::WORLD_CREATED, nullptr);
    EXPECT_EQ(clouds.getCloudTileDimension().getX(), 0.0f);
    other.removeReceiver(&clouds);
    world->sendMessage(WorldMessage::WORLD_CREATED, nullptr);
    const Vector tile = clouds.getCloudTileDimension();
    // The requested 8 by 8 is only a wish; the scene adjusts it so that the tiles fit the world.
    EXPECT_EQ(tile, scene->getWrappedTileDimension(Vector(8.0f, 8.0f)));
    const Vector& dimension = world->getParameters().getDimension();
    for (const auto& [span, side] : {std::pair{dimension.getX() * 256.0f, tile.getX()},
                                     std::pair{dimension.getY() * 222.0f, tile.getY()}}) {
        // Fatal, because the side is the divisor in the next check. That one asks for a quotient
        // within 0.0001 of a whole number, as a partial tile would leave a seam where the world
        // repeats.
        ASSERT_GT(side, 0.0f);
        EXPECT_NEAR(span / side, std::round(span / side), 1e-4f) << span << " / " << side;
    }
    // The scene's own clouds got theirs from the creation messages.
    EXPECT_EQ(scene->getPostEffects().getCloudShadows().getCloudTileDimension(), tile);
}

TEST_F(MapFrameTest, AntiAliasingRunsOnlyWhileTheSettingIsOnFromTheNextFrame) {
    makeTwoColourScene();
    scene->getCameraManager().setFocusTarget(centreOfMap(), true);
    frame();
    const orvek::core::Color magenta(1.0f, 0.0f, 1.0f, 1.0f);
    // True only if every pixel still has the fill colour; alpha is ignored. A single overwritten
    // pixel is enough to show that a pass has drawn.
    auto untouched = [](const std::vector<unsigned char>& rgba) {
        std::size_t same = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            same += rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 255 ? 1 : 0;
        }
        return same == rgba.size() / 4;
    };
    // The third run switches the setting off again, which would expose a pass that goes on running
    // once it has been started.
    for (const char* setting : {"0", "1", "0"}) {
        SCOPED_TRACE(setting);
        ownCore->getConfigManager()->set("AntiAliasing", setting);
        // The texture is filled before each frame, since the result of an earlier run would
        // otherwise look like a fresh one.
        fill("PostEffects2", magenta);
        frame();
        const bool on = std::string(setting) == "1";
        EXPECT_EQ(scene->getPostEffects().wasAntiAliased(), on);
        EXPECT_EQ(untouched(texturePixels("PostEffects2")), !on);
    }
}

TEST_F(MapFrameTest, CloudShadowsDarkenTheGroundMoreUnderPollution) {
    makeTwoColourScene();
    scene->getCameraManager().setFocusTarget(centreOfMap(), true);
    frame();
    CloudShadows& clouds = scene->getPostEffects().getCloudShadows();
    // Both pictures are drawn with frame(0), so the clouds stay where they are and the intensity
    // is the one thing that differs.
    clouds.setIntensity(0.0f);
    frame(0);
    const double clear = meanBrightness(maptesting::Window::get().pixels());
    clouds.setIntensity(1.0f);
    frame(0);
    const double polluted = meanBrightness(maptesting::Window::get().pixels());
    // The mean has to fall by more than 2 of 255 levels, so a faint difference in a few pixels is
    // not enough.
    EXPECT_LT(polluted, clear - 2.0) << clear << " " << polluted;
    clouds.setIntensity(0.0f);
}

// The picture of a flat two-colour world.

TEST_F(MapFrameTest, EachPixelShowsTheTerrainOfTheTerritoryUnderIt) {
    makeTwoColourScene();
    CameraManager& camera = scene->getCameraManager();
    // Half-way between a territory's centre and its right edge.
    Territory* focus = territoryAt(centreOfMap());
    ASSERT_NE(focus, nullptr);
    // The right edge is 128 from the centre, so 60 keeps the middle of the picture well inside one
    // territory. The offset's fourth component is 0 and leaves that of the position as it is.
    camera.setFocusTarget(focus->getPosition() + Vector(60.0f, 0.0f, 0.0f, 0.0f), true);
    frame();
    frame();
    maptesting::Window& window = maptesting::Window::get();
    const std::vector<unsigned char> pixels = window.pixels();
    window.save("TwoColours");

    // The expectation comes from where the camera really looks, not from the target it was given.
    const Territory* centre = territoryAt(camera.getCenterPosition());
    ASSERT_NE(centre, nullptr);
    // HEIGHT / 2 whole rows and half a row more, times three bytes for each pixel.
    const std::size_t middle = (std::size_t(maptesting::HEIGHT / 2) * maptesting::WIDTH + maptesting::WIDTH / 2) * 3;
    const Ground expected = isMeadow(*centre) ? Ground::GRASS : Ground::SNOW;
    EXPECT_EQ(classify(&pixels[middle]), expected)
        << name(classify(&pixels[middle])) << " " << int(pixels[middle]) << " " << int(pixels[middle + 1]) << " "
        << int(pixels[middle + 2]);

    // Every visible territory centre on screen, in its own terrain: the
    // finished picture is neither mirrored nor shifted.
    std::size_t checked = 0;
    std::size_t matching = 0;
    for (unsigned int id : scene->getCullManager().getVisibilitySet()) {
        const Territory& territory = world->getTerritoryManager().get(id);
        // Taken from the scene node, which says where the territory is drawn.
        const Vector at = scene->getTerritoryNode(id)->getPosition();
        const Vector pixel = scene->getCamera().project(Vector(at.getX(), at.getY(), Topography::GRID_BASE, 1.0f));
        const int x = static_cast<int>(pixel.getX());
        const int y = static_cast<int>(pixel.getY());
        // A visible territory can have its centre outside the picture. Skipping these and a border
        // of 20 pixels also keeps the index into the pixels in range.
        if (x < 20 || y < 20 || x >= maptesting::WIDTH - 20 || y >= maptesting::HEIGHT - 20) {
            continue;
        }
        ++checked;
        const Ground shown = classify(&pixels[(std::size_t(y) * maptesting::WIDTH + std::size_t(x)) * 3]);
        matching += shown == (isMeadow(territory) ? Ground::GRASS : Ground::SNOW) ? 1 : 0;
    }
    // Without a minimum, a view with no centres on screen would pass with 0 matches out of 0.
    EXPECT_GT(checked, 12u);
    EXPECT_EQ(matching, checked);

    // The mouse there reports that territory.
    Recorder recorder;
    scene->getGroundView().addReceiver(&recorder);
    scene->setInteractive(true);
    mouse(orvek::input::EventType::MOUSE_MOVE, maptesting::WIDTH / 2, maptesting::HEIGHT / 2);
    // A mere move is not consumed, so handle returns false, and yet the ground view reports it to
    // its receivers.
    EXPECT_FALSE(scene->handle());
    // Fatal, as the next line reads the first entry. Exactly one message may have come.
    ASSERT_EQ(recorder.types, (std::vector<unsigned int>{GroundView::Notification::MOVE}));
    EXPECT_EQ(recorder.data[0], centre);
    // The recorder lives on this test's stack while the scene lives on until TearDown, so it is
    // taken off the view before it goes.
    scene->getGroundView().removeReceiver(&recorder);
}

TEST_F(MapFrameTest, ScreenshotsWithAndWithoutAntiAliasingZoomedInAndOut) {
    maptesting::Window& window = maptesting::Window::get();
    for (bool twoColours : {true, false}) {
        SCOPED_TRACE(twoColours);
        if (twoColours) {
            makeTwoColourScene();
        } else {
            scene.reset();
            makeScene();
            scene->getFogOfWarView().setVisible(false);
        }
        const std::string prefix = twoColours ? "TwoColours" : "Map";
        scene->getCameraManager().setFocusTarget(centreOfMap(), true);
        struct Shot {
            const char* name;
            float wheel;
        };
        // The shots build on one another: the first keeps the initial zoom, the second goes all
        // the way in, and the third goes from there all the way out.
        for (const Shot& shot : {Shot{"", 0.0f}, Shot{"ZoomedIn", 10.0f}, Shot{"ZoomedOut", -10.0f}}) {
            if (shot.wheel != 0.0f) {
                zoomFully(shot.wheel);
            }
            ownCore->getConfigManager()->set("AntiAliasing", "0");
            frame(0);
            const std::vector<unsigned char> plain = window.pixels();
            window.save(prefix + shot.name);
            ownCore->getConfigManager()->set("AntiAliasing", "1");
            frame(0);
            const std::vector<unsigned char> smooth = window.pixels();
            window.save(prefix + shot.name + "AntiAliased");
            // Only edges change, and some do.
            std::size_t changed = 0;
            for (std::size_t i = 0; i < plain.size(); i += 3) {
                // The differences of the three channels are summed: 9 in each makes 27 and counts,
                // 8 in each makes 24 and does not. The bytes are widened to int before
                // subtracting, so a negative difference does not wrap.
                changed += std::abs(plain[i] - smooth[i]) + std::abs(plain[i + 1] - smooth[i + 1]) +
                                       std::abs(plain[i + 2] - smooth[i + 2]) >
                                   24
                               ? 1
                               : 0;
            }
            EXPECT_GT(changed, 0u) << shot.name;
            // plain.size() / 3 is the number of pixels, so less than a fifth of the picture may
            // change.
            EXPECT_LT(changed, plain.size() / 3 / 5) << shot.name;
        }
    }
}

// The ground's colour pass draws each territory's mesh only where its mask
// tile lets the terrain show, and the picture is the one of the whole meshes.
TEST_F(MapFrameTest, TheGroundColourPassLeavesOutWhatTheMasksHideAndDrawsTheSamePicture) {
    maptesting::Window& window = maptesting::Window::get();
    orvek::video::MeshManager& meshes = *window.getVideo().getMeshManager();
    for (bool twoColours : {true, false}) {
        SCOPED_TRACE(twoColours);
        if (twoColours) {
            makeTwoColourScene();
        } else {
            scene.reset();
            makeScene();
            scene->getFogOfWarView().setVisible(false);
        }
        const GroundView& ground = scene->getGroundView();
        // Only territories that have a colour model take part; the pointers belong to the ground
        // view.
        std::vector<GroundView::GroundModel*> models;
        for (const Territory* territory : world->getTerritoryManager().getItems()) {
            if (territory != nullptr && ground.getColorModel(territory->getID()) != nullptr) {
                models.push_back(ground.getColorModel(territory->getID()));
            }
        }
        ASSERT_FALSE(models.empty());
        const std::size_t whole = meshes.get("GroundIndices3").getIndices().size();
        // The whole mesh has 16 by 16 quads of 6 indices, 1536 in all. For 100 models that makes
        // 153600, of which the trimmed lists together have to stay below 115200.
        ASSERT_EQ(whole, std::size_t(6 * 16 * 16));
        std::size_t drawn = 0;
        for (const GroundView::GroundModel* model : models) {
            ASSERT_NE(model->getMeshIndex(), nullptr);
            drawn += model->getMeshIndex()->getIndices().size();
        }
        // The masks' blobs leave out at least a quarter of the neighbourhood.
        EXPECT_LT(drawn, models.size() * whole * 3 / 4);

        scene->getCameraManager().setFocusTarget(centreOfMap(), true);
        for (float wheel : {0.0f, 10.0f, -10.0f}) {
            SCOPED_TRACE(wheel);
            CameraManager& camera = scene->getCameraManager();
            camera.setMouseWheelScrollDistance(wheel);
            // The zoom approaches its target step by step, so the scene is updated until the two
            // are less than 0.001 apart; pictures taken earlier would differ through the camera's
            // movement.
            ASSERT_TRUE(testsupport::waitUntil([&] {
                scene->update(17);
                return std::abs(camera.getZoom() - camera.getZoomTarget()) < 0.001f;
            }));
            // Until the picture repeats itself, so that any difference is the colour pass's; and
            // again when the trimmed picture drawn after the whole meshes' differs from the one
            // before them: something the scene builds on its workers arrived in between.
            std::vector<unsigned char> trimmed;
            std::vector<unsigned char> full;
            ASSERT_TRUE(testsupport::waitUntil(
                [&] {
                    // The first round never counts as settled, because trimmed starts out empty.
                    // At least two equal pictures are therefore seen before the lists are
                    // exchanged.
                    frame(0);
                    std::vector<unsigned char> shown = window.pixels();
                    const bool settled = shown == trimmed;
                    trimmed = std::move(shown);
                    if (!settled) {
                        return false;
                    }
                    // Remembers each model's own list before the whole mesh replaces it. Both
                    // loops go through the models in the same order, so lists[i] belongs to
                    // models[i], and it is put back by name because that is what setMeshIndex
                    // takes.
                    std::vector<orvek::video::Mesh*> lists;
                    for (GroundView::GroundModel* model : models) {
                        lists.push_back(model->getMeshIndex());
                        model->setMeshIndex("GroundIndices3");
                    }
                    frame(0);
                    full = window.pixels();
                    for (std::size_t i = 0; i < models.size(); ++i) {
                        models[i]->setMeshIndex(lists[i]->getName());
                    }
                    frame(0);
                    shown = window.pixels();
                    // If the pictures before and after the exchange differ, the newer one becomes
                    // the reference for the next round.
                    const bool still = shown == trimmed;
                    trimmed = std::move(shown);
                    return still;
                },
                std::chrono::seconds(60)));
            // The same picture: only a few pixels on slopes seen edge-on, where the
            // mask is minified and its coarse levels spread beyond the blobs, may differ,
            // and in some views a handful of those by more than a faint shade (a wrong list
            // of quads differs in thousands).
            EXPECT_LE(maptesting::differingPixels(trimmed, full, 1), trimmed.size() / 3 / 5000);
            // Both limits are shares of the pixel count. A picture of 1280 by 720 has 921600
            // pixels, which allows 184 at the fine threshold of 1 and 18 at the coarse one of 24.
            EXPECT_LE(maptesting::differingPixels(trimmed, full, 24), trimmed.size() / 3 / 50000);
        }
    }
}

// Ambient sound.

TEST_F(MapFrameTest, TheAmbientSoundCrossFadesWithTheTerritoryUnderTheViewCentre) {
    useAudio();
    makeTwoColourScene();
    // Two sources, so that one can fade out while the other fades in.
    ASSERT_EQ(scene->getAmbientSources().size(), 2u);
    // The player explores everything but one territory; one territory names no sound, one an unknown sound.
    world->setControllerID(0);
    tarsune::world::Player& player = world->getController();
    Territory* meadow = territoryAt(centreOfMap());
    ASSERT_NE(meadow, nullptr);
    // The test needs a meadow to start from. If the middle is a snowfield, the next ID is taken,
    // as IDs run along a row and each step changes the terrain.
    if (!isMeadow(*meadow)) {
        meadow = &world->getTerritoryManager().get(meadow->getID() + 1);
    }
    Territory& snowfield = world->getTerritoryManager().get(meadow->getID() + 1);
    Territory& silent = world->getTerritoryManager().get(meadow->getID() + 2);
    Territory& unknown = world->getTerritoryManager().get(meadow->getID() + 3);
    Territory& unexplored = world->getTerritoryManager().get(meadow->getID() + 4);
    // The next four IDs are neighbours only as long as the row does not end. If the first and the
    // last of them lie in the meadow's row, so do the two in between.
    ASSERT_EQ(snowfield.getCoordinates().getY(), meadow->getCoordinates().getY());
    ASSERT_EQ(unexplored.getCoordinates().getY(), meadow->getCoordinates().getY());
    silent.setFeatures({&world->getFeatureManager().get("TestNoSound")});
    unknown.setFeatures({&world->getFeatureManager().get("TestUnknownSound")});
    tarsune::world::SetByID<Territory> explored;
    for (Territory* territory : world->getTerritoryManager().getItems()) {
        if (territory != nullptr && territory != &unexplored) {
            explored.insert(territory);
        }
    }
    player.addExploredTerritories(explored);
    scene->setInteractive(true);

    const auto& sources = scene->getAmbientSources();
    orvek::audio::SoundManager& sounds = *audio->getSoundManager();
    orvek::audio::Sound* forest = sounds.contains("Ambient/Forest");
    orvek::audio::Sound* tundra = sounds.contains("Ambient/Tundra");
    ASSERT_NE(forest, nullptr);
    ASSERT_NE(tundra, nullptr);
    // Moves the focus and runs a single update, in which the scene already has to choose the sound
    // of the new territory.
    auto lookAt = [&](const Territory& territory) {
        scene->getCameraManager().setFocusTarget(territory.getPosition(), true);
        scene->update(17);
    };

    lookAt(*meadow);
    EXPECT_EQ(scene->getAmbientSound(), forest);
    EXPECT_EQ(sources[0]->getSound(), forest);
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_TRUE(sources[0]->isFadingIn());
    EXPECT_FALSE(sources[1]->isPlaying());
    // Louder the nearer the camera: 1.2 less the zoom.
    EXPECT_NEAR(sources[0]->getVolume(), 1.2f - scene->getCameraManager().getZoom(), 1e-5f);

    // A source still fading in is left to finish; then, over the snowfield,
    // the forest fades out while the tundra fades in on the other source.
    orvek::audio::Mixer& mixer = *audio->getMixer();
    // A second of the mixer's frames: the first lends a new source its channel.
    auto pass = [&mixer] {
        mixer.update(0.0);
        mixer.update(1.5);
    };
    pass();
    lookAt(snowfield);
    EXPECT_EQ(scene->getAmbientSound(), tundra);
    EXPECT_TRUE(sources[0]->isFadingOut());
    EXPECT_EQ(sources[1]->getSound(), tundra);
    EXPECT_TRUE(sources[1]->isPlaying());
    EXPECT_TRUE(sources[1]->isFadingIn());
    // Another update over the same territory must not start the sound again or move it to the
    // other source.
    scene->update(17);
    EXPECT_EQ(sources[1]->getSound(), tundra);
    pass();
    // The forest's fade has ended it.
    EXPECT_FALSE(sources[0]->isPlaying());

    // No sound, an unknown sound and an unexplored territory: nothing chosen, the tundra fades out.
    for (const Territory* territory : {&silent, &unknown, &unexplored}) {
        SCOPED_TRACE(territory->getCoordinatesString());
        EXPECT_NO_THROW(lookAt(*territory));
        EXPECT_EQ(scene->getAmbientSound(), nullptr);
        EXPECT_TRUE(scene->getAmbientSoundName().empty());
        // The mixer does not run inside this loop, so the tundra's fade may still be under way; a
        // source that has already stopped is accepted as well.
        EXPECT_TRUE(!sources[1]->isPlaying() || sources[1]->isFadingOut());
    }

    // Hidden, the scene chooses nothing anew; visible again over the meadow, the forest comes back.
    scene->setVisible(false);
    // The focus moves while the scene is hidden, and no update follows before the check, so
    // setVisible itself has to choose the sound.
    scene->getCameraManager().setFocusTarget(meadow->getPosition(), true);
    scene->setVisible(true);
    EXPECT_EQ(scene->getAmbientSound(), forest);
    scene.reset();
}

// Building again for another world.

TEST_F(MapFrameTest, ASmallerWorldDropsSurplusNodesButLeavesTheirChildrenToTheirOwners) {
    makeTwoColourScene(1);
    scene->getCameraManager().setFocusTarget(centreOfMap(), true);
    frame();
    const std::size_t before = scene->getTerritoryNodeCount();
    // A component the test owns on the last node, as the views own theirs.
    auto* kept = new orvek::scene::Container(*scene, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    // The test owns the container, while the node merely has it as a child. Were it deleted
    // together with its node, owner would free it a second time.
    std::unique_ptr<orvek::scene::Container> owner(kept);
    // The last node is certain to be surplus once the world has fewer territories.
    scene->addToTerritoryNode(static_cast<unsigned int>(before - 1), kept);
    ASSERT_EQ(kept->getParent(), scene->getTerritoryNode(static_cast<unsigned int>(before - 1)));

    // The next world is smaller; the old one leaves without telling the views.
    world->setSuppressMessageSending(true);
    // Nobody hears that the old territories are going, so build has to find out on its own that
    // there are more nodes than the new world needs.
    world->destroy(false);
    world->getParameters().setSize(0);
    world->getGenerator().generate();
    world->setSuppressMessageSending(false);
    scene->build();
    // Counts the slots of the list, empty ones included, and the scene has to keep one node for
    // each of them.
    const std::size_t after = world->getTerritoryManager().getItems().size();
    ASSERT_LT(after, before);
    EXPECT_EQ(scene->getTerritoryNodeCount(), after);
    // The container outlives its node, so its pointer to the parent has to be cleared.
    EXPECT_EQ(kept->getParent(), nullptr);
    // An ID beyond the remaining nodes gives a null pointer and not an error.
    EXPECT_EQ(scene->getTerritoryNode(static_cast<unsigned int>(before - 1)), nullptr);
    // Freed before the scene, since the container was constructed with a reference to it.
    owner.reset();
    scene.reset();
}

} // namespace
