#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "engine/Scene/Component.h"
#include "game/World/ByID.h"

namespace orvek::video {
class FBO;
class Shader;
class Texture;
} // namespace orvek::video

namespace tarsune::world {
class Territory;
}

namespace tarsune::client::scene {

class WorldScene;

// Fog over what the controlled player does not see: a mask of the territories
// in view (full where sighted or revealed, half where explored), painted at
// half the display's resolution and laid over the finished picture.
class FogOfWarView : public orvek::scene::Component {
public:
    struct Vertex {
        float x, y, z, u, v;
    };
    using TerritorySet = tarsune::world::SetByID<tarsune::world::Territory>;

    // 16-bit indices: a mesh holds at most this many squares.
    static constexpr std::size_t MAX_SQUARES = 16384;

    explicit FogOfWarView(WorldScene& scene);
    ~FogOfWarView() override;

    void update(unsigned int elapsed) override;
    void render() override;

    void addRevealedTerritories(const orvek::scene::Component* component, const TerritorySet& territories);
    void clearRevealedTerritories(const orvek::scene::Component* component);
    void compileRevealedTerritories();
    // Appends a square for each territory of the set in view; false when squares had to be left out.
    bool buildVertices(const TerritorySet& territories, std::vector<Vertex>& vertices,
                       std::vector<std::uint16_t>& indices) const;

    const TerritorySet& getRevealedTerritories() const { return compiledRevealed; }
    const std::vector<Vertex>& getSightedVertices() const { return sightedVertices; }
    const std::vector<Vertex>& getExploredVertices() const { return exploredVertices; }
    const std::vector<std::uint16_t>& getSightedIndices() const { return sightedIndices; }

private:
    void draw(const std::vector<Vertex>& vertices, const std::vector<std::uint16_t>& indices);

    std::vector<std::uint16_t> exploredIndices;
    std::vector<Vertex> exploredVertices;
    orvek::video::FBO* fbo;
    orvek::video::Shader* tileShader;
    TerritorySet compiledRevealed;
    std::map<const tarsune::world::Territory*, std::list<const orvek::scene::Component*>, tarsune::world::LessByID>
        revealed;
    WorldScene& scene;
    orvek::video::Shader* compositeShader;
    std::vector<std::uint16_t> sightedIndices;
    std::vector<Vertex> sightedVertices;
    orvek::video::Texture* texture;
    orvek::video::Texture* tile;
    bool warned = false;
};

} // namespace tarsune::client::scene
