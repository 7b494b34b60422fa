/*
 * Draws the map in two stages that share one FBO. The relief of the territories goes into the
 * background texture when the world is created or the display resolution changes; each render call
 * then fills the picture with fog-of-war tiles over that background, city and unit markers, and
 * the outline of the main view. All stages shift map positions by the same offset, and the tile
 * stages refill one shared vertex list. A click on the picture takes the reverse path, from
 * picture to device to map coordinates, and ends in a camera jump.
 */
#include "game/Client/Scene/MinimapScene.h"

#include <GL/glew.h>

#include <cmath>

#include "engine/Core/Message.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/CullManager.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/City.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::scene {

using orvek::core::Vector;

namespace {

// Half sizes of the tiles. TILE spans one 256 by 222 step of the map, CITY three quarters of it
// and UNIT half, so a unit marker drawn over a city marker leaves the city's rim visible.
const Vector TILE(128.0f, 111.0f, 0.0f, 1.0f);
const Vector CITY(96.0f, 83.25f, 0.0f, 1.0f);
const Vector UNIT(64.0f, 55.5f, 0.0f, 1.0f);

// A missing player or faction gives white, so callers can pass an unowned city's player directly.
Vector factionColor(const tarsune::world::Player* player) {
    if (player == nullptr || player->getFaction() == nullptr) {
        return Vector(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return player->getFaction()->getColor();
}

} // namespace

MinimapScene::MinimapScene(WorldScene& worldScene, const Vector& size)
    : Scene(worldScene.getVideo(), nullptr, nullptr, nullptr),
      camera(*this),
      defaultShader(&worldScene.getVideo().getShaderManager()->get("Default")),
      markers(&worldScene.getVideo().getTextureManager()->get("Minimap")),
      coloredShader(&worldScene.getVideo().getShaderManager()->get("MinimalColored")),
      world(worldScene.getWorld()),
      worldScene(worldScene) {
    orvek::video::Video& video = getVideo();
    // Each side is kept at one pixel or more, so a size of zero never reaches the textures.
    const Vector dimension(std::max(1.0f, size.getX()), std::max(1.0f, size.getY()), 0.0f, 1.0f);
    background = new orvek::video::Texture(video, "Dynamic/MinimapBackground", dimension,
                                           orvek::video::Texture::RGB8, orvek::video::Texture::LINEAR);
    video.getTextureManager()->set(background);
    picture = new orvek::video::Texture(video, "Dynamic/Minimap", dimension, orvek::video::Texture::RGB8,
                                        orvek::video::Texture::LINEAR);
    video.getTextureManager()->set(picture);
    // The FBO is given names rather than texture pointers, so the picture is registered under its
    // name first. Both render stages later attach the texture they need.
    fbo = new orvek::video::FBO(video, "Dynamic/Minimap", "Dynamic/Minimap", "");
    video.getFBOManager()->set(fbo);
    camera.facePoint(Vector(0.0f, 0.0f, -1.0f, 1.0f), Vector(0.0f, 1.0f, 0.0f, 1.0f));
    // The camera looks straight down from z 5000. With the clipping planes at 1 and 10000 it
    // covers heights from 4999 down to -5000.
    camera.setPosition(Vector(0.0f, 0.0f, 5000.0f, 1.0f));
    setCamera(&camera);
    video.getDisplay()->addReceiver(this);
    world.addReceiver(this);
}

MinimapScene::~MinimapScene() {
    // The camera is a member and is destroyed before the base class, which must not be left with a
    // pointer to it.
    setCamera(nullptr);
}

Vector MinimapScene::getMapSize() const {
    const Vector& dimension = world.getParameters().getDimension();
    // One step of the map is 256 wide and 222 high, twice the half sizes in TILE. A world of 80 by
    // 50 gives 20480 by 11100.
    return Vector(dimension.getX() * 256.0f, dimension.getY() * 222.0f, 0.0f, 1.0f);
}

// Shifts by the offset, then corrects each axis by at most one map size, so the shifted position
// must lie less than one map beyond an edge. On a map 2560 wide, x 2500 with an offset of 200
// becomes 2700 and then 140. A coordinate equal to the size stays as it is.
Vector MinimapScene::wrap(const Vector& position) const {
    const Vector size = getMapSize();
    Vector p(position.getX() + offset.getX(), position.getY() + offset.getY(), 0.0f, 1.0f);
    if (p.getX() < 0.0f) {
        p.setX(p.getX() + size.getX());
    } else if (p.getX() > size.getX()) {
        p.setX(p.getX() - size.getX());
    }
    if (p.getY() < 0.0f) {
        p.setY(p.getY() + size.getY());
    } else if (p.getY() > size.getY()) {
        p.setY(p.getY() - size.getY());
    }
    return p;
}

void MinimapScene::onMessage(const orvek::core::Message& message) {
    const bool resolution = message.getSender() == getVideo().getDisplay() &&
                            message.getType() == orvek::video::Display::MessageType::RESOLUTION_CHANGED;
    const bool created =
        message.getSender() == &world && message.getType() == tarsune::world::WorldMessage::WORLD_CREATED;
    if (resolution || created) {
        // The offset comes first because the background is drawn with it; in the reverse order the
        // relief would keep the old shift while the tiles use the new one.
        setPositionOffset();
        renderBackground();
    }
}

void MinimapScene::setPositionOffset() {
    // Without a controller or a start territory the offset keeps its previous value, which is zero
    // at first.
    if (!world.hasController() || world.getController().getStartTerritory() == nullptr) {
        return;
    }
    const Vector& dimension = world.getParameters().getDimension();
    const Vector centre(std::round(dimension.getX() * 0.5f), std::round(dimension.getY() * 0.5f), 0.0f, 1.0f);
    // The difference that moves the start territory to the middle. If the middle lies at x 1280
    // and the start at x 256, the offset is 1024 and the start is drawn at 1280.
    const Vector position = world.getPosition(centre) - world.getController().getStartTerritory()->getPosition();
    offset = Vector(position.getX(), position.getY(), 0.0f, 1.0f);
}

void MinimapScene::setProjection() {
    const Vector size = getMapSize();
    orvek::scene::Camera::ClippingPlanes planes = camera.getClippingPlanes();
    // Bottom is the map's height and top is 0, so y is flipped: map y 0 lands at device y 1 and
    // the full height at device y -1. The culling in renderBackground and the conversion in
    // focusOnNormalizedMapPoint depend on this flip.
    planes.left = 0.0f;
    planes.right = size.getX();
    planes.bottom = size.getY();
    planes.top = 0.0f;
    planes.near = 1.0f;
    planes.far = 10000.0f;
    camera.setClippingPlanes(planes);
    camera.enable();
}

// Undoes what a stage changes for its own target: projection, viewport and bound FBO. Both stages
// end with it, so that later drawing goes to the display again.
void MinimapScene::restoreDisplay() {
    orvek::video::Video& video = getVideo();
    video.getDisplay()->setDefaultProjection();
    video.getRenderer()->setViewport(Vector(0.0f, 0.0f), video.getDisplay()->getTexture().getDimension());
    video.getDisplay()->getFBO().bind();
}

void MinimapScene::renderBackground() {
    orvek::video::Video& video = getVideo();
    orvek::video::Mesh* indices = video.getMeshManager()->contains("GroundIndices");
    // The territory meshes are drawn with this shared index list. Until it exists nothing is drawn
    // and the background stays as it was.
    if (indices == nullptr) {
        return;
    }
    orvek::video::Renderer& renderer = *video.getRenderer();
    fbo->bind();
    fbo->setColorAttachment(*background, 0);
    renderer.setViewport(Vector(0.0f, 0.0f), background->getDimension());
    setProjection();
    // The flipped projection reverses the winding of the triangles, so culling front faces here
    // drops those that back-face culling would drop in an unflipped view.
    renderer.setCullFace(orvek::video::Renderer::CULL_FRONT);
    renderer.clearColorBuffer();
    const bool depthTest = renderer.isDepthTest();
    renderer.setDepthTest(false);
    orvek::video::Shader& shader = video.getShaderManager()->get("MinimapGround");
    shader.bind();
    shader.setUniform("base", Topography::BASE, 1);
    shader.setUniform("height", Topography::HEIGHT, 1);
    // The water level as a fraction of the height range. With a base of -100, a height of 400 and
    // water at 0 this is 0.25.
    shader.setUniform("water", (Topography::WATER - Topography::BASE) / Topography::HEIGHT, 1);
    // Draws the bound mesh moved to one place. The matrix uniform is sent again on each call
    // because the model matrix has just changed.
    auto draw = [&](const Vector& at) {
        orvek::core::Matrix translation;
        translation.setEntry(0, 3, at.getX());
        translation.setEntry(1, 3, at.getY());
        renderer.setModelMatrix(translation);
        shader.setUniform(orvek::video::Uniform::MODEL_VIEW_PROJECTION_MATRIX,
                          renderer.getModelViewProjectionMatrix(), 1);
        renderer.renderIndexedElements(GL_TRIANGLES, indices->getIndices().data(),
                                       static_cast<unsigned int>(indices->getIndices().size()));
    };
    for (const tarsune::world::Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory == nullptr) {
            continue;
        }
        orvek::video::Mesh& mesh = video.getMeshManager()->get(GroundView::getMeshName(*territory));
        mesh.bind();
        // A territory across a picture edge is drawn again at the opposite edge, so the relief has
        // no gap there.
        for (const Vector& at : getWrappedPlaces(territory->getPosition(), TILE)) {
            draw(at);
        }
        mesh.unbind();
    }
    // The model matrix and the render states go back before the display is restored, so this stage
    // leaves no shift or front culling behind.
    renderer.setModelMatrix(orvek::core::Matrix());
    renderer.setDepthTest(depthTest);
    renderer.setCullFace(orvek::video::Renderer::CULL_BACK);
    restoreDisplay();
}

void MinimapScene::render() {
    orvek::video::Video& video = getVideo();
    orvek::video::Renderer& renderer = *video.getRenderer();
    fbo->bind();
    fbo->setColorAttachment(*picture, 0);
    renderer.setViewport(Vector(0.0f, 0.0f), picture->getDimension());
    renderer.clearColorBuffer();
    renderer.setColor(orvek::core::Color(1.0f, 1.0f, 1.0f, 1.0f));
    setProjection();
    const bool depthTest = renderer.isDepthTest();
    // With depth testing off, the order of the calls decides what covers what: fog tiles, then
    // markers, then the outline. The earlier setting is put back at the end.
    renderer.setDepthTest(false);
    renderer.setModelMatrix(orvek::core::Matrix());
    // Without a controlled player there is nothing known to show but the view's outline.
    if (world.hasController()) {
        renderFogOfWar();
        renderEntities();
    }
    renderFrustum();
    renderer.setDepthTest(depthTest);
    restoreDisplay();
}

void MinimapScene::buildTileRaw(const Vector& c, const Vector& h, const Vector& color) {
    const float r = color.getX(), g = color.getY(), b = color.getZ(), a = color.getW();
    const float x = c.getX(), y = c.getY(), hw = h.getX(), hh = h.getY();
    // The corners run clockwise with y upwards, which the flipped projection turns
    // counter-clockwise, the default front face in OpenGL. A different order could make back-face
    // culling drop the tiles.
    vertices.push_back({r, g, b, a, x - hw, y - hh});
    vertices.push_back({r, g, b, a, x - hw, y + hh});
    vertices.push_back({r, g, b, a, x + hw, y + hh});
    vertices.push_back({r, g, b, a, x + hw, y - hh});
}

std::vector<Vector> MinimapScene::getWrappedPlaces(const Vector& centre, const Vector& h) const {
    const Vector size = getMapSize();
    const Vector p = wrap(centre);
    std::vector<Vector> places{p};
    // On a map 2560 wide, a tile at x 100 with a half width of 128 starts at -28. The copy at 2660
    // starts at 2532, so the 28 units cut off on the left appear at the right edge.
    if (p.getX() - h.getX() < 0.0f) {
        places.emplace_back(p.getX() + size.getX(), p.getY());
    }
    if (p.getX() + h.getX() > size.getX()) {
        places.emplace_back(p.getX() - size.getX(), p.getY());
    }
    if (p.getY() - h.getY() < 0.0f) {
        places.emplace_back(p.getX(), p.getY() + size.getY());
    }
    if (p.getY() + h.getY() > size.getY()) {
        places.emplace_back(p.getX(), p.getY() - size.getY());
    }
    return places;
}

void MinimapScene::buildTile(const Vector& centre, const Vector& h, const Vector& color) {
    for (const Vector& at : getWrappedPlaces(centre, h)) {
        buildTileRaw(at, h, color);
    }
}

void MinimapScene::buildTerrainVertices() {
    const tarsune::world::Player& player = world.getController();
    for (const tarsune::world::Territory* territory : player.getExploredTerritories()) {
        // Explored territories out of sight get alpha 0.5 and sighted ones alpha 1. The rest get
        // no tile, so the picture keeps its clear colour there.
        if (!player.hasSightedTerritory(*territory)) {
            buildTile(territory->getPosition(), TILE, Vector(1.0f, 1.0f, 1.0f, 0.5f));
        }
    }
    for (const tarsune::world::Territory* territory : player.getSightedTerritories()) {
        buildTile(territory->getPosition(), TILE, Vector(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

void MinimapScene::buildCityVertices() {
    const tarsune::world::Player& player = world.getController();
    for (const tarsune::world::Territory* territory : world.getTerritoryManager().getItems()) {
        // A city needs an explored territory, not a sighted one, so it stays on the map after the
        // player loses sight of it.
        if (territory == nullptr || territory->getCity() == nullptr || !player.hasExploredTerritory(*territory)) {
            continue;
        }
        Vector color = factionColor(territory->getCity()->getPlayer());
        const float brightness = player.hasSightedTerritory(*territory) ? 1.0f : 0.5f;
        // Out of sight the colour channels are halved and alpha is kept: (0.8, 0.4, 0.2) becomes
        // (0.4, 0.2, 0.1).
        color = Vector(color.getX() * brightness, color.getY() * brightness, color.getZ() * brightness,
                       color.getW());
        buildTile(territory->getPosition(), CITY, color);
    }
}

void MinimapScene::buildUnitVertices() {
    const tarsune::world::Player& player = world.getController();
    for (const tarsune::world::Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory == nullptr || !player.hasSightedTerritory(*territory)) {
            continue;
        }
        const std::vector<tarsune::world::Unit*> units = territory->getVisibleUnits();
        if (!units.empty()) {
            // One marker stands for all visible units of the territory, in the colour of the last
            // unit in the list.
            buildTile(territory->getPosition(), UNIT, factionColor(units.back()->getPlayer()));
        }
    }
}

void MinimapScene::renderFogOfWar() {
    orvek::video::Video& video = getVideo();
    orvek::video::Renderer& renderer = *video.getRenderer();
    // Tiles replace what is in the picture, so their alpha is written as it is rather than
    // blended. The usual blend function is set again at the end of this method for the markers and
    // the outline.
    glBlendFunc(GL_ONE, GL_ZERO);
    vertices.clear();
    buildTerrainVertices();
    orvek::video::Shader& shader = video.getShaderManager()->get("MinimapFogOfWar");
    shader.bind();
    shader.setUniform(orvek::video::Uniform::MODEL_VIEW_PROJECTION_MATRIX, renderer.getModelViewProjectionMatrix(),
                      1);
    shader.setUniform(orvek::video::Uniform::TEXTURE, 0, 1);
    // The vertices carry no texture coordinates, but the picture's size is passed along. Picture
    // and background have the same size and projection, so a map point lies at the same spot in
    // both.
    shader.setUniform("viewport", picture->getDimension(), 1);
    background->bind(0);
    renderVertices();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void MinimapScene::renderVertices() {
    // Taking the address of the first vertex below needs at least one element.
    if (vertices.empty()) {
        return;
    }
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    // Colour and position are interleaved in one array, hence the stride of a whole Vertex. The
    // pointers refer to the vector's storage, so it must not change before the draw call.
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::COLOR, &vertices[0].r, 4, sizeof(Vertex));
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::POSITION, &vertices[0].x, 2, sizeof(Vertex));
    renderer.renderElements(GL_QUADS, static_cast<unsigned int>(vertices.size()));
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::COLOR);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::POSITION);
}

void MinimapScene::renderEntities() {
    orvek::video::Video& video = getVideo();
    orvek::video::Renderer& renderer = *video.getRenderer();
    // Polygon smoothing puts edge coverage into alpha, so soft edges rely on the blend function
    // that renderFogOfWar set at its end.
    glEnable(GL_POLYGON_SMOOTH);
    // The fog tiles are still in the list and would otherwise be drawn again as markers. Cities
    // are added before units so that unit markers end up on top.
    vertices.clear();
    buildCityVertices();
    buildUnitVertices();
    coloredShader->bind();
    coloredShader->setUniform(orvek::video::Uniform::MODEL_VIEW_PROJECTION_MATRIX,
                              renderer.getModelViewProjectionMatrix(), 1);
    markers->bind(0);
    renderVertices();
    glDisable(GL_POLYGON_SMOOTH);
}

void MinimapScene::renderFrustum() {
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    defaultShader->bind();
    defaultShader->setUniform(orvek::video::Uniform::COLOR, Vector(1.0f, 1.0f, 1.0f, 1.0f), 1);
    renderer.setLineSmooth(true);
    std::vector<float> points = worldScene.getCullManager().getFrustumVertices();
    // Four corners with three coordinates make 12 floats. With fewer, the corner tests and the
    // line loop below would read past the end.
    if (points.size() < 12) {
        renderer.setLineSmooth(false);
        return;
    }
    for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
        // The outline is shifted but not wrapped, since wrapping single corners would tear it
        // apart. Copies of the whole outline fill in beyond the edges instead. The points are a
        // local copy, so the cull manager's data stays unchanged.
        points[i] += offset.getX();
        points[i + 1] += offset.getY();
    }
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::POSITION, points.data(), 3, 0);
    renderFrustum(Vector(0.0f, 0.0f, 0.0f, 1.0f));
    const Vector size = getMapSize();
    const float W = size.getX();
    const float H = size.getY();
    // The tests rely on the corner order: the first corner gives the left and top limits, the
    // second the right and the third the bottom. Top means large y here.
    const bool left = points[0] < 0.0f;
    const bool right = points[3] > W;
    const bool bottom = points[7] < 0.0f;
    const bool top = points[1] > H;
    // On a map 2560 wide, an outline from x -200 to 600 is repeated 2560 further right, from 2360
    // to 3160, and its first 200 units show at the right edge.
    if (left) {
        renderFrustum(Vector(W, 0.0f));
    } else if (right) {
        renderFrustum(Vector(-W, 0.0f));
    }
    if (bottom) {
        renderFrustum(Vector(0.0f, H));
    } else if (top) {
        renderFrustum(Vector(0.0f, -H));
    }
    // An outline over two adjoining edges also reaches into the opposite corner, which needs a
    // diagonal copy.
    if (left && bottom) {
        renderFrustum(Vector(W, H));
    } else if (right && bottom) {
        renderFrustum(Vector(-W, H));
    } else if (left && top) {
        renderFrustum(Vector(W, -H));
    } else if (right && top) {
        renderFrustum(Vector(-W, -H));
    }
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::POSITION);
    renderer.setLineSmooth(false);
}

// Draws one copy of the outline. The caller must have bound the default shader and enabled the
// position attribute, which stay in use across the copies.
void MinimapScene::renderFrustum(const Vector& translation) {
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    orvek::core::Matrix matrix;
    matrix.setEntry(0, 3, translation.getX());
    matrix.setEntry(1, 3, translation.getY());
    renderer.setModelMatrix(matrix);
    defaultShader->setUniform(orvek::video::Uniform::MODEL_VIEW_PROJECTION_MATRIX,
                              renderer.getModelViewProjectionMatrix(), 1);
    renderer.renderElements(GL_LINE_LOOP, 4);
    renderer.setModelMatrix(orvek::core::Matrix());
}

void MinimapScene::focusOnNormalizedMapPoint(const Vector& point) {
    // Brings the projection to the current map size before it is inverted.
    setProjection();
    // Maps 0 to 1 onto -1 to 1. The point (0, 0) becomes (-1, -1), which the flipped projection
    // places at x 0 and the full map height; (0.5, 0.5) becomes the middle of the map.
    const Vector device(2.0f * (point.getX() - 0.5f), 2.0f * (point.getY() - 0.5f), 0.0f, 1.0f);
    const orvek::core::Matrix inverse = (camera.getProjectionMatrix() * camera.getViewMatrix()).getInverse();
    Vector map = inverse * device;
    // Divides by w when it differs from 1, and leaves the point alone at 0 to avoid a division by
    // zero.
    if (map.getW() != 0.0f && map.getW() != 1.0f) {
        map = Vector(map.getX() / map.getW(), map.getY() / map.getW(), map.getZ() / map.getW(), 1.0f);
    }
    // Takes the offset back out, the reverse of what wrap adds. The result isn't wrapped here:
    // with an offset of 1024, picture x 512 becomes -512.
    const Vector focus(map.getX() - offset.getX(), map.getY() - offset.getY(), map.getZ(), 1.0f);
    worldScene.getCameraManager().setFocusTarget(focus, true);
}

} // namespace tarsune::client::scene
