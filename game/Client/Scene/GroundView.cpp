/*
 * Builds and draws the ground as overlapping 17 x 17 vertex meshes, one per territory, and turns
 * mouse events into notifications about the territory under the pointer. Vertices and index lists
 * are separate named meshes: build() creates them from the heightfield and the mask texture, and
 * refresh() gives each territory a depth and a colour model that refer to them by name. World
 * messages drive refreshing and removal. Input arrives through handle(), while follow() catches
 * changes that come without a mouse event; both share the last reported territory.
 */
#include "game/Client/Scene/GroundView.h"

#include <algorithm>
#include <cstdint>

#include <GL/glew.h>
#include <cmath>

#include "engine/Core/Clock.h"
#include "engine/Core/Message.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/Heightfield.h"
#include "game/Client/Scene/IntersectionManager.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::scene {

using orvek::core::Vector;
using tarsune::world::WorldMessage;

namespace {

// The terrain shader's mask: a texture of TILES_MASKS x TILES_MASKS tiles of
// MASK_TILE x MASK_TILE texels, sampled at texel tile * MASK_TILE + 8 + cell
// (cell from -8 to 8 across a territory's mesh), whose red channel the shader
// fades out and discards at or below a cover of MASK_CUT.
const char* const MASK_TEXTURE = "Terrain/Masks";
constexpr int MASK_TILE = 16;
constexpr float MASK_CUT = 0.35f;
// Below the cut by more than any filtering's rounding.
constexpr float MASK_CUT_MARGIN = 2.0f / 255.0f;

// The prefix of the colour pass's index lists, one per mask tile.
const char* const COLOUR_INDICES = "GroundIndices3";

} // namespace

// Ground model.

GroundView::GroundModel::GroundModel(tarsune::world::Territory& territory, int maskTiles, WorldScene& scene)
    : orvek::scene::SimpleModel(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      orvek::core::Entity(territory.getID()),
      territory(territory),
      maskTiles(maskTiles) {}

// The tile numbers are wrapped twice because % keeps the sign of a negative operand. With 4 tiles,
// column -1 gives -1 % 4 = -1, then (-1 + 4) % 4 = 3, so tiles repeat evenly across zero and the
// last two components are never negative.
Vector GroundView::GroundModel::getMaskUniform() const {
    const int c = static_cast<int>(territory.getCoordinates().getX());
    const int r = static_cast<int>(territory.getCoordinates().getY());
    const int tiles = std::max(1, maskTiles);
    Vector mask(static_cast<float>(c), static_cast<float>(r), static_cast<float>(((c % tiles) + tiles) % tiles),
                static_cast<float>(((r % tiles) + tiles) % tiles));
    // std::abs makes rows -1 and 1 both count as odd. The half column goes into the first
    // component only; the tile number in the third stays whole, because it also picks the index
    // list.
    if (std::abs(r) % 2 == 1) {
        mask.setX(mask.getX() + 0.5f);
    }
    return mask;
}

// The base bind comes first, and the uniforms then go to whatever shader the renderer reports.
// They are set on every bind because the mask differs from territory to territory even when models
// share a material. Without a shader nothing is set.
void GroundView::GroundModel::bind(orvek::video::Material* material) {
    orvek::scene::Model::bind(material);
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    if (orvek::video::Shader* shader = renderer.getShader()) {
        shader->setUniform("mask", getMaskUniform(), 1);
        shader->setUniform(orvek::video::Uniform::MODEL_VIEW_PROJECTION_MATRIX, renderer.getModelViewProjectionMatrix(),
                           1);
    }
}

// Ground view.

GroundView::GroundView(WorldScene& scene)
    : heightfield(scene.getTopography().getHeightfield()), scene(scene), ticks(&orvek::core::Clock::getTicks) {
    // World messages start here, so models appear through onMessage() as territories change; the
    // meshes they name come from build().
    scene.getWorld().addReceiver(this);
}

// The tables own the models and are destroyed only after this body has run, so the models have to
// leave their territory nodes here, while they still exist. The tables can hold empty slots, hence
// the null checks.
GroundView::~GroundView() {
    for (GroundModel* model : depthModels.getItems()) {
        if (model != nullptr) {
            model->removeFromParent();
        }
    }
    for (GroundModel* model : colorModels.getItems()) {
        if (model != nullptr) {
            model->removeFromParent();
        }
    }
}

// The name depends on the coordinates alone. buildMesh(), refresh() and the TERRITORY_REMOVED case
// must all use it, or models would name a mesh that was never built and removal would miss it.
std::string GroundView::getMeshName(const tarsune::world::Territory& territory) {
    return "Ground" + territory.getCoordinatesStringAlt();
}

void GroundView::build() {
    buildMeshes();
    buildMeshIndices();
}

void GroundView::buildMeshes() {
    for (const tarsune::world::Territory* territory : scene.getWorld().getTerritoryManager().getItems()) {
        if (territory != nullptr) {
            buildMesh(territory->getCoordinates(), getMeshName(*territory));
        }
    }
}

// Fills the mesh with 17 * 17 = 289 vertices of 10 floats: position 3, normal 3, tangent 4. An
// existing mesh of that name is refilled rather than replaced, so a rebuild keeps the object
// already registered. Layout and vertices are cleared first because both are appended to below.
void GroundView::buildMesh(const Vector& coordinates, const std::string& name) {
    orvek::video::Video& video = scene.getVideo();
    orvek::video::Mesh* mesh = video.getMeshManager()->contains(name);
    if (mesh == nullptr) {
        mesh = new orvek::video::Mesh(video, name, "");
        video.getMeshManager()->set(mesh);
    }
    mesh->getVertexLayout().clear();
    mesh->getVertices().clear();
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::POSITION, 3);
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::NORMAL, 3);
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::TANGENT, 4);
    const float c = coordinates.getX();
    const float r = coordinates.getY();
    // Territories lie 8 samples apart while a mesh spans 16, so neighbouring meshes overlap.
    // Column 2, row 3 gives x = 8 * 2 + 3.5 = 19.5 and y = 8 * 3 + 3.5 = 27.5; the odd row then
    // moves x by half a territory to 23.5.
    Vector centre(8.0f * c + 4.0f - 0.5f, 8.0f * r + 4.0f - 0.5f, 0.0f, 1.0f);
    if (static_cast<long>(std::trunc(r)) % 2 != 0) {
        centre.setX(centre.getX() + 4.0f);
    }
    std::vector<float>& vertices = mesh->getVertices();
    vertices.reserve(17 * 17 * 10);
    // Without height data the mesh is still built, flat and facing up, so territories can be drawn
    // before a heightfield is loaded.
    const bool empty = heightfield.isEmpty();
    // Rows outside, columns inside: getIndex() computes x + 17 * y and relies on exactly this
    // order.
    for (int j = -8; j <= 8; ++j) {
        for (int i = -8; i <= 8; ++i) {
            const Vector p = centre + Vector(static_cast<float>(i), static_cast<float>(j), 0.0f, 0.0f);
            const float value = empty ? 0.0f : heightfield.getInterpolatedValue(p);
            const Vector normal = empty ? Vector(0.0f, 0.0f, 1.0f, 1.0f) : heightfield.getInterpolatedNormal(p);
            const Vector tangent = empty ? Vector(1.0f, 0.0f, 0.0f, 1.0f) : heightfield.getInterpolatedTangent(p);
            // Positions are relative to the territory's centre, so the same index lists fit every
            // territory, and the territory node has to supply the place in the world. Only the
            // height is absolute: the 0 to 1 sample is scaled and lifted by BASE.
            vertices.insert(vertices.end(), {i * Topography::CELL_WIDTH, j * Topography::CELL_HEIGHT,
                                             value * Topography::HEIGHT + Topography::BASE, normal.getX(),
                                             normal.getY(), normal.getZ(), tangent.getX(), tangent.getY(),
                                             tangent.getZ(), 1.0f});
        }
    }
    mesh->setElements(GL_TRIANGLES);
    mesh->calculateBoundingVolumes();
    mesh->build();
}

// The factor is the width of the covered square in units of CELLS. With CELLS at 8 the lists span
// 8, 10 and 16 quads a side, the last being the whole mesh. The colour lists extend the third name
// with a tile suffix, so they don't collide with it.
void GroundView::buildMeshIndices() {
    buildMeshIndex("GroundIndices", 1.0f);
    buildMeshIndex("GroundIndices2", 1.25f);
    buildMeshIndex("GroundIndices3", 2.0f);
    buildColourIndices();
}

std::string GroundView::getColourIndicesName(unsigned int u, unsigned int v) {
    return std::string(COLOUR_INDICES) + "X" + std::to_string(u) + "Y" + std::to_string(v);
}

// The mask's third and fourth components are already wrapped to 0 or more, so the casts to
// unsigned lose nothing. With 4 tiles, column 5 and row -1 give "GroundIndices3X1Y3".
std::string GroundView::getColourIndicesName(const GroundModel& model) {
    const Vector mask = model.getMaskUniform();
    return getColourIndicesName(static_cast<unsigned int>(mask.getZ()), static_cast<unsigned int>(mask.getW()));
}

// A colour mesh covers a territory's neighbourhood, but the shader shows it
// only where the territory's mask tile covers enough: elsewhere every
// fragment is discarded. Each tile gets a list of only the quads that can show.
// A filtered sample of the mask within quad (x, y) mixes only the texels
// x - 1 to x + 1 and y - 1 to y + 1 of the tile (counted from the mesh's first
// cell), so a quad whose texels there all lie below the cut draws nothing.
// The view shows a cell over several pixels, so the mask is magnified and its
// mipmaps take no part; only on slopes seen nearly edge-on do its coarser
// levels reach past the blob, for a few pixels a frame that lose a faint trace
// of the neighbour's colour. Without a mask of the shader's layout the colour
// pass keeps the whole mesh.
void GroundView::buildColourIndices() {
    orvek::video::Video& video = scene.getVideo();
    constexpr int tiles = static_cast<int>(Topography::TILES_MASKS);
    constexpr int size = tiles * MASK_TILE;
    const orvek::video::Texture* texture = video.getTextureManager()->contains(MASK_TEXTURE);
    const std::vector<unsigned char> none;
    const std::vector<unsigned char>& pixels = texture != nullptr ? texture->getPixels() : none;
    // The null test must come first, as the later terms read the texture. The last term demands a
    // whole number of bytes per texel, which the division below depends on: 64 x 64 texels in
    // 16384 bytes make 4.
    const bool fits = texture != nullptr && static_cast<int>(texture->getDimension().getX()) == size &&
                      static_cast<int>(texture->getDimension().getY()) == size && !pixels.empty() &&
                      pixels.size() % (std::size_t(size) * size) == 0;
    if (!fits) {
        ORVEK_WARNING("The ground mask \"" + std::string(MASK_TEXTURE) + "\" is missing or not " +
                      std::to_string(size) + " x " + std::to_string(size) +
                      " pixels; every territory's ground colour is drawn over its whole mesh.");
    }
    const std::size_t bytes = fits ? pixels.size() / (std::size_t(size) * size) : 0;
    // Takes the first byte of a texel as its red channel. Coordinates wrap round the whole
    // texture, since the neighbours of an edge quad reach outside it: x = -1 reads the last
    // column. It must not be called when the mask doesn't fit, as there are then no pixels to
    // read.
    const auto cover = [&](int x, int y) {
        const int wrappedX = ((x % size) + size) % size;
        const int wrappedY = ((y % size) + size) % size;
        return static_cast<float>(pixels[(std::size_t(wrappedY) * size + std::size_t(wrappedX)) * bytes]) / 255.0f;
    };
    // Whether any texel that a sample within quad (x, y) of tile (u, v) mixes reaches the cut.
    const auto shows = [&](int u, int v, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                // In bytes the limit is 0.35 * 255 - 2 = 87.25, so a red value of 88 keeps the
                // quad and 87 does not. The margin errs towards drawing a quad too many, which the
                // shader discards, rather than leaving a hole.
                if (cover(u * MASK_TILE + x + dx, v * MASK_TILE + y + dy) > MASK_CUT - MASK_CUT_MARGIN) {
                    return true;
                }
            }
        }
        return false;
    };
    const int n = static_cast<int>(2 * Topography::CELLS);
    for (int v = 0; v < tiles; ++v) {
        for (int u = 0; u < tiles; ++u) {
            const std::string name = getColourIndicesName(u, v);
            orvek::video::Mesh* mesh = video.getMeshManager()->contains(name);
            if (mesh == nullptr) {
                mesh = new orvek::video::Mesh(video, name, "");
                video.getMeshManager()->set(mesh);
            }
            mesh->setElements(GL_TRIANGLES);
            std::vector<std::uint32_t>& indices = mesh->getIndices();
            // Clearing lets the lists be rebuilt after the mask changes without doubling their
            // quads.
            indices.clear();
            for (int y = 0; y < n; ++y) {
                for (int x = 0; x < n; ++x) {
                    // The order of the test matters: without a fitting mask, shows() is never
                    // reached and every tile gets the full list.
                    if (!fits || shows(u, v, x, y)) {
                        // Quads are counted from the mesh's first cell here but from its centre in
                        // appendQuad(), so for n = 16 the range 0 to 15 becomes -8 to 7.
                        appendQuad(indices, x - n / 2, y - n / 2);
                    }
                }
            }
        }
    }
}

void GroundView::removeColourIndices() {
    orvek::video::MeshManager& meshes = *scene.getVideo().getMeshManager();
    for (unsigned int v = 0; v < Topography::TILES_MASKS; ++v) {
        for (unsigned int u = 0; u < Topography::TILES_MASKS; ++u) {
            if (meshes.contains(getColourIndicesName(u, v)) != nullptr) {
                meshes.remove(getColourIndicesName(u, v), true);
            }
        }
    }
}

// Splits the quad along the diagonal from (x, y) to (x + 1, y + 1), with both triangles wound
// counterclockwise when y points up. Quad (-8, -8) appends 0, 1, 18 and 18, 17, 0. Changing the
// order of the corners would flip the faces.
void GroundView::appendQuad(std::vector<std::uint32_t>& indices, int x, int y) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    for (const Vector& corner : {Vector(fx, fy), Vector(fx + 1, fy), Vector(fx + 1, fy + 1), Vector(fx + 1, fy + 1),
                                 Vector(fx, fy + 1), Vector(fx, fy)}) {
        indices.push_back(getIndex(corner));
    }
}

void GroundView::buildMeshIndex(const std::string& name, float factor) {
    orvek::video::Video& video = scene.getVideo();
    orvek::video::Mesh* mesh = video.getMeshManager()->contains(name);
    if (mesh == nullptr) {
        mesh = new orvek::video::Mesh(video, name, "");
        video.getMeshManager()->set(mesh);
    }
    mesh->setElements(GL_TRIANGLES);
    // Rounding keeps n whole for fractional factors: 8 * 1.25 gives 10, and h = 5 then covers the
    // quads from -5 to 4. Counting n quads up from -h also works for an odd n, which reaches one
    // quad further on the positive side.
    const int n = static_cast<int>(std::round(Topography::CELLS * factor));
    const int h = n / 2;
    std::vector<std::uint32_t>& indices = mesh->getIndices();
    indices.clear();
    indices.reserve(std::size_t(6) * n * n);
    for (int y = -h; y <= -h + n - 1; ++y) {
        for (int x = -h; x <= -h + n - 1; ++x) {
            appendQuad(indices, x, y);
        }
    }
}

// Maps a vertex position around the centre, -8 to 8 on both axes, to its place in buildMesh()'s
// order: (-8, -8) is 0, (0, 0) is 8 + 17 * 8 = 144 and (8, 8) is 288. Positions outside are
// clamped to the rim, so an index never passes the last vertex.
unsigned int GroundView::getIndex(const Vector& position) {
    const float x = std::round(std::clamp(position.getX() + 8.0f, 0.0f, 16.0f));
    const float y = std::round(std::clamp(position.getY() + 8.0f, 0.0f, 16.0f));
    return static_cast<unsigned int>(x + 17.0f * y);
}

// Can run any number of times for a territory: the two models are made once, and later calls only
// renew the colour model's material and priority. No geometry is built here; the models merely
// name what build() creates.
void GroundView::refresh(tarsune::world::Territory& territory) {
    const unsigned int id = territory.getID();
    const tarsune::world::Feature::Ground ground = Topography::getGround(territory);
    const std::string meshName = getMeshName(territory);
    if (depthModels.contains(id) == nullptr) {
        auto* model = new GroundModel(territory, static_cast<int>(Topography::TILES_MASKS), scene);
        model->setAutoRefreshTransformation(false);
        model->setMesh(meshName);
        model->setMeshIndex("GroundIndices");
        // The depth model serves two passes, the ground's own depth and the shadows, and uses the
        // smallest index list, so its quads overlap the neighbours' less than the colour meshes
        // do.
        model->addToRenderQueue(WorldScene::RenderQueueID::GROUND_DEPTH, "", 0);
        model->addToRenderQueue(WorldScene::RenderQueueID::SHADOW, "SimpleModelDepth", 0);
        depthModels.add(model);
        scene.addToTerritoryNode(id, model);
    }
    if (colorModels.contains(id) == nullptr) {
        auto* model = new GroundModel(territory, static_cast<int>(Topography::TILES_MASKS), scene);
        model->setAutoRefreshTransformation(false);
        model->setMesh(meshName);
        // The list depends on the model's mask tile, so it can be named only once the model
        // exists. It has to match the tile that bind() sends to the shader, or visible quads would
        // be missing.
        model->setMeshIndex(getColourIndicesName(*model));
        colorModels.add(model);
        scene.addToTerritoryNode(id, model);
    }
    const std::string material = "Terrain/" + ground.getMaterial();
    // A new colour model is in no render queue until its material is found. If the material is
    // unknown, an existing model keeps the queue entry it had.
    if (scene.getVideo().getMaterialManager()->contains(material) != nullptr) {
        GroundModel* model = colorModels.contains(id);
        // The old entry must go first; otherwise a territory whose ground changed would be queued
        // under both materials.
        model->clearFromRenderQueues();
        model->addToRenderQueue(WorldScene::RenderQueueID::GROUND, material, ground.getRenderPriority());
    }
}

void GroundView::removeModels(unsigned int id) {
    for (ModelTable* models : {&depthModels, &colorModels}) {
        if (GroundModel* model = models->contains(id)) {
            // Detach before the table lets go of the model, so that the territory node is not left
            // with a pointer to it.
            model->removeFromParent();
            models->remove(id, true);
        }
    }
}

void GroundView::onMessage(const orvek::core::Message& message) {
    // The data pointer is cast without a check, which is meaningful only for the world's own
    // messages. Others have to be turned away before anything uses it.
    if (message.getSender() != &scene.getWorld()) {
        return;
    }
    auto* territory = static_cast<tarsune::world::Territory*>(message.getData());
    orvek::video::MeshManager& meshes = *scene.getVideo().getMeshManager();
    switch (message.getType()) {
    case WorldMessage::TERRITORY_CHANGED:
        if (territory != nullptr) {
            refresh(*territory);
        }
        break;
    case WorldMessage::TERRITORY_REMOVED:
        if (territory != nullptr) {
            // Both pointers are compared later and must not outlive the territory: a new one
            // created at the same address would pass for the old, giving a false double click or
            // holding back a MOVE.
            if (lastReleasedTerritory == territory) {
                lastReleasedTerritory = nullptr;
            }
            if (reported == territory) {
                reported = nullptr;
            }
            // The models go before the mesh they draw.
            removeModels(territory->getID());
            if (meshes.contains(getMeshName(*territory)) != nullptr) {
                meshes.remove(getMeshName(*territory), true);
            }
        }
        break;
    case WorldMessage::WORLD_DESTROYED:
        // Only what all territories share is dropped here, the index lists and the remembered
        // pointers; territory meshes go with their own TERRITORY_REMOVED. The lists return with
        // the next build().
        lastReleasedTerritory = nullptr;
        reported = nullptr;
        for (const char* name : {"GroundIndices", "GroundIndices2", "GroundIndices3"}) {
            if (meshes.contains(name) != nullptr) {
                meshes.remove(name, true);
            }
        }
        removeColourIndices();
        break;
    default:
        break;
    }
}

// The upper bounds are exclusive: in a window 1280 wide, x = 1279 is inside and x = 1280 is not.
bool GroundView::isInsideWindow(const Vector& point) const {
    const Vector window = scene.getCamera().getWindowDimension();
    return point.getX() >= 0.0f && point.getY() >= 0.0f && point.getX() < window.getX() &&
           point.getY() < window.getY();
}

tarsune::world::Territory* GroundView::getHoveredTerritory() const {
    // Beyond the window's edge the ray still meets the ground, at a tile the
    // player does not see under the pointer.
    if (!isInsideWindow(scene.getInput().getMouse()->getPosition())) {
        return nullptr;
    }
    const Vector point = scene.getIntersectionManager().getGroundIntersection(0.0f);
    return scene.getWorld().getTerritoryManager().containsByCoordinates(
        Topography::getTerritoryCoordinatesByPosition(point));
}

// The field is set before sending, so a receiver that causes another follow() finds the new state
// and doesn't trigger the same report again.
void GroundView::report(tarsune::world::Territory* territory) {
    reported = territory;
    sendMessage(Notification::MOVE, territory);
}

void GroundView::follow() {
    // The position is compared with the one stored by handle(). They differ once the mouse has
    // moved without the map getting the event, as over a panel. Exact comparison works because
    // both values come from the same mouse.
    const Vector& at = scene.getInput().getMouse()->getPosition();
    tarsune::world::Territory* under = nullptr;
    // A map that takes no input (a cinematic over it, the world screen
    // left) has nothing under the pointer.
    if (scene.isInteractive() && moveSeen && at.getX() == moveSeenAt.getX() && at.getY() == moveSeenAt.getY()) {
        // The ray is set afresh because the camera may have moved since the last mouse event, even
        // though the pointer rests.
        scene.getIntersectionManager().setRayFromMousePosition();
        under = getHoveredTerritory();
    }
    // Only a change is reported, so a resting pointer doesn't send MOVE every frame. A null
    // territory counts too: leaving the map sends MOVE with null once.
    if (under != reported) {
        report(under);
    }
}

// One event takes one branch, with moves tested first. No branch sets the ray, so the caller must
// have done so from the current pointer. Unlike follow(), a move is reported even when the
// territory is the same.
bool GroundView::handle() {
    const orvek::input::Mouse& mouse = *scene.getInput().getMouse();
    if (mouse.isMove()) {
        moveSeen = true;
        moveSeenAt = mouse.getPosition();
        report(getHoveredTerritory());
    } else if (mouse.isButtonPress(0)) {
        sendMessage(Notification::LEFT_PRESS, getHoveredTerritory());
    } else if (mouse.isButtonRelease(0)) {
        tarsune::world::Territory* hovered = getHoveredTerritory();
        sendMessage(Notification::LEFT_RELEASE, hovered);
        const unsigned int now = ticks();
        // The unsigned difference stays right when the tick counter wraps: from 4294967200 to 100
        // it is 196. Releases at 1000 and 1400 on the same territory are 400 apart and make a
        // double click, sent after the second LEFT_RELEASE.
        if (hovered == lastReleasedTerritory && now - lastReleaseTime <= 500u) {
            sendMessage(Notification::DOUBLE_CLICK, getHoveredTerritory());
            // Forgetting the time keeps a third quick click from pairing with the second: at 1600
            // the difference is 1600 - 0, above 500, so that release starts a new pair.
            lastReleaseTime = 0;
        } else {
            lastReleaseTime = now;
        }
        lastReleasedTerritory = hovered;
    } else if (mouse.isButtonPress(1)) {
        sendMessage(Notification::RIGHT_PRESS, getHoveredTerritory());
    } else if (mouse.isButtonRelease(1)) {
        sendMessage(Notification::RIGHT_RELEASE, getHoveredTerritory());
    }
    return false;
}

} // namespace tarsune::client::scene
