/*
 * Builds four vertices per particle and draws them all as quads in one call. buildVertices turns
 * each particle's life fraction into two neighbouring frames and a blend weight and refills the
 * vertex array, which render only reads, so render shows the particles as they were at the last
 * buildVertices. Both must keep to the same order of 12 floats.
 */
#include "engine/Scene/AnimatedParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Video/Elements.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"

namespace orvek::scene {

namespace {

const std::string TEXTURE_COORDINATE_WEIGHT = "vertexTextureCoordinateWeight";

} // namespace

AnimatedParticleSystem::AnimatedParticleSystem(Scene& scene, const orvek::core::Vector& position)
    : ParticleSystem(scene, position), frameCount(1), frameColumns(1), loops(1.0), frameRows(1) {}

// At least one column and row keeps the divisions and remainders in buildVertices from meeting
// zero, and frameCount - 1 from wrapping around.
void AnimatedParticleSystem::setFrameCount(unsigned int columns, unsigned int rows) {
    frameColumns = std::max(1u, columns);
    frameRows = std::max(1u, rows);
    frameCount = frameColumns * frameRows;
}

void AnimatedParticleSystem::buildVertices() {
    vertices.clear();
    const float cw = getVariationDimension().getX();
    const float ch = getVariationDimension().getY();
    const float fw = cw / static_cast<float>(frameColumns);
    const float fh = ch / static_cast<float>(frameRows);
    forEachQuad([&](const Particle& particle, const orvek::core::Vector (&corners)[4]) {
        // With 4 x 2 frames, one loop and a life fraction of 0.5, x is 7 * 0.5 = 3.5: frames 3 and
        // 4 at weight 0.5. On a whole x both frames are the same and the weight is 0.
        const double x = static_cast<double>(frameCount - 1) * loops * static_cast<double>(particle.getLifeFraction());
        const double lower = std::floor(x);
        const auto frame = [this](double value) {
            // Brings later loops back into range: 10 with 8 frames gives frame 2. fmod keeps the
            // sign, so with negative loops -3 stays -3 and then becomes 5.
            const double wrapped = std::fmod(value, static_cast<double>(frameCount));
            return static_cast<unsigned int>(wrapped < 0.0 ? wrapped + frameCount : wrapped);
        };
        const unsigned int f0 = frame(lower);
        const unsigned int f1 = frame(std::ceil(x));
        const float weight = static_cast<float>(x - lower);
        const float cellU = static_cast<float>(particle.getVariationColumn()) * cw;
        const float cellV = static_cast<float>(particle.getVariationRow()) * ch;
        // Frames count along a row first: with 4 columns, frame 3 is column 3 of row 0 and frame 4
        // is column 0 of row 1.
        const float s0 = cellU + static_cast<float>(f0 % frameColumns) * fw;
        const float t0 = cellV + static_cast<float>(f0 / frameColumns) * fh;
        const float s1 = cellU + static_cast<float>(f1 % frameColumns) * fw;
        const float t1 = cellV + static_cast<float>(f1 / frameColumns) * fh;
        // Paired by index with the corners: left and right at the greater v, then right and left
        // at the smaller.
        const float current[4][2] = {{s0, t0 + fh}, {s0 + fw, t0 + fh}, {s0 + fw, t0}, {s0, t0}};
        const float next[4][2] = {{s1, t1 + fh}, {s1 + fw, t1 + fh}, {s1 + fw, t1}, {s1, t1}};
        const orvek::core::Vector& color = particle.getColor();
        for (int i = 0; i < 4; ++i) {
            vertices.insert(vertices.end(), {corners[i].getX(), corners[i].getY(), corners[i].getZ(), current[i][0],
                                             current[i][1], next[i][0], next[i][1], weight, color.getX(), color.getY(),
                                             color.getZ(), color.getW()});
        }
    });
}

void AnimatedParticleSystem::render() {
    if (vertices.empty()) {
        return;
    }
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    const unsigned int stride = VERTEX_FLOATS * sizeof(float);
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::POSITION, vertices.data(), 3, stride);
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0], vertices.data() + 3, 2, stride);
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::TEXTURE_COORDINATE[1], vertices.data() + 5, 2, stride);
    renderer.enableVertexAttribute(TEXTURE_COORDINATE_WEIGHT, vertices.data() + 7, 1, stride);
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::COLOR, vertices.data() + 8, 4, stride);
    renderer.renderElements(orvek::video::Elements::QUADS, static_cast<unsigned int>(vertices.size() / VERTEX_FLOATS));
    // The pointers lead into the vertex array, which the next buildVertices may move, so no
    // attribute stays enabled after the draw.
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::COLOR);
    renderer.disableVertexAttribute(TEXTURE_COORDINATE_WEIGHT);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::TEXTURE_COORDINATE[1]);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0]);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::POSITION);
}

} // namespace orvek::scene
