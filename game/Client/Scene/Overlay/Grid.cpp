/*
 * Draws a single quad whose corners are recomputed at every update from where the camera's frustum
 * meets the water plane. Rendering reads the corner array that the update fills, so the update has
 * to be finished before the quad is drawn.
 */
#include "game/Client/Scene/Overlay/Grid.h"

#include <GL/glew.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/IntersectionManager.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::overlay {

Grid::Grid(OverlayView& view)
    : orvek::scene::SimpleModel(view.getWorldScene(), orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f)), view(view) {
    addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    addToRenderQueue(WorldScene::RenderQueueID::OVERLAY, "Grid", 0);
    const bool visible = view.getWorldScene().readSetting(
        "ShowGrid", true, true,
        [](const orvek::core::ConfigManager& settings, const std::string& name) { return settings.getBool(name); });
    setVisible(visible);
}

void Grid::update(unsigned int) {
    const std::vector<orvek::core::Vector> points = view.getWorldScene().getIntersectionManager()
                                                        .getFrustumWithXYPlaneIntersection(
                                                            Topography::WATER,
                                                            static_cast<float>(tarsune::world::Territory::HALF_WIDTH));
    // The points are taken from last to first, which reverses their winding: of four points,
    // corner 0 gets point 3 and corner 3 gets point 0. With fewer than four points the remaining
    // corners keep their earlier values.
    for (std::size_t i = 0; i < 4 && i < points.size(); ++i) {
        const orvek::core::Vector& point = points[points.size() - 1 - i];
        corners[3 * i] = point.getX();
        corners[3 * i + 1] = point.getY();
        corners[3 * i + 2] = point.getZ();
    }
}

void Grid::render() {
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    // The positions are passed straight from the member array, three floats a corner, and not from
    // a mesh.
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::POSITION, corners.data(), 3, 0);
    renderer.renderElements(GL_QUADS, 4);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::POSITION);
}

} // namespace tarsune::client::scene::overlay
