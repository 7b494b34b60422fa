/*
 * Draws the curved line from one node of the research tree to another as a textured triangle
 * strip. refresh() takes colour, priority and visibility from the two nodes and has build() write
 * the vertices anew; render() only draws the finished mesh. A node that moves, changes size or is
 * shown or hidden therefore needs another refresh() before the line follows.
 */
#include "game/Client/GUI/TechnologyItemConnector.h"

#include <vector>

#include "engine/Core/Math.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Painter.h"
#include "engine/Video/Elements.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/TechnologyItem.h"

namespace tarsune::client::gui {

using orvek::core::Vector;

namespace {

constexpr float HALF_WIDTH = 2.0f;
// The curve's parameter reaches 1 at sample 20, so this value and SAMPLES must be changed
// together.
constexpr float STEP = 0.05f;

} // namespace

// Both nodes are kept by reference and must outlive the connector. refresh() comes last, as it
// fills the mesh set up before it.
TechnologyItemConnector::TechnologyItemConnector(orvek::gui::GUI& gui, TechnologyItem& fromItem,
                                                 TechnologyItem& toItem)
    : orvek::gui::Component(gui, Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)),
      color(orvek::core::Color::WHITE),
      fromItem(fromItem),
      toItem(toItem) {
    orvek::video::Video& video = getVideo();
    shader = &video.getShaderManager()->get("DefaultColoredTextured");
    texture = &video.getTextureManager()->get("Line");
    setInteractive(false);
    setRenderOffScreen(true);
    orvek::video::MeshManager& meshes = *video.getMeshManager();
    mesh = new orvek::video::Mesh(video, meshes.generateIDString(), "");
    mesh->setElements(orvek::video::Elements::TRIANGLE_STRIP);
    // Eight floats per vertex, in the order in which build() pushes them.
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::COLOR, 4);
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::POSITION, 2);
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0], 2);
    meshes.set(mesh);
    refresh();
}

TechnologyItemConnector::~TechnologyItemConnector() {
    orvek::video::MeshManager& meshes = *getVideo().getMeshManager();
    // Copied, because the mesh is gone by the time the ID is released.
    const std::string name = mesh->getName();
    // Removed through the manager only if this very mesh is still listed under the name; another
    // one there is left alone.
    if (meshes.contains(name) == mesh) {
        meshes.remove(name, true);
    } else {
        delete mesh;
    }
    meshes.releaseIDString(name);
}

void TechnologyItemConnector::refresh() {
    // The target's state shows only once the source is researched. A researchable target behind a
    // source still in research gives a gray line.
    const unsigned int style =
        fromItem.getStyle() == TechnologyItem::STYLE_RESEARCHED ? toItem.getStyle() : TechnologyItem::STYLE_NOT_RESEARCHABLE;
    color = TechnologyItem::getColorFromStyle(style);
    // From -10 for gray to -7 for researched, so lines further along rank higher.
    setPriority(static_cast<double>(style) - 10.0);
    // Follows the source alone; a hidden target leaves a loose end instead.
    setVisible(fromItem.isVisible(), true);
    // Must follow the colour, which is written into the vertices.
    build();
}

void TechnologyItemConnector::build() {
    const Vector& fromPosition = fromItem.getPosition();
    const Vector fromDimension = fromItem.getDimension();
    // One unit right of the source's box, at half its height. A source at (100, 50) of 200 by 40
    // gives (301, 70).
    const Vector p0 = fromPosition + Vector(fromDimension.getX() + 1.0f, fromDimension.getY() * 0.5f, 0.0f, 0.0f);
    const bool bound = toItem.isVisible();
    Vector p3 = p0 + Vector(LOOSE_LENGTH, 0.0f, 0.0f, 0.0f);
    if (bound) {
        const Vector toDimension = toItem.getDimension();
        p3 = toItem.getPosition() + Vector(-1.0f, toDimension.getY() * 0.5f, 0.0f, 0.0f);
    }
    // The inner points bend the line into an S: most of the height is covered between them. From
    // (301, 70) to (399, 170) they are (340.2, 80) and (359.8, 160). A loose end stays level.
    const Vector c1(0.6f * p0.getX() + 0.4f * p3.getX(), 0.9f * p0.getY() + 0.1f * p3.getY());
    const Vector c2(0.4f * p0.getX() + 0.6f * p3.getX(), 0.1f * p0.getY() + 0.9f * p3.getY());
    const std::vector<Vector> points = {Vector(p0.getX(), p0.getY()), c1, c2, Vector(p3.getX(), p3.getY())};

    std::vector<float>& vertices = mesh->getVertices();
    vertices.clear();
    for (unsigned int i = 0; i < SAMPLES; ++i) {
        const float t = STEP * static_cast<float>(i);
        // A loose line fades out from full strength at the source to nothing at its end.
        const float fade = bound ? 1.0f : 1.0f - t;
        const Vector c = orvek::core::Math::catmullRomInterpolation(points, t);
        // The points one step before and after give the curve's direction at c. At the ends they
        // lie outside 0 to 1.
        const Vector a = orvek::core::Math::catmullRomInterpolation(points, t - STEP);
        const Vector b = orvek::core::Math::catmullRomInterpolation(points, t + STEP);
        Vector direction = b - a;
        direction.setZ(0.0f);
        direction.normalize();
        // The cross product with the z axis turns the direction by a right angle within the plane:
        // (1, 0) becomes (0, -1).
        Vector normal = direction.getCrossProduct(Vector(0.0f, 0.0f, 1.0f));
        normal.normalize();
        // Two vertices per sample, one on each side of the curve, make the strip four units wide.
        for (const float side : {1.0f, -1.0f}) {
            vertices.push_back(color.getRed());
            vertices.push_back(color.getGreen());
            vertices.push_back(color.getBlue());
            vertices.push_back(color.getAlpha() * fade);
            vertices.push_back(c.getX() + side * HALF_WIDTH * normal.getX());
            vertices.push_back(c.getY() + side * HALF_WIDTH * normal.getY());
            vertices.push_back(t);
            vertices.push_back(side > 0.0f ? 0.0f : 1.0f);
        }
    }
    mesh->build();
}

void TechnologyItemConnector::render() {
    // The line's colour travels in its vertices; the uniform colour only
    // fades the whole line with the widget's blending.
    shader->bind();
    texture->bind(0);
    shader->setUniform(orvek::video::Uniform::TEXTURE, 0, 1);
    shader->setUniform(orvek::video::Uniform::COLOR,
                       Vector(1.0f, 1.0f, 1.0f, static_cast<float>(getBlendFactor())), 1);
    // The vertices hold the nodes' own positions, so the parent's place is added only here, and a
    // parent that moves needs no new mesh. This expects the line and its nodes to share a parent.
    const Vector origin = getParent() != nullptr ? getParent()->getAbsolutePosition() : Vector(0.0f, 0.0f);
    getGUI().getPainter().drawMesh(*mesh, *shader, origin);
}

} // namespace tarsune::client::gui
