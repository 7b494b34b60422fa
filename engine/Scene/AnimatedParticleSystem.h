#pragma once

#include <vector>

#include "engine/Scene/ParticleSystem.h"

namespace orvek::scene {

// Draws each particle as a flip-book: every cell of the atlas of variations
// holds frame columns x frame rows frames, played loops times over the
// particle's life. A vertex carries the coordinates of the current and the
// next frame and the weight between them, for the shader to blend: 12 floats,
// position x, y, z; current u, v; next u, v; weight; colour r, g, b, a.
class AnimatedParticleSystem : public ParticleSystem {
public:
    static constexpr unsigned int VERTEX_FLOATS = 12;

    AnimatedParticleSystem(Scene& scene, const orvek::core::Vector& position);

    void buildVertices() override;
    // All quads in one call; nothing without vertices.
    void render() override;

    // Each at least 1.
    void setFrameCount(unsigned int columns, unsigned int rows);
    unsigned int getFrameCount() const { return frameCount; }
    void setLoops(double value) { loops = value; }
    double getLoops() const { return loops; }
    const std::vector<float>& getVertices() const { return vertices; }

private:
    unsigned int frameCount;
    unsigned int frameColumns;
    double loops;
    unsigned int frameRows;
    std::vector<float> vertices;
};

} // namespace orvek::scene
