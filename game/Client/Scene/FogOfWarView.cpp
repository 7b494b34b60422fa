/*
 * Paints a visibility mask into an off-screen texture and then lays it over the display's picture.
 * Territories come from the controlled player and from components that reveal some by themselves;
 * the latter are kept per territory in a map and flattened into a set when they change. update()
 * turns these sets into squares in memory, and render() uploads and draws them, so render() shows
 * the state of the last update(). Sighted and revealed squares share one pair of buffers, explored
 * ones have their own.
 */
#include "game/Client/Scene/FogOfWarView.h"

#include <GL/glew.h>

#include "engine/Core/Logger.h"
#include "engine/Scene/Container.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/CullManager.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/World.h"

namespace tarsune::client::scene {

using orvek::core::Vector;

namespace {
const char* const MASK = "Dynamic/FogOfWar";
}

FogOfWarView::FogOfWarView(WorldScene& scene)
    : orvek::scene::Component(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)), scene(scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    addToRenderQueue(WorldScene::RenderQueueID::FOG_OF_WAR, "", 0);
    orvek::video::Video& video = scene.getVideo();
    const Vector resolution = video.getDisplay()->getResolution();
    // The mask has half the display's size per axis, for example 960 by 540 for 1920 by 1080; the
    // lower bound of 1 keeps a tiny display from giving a texture without pixels.
    texture = new orvek::video::Texture(video, MASK,
                                        Vector(std::max(1.0f, resolution.getX() * 0.5f),
                                               std::max(1.0f, resolution.getY() * 0.5f)),
                                        orvek::video::Texture::RGB8, orvek::video::Texture::LINEAR);
    video.getTextureManager()->set(texture);
    // The frame buffer is given names and not the texture itself, so the texture is registered
    // with its manager first.
    fbo = new orvek::video::FBO(video, MASK, MASK, "");
    video.getFBOManager()->set(fbo);
    tileShader = &video.getShaderManager()->get("DefaultTextured");
    compositeShader = &video.getShaderManager()->get("FogOfWar");
    tile = &video.getTextureManager()->get("FogOfWarTile");
}

FogOfWarView::~FogOfWarView() = default;

// Records the component once per territory and call, skipping null and boundary territories. A
// territory stays revealed as long as at least one entry is left, so components can overlap
// without ending each other's view.
void FogOfWarView::addRevealedTerritories(const orvek::scene::Component* component, const TerritorySet& territories) {
    for (tarsune::world::Territory* territory : territories) {
        if (territory != nullptr && !territory->isBoundary()) {
            revealed[territory].push_back(component);
        }
    }
    compileRevealedTerritories();
}

void FogOfWarView::clearRevealedTerritories(const orvek::scene::Component* component) {
    for (auto it = revealed.begin(); it != revealed.end();) {
        auto& components = it->second;
        for (auto c = components.begin(); c != components.end(); ++c) {
            // One entry is removed per territory and call: a component that added a territory
            // twice has to be cleared twice. The break is needed because erase() invalidates the
            // iterator.
            if (*c == component) {
                components.erase(c);
                break;
            }
        }
        it = components.empty() ? revealed.erase(it) : std::next(it);
    }
    compileRevealedTerritories();
}

// Rebuilds the flat set from the map's keys, so it has to run after each change to the map. The
// cast only fits the set's pointer type; the territories are not changed here.
void FogOfWarView::compileRevealedTerritories() {
    compiledRevealed.clear();
    for (const auto& entry : revealed) {
        compiledRevealed.insert(const_cast<tarsune::world::Territory*>(entry.first));
    }
}

bool FogOfWarView::buildVertices(const TerritorySet& territories, std::vector<Vertex>& vertices,
                                 std::vector<std::uint16_t>& indices) const {
    const std::vector<bool>& visibility = scene.getCullManager().getVisibilityVector();
    // The extents are doubled, so a square spans four half widths and four half heights and
    // reaches well past its territory. The overlap is resolved by the blending in render().
    const float hw = static_cast<float>(2.0 * tarsune::world::Territory::HALF_WIDTH);
    const float hh = static_cast<float>(2.0 * tarsune::world::Territory::HALF_HEIGHT);
    bool complete = true;
    for (const tarsune::world::Territory* territory : territories) {
        const unsigned int id = territory->getID();
        // An ID beyond the visibility vector counts as out of view.
        if (id >= visibility.size() || !visibility[id]) {
            continue;
        }
        const orvek::scene::Container* node = scene.getTerritoryNode(id);
        if (node == nullptr) {
            continue;
        }
        // The limit covers squares already in the vectors, since callers may append several sets.
        // With 65532 vertices one more square fits and ends at index 65535, the largest 16-bit
        // value; the next would need 65540 and stops the loop.
        if (vertices.size() + 4 > MAX_SQUARES * 4) {
            complete = false;
            break;
        }
        const Vector p = node->getPosition();
        const float z = p.getZ() + Topography::GRID_BASE;
        const auto b = static_cast<std::uint16_t>(vertices.size());
        vertices.push_back({p.getX() - hw, p.getY() - hh, z, 0.0f, 1.0f});
        vertices.push_back({p.getX() + hw, p.getY() - hh, z, 1.0f, 1.0f});
        vertices.push_back({p.getX() + hw, p.getY() + hh, z, 1.0f, 0.0f});
        vertices.push_back({p.getX() - hw, p.getY() + hh, z, 0.0f, 0.0f});
        // Two triangles share the diagonal from the first to the third corner. The indices start
        // at b, so appended sets stay valid in the same buffer.
        indices.insert(indices.end(), {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                                       static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3), b});
    }
    return complete;
}

void FogOfWarView::update(unsigned int) {
    sightedVertices.clear();
    sightedIndices.clear();
    exploredVertices.clear();
    exploredIndices.clear();
    bool complete = true;
    const tarsune::world::World& world = scene.getWorld();
    if (world.hasController()) {
        const tarsune::world::Player& player = world.getController();
        // The call stands left of the && so that it runs even when an earlier set was cut short;
        // the other way round, the remaining sets would be skipped.
        complete = buildVertices(player.getSightedTerritories(), sightedVertices, sightedIndices) && complete;
        complete = buildVertices(compiledRevealed, sightedVertices, sightedIndices) && complete;
        complete = buildVertices(player.getExploredTerritories(), exploredVertices, exploredIndices) && complete;
    } else {
        // Without a controlled player only the revealed territories are painted.
        complete = buildVertices(compiledRevealed, sightedVertices, sightedIndices);
    }
    // The warning is given once per view, as the limit would otherwise be reported on each update.
    if (!complete && !warned) {
        warned = true;
        ORVEK_WARNING("The fog of war leaves out the territories beyond 16384 squares of one mesh.");
    }
}

void FogOfWarView::draw(const std::vector<Vertex>& vertices, const std::vector<std::uint16_t>& indices) {
    // The early return also protects the access to the first vertex. The attributes enabled below
    // stay enabled, and render() switches them off after the second call.
    if (indices.empty()) {
        return;
    }
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::POSITION, &vertices[0].x, 3, sizeof(Vertex));
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0], &vertices[0].u, 2,
                                   sizeof(Vertex));
    renderer.renderIndexedElements(GL_TRIANGLES, indices.data(), static_cast<unsigned int>(indices.size()));
}

void FogOfWarView::render() {
    orvek::video::Video& video = getVideo();
    orvek::video::Renderer& renderer = *video.getRenderer();
    // The mask is bound before the viewport and the clear, so that both apply to it and not to the
    // display.
    fbo->bind();
    renderer.setModelMatrix(orvek::core::Matrix());
    renderer.setShader(tileShader);
    tileShader->setUniform(orvek::video::Uniform::MODEL_VIEW_PROJECTION_MATRIX, renderer.getModelViewProjectionMatrix(),
                           1);
    tileShader->setUniform(orvek::video::Uniform::TEXTURE, 0, 1);
    tile->bind(0);
    renderer.setViewport(Vector(0.0f, 0.0f), texture->getDimension());
    renderer.clearColorBuffer();
    // Squares must not hide each other by depth; the former setting is put back at the end.
    const bool depthTest = renderer.isDepthTest();
    renderer.setDepthTest(false);
    renderer.setBlending(true);
    // The larger value wins per channel, so overlaps do not add up: two explored squares stay at
    // 0.5, and sighted over explored gives 1 in either order.
    glBlendEquation(GL_MAX);
    tileShader->setUniform(orvek::video::Uniform::COLOR, Vector(1.0f, 0.0f, 0.0f, 1.0f), 1);
    draw(sightedVertices, sightedIndices);
    tileShader->setUniform(orvek::video::Uniform::COLOR, Vector(0.5f, 0.0f, 0.0f, 1.0f), 1);
    draw(exploredVertices, exploredIndices);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::POSITION);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0]);
    // The usual equation has to return before the composite, which would otherwise take a maximum
    // with the picture.
    glBlendEquation(GL_FUNC_ADD);

    renderer.setViewport(Vector(0.0f, 0.0f), video.getDisplay()->getTexture().getDimension());
    // The display's buffer becomes the target before the mask is read, as OpenGL leaves reading
    // from the current target undefined.
    video.getDisplay()->getFBO().bind();
    renderer.setShader(compositeShader);
    compositeShader->setUniform(orvek::video::Uniform::TEXTURE, 0, 1);
    texture->bind(0);
    // Two triangles in clip coordinates cover the whole viewport, so this pass sets no matrix.
    static const float screen[12] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f, -1.0f, 1.0f, -1.0f, -1.0f};
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::POSITION, screen, 2, 0);
    renderer.renderElements(GL_TRIANGLES, 6);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::POSITION);
    renderer.setDepthTest(depthTest);
}

} // namespace tarsune::client::scene
