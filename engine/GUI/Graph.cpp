/*
 * Turns series of numbers into a mesh of coloured line segments and draws it at the component's
 * place. Adding a series only notes where its values are; build reads them and fills the mesh, and
 * render draws whatever was built last. A build is therefore needed after series, values or the
 * dimension change.
 */
#include "engine/GUI/Graph.h"

#include <algorithm>
#include <cstdint>

#include "engine/Core/Math.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Painter.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"

namespace orvek::gui {

using orvek::core::Math;
using orvek::core::Vector;

namespace {

// Primitive mode of line segments.
constexpr std::uint32_t LINES = 1;

} // namespace

Graph::Graph(GUI& gui) : Component(gui, Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)) {
    orvek::video::Video& video = getVideo();
    // Fetched before the mesh is made, so when the lookup throws there is no registered mesh or
    // used identifier to undo.
    shader = &video.getShaderManager()->get("MinimalColored");
    orvek::video::MeshManager& meshes = *video.getMeshManager();
    meshName = meshes.generateIDString();
    mesh = new orvek::video::Mesh(video, meshName, "");
    meshes.set(mesh);
    mesh->setElements(LINES);
    // Two floats of position, then three of colour: build must push its five floats per vertex in
    // this order.
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::POSITION, 2);
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::COLOR, 3);
}

Graph::~Graph() {
    // The mesh belongs to this graph alone: it leaves the registry with it, and
    // its name goes back to the registry's identifier source.
    orvek::video::MeshManager& meshes = *getVideo().getMeshManager();
    // If the name no longer leads to this mesh, neither the entry nor the name is touched.
    if (meshes.contains(meshName) == mesh) {
        meshes.remove(meshName, true);
        meshes.releaseIDString(meshName);
    }
}

void Graph::add(const std::vector<double>& values, const orvek::core::Color& color) {
    series.emplace_back(&values, color);
}

// The mesh stays as it is, so the old lines are drawn until the next build.
void Graph::clear() {
    series.clear();
}

void Graph::build() {
    std::vector<float>& vertices = mesh->getVertices();
    std::vector<std::uint32_t>& indices = mesh->getIndices();
    vertices.clear();
    indices.clear();
    double minimum = 0.0;
    double maximum = 0.0;
    std::size_t n = 0;
    bool first = true;
    for (const Series& entry : series) {
        for (double value : *entry.first) {
            // The first value seeds both ends, so values 5 and 9 give the range 5 to 9, not 0 to
            // 9.
            if (first) {
                minimum = maximum = value;
                first = false;
            }
            minimum = std::min(minimum, value);
            maximum = std::max(maximum, value);
        }
        n = std::max(n, entry.first->size());
    }
    // One value makes no line, and the test also keeps the division by n - 1 from dividing by
    // zero.
    if (n >= 2) {
        const Vector dimension = getDimension();
        const double w = dimension.getX();
        const double h = dimension.getY();
        const double step = w / static_cast<double>(n - 1);
        // Equal values everywhere give no vertical scale: the lines then lie
        // on the bottom edge.
        const double scale = maximum > minimum ? 1.0 / (maximum - minimum) : 0.0;
        const std::uint32_t stride = mesh->getVertexLayout().getSize();
        for (const Series& entry : series) {
            const std::vector<double>& values = *entry.first;
            // Counted in vertices, not floats: after a series of 3 values there are 15 floats, so
            // the next one starts at vertex 3.
            const auto t = static_cast<std::uint32_t>(vertices.size() / stride);
            for (std::size_t k = 0; k < values.size(); ++k) {
                // Flips the axis, as y grows downwards. With h 100 and a range of 0 to 10, the
                // value 2.5 gives 100 * (-0.25 + 1) = 75.
                const double y = maximum > minimum ? h * ((minimum - values[k]) * scale + 1.0) : h;
                vertices.push_back(static_cast<float>(Math::round(static_cast<double>(k) * step)));
                vertices.push_back(static_cast<float>(Math::round(y)));
                vertices.push_back(entry.second.getRed());
                vertices.push_back(entry.second.getGreen());
                vertices.push_back(entry.second.getBlue());
                // The last value starts no segment, so 4 values give 3 index pairs and separate
                // series are not joined.
                if (k + 1 < values.size()) {
                    indices.push_back(t + static_cast<std::uint32_t>(k));
                    indices.push_back(t + static_cast<std::uint32_t>(k) + 1);
                }
            }
        }
    }
    // Also runs with empty buffers, so that earlier lines disappear.
    mesh->build();
}

void Graph::render() {
    getGUI().getPainter().drawMesh(*mesh, *shader, getAbsolutePosition());
}

} // namespace orvek::gui
