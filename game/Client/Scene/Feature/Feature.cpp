#include "game/Client/Scene/Feature/Feature.h"

#include <cmath>

#include "engine/Core/Math.h"
#include "engine/Core/Rand.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using orvek::core::Matrix;
using orvek::core::Vector;

// 256 * sqrt(0.5) / 32 and a quarter of it, in whole cells.
const unsigned int Feature::CLUSTER_RADIUS =
    static_cast<unsigned int>(256.0f * std::sqrt(0.5f) / Topography::CELL_WIDTH);
const unsigned int Feature::MEMBER_RADIUS = static_cast<unsigned int>(float(Feature::CLUSTER_RADIUS) * 0.25f);

Feature::Feature(WorldScene& scene, const tarsune::world::Territory& territory,
                 const tarsune::world::Feature* feature)
    : orvek::scene::Container(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      worldFeature(feature),
      worldScene(scene),
      territory(territory) {}

// Also runs when a derived constructor throws, so a half-built view never
// leaves its mesh registered.
Feature::~Feature() {
    removeDynamicMesh();
}

void Feature::refresh() {}

std::vector<Vector> Feature::scatter(const Vector& centre, unsigned int count) {
    orvek::core::Rand& random = orvek::core::getThreadRand();
    std::vector<Vector> points;
    points.reserve(count);
    auto offset = [&random](const Vector& from, unsigned int radius) {
        const float angle = orvek::core::Math::toRadians(random._get(0.0f, 360.0f));
        const float distance = random._get(0.0f, float(radius));
        return Vector(from.getX() + distance * std::cos(angle), from.getY() + distance * std::sin(angle), 0.0f, 1.0f);
    };
    while (points.size() < count) {
        const Vector cluster = offset(centre, CLUSTER_RADIUS);
        for (unsigned int member = 0; member < CLUSTER_SIZE && points.size() < count; ++member) {
            points.push_back(offset(cluster, MEMBER_RADIUS));
        }
    }
    return points;
}

orvek::video::Mesh& Feature::createDynamicMesh(const std::string& kind) {
    orvek::video::MeshManager& meshes = *worldScene.getVideo().getMeshManager();
    const std::string base = "Dynamic/" + kind + territory.getCoordinatesStringAlt();
    std::string name = base;
    for (unsigned int n = 2; meshes.contains(name) != nullptr; ++n) {
        name = base + "/" + std::to_string(n);
    }
    auto* mesh = new orvek::video::Mesh(worldScene.getVideo(), name, "");
    orvek::video::VertexLayout& layout = mesh->getVertexLayout();
    layout.add(orvek::video::VertexAttribute::POSITION, 3);
    layout.add(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0], 2);
    layout.add(orvek::video::VertexAttribute::NORMAL, 3);
    layout.add(orvek::video::VertexAttribute::TANGENT, 4);
    meshes.set(mesh);
    dynamicMesh = mesh;
    dynamicMeshName = name;
    return *mesh;
}

void Feature::removeDynamicMesh() {
    if (dynamicMesh == nullptr) {
        return;
    }
    orvek::video::MeshManager& meshes = *worldScene.getVideo().getMeshManager();
    if (meshes.contains(dynamicMeshName) == dynamicMesh) {
        meshes.remove(dynamicMeshName, true);
    }
    dynamicMesh = nullptr;
    dynamicMeshName.clear();
}

orvek::video::Mesh& Feature::getMesh(const std::string& name) const {
    return worldScene.getVideo().getMeshManager()->get(name);
}

Matrix Feature::getPieceTransformation(const Vector& position, float degrees) {
    return orvek::core::Math::getTranslation(position) *
           orvek::core::Math::getScale(Vector(1.0f, TILE_PROPORTION, 1.0f, 1.0f)) *
           orvek::core::Math::getRotation(Vector(0.0f, 0.0f, 1.0f, 1.0f), degrees);
}

void Feature::drape(orvek::video::Mesh& mesh) const {
    const orvek::video::Mesh& ground = getMesh("Ground" + territory.getCoordinatesStringAlt());
    const orvek::video::VertexLayout& layout = mesh.getVertexLayout();
    const orvek::video::VertexLayout& groundLayout = ground.getVertexLayout();
    using orvek::video::VertexAttribute;
    const std::uint32_t position = layout.getOffset(VertexAttribute::POSITION);
    const std::uint32_t normal = layout.getOffset(VertexAttribute::NORMAL);
    const std::uint32_t tangent = layout.getOffset(VertexAttribute::TANGENT);
    const std::uint32_t groundPosition = groundLayout.getOffset(VertexAttribute::POSITION);
    const std::uint32_t groundNormal = groundLayout.getOffset(VertexAttribute::NORMAL);
    const std::uint32_t groundTangent = groundLayout.getOffset(VertexAttribute::TANGENT);
    const std::uint32_t size = layout.getSize();
    const std::uint32_t groundSize = groundLayout.getSize();
    const std::uint32_t groundCount = ground.getVertexCount();
    std::vector<float>& vertices = mesh.getVertices();
    const std::vector<float>& groundVertices = ground.getVertices();
    for (std::size_t v = 0; v + size <= vertices.size(); v += size) {
        float* vertex = &vertices[v];
        const Vector cell(std::round(vertex[position] / Topography::CELL_WIDTH),
                          std::round(vertex[position + 1] / Topography::CELL_HEIGHT));
        const unsigned int index = GroundView::getIndex(cell);
        if (index >= groundCount) {
            continue;
        }
        const float* under = &groundVertices[std::size_t(index) * groundSize];
        vertex[position] = under[groundPosition];
        vertex[position + 1] = under[groundPosition + 1];
        vertex[position + 2] = under[groundPosition + 2] + 1.0f;
        for (int i = 0; i < 3; ++i) {
            vertex[normal + i] = under[groundNormal + i];
        }
        for (int i = 0; i < 4; ++i) {
            vertex[tangent + i] = under[groundTangent + i];
        }
    }
}

} // namespace tarsune::client::scene::feature
