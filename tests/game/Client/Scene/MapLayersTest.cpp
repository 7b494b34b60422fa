// The map's layers over the terrain: the sea, realm borders, the grid, the
// fog of war and the overlays of selection and orders, on a generated world
// in the program's one window.

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Mouse.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/RenderQueue.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/PNG.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/TextureManager.h"
#include "game/Client/Scene/BorderView.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/CullManager.h"
#include "game/Client/Scene/FogOfWarView.h"
#include "game/Client/Scene/IntersectionManager.h"
#include "game/Client/Scene/MinimapScene.h"
#include "game/Client/Scene/Overlay/Confirmation.h"
#include "game/Client/Scene/Overlay/Grid.h"
#include "game/Client/Scene/Overlay/MovementArea.h"
#include "game/Client/Scene/Overlay/MovementLine.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/Unit/UnitGroup.h"
#include "game/Client/Scene/Unit/UnitView.h"
#include "game/Client/Scene/Overlay/Selection.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WaterView.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Faction.h"
#include "game/World/Order.h"
#include "game/World/Pathfinder.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/Scene/MapTesting.h"

namespace {

using orvek::core::Vector;
using tarsune::client::scene::BorderView;
using tarsune::client::scene::FogOfWarView;
using tarsune::client::scene::WaterView;
using tarsune::client::scene::WorldScene;
using tarsune::client::scene::overlay::OverlayView;
using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::WorldMessage;

// Pins the range of the wrapped offsets: a sum above 1 loses its whole part, but a whole sum comes
// out as 1 and not as 0. So 0.5 + 2.5 = 3 gives 1, while 0 + 7.25 gives 0.25. An offset of exactly
// 1 with no step stays 1.
TEST(WaterOffsetTest, OffsetsGrowAndWrapIntoZeroToOne) {
    struct Case {
        float offset;
        float step;
        float expected;
    };
    for (const Case& c : {Case{0.25f, 0.0f, 0.25f}, Case{1.0f, 0.0f, 1.0f}, Case{0.5f, 0.5f, 1.0f},
                          Case{0.5f, 2.5f, 1.0f}, Case{0.9f, 0.2f, 0.1f}, Case{0.0f, 7.25f, 0.25f}}) {
        EXPECT_NEAR(WaterView::Model::wrap(c.offset, c.step), c.expected, 1e-5f) << c.offset << " + " << c.step;
    }
}

// Needs neither a window nor a world: it reads the material files as plain XML and looks on disk
// for what they name, so a misspelt or missing asset shows up here by name and not as a failure
// while drawing.
TEST(MapLayersDataTest, EveryMaterialShaderTextureAndMeshTheLayersNameExists) {
    const std::filesystem::path data = std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data" / "Video";
    for (const char* material : {"WaterMask", "Water", "Border", "Grid", "Overlay", "Overlay/Selection", "Order",
                                 "Target", "NoTarget", "Overlay/MovementArea", "Overlay/MovementLine",
                                 "Overlay/MovementLineCounter"}) {
        const auto path = data / "Materials" / (std::string(material) + ".xml");
        // Ends the test at the first missing material, because read_xml below would throw on a
        // file that is not there. The checks on shaders and textures only record a failure, so one
        // run lists all of those that are missing from the materials read.
        ASSERT_TRUE(std::filesystem::exists(path)) << material;
        boost::property_tree::ptree tree;
        boost::property_tree::read_xml(path.string(), tree);
        // get_child throws if a material has no bind section, which also fails the test. Each
        // child's tag says what kind of thing is bound, and its name attribute says which one;
        // tags other than shader and texture are passed over.
        for (const auto& command : tree.get_child("material.bind")) {
            const std::string name = command.second.get<std::string>("<xmlattr>.name", "");
            // Textures under "Dynamic/" are left out of the check on disk: they are made while the
            // program runs, as "Dynamic/Water" and "Dynamic/FogOfWar" are, and have no PNG. The
            // rfind with position 0 is a test for that prefix at the very start of the name.
            if (command.first == "shader") {
                EXPECT_TRUE(std::filesystem::exists(data / "Shaders" / (name + ".xml"))) << material << ": " << name;
            } else if (command.first == "texture" && name.rfind("Dynamic/", 0) != 0) {
                EXPECT_TRUE(std::filesystem::exists(data / "Textures" / (name + ".png"))) << material << ": " << name;
            }
        }
    }
    // These two lists are kept by hand. A shader or texture that no material above names is
    // checked only if it is added here.
    for (const char* shader : {"WaterMask", "DefaultTextured", "FogOfWar", "Default", "MinimalColored",
                               "MinimapGround", "MinimapFogOfWar"}) {
        EXPECT_TRUE(std::filesystem::exists(data / "Shaders" / (std::string(shader) + ".xml"))) << shader;
    }
    for (const char* texture : {"FogOfWarTile", "Minimap", "Water/Sky", "Water/Waves"}) {
        EXPECT_TRUE(std::filesystem::exists(data / "Textures" / (std::string(texture) + ".png"))) << texture;
    }
    EXPECT_TRUE(std::filesystem::exists(data / "Meshes" / "QuadTextured.xml"));
}

// Fixture for the tests that need a running world and scene. It does not build the map by itself:
// a test calls makeMap(), or makeScene() or makeWorld() where it needs the state before a player
// is in control. The helpers change the world first and then send the message the views listen
// for, since the views are tested through those messages and not by calling their build steps.
class MapLayersTest : public maptesting::MapTest {
protected:
    // Builds the scene, puts player 0 in control and points the camera at that player's start
    // territory. It has to return void because ASSERT_NE leaves the function with a plain return;
    // on failure it leaves only this function, not the calling test.
    void makeMap() {
        makeScene();
        world->setControllerID(0);
        ada = &world->getController();
        start = ada->getStartTerritory();
        ASSERT_NE(start, nullptr);
        scene->getCameraManager().setFocusTarget(start->getPosition(), true);
    }

    // Looks a territory up by column and row. Tests mostly pass the start territory's coordinates
    // plus a small offset, so they don't depend on where the generated world places the start.
    Territory& at(int column, int row) const {
        return world->getTerritoryManager().getByCoordinates(Vector(float(column), float(row)));
    }

    // The player goes to the player manager as a raw pointer and is not deleted here. The
    // reference returned is for use while the world exists.
    Player& addPlayer(const std::string& name, const std::string& faction) {
        auto* player = new Player(*world, name, faction);
        world->getPlayerManager().add(player);
        return *player;
    }

    // A city of the player on the territory, controlling it and its neighbours, announced to the views.
    City& found(Player& owner, Territory& where, bool neighbours = true) {
        // Owner and territory are set before the city is added, and control of the land before the
        // message goes out, so whoever handles CITY_CREATED finds a finished city.
        auto* city = new City(*world);
        city->setPlayer(&owner);
        city->setTerritory(&where);
        world->getCityManager().add(city);
        where.setControllingCity(city);
        // Without the neighbours the city holds a single territory, which is how a test gets a
        // realm whose whole outline is border. With them the realm is the territory and the ring
        // around it, and a neighbour that another city controlled changes hands.
        if (neighbours) {
            for (Territory* near : where.getNeighbors()) {
                near->setControllingCity(city);
            }
        }
        // Must come last. The border test looks up bands straight after this helper returns, with
        // no frame in between, so control of the territories has to be settled when the message is
        // sent.
        world->sendMessage(WorldMessage::CITY_CREATED, city);
        return *city;
    }

    // Adds a unit of one fixed kind. New units refresh their owner's sight, so a test that sets
    // the sighted territories by hand has to do so after its last call to this.
    tarsune::world::Unit& addUnit(Player& owner, Territory& where) {
        const tarsune::world::UnitSpec* spec = world->getUnitSpecManager().get("Trooper0", "None", "None", "None");
        auto* unit = new tarsune::world::Unit(*world, *spec, where, owner);
        world->getUnitManager().add(unit);
        // The unit view makes its group, which the selection ring stands under.
        world->sendMessage(WorldMessage::UNIT_CREATED, unit);
        return *unit;
    }

    // Where a map point lies on the screen, as shares of its width and height from the top left.
    Vector screenShare(const Vector& point) {
        // Projects with the camera's current matrices, so the result holds only until the camera
        // moves. The point needs w = 1, or the view matrix would not apply its translation; the
        // callers here pass it explicitly.
        orvek::scene::PerspectiveCamera& camera = scene->getCamera();
        const Vector clip = camera.getProjectionMatrix() * (camera.getViewMatrix() * point);
        // Division by w gives coordinates from -1 to 1 with y upwards, and the shares run from 0
        // to 1 with y downwards. For example, (0.5, 0.5) after the division becomes (0.75, 0.25):
        // right of the middle and in the upper half.
        return Vector(clip.getX() / clip.getW() * 0.5f + 0.5f, 0.5f - clip.getY() / clip.getW() * 0.5f);
    }

    // The mean brightness of the picture around the screen point of a map position.
    float brightnessAt(const Vector& position) {
        // The point is taken on the plane z = 0, whatever the height of the ground there, so on
        // raised land the sample lies slightly off the surface's own place in the picture.
        const Vector share = screenShare(Vector(position.getX(), position.getY(), 0.0f, 1.0f));
        const int x = int(share.getX() * maptesting::WIDTH);
        const int y = int(share.getY() * maptesting::HEIGHT);
        const std::vector<unsigned char> pixels = maptesting::Window::get().pixels();
        float sum = 0.0f;
        int count = 0;
        // Averages a square of up to 7 x 7 pixels to even out the texture's grain. The limits cut
        // the square off at the edges of the picture, so a point near a border is averaged over
        // fewer pixels and never read outside the buffer.
        for (int j = std::max(0, y - 3); j <= std::min(maptesting::HEIGHT - 1, y + 3); ++j) {
            for (int i = std::max(0, x - 3); i <= std::min(maptesting::WIDTH - 1, x + 3); ++i) {
                const std::size_t p = (std::size_t(j) * maptesting::WIDTH + i) * 3;
                // Adds the three colour channels without weighting them, so the mean runs from 0
                // for black to 765 for white. It is meant for comparing places in one picture, not
                // as a brightness in its own right.
                sum += float(pixels[p]) + pixels[p + 1] + pixels[p + 2];
                ++count;
            }
        }
        // A point so far outside the picture that the square is empty gives -1, below any real
        // brightness. A caller that only checks that one place is darker than another has to rule
        // this value out as well.
        return count == 0 ? -1.0f : sum / float(count);
    }

    // Puts the mouse at the screen point.
    void pointAt(int x, int y) {
        // Sends the position in as a mouse event and not by setting it on the mouse. The order is
        // fixed: queue the event, ask the event manager for it, then update the mouse; only after
        // that does a ray set from the mouse position use the new point.
        orvek::input::Input& input = maptesting::Window::get().getInput();
        orvek::input::Event event(orvek::input::EventType::MOUSE_MOVE);
        event.setMousePositionX(x);
        event.setMousePositionY(y);
        input.getEventManager()->add(event);
        ASSERT_TRUE(input.getEventManager()->hasNext(*input.getKeyboard()));
        input.getMouse()->update();
    }

    // The controlled player sees the whole map, so that screenshots show the layers without fog.
    void sightEverything() {
        // The player hands out its sighted set only as const, so the cast is the way to write it
        // without moving units about. The next refresh of the player's sight can replace what is
        // inserted here, so call this after adding units and just before drawing.
        auto& sighted = const_cast<tarsune::world::SetByID<Territory>&>(ada->getSightedTerritories());
        // The managers' item lists can contain null entries, which is why the loops over them in
        // this fixture test the pointer first.
        for (Territory* territory : world->getTerritoryManager().getItems()) {
            if (territory != nullptr) {
                sighted.insert(territory);
            }
        }
    }

    // Both pointers belong to the world and are null until makeMap(), or the test itself, has put
    // a player in control.
    Player* ada = nullptr;
    Territory* start = nullptr;
};

TEST_F(MapLayersTest, TheSeaCoversTheViewAndItsSkyTilesTheWrappedWorld) {
    makeMap();
    WaterView& water = scene->getWaterView();
    EXPECT_NE(scene->getRenderQueue(WorldScene::RenderQueueID::WATER_MASK), nullptr);
    EXPECT_NE(scene->getRenderQueue(WorldScene::RenderQueueID::WATER), nullptr);
    ASSERT_NE(maptesting::Window::get().getVideo().getTextureManager()->contains("Dynamic/Water"), nullptr);
    // A world of 24 x 16 territories: 3 tiles of 2048 across, 2 of 1776 down.
    water.getModel().setSkyTile(1.0f, 1.0f);
    // The 1 x 1 sky tile set above is a marker that no real map would give. While it is still
    // there the view has not worked the tile out again, which is what a change to a single
    // territory must leave alone.
    world->sendMessage(WorldMessage::TERRITORY_CHANGED, start);
    EXPECT_EQ(water.getModel().getSkyTileWidth(), 1.0f);
    // A message of the right type but from another sender must be ignored as well. It is handed to
    // the view directly, because this messenger has no link to the world.
    orvek::core::Messenger stranger;
    water.onMessage(orvek::core::Message(WorldMessage::WORLD_CREATED, nullptr, &stranger, &water));
    EXPECT_EQ(water.getModel().getSkyTileWidth(), 1.0f);
    // Sent by the world itself, the same message replaces the marker: 24 columns of 256 units are
    // 6144, and a third of that is 2048; 16 rows of 222 are 3552, and half of that is 1776.
    world->sendMessage(WorldMessage::WORLD_CREATED, nullptr);
    EXPECT_FLOAT_EQ(water.getModel().getSkyTileWidth(), 2048.0f);
    EXPECT_FLOAT_EQ(water.getModel().getSkyTileHeight(), 1776.0f);
    sightEverything();
    scene->getOverlayView().showGrid(false);
    frame();
    frame();
    maptesting::Window::get().save("Sea");

    // The quad is the frustum's footprint on the water plane in reverse corner order.
    water.getModel().setOffsets(0.5f, 0.5f);
    // The same time moves the two offsets by different amounts: the water goes from 0.5 by 0.5 to
    // exactly 1, which the wrapping keeps as 1, and the sky goes by 0.25 to 0.75. Both start from
    // 0.5 so that a swap of the two would show.
    water.getModel().update(250000);
    EXPECT_FLOAT_EQ(water.getModel().getWaterOffset(), 1.0f);
    EXPECT_FLOAT_EQ(water.getModel().getSkyOffset(), 0.75f);
    const std::vector<Vector> corners =
        scene->getIntersectionManager().getFrustumWithXYPlaneIntersection(tarsune::client::scene::Topography::WATER, 0);
    ASSERT_EQ(corners.size(), 4u);
    // The quad holds three floats per vertex, so vertex i starts at 3 * i, and vertex 0 has to
    // match corner 3. The camera has not moved since the last frame, so the corners worked out
    // here are the ones the quad was built from.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(water.getModel().getQuad()[3 * i], corners[3 - i].getX()) << i;
        EXPECT_FLOAT_EQ(water.getModel().getQuad()[3 * i + 1], corners[3 - i].getY()) << i;
        EXPECT_FLOAT_EQ(water.getModel().getQuad()[3 * i + 2], 0.0f) << i;
    }
}


TEST_F(MapLayersTest, SkyTilesDivideEachMapIntoWholeTiles) {
    // The file has to be in place before makeWorld() is called. It gives the second size other
    // dimensions than the first, so that the two cases below expect different tiles.
    write(gameData() / "World" / "WorldParameters.xml",
          "<worldParameters><size><tiny dimension=\"40 24\"/><small dimension=\"45 30\"/>"
          "<medium dimension=\"40 24\"/><large dimension=\"40 24\"/><huge dimension=\"40 24\"/></size>"
          "</worldParameters>");
    makeWorld(true);
    load();
    maptesting::Window& window = maptesting::Window::get();
    // Expected tiles by map size. 40 x 24 territories are 10240 x 5328 units, which is 5 x 3 tiles
    // of 2048 x 1776. 45 x 30 are 11520 x 6660, or 5.625 x 3.75 such tiles; that becomes 6 x 4
    // tiles, each shrunk to 1920 x 1665 so that the sky still meets itself at the seam.
    struct Case {
        unsigned int size;
        float width;
        float height;
    };
    for (const Case& c : {Case{0, 2048.0f, 1776.0f}, Case{1, 1920.0f, 1665.0f}}) {
        // The size is changed before the scene is made, and the tile is read after WORLD_CREATED,
        // the message on which the view works it out from the world's dimensions.
        world->getParameters().setSize(c.size);
        scene = std::make_unique<WorldScene>(*world, window.getVideo(), *window.getVideo().getHeightfieldManager(),
                                             nullptr, nullptr, &window.getInput());
        world->sendMessage(WorldMessage::WORLD_CREATED, nullptr);
        EXPECT_FLOAT_EQ(scene->getWaterView().getModel().getSkyTileWidth(), c.width) << c.size;
        EXPECT_FLOAT_EQ(scene->getWaterView().getModel().getSkyTileHeight(), c.height) << c.size;
        // Dropped before the next round. Assigning a new scene straight over the old one would
        // construct the second while the first still existed, and both use the same video and
        // input.
        scene.reset();
    }
}

TEST_F(MapLayersTest, BandsRunAlongTheBorderEdgesOfThePlayersCities) {
    makeMap();
    using Lists = BorderView::PointLists;
    // Runs the whole chain for one set of flags: control points at two insets, 0.05 for the band's
    // outer line and 0.5 for its inner line, then segment points, then vertices. There are three
    // flags per corner: 3 * corner marks the start of a run, + 1 a corner the run passes through,
    // + 2 its end. So {0, 5} starts at corner 0 and ends at corner 1.
    auto strip = [&](std::initializer_list<unsigned int> set) {
        std::vector<bool> flags(18, false);
        for (unsigned int j : set) {
            flags[j] = true;
        }
        Lists outerControl, innerControl, outer, inner;
        BorderView::buildControlPoints(*start, 0.05f, flags, outerControl);
        BorderView::buildControlPoints(*start, 0.5f, flags, innerControl);
        BorderView::buildSegmentPoints(outerControl, outer);
        BorderView::buildSegmentPoints(innerControl, inner);
        std::vector<float> vertices;
        BorderView::buildVertices(outer, inner, 5, vertices);
        return std::make_pair(outerControl, vertices);
    };
    // Edge 0 alone: from its start at corner 0 to its end at corner 1.
    const auto [lists, edge] = strip({0, 5});
    ASSERT_EQ(lists.size(), 1u);
    // Two pairs of x, y, z, u, v, outer vertex (v = 0) before inner (v = 1). The ends of a run
    // slide along the edge beyond the corner: from corner 0 at (-128, 74) towards (-128, -74), 5 %
    // of 148 gives y = 66.6 and 50 % gives 0. At the far end, from (0, 148) towards (128, 74),
    // they are (6.4, 144.3) and (64, 111).
    const std::vector<float> expected = {-128, 66.6f, 0, 0, 0, -128, 0, 0, 0, 1, 6.4f, 144.3f, 0, 0, 0, 64, 111, 0, 0, 1};
    ASSERT_EQ(edge.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(edge[i], expected[i], 0.05f) << i;
    }
    // All six edges: one closed strip from corner 5 round to corner 5.
    const auto [ring, closed] = strip({1, 4, 7, 10, 13, 16});
    ASSERT_EQ(ring.size(), 1u);
    // Six corners and the first one again, which closes the strip. A corner the run passes through
    // is drawn in towards the centre and not along an edge, so at an inset of 0.05 corner 5 at
    // (-128, -74) lies at 0.95 of that.
    ASSERT_EQ(ring[0].size(), 7u);
    EXPECT_EQ(ring[0].front(), ring[0].back());
    EXPECT_NEAR(ring[0].front().getX(), -128.0f * 0.95f, 0.01f);
    EXPECT_NEAR(ring[0].front().getY(), -74.0f * 0.95f, 0.01f);
    EXPECT_EQ(closed.size(), 7u * 2u * 5u);
    // Two runs (edges 0 and 3): twice their points plus four joining vertices.
    const auto [two, joined] = strip({0, 5, 9, 14});
    ASSERT_EQ(two.size(), 2u);
    // Each run has two points and so four vertices; four more join the runs, which makes twelve in
    // all. Vertices 0 to 3 are the first run, 4 to 7 the joint and 8 to 11 the second run.
    EXPECT_EQ(joined.size(), (2u * 4u + 4u) * 5u);
    // With five floats per vertex, index 20 is vertex 4 and index 10 is vertex 2. The joint
    // repeats positions from the end of the first run and the start of the second, so that the
    // strip's triangles between the runs have no area and nothing shows in the gap.
    EXPECT_FLOAT_EQ(joined[20], joined[10]);
    EXPECT_FLOAT_EQ(joined[25], joined[10]);
    EXPECT_FLOAT_EQ(joined[30], joined[40]);
    // A run from corner 5 to corner 0 continues in the first list; the trailing single point draws nothing.
    const auto [wrapped, band] = strip({15, 2});
    // The assertions on the sizes come before the element checks, because wrapped[1] exists only
    // when the run over corner 0 has left a second list behind.
    ASSERT_EQ(wrapped.size(), 2u);
    EXPECT_EQ(wrapped[0].size(), 2u);
    EXPECT_EQ(wrapped[1].size(), 1u);
    EXPECT_EQ(band.size(), 4u * 5u);

    // Flags from the world: a territory among others of the same player has none; one among others, every
    // corner's "passing" flag.
    std::vector<bool> flags;
    BorderView::buildControlPointFlags(*start, flags);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 0);
    // Founded without the neighbours, so the border runs round all six edges. No corner is then a
    // start or an end, and only the middle flag of each three is set, which is the closed ring
    // tested above.
    found(*ada, *start, false);
    BorderView::buildControlPointFlags(*start, flags);
    for (unsigned int j = 0; j < 18; ++j) {
        EXPECT_EQ(flags[j], j % 3 == 1) << j;
    }
    {
        Player& forge = *world->getPlayerManager().getItems()[1];
        Player& tide = addPlayer("Tia", "Tideborn");
        const int c = int(start->getCoordinates().getX());
        const int r = int(start->getCoordinates().getY());
        // A second city on the start territory, this time with the neighbours. It takes control of
        // the start over from the city founded above.
        City& home = found(*ada, *start);
        // Three columns away, the two rings of neighbours touch without overlapping: in this row
        // Ada holds c - 1 to c + 1 and the other player c + 2 to c + 4. With two columns both
        // would claim c + 1, and the city founded later would take it.
        found(forge, at(c + 3, r));
        found(tide, at(c, r + 3));
        BorderView& borders = scene->getBorderView();

        // The city's own territory has all its neighbours: no band. Its ring of neighbours borders outward.
        EXPECT_EQ(borders.getModel(start->getID()), nullptr);
        Territory& east = start->getNeighbor(2);
        BorderView::BorderModel* band = borders.getModel(east.getID());
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->getMesh()->getName(), "Dynamic/Border" + east.getCoordinatesStringAlt());
        EXPECT_EQ(band->getColor(), ada->getFaction()->getColor());
        // The band hangs on the territory's node, so it goes along when the scene places that node
        // on the other side of the map's seam.
        EXPECT_EQ(band->getParent(), scene->getTerritoryNode(east.getID()));
        // A territory of the Forge next to Ada's realm gets its own band in its own colour.
        BorderView::BorderModel* theirs = borders.getModel(at(c + 2, r).getID());
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(theirs->getColor(), forge.getFaction()->getColor());

        // A native's city borders its neighbours but has no band itself.
        Player* native = nullptr;
        for (Player* player : world->getPlayerManager().getItems()) {
            if (player != nullptr && player->isNative()) {
                native = player;
            }
        }
        ASSERT_NE(native, nullptr);
        // Well away from the cities above, so that the native's land has no other realm beside it.
        Territory& wild = at(c - 4, r - 4);
        Territory& beside = wild.getNeighbor(2);
        // Gives one territory next to the native's to Ada's city by hand. It has to happen before
        // the native's city is announced, so that the border between the two exists when that
        // message is handled; the native's city is founded without its neighbours so that it does
        // not take this territory back.
        beside.setControllingCity(&home);
        found(*native, wild, false);
        EXPECT_EQ(borders.getModel(wild.getID()), nullptr);
        ASSERT_NE(borders.getModel(beside.getID()), nullptr);

        sightEverything();
        scene->getCameraManager().setFocusTarget(start->getPosition() + Vector(256.0f, 300.0f, 0.0f, 0.0f), true);
        frame();
        frame();
        maptesting::Window::get().save("Borders");

        // Removing a territory takes its band and mesh away.
        const std::string name = band->getMesh()->getName();
        world->sendMessage(WorldMessage::TERRITORY_REMOVED, &east);
        EXPECT_EQ(borders.getModel(east.getID()), nullptr);
        EXPECT_EQ(maptesting::Window::get().getVideo().getMeshManager()->contains(name), nullptr);
        // A change of the city builds the missing band again, as the territory is still under the
        // city's control.
        world->sendMessage(WorldMessage::CITY_CHANGED, &home);
        ASSERT_NE(borders.getModel(east.getID()), nullptr);
    }
}

TEST_F(MapLayersTest, FogKeepsRevealsAndShowsSightedBrighterThanExploredBrighterThanUnexplored) {
    makeMap();
    FogOfWarView& fog = scene->getFogOfWarView();
    // The two containers only stand for whoever asked for a reveal: the view keeps reveals by
    // component, and these tell the two apart.
    orvek::scene::Container first(*scene, Vector(0, 0, 0));
    orvek::scene::Container second(*scene, Vector(0, 0, 0));
    Territory& a = start->getNeighbor(0);
    Territory& b = start->getNeighbor(3);
    Territory* boundary = nullptr;
    for (Territory* territory : world->getTerritoryManager().getItems()) {
        if (territory != nullptr && territory->isBoundary()) {
            boundary = territory;
        }
    }
    FogOfWarView::TerritorySet both{&a, &b};
    fog.addRevealedTerritories(&first, both);
    fog.addRevealedTerritories(&second, {&a});
    fog.addRevealedTerritories(&first, {&a});
    // Revealed only if the generated map has a boundary territory. The count expected below is 2
    // in either case, because the view does not take boundary territories into the revealed set.
    if (boundary != nullptr) {
        fog.addRevealedTerritories(&second, {boundary});
    }
    struct Step {
        const orvek::scene::Component* cleared;
        std::size_t revealed;
        bool hasA;
    };
    // first revealed a twice, second once: a stays until all three reveals are cleared.
    EXPECT_EQ(fog.getRevealedTerritories().size(), 2u);
    // Each clearing takes back one reveal of that component, the oldest first. The first step
    // drops {a, b}, which leaves only a; the two clearings of the second component leave a
    // standing through the first one's other reveal; the last step takes that away too. Taking the
    // newest first would leave b after step one and a count of 2.
    for (const Step& step : {Step{&first, 1, true}, Step{&second, 1, true}, Step{&second, 1, true},
                             Step{&first, 0, false}}) {
        fog.clearRevealedTerritories(step.cleared);
        EXPECT_EQ(fog.getRevealedTerritories().size(), step.revealed);
        EXPECT_EQ(fog.getRevealedTerritories().count(&a), step.hasA ? 1u : 0u);
    }

    // Squares only for territories in view: one beyond the visibility vector or out of view gets none.
    frame();
    std::vector<FogOfWarView::Vertex> vertices;
    std::vector<std::uint16_t> indices;
    const std::vector<bool>& visible = scene->getCullManager().getVisibilityVector();
    // The visibility vector is indexed by territory ID. The square checked next exists only if the
    // start is in view, so this is a precondition and not a result of its own.
    ASSERT_TRUE(visible[start->getID()]);
    // buildVertices() appends to both vectors and does not clear them. It returns whether all
    // squares in view had room, not whether any were added.
    EXPECT_TRUE(fog.buildVertices({start}, vertices, indices));
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(indices, (std::vector<std::uint16_t>{0, 1, 2, 2, 3, 0}));
    const Vector node = scene->getTerritoryNode(start->getID())->getPosition();
    // The square reaches 256 to each side and 222 up and down from the node, twice a territory's
    // width, so the squares of neighbours overlap. It follows the node and not the territory's own
    // position, which can differ by a map width at the seam.
    EXPECT_FLOAT_EQ(vertices[0].x, node.getX() - 256.0f);
    EXPECT_FLOAT_EQ(vertices[2].y, node.getY() + 222.0f);
    EXPECT_FLOAT_EQ(vertices[0].z, node.getZ() + tarsune::client::scene::Topography::GRID_BASE);
    EXPECT_EQ(vertices[0].v, 1.0f);
    Territory* hidden = nullptr;
    for (Territory* territory : world->getTerritoryManager().getItems()) {
        if (territory != nullptr && !visible[territory->getID()]) {
            hidden = territory;
        }
    }
    ASSERT_NE(hidden, nullptr);
    // A territory out of view is no shortage of room, so the result is still true, and the four
    // vertices from the call before are all there is.
    EXPECT_TRUE(fog.buildVertices({hidden}, vertices, indices));
    EXPECT_EQ(vertices.size(), 4u);

    // 16-bit indices: a mesh holds at most 16 384 squares; the rest are left out, never wrapped to index 0.
    Territory& neighbour = start->getNeighbor(2);
    ASSERT_TRUE(visible[neighbour.getID()]);
    // Leaves room for exactly one more square: 16383 squares are 65532 vertices, so the start's
    // square takes the indices 65532 to 65535, the last that 16 bits can hold. The neighbour's
    // would begin at 65536, which would wrap to 0, so it is dropped and the call returns false.
    vertices.assign((FogOfWarView::MAX_SQUARES - 1) * 4, FogOfWarView::Vertex{});
    indices.clear();
    EXPECT_FALSE(fog.buildVertices({start, &neighbour}, vertices, indices));
    EXPECT_EQ(vertices.size(), FogOfWarView::MAX_SQUARES * 4);
    ASSERT_EQ(indices.size(), 6u);
    EXPECT_EQ(indices[0], 65532u);
    EXPECT_EQ(indices[2], 65534u);
    {
        // Uniform terrain: the three territories are compared on the same ground.
        const int c = int(start->getCoordinates().getX());
        const int r = int(start->getCoordinates().getY());
        Territory& sighted = *start;
        // Two columns are 512 units, and a square of the mask reaches only 256 from its centre, so
        // the fog painted for one of the three does not touch the middle of another.
        Territory& explored = at(c + 2, r);
        Territory& unexplored = at(c - 2, r);
        ada->setExploredTerritoriesByID({sighted.getID(), explored.getID()});
        auto& sightedSet = const_cast<tarsune::world::SetByID<Territory>&>(ada->getSightedTerritories());
        // Emptied first, so that the start is the only sighted territory; the explored one must
        // not be in sight, or both would be equally bright.
        sightedSet.clear();
        sightedSet.insert(&sighted);
        scene->getOverlayView().showGrid(false);
        frame();
        frame();
        maptesting::Window::get().save("FogOfWar");
        const float seen = brightnessAt(sighted.getPosition());
        const float known = brightnessAt(explored.getPosition());
        const float dark = brightnessAt(unexplored.getPosition());
        EXPECT_GT(seen, known * 1.3f);
        EXPECT_GT(known, dark * 1.3f);
        // Rules out the -1 that brightnessAt() gives for a point outside the picture. With -1 the
        // comparison above would hold without showing anything.
        EXPECT_GT(dark, -1.0f);
    }
}


// The fog's soft edge stays at the border of what the player knows: the mask is
// full over sighted land up to its edge and half over explored land, with no
// seam between two sighted territories, and falls to nothing within a narrow
// band into unexplored land, so that an unexplored territory between known ones
// is dark all over its middle.
TEST_F(MapLayersTest, FogMaskFadesOnlyWithinANarrowBandIntoUnexploredLand) {
    makeMap();
    const int c = int(start->getCoordinates().getX());
    const int r = int(start->getCoordinates().getY());
    // One row: explored, unexplored, sighted, sighted; the rows around it unexplored.
    Territory& explored = at(c - 2, r);
    Territory& unexplored = at(c - 1, r);
    Territory& sighted = *start;
    Territory& sightedToo = at(c + 1, r);
    // Sighted territories are listed as explored too. The sight is set separately below, and what
    // is only in this list counts as known but out of sight.
    ada->setExploredTerritoriesByID({explored.getID(), sighted.getID(), sightedToo.getID()});
    auto& sightedSet = const_cast<tarsune::world::SetByID<Territory>&>(ada->getSightedTerritories());
    sightedSet.clear();
    sightedSet.insert(&sighted);
    sightedSet.insert(&sightedToo);
    scene->getOverlayView().showGrid(false);
    frame();
    frame();
    maptesting::Window::get().save("FogOfWarBorder");

    orvek::video::Video& video = maptesting::Window::get().getVideo();
    orvek::video::FBO& maskBuffer = video.getFBOManager()->get("Dynamic/FogOfWar");
    const Vector size = video.getTextureManager()->get("Dynamic/FogOfWar").getDimension();
    // getPixels() reads from the buffer that is bound, so the mask is bound for the reading and
    // the display right after it; otherwise later drawing and screenshots would go to the mask.
    maskBuffer.bind();
    const std::vector<unsigned char> mask = video.getRenderer()->getPixels(size);
    video.getDisplay()->getFBO().bind();
    const int width = int(size.getX());
    const int height = int(size.getY());
    // The mask's value on the grid plane at a map offset from a territory's centre, as the view paints it.
    const auto maskAt = [&](const Territory& territory, float dx) {
        const Vector p = scene->getTerritoryNode(territory.getID())->getPosition();
        const Vector share = screenShare(
            Vector(p.getX() + dx, p.getY(), p.getZ() + tarsune::client::scene::Topography::GRID_BASE, 1.0f));
        const int x = int(share.getX() * float(width));
        const int y = int(share.getY() * float(height));
        // An expectation with an early return, because a fatal assertion cannot be used in a
        // lambda that returns a value. The -1 lies below the least value of all the samples, so a
        // point off the mask fails there as well.
        EXPECT_TRUE(x >= 0 && x < width && y >= 0 && y < height) << territory.getID() << " + " << dx;
        if (x < 0 || x >= width || y < 0 || y >= height) {
            return -1;
        }
        return int(mask[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3]);
    };
    // Territories are 256 units wide on the map, so half is 128 and the band 42.7 units. The
    // samples just past the band then lie 85.3 units from the unexplored territory's centre, and
    // the ones at the edges 4 units inside the known land.
    const float half = float(Territory::HALF_WIDTH);
    // How far the soft edge may reach into unexplored land, in map units: a sixth of a territory's width.
    const float band = 2.0f * half / 6.0f;
    struct Sample {
        const char* where;
        const Territory* territory;
        float dx;
        int least;
        int most;
    };
    // The unexplored territory lies between the explored one on its left and the sighted one on
    // its right, so a positive offset in it goes towards the sighted land and a negative one
    // towards the explored. Full sight is 255, explored land about 128, and unexplored land may
    // keep a rest of at most 2.
    const Sample samples[] = {
        {"the sighted territory's centre", &sighted, 0.0f, 250, 255},
        {"the border of two sighted territories", &sighted, half, 245, 255},
        {"the sighted land's edge", &sighted, -half + 4.0f, 245, 255},
        {"the explored territory's centre", &explored, 0.0f, 120, 136},
        {"the explored land's edge", &explored, half - 4.0f, 120, 136},
        {"the unexplored territory's centre", &unexplored, 0.0f, 0, 2},
        {"past the band beside the sighted land", &unexplored, half - band, 0, 2},
        {"past the band beside the explored land", &unexplored, -half + band, 0, 2},
        {"half-way to the centre beside the sighted land", &unexplored, half * 0.5f, 0, 2},
        {"half-way to the centre beside the explored land", &unexplored, -half * 0.5f, 0, 2},
    };
    for (const Sample& s : samples) {
        const int value = maskAt(*s.territory, s.dx);
        EXPECT_GE(value, s.least) << s.where;
        EXPECT_LE(value, s.most) << s.where;
    }
}

TEST_F(MapLayersTest, OverlayPassesRingTargetAndConfirmations) {
    makeMap();
    orvek::scene::RenderQueue* buffer = scene->getRenderQueue(WorldScene::RenderQueueID::OVERLAY);
    orvek::scene::RenderQueue* top = scene->getRenderQueue(WorldScene::RenderQueueID::OVERLAY_TOP);
    ASSERT_NE(buffer, nullptr);
    ASSERT_NE(top, nullptr);
    orvek::video::Video& video = maptesting::Window::get().getVideo();
    orvek::video::Renderer& renderer = *video.getRenderer();
    video.getDisplay()->getFBO().bind();
    // A copy, not a reference, so it still holds the old planes after bind() has changed the
    // camera's.
    const auto before = scene->getCamera().getClippingPlanes();
    buffer->bind();
    // While the queue is bound, the camera's planes are scaled by ZOOM and the drawing goes to the
    // "Dynamic/Water" texture. Both must be undone by unbind(), or whatever is drawn next would be
    // scaled as well and land in the texture.
    EXPECT_NEAR(scene->getCamera().getClippingPlanes().left, before.left * OverlayView::ZOOM, 1e-5f);
    EXPECT_EQ(renderer.getFBO()->getColorTexture(0), &video.getTextureManager()->get("Dynamic/Water"));
    buffer->unbind();
    const auto after = scene->getCamera().getClippingPlanes();
    // Compared exactly: the planes have to come back as they were, with no rounding left over that
    // could add up from frame to frame.
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.far, before.far);
    EXPECT_EQ(renderer.getFBO()->getColorTexture(0), &video.getDisplay()->getTexture());

    const orvek::core::Matrix matrix = renderer.getTextureMatrix();
    top->bind();
    EXPECT_NE(renderer.getTextureMatrix(), matrix);
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    // A source factor of GL_ONE adds the overlay's colour without multiplying it by its alpha
    // again. After unbind() the usual blending by source alpha has to be back for the layers that
    // follow.
    EXPECT_EQ(source, GL_ONE);
    top->unbind();
    EXPECT_EQ(renderer.getTextureMatrix(), matrix);
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);

    // One ground copy per territory, on its node; a second creation or a stray removal changes nothing.
    OverlayView& overlay = scene->getOverlayView();
    // The address is kept to show that a repeated creation keeps the same model and doesn't build
    // a new one. After the removal below it is no longer valid.
    OverlayView::GroundModel* copy = overlay.getGroundModel(start->getID());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), scene->getTerritoryNode(start->getID()));
    world->sendMessage(WorldMessage::TERRITORY_CREATED, start);
    EXPECT_EQ(overlay.getGroundModel(start->getID()), copy);
    world->sendMessage(WorldMessage::TERRITORY_REMOVED, start);
    EXPECT_EQ(overlay.getGroundModel(start->getID()), nullptr);
    world->sendMessage(WorldMessage::TERRITORY_REMOVED, start);
    {
        OverlayView& overlay = scene->getOverlayView();
        tarsune::world::Unit& unit = addUnit(*ada, *start);
        // The order decides the marker's colour: an attack is confirmed in red, the move given
        // further down in green.
        unit.setOrderByName(tarsune::world::Order::ATTACK, false);

        // Two confirmations fade apart; a 0 ms frame leaves alpha 1 and scale 0; a 500 ms frame removes a new one.
        overlay.showConfirmation(unit);
        overlay.update(0);
        ASSERT_EQ(overlay.getConfirmations().size(), 1u);
        auto* first = overlay.getConfirmations().front().first;
        EXPECT_EQ(first->getMarkerColor(), Vector(1, 0, 0, 1));
        EXPECT_FLOAT_EQ(first->getScale().getX(), 0.0f);
        EXPECT_EQ(first->getParent(), scene->getTerritoryNode(start->getID()));
        // Marker ages decide the numbers below. The first is 200 + 100 = 300 ms old and the second
        // 100 ms, out of a life of 500 ms. Alpha falls from 1 to 0, which gives 0.4 and 0.8, and
        // the scale grows to 64, which for the first gives 0.6 x 64 = 38.4.
        overlay.update(200);
        unit.setOrderByName("Move", false);
        overlay.showConfirmation(unit);
        overlay.update(100);
        ASSERT_EQ(overlay.getConfirmations().size(), 2u);
        EXPECT_FLOAT_EQ(first->getMarkerColor().getW(), 0.4f);
        EXPECT_FLOAT_EQ(first->getScale().getX(), 38.4f);
        auto* second = overlay.getConfirmations().back().first;
        EXPECT_FLOAT_EQ(second->getMarkerColor().getW(), 0.8f);
        EXPECT_EQ(second->getMarkerColor().getY(), 1.0f);
        // Brings the first marker to 500 ms, the end of its life, and the second to 300 ms. The
        // node changes are applied before the list is looked at again.
        overlay.update(200);
        overlay.applyNodeChanges();
        ASSERT_EQ(overlay.getConfirmations().size(), 1u);
        EXPECT_EQ(overlay.getConfirmations().front().first, second);
        overlay.showConfirmation(unit);
        // One long step past the end of both markers' lives, one of them brand new. It must not
        // leave a marker with a negative alpha behind.
        overlay.update(500);
        overlay.applyNodeChanges();
        EXPECT_TRUE(overlay.getConfirmations().empty());

        // The ring: own green, ally cyan, enemy red, anyone else white, white without a controller.
        Player& other = *world->getPlayerManager().getItems()[1];
        tarsune::world::Unit& theirs = addUnit(other, start->getNeighbor(2));
        overlay.selectUnitGroup(scene->getUnitView().getUnitGroup(theirs.getID()));
        EXPECT_EQ(overlay.getSelection().getParent(), scene->getTerritoryNode(start->getNeighbor(2).getID()));
        // The diplomacy sets are written directly through the cast, so that only the ring's choice
        // of colour is tested and not how players become allies or enemies. Both are emptied again
        // before the selection moves on.
        auto& allies = const_cast<tarsune::world::Diplomacy::Players&>(ada->getDiplomacy().getAllies());
        auto& enemies = const_cast<tarsune::world::Diplomacy::Players&>(ada->getDiplomacy().getEnemies());
        EXPECT_EQ(overlay.getSelection().getRelationColor(), orvek::core::Color(1, 1, 1, 1));
        enemies.insert(&other);
        EXPECT_EQ(overlay.getSelection().getRelationColor(), orvek::core::Color(1, 0, 0, 1));
        // The other player is now in both sets, and the ring turns cyan: being an ally is asked
        // before being an enemy.
        allies.insert(&other);
        EXPECT_EQ(overlay.getSelection().getRelationColor(), orvek::core::Color(0, 1, 1, 1));
        allies.clear();
        enemies.clear();
        overlay.selectUnitGroup(scene->getUnitView().getUnitGroup(unit.getID()));
        EXPECT_EQ(overlay.getSelection().getRelationColor(), orvek::core::Color(0, 1, 0, 1));
        world->setControllerID(-1);
        EXPECT_EQ(overlay.getSelection().getRelationColor(), orvek::core::Color(1, 1, 1, 1));
        // Puts the controlling player back; the passes below run with player 0 in control, as in
        // the rest of the test.
        world->setControllerID(0);
        // The ring follows its unit to the next territory after the update pass.
        unit.setTerritory(&start->getNeighbor(5));
        // Moving the unit does not move the ring by itself. The ring gets its new parent in the
        // scene's update, so the test has to run one after each change of territory.
        scene->update(17);
        EXPECT_EQ(overlay.getSelection().getParent(), scene->getTerritoryNode(start->getNeighbor(5).getID()));
        unit.setTerritory(start);
        scene->update(17);
        // Selecting nothing takes the ring off its territory's node, and it has no parent until
        // the next selection.
        overlay.selectUnitGroup(nullptr);
        EXPECT_EQ(overlay.getSelection().getParent(), nullptr);

        // The target marker: shown green with "Target", red with "NoTarget"; hiding keeps the last look.
        orvek::scene::SimpleModel& marker = overlay.getTargetMarker();
        EXPECT_FALSE(marker.isVisible());
        // The first argument shows or hides the marker, the second says whether the target is a
        // valid one.
        overlay.showTarget(true, false);
        EXPECT_TRUE(marker.isVisible());
        EXPECT_EQ(marker.getColor(), orvek::core::Color(0.75f, 0, 0, 1));
        EXPECT_EQ(marker.getMaterial(), &maptesting::Window::get().getVideo().getMaterialManager()->get("NoTarget"));
        // Hidden with the valid look asked for: colour and material must stay red, since a hidden
        // marker is not restyled until it is shown again.
        overlay.showTarget(false, true);
        EXPECT_FALSE(marker.isVisible());
        EXPECT_EQ(marker.getColor(), orvek::core::Color(0.75f, 0, 0, 1));
        overlay.showTarget(true, true);
        EXPECT_EQ(marker.getColor(), orvek::core::Color(0, 0.75f, 0, 1));
        EXPECT_EQ(marker.getMaterial(), &maptesting::Window::get().getVideo().getMaterialManager()->get("Target"));
        overlay.showTarget(false, false);
    }
}


// A confirmation stands under the mouse also for a unit whose territory the
// camera sees across the map's seam, where its node is a map width from the
// territory's own centre.
TEST_F(MapLayersTest, AConfirmationStandsUnderTheMouseOnEitherSideOfTheSeam) {
    makeMap();
    const Vector& dimension = world->getParameters().getDimension();
    const int columns = int(dimension.getX());
    // An even row: the last column's centre lies a half territory inside the seam.
    const int row = (int(dimension.getY()) / 2) & ~1;
    // The mask ~1 in the row above clears the lowest bit and so makes the row even: 16 rows give
    // 8, and 18 give 9 and then 8.
    Territory& last = at(columns - 1, row);
    tarsune::world::Unit& unit = addUnit(*ada, last);
    OverlayView& overlay = scene->getOverlayView();
    tarsune::client::scene::IntersectionManager& intersection = scene->getIntersectionManager();
    struct Case {
        const char* camera;
        Vector focus;
        bool acrossTheSeam;
    };
    // With the camera at x = 0 the last column is seen to the left of the seam, so its node lies
    // at a negative x. On a map 24 columns wide the centre at 6016 is shown at -128. In the second
    // case node and territory agree.
    for (const Case& c : {Case{"at x = 0", Vector(0.0f, last.getPosition().getY()), true},
                          Case{"on the territory", last.getPosition(), false}}) {
        scene->getCameraManager().setFocusTarget(c.focus, true);
        // Nodes are placed for the new camera in the update. Without it the node would still stand
        // where the camera before needed it.
        scene->update(17);
        orvek::scene::Container* node = scene->getTerritoryNode(last.getID());
        ASSERT_NE(node, nullptr) << c.camera;
        // Both checks make sure that the case is really set up: the territory is in view, and its
        // node is on the side of the seam that the case is about.
        ASSERT_TRUE(scene->getCullManager().getVisibilitySet().count(last.getID()) > 0) << c.camera;
        ASSERT_EQ(node->getPosition().getX() < 0.0f, c.acrossTheSeam) << c.camera << ": " << node->getPosition().getX();

        // Off the middle of the window, so that a marker put at the camera's focus or at the
        // territory's centre would be noticed.
        pointAt(maptesting::WIDTH / 2 + 40, maptesting::HEIGHT / 2 + 30);
        intersection.setRayFromMousePosition();
        const Vector mouse = intersection.getGroundIntersection(0.0f);
        overlay.showConfirmation(unit);
        ASSERT_FALSE(overlay.getConfirmations().empty()) << c.camera;
        // The newest confirmation is the last. The one from the first case is still in the list,
        // because a single update of 17 ms is far from ending it.
        const auto* marker = overlay.getConfirmations().back().first;
        ASSERT_EQ(marker->getParent(), node) << c.camera;
        // The marker's position is relative to its node, so the sum is the place on the map where
        // it appears. Measured from the territory's own centre, it would be a whole map width off
        // in the first case.
        const Vector placed = node->getPosition() + marker->getPosition();
        EXPECT_NEAR(placed.getX(), mouse.getX(), 0.5f) << c.camera;
        EXPECT_NEAR(placed.getY(), mouse.getY(), 0.5f) << c.camera;
        EXPECT_FLOAT_EQ(marker->getPosition().getZ(), 0.0f) << c.camera;
    }
}


TEST_F(MapLayersTest, MovementLineAreaAndCounters) {
    makeMap();
    tarsune::client::scene::overlay::MovementLine& line = scene->getOverlayView().getMovementLine();
    struct Case {
        std::vector<Vector> points;
        std::size_t vertices;
    };
    // Each segment between two points is sampled ten times and each sample gives a pair of
    // vertices, so two points make 20 vertices and three make 40.
    for (const Case& c : {Case{{Vector(0, 0, 0), Vector(256, 0, 0)}, 20},
                          Case{{Vector(0, 0, 0), Vector(256, 0, 0), Vector(384, 222, 0)}, 40}}) {
        line.getLinePoints() = c.points;
        line.buildMesh();
        const orvek::video::Mesh& mesh = *line.getMesh();
        ASSERT_EQ(mesh.getVertexCount(), c.vertices);
        // The first pair straddles the start 12 to each side; u is the length so far over 24.
        const std::vector<float>& f = mesh.getVertices();
        // Five floats per vertex, so f[5] and f[6] are the second vertex's x and y. The path
        // starts at the origin along +x: the pair is 24 apart, its x values cancel out, and the
        // first vertex lies on the left, at y = 12.
        EXPECT_NEAR(std::hypot(f[0] - f[5], f[1] - f[6]), 24.0f, 1e-3f);
        EXPECT_NEAR(f[0] + f[5], 0.0f, 1e-3f);
        EXPECT_GT(f[1], 11.0f);
        const Vector p3 = c.points.size() > 2 ? c.points[2] : c.points[1];
        // The curve needs a point before and one after each segment; at the ends of the path the
        // first or last point is used twice. The second sample is taken at 0.1 of the first
        // segment.
        const Vector second =
            orvek::core::Math::catmullRomInterpolation(c.points[0], c.points[0], c.points[1], p3, 0.1f);
        // Index 13 is the u of vertex 2, the first of the second pair. On the first piece the
        // length so far is the straight distance from the origin to the second sample.
        EXPECT_NEAR(mesh.getVertices()[13], second.getLength() / 24.0f, 1e-3f);
        // The band ends a tenth of the last segment before the last point.
        const float* last = &mesh.getVertices()[(c.vertices - 2) * 5];
        // The samples of a segment run from 0 to 0.9, so the last pair stops short of the goal;
        // half of that tenth is asked for to leave room for the curve.
        const Vector end = c.points.back();
        const Vector before = c.points[c.points.size() - 2];
        EXPECT_GT((Vector(last[0], last[1], 0) - end).getLength(), 0.05f * (end - before).getLength());
    }
    // Where the path stands still the samples repeat: a zero-length step gives a zero-width piece.
    line.getLinePoints() = {Vector(0, 0, 0), Vector(256, 0, 0), Vector(256, 0, 0), Vector(256, 0, 0)};
    // Four points are three segments and so 60 vertices, although the last two segments have no
    // length.
    line.buildMesh();
    const std::vector<float>& v = line.getMesh()->getVertices();
    const std::size_t n = line.getMesh()->getVertexCount();
    EXPECT_EQ(n, 60u);
    // Both vertices of the last pair fall on one point. The check would also fail if the missing
    // direction had turned the positions into NaN, because NaN equals nothing.
    EXPECT_FLOAT_EQ(v[(n - 2) * 5], v[(n - 1) * 5]);
    EXPECT_FLOAT_EQ(v[(n - 2) * 5 + 1], v[(n - 1) * 5 + 1]);
    // Fewer than two points hide the line and never read before the first sample.
    line.setVisible(true);
    line.getLinePoints() = {Vector(0, 0, 0)};
    line.buildMesh();
    EXPECT_FALSE(line.isVisible());
    EXPECT_EQ(line.getMesh()->getVertexCount(), 0u);
    line.getLinePoints().clear();
    line.buildMesh();
    EXPECT_EQ(line.getMesh()->getVertexCount(), 0u);
    {
        OverlayView& overlay = scene->getOverlayView();
        tarsune::world::Unit& unit = addUnit(*ada, *start);
        // Full movement first, because the reachable area taken below depends on the points that
        // the unit has left.
        unit.resetMovement();
        // The goal: the reachable territory farthest from the start.
        Territory* far = nullptr;
        // Distances are taken to the copy of each territory nearest the start, so that one just
        // across the seam does not count as a map width away. The area also contains the unit's
        // own territory, which is why the result is then checked to be another one.
        for (const auto* node : ada->getPathfinder().getMovementArea(unit)) {
            if (far == nullptr || (node->territory->getPositionWrapped(*start) - start->getPosition()).getLength() >
                                      (far->getPositionWrapped(*start) - start->getPosition()).getLength()) {
                far = node->territory;
            }
        }
        ASSERT_NE(far, start);
        Territory& goal = *far;
        // The territory after the start on the way to the goal. at() throws if the path has no
        // second entry, where an index would read past the end.
        Territory& step = *ada->getPathfinder().getPath(*start, goal, &unit, 8).at(1)->territory;
        // The target has to be explored, or no line is shown; the list of hiding conditions below
        // tests just that.
        ada->setExploredTerritoriesByID({start->getID(), goal.getID()});
        unit.setOrderByName("Move", false);
        unit.setTarget(&goal, false);

        // The area: one quad per reachable territory besides its own, green or yellow.
        unit.setMovement(3.0);
        // The area is built in this call from the movement points of the moment. They are reset
        // right after it, and the mesh is expected to stay as it was built.
        overlay.showMovementArea(&unit);
        unit.resetMovement();
        tarsune::client::scene::overlay::MovementArea& area = overlay.getMovementArea();
        EXPECT_TRUE(area.isVisible());
        EXPECT_EQ(area.getUnit(), &unit);
        const orvek::video::Mesh& areaMesh = *area.getMesh();
        const std::size_t quads = areaMesh.getVertexCount() / 4;
        EXPECT_EQ(areaMesh.getIndices().size(), quads * 6);
        for (std::size_t q = 0; q < quads; ++q) {
            // Nine floats per vertex, four vertices per quad; the colour starts at the sixth
            // float. Green is (0, 1, 0) with a sum of 1 and yellow (1, 1, 0) with a sum of 2, so
            // the first channel tells which sum to expect.
            const float* vertex = &areaMesh.getVertices()[q * 4 * 9];
            EXPECT_EQ(vertex[5] + vertex[6] + vertex[7], vertex[5] == 1.0f ? 2.0f : 1.0f);
            // Beside the unit, never across the map.
            EXPECT_LT(std::abs(vertex[0] + 160.0f), 256.0f * 4);
        }

        // The line: shown for an idle own unit with a path, hidden by every failing condition.
        tarsune::client::scene::overlay::MovementLine& line = overlay.getMovementLine();
        overlay.showMovementLine(&unit);
        EXPECT_TRUE(line.isVisible());
        // Counts how often the mesh was built. Asking again for the same unit with nothing changed
        // must not build it once more.
        const unsigned int builds = line.getBuildCount();
        overlay.showMovementLine(&unit);
        EXPECT_EQ(line.getBuildCount(), builds);
        EXPECT_EQ(line.getColor(), orvek::core::Color(0, 1, 0, 1));
        EXPECT_EQ(line.getMesh()->getVertexCount(), 20u * (line.getLinePoints().size() - 1));
        // Used-up movement: after the line was cleared, a counter stands on the unit.
        overlay.showMovementLine(nullptr);
        // With no movement left even the first step belongs to a later turn, so a counter stands
        // at the unit's own place. That is the origin, as the line's points are relative to the
        // unit's territory.
        unit.setMovement(0.0);
        unit.setTarget(&step, false);
        ada->setExploredTerritoriesByID({start->getID(), step.getID()});
        overlay.showMovementLine(&unit);
        ASSERT_TRUE(line.isVisible());
        ASSERT_FALSE(line.getCounterPoints().empty());
        EXPECT_EQ(line.getCounterPoints().front(), Vector(0, 0, 0));

        // The whole picture: ring, area, line with counters, a confirmation growing and the target marker.
        sightEverything();
        overlay.selectUnitGroup(scene->getUnitView().getUnitGroup(unit.getID()));
        pointAt(maptesting::WIDTH / 2 + 260, maptesting::HEIGHT / 2 + 40);
        overlay.showConfirmation(unit);
        overlay.showTarget(true, true);
        unit.setMovement(3.0);
        overlay.showMovementArea(&unit);
        frame();
        frame(250);
        maptesting::Window::get().save("Overlays");
        overlay.selectUnitGroup(nullptr);
        overlay.showTarget(false, false);

        Player& other = *world->getPlayerManager().getItems()[1];
        // One reason for the line to be hidden, with the change that brings it about and the one
        // that takes it back. The lambdas work on the test's own variables by reference.
        struct Hide {
            const char* why;
            std::function<void()> make;
            std::function<void()> undo;
        };
        for (const Hide& hide : std::vector<Hide>{
                 {"no unit", [] {}, [] {}},
                 {"no path order", [&] { unit.setOrderByName("Hold", false); }, [&] { unit.setOrderByName("Move", false); }},
                 {"other player", [&] { unit.setPlayer(&other); }, [&] { unit.setPlayer(ada); }},
                 {"at its target", [&] { unit.setTarget(start, false); },
                  [&] { unit.setTarget(&step, false); }},
                 {"unexplored target", [&] { ada->setExploredTerritoriesByID({start->getID()}); },
                  [&] { ada->setExploredTerritoriesByID({start->getID(), step.getID()}); }},
             }) {
            // Showing the line first in each round proves that the round before was undone
            // completely, so that a hidden line is due to the one condition under test.
            overlay.showMovementLine(&unit);
            ASSERT_TRUE(line.isVisible()) << hide.why;
            hide.make();
            // The comparison goes through std::string, since comparing two char pointers would
            // compare addresses. Only this case passes no unit; the others change something about
            // the unit or its player.
            overlay.showMovementLine(std::string(hide.why) == "no unit" ? nullptr : &unit);
            EXPECT_FALSE(line.isVisible()) << hide.why;
            hide.undo();
        }
        overlay.showMovementArea(nullptr);
        EXPECT_FALSE(area.isVisible());
        EXPECT_EQ(area.getUnit(), nullptr);
    }
}


TEST_F(MapLayersTest, TheMovementAreaPaintsSpentStepsYellowAndStaysBesideAUnitOnTheSeam) {
    makeMap();
    OverlayView& overlay = scene->getOverlayView();
    const int width = int(world->getParameters().getDimension().getX());
    // A land territory of the first column with land across the seam, where the area reaches over it.
    Territory* edge = nullptr;
    // Looks for a place in the generated world where the case can occur at all: a land territory
    // in column 0 with land in the last column beside it. If there are several, the last one is
    // used; if there is none, the test fails below and does not pass without having tested the
    // seam.
    for (Territory* territory : world->getTerritoryManager().getItems()) {
        if (territory == nullptr || !territory->isLand() || int(territory->getCoordinates().getX()) != 0) {
            continue;
        }
        for (const Territory* near : territory->getNeighbors()) {
            if (near->isLand() && int(near->getCoordinates().getX()) == width - 1) {
                edge = territory;
            }
        }
    }
    ASSERT_NE(edge, nullptr);
    // The player knows the map: the paths are open everywhere.
    std::set<unsigned int> everywhere;
    for (Territory* territory : world->getTerritoryManager().getItems()) {
        if (territory != nullptr) {
            everywhere.insert(territory->getID());
        }
    }
    // In unexplored land the paths could be cut short, and the area might then not reach over the
    // seam.
    ada->setExploredTerritoriesByID(everywhere);
    for (Territory* home : {start, edge}) {
        SCOPED_TRACE(home->getCoordinatesString());
        // One point: a step of cost 1 uses it up exactly.
        tarsune::world::Unit& unit = addUnit(*ada, *home);
        unit.setMovement(1.0);
        overlay.showMovementArea(&unit);
        // The same area that the overlay should show, asked from the pathfinder with the same
        // movement. It has one node more than there are quads, because the unit's own territory
        // gets none.
        const tarsune::world::Pathfinder::Area area = ada->getPathfinder().getMovementArea(unit);
        const orvek::video::Mesh& mesh = *overlay.getMovementArea().getMesh();
        ASSERT_EQ(mesh.getVertexCount(), (area.size() - 1) * 4);
        std::size_t spent = 0;
        std::size_t across = 0;
        for (std::size_t q = 0; q < mesh.getVertexCount() / 4; ++q) {
            // Vertices 0 and 2 are opposite corners, so the middle between them is the quad's
            // centre. Its x and y are found at 0 and 1 and, two vertices of nine floats later, at
            // 18 and 19.
            const float* quad = &mesh.getVertices()[q * 4 * 9];
            const Vector centre((quad[0] + quad[18]) / 2.0f, (quad[1] + quad[19]) / 2.0f, 0.0f, 0.0f);
            const tarsune::world::Pathfinder::Node* node = nullptr;
            // Finds the node that a quad stands for by its place, not by its index, so the order
            // in which the mesh lists the area doesn't matter.
            for (const auto* each : area) {
                const Vector offset = each->territory->getPositionWrapped(*home) - home->getPosition();
                if (std::abs(offset.getX() - centre.getX()) < 0.5f && std::abs(offset.getY() - centre.getY()) < 0.5f) {
                    node = each;
                }
            }
            ASSERT_NE(node, nullptr) << centre.getX() << ", " << centre.getY();
            // Counts the quads whose territory had to be shifted by a map width to lie beside the
            // unit. For the home at the seam at least one is required, otherwise the case would
            // have shown nothing.
            across += node->territory->getPositionWrapped(*home).getX() != node->territory->getPosition().getX();
            // Yellow where the step uses up the last point, green where points are left.
            const bool yellow = node->movementLeft <= 0.0f;
            spent += yellow ? 1 : 0;
            EXPECT_EQ(Vector(quad[5], quad[6], quad[7], quad[8]),
                      yellow ? Vector(1.0f, 1.0f, 0.0f, 1.0f) : Vector(0.0f, 1.0f, 0.0f, 1.0f))
                << node->territory->getCoordinatesString() << " " << node->movementLeft;
        }
        // With a single point left, a step of cost 1 leaves 0 and is yellow. At least one such
        // quad is required, or the yellow branch would go untested.
        EXPECT_GT(spent, 0u);
        if (home == edge) {
            EXPECT_GT(across, 0u);
        }
        overlay.showMovementArea(nullptr);
    }
}

TEST_F(MapLayersTest, MinimapWrapsTilesCentresTheStartAndTurnsClicksIntoCameraJumps) {
    // Only the scene, not makeMap(): the first part needs a world in which no player is in control
    // yet.
    makeScene();
    using tarsune::client::scene::MinimapScene;
    const Vector size(256.0f, 160.0f);
    auto minimap = std::make_unique<MinimapScene>(*scene, size);
    // The size of the world in map units, with columns 256 apart and rows 222 apart; 24 x 16
    // territories are 6144 x 3552.
    const float W = world->getParameters().getDimension().getX() * 256.0f;
    const float H = world->getParameters().getDimension().getY() * 222.0f;

    // Without a controlled player the offset stays and the first column and row sit at the edges.
    world->sendMessage(WorldMessage::WORLD_CREATED, nullptr);
    EXPECT_EQ(minimap->getPositionOffset(), Vector(0, 0, 0, 1));
    minimap->render();
    struct Tile {
        Vector centre;
        std::vector<Vector> copies;
    };
    const Vector half(128.0f, 111.0f);
    // A tile that sticks out over an edge is drawn again on the opposite side. At x = 64 it would
    // start at -64, so a copy follows at 64 + W; at (64, 50) it sticks out at the left and at the
    // bottom and gets one copy for each. A centre outside the map is first wrapped: -64 becomes W
    // - 64, which then sticks out at the right and is copied to -64.
    for (const Tile& t : {Tile{Vector(W / 2, H / 2), {Vector(W / 2, H / 2)}},
                          Tile{Vector(64, H / 2), {Vector(64, H / 2), Vector(64 + W, H / 2)}},
                          Tile{Vector(W - 20, H / 2), {Vector(W - 20, H / 2), Vector(-20, H / 2)}},
                          Tile{Vector(64, 50), {Vector(64, 50), Vector(64 + W, 50), Vector(64, 50 + H)}},
                          Tile{Vector(-64, H / 2), {Vector(W - 64, H / 2), Vector(-64, H / 2)}}}) {
        // The build functions append to one shared vertex list, so it has to be emptied before
        // each of them whose result is counted.
        minimap->getVertices().clear();
        minimap->buildTile(t.centre, half, Vector(1, 1, 1, 1));
        ASSERT_EQ(minimap->getVertices().size(), 4 * t.copies.size()) << t.centre.getX();
        for (std::size_t i = 0; i < t.copies.size(); ++i) {
            const MinimapScene::Vertex& first = minimap->getVertices()[4 * i];
            EXPECT_FLOAT_EQ(first.x, t.copies[i].getX() - 128.0f) << i;
            EXPECT_FLOAT_EQ(first.y, t.copies[i].getY() - 111.0f) << i;
            EXPECT_FLOAT_EQ(minimap->getVertices()[4 * i + 1].y, t.copies[i].getY() + 111.0f) << i;
        }
    }

    // With a controlled player the start territory moves to the middle tile.
    world->setControllerID(0);
    ada = &world->getController();
    start = ada->getStartTerritory();
    ASSERT_NE(start, nullptr);
    // The offset is worked out on this message. Sending it again after the player has taken
    // control replaces the zero offset from before.
    world->sendMessage(WorldMessage::WORLD_CREATED, nullptr);
    const Vector& dimension = world->getParameters().getDimension();
    // For 24 x 16 territories this is the position of column 12, row 8. The offset is the way from
    // the start to there, and the minimap adds it to all that it draws.
    const Vector middle = world->getPosition(
        Vector(std::round(dimension.getX() / 2), std::round(dimension.getY() / 2)));
    EXPECT_FLOAT_EQ(minimap->getPositionOffset().getX(), middle.getX() - start->getPosition().getX());
    EXPECT_FLOAT_EQ(minimap->getPositionOffset().getY(), middle.getY() - start->getPosition().getY());
    const Vector offset = minimap->getPositionOffset();

    // Clicks: the top-left corner is (0, H), the centre (W/2, H/2), each less the offset, wrapped by the camera.
    auto wrapped = [](float value, float period) { return std::fmod(std::fmod(value, period) + period, period); };
    struct Click {
        Vector at;
        Vector map;
    };
    for (const Click& c : {Click{Vector(0, 0), Vector(0, H)}, Click{Vector(0.5f, 0.5f), Vector(W / 2, H / 2)}}) {
        // Clicks are shares of the minimap from its top left, while the map's y grows upwards, so
        // y = 0 in the click means H on the map. The offset is taken off again to get from the
        // shifted picture back to the real place.
        minimap->focusOnNormalizedMapPoint(c.at);
        const Vector focus = scene->getCameraManager().getFocus();
        // Both sides are brought into one period before they are compared, since the focus may be
        // a whole map width away and still be the same place. fmod keeps the sign, hence the
        // addition of the period: -100 with a width of 6144 becomes 6044.
        EXPECT_NEAR(wrapped(focus.getX(), W), wrapped(c.map.getX() - offset.getX(), W), 0.5f) << c.at.getX();
        EXPECT_NEAR(wrapped(focus.getY(), H), wrapped(c.map.getY() - offset.getY(), H), 0.5f) << c.at.getX();
    }

    // Explored out of sight: half alpha, its city at half brightness, its units left out; one marker per territory
    // in the colour of the last visible unit.
    Player& forge = *world->getPlayerManager().getItems()[1];
    Territory& known = start->getNeighbor(2);
    Territory& near = start->getNeighbor(5);
    ada->setExploredTerritoriesByID({start->getID(), known.getID(), near.getID()});
    // Added without a message, unlike in found(): the vertices are built below from the state of
    // the world at that moment.
    auto* city = new City(*world);
    city->setPlayer(&forge);
    city->setTerritory(&known);
    world->getCityManager().add(city);
    addUnit(forge, known);
    // Two units passing through one territory are both visible; the marker takes the last one's colour.
    addUnit(*ada, near).setState(tarsune::world::Unit::MOVE, false, false, true);
    // Both units are in the moving state, so that both count as visible in the territory; the
    // check on getVisibleUnits() further down makes sure of it.
    addUnit(forge, near).setState(tarsune::world::Unit::MOVE, false, false, true);
    // New units refresh their owners' sight: the sight is set afterwards.
    auto& sighted = const_cast<tarsune::world::SetByID<Territory>&>(ada->getSightedTerritories());
    // The first of the three explored territories to be drawn must be the one out of sight, and
    // the last a sighted one: the alphas of the first and the last vertex below rest on that
    // order.
    sighted = {start, &near};
    minimap->getVertices().clear();
    minimap->buildTerrainVertices();
    // Three known territories give at least twelve vertices; tiles that cross an edge of the
    // minimap add copies.
    ASSERT_GE(minimap->getVertices().size(), 12u);
    EXPECT_FLOAT_EQ(minimap->getVertices()[0].a, 0.5f);
    EXPECT_FLOAT_EQ(minimap->getVertices().back().a, 1.0f);
    minimap->getVertices().clear();
    minimap->buildCityVertices();
    ASSERT_EQ(minimap->getVertices().size(), 4u);
    const Vector colour = forge.getFaction()->getColor();
    EXPECT_FLOAT_EQ(minimap->getVertices()[0].r, colour.getX() * 0.5f);
    // The city's marker is 96 wide to each side of its territory's centre, taken after the offset
    // and the wrapping. The unit's marker below is smaller, with 64.
    EXPECT_FLOAT_EQ(minimap->getVertices()[0].x, minimap->wrap(known.getPosition()).getX() - 96.0f);
    minimap->getVertices().clear();
    minimap->buildUnitVertices();
    // Three units in two territories leave a single marker: the one in the territory out of sight
    // is not drawn, and the two in the sighted one share theirs.
    ASSERT_EQ(minimap->getVertices().size(), 4u);
    const std::vector<tarsune::world::Unit*> units = near.getVisibleUnits();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_FLOAT_EQ(minimap->getVertices()[0].r, units.back()->getPlayer()->getFaction()->getColor().getX());
    EXPECT_FLOAT_EQ(minimap->getVertices()[0].x, minimap->wrap(near.getPosition()).getX() - 64.0f);

    // The picture: the start territory's land in the middle, the unexplored rest dark.
    sightEverything();
    // The start is brought to the middle of the camera's view as well, and a frame is drawn before
    // the minimap, so that it is rendered with the new sight and camera.
    scene->getCameraManager().setFocusTarget(start->getPosition(), true);
    frame();
    minimap->render();
    orvek::video::Video& video = maptesting::Window::get().getVideo();
    // The minimap is drawn into a buffer of its own, which has to be bound for the reading. The
    // display is bound again afterwards for whatever is drawn next.
    video.getFBOManager()->get("Dynamic/Minimap").bind();
    const std::vector<unsigned char> pixels = video.getRenderer()->getPixels(size);
    video.getDisplay()->getFBO().bind();
    const auto folder = std::filesystem::path(TEST_PROGRAMS_DIR).parent_path() / "artefacts" / "MapScene";
    orvek::video::PNG::write((folder / "Minimap.png").string(), pixels, size, 24);
    // The middle pixel of the 256 x 160 picture: row 80, column 128, three bytes each, which is
    // byte 61824. The start territory was moved to this place, so its land must show here.
    const std::size_t centre = (std::size_t(size.getY() / 2) * std::size_t(size.getX()) + std::size_t(size.getX() / 2)) * 3;
    const int r = pixels[centre], g = pixels[centre + 1], b = pixels[centre + 2];
    // Grass: green above red and blue, bright enough to be lit land, not sea or night.
    EXPECT_GT(g, r) << r << " " << g << " " << b;
    EXPECT_GT(g, b) << r << " " << g << " " << b;
    EXPECT_GT(g, 70);
    // The minimap was made on the scene and uses it, so it goes first.
    minimap.reset();
}

TEST_F(MapLayersTest, TheGridStartsAsTheSettingSaysAndFollowsTheCheckBox) {
    makeScene();
    // Arrays that can be written to, since the arguments are passed as char* and not as const
    // char*; the list ends with a null pointer as in main().
    char name[] = "Tarsune";
    char* arguments[] = {name, nullptr};
    auto core = std::make_unique<orvek::core::Core>(1, arguments);
    maptesting::Window& window = maptesting::Window::get();
    for (const char* setting : {"0", "1"}) {
        // Set before the scene exists: the grid takes its first state from the setting when the
        // scene is made and built, and after that only showGrid() changes it here.
        core->getConfigManager()->set("ShowGrid", setting);
        // The old scene is gone before the new one is made, so that the two never share the
        // window's video and input.
        scene.reset();
        scene = std::make_unique<WorldScene>(*world, window.getVideo(), *window.getVideo().getHeightfieldManager(),
                                             core.get(), nullptr, &window.getInput());
        scene->build();
        tarsune::client::scene::overlay::Grid& grid = scene->getOverlayView().getGrid();
        EXPECT_EQ(grid.isVisible(), std::string(setting) == "1") << setting;
        // Both directions are tried from either starting state, so the setting decides only the
        // start and does not hold the grid in it.
        scene->getOverlayView().showGrid(true);
        EXPECT_TRUE(grid.isVisible());
        scene->getOverlayView().showGrid(false);
        EXPECT_FALSE(grid.isVisible());
    }
    // The quad reaches 128 map units beyond the visible water plane.
    scene->getOverlayView().showGrid(true);
    scene->getCameraManager().setFocusTarget(Vector(2000.0f, 1500.0f), true);
    scene->update(17);
    const std::vector<Vector> plain = scene->getIntersectionManager().getFrustumWithXYPlaneIntersection(0.0f, 0.0f);
    const auto& corners = scene->getOverlayView().getGrid().getCorners();
    // Three floats per corner and the reverse order of the plane's corners, as in the sea's quad:
    // the x of corner 3 is at index 9 and belongs to plane corner 0 on the left, and the x of
    // corner 1 at index 3 belongs to plane corner 2 on the right.
    EXPECT_NEAR(corners[9], plain[0].getX() - 128.0f, 0.5f);
    EXPECT_NEAR(corners[3], plain[2].getX() + 128.0f, 0.5f);
    // The scene was given a pointer to the core, which is a local of this test and is destroyed at
    // its end, while the scene is a member and would outlive it. So the scene must be dropped
    // here.
    scene.reset();
}

} // namespace
