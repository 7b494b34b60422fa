/*
 * Checks how a graph widget turns series of numbers into a line mesh, how long that mesh stays
 * registered, and how it reaches the screen or a painter. The geometry tests add series, call
 * build and read vertices and indices straight from the mesh, so they draw nothing. The last two
 * tests put the graph under the GUI root: one examines pixels of a drawn frame, the other the
 * calls logged by a recording painter. Values reach the mesh only through build, and the graph
 * reads the caller's vectors again each time, so these must outlive the last build.
 */
#include "engine/GUI/Graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::core::Color;
using orvek::core::Vector;
using orvek::gui::Graph;

// The x and y of every vertex (x, y, r, g, b each).
std::vector<std::pair<float, float>> points(const Graph& graph) {
    const std::vector<float>& vertices = graph.getMesh().getVertices();
    std::vector<std::pair<float, float>> result;
    // Testing i + 4 rather than subtracting from size() keeps an empty mesh from wrapping the
    // unsigned bound.
    for (std::size_t i = 0; i + 4 < vertices.size(); i += 5) {
        result.emplace_back(vertices[i], vertices[i + 1]);
    }
    return result;
}

class GraphTest : public widgettesting::WidgetTest {
protected:
    // The graph is not added to the root here, so the test holding the pointer decides when it is
    // destroyed.
    std::unique_ptr<Graph> makeGraph(Vector dimension) {
        auto graph = std::make_unique<Graph>(root());
        graph->setDimension(dimension);
        return graph;
    }
};

TEST_F(GraphTest, SeriesShareOneScaleAndTheLongestSetsTheStep) {
    auto graph = makeGraph(Vector(200.0f, 100.0f));
    const std::vector<double> economy = {1.0, 3.0, 5.0, 2.0, 4.0};
    const std::vector<double> military = {0.0, 6.0, 3.0};
    graph->add(economy, Color::RED);
    graph->add(military, Color::GREEN);
    graph->build();
    // The step is 200 / (5 - 1) = 50, set by the longer series, so the shorter one ends at x =
    // 100. The common range is 0 to 6: the value 3 lands at y = 50 in both series, and 1 gives
    // 83.33, rounded to 83.
    const std::vector<std::pair<float, float>> expected = {
        {0.0f, 83.0f}, {50.0f, 50.0f}, {100.0f, 17.0f}, {150.0f, 67.0f}, {200.0f, 33.0f},  // 100 * (6 - v) / 6, rounded
        {0.0f, 100.0f}, {50.0f, 0.0f}, {100.0f, 50.0f},
    };
    EXPECT_EQ(points(*graph), expected);
    // Indices come in pairs, one per segment. There is no pair 4, 5, which would join the end of
    // the first series to the start of the second.
    const std::vector<std::uint32_t> segments = {0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 6, 7};
    EXPECT_EQ(graph->getMesh().getIndices(), segments);
    // Each vertex carries its series' colour.
    const std::vector<float>& vertices = graph->getMesh().getVertices();
    const auto rgb = [](const Color& c) { return std::vector<float>{c.getRed(), c.getGreen(), c.getBlue()}; };
    EXPECT_EQ(std::vector<float>(vertices.begin() + 2, vertices.begin() + 5), rgb(Color::RED));
    // The second series starts at vertex 5, so its colour begins at float 5 * 5 + 2 = 27.
    EXPECT_EQ(std::vector<float>(vertices.begin() + 27, vertices.begin() + 30), rgb(Color::GREEN));
    // Building again gives the same mesh; changed values show after the next build.
    graph->build();
    EXPECT_EQ(points(*graph), expected);
    std::vector<double> values = {10.0, 20.0, 30.0};
    graph->clear();
    graph->add(values, Color::WHITE);
    graph->build();
    // The scale starts at the smallest value, not at zero: 10 lies on the bottom edge, and 20
    // gives 100 * (30 - 20) / 20 = 50.
    EXPECT_EQ(points(*graph), (std::vector<std::pair<float, float>>{{0.0f, 100.0f}, {100.0f, 50.0f}, {200.0f, 0.0f}}));
    // No second add is needed, since the graph refers to this vector instead of keeping a copy.
    values[1] = 30.0;
    graph->build();
    EXPECT_EQ(points(*graph)[1], (std::pair<float, float>{100.0f, 0.0f}));
}

TEST_F(GraphTest, NothingToDrawAndFlatSeries) {
    auto graph = makeGraph(Vector(100.0f, 80.0f));
    graph->build();
    EXPECT_TRUE(graph->getMesh().getVertices().empty());
    const std::vector<double> single = {5.0};
    graph->add(single, Color::RED);
    graph->add(single, Color::GREEN);
    graph->build();
    // One value makes no segment, and points of different series are not joined, so even two such
    // series leave the mesh empty.
    EXPECT_TRUE(graph->getMesh().getVertices().empty());
    EXPECT_TRUE(graph->getMesh().getIndices().empty());
    // All values equal: the lines lie on the bottom edge.
    const std::vector<double> flat = {7.0, 7.0, 7.0};
    graph->clear();
    graph->add(flat, Color::RED);
    graph->build();
    for (const auto& [x, y] : points(*graph)) {
        // A flat series has a range of zero, which must not end up as a divisor. The comparison of
        // y already fails on NaN; x needs its own check.
        EXPECT_FALSE(std::isnan(x));
        EXPECT_EQ(y, 80.0f);
    }
}

TEST_F(GraphTest, TheMeshLivesInTheRegistryAsLongAsTheGraph) {
    orvek::video::MeshManager& meshes = *videoModule().getMeshManager();
    std::string name;
    {
        auto graph = makeGraph(Vector(10.0f, 10.0f));
        // The name is copied because it is looked up again after the graph and its mesh are gone.
        name = graph->getMesh().getName();
        EXPECT_EQ(meshes.contains(name), &graph->getMesh());
        auto second = makeGraph(Vector(10.0f, 10.0f));
        EXPECT_NE(second->getMesh().getName(), name);
    }
    EXPECT_EQ(meshes.contains(name), nullptr);
}

TEST_F(GraphTest, DrawsItsLinesAtItsPlace) {
    Graph* graph = new Graph(root());
    graph->setPosition(Vector(20.0f, 20.0f));
    graph->setDimension(Vector(200.0f, 100.0f));
    root().addChild(graph);
    const std::vector<double> rising = {0.0, 1.0};
    graph->add(rising, Color::RED);
    graph->build();
    const std::vector<unsigned char> frame = draw();
    saveArtefact("Graph.png");
    // The diagonal from (20, 120) to (220, 20) passes (120, 70).
    bool red = false;
    // One row either side is accepted, as rasterising may put the line next to the computed row.
    for (int dy = -1; dy <= 1; ++dy) {
        const std::vector<unsigned char> p = pixel(frame, 120, 70 + dy);
        red = red || (p[0] > 100 && p[1] < 60 && p[2] < 60);
    }
    EXPECT_TRUE(red);
    // This point is inside the graph's rectangle but 40 pixels below the line, so it would turn
    // red if the area were filled.
    const std::vector<unsigned char> away = pixel(frame, 120, 110);
    EXPECT_LT(away[0], 60);
}

TEST_F(GraphTest, ImagesAndGraphsDrawThroughThePainter) {
    // Headless: a recording painter sees every draw, pictures and meshes included.
    guitesting::ScriptedInput script;
    auto* painter = new guitesting::RecordingPainter(videoModule(), root().getInput(), script);
    root().setPainter(painter);
    Graph* graph = new Graph(root());
    graph->setPosition(Vector(30.0f, 40.0f));
    graph->setDimension(Vector(100.0f, 50.0f));
    const std::vector<double> values = {1.0, 2.0, 3.0};
    graph->add(values, Color::RED);
    graph->build();
    root().addChild(graph);
    root().addChild(root().getFactory().createImage(Vector(200.0f, 10.0f), Vector(16.0f, 16.0f),
                                                    widgettesting::swatches().front().name));
    root().sendQueuedMessages();
    root().render();
    const std::vector<guitesting::PaintCall> meshes = painter->only("drawMesh");
    ASSERT_EQ(meshes.size(), 1u);
    // Position first, then the index count: three values make two segments, hence four indices.
    EXPECT_EQ(meshes[0].numbers, (std::vector<float>{30.0f, 40.0f, 4.0f}));
    const std::vector<guitesting::PaintCall> images = painter->only("drawImage");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].text, widgettesting::swatches().front().name);
    EXPECT_EQ(std::vector<float>(images[0].numbers.begin(), images[0].numbers.begin() + 2),
              (std::vector<float>{200.0f, 10.0f}));
    // The recorder puts the position's two numbers before the vertices, leaving eight floats for
    // the picture's corners.
    EXPECT_EQ(images[0].numbers.size(), 2u + 8u);
}

} // namespace
