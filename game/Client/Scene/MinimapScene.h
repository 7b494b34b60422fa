#pragma once

#include <vector>

#include "engine/Core/Messenger.h"
#include "engine/Core/Vector.h"
#include "engine/Scene/OrthographicCamera.h"
#include "game/Client/Scene/Scene.h"

namespace orvek::video {
class FBO;
class Shader;
class Texture;
} // namespace orvek::video

namespace tarsune::world {
class World;
}

namespace tarsune::client::scene {

class WorldScene;

// The whole planet from above in "Dynamic/Minimap": the relief as the
// controlled player knows it, markers of cities and units, the outline of the
// main camera's view; the controlled player's start territory sits in the
// middle. A point of the picture becomes a camera jump on the map.
class MinimapScene : public Scene, public orvek::core::Messenger {
public:
    struct Vertex {
        float r, g, b, a;
        float x, y;
    };

    MinimapScene(WorldScene& worldScene, const orvek::core::Vector& size);
    ~MinimapScene() override;

    void render() override;
    void onMessage(const orvek::core::Message& message) override;
    // (u, v) from the picture's top-left corner (0, 0) to its bottom-right corner (1, 1).
    void focusOnNormalizedMapPoint(const orvek::core::Vector& point);

    void setPositionOffset();
    void renderBackground();
    void renderFogOfWar();
    void renderEntities();
    void renderFrustum();
    void renderFrustum(const orvek::core::Vector& translation);
    void buildTerrainVertices();
    void buildCityVertices();
    void buildUnitVertices();
    // The centre moved by the offset and wrapped into the picture, then a copy
    // across each picture edge that a tile of the half size around it crosses.
    std::vector<orvek::core::Vector> getWrappedPlaces(const orvek::core::Vector& centre,
                                                      const orvek::core::Vector& halfSize) const;
    // A tile around the centre at each of its wrapped places.
    void buildTile(const orvek::core::Vector& centre, const orvek::core::Vector& halfSize,
                   const orvek::core::Vector& color);
    void buildTileRaw(const orvek::core::Vector& centre, const orvek::core::Vector& halfSize,
                      const orvek::core::Vector& color);

    const orvek::core::Vector& getPositionOffset() const { return offset; }
    const std::vector<Vertex>& getVertices() const { return vertices; }
    std::vector<Vertex>& getVertices() { return vertices; }
    orvek::scene::OrthographicCamera& getMinimapCamera() { return camera; }
    // The map position moved by the offset and wrapped into the picture.
    orvek::core::Vector wrap(const orvek::core::Vector& position) const;
    orvek::core::Vector getMapSize() const;

private:
    // Draws the built vertices as coloured quads.
    void renderVertices();
    void setProjection();
    void restoreDisplay();

    orvek::video::Texture* background;
    orvek::scene::OrthographicCamera camera;
    orvek::video::Shader* defaultShader;
    orvek::video::FBO* fbo;
    orvek::video::Texture* markers;
    orvek::video::Shader* coloredShader;
    orvek::core::Vector offset{0.0f, 0.0f, 0.0f, 1.0f};
    orvek::video::Texture* picture;
    std::vector<Vertex> vertices;
    tarsune::world::World& world;
    WorldScene& worldScene;
};

} // namespace tarsune::client::scene
