/*
 * Draws a coloured band just inside the tiles a player controls, along the edges where the
 * neighbour has another controller. World messages enter at onMessage, which picks the tiles to
 * redo; refresh then drops a tile's old mesh and model and builds new ones. The geometry passes
 * through flags for 18 candidate points, control points at an outer and an inner inset, curve
 * samples and one triangle strip. Both insets use the same flags, so their lists pair up point by
 * point.
 */
#include "game/Client/Scene/BorderView.h"

#include <GL/glew.h>

#include <algorithm>
#include <set>

#include "game/World/ByID.h"

#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/City.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::scene {

using orvek::core::Vector;
using tarsune::world::Territory;
using tarsune::world::WorldMessage;

namespace {

constexpr float C = static_cast<float>(Topography::CELLS);

// The hexagon's corners in heightfield cells from the territory's cell origin; edge i runs from corner i to i + 1.
const Vector CORNERS[6] = {Vector(0.0f, 5.0f * C / 6.0f), Vector(C / 2.0f, 7.0f * C / 6.0f),
                           Vector(C, 5.0f * C / 6.0f),    Vector(C, C / 6.0f),
                           Vector(C / 2.0f, -C / 6.0f),   Vector(0.0f, C / 6.0f)};
const Vector CENTRE(C / 2.0f, C / 2.0f);

// Cells relative to the cell origin to map units relative to the territory's centre.
Vector toMap(const Vector& cells) {
    // CENTRE maps to (0, 0); corner 1, at (C / 2, 7C / 6) cells, lands at x 0 and y 2C / 3 times
    // CELL_HEIGHT.
    return Vector((cells.getX() - CENTRE.getX()) * Topography::CELL_WIDTH,
                  (cells.getY() - CENTRE.getY()) * Topography::CELL_HEIGHT, 0.0f, 1.0f);
}

// x is the share of b: 0 gives a, 1 gives b, and 0.05 stays close to a.
Vector mix(const Vector& a, const Vector& b, float x) {
    return Vector(a.getX() * (1.0f - x) + b.getX() * x, a.getY() * (1.0f - x) + b.getY() * x, 0.0f, 1.0f);
}

} // namespace

BorderView::BorderModel::BorderModel(WorldScene& scene, unsigned int id)
    : orvek::scene::SimpleModel(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)), orvek::core::Entity(id) {
    // The position stays zero: the vertices are relative to the territory's centre, and refresh
    // adds the model to that territory's node.
    setAutoRefreshTransformation(false);
}

BorderView::BorderModel::~BorderModel() = default;

BorderView::BorderView(WorldScene& scene) : scene(scene) {
    scene.getWorld().addReceiver(this);
}

BorderView::~BorderView() = default;

std::string BorderView::getMeshName(const Territory& territory) {
    return "Dynamic/Border" + territory.getCoordinatesStringAlt();
}

void BorderView::onMessage(const orvek::core::Message& message) {
    // The casts below rely on the type numbers and data of the world's own messages, so other
    // senders are turned away first.
    if (message.getSender() != &scene.getWorld()) {
        return;
    }
    switch (message.getType()) {
    case WorldMessage::CITY_CREATED:
    case WorldMessage::CITY_CHANGED:
    case WorldMessage::CITY_REMOVED: {
        const auto* city = static_cast<const tarsune::world::City*>(message.getData());
        if (city == nullptr || city->getTerritory() == nullptr) {
            return;
        }
        Territory& centre = *city->getTerritory();
        std::set<Territory*, tarsune::world::LessByID> territories(centre.getNeighborsInTheArea().begin(),
                                                                    centre.getNeighborsInTheArea().end());
        // The set takes the city's own tile once, whether or not the area already lists it.
        territories.insert(&centre);
        for (Territory* territory : territories) {
            refresh(*territory);
        }
        break;
    }
    case WorldMessage::TERRITORY_CREATED:
    case WorldMessage::TERRITORY_CHANGED:
        if (auto* territory = static_cast<Territory*>(message.getData())) {
            followControl(*territory);
        }
        break;
    case WorldMessage::TERRITORY_REMOVED:
        if (const auto* territory = static_cast<const Territory*>(message.getData())) {
            removeModel(territory->getID(), getMeshName(*territory));
            if (territory->getID() < controllers.size()) {
                // Without this reset, a territory created later under the same ID and held by the
                // same player would look unchanged to followControl and get no band.
                controllers[territory->getID()] = NO_CONTROLLER;
            }
        }
        break;
    default:
        break;
    }
}

void BorderView::followControl(Territory& territory) {
    const unsigned int id = territory.getID();
    const tarsune::world::Player* player = territory.getControllingPlayer();
    const int controller = player != nullptr ? static_cast<int>(player->getID()) : NO_CONTROLLER;
    // IDs index the table directly, so it grows to the highest one met; the gaps count as
    // uncontrolled.
    if (id >= controllers.size()) {
        controllers.resize(id + 1, NO_CONTROLLER);
    }
    // A territory message that leaves the controller as it was ends here and costs no rebuild.
    if (controllers[id] == controller) {
        return;
    }
    controllers[id] = controller;
    // The tile's own band and those of its neighbours face the changed edges.
    std::set<Territory*, tarsune::world::LessByID> territories(territory.getNeighbors().begin(),
                                                                territory.getNeighbors().end());
    territories.insert(&territory);
    for (Territory* each : territories) {
        refresh(*each);
    }
}

void BorderView::removeModel(unsigned int id, const std::string& meshName) {
    // The model decides whether there is anything to remove: refresh registers mesh and model
    // together, and a tile without a band has neither.
    if (models.contains(id) == nullptr) {
        return;
    }
    orvek::video::MeshManager& meshes = *scene.getVideo().getMeshManager();
    if (meshes.contains(meshName) != nullptr) {
        meshes.remove(meshName, true);
    }
    models.remove(id, true);
}

void BorderView::refresh(Territory& territory) {
    const std::string name = getMeshName(territory);
    // The old band goes before any of the checks, so a tile that lost its city or its last border
    // edge ends up with none, and the mesh name is free for reuse.
    removeModel(territory.getID(), name);
    const tarsune::world::City* city = territory.getControllingCity();
    if (city == nullptr || city->getPlayer() == nullptr || city->getPlayer()->isNative() || territory.isBoundary()) {
        return;
    }
    std::vector<bool> flags;
    buildControlPointFlags(territory, flags);
    PointLists outerControl;
    buildControlPoints(territory, 0.05f, flags, outerControl);
    // No edge faces another controller, as in the middle of a realm, so there is nothing to draw.
    if (outerControl.empty()) {
        return;
    }
    PointLists innerControl;
    buildControlPoints(territory, 0.5f, flags, innerControl);
    PointLists outer;
    PointLists inner;
    buildSegmentPoints(outerControl, outer);
    buildSegmentPoints(innerControl, inner);

    orvek::video::Video& video = scene.getVideo();
    auto* mesh = new orvek::video::Mesh(video, name, "");
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::POSITION, 3);
    mesh->getVertexLayout().add(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0], 2);
    mesh->setElements(GL_TRIANGLE_STRIP);
    buildVertices(outer, inner, 5, mesh->getVertices());
    mesh->calculateBoundingVolumes();
    mesh->build();
    video.getMeshManager()->set(mesh);

    auto* model = new BorderModel(scene, territory.getID());
    model->setMesh(name);
    const tarsune::world::Faction* faction = city->getPlayer()->getFaction();
    // A player without a faction gets a white band.
    model->setColor(faction != nullptr ? faction->getColor() : orvek::core::Color(1.0f, 1.0f, 1.0f, 1.0f));
    model->addToRenderQueue(WorldScene::RenderQueueID::OVERLAY, "Border", 1);
    models.add(model);
    scene.addToTerritoryNode(territory.getID(), model);
}

// Each corner c owns three flags: 3c for a point on the edge before it, 3c + 1 for one towards the
// centre, 3c + 2 for one on the edge after it. At most one is set. If only edge 0 is a border,
// corner 0 sets flag 0, where the band starts, and corner 1 sets flag 5, where it ends.
void BorderView::buildControlPointFlags(const Territory& territory, std::vector<bool>& flags) {
    flags.assign(18, false);
    const tarsune::world::Player* own = territory.getControllingPlayer();
    bool differs[6];
    for (unsigned int n = 0; n < 6; ++n) {
        differs[n] = territory.getNeighbor(n).getControllingPlayer() != own;
    }
    for (unsigned int c = 0; c < 6; ++c) {
        // a is the edge arriving at corner c, b the one leaving it. With both on the border the
        // band turns the corner, so its point moves inwards.
        const bool a = differs[(c + 5) % 6];
        const bool b = differs[c];
        flags[3 * c] = b && !a;
        flags[3 * c + 1] = a && b;
        flags[3 * c + 2] = a && !b;
    }
}

void BorderView::buildControlPoints(const Territory&, float inset, const std::vector<bool>& flags,
                                    PointLists& lists) {
    lists.clear();
    // Turns a flag's index into its position: 16 is corner 5 (16 / 3) with remainder 1, hence
    // shifted towards the centre by inset.
    auto point = [inset](unsigned int j) {
        const unsigned int c = j / 3;
        const Vector& p = CORNERS[c];
        switch (j % 3) {
        case 0:
            return toMap(mix(p, CORNERS[(c + 5) % 6], inset));
        case 1:
            return toMap(mix(p, CENTRE, inset));
        default:
            return toMap(mix(p, CORNERS[(c + 1) % 6], inset));
        }
    };
    auto flag = [&flags](unsigned int j) { return j < flags.size() && flags[j]; };
    lists.emplace_back();
    // A run through corner 5 into corner 0 continues in the first list.
    if (flag(15)) {
        lists.back().push_back(point(15));
    }
    if (flag(16)) {
        lists.back().push_back(point(16));
    }
    for (unsigned int j = 0; j < 18; ++j) {
        if (flag(j)) {
            lists.back().push_back(point(j));
            // A remainder of 2 marks the end of a run, so the next point opens a new list. With
            // edges 5 and 0 on the border, the first list is 15, 1, 5; the loop then meets 15
            // again and leaves it alone in a second list, which buildSegmentPoints skips.
            if (j % 3 == 2) {
                lists.emplace_back();
            }
        }
    }
    // The list opened after the last run, or the first one when no flag is set, may have stayed
    // empty.
    if (lists.back().empty()) {
        lists.pop_back();
    }
}

// Samples each segment once at its start and the last one also at its end, so a list of n control
// points yields n samples.
void BorderView::buildSegmentPoints(const PointLists& controlPoints, PointLists& segmentPoints) {
    segmentPoints.clear();
    for (const std::vector<Vector>& p : controlPoints) {
        const std::size_t n = p.size();
        if (n < 2) {
            continue;
        }
        std::vector<Vector>& out = segmentPoints.emplace_back();
        // The curve needs a point on either side of the segment; at the ends of a list the end
        // point itself stands in. With two points, the only segment uses p[0], p[0], p[1], p[1].
        for (std::size_t k = 0; k + 1 < n; ++k) {
            out.push_back(orvek::core::Math::catmullRomInterpolation(p[k == 0 ? 0 : k - 1], p[k], p[k + 1],
                                                                     p[std::min(k + 2, n - 1)], 0.0f));
        }
        out.push_back(orvek::core::Math::catmullRomInterpolation(p[n >= 3 ? n - 3 : 0], p[n - 2], p[n - 1],
                                                                 p[n - 1], 1.0f));
    }
}

void BorderView::buildVertices(const PointLists& outer, const PointLists& inner, unsigned int floatsPerVertex,
                               std::vector<float>& vertices) {
    // A vertex is the position, a zero and v, which runs from 0 on the outer line to 1 on the
    // inner; floats beyond five are filled with zeros.
    auto append = [&vertices, floatsPerVertex](const Vector& p, float v) {
        vertices.insert(vertices.end(), {p.getX(), p.getY(), p.getZ(), 0.0f, v});
        for (unsigned int i = 5; i < floatsPerVertex; ++i) {
            vertices.push_back(0.0f);
        }
    };
    const std::size_t lists = std::min(outer.size(), inner.size());
    for (std::size_t i = 0; i < lists; ++i) {
        const std::size_t points = std::min(outer[i].size(), inner[i].size());
        for (std::size_t k = 0; k < points; ++k) {
            append(outer[i][k], 0.0f);
            append(inner[i][k], 1.0f);
        }
        // Repeating the last outer point and the next list's first one makes triangles without
        // area, which join separate runs in one strip with nothing visible between them. Four
        // extra vertices, an even number, also keep the winding of the next run.
        if (i + 1 < lists && !outer[i].empty() && !outer[i + 1].empty()) {
            append(outer[i].back(), 0.0f);
            append(outer[i].back(), 0.0f);
            append(outer[i + 1].front(), 0.0f);
            append(outer[i + 1].front(), 0.0f);
        }
    }
}

} // namespace tarsune::client::scene
