/*
 * Checks the world scene on a generated map: culling and drawing order, the wrapping camera, mouse
 * picking, light, settings, and the notice that the scene has settled. Most tests build the scene
 * through the fixture, jump the camera to a point, run a frame or some updates, and then read the
 * scene's managers or the window's pixels. Notifications are caught by a recorder that lives on
 * the test's stack, so it is unregistered before the test ends, while the scene is still alive.
 * Time passes only through the milliseconds given to update() or through a replaced tick source,
 * so the numbers can be worked out by hand.
 */
#include "game/Client/Scene/WorldScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "engine/Core/Box.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/Frustum.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/RenderQueue.h"
#include "engine/Scene/RenderQueueItem.h"
#include "engine/Scene/UpdateQueue.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/CullManager.h"
#include "game/Client/Scene/FogOfWarView.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Client/Scene/IntersectionManager.h"
#include "game/Client/Scene/Topography.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/Scene/MapTesting.h"

namespace {

using orvek::core::Vector;
using tarsune::client::scene::CameraManager;
using tarsune::client::scene::GroundView;
using tarsune::client::scene::Topography;
using tarsune::client::scene::WorldScene;
using tarsune::world::WorldMessage;

// Records the notification numbers and data it receives.
class SceneRecorder : public orvek::core::Messenger {
public:
    // Type and data are pushed together, so the same index in both vectors belongs to one message.
    // The data pointers are kept as received and are not owned.
    void onMessage(const orvek::core::Message& message) override {
        types.push_back(message.getType());
        data.push_back(message.getData());
    }
    std::vector<unsigned int> types;
    std::vector<void*> data;
};

TEST(WorldSceneConstantsTest, ShadowSizesClippingPlanesAndFixedOffsets) {
    struct Case {
        unsigned int quality;
        float side;
    };
    // Only 0, 1 and 2 are known qualities. Others fall back to 512, including 4294967295, which is
    // what -1 becomes as an unsigned number.
    for (const Case& c : {Case{0, 512}, Case{1, 1024}, Case{2, 2048}, Case{3, 512}, Case{4294967295u, 512}}) {
        EXPECT_EQ(WorldScene::getShadowMapDimensionFromShadowQuality(c.quality).getX(), c.side) << c.quality;
        EXPECT_EQ(WorldScene::getShadowMapDimensionFromShadowQuality(c.quality).getY(), c.side) << c.quality;
    }
    float left = 0, right = 0, bottom = 0, top = 0;
    WorldScene::getClippingPlanes(1920, 1080, left, right, bottom, top);
    // The top is fixed at 0.4 and the sides follow the aspect ratio: 1920 / 1080 * 0.4 = 0.711.
    EXPECT_NEAR(left, -0.711f, 1e-3f);
    EXPECT_NEAR(right, 0.711f, 1e-3f);
    EXPECT_FLOAT_EQ(top, 0.4f);
    EXPECT_NEAR(WorldScene::getCameraAngle(), 51.34f, 0.01f);
    // The camera offset is a pure direction of length 1, while the light offset carries its
    // distance of 100000 with it.
    EXPECT_NEAR(WorldScene::getCameraOffset().getLength(), 1.0f, 1e-5f);
    EXPECT_NEAR(WorldScene::getLightOffset().getLength(), 100000.0f, 1.0f);
}

TEST(GroundViewIndexTest, NearestVertexOfATerritoryMesh) {
    struct Case {
        Vector at;
        unsigned int index;
    };
    // The mesh has 17 by 17 vertices at -8 to 8, numbered row by row as (y + 8) * 17 + (x + 8), so
    // the centre is 8 * 17 + 8 = 144. An x of 9.6 is held at the last column: 8 * 17 + 16 = 152.
    // Halves round up: (-0.5, 0.5) gives column 8 and row 9, 9 * 17 + 8 = 161.
    for (const Case& c : {Case{Vector(0, 0), 144}, Case{Vector(-8, -8), 0}, Case{Vector(8, 8), 288},
                          Case{Vector(9.6f, 0), 152}, Case{Vector(-0.5f, 0.5f), 161}}) {
        EXPECT_EQ(GroundView::getIndex(c.at), c.index) << c.at.getX() << ", " << c.at.getY();
    }
}

class WorldSceneTest : public maptesting::MapTest {
protected:
    // Columns are 256 units apart and rows 222, so half the map is 128 units a column and 111 a
    // row.
    Vector centreOfMap() const {
        const Vector& dimension = world->getParameters().getDimension();
        return Vector(dimension.getX() * 128.0f, dimension.getY() * 111.0f);
    }
    // The distance after which x repeats, since the map wraps round from east to west.
    float mapWidth() const { return world->getParameters().getDimension().getX() * 256.0f; }

    // A mouse event of the kind at the screen position, made current.
    void mouse(int type, int x, int y, int button = 0) {
        orvek::input::Input& input = maptesting::Window::get().getInput();
        orvek::input::Event event(type);
        event.setMousePositionX(x);
        event.setMousePositionY(y);
        event.setMouseButton(button);
        // The order matters: the event is queued, hasNext() is called on the queue, and only then
        // does the mouse update, before the test lets the scene handle it. A failed assertion here
        // leaves only this helper, not the calling test.
        input.getEventManager()->add(event);
        ASSERT_TRUE(input.getEventManager()->hasNext(*input.getKeyboard()));
        input.getMouse()->update();
    }
};

TEST_F(WorldSceneTest, TheGeneratedMapIsDrawnLitAndCulledAroundTheFocus) {
    makeScene();
    const Vector& dimension = world->getParameters().getDimension();
    EXPECT_EQ(scene->getTerritoryNodeCount(), std::size_t(dimension.getX() * dimension.getY()));
    // Queues of the map, the fish queue among them; update threads at least one.
    for (unsigned int id : {0u, 1u, 2u, 20u, 23u, 24u, 25u, 40u, 41u, 42u}) {
        EXPECT_NE(scene->getRenderQueue(id), nullptr) << id;
    }
    EXPECT_EQ(scene->getUpdateQueue(10)->getThreadCount(), 1u);
    EXPECT_GE(scene->getUpdateQueue(20)->getThreadCount(), 1u);

    // The ground itself: the fog of war, with no player's sight in this world, is left out of the picture.
    scene->getFogOfWarView().setVisible(false);
    // With true the camera jumps to the target at once, so no updates are needed to get there.
    scene->getCameraManager().setFocusTarget(centreOfMap(), true);
    frame();
    frame();
    const auto& visible = scene->getCullManager().getVisibilitySet();
    ASSERT_FALSE(visible.empty());
    // Strictly fewer than all territories, as a view that kept everything would show that nothing
    // had been culled.
    EXPECT_LT(visible.size(), scene->getTerritoryNodeCount());
    // Only the visible territories hang in the scene.
    EXPECT_EQ(scene->getVisibleTerritoryNode().getChildren().size(), visible.size());
    EXPECT_EQ(scene->getCullManager().getFrustumVertices().size(), 12u);
    // A territory whose centre lies just outside the view still reaches into it: it is kept.
    const orvek::scene::Frustum& frustum = scene->getCullManager().getFrustum();
    const orvek::core::Box& box = frustum.getBoundingBox();
    std::size_t atTheEdge = 0;
    // The box is in world units, so dividing by the column and row spacing gives coordinates.
    // Rounding outward keeps partly covered columns and rows in the search: a minimum x of -300
    // gives -1.17 and so column -2.
    const int lowX = int(std::floor(box.getMinCorner().getX() / 256.0f));
    const int highX = int(std::ceil(box.getMaxCorner().getX() / 256.0f));
    const int lowY = int(std::floor(box.getMinCorner().getY() / 222.0f));
    const int highY = int(std::ceil(box.getMaxCorner().getY() / 222.0f));
    for (int y = lowY; y <= highY; ++y) {
        for (int x = lowX; x <= highX; ++x) {
            const Vector coordinates(float(x), float(y), 0.0f, 1.0f);
            const auto* territory = world->getTerritoryManager().containsByCoordinates(coordinates);
            // The box can reach past the map, where there is no territory to check.
            if (territory == nullptr) {
                continue;
            }
            const Vector point = world->getPosition(coordinates);
            // Takes the largest signed distance to the frustum's planes, which is positive as soon
            // as the point lies beyond one of them. The very low start lets the first plane set
            // the value.
            float outside = -1.0e9f;
            for (std::size_t i = 0; i < frustum.getCenterPoints().size(); ++i) {
                outside = std::max(outside, orvek::core::Math::getPointPlaneDistance(
                                                 point, frustum.getCenterPoints()[i], frustum.getNormals()[i]));
            }
            // Distances of -500, -30 and 120 give 120: the centre is outside, but near enough for
            // part of the territory to be in view. Centres further out are not judged here.
            if (outside > 0.0f && outside < 200.0f) {
                ++atTheEdge;
                EXPECT_EQ(visible.count(territory->getID()), 1u) << territory->getCoordinatesString() << " " << outside;
            }
        }
    }
    // Without at least one such territory the loop above would have checked nothing and still
    // passed.
    EXPECT_GT(atTheEdge, 0u);
    maptesting::Window::get().save("Start");

    // The picture is the ground, not the clear colour: most pixels differ from it.
    const std::vector<unsigned char> pixels = maptesting::Window::get().pixels();
    std::size_t ground = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        const int sum = pixels[i] + pixels[i + 1] + pixels[i + 2];
        // A pixel counts as ground if its channels differ from the clear colour by more than 24 in
        // total and it is not too dark. For 60, 80, 40 the difference is 47 + 62 + 14 = 123 and
        // the sum 180, so it counts; the clear colour sums to only 57.
        ground += (std::abs(pixels[i] - 13) + std::abs(pixels[i + 1] - 18) + std::abs(pixels[i + 2] - 26)) > 24 &&
                          sum > 90
                      ? 1
                      : 0;
    }
    EXPECT_GT(ground, pixels.size() / 3 * 9 / 10);

    scene->getCameraManager().setMouseWheelScrollDistance(10.0f);
    // The zoom eases towards its target, so it gets 80 steps of 17 ms, about 1.4 seconds, to come
    // within 0.002 of the limit. The way back across the whole range below gets 120.
    for (int i = 0; i < 80; ++i) {
        scene->update(17);
    }
    frame();
    EXPECT_NEAR(scene->getCameraManager().getZoom(), CameraManager::ZOOM_MIN, 0.002f);
    maptesting::Window::get().save("ZoomedIn");
    scene->getCameraManager().setMouseWheelScrollDistance(-10.0f);
    for (int i = 0; i < 120; ++i) {
        scene->update(17);
    }
    frame();
    EXPECT_NEAR(scene->getCameraManager().getZoom(), CameraManager::ZOOM_MAX, 0.002f);
    maptesting::Window::get().save("ZoomedOut");
}

TEST_F(WorldSceneTest, TheGroundIsDrawnInTheOrderOfItsTerrainsPriorities) {
    makeScene();
    scene->getCameraManager().setFocusTarget(centreOfMap(), true);
    frame();
    // Each territory's colour model is queued at its ground's priority: sea under sand under grass under snow.
    std::set<int> priorities;
    for (const tarsune::world::Territory* territory : world->getTerritoryManager().getItems()) {
        // The manager's list may hold empty entries, which have no model to look at.
        if (territory == nullptr) {
            continue;
        }
        const GroundView::GroundModel* model = scene->getGroundView().getColorModel(territory->getID());
        ASSERT_NE(model, nullptr);
        const int expected = Topography::getGround(*territory).getRenderPriority();
        priorities.insert(expected);
        // A model may have items in other queues too, so only those of the ground queue are
        // counted, and there must be exactly one.
        std::size_t queued = 0;
        for (const orvek::scene::RenderQueueItem& item : model->getRenderQueueItems()) {
            if (item.getQueue() == WorldScene::RenderQueueID::GROUND) {
                EXPECT_EQ(item.getPriority(), expected) << territory->getCoordinatesString();
                ++queued;
            }
        }
        EXPECT_EQ(queued, 1u) << territory->getCoordinatesString();
    }
    // With a single kind of ground the order would hold trivially, so the map must offer at least
    // three priorities.
    EXPECT_GE(priorities.size(), 3u);
    // The pass drew them in that order.
    const std::vector<const orvek::scene::RenderQueueItem*>& drawn =
        scene->getRenderQueue(WorldScene::RenderQueueID::GROUND)->getItems();
    ASSERT_FALSE(drawn.empty());
    std::set<int> seen;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        seen.insert(drawn[i]->getPriority());
        if (i > 0) {
            // Equal neighbours are allowed, since many territories share a priority; only a step
            // down is an error.
            EXPECT_LE(drawn[i - 1]->getPriority(), drawn[i]->getPriority()) << i;
        }
    }
    // Asks for fewer priorities than the whole map does, because the pass holds only what is in
    // view around the centre.
    EXPECT_GE(seen.size(), 2u);
}

TEST_F(WorldSceneTest, AViewAcrossTheSeamPlacesTheFarEdgeAtNegativeX) {
    makeScene();
    // With the focus at x = 0 the view takes in the first columns on its right and the last ones
    // on its left.
    scene->getCameraManager().setFocusTarget(Vector(0.0f, centreOfMap().getY()), true);
    frame();
    frame();
    bool negative = false;
    bool positive = false;
    const int width = static_cast<int>(world->getParameters().getDimension().getX());
    for (unsigned int id : scene->getCullManager().getVisibilitySet()) {
        const auto& territory = world->getTerritoryManager().get(id);
        // The territory keeps its coordinates from 0 to width - 1; it is the node's position that
        // is shifted by the map's width to bring the last columns next to the first.
        const float x = scene->getTerritoryNode(id)->getPosition().getX();
        if (territory.getCoordinates().getX() >= width - 2) {
            // Left of column 0's centres: an odd row of the last column ends up at 0.
            EXPECT_LE(x, 0.0f) << territory.getCoordinatesString();
            negative = true;
        } else if (territory.getCoordinates().getX() <= 1) {
            EXPECT_GT(x, 0.0f);
            positive = true;
        }
    }
    // Both flags are needed: if one side had not been in view, its checks in the loop would never
    // have run.
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
    maptesting::Window::get().save("AcrossTheSeam");
    // The world's end empties the visibility until the next update.
    world->sendMessage(WorldMessage::WORLD_DESTROYED, nullptr);
    // No update runs between the message and these checks, so the visibility must be cleared by
    // the message itself. With nothing visible, no unit can hold the scene up either.
    EXPECT_TRUE(scene->getCullManager().getVisibilitySet().empty());
    EXPECT_TRUE(scene->getCullManager().getVisibilityVector().empty());
    EXPECT_FALSE(scene->getCullManager().hasVisibleUnitOrOperationWithStallingState());
}

TEST_F(WorldSceneTest, CameraGlidesScrollsAcrossTheSeamAndZoomsWithItsNotifications) {
    makeScene();
    CameraManager& camera = scene->getCameraManager();
    SceneRecorder recorder;
    camera.addReceiver(&recorder);
    const Vector start = centreOfMap();
    camera.setFocusTarget(start, true);
    // A jump reports the move from within setFocusTarget(), before any update.
    EXPECT_EQ(recorder.types, (std::vector<unsigned int>{CameraManager::Notification::MOVED}));

    // A target under one unit away is never reached; an idle frame sends nothing.
    recorder.types.clear();
    camera.setFocusTarget(start + Vector(0.9f, 0.0f, 0.0f, 0.0f), false);
    EXPECT_TRUE(recorder.types.empty());
    camera.update(17);
    EXPECT_FLOAT_EQ(camera.getFocus().getX(), start.getX());
    EXPECT_TRUE(recorder.types.empty());

    // 17 ms cover 13.6 % of the remaining distance.
    camera.setFocusTarget(start + Vector(1000.0f, 0.0f, 0.0f, 0.0f), false);
    camera.update(17);
    // 0.136 of 1000 units is 136. The step is a share of what is left, so a glide slows down as it
    // nears its target.
    EXPECT_NEAR(camera.getFocus().getX() - start.getX(), 136.0f, 0.05f);
    EXPECT_EQ(recorder.types, (std::vector<unsigned int>{CameraManager::Notification::MOVED}));

    // A glide toward a point across the seam goes through it.
    camera.setFocusTarget(Vector(100.0f, start.getY()), true);
    // Going left through the seam is 200 units, far shorter than crossing the map. The first step
    // covers 13.6 % of it, 27.2 units, which puts the focus at about 72.8.
    camera.setFocusTarget(Vector(mapWidth() - 100.0f, start.getY()), false);
    camera.update(17);
    EXPECT_LT(camera.getFocus().getX(), 100.0f);
    // After 21 steps in all, 0.864 to the power of 21, about 4.6 % of the 200 units, is left. That
    // puts the focus some 9 units short of its target and well past the seam.
    for (int i = 0; i < 20; ++i) {
        camera.update(17);
    }
    EXPECT_GT(camera.getFocus().getX(), mapWidth() - 200.0f);

    // Scrolling left across x = 0 lands near the far edge; a pure scroll sends MOVED only.
    camera.setFocusTarget(Vector(10.0f, start.getY()), true);
    recorder.types.clear();
    camera.setKeyboardScrollLeft(1.0f);
    camera.update(17);
    // The scroll amount stays set until it is changed, so it is put back to zero to keep later
    // updates from scrolling on.
    camera.setKeyboardScrollLeft(0.0f);
    // The 17 ms move the focus 34 units: 10 - 34 = -24, which wraps to 24 units short of the map's
    // width.
    EXPECT_NEAR(camera.getFocus().getX(), mapWidth() + 10.0f - 34.0f, 0.01f);
    EXPECT_EQ(recorder.types, (std::vector<unsigned int>{CameraManager::Notification::MOVED}));

    // Wheel distance 10 from the default gives the nearest zoom; a step sends ZOOMED then MOVED.
    recorder.types.clear();
    camera.setMouseWheelScrollDistance(10.0f);
    // The target takes its new value at once, while the zoom itself only starts to follow in the
    // next update, which sends the notifications.
    EXPECT_FLOAT_EQ(camera.getZoomTarget(), CameraManager::ZOOM_MIN);
    camera.update(17);
    EXPECT_EQ(recorder.types, (std::vector<unsigned int>{CameraManager::Notification::ZOOMED,
                                                         CameraManager::Notification::MOVED}));
    // Far more than the whole range, so the target has to be held at the limit.
    camera.setMouseWheelScrollDistance(-100.0f);
    EXPECT_FLOAT_EQ(camera.getZoomTarget(), CameraManager::ZOOM_MAX);
    // The camera lives on in the fixture after this test's recorder is gone, so it must not keep a
    // pointer to it.
    camera.removeReceiver(&recorder);
}

TEST_F(WorldSceneTest, TheMouseOverTheScreenCentrePicksTheTerritoryUnderIt) {
    makeScene();
    scene->getCameraManager().setFocusTarget(centreOfMap(), true);
    frame();
    SceneRecorder recorder;
    scene->getGroundView().addReceiver(&recorder);
    scene->setInteractive(true);
    // The frame before this has set up the camera and the visible ground, and the scene has been
    // made interactive; picking depends on both.
    mouse(orvek::input::EventType::MOUSE_MOVE, maptesting::WIDTH / 2, maptesting::HEIGHT / 2);
    EXPECT_FALSE(scene->handle());
    ASSERT_EQ(recorder.types, (std::vector<unsigned int>{GroundView::Notification::MOVE}));
    // The message carries an untyped pointer, and for MOVE it is the territory under the mouse.
    auto* hovered = static_cast<tarsune::world::Territory*>(recorder.data[0]);
    ASSERT_NE(hovered, nullptr);
    // The ground point under the centre lies in that territory.
    const Vector ground = scene->getIntersectionManager().getGroundIntersection(0.0f);
    const Vector coordinates = Topography::getTerritoryCoordinatesByPosition(ground);
    EXPECT_EQ(world->getTerritoryManager().containsByCoordinates(coordinates), hovered);
    // A ray that misses every triangle yields the grid-plane point.
    scene->getIntersectionManager().setRayFromLineSegment(Vector(0, 0, 100000.0f), Vector(1, 0, 100000.0f));
    const Vector grid = scene->getIntersectionManager().getGroundIntersection(0.0f);
    const Vector plane = scene->getIntersectionManager().getGridIntersection(0.0f);
    EXPECT_EQ(grid.getX(), plane.getX());
    EXPECT_EQ(grid.getZ(), plane.getZ());
    scene->getGroundView().removeReceiver(&recorder);
}

TEST_F(WorldSceneTest, TwoReleasesWithinHalfASecondOnOneTerritoryAreADoubleClick) {
    makeScene();
    scene->getCameraManager().setFocusTarget(centreOfMap(), true);
    frame();
    unsigned int now = 10000;
    // Replaces the clock with a variable, so the gaps between clicks are exact and the test does
    // not have to wait.
    scene->getGroundView().setTickSource([&now] { return now; });
    SceneRecorder recorder;
    scene->getGroundView().addReceiver(&recorder);
    const int x = maptesting::WIDTH / 2;
    const int y = maptesting::HEIGHT / 2;
    auto release = [&](unsigned int at) {
        // The time is set before the event is handled, because the double-click check reads the
        // clock during handling.
        now = at;
        mouse(orvek::input::EventType::MOUSE_BUTTON_RELEASE, x, y, 0);
        scene->handle();
    };
    using N = GroundView::Notification;
    // The second release comes exactly 500 ms after the first and still counts, so LEFT_RELEASE is
    // followed by DOUBLE_CLICK. The third is only 100 ms later but stays single, since the second
    // release was used up by the pair.
    release(10000);
    release(10500);
    release(10600);
    EXPECT_EQ(recorder.types, (std::vector<unsigned int>{N::LEFT_RELEASE, N::LEFT_RELEASE, N::DOUBLE_CLICK,
                                                         N::LEFT_RELEASE}));
    recorder.types.clear();
    // 20000 is long after the last release and starts afresh. 20501 comes 501 ms later, one too
    // many, so both stay single clicks.
    release(20000);
    release(20501);
    EXPECT_EQ(recorder.types, (std::vector<unsigned int>{N::LEFT_RELEASE, N::LEFT_RELEASE}));
    scene->getGroundView().removeReceiver(&recorder);
}

TEST_F(WorldSceneTest, PollutionMixesTheLightBetweenItsClearAndPollutedColours) {
    makeScene();
    WorldScene::Light& light = scene->getLight();
    scene->setPollutionIntensity(0.0);
    // At 0 and 1 the mix must give the stored colours exactly, with no rounding left over.
    EXPECT_EQ(light.getAmbientColor(), light.clearAmbientColor);
    EXPECT_EQ(light.getDiffuseColor(), light.clearDiffuseColor);
    EXPECT_EQ(light.getSpecularColor(), light.clearSpecularColor);
    scene->setPollutionIntensity(1.0);
    EXPECT_EQ(light.getAmbientColor(), light.pollutedAmbientColor);
    EXPECT_EQ(light.getDiffuseColor(), light.pollutedDiffuseColor);
    EXPECT_EQ(light.getSpecularColor(), light.pollutedSpecularColor);
    // If the two colours were the same, the checks at 0 and 1 could not tell the ends apart.
    EXPECT_NE(light.clearAmbientColor, light.pollutedAmbientColor);
    scene->setPollutionIntensity(0.5);
    EXPECT_NEAR(light.getDiffuseColor().getX(),
                (light.clearDiffuseColor.getX() + light.pollutedDiffuseColor.getX()) / 2.0f, 1e-5f);
}

TEST_F(WorldSceneTest, AUserCopyOfTheSettingsIsReadInPlaceOfTheDataCopy) {
    makeScene();
    const auto user = root / "user-WorldScene.xml";
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before the file is read below.
    std::ofstream(user) << "<worldScene><light><clear ambientColor=\"0.1 0.2 0.3 1\" diffuseColor=\"1 1 1 1\" "
                           "specularColor=\"0 0 0 1\"/><polluted ambientColor=\"0 0 0 1\" diffuseColor=\"0 0 0 1\" "
                           "specularColor=\"0 0 0 1\"/></light><postEffects><depthFog><clear color=\"0 0 0 1\"/>"
                           "<polluted color=\"0 0 0 1\"/></depthFog></postEffects></worldScene>";
    // The data path names no file: reading it would throw.
    scene->setFromFile((root / "missing.xml").string(), user.string());
    EXPECT_FLOAT_EQ(scene->getLight().clearAmbientColor.getY(), 0.2f);
    // An empty user path makes the scene turn to the data path. That this throws shows the first
    // call never opened the missing file.
    EXPECT_ANY_THROW(scene->setFromFile((root / "missing.xml").string(), ""));
}

TEST_F(WorldSceneTest, TheShadowMapSideFollowsTheShadowQualitySettingWhereThereIsOne) {
    char program[] = "Tarsune";
    char* arguments[] = {program, nullptr};
    // Being local, the core is destroyed at the end of the test body, before TearDown() runs. The
    // scene built on it therefore has to be dropped within the test.
    orvek::core::Core settings(1, arguments);
    generateWorld();
    // In order: without a core, a core without the setting, then its values.
    struct Case {
        bool withCore;
        const char* value;
        float side;
    };
    // The order is needed because a setting, once made, stays in the core: the case without one
    // has to come before the first value. A missing core or setting gives 1024, while a present
    // but unusable value such as -3 or "high" gives 512.
    for (const Case& c : {Case{false, nullptr, 1024}, Case{true, nullptr, 1024}, Case{true, "2", 2048},
                          Case{true, "0", 512}, Case{true, "-3", 512}, Case{true, "high", 512}}) {
        if (c.value != nullptr) {
            settings.getConfigManager()->set("ShadowQuality", c.value);
        }
        core = c.withCore ? &settings : nullptr;
        // The world is kept and only the scene is rebuilt, so each case makes its shadow textures
        // with the setting then in force.
        scene.reset();
        makeSceneOnWorld();
        const Vector side = maptesting::Window::get().getVideo().getTextureManager()->get("ShadowMapColor").getDimension();
        EXPECT_EQ(side.getX(), c.side) << (c.value != nullptr ? c.value : c.withCore ? "absent" : "no core");
        EXPECT_EQ(side.getY(), c.side);
    }
    // The scene goes first, while the core it was made with still exists, and then the fixture's
    // pointer is cleared so that it does not outlive the core.
    scene.reset();
    core = nullptr;
}

TEST_F(WorldSceneTest, SettledFollowsProcessingOnlyWhenVisibleAndNotStalling) {
    makeScene();
    scene->getCameraManager().setFocusTarget(centreOfMap(), true);
    SceneRecorder recorder;
    scene->addReceiver(&recorder);
    // Without a finished processing step there is nothing to report, however settled the scene is.
    scene->update(17);
    EXPECT_TRUE(recorder.types.empty());
    world->sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
    // The message has already arrived, so hiding the scene must delay the notification and not
    // lose it.
    scene->setVisible(false);
    scene->update(17);
    EXPECT_TRUE(recorder.types.empty());
    scene->setVisible(true);
    scene->update(17);
    // The second update must add nothing, as one finished processing step is reported once.
    scene->update(17);
    EXPECT_EQ(recorder.types, (std::vector<unsigned int>{WorldScene::Notification::SETTLED}));
    scene->removeReceiver(&recorder);
}

TEST_F(WorldSceneTest, SettledWaitsForAUnitInViewThatStillAnimates) {
    makeScene();
    const Vector centre = centreOfMap();
    scene->getCameraManager().setFocusTarget(centre, true);
    // The set of visible territories is filled during an update, and the test relies on the unit's
    // territory being in it.
    scene->update(17);
    tarsune::world::Territory* found =
        world->getTerritoryManager().containsByCoordinates(Topography::getTerritoryCoordinatesByPosition(centre));
    ASSERT_NE(found, nullptr);
    tarsune::world::Territory& here = *found;
    ASSERT_EQ(scene->getCullManager().getVisibilitySet().count(here.getID()), 1u);
    const tarsune::world::UnitSpec* spec = world->getUnitSpecManager().get("Trooper0", "None", "None", "None");
    ASSERT_NE(spec, nullptr);
    auto* unit = new tarsune::world::Unit(*world, *spec, here, *world->getPlayerManager().getItems()[0]);
    // The unit is placed in the manager before the message announces it, so whoever reacts to the
    // message can already find it there.
    world->getUnitManager().add(unit);
    world->sendMessage(WorldMessage::UNIT_CREATED, unit);
    SceneRecorder recorder;
    scene->addReceiver(&recorder);
    using WorldUnit = tarsune::world::Unit;
    struct Case {
        unsigned int state;
        bool settles;
    };
    // The three states that hold the scene up come first. Each leaves its notification waiting,
    // yet IDLE then yields a single SETTLED, so waiting notifications do not add up.
    for (const Case& c : {Case{WorldUnit::APPEAR, false}, Case{WorldUnit::FIGHT, false}, Case{WorldUnit::DIE, false},
                          Case{WorldUnit::IDLE, true}}) {
        SCOPED_TRACE(WorldUnit::getStateNameFromID(c.state));
        recorder.types.clear();
        unit->setState(c.state, false, false, true);
        world->sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
        scene->update(17);
        EXPECT_EQ(scene->isStalling(), !c.settles);
        EXPECT_EQ(recorder.types, c.settles ? std::vector<unsigned int>{WorldScene::Notification::SETTLED}
                                            : std::vector<unsigned int>{});
    }
    // The animation's end releases the notification that was held back.
    unit->setState(WorldUnit::APPEAR, false, false, true);
    recorder.types.clear();
    world->sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
    scene->update(17);
    EXPECT_TRUE(recorder.types.empty());
    // No second PROCESSING_FINISHED is sent here, so the SETTLED that follows can only be the one
    // held back.
    unit->setState(WorldUnit::IDLE, false, false, true);
    scene->update(17);
    EXPECT_EQ(recorder.types, (std::vector<unsigned int>{WorldScene::Notification::SETTLED}));
    scene->removeReceiver(&recorder);
}

TEST_F(WorldSceneTest, WrappedTilesSpanTheWorldInWholeTiles) {
    makeScene(4242, 0);
    const Vector& dimension = world->getParameters().getDimension();
    const Vector tile = scene->getWrappedTileDimension(Vector(8, 8));
    // The number of tiles is rounded to a whole one so that the pattern meets itself at the seam.
    // A map 44 columns wide gives 5.5 and so 6 tiles, each 44 * 256 / 6 = 1877.3 units across
    // instead of 2048.
    const float across = std::max(1.0f, std::round(dimension.getX() / 8.0f));
    EXPECT_FLOAT_EQ(tile.getX(), dimension.getX() * 256.0f / across);
    // A world narrower than half a tile still has one tile.
    EXPECT_FLOAT_EQ(scene->getWrappedTileDimension(Vector(1000, 1000)).getX(), dimension.getX() * 256.0f);
}

} // namespace
