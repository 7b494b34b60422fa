/*
 * Draws the path of a unit's current order as a textured band, with markers where its movement
 * runs out. A refresh finds the path and turns it into points relative to the start territory,
 * from which the band's mesh and the counter's mesh are built. The update then places the line at
 * the unit's territory node and advances the animation, and each bind passes the animation values
 * to the shaders.
 */
#include "game/Client/Scene/Overlay/MovementLine.h"

#include <GL/glew.h>

#include <algorithm>

#include "engine/Core/Math.h"
#include "engine/Scene/Container.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/Overlay/OverlayQuads.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/World.h"

namespace tarsune::client::scene::overlay {

using orvek::core::Vector;

// Counter.

MovementLine::Counter::Counter(OverlayView& view)
    : orvek::scene::SimpleModel(view.getWorldScene(), Vector(0.0f, 0.0f, 0.0f, 1.0f)) {
    addToRenderQueue(WorldScene::RenderQueueID::OVERLAY, "Overlay/MovementLineCounter", 0);
    OverlayQuads::createMesh(getVideo(), MESH, GL_TRIANGLES, false);
    setMesh(MESH);
}

void MovementLine::Counter::bind(orvek::video::Material* material) {
    orvek::scene::SimpleModel::bind(material);
    if (orvek::video::Shader* shader = getVideo().getRenderer()->getShader()) {
        // The angle is kept as a fraction of a full turn and converted to radians here: 0.25
        // becomes about 1.57.
        shader->setUniform("angle", static_cast<float>(angle * 2.0 * orvek::core::Math::PI), 1);
    }
}

// Line.

MovementLine::MovementLine(OverlayView& view)
    : orvek::scene::SimpleModel(view.getWorldScene(), Vector(0.0f, 0.0f, 0.0f, 1.0f)), counter(nullptr), view(view) {
    addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    addToRenderQueue(WorldScene::RenderQueueID::OVERLAY, "Overlay/MovementLine", 0);
    OverlayQuads::createMesh(getVideo(), MESH, GL_TRIANGLE_STRIP, false);
    setMesh(MESH);
    setVisible(false);
    counter = new Counter(view);
    // As a child of the line, the counter shares its origin, so both meshes can use the same point
    // coordinates.
    addChild(counter);
}

// Forgetting the remembered order matters as much as hiding: otherwise a later refresh with the
// same order would count as unchanged and the line would stay hidden.
void MovementLine::hide() {
    orderName.clear();
    unit = nullptr;
    start = nullptr;
    target = nullptr;
    setVisible(false);
}

void MovementLine::refresh(const tarsune::world::Unit* value) {
    tarsune::world::World& world = view.getWorldScene().getWorld();
    // The order of the tests matters: the unit, its order, its player and its target are each
    // checked for null before a later test dereferences them.
    if (value == nullptr || value->getOrder() == nullptr || !value->getOrder()->hasPathRequirement() ||
        !world.hasController() || !value->belongsToController() || value->isAtTarget() ||
        !value->hasState(tarsune::world::Unit::STATE_IDLE) || value->getPlayer() == nullptr ||
        value->getTarget() == nullptr || value->getTerritory() == nullptr ||
        !value->getPlayer()->hasExploredTerritory(*value->getTarget())) {
        hide();
        return;
    }
    // The path search and both mesh builds run only when the unit, its territory, its target or
    // its order name differs from the last refresh.
    if (unit == value && start == value->getTerritory() && target == value->getTarget() &&
        orderName == value->getOrderName()) {
        return;
    }
    const bool attack = value->getOrderName() == tarsune::world::Order::ATTACK;
    setColor(attack ? orvek::core::Color(1.0f, 0.0f, 0.0f, 1.0f) : orvek::core::Color(0.0f, 1.0f, 0.0f, 1.0f));
    orderName = value->getOrderName();
    unit = value;
    start = value->getTerritory();
    target = value->getTarget();
    path = world.getController().getPathfinder().getPath(*start, *target, unit,
                                                          tarsune::world::Pathfinder::DEFAULT_MAX_LENGTH);
    // The order stays remembered here, unlike in hide, so an unreachable target is not searched
    // for again at each refresh.
    if (path.empty()) {
        setVisible(false);
        return;
    }
    setVisible(true);
    linePoints.clear();
    linePoints.emplace_back(0.0f, 0.0f, 0.0f, 1.0f);
    counterPoints.clear();
    // The start node holds the unit's own movement points; read them from the unit, which the search leaves alone.
    if (unit->getMovement() <= 0.0) {
        counterPoints.push_back(linePoints.back());
    }
    Vector sum(0.0f, 0.0f, 0.0f, 1.0f);
    for (std::size_t i = 1; i < path.size(); ++i) {
        const tarsune::world::Territory& previous = *path[i - 1]->territory;
        // Each step is measured from the previous territory and added up, so steps of (10, 0) and
        // (10, 0) give points at 0, 10 and 20. Asking for the wrapped position keeps the line
        // going across the map's edge instead of jumping back.
        sum += path[i]->territory->getPositionWrapped(previous) - previous.getPosition();
        linePoints.emplace_back(sum.getX(), sum.getY(), 0.0f, 1.0f);
        // Arrivals that leave 2, 1 and 0 movement put a marker on the third only.
        if (path[i]->movementLeft <= 0.0f) {
            counterPoints.push_back(linePoints.back());
        }
    }
    // An attack line gets one more point, at the target itself, after the last territory of the
    // path.
    if (attack) {
        const tarsune::world::Territory& last = *path.back()->territory;
        sum += target->getPositionWrapped(last) - last.getPosition();
        linePoints.emplace_back(sum.getX(), sum.getY(), 0.0f, 1.0f);
    }
    buildMesh();
    buildCounterMesh();
}

void MovementLine::buildMesh() {
    orvek::video::Mesh* mesh = getMesh();
    if (mesh == nullptr) {
        return;
    }
    ++builds;
    mesh->getVertices().clear();
    const std::size_t n = linePoints.size();
    // A line needs two points: fewer leave the band empty and hidden.
    if (n < 2) {
        setVisible(false);
        mesh->build();
        return;
    }
    std::vector<Vector> samples;
    // Ten samples for each segment and one slot for the extra point added below: three points make
    // 20 samples and a reserve of 21.
    samples.reserve(10 * (n - 1) + 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The curve needs a neighbour on either side of a segment, so the end points stand in for
        // the missing ones: with three points the first segment uses 0, 0, 1, 2 and the second 0,
        // 1, 2, 2.
        const Vector& p0 = linePoints[i == 0 ? 0 : i - 1];
        const Vector& p3 = linePoints[std::min(i + 2, n - 1)];
        // The parameter stops at 0.9 because the next segment starts with the shared point;
        // sampling it twice would give a step of zero length.
        for (int j = 0; j < 10; ++j) {
            samples.push_back(orvek::core::Math::catmullRomInterpolation(p0, linePoints[i], linePoints[i + 1], p3,
                                                                         static_cast<float>(j) * 0.1f));
        }
    }
    const std::size_t count = samples.size();
    // Two vertices for each sample, so 20 samples make 40. This must precede the loop, which
    // writes ten floats a sample through a raw pointer.
    mesh->setVertexCount(static_cast<std::uint32_t>(2 * count));
    // One extra sample extends the last step in a straight line, so that the final pair of
    // vertices has a direction too. It is not counted and gets no vertices; at least ten samples
    // exist here, so count - 2 is valid.
    samples.push_back(samples[count - 1] * 2.0f - samples[count - 2]);
    std::vector<float>& vertices = mesh->getVertices();
    float u = 0.0f;
    const Vector up(0.0f, 0.0f, 1.0f, 1.0f);
    for (std::size_t k = 0; k < count; ++k) {
        Vector d = samples[k + 1] - samples[k];
        d.setW(1.0f);
        const float length = d.getLength();
        // Steps shorter than this are rounding noise of a path standing still: a zero-width piece.
        Vector side = length > 1e-3f ? d.getCrossProduct(up) : Vector(0.0f, 0.0f, 0.0f, 1.0f);
        const float sideLength = side.getLength();
        // The side vector is scaled to 12 units, making the band 24 wide; a step along +x gives
        // (0, -12, 0). The test avoids a division by zero for steps without a direction.
        side = sideLength > 0.0f ? side * (12.0f / sideLength) : Vector(0.0f, 0.0f, 0.0f, 1.0f);
        const Vector a = samples[k] - side;
        const Vector b = samples[k] + side;
        float* v = vertices.data() + 10 * k;
        v[0] = a.getX();
        v[1] = a.getY();
        v[2] = 0.0f;
        // Dividing the distance by the band's width keeps the texture's proportions: 48 units
        // along the line make two repeats.
        v[3] = u / 24.0f;
        v[4] = 0.0f;
        v[5] = b.getX();
        v[6] = b.getY();
        v[7] = 0.0f;
        v[8] = u / 24.0f;
        v[9] = 1.0f;
        // Added after both vertices are written, so each pair carries the distance up to its own
        // sample.
        u += length;
    }
    mesh->build();
}

void MovementLine::buildCounterMesh() {
    counter->setColor(getColor());
    orvek::video::Mesh* mesh = counter->getMesh();
    if (mesh == nullptr) {
        return;
    }
    // Clearing first and building even without points removes the markers of the previous path.
    OverlayQuads::clear(*mesh);
    for (const Vector& p : counterPoints) {
        OverlayQuads::add(*mesh, p, 32.0f, 32.0f);
    }
    mesh->build();
}

void MovementLine::update(unsigned int elapsed) {
    // The offset grows by 1 every 2000 ms.
    textureOffset += static_cast<float>(elapsed) * 0.0005f;
    if (unit != nullptr && unit->getTerritory() != nullptr) {
        // The points are offsets from the territory, so the line takes its node's position at each
        // update; without a node it stays where it was.
        if (orvek::scene::Container* node = view.getWorldScene().getTerritoryNode(unit->getTerritory()->getID())) {
            setPosition(node->getPosition());
        }
    }
    counter->turn(static_cast<float>(elapsed) * 0.00005f);
}

void MovementLine::bind(orvek::video::Material* material) {
    orvek::scene::SimpleModel::bind(material);
    if (orvek::video::Shader* shader = getVideo().getRenderer()->getShader()) {
        // Passed at each bind, so the texture can move along the band without the mesh being
        // rebuilt.
        shader->setUniform("offset", textureOffset, 1);
    }
}

} // namespace tarsune::client::scene::overlay
