/*
 * Turns the particles into one interleaved vertex array and draws it with a single call.
 * buildVertices has to run before render for the picture to follow the particles, since render
 * only reads the array it left.
 */
#include "engine/Scene/SimpleParticleSystem.h"

#include "engine/Video/Elements.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"

namespace orvek::scene {

SimpleParticleSystem::SimpleParticleSystem(Scene& scene, const orvek::core::Vector& position)
    : ParticleSystem(scene, position) {}

void SimpleParticleSystem::buildVertices() {
    vertices.clear();
    const float cw = getVariationDimension().getX();
    const float ch = getVariationDimension().getY();
    forEachQuad([this, cw, ch](const Particle& particle, const orvek::core::Vector (&corners)[4]) {
        const float c = static_cast<float>(particle.getVariationColumn());
        const float r = static_cast<float>(particle.getVariationRow());
        // Corners 0 and 1 get the larger v, corners 2 and 3 the smaller. With cells of 0.25 by
        // 0.5, column 1 and row 0 span u from 0.25 to 0.5 and v from 0 to 0.5.
        const float coordinates[4][2] = {
            {c * cw, (r + 1.0f) * ch}, {(c + 1.0f) * cw, (r + 1.0f) * ch}, {(c + 1.0f) * cw, r * ch}, {c * cw, r * ch}};
        const orvek::core::Vector& color = particle.getColor();
        for (int i = 0; i < 4; ++i) {
            vertices.insert(vertices.end(), {corners[i].getX(), corners[i].getY(), corners[i].getZ(), coordinates[i][0],
                                             coordinates[i][1], color.getX(), color.getY(), color.getZ(), color.getW()});
        }
    });
}

void SimpleParticleSystem::render() {
    if (vertices.empty()) {
        return;
    }
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    const unsigned int stride = VERTEX_FLOATS * sizeof(float);
    // The three attributes share one array: the offsets 3 and 5 skip the position and the texture
    // coordinate, and the stride leads to the next vertex.
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::POSITION, vertices.data(), 3, stride);
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0], vertices.data() + 3, 2, stride);
    renderer.enableVertexAttribute(orvek::video::VertexAttribute::COLOR, vertices.data() + 5, 4, stride);
    // The count is in vertices, not quads: two particles leave 72 floats, hence 8 vertices.
    renderer.renderElements(orvek::video::Elements::QUADS, static_cast<unsigned int>(vertices.size() / VERTEX_FLOATS));
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::COLOR);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::TEXTURE_COORDINATE[0]);
    renderer.disableVertexAttribute(orvek::video::VertexAttribute::POSITION);
}

} // namespace orvek::scene
