#pragma once

#include <vector>

#include "engine/Scene/ParticleSystem.h"

namespace orvek::scene {

// Draws each particle as one quad textured with its cell of the atlas of
// variations. A vertex is 9 floats: position x, y, z; texture coordinate u, v;
// colour r, g, b, a.
class SimpleParticleSystem : public ParticleSystem {
public:
    static constexpr unsigned int VERTEX_FLOATS = 9;

    SimpleParticleSystem(Scene& scene, const orvek::core::Vector& position);

    void buildVertices() override;
    // All quads in one call; nothing without vertices.
    void render() override;

    const std::vector<float>& getVertices() const { return vertices; }

private:
    std::vector<float> vertices;
};

} // namespace orvek::scene
